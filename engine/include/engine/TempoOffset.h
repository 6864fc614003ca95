#pragma once
// A number of beats per minute added to every tempo the song plays or shows. Since 60,000,000 / x
// turns microseconds per quarter into beats per minute and back, Set and Get convert between the
// two, while the song's own offset holds its beats per minute directly. The engine's clock converts
// through it; the sequencer core defines it.

#include "engine/EngineHeapObject.h"
#include "engine/TempoValue.h"

inline constexpr int32_t kMicrosecondsPerMinute = 60000000;

class TempoOffset : public TempoValue, public EngineHeapObject {
public:
    explicit TempoOffset(int32_t beatsPerMinute = 0)
        : TempoValue(beatsPerMinute)
    {
    }

    // Stores 60,000,000 / tempo; a tempo of 0 or less counts as 1.
    void Set(int32_t tempo) override;
    // 60,000,000 / the stored value; a stored value of 0 or less counts as 1.
    [[nodiscard]] int32_t Get() const override;
    [[nodiscard]] bool IsBpm() const override { return true; }
    // The tempo of (beats per minute of the tempo) + offset, in wrapping signed 32-bit arithmetic.
    // Offset 0 returns the tempo itself; a tempo of 0 stays 0 instead of dividing by it. The engine's
    // clock calls this at interrupt time.
    [[nodiscard]] uint32_t Convert(uint32_t tempo) const override;

    // The song's own offset holds its beats per minute directly, as the tempo offset control gives it.
    void SetBeatsPerMinute(int32_t beatsPerMinute) { m_value = beatsPerMinute; }
    [[nodiscard]] int32_t BeatsPerMinute() const { return m_value; }
};
