/*
 * Exercises global and local memory blocks, injected allocation failures, and the calls that fix,
 * page-lock and alias segments. The block tests allocate through a fixture that remembers each
 * handle, unlocks it and frees it at the end, while tests that free a block themselves call
 * GlobalAlloc directly. Allocation faults and the segment call log are state shared outside the
 * fixtures, so they are reset around or before each test. The segment tests make a series of calls
 * and then compare the log with the expected text, where the order of the calls matters.
 */
#include "platform/AllocationFaults.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::testing::AllocationAttempts;
using platform::testing::FailAllocationsFrom;
using platform::testing::FailNthAllocation;
using platform::testing::ResetAllocationFaults;

// Blocks obtained through Alloc belong to the fixture and must still be valid when the test ends.
// A test that freed one itself would fail in TearDown, because freeing it again returns the handle
// instead of null.
class GlobalMemoryTest : public ::testing::Test {
protected:
    // Starts each test with no failure armed and the attempt count at zero.
    void SetUp() override { ResetAllocationFaults(); }
    void TearDown() override
    {
        ResetAllocationFaults();
        for (HGLOBAL block : m_blocks) {
            // A locked block cannot be freed, so locks a test left behind are removed first.
            // GlobalUnlock returns true while locks remain: with two, the first call returns true,
            // the second returns false and ends the loop.
            while (GlobalUnlock(block)) { }
            EXPECT_EQ(GlobalFree(block), HGLOBAL());
        }
    }

    // A block freed after the test.
    HGLOBAL Alloc(UINT flags, DWORD bytes)
    {
        HGLOBAL block = GlobalAlloc(flags, bytes);
        // A refused allocation gives a null handle. It is returned to the test but not remembered,
        // so TearDown has nothing to free for it.
        if (block)
            m_blocks.push_back(block);
        return block;
    }

    // Checks the half-open range from `from` up to but not including `to`. The block is locked
    // only for the check, so its lock count is unchanged afterwards. If it cannot be locked the
    // answer is false, and the range is never read.
    static bool AllBytesAre(HGLOBAL block, DWORD from, DWORD to, uint8_t value)
    {
        auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
        bool all = bytes && std::all_of(bytes + from, bytes + to, [value](uint8_t b) { return b == value; });
        GlobalUnlock(block);
        return all;
    }

    std::vector<HGLOBAL> m_blocks;
};

// The flags word holds the lock count in its low bits and the discard flags above it; the mask
// keeps only the count.
UINT LockCount(HGLOBAL block)
{
    return GlobalFlags(block) & GMEM_LOCKCOUNT;
}

TEST_F(GlobalMemoryTest, HandlesAreDistinctAndNonzero)
{
    const UINT flagSets[] = { GMEM_FIXED, GMEM_MOVEABLE, GHND, GPTR, GMEM_MOVEABLE | GMEM_DISCARDABLE };
    std::set<WORD> values;
    for (UINT flags : flagSets) {
        // Five flag sets with three sizes make 15 blocks, the largest beyond 64K. All stay
        // allocated until TearDown, so no handle can be reused during the test.
        for (DWORD bytes : { 1u, 16u, 70000u }) {
            HGLOBAL block = Alloc(flags, bytes);
            ASSERT_TRUE(block);
            EXPECT_EQ(GlobalSize(block), bytes);
            values.insert(block.value);
        }
    }
    // The set drops duplicates, so equal sizes mean that no two live blocks share a handle.
    EXPECT_EQ(values.size(), m_blocks.size());
}

TEST_F(GlobalMemoryTest, MoveableBlocksCountLocks)
{
    HGLOBAL block = Alloc(GHND, 16);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(LockCount(block), 2);
    // The result tells whether the block is still locked: true with one lock left, false at zero.
    // A further unlock leaves the count at zero and does not wrap round.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(LockCount(block), 0);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(LockCount(block), 0);
}

TEST_F(GlobalMemoryTest, FixedBlocksLockWithoutCounting)
{
    HGLOBAL block = Alloc(GPTR, 16);
    EXPECT_NE(GlobalLock(block), nullptr);
    // A fixed block never moves, so locking only returns its address. The flags stay 0 and there
    // is nothing to unlock.
    EXPECT_EQ(GlobalFlags(block), 0);
    EXPECT_FALSE(GlobalUnlock(block));
}

