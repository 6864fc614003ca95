#include "sequencer/core/MeterList.h"

#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TrackEdits.h"

#include "engine/Arithmetic32.h"
#include "engine/EngineImports.h"
#include "engine/MeterArithmetic.h"
#include "engine/Song.h"

namespace {

// MIDI clocks in one beat of the denominator, at 24 to the quarter note.
uint32_t MidiClocksPerBeat(uint8_t power)
{
    return power >= 32 ? 0u : 96u >> power;
}

uint64_t g_renumberPasses = 0;

void NotifyMeterChange()
{
    SongChange change = MakeSongChange(-1, CHG_METER);
    NotifySongChange(change);
}

// Whether a meter starts after the one under the cursor: only such a meter has a clock that a change
// of the one under the cursor can move.
bool FollowedByMeter(const EventCursor& cursor)
{
    EventCursor probe;
    probe.current = cursor.current;
    probe.block = cursor.block;
    probe.list = cursor.list;
    return StepForward(probe);
}

} // namespace

MeterList::MeterList()
    : ConductorList(CHG_METER)
{
}

TimedEvent MeterEvent(uint32_t clock, uint8_t numerator, uint8_t power, uint8_t clicks, uint16_t bar)
{
    TimedEvent event;
    event.data1 = numerator;
    event.data2 = power;
    event.data3 = clicks;
    event.extra = bar;
    event.status = EK_METER;
    event.time = clock;
    return event;
}

MeterList* MeterList::CreateDefault()
{
    return CreateHolding<MeterList>(MeterEvent(0, 4, 2, 4, 1));
}

int16_t MeterList::SetTimeSignature(Song& song, MeterCursor& cursor, uint32_t clock, uint8_t numerator, uint8_t power,
    uint8_t midiClocksPerClick, uint8_t, bool notify)
{
    uint8_t clicks = 0;
    if (midiClocksPerClick != 0)
        clicks = static_cast<uint8_t>(numerator * MidiClocksPerBeat(power) / midiClocksPerClick);
    if (clicks == 0)
        clicks = numerator;
    return SetMeter(song, cursor, clock, numerator, power, clicks, notify);
}

int16_t MeterList::SetMeter(
    Song& song, MeterCursor& cursor, uint32_t clock, uint8_t numerator, uint8_t power, uint8_t clicks, bool notify)
{
    if (!song.meterList || !IsPlayableMeter(song.ppq, numerator, power, clicks))
        return kMeterRefused;
    DetachCursor(cursor, notify ? 1 : 0);
    int16_t inserted = 0;
    // A song file's meters come in clock order, each after the last; re-clocking the whole list for
    // each of them would make reading a song quadratic in its meters.
    bool followed = true;
    if (cursor.Attach(*song.meterList, kLockExclusive) == 0) {
        cursor.Seek(clock);
        followed = FollowedByMeter(cursor);
        const MeterValues governing = cursor.meter;
        if (governing.numerator == numerator && governing.power == power && governing.clicks == clicks) {
            notify = false;
        } else {
            const uint32_t barLength = LengthsOf(song.ppq, governing.numerator, governing.power, governing.clicks).bar;
            uint32_t intoBar = 0;
            const uint32_t bars = DivModU32(clock - governing.clock, barLength, intoBar);
            const uint32_t barStart = governing.clock + bars * barLength;
            if (governing.clock == barStart) {
                // The new meter takes the place of the one that starts on the same bar line; changed in
                // place, the list never lacks the meter of its first bar.
                cursor.current->data1 = numerator;
                cursor.current->data2 = power;
                cursor.current->data3 = clicks;
            } else {
                const TimedEvent event
                    = MeterEvent(barStart, numerator, power, clicks, static_cast<uint16_t>(governing.bar + bars));
                inserted = EngInsertInOrder(&cursor, &event);
            }
        }
        DetachCursor(cursor, 0);
    }
    if (const int16_t refused = cursor.Attach(*song.meterList, kLockShared))
        return refused;
    if (!followed) {
        // Every clock is already where a renumbering would put it; the notice is the one it would send.
        if (notify && HoldsSeveralEvents(*song.meterList))
            NotifyMeterChange();
        return inserted;
    }
    const int16_t renumbered = Renumber(song, cursor, notify);
    return inserted != 0 ? inserted : renumbered;
}

