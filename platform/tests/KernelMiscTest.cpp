#include "platform/KernelMisc.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MulDivCase {
    int a;
    int b;
    int c;
    int expected;
};

const MulDivCase kMulDivCases[] = {
    { 8, 96, 72, 11 }, // 10.67: a font height of 8 points
    { 1, 1, 2, 1 }, // halves round away from zero
    { -1, 1, 2, -1 }, // ... on both sides
    { 1, 1, -2, -1 }, // ... whichever argument carries the sign
    { -1, -1, 2, 1 }, // two signs cancel
    { 10, 1, 3, 3 }, // 3.33 rounds down
    { 20, 1, 3, 7 }, // 6.67 rounds up
    { -20, 1, 3, -7 }, // and away from zero below it
    { 30000, 30000, 30000, 30000 }, // the product is exact
    { -32768, 1, 1, -32768 }, // the lowest 16-bit result
    { 32767, 2, 2, 32767 }, // the highest one
    { 32767, 2, 1, -1 }, // overflow
    { 300, 300, 2, -1 }, // overflow of a positive product
    { 5, 5, 0, -1 }, // divide by zero
    { 0x10008, 1, 1, 8 }, // arguments are 16-bit values
    { 1, 1, 0x10000, -1 }, // ... so this divides by zero
};

void PrintTo(const MulDivCase& c, std::ostream* os)
{
    *os << c.a << " * " << c.b << " / " << c.c;
}

class MulDivTest : public ::testing::TestWithParam<MulDivCase> { };

TEST_P(MulDivTest, RoundsOrFails)
{
    const MulDivCase& c = GetParam();
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MulDivTest, ::testing::ValuesIn(kMulDivCases));

TEST(KernelMiscTest, WinFlagsShowAnEnhancedMode386WithCoprocessor)
{
    DWORD flags = GetWinFlags();
    EXPECT_EQ(flags, WF_PMODE | WF_ENHANCED | WF_CPU386 | WF_80x87);
    EXPECT_NE(flags & 0x2C, 0u); // the 32-bit division test of the engine
    EXPECT_EQ(flags & WF_STANDARD, 0u);
}

TEST(KernelMiscTest, VersionIs310WithMajorInTheLowByte)
{
    DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
    EXPECT_EQ(LOWORD(version), 0x0A03);
}

TEST(KernelMiscTest, TestsCanReportAnotherVersion)
{
    platform::testing::SetWindowsVersion(0x0003);
    EXPECT_EQ(LOWORD(GetVersion()), 0x0003);
    platform::testing::ResetWindowsVersion();
    EXPECT_EQ(LOWORD(GetVersion()), 0x0A03);
}

TEST(KernelMiscTest, PlentyOfFreeMemoryAndResources)
{
    EXPECT_GE(GetFreeSpace(0), 4u * 1024 * 1024);
    for (UINT kind : { GFSR_SYSTEMRESOURCES, GFSR_GDIRESOURCES, GFSR_USERRESOURCES })
        EXPECT_GE(GetFreeSystemResources(kind), 50);
}

} // namespace