TEST_F(GlobalMemoryTest, NewMemoryIsZeroedOnlyWhenAsked)
{
    HGLOBAL zeroed = Alloc(GHND, 64);
    HGLOBAL filled = Alloc(GMEM_MOVEABLE, 64);
    EXPECT_TRUE(AllBytesAre(zeroed, 0, 64, 0));
    // Memory not asked to be zeroed is filled with 0xCC, so code that relies on zeroes shows up.
    EXPECT_TRUE(AllBytesAre(filled, 0, 64, 0xCC));
}

TEST_F(GlobalMemoryTest, LockedBlockIsNotFreed)
{
    // Allocated directly because the test frees the block itself.
    HGLOBAL block = GlobalAlloc(GHND, 8);
    GlobalLock(block);
    // GlobalFree returns the handle on failure and null on success, the reverse of what a truth
    // test suggests.
    EXPECT_EQ(GlobalFree(block), block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), HGLOBAL());
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(GlobalMemoryTest, GrowingKeepsContentAndZeroesTheNewPart)
{
    HGLOBAL block = Alloc(GHND, 4);
    std::memcpy(GlobalLock(block), "abc", 4);
    GlobalUnlock(block);

    // The handle stays the same when the block grows, but the address may not. The content is
    // therefore read through a new lock.
    EXPECT_EQ(GlobalReAlloc(block, 4000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 4000u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "abc");
    GlobalUnlock(block);
    EXPECT_TRUE(AllBytesAre(block, 4, 4000, 0));
}

TEST_F(GlobalMemoryTest, GrowingWithoutZeroInitFillsTheNewPart)
{
    HGLOBAL block = Alloc(GHND, 4);
    // Zeroing is a property of each call and is not remembered from GHND. Bytes 0 to 3 keep their
    // zeroes and bytes 4 to 39 get the fill value.
    EXPECT_EQ(GlobalReAlloc(block, 40, GMEM_MOVEABLE), block);
    EXPECT_TRUE(AllBytesAre(block, 0, 4, 0));
    EXPECT_TRUE(AllBytesAre(block, 4, 40, 0xCC));
}

TEST_F(GlobalMemoryTest, ShrinkingThenGrowingRefillsTheTail)
{
    HGLOBAL block = Alloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), "wxyz", 4);
    GlobalUnlock(block);
    // Making a block smaller needs no permission to move it, so flags of 0 are enough.
    EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    EXPECT_EQ(GlobalReAlloc(block, 4, GMEM_ZEROINIT), block);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    // The bytes cut off do not come back: the tail is zeroed, not "yz". The length is given
    // explicitly because the expected text contains zero bytes.
    EXPECT_EQ(std::string(bytes, 4), std::string("wx\0\0", 4));
    GlobalUnlock(block);
}

TEST_F(GlobalMemoryTest, LockedBlockMovesOnlyWhenTheCallerAllows)
{
    HGLOBAL block = Alloc(GMEM_MOVEABLE, 16);
    // This lock is kept on purpose and is still held during both reallocations.
    std::memcpy(GlobalLock(block), "locked", 7);

    // Without GMEM_MOVEABLE a locked block may not move, so this growth is refused and the size
    // stays at 16.
    EXPECT_EQ(GlobalReAlloc(block, 0x10000, 0), HGLOBAL());
    EXPECT_EQ(GlobalSize(block), 16u);

    EXPECT_EQ(GlobalReAlloc(block, 0x10000, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 0x10000u);
    // The lock count survives the move. Earlier pointers may no longer be valid, so the address is
    // fetched again.
    EXPECT_EQ(LockCount(block), 1);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "locked");
    // Two unlocks are needed, one for the lock taken at the start and one for the check just
    // above.
    GlobalUnlock(block);
    GlobalUnlock(block);
}

TEST_F(GlobalMemoryTest, FixedBlockGrowsOnlyWithMoveable)
{
    HGLOBAL block = Alloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalReAlloc(block, 64, 0), HGLOBAL());
    // Shrinking works in place, so it succeeds where growing with the same flags was refused.
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), block);
    // Here GMEM_MOVEABLE only allows this one call to move the memory. It does not turn the block
    // into a moveable one, as the lock count below shows.
    EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 64u);
    GlobalLock(block);
    EXPECT_EQ(LockCount(block), 0); // still fixed
}

TEST_F(GlobalMemoryTest, DiscardedBlockHasNoMemoryUntilReallocated)
{
    HGLOBAL block = Alloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 32);
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE);

    EXPECT_EQ(GlobalDiscard(block), block);
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE | GMEM_DISCARDED);
    // A discarded block keeps its handle but has no memory. Locking fails and leaves the count at
    // zero, so no unlock is owed.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(LockCount(block), 0);
    EXPECT_EQ(GlobalSize(block), 0u);

    // Reallocating gives the handle memory again and clears the discarded flag, while the block
    // stays discardable. The old content is lost.
    EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE);
    EXPECT_TRUE(AllBytesAre(block, 0, 32, 0));
}

