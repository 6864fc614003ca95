// The steal counter read out of /proc/stat for the timing benchmarks.

#include "platform/testing/HostSteal.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::testing::StealTicksFromStat;

namespace {

struct StatCase {
    const char* text;
    std::optional<uint64_t> steal;
};

TEST(HostStealTest, TakesTheEighthCounterOfTheSummedCpuLine)
{
    const StatCase cases[] = {
        { "cpu  3804569 0 634256 364024 10358 0 3124 74384 0 0\ncpu0 1 2 3 4 5 6 7 8 9 10\n", 74384 },
        // Per-CPU lines before the sum and other lines after it are not the sum.
        { "cpu0 1 2 3 4 5 6 7 900\ncpu 1 2 3 4 5 6 7 8\nintr 5\n", 8 },
        { "cpu 0 0 0 0 0 0 0 0\n", 0 },
        // A kernel too old to count steal, a damaged line, no sum at all.
        { "cpu 1 2 3 4 5 6 7\n", std::nullopt },
        { "cpu 1 2 3 x 5 6 7 8\n", std::nullopt },
        { "cpu0 1 2 3 4 5 6 7 8\nintr 5\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        std::istringstream stat(c.text);
        EXPECT_EQ(StealTicksFromStat(stat), c.steal) << c.text;
    }
}

} // namespace
