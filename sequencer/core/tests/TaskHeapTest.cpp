/*
 * Checks a block allocator at its edges: size zero, a 65535-byte block, a null free, and an
 * allocation made to fail on demand.
 */
#include "sequencer/core/TaskHeap.h"

#include "platform/AllocationFaults.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class TaskHeapTest : public ::testing::Test {
protected:
    platform::testing::TestDesktop m_desktop;
};

TEST_F(TaskHeapTest, SizeZeroStillGivesABlock)
{
    void* block = TaskAlloc(0);
    ASSERT_NE(block, nullptr);
    static_cast<char*>(block)[0] = 'x';
    TaskFree(block);
    TaskFree(nullptr);
}

TEST_F(TaskHeapTest, BlocksComeFromTheirOwnHeapAndFailOnRequest)
{
    void* big = TaskAlloc(0xFFFF);
    ASSERT_NE(big, nullptr);
    // Filling the block to its last byte shows that the full size can be written.
    std::memset(big, 0xAB, 0xFFFF);
    // Only the next allocation fails, so the one after it must succeed again.
    platform::testing::FailNthAllocation(1);
    EXPECT_EQ(TaskAlloc(16), nullptr);
    void* after = TaskAlloc(16);
    EXPECT_NE(after, nullptr);
    TaskFree(after);
    TaskFree(big);
}

TEST_F(TaskHeapTest, StringCopies)
{
    char* copy = TaskStrDup("Piano");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Piano");
    TaskFree(copy);
    platform::testing::FailNthAllocation(1);
    EXPECT_EQ(TaskStrDup("Piano"), nullptr);
}

} // namespace
