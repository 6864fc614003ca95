#pragma once
// A reference for the engine's clock, computed from a tempo map and a resolution alone: the
// millisecond after the clock's lead at which each clock is played, when the timer ticks every
// millisecond. It counts as the clock is specified to: a clock falls due once more microseconds have
// gathered than one clock lasts, with each tempo's remainder taken back once a quarter of a beat and
// once a beat, and a tempo change taking effect after the clock it falls on.

#include <cstddef>
#include <cstdint>
#include <vector>

class ReferenceClock {
public:
    struct Tempo {
        uint32_t clock;
        uint32_t tempo; // microseconds per quarter note
    };

    // The first tempo holds from clock 0.
    ReferenceClock(uint16_t ppq, std::vector<Tempo> tempos);

    // The millisecond after the lead at which the clock is played.
    [[nodiscard]] uint64_t MsOf(uint32_t clock);
    // Microseconds from the song's start to the clock, as the tempo map's real times give them.
    [[nodiscard]] double RealTimeUs(uint32_t clock) const;

private:
    void SetTempo(uint32_t tempo);
    void TickOnce();

    uint16_t m_ppq;
    std::vector<Tempo> m_tempos;
    size_t m_nextTempo = 1;
    uint32_t m_usPerClock = 0;
    uint32_t m_remainderQuarter = 0;
    uint32_t m_remainderRest = 0;
    int64_t m_accumulator = 0;
    uint32_t m_quarterCount = 0;
    uint32_t m_clockCount = 0;
    uint64_t m_ms = 0;
    std::vector<uint64_t> m_playedAt; // by clock
};
