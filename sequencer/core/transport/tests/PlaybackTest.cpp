// Playing a song on virtual time against the capture device: every message at its millisecond over
// minutes, tempo and meter changes, note-offs and their order, the song's end, and the clock at
// tempos too slow or too fast for its counters.

#include "ReferenceClock.h"
#include "TransportTest.h"

#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/EngineClient.h"
#include "engine/Song.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr uint64_t kLeadMs = 20;
constexpr uint32_t kQuarter = 192;

// A message the song should play: at its clock, by the track in the players' order, a note-off before
// the event of the same clock.
struct Expected {
    uint32_t clock;
    int16_t track;
    int order; // 0 a note-off, 1 an event
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

class PlaybackTest : public TransportTest {
protected:
    void Note(int16_t track, uint32_t clock, uint8_t note, uint8_t velocity, uint16_t duration)
    {
        AddNote(track, clock, note, velocity, duration);
        const uint8_t channel = static_cast<uint8_t>(TheSong().tracks->At(track)->channel);
        m_expected.push_back({ clock, track, 1, static_cast<uint8_t>(0x90 | channel), note, velocity });
        m_expected.push_back(
            { clock + std::max<uint16_t>(duration, 1), track, 0, static_cast<uint8_t>(0x80 | channel), note, 64 });
    }

    void Controller(int16_t track, uint32_t clock, uint8_t controller, uint8_t value)
    {
        const uint8_t status = static_cast<uint8_t>(0xB0 | TheSong().tracks->At(track)->channel);
        AddEvent(track, clock, status, controller, value);
        m_expected.push_back({ clock, track, 1, status, controller, value });
    }

    // The messages expected up to the clock, each at its reference millisecond after the start.
    std::vector<Sent> ExpectedUpTo(uint32_t lastClock, ReferenceClock& reference) const
    {
        std::vector<Expected> sorted;
        std::copy_if(m_expected.begin(), m_expected.end(), std::back_inserter(sorted),
            [lastClock](const Expected& e) { return e.clock <= lastClock; });
        std::stable_sort(sorted.begin(), sorted.end(), [](const Expected& a, const Expected& b) {
            return std::tie(a.clock, a.track, a.order) < std::tie(b.clock, b.track, b.order);
        });
        std::vector<Sent> sent;
        for (const Expected& e : sorted)
            sent.push_back({ m_startMs + kLeadMs + reference.MsOf(e.clock), e.status, e.data1, e.data2 });
        return sent;
    }

    // What went out after the start's own set-up messages.
    std::vector<Sent> PlayedMessages()
    {
        std::vector<Sent> played = SentMessages();
        std::erase_if(played, [this](const Sent& sent) { return sent.ms <= m_startMs; });
        return played;
    }

    void StartPlaying()
    {
        m_startMs = m_desktop.ElapsedMs();
        ASSERT_TRUE(Play());
    }

    std::vector<ReferenceClock::Tempo> SongTempos()
    {
        std::vector<ReferenceClock::Tempo> tempos;
        const TempoMap& map = *TheSong().tempoMap;
        for (uint16_t i = 0; i + 1 < map.count; ++i)
            tempos.push_back({ map.entries[i].clock, map.entries[i].tempo });
        return tempos;
    }

    void SetMeterAt(uint32_t clock, uint8_t numerator, uint8_t power, uint8_t clicks)
    {
        MeterCursor cursor;
        ASSERT_EQ(MeterList::SetMeter(TheSong(), cursor, clock, numerator, power, clicks, false), 0);
        DetachCursor(cursor, 0);
    }

