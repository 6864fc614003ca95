// Stopping and pausing: every sounding note ended, then the exact controller reset on every channel
// of every open port, the run's objects freed, and the state the transport is left in.

#include "TransportTest.h"

#include "sequencer/core/MeterList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/Song.h"

namespace {

class StopTest : public TransportTest {
protected:
    // The reset after the note-offs: controllers 123, 1, 2, 64 and 65 and 121 at 0 on every channel,
    // then every pitch bend centred.
    static std::vector<Sent> PanicStream(uint64_t ms)
    {
        // Order matters, since the tests compare whole vectors: one controller goes to all sixteen
        // channels before the next begins. That gives 6 * 16 controller messages and 16 bends, 112
        // in all.
        std::vector<Sent> stream;
        for (const uint8_t controller : { 123, 1, 2, 64, 65, 121 }) {
            for (uint8_t channel = 0; channel < 16; ++channel)
                stream.push_back({ ms, static_cast<uint8_t>(0xB0 | channel), controller, 0 });
        }
        for (uint8_t channel = 0; channel < 16; ++channel)
            stream.push_back({ ms, static_cast<uint8_t>(0xE0 | channel), 0, 0x40 });
        return stream;
    }
};

TEST_F(StopTest, StopEndsEverySoundingNoteThenSendsTheExactPanicStream)
{
    AddTrack(0, 0);
    // Track 0's notes end out of starting order: 60 runs from clock 0 to 1000, 64 from 10 to 810.
    // Track 1's note ends at 905, between them, yet its note-off is expected last, because the
    // note-offs come player by player and are not merged by time.
    AddNote(0, 0, 60, 100, 1000, 30);
    AddNote(0, 10, 64, 100, 800, 31);
    AddTrack(1, 5);
    AddNote(1, 5, 67, 100, 900, 32);
    ASSERT_TRUE(Play());
    PlayFor(200);
    ForgetSent();
    const uint64_t stopMs = m_desktop.ElapsedMs();
    TransportCommand(TC_STOP, 0, nullptr);

    // Each player's note-offs in due order, with their release velocities.
    std::vector<Sent> expected = { { stopMs, 0x80, 64, 31 }, { stopMs, 0x80, 60, 30 }, { stopMs, 0x85, 67, 32 } };
    for (const Sent& sent : PanicStream(stopMs))
        expected.push_back(sent);
    EXPECT_EQ(SentMessages(), expected);
    const uint16_t flags = TheSong().transport.flags;
    EXPECT_EQ(flags, TS_STOPPED);
    EXPECT_EQ(Shared().engSong, nullptr);
    EXPECT_EQ(Shared().engPlayers, nullptr);
    EXPECT_EQ(Shared().engTempoCursor, nullptr);
    EXPECT_EQ(Shared().engMeterCursor, nullptr);
    // A count above zero would mean that the finished run still held its lock on the list.
    EXPECT_EQ(TheSong().tracks->At(0)->events->lockCount, 0);
    EXPECT_EQ(TheSong().meterList->lockCount, 0);
    EXPECT_GT(TheSong().transport.clock, 0u) << "the position stays where the clock left it";
}

TEST_F(StopTest, PauseKeepsThePositionAndPlayResumesFromIt)
{
    AddTrack(0, 0);
    // The last note starts at clock 1900, about five seconds in at 192 clocks per quarter and 120
    // beats per minute, so the second and a half played here stays short of the song's end.
    for (uint32_t clock = 0; clock < 2000; clock += 100)
        AddNote(0, clock, 60, 100, 50);
    ASSERT_TRUE(Play());
    PlayFor(1000);
    TransportCommand(TC_PAUSE, 0, nullptr);
    const uint32_t paused = TheSong().transport.clock;
    EXPECT_EQ(TheSong().transport.flags, TS_PAUSED);
    PlayFor(1000);
    EXPECT_EQ(TheSong().transport.clock, paused);
    ForgetSent();
    ASSERT_TRUE(Play());
    // No time has advanced since Play returned, so this checks the starting position itself,
    // before any clock is played.
    EXPECT_EQ(TheSong().transport.clock, paused);
    PlayFor(500);
    EXPECT_GT(TheSong().transport.clock, paused);
}

TEST_F(StopTest, StoppingAStoppedTransportDoesNothing)
{
    ASSERT_TRUE(Play());
    TransportCommand(TC_STOP, 0, nullptr);
    // The first stop ends a running transport and sends its reset; dropping that leaves only what
    // the second stop would send.
    ForgetSent();
    TransportCommand(TC_STOP, 0, nullptr);
    EXPECT_TRUE(SentMessages().empty());
    EXPECT_EQ(TheSong().transport.flags, TS_STOPPED);
}

TEST_F(StopTest, TheInitAndExitCommandsAndUnknownOnesDoNothing)
{
    // The braced list needs a single element type, hence the explicit uint16_t on the unknown
    // command.
    for (const uint16_t command : { TC_INIT, TC_EXIT, uint16_t { 0x42 } })
        EXPECT_EQ(TransportCommand(command, 1, nullptr), 0);
    EXPECT_EQ(Shared().engSong, nullptr);
    EXPECT_EQ(Shared().engDeviceFlags, 0);
}

} // namespace
