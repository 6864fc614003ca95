#pragma once
// Setting the tempo of the engine's clock: the microseconds per clock and the remainders that the
// counting spreads over each quarter note so that no drift builds up.

#include "engine/EngineShared.h"

#include <cstdint>

namespace engine {

// The clock plays the tempo (microseconds per quarter note) at its ppq. A tempo below one
// microsecond per clock, or one so long that a clock and a 16 ms chunk would not fit the
// accumulator, is held at that limit: neither can be played.
void SetClockTempo(ClockState& clock, uint32_t tempo);

} // namespace engine