int16_t MeterList::Renumber(Song& song, MeterCursor& cursor, bool notify)
{
    MeterList* old = song.meterList;
    if (!old || !HoldsSeveralEvents(*old))
        return 0;
    ++g_renumberPasses;
    MeterList* renumbered = Create<MeterList>();
    if (!renumbered) {
        OutOfMemoryBox(MainWindow());
        return ENG_NO_BLOCK;
    }
    EventCursor out;
    int16_t result = EngCursorAttach(&out, renumbered, kLockExclusive);
    uint32_t clock = 0;
    uint16_t previousBar = 1;
    uint32_t previousBarLength = 1;
    SeekFirst(cursor);
    for (bool more = result == 0 && !OnEndMarker(cursor); more; more = StepForward(cursor)) {
        const Event& meter = *cursor.current;
        clock += (static_cast<uint32_t>(meter.extra) - previousBar) * previousBarLength;
        const TimedEvent copy = MeterEvent(clock, meter.data1, meter.data2, meter.data3, meter.extra);
        result = EngInsertInOrder(&out, &copy);
        if (result != 0)
            break;
        previousBar = meter.extra;
        previousBarLength = LengthsOf(song.ppq, meter.data1, meter.data2, meter.data3).bar;
    }
    DetachCursor(out, 0);
    if (result != 0) {
        // The old list stays as it was.
        delete renumbered;
        return result;
    }
    DetachCursor(cursor, 0);
    song.meterList = renumbered;
    delete old;
    result = cursor.Attach(*renumbered, kLockShared);
    if (notify)
        NotifyMeterChange();
    return result;
}

uint64_t MeterList::RenumberPasses()
{
    return g_renumberPasses;
}

int16_t MeterList::DeleteMeter(Song& song, MeterCursor& cursor, bool notify)
{
    if (!song.meterList || OnEndMarker(cursor) || CursorClock(cursor) == 0)
        return kMeterRefused;
    const uint32_t clock = CursorClock(cursor);
    DeleteEventAt(cursor);
    DetachCursor(cursor, 0);
    if (const int16_t refused = cursor.Attach(*song.meterList, kLockShared))
        return refused;
    const int16_t result = Renumber(song, cursor, notify);
    cursor.Seek(clock);
    return result;
}

int16_t MeterList::ShiftBars(
    Song& song, MeterCursor& cursor, uint32_t fromClock, uint32_t toClock, int16_t bars, bool notify)
{
    if (!song.meterList)
        return kMeterRefused;
    DetachCursor(cursor, 0);
    if (const int16_t refused = cursor.Attach(*song.meterList, kLockExclusive))
        return refused;
    // Checked first, applied second: a refusal leaves every bar as it was.
    for (bool apply : { false, true }) {
        int32_t previous = 0;
        SeekFirst(cursor);
        for (bool more = !OnEndMarker(cursor); more; more = StepForward(cursor)) {
            const uint32_t clock = CursorClock(cursor);
            const bool shifted = clock != 0 && clock >= fromClock && clock < toClock;
            const int32_t bar = cursor.current->extra + (shifted ? bars : 0);
            if (!apply && (bar <= previous || bar > UINT16_MAX)) {
                DetachCursor(cursor, 0);
                (void)cursor.Attach(*song.meterList, kLockShared);
                return kMeterRefused;
            }
            if (apply)
                cursor.current->extra = static_cast<uint16_t>(bar);
            previous = bar;
        }
    }
    DetachCursor(cursor, 0);
    if (const int16_t refused = cursor.Attach(*song.meterList, kLockShared))
        return refused;
    return Renumber(song, cursor, notify);
}