TEST_F(GlobalMemoryTest, OnlyUnlockedDiscardableBlocksAreDiscarded)
{
    HGLOBAL plain = Alloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalDiscard(plain), HGLOBAL());
    EXPECT_EQ(GlobalSize(plain), 8u);

    HGLOBAL locked = Alloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 8);
    GlobalLock(locked);
    EXPECT_EQ(GlobalDiscard(locked), HGLOBAL());
    // The 1 is the lock count, stored in the same word as the flag. TearDown releases this lock.
    EXPECT_EQ(GlobalFlags(locked), GMEM_DISCARDABLE | 1);

    HGLOBAL fixed = Alloc(GMEM_FIXED | GMEM_DISCARDABLE, 8);
    // The discardable flag has no effect on a fixed block and is not recorded.
    EXPECT_EQ(GlobalFlags(fixed), 0);
    EXPECT_EQ(GlobalDiscard(fixed), HGLOBAL());
}

TEST_F(GlobalMemoryTest, ZeroSizedMoveableBlockStartsDiscarded)
{
    HGLOBAL block = Alloc(GMEM_MOVEABLE, 0);
    ASSERT_TRUE(block);
    // A moveable block of size zero is a valid handle with no memory yet. A fixed block has no
    // such state, so the same size is refused below.
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE), block);
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);

    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), HGLOBAL());
}

TEST_F(GlobalMemoryTest, ModifyChangesOnlyTheFlags)
{
    HGLOBAL block = Alloc(GMEM_MOVEABLE, 16);
    std::memcpy(GlobalLock(block), "same", 5);
    GlobalUnlock(block);

    // With GMEM_MODIFY the size argument is ignored: 9999 leaves the block at 16 bytes.
    EXPECT_EQ(GlobalReAlloc(block, 9999, GMEM_MODIFY | GMEM_DISCARDABLE), block);
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "same");
    GlobalUnlock(block);

    // The new flags replace the old ones, so leaving out GMEM_DISCARDABLE removes it.
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MODIFY), block);
    EXPECT_EQ(GlobalFlags(block), 0);

    HGLOBAL fixed = Alloc(GMEM_FIXED, 16);
    // This is the way to make a fixed block moveable. From here on its locks are counted.
    EXPECT_EQ(GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE), fixed);
    GlobalLock(fixed);
    EXPECT_EQ(LockCount(fixed), 1); // moveable now
    GlobalUnlock(fixed);
}

TEST_F(GlobalMemoryTest, BadHandlesAreRefused)
{
    HGLOBAL freed = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(freed), HGLOBAL());

    // A null handle and a freed one are treated alike: each call reports failure in its own way
    // and none of them crashes.
    for (HGLOBAL bad : { HGLOBAL(), freed }) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFlags(bad), 0);
        EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), HGLOBAL());
        EXPECT_EQ(GlobalReAlloc(bad, 0, GMEM_MODIFY | GMEM_DISCARDABLE), HGLOBAL());
        // Failure returns the handle passed in. For a null handle that looks the same as success,
        // so callers cannot tell the two apart.
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GlobalPageLock(bad), 0);
    }
    int onTheStack = 0;
    EXPECT_EQ(GlobalHandle(&onTheStack), HGLOBAL());
    EXPECT_EQ(GlobalHandle(nullptr), HGLOBAL());
}

TEST_F(GlobalMemoryTest, OversizedBlockIsRefused)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kMaxGlobalBlockBytes + 1), HGLOBAL());
    HGLOBAL block = Alloc(GMEM_MOVEABLE, 16);
    // One byte over the limit is refused, and the existing block keeps its size.
    EXPECT_EQ(GlobalReAlloc(block, kMaxGlobalBlockBytes + 1, GMEM_MOVEABLE), HGLOBAL());
    EXPECT_EQ(GlobalSize(block), 16u);
}

TEST_F(GlobalMemoryTest, GlobalHandleFindsTheBlockOfAnInsideAddress)
{
    HGLOBAL block = Alloc(GMEM_MOVEABLE, 16);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(GlobalHandle(bytes), block);
    EXPECT_EQ(GlobalHandle(bytes + 15), block);
    // Bytes 0 to 15 belong to the block. The address after them may lie in some other block, so
    // the test only rules out this one.
    EXPECT_NE(GlobalHandle(bytes + 16), block);
    GlobalUnlock(block);
}

