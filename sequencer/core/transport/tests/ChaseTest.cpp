// Starting the transport: the position's bar and beat, the set-up of every track and the chase of
// its controllers, programs, pressure and pitch bend up to the position.

#include "TransportTest.h"

#include "sequencer/core/MeterList.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineClient.h"
#include "engine/MetronomeConfig.h"
#include "engine/Song.h"
#include "engine/TrackPlayer.h"
#include "platform/AllocationFaults.h"

namespace {

using ChaseTest = TransportTest;

// What the start itself sent, at its own millisecond.
std::vector<Sent> SentAt(const std::vector<Sent>& sent, uint64_t ms)
{
    std::vector<Sent> at;
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(at), [ms](const Sent& s) { return s.ms == ms; });
    return at;
}

TEST_F(ChaseTest, StartAtBar3Beat2ChasesTheLatestStateOfEachControllerProgramAndBend)
{
    Song& song = TheSong();
    AddTrack(0, 2);
    AddEvent(0, 0, 0xB2, 7, 100);
    AddEvent(0, 100, 0xC2, 5, 0);
    AddEvent(0, 200, 0xB2, 10, 20);
    AddEvent(0, 500, 0xB2, 7, 80); // the same controller again: sent once, with this value
    AddNote(0, 600, 60, 100, 48); // notes before the position are not chased
    AddEvent(0, 900, 0xE2, 0x10, 0x50);
    AddEvent(0, 1200, 0xD2, 33, 0);
    AddEvent(0, 1728, 0xB2, 7, 60); // at the position: the clock plays it
    AddTrack(1, 3);
    AddEvent(1, 50, 0xB3, 7, 90); // the same controller on another channel is its own item
    song.transport.clock = SongClockOf(song, BarBeatTick { 3, 2, 0 });
    ASSERT_EQ(song.transport.clock, 1728u);
    song.metronome->enabled = 1;
    m_desktop.Sound().ClearPortAccesses();
    const uint64_t startMs = m_desktop.ElapsedMs();
    ASSERT_TRUE(Play());

    EXPECT_EQ(*song.transport.position, (BarBeatTick { 3, 2, 0 }));
    EXPECT_TRUE(m_desktop.Sound().SpeakerOn()); // the beat clicks at once
    EXPECT_NEAR(m_desktop.Sound().SpeakerHz(), 400.0, 1.0);

    std::vector<Sent> atStart = SentAt(SentMessages(), startMs);
    // Each track's set-up first (program 0 and volume 100 of its channel, no pan), then each chase.
    const std::vector<Sent> setup
        = { { startMs, 0xC2, 0, 0 }, { startMs, 0xB2, 7, 100 }, { startMs, 0xC3, 0, 0 }, { startMs, 0xB3, 7, 100 } };
    ASSERT_GE(atStart.size(), setup.size());
    EXPECT_EQ(std::vector<Sent>(atStart.begin(), atStart.begin() + 4), setup);
    const std::vector<Sent> chased(atStart.begin() + 4, atStart.end());
    // Each track's items in the order of their buckets, (status + 1) x 7 x (controller + 1 for a
    // control change) in 16 bits, mod 1001: controller 7 in bucket 14, the program in 364, the
    // pressure in 476, the bend in 588, controller 10 in 770; track 1's controller 7 in 70.
    const std::vector<Sent> expected = { { startMs, 0xB2, 7, 80 }, { startMs, 0xC2, 5, 0 }, { startMs, 0xD2, 33, 0 },
        { startMs, 0xE2, 0x10, 0x50 }, { startMs, 0xB2, 10, 20 }, { startMs, 0xB3, 7, 90 } };
    EXPECT_EQ(chased, expected);
}

TEST_F(ChaseTest, AMutedTrackSendsNothingAndIsLeftIdle)
{
    AddTrack(0, 0).flags = 0; // not audible
    AddEvent(0, 0, 0xB0, 7, 90);
    AddNote(0, 10, 60, 100, 10);
    ASSERT_TRUE(Play());
    PlayFor(1000);
    for (const Sent& sent : SentMessages())
        EXPECT_FALSE(sent.status == 0xB0 && sent.data1 == 7 && sent.data2 == 90) << sent;
    EXPECT_EQ(Shared().engPlayers[0]->state, kPlayerIdle);
    EXPECT_EQ(TheSong().tracks->At(0)->events->lockCount, 0) << "a silent player holds no lock";
}

