/*
 * Passes the baton, m_owner, between threads under one mutex. A runner giving it up first sets its
 * own state, then PassOn or a direct hand-over names the next owner and notifies it, and the giver
 * sleeps in WaitForBaton on its own condition. Whenever the mutex is free, a null m_owner implies
 * an empty ready queue, so code that queues a runner on an idle desktop must also call PassOn.
 * Parked runners are blocked ones that UnparkAll makes ready at the next progress.
 */
#include "kernel/Scheduler.h"

#include "kernel/RealTime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// Where the thread of a buried runner waits until the process ends. The primitives are never
// destroyed, so the thread may outlive every desktop.
[[noreturn]] void WaitForever()
{
    // Allocated and never deleted, so static destruction at exit cannot pull them from under a
    // waiting thread.
    static auto* mutex = new std::mutex;
    static auto* never = new std::condition_variable;
    std::unique_lock lock(*mutex);
    for (;;)
        never->wait(lock);
}

} // namespace

namespace platform {

void Scheduler::AddBlocked(Runner& r)
{
    std::lock_guard lock(m_mutex);
    // In no queue yet, so it stays off the CPU until Wake or HandTo picks it.
    r.m_state = Runner::State::Blocked;
}

void Scheduler::AwaitFirstTurn(Runner& self)
{
    std::unique_lock lock(m_mutex);
    WaitForBaton(lock, self);
}

void Scheduler::Enter(Runner& self, Priority priority)
{
    std::unique_lock lock(m_mutex);
    assert(self.m_state == Runner::State::Outside);
    self.m_state = Runner::State::Ready;
    if (priority == Priority::First)
        m_ready.push_front(&self);
    else
        m_ready.push_back(&self);
    // On an idle desktop the queue held nobody else, so PassOn picks this runner and the wait
    // below returns at once.
    if (!m_owner) {
        PassOn(lock);
    } else if (&self == m_urgent) {
        // Tells the holder's next LetUrgentIn to take the lock. The runner is already Ready here,
        // which LendToHolder requires.
        m_urgentWaiting = true;
        LendToHolder();
    }
    WaitForBaton(lock, self);
    if (&self == m_urgent) {
        m_urgentWaiting = false;
        // May release the mutex for a while; this runner already owns the baton, so nobody else
        // can take it meanwhile.
        EndLoans(lock);
    }
}

void Scheduler::Leave(Runner& self)
{
    std::unique_lock lock(m_mutex);
    assert(m_owner == &self);
    self.m_state = Runner::State::Outside;
    ++m_progress;
    UnparkAll();
    // The interrupted runner is in no queue, so it must get the baton here. Runners readied during
    // the interrupt wait behind it.
    if (&self == m_urgent && m_interrupted) {
        m_owner = std::exchange(m_interrupted, nullptr);
        m_owner->m_state = Runner::State::Running;
        m_owner->m_wake.notify_one();
        return;
    }
    PassOn(lock);
}

void Scheduler::LetUrgentIn(Runner& self)
{
    // A cheap test without the lock. A stale false only delays the interrupt to a later point, and
    // a stale true is caught by the checks under the lock.
    if (!m_urgentWaiting.load(std::memory_order_relaxed))
        return;
    std::unique_lock lock(m_mutex);
    if (m_owner != &self || !m_urgent || m_urgent->m_state != Runner::State::Ready)
        return;
    RemoveFromReady(*m_urgent);
    // Out of the ready queue: nobody but the urgent runner comes between.
    self.m_state = Runner::State::Ready;
    m_interrupted = &self;
    m_urgent->m_state = Runner::State::Running;
    m_owner = m_urgent;
    m_urgent->m_wake.notify_one();
    WaitForBaton(lock, self);
}

void Scheduler::Yield(Runner& self)
{
    std::unique_lock lock(m_mutex);
    assert(m_owner == &self);
    if (m_ready.empty())
        return;
    self.m_state = Runner::State::Ready;
    // Queued before PassOn: with A and B ready, A runs next and the queue becomes B, then this
    // runner.
    m_ready.push_back(&self);
    PassOn(lock);
    WaitForBaton(lock, self);
}

void Scheduler::Block(Runner& self)
{
    std::unique_lock lock(m_mutex);
    assert(m_owner == &self);
    self.m_state = Runner::State::Blocked;
    PassOn(lock);
    WaitForBaton(lock, self);
}

void Scheduler::Park(Runner& self, unsigned realTimeoutMs)
{
    {
        std::lock_guard lock(m_mutex);
        m_parked.push_back(&self);
    }
    if (realTimeoutMs)
        BlockFor(self, realTimeoutMs);
    else
        Block(self);
}

void Scheduler::BlockFor(Runner& self, unsigned timeoutMs)
{
    std::unique_lock lock(m_mutex);
    assert(m_owner == &self);
    self.m_state = Runner::State::Blocked;
    PassOn(lock);
    // Fixed once, so a wake-up that changes nothing does not lengthen the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (self.m_state == Runner::State::Blocked) {
        // The state is checked again because a Wake can come just as the time runs out; the runner
        // is then queued already and must not be queued twice.
        if (self.m_wake.wait_until(lock, deadline) == std::cv_status::timeout && self.m_state == Runner::State::Blocked) {
            self.m_state = Runner::State::Ready;
            std::erase(m_parked, &self);
            // A timeout only earns a place in line; the baton is still awaited below.
            m_ready.push_back(&self);
            // On an idle desktop no other runner would pass the baton on.
            if (!m_owner)
                PassOn(lock);
        }
    }
    // Also the way out for a runner buried during its timed wait, since Buried ends the loop too.
    WaitForBaton(lock, self);
}

