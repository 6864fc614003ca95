// Conventional memory: one block seen through its selector and its real-mode segment.

#include "kernel/memory/DosMemory.h"
#include "platform/AllocationFaults.h"
#include "platform/Dos.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using namespace platform::testing;

TEST(DosMemory, SelectorAndSegmentReachTheSameBytes)
{
    TestDesktop desktop;
    DWORD block = GlobalDosAlloc(48);
    ASSERT_NE(block, 0u);
    // GlobalDosAlloc packs two names for one block: the selector in the low word, the real-mode
    // segment in the high word.
    WORD selector = LOWORD(block);
    WORD segment = HIWORD(block);
    auto* bytes = static_cast<uint8_t*>(MAKELP(selector, 0));
    ASSERT_NE(bytes, nullptr);
    bytes[26] = 0x5A;
    // A real-mode address is segment * 16 + offset, so offset 26 here and offset 10 one segment
    // higher are the same byte.
    uint8_t* real = platform::DosMemory::Instance().AtRealMode(segment, 26, 1);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(*real, 0x5A);
    // The same byte through another segment:offset pair of the same address.
    EXPECT_EQ(platform::DosMemory::Instance().AtRealMode(static_cast<WORD>(segment + 1), 10, 1), real);
    // Offsets 0 to 47 are inside the block, so 48 is the first one refused.
    EXPECT_EQ(MAKELP(selector, 48), nullptr);
    // Nine bytes from offset 40 would end at 49, one past the 48 allocated.
    EXPECT_EQ(platform::DosMemory::Instance().AtRealMode(segment, 40, 9), nullptr) << "runs past the block";
    EXPECT_EQ(GlobalDosFree(selector), 0u);
    EXPECT_EQ(MAKELP(selector, 0), nullptr);
    // GlobalDosFree returns 0 on success and the selector itself on failure, as here where it is
    // already freed.
    EXPECT_EQ(GlobalDosFree(selector), selector);
}

TEST(DosMemory, BlocksDoNotOverlapAndFreedRoomIsReused)
{
    TestDesktop desktop;
    DWORD a = GlobalDosAlloc(100);
    DWORD b = GlobalDosAlloc(16);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_GE(HIWORD(b), HIWORD(a) + 7) << "100 bytes take 7 paragraphs";
    ASSERT_EQ(GlobalDosFree(LOWORD(a)), 0u);
    // Two paragraphs fit in the seven that `a` gave back. Block `b` is still held, so the match
    // shows a hole being reused, not an empty heap starting over.
    DWORD c = GlobalDosAlloc(32);
    EXPECT_EQ(HIWORD(c), HIWORD(a));
    EXPECT_EQ(GlobalDosFree(LOWORD(b)), 0u);
    EXPECT_EQ(GlobalDosFree(LOWORD(c)), 0u);
}

TEST(DosMemory, RefusesWhatDoesNotFitOrFailsOnPurpose)
{
    TestDesktop desktop;
    EXPECT_EQ(GlobalDosAlloc(0), 0u);
    EXPECT_EQ(GlobalDosAlloc(0x100000), 0u) << "more than conventional memory";
    // The first test gets 48 bytes without trouble, so the refusal below comes from the injected
    // fault.
    platform::testing::FailNthAllocation(1);
    EXPECT_EQ(GlobalDosAlloc(48), 0u);
}
