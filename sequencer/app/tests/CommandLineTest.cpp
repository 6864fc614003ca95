/*
 * Checks how a command line is read: whether it asks for a slave start, which master window it
 * names and which reply mode it picks. Each LineCase runs through all three functions, so a line
 * that is no slave start must also yield a null master and the synchronous mode.
 */
#include "sequencer/app/CommandLine.h"

#include "protocol/SlaveProtocol.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* name;
    const char* line;
    bool slave;
    // The window handle's bare value, 0 for none.
    WORD master;
    uint16_t mode;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> { };

TEST_P(CommandLineTest, ReadsTheLineAsTheStartDoes)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(IsSlaveCommandLine(c.line), c.slave);
    EXPECT_EQ(SlaveMasterWindow(c.line).value, c.master);
    EXPECT_EQ(SlaveReplyMode(c.line), c.mode);
}

// 65537 is 0x10001, of which the low 16 bits leave 1. The names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest,
    ::testing::Values(LineCase { "Empty", "", false, 0, RAKM_SYNC },
        LineCase { "SongPath", "Z:\\home\\song.mid", false, 0, RAKM_SYNC },
        // The switch alone is seven characters: a song name.
        LineCase { "SwitchAlone", "/Slave:", false, 0, RAKM_SYNC },
        // Case counts.
        LineCase { "WrongCase", "/slave:5", false, 0, RAKM_SYNC },
        // A slave start whose master is no handle: the link stays inactive.
        LineCase { "NullMaster", "/Slave:0", true, 0, RAKM_SYNC },
        LineCase { "NoNumber", "/Slave:abc", true, 0, RAKM_SYNC },
        LineCase { "Slave", "/Slave:123", true, 123, RAKM_SYNC },
        LineCase { "Async2", "/Slave:123 /Async2", true, 123, RAKM_ASYNC2 },
        LineCase { "Async", "/Slave:123 /Async", true, 123, RAKM_ASYNC },
        // The last switch wins.
        LineCase { "LastIsAsync2", "/Slave:7 /Async /Async2", true, 7, RAKM_ASYNC2 },
        LineCase { "LastIsAsync", "/Slave:7 /Async2 /Async", true, 7, RAKM_ASYNC },
        LineCase { "SwitchCaseCounts", "/Slave:7 /async2", true, 7, RAKM_SYNC },
        // Taken as 16 bits.
        LineCase { "SixteenBits", "/Slave:65537", true, 1, RAKM_SYNC }),
    [](const auto& info) { return info.param.name; });

} // namespace