void Scheduler::HandTo(Runner& self, Runner& target, bool selfBlocks, bool selfFirst)
{
    std::unique_lock lock(m_mutex);
    assert(m_owner == &self);
    RemoveFromReady(target);
    if (selfBlocks) {
        self.m_state = Runner::State::Blocked;
    } else {
        // Queued before UnparkAll, so parked runners line up behind it. With A and B ready,
        // `selfFirst` gives self, A, B; otherwise A, B, self.
        self.m_state = Runner::State::Ready;
        if (selfFirst)
            m_ready.push_front(&self);
        else
            m_ready.push_back(&self);
    }
    ++m_progress;
    UnparkAll();
    target.m_state = Runner::State::Running;
    m_owner = &target;
    // This hand-over bypasses PassOn, so a loan to the new holder must be made here.
    LendToHolder();
    target.m_wake.notify_one();
    WaitForBaton(lock, self);
}

void Scheduler::Bury(Runner& r)
{
    std::unique_lock lock(m_mutex);
    assert(m_owner != &r);
    RemoveFromReady(r);
    std::erase(m_parked, &r);
    r.m_state = Runner::State::Buried;
    ++m_progress;
    r.m_wake.notify_all();
    // The wait releases the mutex, which lets the buried thread wake and set m_gone. A thread that
    // never reaches WaitForBaton would keep the caller here.
    r.m_wake.wait(lock, [&] { return r.m_gone; });
}

bool Scheduler::Wake(Runner& target, Priority priority)
{
    std::unique_lock lock(m_mutex);
    ++m_progress;
    UnparkAll();
    if (target.m_state != Runner::State::Blocked) {
        // Even when the target needs no wake, UnparkAll may have filled the queue of an idle
        // desktop.
        if (!m_owner)
            PassOn(lock);
        return false;
    }
    std::erase(m_parked, &target);
    target.m_state = Runner::State::Ready;
    if (priority == Priority::First)
        m_ready.push_front(&target);
    else
        m_ready.push_back(&target);
    if (!m_owner)
        PassOn(lock);
    else
        target.m_wake.notify_one(); // a BlockFor waiter stops its timeout
    return true;
}

bool Scheduler::HoldsBaton(const Runner& self) const
{
    std::lock_guard lock(m_mutex);
    return m_owner == &self;
}