    std::vector<Expected> m_expected;
    uint64_t m_startMs = 0;
};

void ExpectSameMessages(const std::vector<Sent>& played, const std::vector<Sent>& expected)
{
    ASSERT_EQ(played.size(), expected.size());
    const auto [mismatch, wanted] = std::mismatch(played.begin(), played.end(), expected.begin());
    if (mismatch != played.end())
        ADD_FAILURE() << "message " << (mismatch - played.begin()) << " is " << *mismatch << ", expected " << *wanted;
}

TEST_F(PlaybackTest, TwoTrackSongPlaysEveryMessageAtItsMillisecondForMinutes)
{
    AddTrack(0, 0);
    AddTrack(1, 1);
    constexpr uint32_t kQuarters = 480; // four minutes at 120 beats per minute
    for (uint32_t q = 0; q < kQuarters; ++q) {
        Note(0, q * kQuarter, 60, 100, 96);
        Note(1, q * kQuarter + 48, static_cast<uint8_t>(48 + q % 24), 90, 30);
        Controller(1, q * kQuarter + 144, 1, static_cast<uint8_t>(q % 128));
    }
    StartPlaying();
    PlayUntil(m_startMs + kLeadMs + kQuarters * 500);

    // 192 clocks take exactly 500000 microseconds: four minutes end on the clock, without drift.
    EXPECT_EQ(TheSong().transport.clock, kQuarters * kQuarter);
    ReferenceClock reference(kQuarter, SongTempos());
    const std::vector<Sent> played = PlayedMessages();
    ExpectSameMessages(played, ExpectedUpTo(kQuarters * kQuarter - 1, reference));
    for (const Expected& e : m_expected) {
        if (e.clock >= kQuarters * kQuarter)
            continue;
        const double playedUs = static_cast<double>(reference.MsOf(e.clock)) * 1000.0;
        const double dueUs = reference.RealTimeUs(e.clock + 1);
        ASSERT_LE(std::abs(playedUs - dueUs), 1000.0) << "clock " << e.clock;
    }
}

TEST_F(PlaybackTest, TempoAndMeterChangesMidSongKeepEveryMessageAndBarInStep)
{
    AddTrack(0, 0);
    Song& song = TheSong();
    ASSERT_TRUE(song.tempoMap->SetTempo(768, 400000, false, song));
    ASSERT_TRUE(song.tempoMap->SetTempo(2000, 750000, false, song));
    ASSERT_TRUE(song.tempoMap->SetTempo(3100, 250000, false, song));
    SetMeterAt(1536, 3, 2, 3); // 3/4 from bar 3
    SetMeterAt(3072, 6, 3, 2); // 6/8 in two clicks from bar 5
    for (uint32_t clock = 0; clock < 5000; clock += 96)
        Note(0, clock, 72, 80, 40);

    StartPlaying();
    ReferenceClock reference(kQuarter, SongTempos());
    const uint64_t end = m_startMs + kLeadMs + reference.MsOf(4999) + 1;
    // Step by step, the bar and beat the clock counts are those the meter list gives for its position.
    while (m_desktop.ElapsedMs() < end) {
        m_desktop.Advance(1);
        ASSERT_EQ(*song.transport.position, SongPositionOf(song, song.transport.clock))
            << "at clock " << song.transport.clock;
    }
    ExpectSameMessages(PlayedMessages(), ExpectedUpTo(4999, reference));
}

TEST_F(PlaybackTest, NoteOffGoesBeforeTheEventOfItsClockAndPlayersGoInTrackOrder)
{
    AddTrack(0, 3);
    AddTrack(1, 4);
    Note(0, 0, 60, 100, kQuarter);
    Note(0, kQuarter, 60, 101, 0); // ends one clock later
    Note(1, kQuarter - 1, 62, 90, 1);
    Controller(1, kQuarter, 7, 99);
    StartPlaying();
    PlayFor(1000);
    ReferenceClock reference(kQuarter, SongTempos());
    ExpectSameMessages(PlayedMessages(), ExpectedUpTo(kQuarter + 1, reference));
    const std::vector<Sent> played = PlayedMessages();
    ASSERT_EQ(played.size(), 7u);
    EXPECT_EQ(played[2], (Sent { played[2].ms, 0x80 | 3, 60, 64 })); // clock 192: track 0's note-off,
    EXPECT_EQ(played[3], (Sent { played[2].ms, 0x90 | 3, 60, 101 })); // its note-on,
    EXPECT_EQ(played[4], (Sent { played[2].ms, 0x84, 62, 64 })); // then track 1's note-off
}

TEST_F(PlaybackTest, TransposedNotesFoldIntoTheirRangeByOctaves)
{
    AddTrack(0, 0).transpose = 12;
    AddNote(0, 0, 120, 100, 10);
    AddNote(0, 10, 5, 100, 10);
    StartPlaying();
    PlayFor(500);
    const std::vector<Sent> played = PlayedMessages();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[0].data1, 120); // 120 + 12 = 132, an octave too high
    EXPECT_EQ(played[1].data1, 120);
    EXPECT_EQ(played[2].data1, 17);
}

