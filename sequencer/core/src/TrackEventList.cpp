#include "sequencer/core/TrackEventList.h"

#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"

namespace {

// The index of the song's track that owns the list, -1 when none does.
int16_t OwnerIndex(const EventList* list)
{
    const EngineClient* client = SequencerClient();
    if (!client || !client->song.tracks)
        return -1;
    return client->song.tracks->FindListIndex(list);
}

} // namespace

int16_t TrackEventList::Release(uint16_t notify)
{
    bool wasWrite = false;
    const int16_t result = Unlock(wasWrite);
    if (wasWrite) {
        cachedEnd = kUnknownEnd;
        if (notify) {
            SongChange change = MakeSongChange(OwnerIndex(this), CHG_EVENTS);
            NotifySongChange(change);
        }
    }
    return result;
}

void TrackEventList::ComputeEnd()
{
    cachedEnd = 0;
    EventCursor cursor;
    if (EngCursorAttach(&cursor, this, kLockShared) != 0)
        return;
    SeekFirst(cursor);
    for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
        const Event& event = *cursor.current;
        if (event.status < 0x80)
            continue;
        cachedEnd = CursorClock(cursor);
        if ((event.status & 0xF0) == 0x90)
            cachedEnd += event.extra;
    }
    DetachCursor(cursor, 0);
}

uint32_t TrackEventList::End()
{
    if (cachedEnd == kUnknownEnd)
        ComputeEnd();
    return cachedEnd;
}
