// The status pane's state text goes by the first set flag in the order standby, recording, playing,
// paused; anything else reads as stopped.

#include "sequencer/app/StatusTexts.h"

#include "engine/TransportState.h"

#include <gtest/gtest.h>

namespace {

struct StateCase {
    uint16_t flags;
    unsigned text;
};

class StatusPriorityTest : public ::testing::TestWithParam<StateCase> { };

TEST_P(StatusPriorityTest, TheFirstFlagInOrderNamesTheState)
{
    EXPECT_EQ(StateStringId(GetParam().flags), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Flags, StatusPriorityTest,
    ::testing::Values(StateCase { TS_STANDBY | TS_RECORDING | TS_PLAYING | TS_PAUSED, IDS_STATE_STANDBY },
        StateCase { TS_PAUSED | TS_STANDBY, IDS_STATE_STANDBY },
        StateCase { TS_RECORDING | TS_PLAYING, IDS_STATE_RECORDING },
        StateCase { TS_PLAYING | TS_PAUSED, IDS_STATE_PLAYING }, StateCase { TS_PAUSED, IDS_STATE_PAUSED },
        StateCase { TS_STOPPED, IDS_STATE_STOPPED }, StateCase { TS_STOPPING, IDS_STATE_STOPPED },
        StateCase { TS_CLOCK_ONLY | TS_FORWARDING, IDS_STATE_STOPPED }));

TEST(StatusTextsTest, PairsHaveTwoDigitsAtLeast)
{
    EXPECT_EQ(TwoPairs(2, 3), "02:03");
    EXPECT_EQ(TwoPairs(1, 1), "01:01");
    EXPECT_EQ(TwoPairs(123, 45), "123:45");
}

} // namespace