TEST_F(PlaybackTest, TheSongEndPostsStopOnceAndTheTransportStops)
{
    AddTrack(0, 0);
    Note(0, 0, 60, 100, 10);
    Note(0, 384, 62, 100, 10);
    TheSong().transport.end = 384;
    StartPlaying();
    PlayFor(3000);
    const auto stops = std::count_if(m_main->commands.begin(), m_main->commands.end(),
        [](const StandInMainWindow::Command& command) { return command.id == 701; });
    EXPECT_EQ(stops, 1);
    ASSERT_FALSE(m_main->commands.empty());
    EXPECT_EQ(static_cast<uint32_t>(m_main->commands.front().lParam), 0x00040000u);
    const uint16_t flags = TheSong().transport.flags;
    EXPECT_TRUE(flags & TS_AT_END);
    EXPECT_TRUE(flags & TS_STOPPED);
    EXPECT_FALSE(flags & (TS_PLAYING | TS_STOPPING));
    EXPECT_EQ(Shared().engSong, nullptr);
    EXPECT_EQ(TheSong().transport.clock, 385u);
    // The note at the end clock was played, and ended by the stop.
    const std::vector<Sent> played = PlayedMessages();
    EXPECT_NE(
        std::find_if(played.begin(), played.end(), [](const Sent& s) { return s.status == 0x90 && s.data1 == 62; }),
        played.end());
}

TEST_F(PlaybackTest, ASongWithoutEndPlaysOn)
{
    AddTrack(0, 0);
    Note(0, 0, 60, 100, 10);
    StartPlaying();
    PlayFor(10000);
    EXPECT_TRUE(TheSong().transport.flags & TS_PLAYING);
    EXPECT_TRUE(m_main->commands.empty());
}

TEST_F(PlaybackTest, ClockKeepsTimeAtTempoSlowerThanSixteenBitsHold)
{
    Song& song = TheSong();
    song.ppq = 24;
    ASSERT_TRUE(song.tempoMap->SetTempo(0, 2000000, false, song)); // 83333 microseconds a clock
    AddTrack(0, 0);
    Note(0, 0, 60, 100, 1);
    Note(0, 24, 62, 100, 1);
    Note(0, 48, 64, 100, 1);
    StartPlaying();
    PlayFor(5000);
    ReferenceClock reference(24, SongTempos());
    ExpectSameMessages(PlayedMessages(), ExpectedUpTo(49, reference));
    const std::vector<Sent> played = PlayedMessages();
    ASSERT_EQ(played.size(), 6u);
    EXPECT_EQ(played[2].ms - played[0].ms, 2000u); // a quarter note at 30 beats per minute
}

TEST_F(PlaybackTest, TempoFasterThanOneMicrosecondPerClockIsHeldThere)
{
    AddTrack(0, 0);
    Note(0, 0, 60, 100, 1);
    StartPlaying();
    PlayFor(kLeadMs);
    const uint32_t before = TheSong().transport.clock;
    TheSong().transport.tempo = 100; // fewer microseconds than the song has clocks per quarter
    SongChange change = MakeSongChange(-1, CHG_TEMPO);
    TransportCommand(TC_TRACK_CHANGE, 0, &change);
    m_desktop.Advance(1);
    EXPECT_EQ(TheSong().transport.clock - before, 999u); // one clock a microsecond: the tick returns
}

TEST_F(PlaybackTest, LockedTicksCountNothingAndTheNextTickCatchesUp)
{
    StartPlaying();
    PlayFor(kLeadMs);
    EngLock(1);
    PlayFor(1000);
    EXPECT_EQ(TheSong().transport.clock, 0u);
    EngLock(0);
    m_desktop.Advance(1);
    EXPECT_EQ(TheSong().transport.clock, 384u); // the whole second and a millisecond at 120 beats per minute
}

TEST_F(PlaybackTest, ATrackWithMoreThan254SoundingNotesLosesOnlyTheirNoteOffs)
{
    AddTrack(0, 0);
    for (uint32_t i = 0; i < 256; ++i)
        AddNote(0, i, static_cast<uint8_t>(i % 128), 100, 2000);
    StartPlaying();
    PlayFor(2000);
    const TrackPlayer& player = *Shared().engPlayers[0];
    EXPECT_EQ(player.playState->overflow, 2);
    const std::vector<Sent> played = PlayedMessages();
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const Sent& s) { return s.status == 0x90; }), 256);
}

} // namespace
