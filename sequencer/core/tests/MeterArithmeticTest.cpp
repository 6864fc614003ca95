/*
 * Checks the arithmetic between clocks and bars with plain values, needing neither engine nor
 * desktop. First come the beat, click and bar lengths and the meters that are refused, then the
 * conversion of clocks to positions and back, which builds on those lengths. The meter's
 * denominator is given as a power of two.
 */
#include "engine/MeterArithmetic.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LengthCase {
    uint8_t numerator;
    uint8_t power;
    uint8_t clicks;
    uint32_t beat;
    uint32_t click;
    uint32_t bar;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << int(c.numerator) << "/" << int(c.power) << "x" << int(c.clicks);
}

class MeterLengthTest : public ::testing::TestWithParam<LengthCase> { };

// The beat is four quarters shifted right by the power, the bar is numerator times beat, and the
// click is the bar divided by the clicks. For 6/8 in two: 768 >> 3 = 96, 96 * 6 = 576, 576 / 2 =
// 288.
TEST_P(MeterLengthTest, AtPpq192)
{
    const LengthCase& c = GetParam();
    const MeterLengths lengths = LengthsOf(192, c.numerator, c.power, c.clicks);
    EXPECT_EQ(lengths.beat, c.beat);
    EXPECT_EQ(lengths.click, c.click);
    EXPECT_EQ(lengths.bar, c.bar);
    EXPECT_TRUE(IsPlayableMeter(192, c.numerator, c.power, c.clicks));
}

INSTANTIATE_TEST_SUITE_P(Meters, MeterLengthTest,
    ::testing::Values(LengthCase { 4, 2, 4, 192, 192, 768 }, // 4/4
        LengthCase { 6, 3, 2, 96, 288, 576 }, // 6/8 counted in two
        LengthCase { 3, 4, 3, 48, 48, 144 }, // 3/16
        LengthCase { 2, 0, 2, 768, 768, 1536 }, // 2/1
        LengthCase { 7, 3, 3, 96, 224, 672 })); // click length truncates

struct RefusedCase {
    uint16_t ppq;
    uint8_t numerator;
    uint8_t power;
    uint8_t clicks;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << "ppq " << c.ppq << " " << int(c.numerator) << "/" << int(c.power) << "x" << int(c.clicks);
}

class RefusedMeterTest : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedMeterTest, IsNotPlayable)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(IsPlayableMeter(c.ppq, c.numerator, c.power, c.clicks));
}

// A meter is refused once a length comes out as 0. With power 10, 768 >> 10 is 0; at ppq 1 the bar
// of 1/4 is one clock, and 1 / 3 truncates to 0.
INSTANTIATE_TEST_SUITE_P(Meters, RefusedMeterTest,
    ::testing::Values(RefusedCase { 192, 0, 2, 4 }, // numerator 0
        RefusedCase { 192, 0, 2, 0 }, // numerator and clicks 0
        RefusedCase { 192, 4, 2, 0 }, // no clicks
        RefusedCase { 192, 4, 10, 4 }, // the shift empties the beat
        RefusedCase { 192, 4, 40, 4 }, // a shift past the word
        RefusedCase { 1, 1, 2, 3 })); // a click shorter than a clock

TEST(MeterArithmeticTest, ShiftsBeyondTheWordEmptyTheBeat)
{
    EXPECT_EQ(BeatLength(192, 31), 0u);
    EXPECT_EQ(BeatLength(192, 255), 0u);
    // Four times 65535 no longer fits 16 bits, so the product must be formed in a wider type.
    EXPECT_EQ(BeatLength(0xFFFF, 0), 262140u);
}

struct PositionCase {
    MeterValues meter;
    uint32_t clock;
    BarBeatTick position;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << "clock " << c.clock << " from bar " << c.meter.bar;
}

class PositionTest : public ::testing::TestWithParam<PositionCase> { };

// Both directions use the same case, so each position must lead back to exactly the clock it came
// from.
TEST_P(PositionTest, ClockToPositionAndBack)
{
    const PositionCase& c = GetParam();
    EXPECT_EQ(PositionOfClock(c.meter, 192, c.clock), c.position);
    EXPECT_EQ(ClockOfPosition(c.meter, 192, c.position), c.clock);
}

// The default values are 4/4 from bar 1 at clock 0. Clock 1000 is one bar of 768 plus 232, hence
// bar 2, beat 2, tick 40.
constexpr MeterValues kFourFour {};
// Begins at clock 1536 as bar 3. Beats in a position are clicks of 288 clocks, not eighths of 96:
// clock 2500 is 964 in, less a bar of 576 leaves 388, which is bar 4, beat 2, tick 100.
constexpr MeterValues kSixEightFromBar3 { 1536, 3, 6, 8, 3, 2 };

INSTANTIATE_TEST_SUITE_P(Positions, PositionTest,
    ::testing::Values(PositionCase { kFourFour, 0, { 1, 1, 0 } }, PositionCase { kFourFour, 1000, { 2, 2, 40 } },
        PositionCase { kFourFour, 1536, { 3, 1, 0 } }, PositionCase { kFourFour, 767, { 1, 4, 191 } },
        PositionCase { kSixEightFromBar3, 1536, { 3, 1, 0 } }, PositionCase { kSixEightFromBar3, 1824, { 3, 2, 0 } },
        PositionCase { kSixEightFromBar3, 2112, { 4, 1, 0 } },
        PositionCase { kSixEightFromBar3, 2500, { 4, 2, 100 } }));

// With numerator 0 the bar length would be 0; it counts as one clock instead, so clock 100 falls
// in bar 1 + 100 = 101 and still converts back.
TEST(MeterArithmeticTest, RefusedMeterStillMeasuresWithoutDividingByZero)
{
    const MeterValues empty { 0, 1, 0, 4, 2, 4 };
    const BarBeatTick position = PositionOfClock(empty, 192, 100);
    EXPECT_EQ(uint16_t { position.bar }, 101);
    EXPECT_EQ(ClockOfPosition(empty, 192, position), 100u);
}

} // namespace
