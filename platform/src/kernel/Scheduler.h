#pragma once
// The desktop's CPU: one baton that exactly one runner (a task thread, the interrupt source or the
// shell) holds at a time. It changes hands only at the platform's switch points, which keeps the
// cooperative model of the original system: state shared between tasks needs no locks.

#include "kernel/InheritingMutex.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <sys/types.h>
#include <vector>

namespace platform {

class RealTime;
class Scheduler;

// One thread that can hold the baton.
class Runner {
public:
    explicit Runner(const char* name) : m_name(name) {}
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    const char* Name() const { return m_name; }

private:
    friend class Scheduler;
    enum class State { Outside, Ready, Running, Blocked, Buried };

    const char* m_name;
    State m_state = State::Outside;
    bool m_gone = false; // a buried runner's thread has left the desktop for good
    pid_t m_threadId = 0; // known once its thread has waited for the baton
    InheritingCondition m_wake;
};

class Scheduler {
public:
    enum class Priority { Normal, First };

    // Registers a runner that has not run yet as waiting to be handed the baton.
    void AddBlocked(Runner& r);
    // A new runner's thread waits here for its first turn.
    void AwaitFirstTurn(Runner& self);
    // Joins the ready queue and waits for the baton.
    void Enter(Runner& self, Priority priority = Priority::Normal);
    // Gives the baton away for good (the runner leaves the desktop or goes outside it).
    void Leave(Runner& self);
    // Lets every runner that is ready go first, then takes the baton back.
    void Yield(Runner& self);
    // Gives the baton away until another runner wakes this one.
    void Block(Runner& self);
    // Gives the baton away until anything moves on the desktop (a wake, a hand-over, a task leaving,
    // time passing): how a task polling an empty queue waits without spinning. On real time it
    // also looks again after `realTimeoutMs` of wall time (0: only when something moves).
    void Park(Runner& self, unsigned realTimeoutMs);
    // Like Block, but also wakes after `timeoutMs` of wall time (real-time desktops only).
    void BlockFor(Runner& self, unsigned timeoutMs);
    // Hands the baton straight to `target`; this runner waits in the ready queue (first in line when
    // `selfFirst`) or, with `selfBlocks`, until it is woken.
    void HandTo(Runner& self, Runner& target, bool selfBlocks, bool selfFirst = false);
    // Takes a runner that waits anywhere off the desktop for good: its thread never holds the baton
    // again and never touches the desktop again, so nothing of its task's code runs on. Returns once
    // the thread has let go of the runner, which may then be destroyed.
    void Bury(Runner& r);
    // Makes a blocked runner ready. Returns false when it was not blocked.
    bool Wake(Runner& target, Priority priority = Priority::Normal);

    // Makes `urgent` (the interrupt) the runner that interrupt points let in. With `lender`, whoever
    // holds the baton while it waits runs at its real-time priority, so the holder is not kept from
    // its next switch point by the machine's other work.
    void SetUrgent(Runner& urgent, RealTime* lender);
    // An interrupt point inside a long piece of platform work: when the urgent runner waits, it
    // runs now and hands the baton straight back, as a hardware interrupt would have come in
    // without any other task running meanwhile.
    void LetUrgentIn(Runner& self);

    bool HoldsBaton(const Runner& self) const;
    bool AnyoneReady() const;
    // Counts every wake and hand-over: a waiter that sees it unchanged knows nothing moved.
    uint64_t Progress() const;
    void NoteProgress();

private:
    void PassOn(InheritingCondition::Lock& lock);
    void WaitForBaton(InheritingCondition::Lock& lock, Runner& self);
    void RemoveFromReady(Runner& r);
    void UnparkAll();
    void LendToHolder();
    void EndLoans(InheritingCondition::Lock& lock);

    mutable InheritingMutex m_mutex;
    Runner* m_owner = nullptr;
    std::deque<Runner*> m_ready;
    std::vector<Runner*> m_parked;
    uint64_t m_progress = 0;
    Runner* m_urgent = nullptr;
    std::atomic<bool> m_urgentWaiting { false }; // read without the lock at every interrupt point
    Runner* m_interrupted = nullptr; // gets the baton back from the urgent runner
    RealTime* m_realTime = nullptr;
    std::vector<pid_t> m_loans; // threads running at the urgent runner's priority for it
    std::vector<pid_t> m_ending;
};

} // namespace platform
