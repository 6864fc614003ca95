#pragma once
// Turning the milliseconds that passed since the last tick into whole clocks at the clock's tempo.

#include "engine/EngineShared.h"

#include <cstdint>

namespace engine {

// Clocks due since the last call: none before the clock's last time (the start's lead), else the
// elapsed time taken in 16 ms chunks, a clock counted whenever the accumulator holds more than one
// clock's microseconds. The remainders are taken back once a quarter of a beat and once a beat, so
// that a beat lasts exactly the tempo. Time that would count past 16 bits of clocks is left for the
// next call.
[[nodiscard]] uint16_t CountDueClocks(ClockState& clock);

} // namespace engine
