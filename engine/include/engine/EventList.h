#pragma once
// A time-ordered event list: a chain of blocks that the engine owns, and a lock that says which side
// (players reading, an editor writing) holds the list. Locks are counters, never waits.

#include "engine/EventBlock.h"

constexpr uint16_t kListUnlocked = 0;
constexpr uint16_t kLockShared = 1;
constexpr uint16_t kLockExclusive = 2;

class EventList {
public:
    // A list's blocks are not freed here: whoever ends a list destroys its blocks through the engine
    // (EngListDestroy) first.
    virtual ~EventList() = default;
    // Gives up the caller's lock; after a write, the list's owner may be told of the change when
    // `notify` is set. 0, or an engine result code.
    [[nodiscard]] virtual int16_t Release(uint16_t notify) = 0;

    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    EventBlock* first = nullptr; // null only for a list that could not get a block
    uint16_t lockCount = 0;
    uint16_t lockMode = kListUnlocked;

protected:
    EventList() = default;
};