TEST_F(ChaseTest, ASongWithoutTracksStartsCountsAndClicks)
{
    TheSong().metronome->enabled = 1;
    ASSERT_TRUE(Play());
    EXPECT_EQ(Shared().engPlayers, nullptr);
    PlayFor(1020);
    EXPECT_EQ(TheSong().transport.clock, 384u);
    EXPECT_EQ(*TheSong().transport.position, (BarBeatTick { 1, 3, 0 }));
    const auto& ports = m_desktop.Sound().PortAccesses();
    EXPECT_EQ(std::count_if(ports.begin(), ports.end(),
                  [](const platform::testing::PortAccess& a) { return a.write && a.port == 0x43; }),
        3); // beats 1, 2 and 3
}

TEST_F(ChaseTest, StartingARecordingDeletesLaterTracksOnTheArmedChannelAndStartsAtZero)
{
    Song& song = TheSong();
    AddTrack(2, 2);
    AddTrack(5, 2).flags |= TRK_RECORD;
    AddNote(5, 0, 60, 100, 10);
    AddTrack(6, 2).port = 1; // another port: the port is not compared
    AddTrack(7, 3);
    AddTrack(9, 2);
    song.transport.clock = 1000;
    ASSERT_TRUE(Record());
    TrackTable& tracks = *song.tracks;
    EXPECT_NE(tracks.At(2), nullptr);
    ASSERT_NE(tracks.At(5), nullptr);
    EXPECT_EQ(tracks.At(5)->events, nullptr);
    EXPECT_EQ(tracks.At(6), nullptr);
    EXPECT_NE(tracks.At(7), nullptr);
    EXPECT_EQ(tracks.At(9), nullptr);
    EXPECT_EQ(song.transport.clock, 0u);
    EXPECT_TRUE(song.transport.flags & TS_RECORDING);
    EXPECT_EQ(Shared().engRecordTrack, 5);
}

TEST_F(ChaseTest, RecordingWithoutAnArmedTrackDoesNotStart)
{
    AddTrack(0, 0);
    EXPECT_FALSE(Record());
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "You must first select a channel before recording.");
    EXPECT_EQ(Shared().engSong, nullptr);
    EXPECT_EQ(Shared().engRecordRequested, 0);
    EXPECT_EQ(Shared().engTempoCursor, nullptr);
}

class ChaseMemoryTest : public ChaseTest, public testing::WithParamInterface<unsigned> { };

// The tempo cursor, the meter cursor, the player array and the first player are the start's first
// allocations; only the array's failure shows no box.
TEST_P(ChaseMemoryTest, AStartThatRunsOutOfMemoryLeavesNothingBehind)
{
    AddTrack(0, 0);
    AddTrack(1, 1);
    ASSERT_EQ(OpenDevices(OD_MIDIOUT | OD_MIDIIN | OD_REPORT_OUT), 0);
    const size_t boxes = m_desktop.MessageBoxes().size();
    platform::testing::FailNthAllocation(GetParam());
    EXPECT_FALSE(Play());
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(m_desktop.MessageBoxes().size(), boxes + (GetParam() == 3 ? 0 : 1));
    EXPECT_EQ(Shared().engSong, nullptr);
    EXPECT_EQ(Shared().engPlayers, nullptr);
    EXPECT_EQ(Shared().engPlayerCount, 0);
    EXPECT_EQ(Shared().engTempoCursor, nullptr);
    EXPECT_EQ(Shared().engMeterCursor, nullptr);
    EXPECT_EQ(TheSong().meterList->lockCount, 0);
    EXPECT_EQ(TheSong().tracks->At(0)->events->lockCount, 0);
    EXPECT_TRUE(Play()) << "nothing is left in the way of the next start";
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, ChaseMemoryTest, testing::Values(1u, 2u, 3u, 4u),
    [](const testing::TestParamInfo<unsigned>& info) { return "Allocation" + std::to_string(info.param); });

} // namespace