TEST_F(GlobalMemoryTest, NthAllocationFailsAndTheNextSucceeds)
{
    FailNthAllocation(2);
    EXPECT_TRUE(Alloc(GHND, 8));
    EXPECT_FALSE(Alloc(GHND, 8));
    EXPECT_TRUE(Alloc(GHND, 8));
    // Failed attempts count too, so two successes and one failure make three.
    EXPECT_EQ(AllocationAttempts(), 3u);
}

TEST_F(GlobalMemoryTest, FailureCountsFromTheTimeItIsArmed)
{
    EXPECT_TRUE(Alloc(GHND, 8));
    EXPECT_TRUE(Alloc(GHND, 8));
    // Counting starts when the failure is armed. The two earlier allocations are not included, so
    // the very next one fails.
    FailNthAllocation(1);
    EXPECT_FALSE(Alloc(GHND, 8));
    // Zero arms nothing and cancels an earlier setting.
    FailNthAllocation(0);
    EXPECT_TRUE(Alloc(GHND, 8));
}

TEST_F(GlobalMemoryTest, EveryAllocationFromTheNthFailsUntilReset)
{
    FailAllocationsFrom(2);
    EXPECT_TRUE(Alloc(GHND, 8));
    EXPECT_FALSE(Alloc(GHND, 8));
    EXPECT_FALSE(Alloc(GHND, 8));
    // Local allocations go through the same counter, so they fail as well.
    EXPECT_FALSE(LocalAlloc(LHND, 8));
    ResetAllocationFaults();
    EXPECT_TRUE(Alloc(GHND, 8));
    // The reset also cleared the count, and only the allocation just made is in it.
    EXPECT_EQ(AllocationAttempts(), 1u);
}

TEST_F(GlobalMemoryTest, FailedReAllocLeavesTheBlockAsItWas)
{
    HGLOBAL block = Alloc(GHND, 8);
    std::memcpy(GlobalLock(block), "intact", 7);
    GlobalUnlock(block);

    // Armed after the block exists, so the reallocation is the first attempt counted. It must
    // leave size and content alone when it fails.
    FailNthAllocation(1);
    EXPECT_EQ(GlobalReAlloc(block, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), HGLOBAL());
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "intact");
    GlobalUnlock(block);
}

TEST_F(GlobalMemoryTest, LocalBlocksFollowTheSameRulesUnderTheirOwnHandles)
{
    HLOCAL block = LocalAlloc(LHND, 10);
    ASSERT_TRUE(block);
    EXPECT_EQ(LocalSize(block), 10);
    // A local handle's number means nothing to the global calls: locking gives null and freeing
    // gives the handle back.
    EXPECT_EQ(GlobalLock(HGLOBAL(block.value)), nullptr);
    EXPECT_EQ(GlobalFree(HGLOBAL(block.value)), HGLOBAL(block.value));

    auto* bytes = static_cast<uint8_t*>(LocalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[9], 0);
    // The address lies inside a local block, and the global lookup does not find it.
    EXPECT_EQ(GlobalHandle(bytes), HGLOBAL());
    // The lock taken above is still held, so the block is not freed and its handle is returned.
    EXPECT_EQ(LocalFree(block), block); // locked
    EXPECT_FALSE(LocalUnlock(block));

    EXPECT_EQ(LocalReAlloc(block, 20, LMEM_MOVEABLE | LMEM_ZEROINIT), block);
    EXPECT_EQ(LocalSize(block), 20);
    EXPECT_EQ(LocalFree(block), HLOCAL());
    EXPECT_EQ(LocalSize(block), 0);
}

TEST_F(GlobalMemoryTest, LocalDiscardableBlockIsDiscarded)
{
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE | LMEM_DISCARDABLE, 10);
    // Reallocating an unlocked discardable block to zero bytes discards it. The handle stays valid
    // and still has to be freed.
    EXPECT_EQ(LocalReAlloc(block, 0, LMEM_MOVEABLE), block);
    EXPECT_EQ(LocalLock(block), nullptr);
    EXPECT_EQ(LocalFree(block), HLOCAL());
}

// These empty functions only supply two different code addresses, each of which gets a handle of
// its own.
void CodeOfSomeSegment() { }

void CodeOfAnotherSegment() { }

// The log is shared by all tests, so it is emptied before each one. Blocks are not tracked here,
// and a test frees what it allocates.
class SegmentCallsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ClearSegmentCallLog(); }
};

