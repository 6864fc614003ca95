// Levels 0 to 99 and the hardware's 0 to 0xFFFF, plain and centred.

#include "cardmixer/ChannelTable.h"

#include <gtest/gtest.h>

using namespace cardmixer;

namespace {

TEST(ScalingTest, PlainScale)
{
    struct Case {
        int16_t level;
        WORD volume;
    };
    // A level is worth 655, but 99 * 655 is 64845, short of full volume, so level 99 is mapped to
    // 0xFFFF itself.
    for (Case c : { Case { 0, 0 }, { 1, 655 }, { 50, 50 * 655 }, { 98, 98 * 655 }, { 99, 0xFFFF } }) {
        EXPECT_EQ(VolumeFromLevel(c.level), c.volume) << c.level;
        EXPECT_EQ(LevelFromVolume(c.volume), c.level) << c.level;
    }
    // Reading back rounds down: 654 is just under one step.
    EXPECT_EQ(LevelFromVolume(654), 0);
    EXPECT_EQ(LevelFromVolume(99 * 655), 99);
}

TEST(ScalingTest, CentredScale)
{
    struct Case {
        int16_t level;
        WORD volume;
        int16_t readBack;
    };
    // Level 1 adds 327 to the centre; doubled, that is 654, under one step, so it reads back as 0.
    for (Case c : { Case { 0, 0, 0 }, { 1, 655 / 2 + 0x7FFF, 0 }, { 50, 50 * 655 / 2 + 0x7FFF, 50 }, { 99, 0xFFFF, 99 } }) {
        EXPECT_EQ(CenteredVolumeFromLevel(c.level), c.volume) << c.level;
        EXPECT_EQ(LevelFromCenteredVolume(c.volume), c.readBack) << c.level;
    }
    EXPECT_EQ(LevelFromCenteredVolume(0x1000), 0); // below the centre clamps to 0
}

} // namespace
