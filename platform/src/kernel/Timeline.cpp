/*
 * Keeps the clock and a queue of pending events in two maps under one mutex: one ordered by due
 * time for firing, one by id so that Cancel can rebuild the key. Each change must touch both maps.
 * TakeDue hands an event out instead of running it, so its action can schedule or cancel without
 * meeting the held lock.
 */
#include "kernel/Timeline.h"

namespace platform {

Timeline::Timeline(bool virtualTime, uint32_t startMs)
    : m_virtual(virtualTime)
    , m_startMs(startMs)
    , m_realStart(std::chrono::steady_clock::now())
{
}

uint64_t Timeline::NowMs() const
{
    if (m_virtual) {
        std::lock_guard lock(m_mutex);
        return m_virtualNow;
    }
    auto elapsed = std::chrono::steady_clock::now() - m_realStart;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint64_t Timeline::NowUs() const
{
    if (m_virtual)
        return NowMs() * 1000;
    auto elapsed = std::chrono::steady_clock::now() - m_realStart;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

Timeline::EventId Timeline::Schedule(uint64_t dueMs, Action action)
{
    std::lock_guard lock(m_mutex);
    EventId id = m_nextId++;
    // The id breaks ties, so events 3 and 4 both due at 50 ms fire in the order they were
    // scheduled.
    m_events.emplace(Key { dueMs, id }, std::move(action));
    m_dueById.emplace(id, dueMs);
    m_changed.notify_all();
    return id;
}

bool Timeline::Cancel(EventId id)
{
    std::lock_guard lock(m_mutex);
    auto it = m_dueById.find(id);
    // Also the answer for an event that TakeDue has already handed out.
    if (it == m_dueById.end())
        return false;
    m_events.erase(Key { it->second, id });
    m_dueById.erase(it);
    return true;
}

std::optional<uint64_t> Timeline::NextDue() const
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty())
        return std::nullopt;
    return m_events.begin()->first.due;
}

std::optional<Timeline::Action> Timeline::TakeDue(uint64_t limitMs)
{
    std::lock_guard lock(m_mutex);
    if (m_events.empty() || m_events.begin()->first.due > limitMs)
        return std::nullopt;
    auto node = m_events.extract(m_events.begin());
    m_dueById.erase(node.key().id);
    // An overdue event must not turn the clock back: one due at 40 taken at 100 leaves it at 100.
    if (m_virtual && node.key().due > m_virtualNow)
        m_virtualNow = node.key().due;
    return std::move(node.mapped());
}

void Timeline::SetVirtualNow(uint64_t ms)
{
    std::lock_guard lock(m_mutex);
    if (ms > m_virtualNow)
        m_virtualNow = ms;
}

void Timeline::WaitForDue(const std::atomic<bool>& stopFlag)
{
    std::unique_lock lock(m_mutex);
    // Read under the mutex that Wake also takes, so a stop flag set before calling Wake cannot be
    // missed between this test and the wait.
    if (stopFlag)
        return;
    if (m_events.empty()) {
        m_changed.wait(lock);
        return;
    }
    // An absolute wait on the monotonic clock, which an earlier event scheduled meanwhile cuts short.
    m_changed.wait_until(lock, DeadlineOf(m_events.begin()->first.due));
}

void Timeline::Wake()
{
    std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

} // namespace platform
