/*
 * Applies an offset in beats per minute to tempos in microseconds per beat; a stored value of 0
 * leaves them unchanged.
 */
#include "engine/TempoOffset.h"

#include "engine/Arithmetic32.h"

namespace {

int32_t AtLeastOne(int32_t value)
{
    return value <= 0 ? 1 : value;
}

} // namespace

void TempoOffset::Set(int32_t tempo)
{
    m_value = kMicrosecondsPerMinute / AtLeastOne(tempo);
}

int32_t TempoOffset::Get() const
{
    return kMicrosecondsPerMinute / AtLeastOne(m_value);
}

uint32_t TempoOffset::Convert(uint32_t tempo) const
{
    if (m_value == 0)
        return tempo;
    const auto t = static_cast<int32_t>(tempo);
    const int32_t beatsPerMinute = TruncDiv32(kMicrosecondsPerMinute, t); // a tempo of 0 divides by 1
    // With offset 30, 500000 is 120 beats, the shortening is 500000 * 30 / 150 = 100000, and
    // 400000 results.
    const int32_t shortening = TruncDiv32(WrapMul32(t, m_value), WrapAdd32(beatsPerMinute, m_value));
    return static_cast<uint32_t>(WrapSub32(t, shortening));
}
