// The priority-inheriting lock and its condition variable behave as the standard pair does.

#include "kernel/InheritingMutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::InheritingCondition;
using platform::InheritingMutex;

namespace {

// Checks, with short-lived helper threads, that a held InheritingMutex refuses a second thread and
// that waiting on InheritingCondition releases the lock and returns with it held.
TEST(InheritingMutexTest, ExcludesOtherThreadsUntilUnlocked)
{
    InheritingMutex mutex;
    std::unique_lock held(mutex);
    bool gotIt = true;
    // The attempt needs its own thread, since the owner must not try the lock again; join makes
    // gotIt safe to read.
    std::thread([&] { gotIt = mutex.try_lock(); }).join();
    EXPECT_FALSE(gotIt);
    held.unlock();
    std::thread([&] {
        gotIt = mutex.try_lock();
        if (gotIt)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(gotIt);
}

TEST(InheritingMutexTest, WaitEndsOnNotifyOrAtADeadlineAlreadyPast)
{
    InheritingMutex mutex;
    InheritingCondition changed;
    InheritingCondition::Lock lock(mutex);
    EXPECT_EQ(changed.wait_until(lock, std::chrono::steady_clock::now() - std::chrono::seconds(1)),
        std::cv_status::timeout);
    EXPECT_TRUE(lock.owns_lock());

    bool ready = false;
    std::thread notifier([&] {
        std::lock_guard guard(mutex);
        ready = true;
        changed.notify_all();
    });
    // The notifier can't set ready until this wait gives up the mutex.
    changed.wait(lock, [&] { return ready; });
    EXPECT_TRUE(ready);
    lock.unlock();
    notifier.join();
}

} // namespace