bool Scheduler::AnyoneReady() const
{
    std::lock_guard lock(m_mutex);
    return !m_ready.empty();
}

uint64_t Scheduler::Progress() const
{
    std::lock_guard lock(m_mutex);
    return m_progress;
}

void Scheduler::NoteProgress()
{
    std::unique_lock lock(m_mutex);
    ++m_progress;
    UnparkAll();
    // The caller need not hold the baton, so on an idle desktop a runner just unparked is started
    // here.
    if (!m_owner)
        PassOn(lock);
}

void Scheduler::UnparkAll()
{
    for (Runner* r : m_parked) {
        // Skips a runner that is no longer blocked, which would otherwise enter the ready queue a
        // second time.
        if (r->m_state != Runner::State::Blocked)
            continue;
        r->m_state = Runner::State::Ready;
        m_ready.push_back(r);
        // Ends the timed wait of a BlockFor; a runner in plain Block finds it is not the owner and
        // sleeps on.
        r->m_wake.notify_one();
    }
    m_parked.clear();
}

// The unused lock parameter shows that the caller holds the mutex. The giver's new state must be
// set before the call, as only the next runner's is set here.
void Scheduler::PassOn(InheritingCondition::Lock&)
{
    if (m_ready.empty()) {
        m_owner = nullptr;
        return;
    }
    Runner* next = m_ready.front();
    m_ready.pop_front();
    next->m_state = Runner::State::Running;
    m_owner = next;
    LendToHolder();
    next->m_wake.notify_one();
}

void Scheduler::SetUrgent(Runner& urgent, RealTime* lender)
{
    std::lock_guard lock(m_mutex);
    m_urgent = &urgent;
    m_realTime = lender;
    // Up to eight loans need no allocation under the lock. Both vectors are reserved because
    // EndLoans swaps them.
    m_loans.reserve(8);
    m_ending.reserve(8);
}

void Scheduler::LendToHolder()
{
    if (!m_realTime || !m_urgent || m_urgent->m_state != Runner::State::Ready || !m_owner || m_owner == m_urgent)
        return;
    const pid_t holder = m_owner->m_threadId;
    // An id of 0 means the thread has not waited for the baton yet. A holder already on the list
    // is raised only once per wait of the urgent runner.
    if (holder == 0 || std::find(m_loans.begin(), m_loans.end(), holder) != m_loans.end())
        return;
    if (m_realTime->Lend(holder))
        m_loans.push_back(holder);
}

void Scheduler::EndLoans(InheritingCondition::Lock& lock)
{
    if (m_loans.empty())
        return;
    // The urgent runner holds the baton, so every borrower has let it go. They are lowered outside
    // the lock: lowered while a borrower still held it, the lock could be held up by the machine's
    // other work.
    m_ending.swap(m_loans);
    // No loan can be added meanwhile: the urgent runner is Running, and LendToHolder needs it
    // Ready.
    lock.unlock();
    for (pid_t thread : m_ending)
        m_realTime->EndLoan(thread);
    m_ending.clear();
    lock.lock();
}

void Scheduler::WaitForBaton(InheritingCondition::Lock& lock, Runner& self)
{
    self.m_threadId = CurrentThreadId();
    // The condition is tested under the mutex, so a notify sent before the wait began is not lost.
    self.m_wake.wait(lock, [&] { return m_owner == &self || self.m_state == Runner::State::Buried; });
    if (self.m_state != Runner::State::Buried)
        return;
    self.m_gone = true;
    // Must come before the unlock: once the mutex is free, Bury may return and the runner may be
    // destroyed. Nothing after that touches it.
    self.m_wake.notify_all();
    lock.unlock();
    // Never returns, so the stack of the buried task is not unwound and none of its code resumes.
    WaitForever();
}

void Scheduler::RemoveFromReady(Runner& r)
{
    auto it = std::find(m_ready.begin(), m_ready.end(), &r);
    if (it != m_ready.end())
        m_ready.erase(it);
}

} // namespace platform
