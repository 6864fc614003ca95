#pragma once
// The song's time signatures: meter events (numerator, denominator power, clicks per bar, and in the
// extra field the bar where the meter begins), the first at clock 0 and bar 1. A meter always starts
// on a bar line, and after a change the meters are re-clocked from their bar numbers, so a later meter
// keeps its bar while its clock follows.
//
// Window code only, and only while the transport is stopped: a change replaces the whole list.

#include "sequencer/core/ConductorList.h"

#include <cstdint>

class MeterCursor;
class Song;

// SetMeter's result for a meter no bar can be measured in (numerator 0, no clicks, or a denominator
// whose beat has no clock at the song's resolution): nothing is changed.
inline constexpr int16_t kMeterRefused = -1;

class MeterList : public ConductorList {
public:
    // 4/4 with 4 clicks from bar 1; null when memory is short.
    [[nodiscard]] static MeterList* CreateDefault();

    // A time signature as a song file gives it: clicks per bar from the MIDI clocks per click
    // (the numerator when that gives nothing). See SetMeter.
    static int16_t SetTimeSignature(Song& song, MeterCursor& cursor, uint32_t clock, uint8_t numerator, uint8_t power,
        uint8_t midiClocksPerClick, uint8_t thirtySecondsPerQuarter, bool notify);
    // Starts the meter at the bar line at or before the clock, unless that meter governs the clock
    // already (then nothing changes and nothing is told), and renumbers when a later meter follows
    // (the list is then replaced; without one every clock stands already and the list stays). The cursor ends attached to
    // the song's meter list with a shared lock; the caller releases it. 0, an engine result code, or
    // kMeterRefused.
    static int16_t SetMeter(
        Song& song, MeterCursor& cursor, uint32_t clock, uint8_t numerator, uint8_t power, uint8_t clicks, bool notify);
    // Re-clocks the meter events from their bar numbers into a new list that replaces the song's.
    static int16_t Renumber(Song& song, MeterCursor& cursor, bool notify);
    // How many lists Renumber has rebuilt in this process: the measure of the work a change cost.
    [[nodiscard]] static uint64_t RenumberPasses();
    // Deletes the meter under the cursor, which holds the song's meter list for writing, renumbers and
    // seeks the cursor back to that clock; it ends with a shared lock as SetMeter leaves it. The meter
    // at clock 0 stays: kMeterRefused.
    static int16_t DeleteMeter(Song& song, MeterCursor& cursor, bool notify);
    // Adds a signed number of bars to the bar numbers of the meters inside [fromClock, toClock), then
    // renumbers; the cursor ends as SetMeter leaves it. kMeterRefused, nothing changed, when a bar
    // would fall below 1 or out of order with its neighbours.
    static int16_t ShiftBars(
        Song& song, MeterCursor& cursor, uint32_t fromClock, uint32_t toClock, int16_t bars, bool notify);

private:
    friend class SequencerList;
    MeterList();
};

[[nodiscard]] TimedEvent MeterEvent(uint32_t clock, uint8_t numerator, uint8_t power, uint8_t clicks, uint16_t bar);