TEST_F(SegmentCallsTest, FixingAndPageLockingAreRecordedAndCounted)
{
    HGLOBAL code = GetCodeHandle(CodeOfSomeSegment);
    ASSERT_TRUE(code);
    EXPECT_EQ(GetCodeHandle(CodeOfSomeSegment), code);
    EXPECT_NE(GetCodeHandle(CodeOfAnotherSegment), code);
    // Cleared again so that the expected list can begin with GlobalFix, whatever the lookups above
    // did to the log.
    platform::testing::ClearSegmentCallLog();

    GlobalFix(code);
    EXPECT_EQ(GlobalPageLock(code), 1);
    EXPECT_EQ(GlobalPageLock(code), 2);
    EXPECT_EQ(GlobalPageUnlock(code), 1);
    EXPECT_EQ(GlobalPageUnlock(code), 0);
    // The page lock count stops at zero. The extra call is still logged, so three unlocks appear
    // below.
    EXPECT_EQ(GlobalPageUnlock(code), 0);
    EXPECT_FALSE(GlobalUnfix(code));
    EXPECT_EQ(GlobalFree(code), code); // a segment is not a block

    // Handle numbers are only known at run time, so the expected entries are built from the value.
    std::string h = std::to_string(code.value);
    std::vector<std::string> expected = { "GlobalFix(" + h + ")", "GlobalPageLock(" + h + ")",
        "GlobalPageLock(" + h + ")", "GlobalPageUnlock(" + h + ")", "GlobalPageUnlock(" + h + ")",
        "GlobalPageUnlock(" + h + ")", "GlobalUnfix(" + h + ")" };
    EXPECT_EQ(platform::testing::SegmentCallLog(), expected);
}

TEST_F(SegmentCallsTest, GlobalBlocksCanBePageLockedAndWired)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(GlobalPageLock(block), 1);
    EXPECT_EQ(GlobalPageUnlock(block), 0);
    // Wiring returns an address and adds one ordinary lock, counted separately from the page locks
    // above.
    EXPECT_NE(GlobalWire(block), nullptr);
    EXPECT_EQ(LockCount(block), 1);
    // The result is true when the lock count reaches zero, the opposite of GlobalUnlock. With no
    // lock left it is false.
    EXPECT_TRUE(GlobalUnWire(block));
    EXPECT_EQ(LockCount(block), 0);
    EXPECT_FALSE(GlobalUnWire(block));
    EXPECT_EQ(GlobalFree(block), HGLOBAL());
}

TEST_F(SegmentCallsTest, SelectorsAreFreshValuesFreedOnce)
{
    UINT alias = AllocSelector(40);
    ASSERT_NE(alias, 0);
    EXPECT_EQ(PrestoChangoSelector(40, alias), alias);
    // Zero means the selector was freed. Freeing it a second time returns the selector itself.
    EXPECT_EQ(FreeSelector(alias), 0);
    EXPECT_EQ(FreeSelector(alias), alias);
    UINT codeAlias = AllocDSToCSAlias(40);
    ASSERT_NE(codeAlias, 0);
    EXPECT_EQ(FreeSelector(codeAlias), 0);

    std::string a = std::to_string(alias);
    std::string c = std::to_string(codeAlias);
    // Calls that create a selector are logged with their result. The refused second FreeSelector
    // is logged like the first.
    std::vector<std::string> expected = { "AllocSelector(40)=" + a, "PrestoChangoSelector(40," + a + ")",
        "FreeSelector(" + a + ")", "FreeSelector(" + a + ")", "AllocDSToCSAlias(40)=" + c, "FreeSelector(" + c + ")" };
    EXPECT_EQ(platform::testing::SegmentCallLog(), expected);
}

TEST_F(SegmentCallsTest, LockSegmentGivesOneHandlePerSegment)
{
    HGLOBAL own = LockSegment(0xFFFF);
    ASSERT_TRUE(own);
    // Locking the same segment again gives the same handle, not a new one.
    EXPECT_EQ(LockSegment(0xFFFF), own);
    UnlockSegment(0xFFFF);
    std::string h = std::to_string(own.value);
    // The log writes 0xFFFF in decimal as 65535. Locking records the handle it returned, and
    // unlocking records only the segment.
    std::vector<std::string> expected
        = { "LockSegment(65535)=" + h, "LockSegment(65535)=" + h, "UnlockSegment(65535)" };
    EXPECT_EQ(platform::testing::SegmentCallLog(), expected);
}

} // namespace
