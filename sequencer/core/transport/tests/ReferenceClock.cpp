/*
 * Simulates the engine's clock millisecond by millisecond and keeps the time at which each clock
 * is played. MsOf extends that table through TickOnce just as far as a query needs, so queries may
 * come in any order. RealTimeUs leaves the simulation alone and sums the tempo segments directly,
 * which relies, like TickOnce, on tempos sorted by clock.
 */
#include "ReferenceClock.h"

ReferenceClock::ReferenceClock(uint16_t ppq, std::vector<Tempo> tempos)
    : m_ppq(ppq)
    , m_tempos(std::move(tempos))
{
    SetTempo(m_tempos.front().tempo);
}

void ReferenceClock::SetTempo(uint32_t tempo)
{
    m_usPerClock = tempo / m_ppq;
    m_remainderQuarter = tempo % m_ppq / 4;
    m_remainderRest = tempo % m_ppq % 4;
}

void ReferenceClock::TickOnce()
{
    ++m_ms;
    m_accumulator += 1000;
    const size_t first = m_playedAt.size();
    // The comparison is strict, and clock 0 waits a full length too: at 192 clocks per quarter and
    // tempo 500000 a clock lasts 2604, so clock 0 is played at 3 ms with 396 carried over.
    while (m_accumulator > m_usPerClock) {
        m_playedAt.push_back(m_ms);
        m_accumulator -= m_usPerClock;
        ++m_clockCount;
        if (++m_quarterCount < m_ppq / 4u)
            continue;
        m_quarterCount -= m_ppq / 4u;
        m_accumulator -= m_remainderQuarter;
        if (m_clockCount >= m_ppq) {
            m_clockCount -= m_ppq;
            m_accumulator -= m_remainderRest;
        }
    }
    // Clocks counted in one tick are played after the counting; a tempo change at one of them
    // applies from the next tick on.
    for (size_t clock = first; clock < m_playedAt.size(); ++clock) {
        if (m_nextTempo < m_tempos.size() && m_tempos[m_nextTempo].clock == clock)
            SetTempo(m_tempos[m_nextTempo++].tempo);
    }
}

uint64_t ReferenceClock::MsOf(uint32_t clock)
{
    while (m_playedAt.size() <= clock)
        TickOnce();
    return m_playedAt[clock];
}

double ReferenceClock::RealTimeUs(uint32_t clock) const
{
    double time = 0.0;
    for (size_t i = 0; i < m_tempos.size(); ++i) {
        const uint32_t from = m_tempos[i].clock;
        if (from >= clock)
            break;
        const uint32_t to = i + 1 < m_tempos.size() && m_tempos[i + 1].clock < clock ? m_tempos[i + 1].clock : clock;
        time += static_cast<double>(to - from) * m_tempos[i].tempo / m_ppq;
    }
    return time;
}
