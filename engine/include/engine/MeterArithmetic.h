#pragma once
// Bars and beats: a meter's beat, click and bar lengths at the song's resolution, and the turning of
// a clock into bar, beat and clock within the beat and back, given the meter that governs it.
// Every bar and beat the program shows, clicks or writes comes from here.
//
// Pure functions: interrupt-time code may call them.

#include "engine/BarBeatTick.h"
#include "engine/Event.h"

#include <cstdint>

// One meter as a meter cursor caches it: where it begins and what it is.
struct MeterValues {
    uint32_t clock = 0; // clock of the bar where the meter begins
    uint16_t bar = 1; // that bar's number, from 1
    uint8_t numerator = 4;
    uint8_t denominator = 4; // 2 to the power below
    uint8_t power = 2; // 2 = quarter
    uint8_t clicks = 4; // metronome clicks per bar
};

struct MeterLengths {
    uint32_t beat = 0; // one denominator note
    uint32_t click = 0; // one metronome click: a beat of the position arithmetic
    uint32_t bar = 0; // clicks per bar times the click
};

// The meter a meter event at the clock holds (numerator, denominator power, clicks per bar, and in
// its extra field the bar where the meter begins).
[[nodiscard]] MeterValues MeterOfEvent(const Event& event, uint32_t clock);

// (4 x ppq) >> power, 0 once the shift empties it.
[[nodiscard]] uint32_t BeatLength(uint16_t ppq, uint8_t power);

// The lengths exactly as defined; any of them may be 0 for a meter that IsPlayableMeter refuses.
[[nodiscard]] MeterLengths LengthsOf(uint16_t ppq, uint8_t numerator, uint8_t power, uint8_t clicks);

// A meter whose click and bar have at least one clock. Numerator 0, clicks 0, or a denominator
// power that shifts the beat length to nothing cannot be placed in a meter list.
[[nodiscard]] bool IsPlayableMeter(uint16_t ppq, uint8_t numerator, uint8_t power, uint8_t clicks);

// The position of a clock at or after the meter's start.
[[nodiscard]] BarBeatTick PositionOfClock(const MeterValues& meter, uint16_t ppq, uint32_t clock);
// The clock of a position in a bar at or after the meter's first bar.
[[nodiscard]] uint32_t ClockOfPosition(const MeterValues& meter, uint16_t ppq, const BarBeatTick& position);
