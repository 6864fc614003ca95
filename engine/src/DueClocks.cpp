/*
 * Converts elapsed milliseconds to microseconds in an accumulator and pays them out as clocks.
 * What is left over stays in the ClockState for the next call, so short or uneven intervals lose
 * no time to rounding.
 */
#include "DueClocks.h"

#include "platform/Multimedia.h"
#include "platform/Ports.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint16_t kChunkMs = 16;
constexpr int32_t kUsPerMs = 1000;
// One more chunk at one microsecond per clock must still fit the 16-bit count.
constexpr uint32_t kMostClocks = 0xFFFF - kChunkMs * kUsPerMs;

} // namespace

uint16_t CountDueClocks(ClockState& clock)
{
    _disable();
    const uint32_t now = timeGetTime();
    const uint32_t last = clock.lastTimeMs;
    // The signed difference keeps the order right when the millisecond counter wraps, and a zero
    // tempo would never let the inner loop end.
    if (static_cast<int32_t>(now - last) < 0 || clock.usPerClock == 0) {
        _enable();
        return 0;
    }
    uint16_t elapsedMs = static_cast<uint16_t>(static_cast<uint16_t>(now) - static_cast<uint16_t>(last));
    _enable();
    clock.lastTimeMs = now;

    const auto usPerClock = static_cast<int32_t>(clock.usPerClock);
    uint32_t counted = 0;
    while (elapsedMs > 0) {
        if (counted > kMostClocks) {
            // Moves the last time back by the milliseconds not yet consumed, so the next call
            // picks them up.
            clock.lastTimeMs = now - elapsedMs;
            break;
        }
        const uint16_t chunkMs = std::min(elapsedMs, kChunkMs);
        elapsedMs = static_cast<uint16_t>(elapsedMs - chunkMs);
        clock.accumulator += chunkMs * kUsPerMs;
        // At 5000 microseconds per clock, 15 ms from an empty accumulator counts two clocks and
        // keeps 5000.
        while (clock.accumulator > usPerClock) {
            ++counted;
            ++clock.clockCount;
            ++clock.quarterCount;
            clock.accumulator -= usPerClock;
            if (clock.quarterCount < clock.quarterPpq)
                continue;
            clock.quarterCount = static_cast<uint16_t>(clock.quarterCount - clock.quarterPpq);
            clock.accumulator -= clock.remainderQuarter;
            if (clock.clockCount >= clock.ppq) {
                clock.clockCount = static_cast<uint16_t>(clock.clockCount - clock.ppq);
                clock.accumulator -= clock.remainderRest;
            }
        }
    }
    return static_cast<uint16_t>(counted);
}

} // namespace engine
