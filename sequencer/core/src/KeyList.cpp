/*
 * Builds the default key list and rebuilds a song's key list to match its meters. Each key event
 * keeps its starting bar, so Reclock copies the events in order into a new list, at the clocks
 * where the song's meters now put those bars. The new list takes the old one's place only after
 * every copy has succeeded; on failure the song keeps its old list.
 */
#include "sequencer/core/KeyList.h"

#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/SongPosition.h"

#include "engine/EngineImports.h"
#include "engine/Song.h"

KeyList::KeyList()
    : ConductorList(CHG_KEY)
{
}

KeyList* KeyList::CreateDefault()
{
    TimedEvent cMajor;
    cMajor.data1 = 0; // no sharps or flats
    cMajor.data2 = 0; // major
    cMajor.data3 = 1; // from bar 1
    cMajor.status = EK_KEY;
    return CreateHolding<KeyList>(cMajor);
}

int16_t KeyList::Reclock(Song& song, bool notify)
{
    KeyList* old = song.keyList;
    if (!old)
        return 0;
    KeyList* reclocked = Create<KeyList>();
    if (!reclocked) {
        OutOfMemoryBox(MainWindow());
        return ENG_NO_BLOCK;
    }
    EventCursor in;
    EventCursor out;
    int16_t result = EngCursorAttach(&out, reclocked, kLockExclusive);
    if (result == 0)
        result = EngCursorAttach(&in, old, kLockShared);
    if (result == 0) {
        SeekFirst(in);
        for (bool more = !OnEndMarker(in); more; more = StepForward(in)) {
            // A key event holds the bar where it begins in its third byte.
            const uint32_t clock = SongClockOf(song, BarBeatTick { in.current->data3, 1, 0 });
            const TimedEvent event = ToTimedEvent(*in.current, clock);
            result = EngInsertInOrder(&out, &event);
            if (result != 0)
                break;
        }
        DetachCursor(in, 0);
    }
    // Both cursors must have let go by here, since one of the two lists is deleted below.
    DetachCursor(out, 0);
    if (result != 0) {
        delete reclocked;
        return result;
    }
    song.keyList = reclocked;
    delete old;
    if (notify) {
        SongChange change = MakeSongChange(-1, CHG_KEY);
        NotifySongChange(change);
    }
    return 0;
}
