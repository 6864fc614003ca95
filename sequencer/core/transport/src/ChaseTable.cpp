/*
 * Keeps the latest event of a kind in hash buckets whose items are chained by index through one
 * fixed array. Collect replaces an equal item in place or appends to its bucket's chain, and Next
 * walks the buckets once without rewinding. Collecting must end before the first Next, or an item
 * added to a bucket already passed is not handed out.
 */
#include "ChaseTable.h"

namespace {

bool IsControlChange(uint8_t status)
{
    return (status & 0xF0u) == 0xB0u;
}

} // namespace

uint16_t Evt::Hash() const
{
    const uint16_t controllerFactor = IsControlChange(m_event.status) ? static_cast<uint16_t>(m_event.data1 + 1) : 1;
    // Controller 7 on status 0xB0 gives 177 x 7 x 8 = 9912, bucket 903. Larger products are cut to
    // 16 bits.
    return static_cast<uint16_t>((m_event.status + 1) * (kKey + 7) * controllerFactor);
}

bool Evt::IsEqual(const Evt& other) const
{
    return m_event.status == other.m_event.status
        && (!IsControlChange(m_event.status) || m_event.data1 == other.m_event.data1);
}

bool ChaseTable::Collect(const TimedEvent& event)
{
    const Evt candidate(event);
    const uint16_t bucket = candidate.Hash() % kBuckets;
    for (int16_t i = m_first[bucket]; i != kNone; i = m_items[i].next) {
        if (!m_items[i].evt.IsEqual(candidate))
            continue;
        if (event.time > m_items[i].evt.Stored().time)
            m_items[i].evt.Store(event);
        return true;
    }
    if (m_itemCount == kMostItems)
        return false;
    const auto added = static_cast<int16_t>(m_itemCount++);
    m_items[added] = Item { candidate, kNone };
    if (m_last[bucket] == kNone)
        m_first[bucket] = added;
    else
        m_items[m_last[bucket]].next = added;
    m_last[bucket] = added;
    return true;
}

bool ChaseTable::Next(TimedEvent& event)
{
    while (m_item == kNone && m_bucket < kBuckets)
        m_item = m_first[m_bucket++];
    if (m_item == kNone)
        return false;
    event = m_items[m_item].evt.Stored();
    m_item = m_items[m_item].next;
    return true;
}
