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

// Where the list's last real event ends, found from the back so that a long list is not walked
// event by event for it. The last used slot of every block is its end marker.
uint32_t LastEventEnd(const EventBlock* block)
{
    while (block && block->next)
        block = block->next;
    for (; block; block = block->prev) {
        for (int slot = block->count - 2; slot >= 0; --slot) {
            const Event& event = block->events[slot];
            if (event.status < 0x80)
                continue;
            const uint32_t clock = block->base + event.offset;
            return (event.status & 0xF0) == 0x90 ? clock + event.extra : clock;
        }
    }
    return 0;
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
    cachedEnd = LastEventEnd(first);
    DetachCursor(cursor, 0);
}

uint32_t TrackEventList::End()
{
    if (cachedEnd == kUnknownEnd)
        ComputeEnd();
    return cachedEnd;
}
