/*
 * Wraps a priority-inheriting pthread mutex, which std::unique_lock can hold, and a condition
 * variable that waits with it. Setup, locking and waiting pass their results through Check, so an
 * unexpected error aborts the process instead of letting a thread run on without the lock.
 */
#include "kernel/InheritingMutex.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

    // A failure here means a broken lock (used across processes, unlocked by a non-owner): nothing
    // sound can go on.
    void Check(int result)
    {
        if (result != 0)
            std::abort();
    }

} // namespace

InheritingMutex::InheritingMutex()
{
    pthread_mutexattr_t attributes;
    Check(pthread_mutexattr_init(&attributes));
    Check(pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT));
    Check(pthread_mutex_init(&m_mutex, &attributes));
    pthread_mutexattr_destroy(&attributes);
}

InheritingMutex::~InheritingMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void InheritingMutex::lock()
{
    Check(pthread_mutex_lock(&m_mutex));
}

void InheritingMutex::unlock()
{
    Check(pthread_mutex_unlock(&m_mutex));
}

bool InheritingMutex::try_lock()
{
    // A mutex held elsewhere is an ordinary answer here, so a failure returns false and does not
    // abort.
    return pthread_mutex_trylock(&m_mutex) == 0;
}

InheritingCondition::InheritingCondition()
{
    pthread_condattr_t attributes;
    Check(pthread_condattr_init(&attributes));
    // The default is the wall clock, on which a steady_clock deadline would mean another moment.
    Check(pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC));
    Check(pthread_cond_init(&m_condition, &attributes));
    pthread_condattr_destroy(&attributes);
}

InheritingCondition::~InheritingCondition()
{
    pthread_cond_destroy(&m_condition);
}

void InheritingCondition::notify_one()
{
    pthread_cond_signal(&m_condition);
}

void InheritingCondition::notify_all()
{
    pthread_cond_broadcast(&m_condition);
}

void InheritingCondition::wait(Lock& lock)
{
    // Releases the mutex while asleep and holds it again on return. It may wake without a notify,
    // so the caller must test its condition again.
    Check(pthread_cond_wait(&m_condition, &lock.mutex()->m_mutex));
}

std::cv_status InheritingCondition::wait_until(Lock& lock, std::chrono::steady_clock::time_point deadline)
{
    // steady_clock is the monotonic clock.
    const auto sinceEpoch = deadline.time_since_epoch();
    // tv_nsec must stay below one second, so whole seconds are split off: 2.5 s gives 2 and
    // 500,000,000.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    timespec until {};
    until.tv_sec = static_cast<time_t>(seconds.count());
    until.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
    const int result = pthread_cond_timedwait(&m_condition, &lock.mutex()->m_mutex, &until);
    // Kept from Check, which would abort on it; the mutex is held again here too.
    if (result == ETIMEDOUT)
        return std::cv_status::timeout;
    Check(result);
    return std::cv_status::no_timeout;
}

} // namespace platform
