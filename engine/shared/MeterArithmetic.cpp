/*
 * Converts between song clocks and bar, beat and clock positions under a single meter. LengthsOf
 * derives the beat, click and bar lengths from the resolution and the meter, and both directions
 * of the conversion go through it, so they agree with each other. The caller picks the meter that
 * governs the position; nothing here searches for one.
 */
#include "engine/MeterArithmetic.h"

#include "engine/Arithmetic32.h"

namespace {

// The position arithmetic divides by these; a meter the lists refuse never reaches it, and should one
// slip through, a length of one clock keeps the division defined.
MeterLengths DivisorLengths(const MeterValues& meter, uint16_t ppq)
{
    MeterLengths lengths = LengthsOf(ppq, meter.numerator, meter.power, meter.clicks);
    if (lengths.click == 0)
        lengths.click = 1;
    if (lengths.bar == 0)
        lengths.bar = lengths.click;
    return lengths;
}

} // namespace

MeterValues MeterOfEvent(const Event& event, uint32_t clock)
{
    MeterValues meter;
    meter.clock = clock;
    meter.bar = event.extra;
    meter.numerator = event.data1;
    meter.power = event.data2;
    // A power of 8 or more would not fit the byte, so the denominator becomes 0.
    meter.denominator = static_cast<uint8_t>(event.data2 < 8 ? 1u << event.data2 : 0u);
    meter.clicks = event.data3;
    return meter;
}

// Each power halves the whole note: at 192 clocks, power 2 gives 768 >> 2 = 192. Shifting a 32-bit
// value by 32 or more is undefined, hence the test.
uint32_t BeatLength(uint16_t ppq, uint8_t power)
{
    const uint32_t wholeNote = 4u * ppq;
    return power >= 32 ? 0u : wholeNote >> power;
}

MeterLengths LengthsOf(uint16_t ppq, uint8_t numerator, uint8_t power, uint8_t clicks)
{
    MeterLengths lengths;
    lengths.beat = BeatLength(ppq, power);
    if (numerator == clicks)
        lengths.click = lengths.beat;
    else
        lengths.click = clicks == 0 ? 0u : lengths.beat * numerator / clicks;
    // Built from the rounded click, so a bar holds a whole number of clicks.
    lengths.bar = lengths.click * clicks;
    return lengths;
}

bool IsPlayableMeter(uint16_t ppq, uint8_t numerator, uint8_t power, uint8_t clicks)
{
    // A bar of at least one clock has clicks and a click of at least one clock.
    return LengthsOf(ppq, numerator, power, clicks).bar != 0;
}

// The clock must not lie before the meter's own, or the unsigned difference wraps. With 4/4 in 4
// clicks from clock 0, bar 1, at 192, clock 1000 is one bar of 768, one click and 40 clocks: bar
// 2, beat 2, clock 40.
BarBeatTick PositionOfClock(const MeterValues& meter, uint16_t ppq, uint32_t clock)
{
    const MeterLengths lengths = DivisorLengths(meter, ppq);
    uint32_t inBar = 0;
    const uint32_t bars = DivModU32(clock - meter.clock, lengths.bar, inBar);
    uint32_t inClick = 0;
    const uint32_t clicks = DivModU32(inBar, lengths.click, inClick);
    BarBeatTick position;
    position.bar = static_cast<uint16_t>(meter.bar + bars);
    position.beat = static_cast<uint8_t>(clicks + 1);
    position.clock = static_cast<uint16_t>(inClick);
    return position;
}

uint32_t ClockOfPosition(const MeterValues& meter, uint16_t ppq, const BarBeatTick& position)
{
    const MeterLengths lengths = DivisorLengths(meter, ppq);
    const uint32_t bars = static_cast<uint32_t>(position.bar) - meter.bar;
    // Beats count from 1, so bar 2, beat 2, clock 40 leads back to 768 + 192 + 40 = 1000.
    const uint32_t beats = static_cast<uint32_t>(position.beat) - 1u;
    return meter.clock + bars * lengths.bar + beats * lengths.click + position.clock;
}
