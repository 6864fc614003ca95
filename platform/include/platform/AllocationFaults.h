#pragma once
// Allocation-failure injection: every allocator of the platform and of the system's own heaps asks
// here once per attempt, so a test can make any chosen allocation fail and walk the recovery path.

namespace platform {

// Counts the attempt and tells whether it must fail. Safe from any thread.
[[nodiscard]] bool ShouldFailAllocation();
// Whether MakeProcInstance must fail to make its thunk; outside the count above.
[[nodiscard]] bool ShouldFailProcInstance();

namespace testing {

    // The n-th attempt from now fails (1 = the next one); the ones after it succeed again. 0 disarms.
    void FailNthAllocation(unsigned n);
    // Every attempt from the n-th from now on fails. 0 disarms.
    void FailAllocationsFrom(unsigned n);
    // While set, no procedure instance can be made.
    void FailProcInstances(bool fail);
    // Disarms all three and sets the attempt count back to 0.
    void ResetAllocationFaults();
    // Attempts since the last reset.
    [[nodiscard]] unsigned AllocationAttempts();

} // namespace testing

} // namespace platform
