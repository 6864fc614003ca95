#pragma once
// A mutex whose holder runs at the priority of the highest thread waiting for it, and the condition
// variable that goes with it. The interrupt thread takes locks that task threads of ordinary
// priority take too; with a plain mutex, a task preempted while holding one keeps the interrupt
// waiting for as long as the machine's other work keeps that task off the CPU.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace platform {

class InheritingMutex {
public:
    InheritingMutex();
    ~InheritingMutex();
    InheritingMutex(const InheritingMutex&) = delete;
    InheritingMutex& operator=(const InheritingMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    friend class InheritingCondition;
    pthread_mutex_t m_mutex;
};

// Waits on the monotonic clock.
class InheritingCondition {
public:
    using Lock = std::unique_lock<InheritingMutex>;

    InheritingCondition();
    ~InheritingCondition();
    InheritingCondition(const InheritingCondition&) = delete;
    InheritingCondition& operator=(const InheritingCondition&) = delete;

    void notify_one();
    void notify_all();
    void wait(Lock& lock);
    template <class Predicate> void wait(Lock& lock, Predicate ready)
    {
        while (!ready())
            wait(lock);
    }
    std::cv_status wait_until(Lock& lock, std::chrono::steady_clock::time_point deadline);

private:
    pthread_cond_t m_condition;
};

} // namespace platform
