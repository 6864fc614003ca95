#pragma once
// The latest state of a track as a chase collects it: one item a controller of a channel, and one a
// program, channel pressure or pitch bend of a channel (or an internal kind), kept in 1001 hash
// buckets and handed out bucket by bucket, in the order of arrival within a bucket.

#include "engine/Event.h"

#include <array>
#include <cstdint>

// An item of the chase table: its key is always 0.
class Evt {
public:
    Evt() = default;
    explicit Evt(const TimedEvent& event)
        : m_event(event)
    {
    }

    // (status + 1) x (key + 7) x (controller + 1 for a control change), in 16 bits.
    [[nodiscard]] uint16_t Hash() const;
    // The same status, and for a control change the same controller.
    [[nodiscard]] bool IsEqual(const Evt& other) const;

    [[nodiscard]] const TimedEvent& Stored() const { return m_event; }
    void Store(const TimedEvent& event) { m_event = event; }

private:
    static constexpr uint16_t kKey = 0;

    TimedEvent m_event;
};

class ChaseTable {
public:
    static constexpr uint16_t kBuckets = 1001;

    // Keeps the event, or replaces the equal item's when the event is later; of two at the same clock
    // the first stays. False when the table is full, which only happens with controllers beyond 127.
    bool Collect(const TimedEvent& event);
    // The next item in the table's order; false after the last.
    bool Next(TimedEvent& event);

private:
    // Every distinct item: 16 channels of 256 controllers, 48 other channel statuses, 7 internal kinds.
    static constexpr uint16_t kMostItems = 16 * 256 + 48 + 7;
    static constexpr int16_t kNone = -1;

    struct Item {
        Evt evt;
        int16_t next = kNone; // the next item of the bucket, in order of arrival
    };

    std::array<int16_t, kBuckets> m_first = MakeEmptyBuckets();
    std::array<int16_t, kBuckets> m_last = MakeEmptyBuckets();
    std::array<Item, kMostItems> m_items;
    uint16_t m_itemCount = 0;
    uint16_t m_bucket = 0; // where Next goes on
    int16_t m_item = kNone;

    static constexpr std::array<int16_t, kBuckets> MakeEmptyBuckets()
    {
        std::array<int16_t, kBuckets> buckets {};
        buckets.fill(kNone);
        return buckets;
    }
};
