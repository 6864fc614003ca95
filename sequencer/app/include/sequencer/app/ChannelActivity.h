#pragma once
// What each MIDI channel played since the last count, for the mixer's meters and the slave's status
// records: 2 for every event of an audible track on the channel, read under a shared lock.
//
// Window code only.

#include "platform/Types.h"

#include <cstdint>

class TrackTable;

inline constexpr uint16_t kActivityChannels = 16;
inline constexpr WORD kAllChannels = 0xFFFF;

// The MIDI Mapper's channels; false when it cannot tell.
bool MapperChannels(WORD& mask);
// The Mapper's channels, or all of them when it cannot tell.
[[nodiscard]] WORD MapperChannelsOrAll();

class ActivityCounter {
public:
    // A move of `jumpClocks` or more (or any move backwards) counts only the last span.
    explicit ActivityCounter(uint32_t jumpClocks)
        : m_jumpClocks(jumpClocks)
    {
    }

    // Counts the events from the last counted position up to `position` into `levels` (one per
    // channel, added to) for the channels of the mask; false, with nothing counted, when the
    // position moved less than a span since.
    bool Count(const TrackTable* table, uint32_t position, WORD channels, int16_t* levels);
    void Reset() { m_lastCounted = 0; }
    [[nodiscard]] bool Counting() const { return m_lastCounted != 0; }

    static constexpr uint32_t kSpanClocks = 40;

private:
    uint32_t m_jumpClocks;
    uint32_t m_lastCounted = 0; // 0 = not counting
};
