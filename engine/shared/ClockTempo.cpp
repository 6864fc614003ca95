// Compiled into the engine library and into the sequencer's transport.

#include "engine/ClockTempo.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// SetClockTempo takes this off the signed 32-bit maximum, so one clock plus one chunk of this
// length still fits a signed 32-bit count.
constexpr uint32_t kChunkUs = 16 * 1000;
constexpr uint32_t kLongestClockUs = static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) - kChunkUs;

} // namespace

// Splits the tempo into whole microseconds per clock and a remainder: 500000 at 192 clocks gives
// 2604 with 32 left over, kept as 8 quarters and a rest of 0.
void SetClockTempo(ClockState& clock, uint32_t tempo)
{
    const uint32_t ppq = std::max<uint32_t>(clock.ppq, 1);
    const uint64_t longest = static_cast<uint64_t>(kLongestClockUs) * ppq;
    // The lower bound, ppq itself, keeps usPerClock at 1 or more.
    tempo = static_cast<uint32_t>(std::clamp<uint64_t>(tempo, ppq, std::min<uint64_t>(longest, UINT32_MAX)));
    clock.tempo = tempo;
    clock.usPerClock = tempo / ppq;
    clock.remainder = static_cast<uint16_t>(tempo % ppq);
    clock.remainderQuarter = static_cast<uint16_t>(clock.remainder / 4);
    clock.remainderRest = static_cast<uint16_t>(clock.remainder % 4);
}

} // namespace engine
