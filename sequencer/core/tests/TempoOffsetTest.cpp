/*
 * Pins down the integer arithmetic of adding beats per minute to a tempo held in microseconds per
 * quarter, and of a plain value that leaves tempos alone.
 */
#include "engine/TempoOffset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

class IdentityTest : public ::testing::TestWithParam<uint32_t> { };

TEST_P(IdentityTest, OffsetZeroReturnsTheTempo)
{
    const TempoOffset offset(0);
    EXPECT_EQ(offset.Convert(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tempos, IdentityTest, ::testing::Values(0u, 1u, 500000u, 16777215u, 0x80000000u, 0xFFFFFFFFu));

struct ConvertCase {
    int32_t beatsPerMinute;
    uint32_t tempo;
    uint32_t converted;
};

void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << c.tempo << " + " << c.beatsPerMinute << " bpm";
}

class ConvertTest : public ::testing::TestWithParam<ConvertCase> { };

TEST_P(ConvertTest, AddsBeatsPerMinute)
{
    const ConvertCase& c = GetParam();
    EXPECT_EQ(TempoOffset(c.beatsPerMinute).Convert(c.tempo), c.converted);
}

// The tempo is turned into whole beats per minute, 60000000 / tempo, and the change is tempo *
// offset / (beats + offset). For 30000000 that is 2 beats; the product 3000000000 is read as the
// signed value -1294967296, which divided by 102 adds 12695757 instead of taking time away.
INSTANTIATE_TEST_SUITE_P(Offsets, ConvertTest,
    ::testing::Values(ConvertCase { 10, 500000, 500000 - 500000 * 10 / 130 }, // 120 bpm becomes 130
        ConvertCase { -20, 500000, 500000 + 500000 * 20 / 100 }, // 120 bpm becomes 100
        ConvertCase { 100, 1000000, 1000000 - 1000000 * 100 / 160 },
        ConvertCase { 10, 0, 0 }, // a tempo of 0 stays 0 instead of dividing by it
        ConvertCase { -120, 500000, 60500000 }, // 120 - 120 bpm: the divisor of 0 counts as 1
        ConvertCase { 100, 30000000, 42695757 }, // the product keeps its low 32 bits
        ConvertCase { 100, 16777215, 488657 }));

TEST(TempoOffsetTest, SetAndGetTurnMicrosecondsIntoBeatsPerMinuteAndBack)
{
    TempoOffset offset;
    EXPECT_TRUE(offset.IsBpm());
    offset.Set(500000);
    EXPECT_EQ(offset.BeatsPerMinute(), 120);
    EXPECT_EQ(offset.Get(), 500000);
    // A divisor below 1 counts as 1, so a tempo of 0 gives 60000000 beats per minute, and 0 or -5
    // beats give 60000000 microseconds.
    offset.Set(0);
    EXPECT_EQ(offset.BeatsPerMinute(), 60000000);
    offset.SetBeatsPerMinute(0);
    EXPECT_EQ(offset.Get(), 60000000);
    offset.SetBeatsPerMinute(-5);
    EXPECT_EQ(offset.Get(), 60000000);
}

TEST(TempoOffsetTest, PlainValueConvertsNothing)
{
    TempoValue value(7);
    EXPECT_FALSE(value.IsBpm());
    EXPECT_EQ(value.Get(), 7);
    value.Set(9);
    EXPECT_EQ(value.Get(), 9);
    EXPECT_EQ(value.Convert(123456), 123456u);
}

} // namespace
