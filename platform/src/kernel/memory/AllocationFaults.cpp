#include "platform/AllocationFaults.h"

#include <atomic>

namespace platform {

namespace {

    // Attempt numbers are counted from the last reset; 0 in a target means disarmed.
    std::atomic<unsigned> g_attempts { 0 };
    std::atomic<unsigned> g_failAt { 0 };
    std::atomic<unsigned> g_failFrom { 0 };

    unsigned TargetFromNow(unsigned n)
    {
        return n == 0 ? 0 : g_attempts.load() + n;
    }

} // namespace

bool ShouldFailAllocation()
{
    unsigned attempt = g_attempts.fetch_add(1) + 1;
    unsigned failFrom = g_failFrom.load();
    return attempt == g_failAt.load() || (failFrom != 0 && attempt >= failFrom);
}

namespace testing {

    void FailNthAllocation(unsigned n)
    {
        g_failAt.store(TargetFromNow(n));
    }

    void FailAllocationsFrom(unsigned n)
    {
        g_failFrom.store(TargetFromNow(n));
    }

    void ResetAllocationFaults()
    {
        g_failAt.store(0);
        g_failFrom.store(0);
        g_attempts.store(0);
    }

    unsigned AllocationAttempts()
    {
        return g_attempts.load();
    }

} // namespace testing

} // namespace platform
