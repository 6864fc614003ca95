/*
 * Converts between clocks and bar positions by standing a cursor on the meter in force. Seek and
 * SeekBar look for the last meter at or before a clock or bar, and Reload copies it into the
 * cursor's `meter`, from which the position is computed. Without a list the cursor is not moved
 * and its initial meter serves.
 */
#include "sequencer/core/SongPosition.h"

#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"

#include "engine/EngineImports.h"
#include "engine/Song.h"

namespace {

uint16_t BarOf(const EventCursor& cursor)
{
    return cursor.current->extra;
}

// Runs `measure` with the meter cursor on the song's meter list, or with 4/4 from the song's start
// when the list cannot be read.
template <class Measure> auto WithSongMeters(Song& song, Measure measure)
{
    MeterCursor cursor;
    if (song.meterList && cursor.Attach(*song.meterList, kLockShared) == 0) {
        auto result = measure(cursor);
        DetachCursor(cursor, 0);
        return result;
    }
    return measure(cursor);
}

} // namespace

int16_t MeterCursor::Attach(MeterList& meters, uint16_t mode)
{
    if (const int16_t refused = EngCursorAttach(this, &meters, mode))
        return refused;
    SeekFirst(*this);
    Reload();
    return 0;
}

void MeterCursor::Reload()
{
    // An end marker holds no meter, so the values read last stay.
    if (!current || OnEndMarker(*this))
        return;
    meter = MeterOfEvent(*current, CursorClock(*this));
}

void MeterCursor::Seek(uint32_t clock)
{
    if (HoldsSeveralEvents(*list) && meter.clock != clock) {
        EngCursorSeek(this, clock);
        if (OnEndMarker(*this) && block->next) {
            block = block->next;
            current = block->events;
        }
        // With meters at 0 and 1920, clock 1000 brings the cursor to 1920 and back to 0, while
        // clock 1920 stays put.
        if (OnEndMarker(*this) || CursorClock(*this) > clock)
            EngCursorPrev(this);
    }
    Reload();
}

void MeterCursor::SeekBar(uint16_t bar)
{
    if (HoldsSeveralEvents(*list) && meter.bar != bar) {
        if (bar == 1) {
            SeekFirst(*this);
        } else if (meter.bar < bar) {
            bool atEnd = false;
            while (BarOf(*this) < bar) {
                if (!StepForward(*this)) {
                    atEnd = true;
                    break;
                }
            }
            // With meters at bars 1, 5 and 9, seeking bar 7 from bar 1 walks on to 9 and steps
            // back to 5. Running off the end steps back to the last meter.
            if (atEnd || BarOf(*this) > bar)
                EngCursorPrev(this);
        } else {
            while (BarOf(*this) > bar && EngCursorPrev(this) == 0) { }
        }
    }
    Reload();
}

BarBeatTick SongPositionOf(Song& song, uint32_t clock)
{
    return WithSongMeters(song, [&](MeterCursor& cursor) {
        if (cursor.list)
            cursor.Seek(clock);
        return PositionOfClock(cursor.meter, song.ppq, clock);
    });
}

uint32_t SongClockOf(Song& song, const BarBeatTick& position)
{
    return WithSongMeters(song, [&](MeterCursor& cursor) {
        if (cursor.list)
            cursor.SeekBar(position.bar);
        return ClockOfPosition(cursor.meter, song.ppq, position);
    });
}
