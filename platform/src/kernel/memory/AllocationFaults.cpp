/*
 * Decides for the allocators whether an attempt should be made to fail, as tests arrange. Attempts
 * share one running count, and the targets are absolute positions in it.
 */
#include "platform/AllocationFaults.h"

#include <atomic>

namespace platform {

namespace {

    // Attempt numbers are counted from the last reset; 0 in a target means disarmed.
    std::atomic<unsigned> g_attempts { 0 };
    std::atomic<unsigned> g_failAt { 0 };
    std::atomic<unsigned> g_failFrom { 0 };
    std::atomic<bool> g_failProcInstances { false };

    unsigned TargetFromNow(unsigned n)
    {
        // With 5 attempts made, n = 2 gives 7, the second attempt from now.
        return n == 0 ? 0 : g_attempts.load() + n;
    }

} // namespace

bool ShouldFailAllocation()
{
    unsigned attempt = g_attempts.fetch_add(1) + 1;
    unsigned failFrom = g_failFrom.load();
    // g_failAt hits a single attempt, while g_failFrom hits its target and those after it.
    // Attempts start at 1, so a g_failAt of 0 matches none until the counter wraps.
    return attempt == g_failAt.load() || (failFrom != 0 && attempt >= failFrom);
}

bool ShouldFailProcInstance()
{
    return g_failProcInstances.load();
}

namespace testing {

    void FailProcInstances(bool fail)
    {
        g_failProcInstances.store(fail);
    }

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
        g_failProcInstances.store(false);
        g_attempts.store(0);
    }

    unsigned AllocationAttempts()
    {
        return g_attempts.load();
    }

} // namespace testing

} // namespace platform
