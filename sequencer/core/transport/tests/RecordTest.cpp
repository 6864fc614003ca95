// Recording scripted MIDI input while playing: the take's clocks, durations and release velocities,
// its merge into the armed track at the stop, and the take's failures: the spare-block pool running
// dry, more notes held than the buffer can pair, a stop before the first clock.

#include "ReferenceClock.h"
#include "TransportTest.h"

#include "sequencer/core/TrackEventList.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/RecordBuffer.h"
#include "engine/Song.h"

#include <cstring>

// Found by argument lookup, beside TimedEvent.
static bool operator==(const TimedEvent& a, const TimedEvent& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

static std::ostream& operator<<(std::ostream& stream, const TimedEvent& e)
{
    return stream << "{clock " << e.time << ": " << std::hex << int(e.status) << " " << int(e.data1) << " "
                  << int(e.data2) << " " << int(e.data3) << std::dec << ", duration " << e.extra << "}";
}

namespace {

constexpr uint64_t kLeadMs = 20;
constexpr int16_t kArmed = 3;

TimedEvent Stored(uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3 = 0, uint16_t extra = 0)
{
    return TimedEvent { data1, data2, data3, extra, status, clock };
}

class RecordTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        AddTrack(kArmed, 0).flags |= TRK_RECORD;
    }

    void StartRecording()
    {
        m_startMs = m_desktop.ElapsedMs();
        ASSERT_TRUE(Record());
    }

    // Input at the first millisecond from `afterMs` (after the lead) at which no clock falls due, so
    // that the position it is stamped with is clear; returns that position.
    uint32_t Input(uint64_t afterMs, uint8_t status, uint8_t data1, uint8_t data2)
    {
        uint64_t ms = afterMs;
        while (ClockFallsDueAt(ms))
            ++ms;
        m_desktop.Midi().ScheduleInput(0, m_startMs + kLeadMs + ms, status | data1 << 8 | data2 << 16);
        uint32_t clock = 0;
        while (m_reference.MsOf(clock) < ms)
            ++clock;
        return clock;
    }

    bool ClockFallsDueAt(uint64_t ms)
    {
        for (uint32_t clock = 0; m_reference.MsOf(clock) <= ms; ++clock) {
            if (m_reference.MsOf(clock) == ms)
                return true;
        }
        return false;
    }

    uint64_t m_startMs = 0;
    ReferenceClock m_reference { 192, { { 0, 500000 } } };
};

TEST_F(RecordTest, RecordedInputBecomesTheArmedTracksEventsAtTheStop)
{
    TheSong().tracks->At(kArmed)->events = nullptr;
    StartRecording();
    const uint32_t on60 = Input(100, 0x90, 60, 100);
    const uint32_t on62 = Input(300, 0x90, 62, 90);
    const uint32_t controller = Input(400, 0xB0, 1, 50);
    Input(450, 0xB0, 121, 0); // the channel mode messages are echoed, not recorded
    Input(460, 0xF8, 0, 0); // a system message is neither
    const uint32_t lone = Input(500, 0x80, 70, 33); // its key was down before the take began
    const uint32_t off60 = Input(600, 0x80, 60, 40);
    const uint32_t off62 = Input(700, 0x90, 62, 0); // a note-on of velocity 0 keeps the release 64
    const uint32_t on64 = Input(800, 0x90, 64, 80); // still held at the stop
    PlayUntil(m_startMs + kLeadMs + 1200);
    const uint32_t stop = TheSong().transport.clock;
    TransportCommand(TC_STOP, 0, nullptr);

    const std::vector<TimedEvent> expected = { Stored(0, 0x90, 70, 100, 33, static_cast<uint16_t>(lone)),
        Stored(on60, 0x90, 60, 100, 40, static_cast<uint16_t>(off60 - on60)),
        Stored(on62, 0x90, 62, 90, 64, static_cast<uint16_t>(off62 - on62)), Stored(controller, 0xB0, 1, 50),
        Stored(on64, 0x90, 64, 80, 64, static_cast<uint16_t>(stop - 1 - on64)) };
    EXPECT_EQ(EventsOf(kArmed), expected);
    const Track& track = *TheSong().tracks->At(kArmed);
    ASSERT_NE(track.name, nullptr);
    EXPECT_STREQ(track.name, "new");
    EXPECT_EQ(track.events->lockCount, 0);
    ASSERT_FALSE(m_main->songChanges.empty());
    // The notice is packed: its fields are read by value.
    const SongChange& notice = m_main->songChanges.back();
    EXPECT_EQ(static_cast<int16_t>(notice.track), kArmed);
    EXPECT_EQ(static_cast<uint32_t>(notice.mask), CHG_ALL);
    EXPECT_EQ(static_cast<uint32_t>(notice.fromClock), 0u);
    EXPECT_EQ(static_cast<uint32_t>(notice.toClock), stop - 1);
    EXPECT_EQ(Shared().engRecordBuffer, nullptr);
    EXPECT_EQ(Shared().engRecordTrack, -1);
}

TEST_F(RecordTest, ANoteOffEndsTheFirstPendingNoteOfItsNumberWhateverTheChannel)
{
    StartRecording();
    const uint32_t first = Input(100, 0x90, 60, 100);
    const uint32_t second = Input(200, 0x91, 60, 101);
    const uint32_t off = Input(300, 0x81, 60, 10);
    PlayUntil(m_startMs + kLeadMs + 400);
    const uint32_t stop = TheSong().transport.clock;
    TransportCommand(TC_STOP, 0, nullptr);
    const std::vector<TimedEvent> expected = { Stored(first, 0x90, 60, 100, 10, static_cast<uint16_t>(off - first)),
        Stored(second, 0x91, 60, 101, 64, static_cast<uint16_t>(stop - 1 - second)) };
    EXPECT_EQ(EventsOf(kArmed), expected);
}

TEST_F(RecordTest, ThePoolRunningDryStopsTheTransportKeepingEverythingRecordedBefore)
{
    StartRecording();
    PlayUntil(m_startMs + kLeadMs + 60); // the display timer has topped the pool up
    // More events in one millisecond than the spare blocks can hold.
    constexpr int kBurst = 1000;
    for (int i = 0; i < kBurst; ++i)
        Input(100, 0xB0, static_cast<uint8_t>(i >> 7), static_cast<uint8_t>(i & 0x7F));
    PlayUntil(m_startMs + kLeadMs + 200);

    ASSERT_FALSE(m_main->commands.empty());
    EXPECT_EQ(m_main->commands.front().id, 701u);
    EXPECT_EQ(static_cast<uint32_t>(m_main->commands.front().lParam), 0xFFFFFFFFu);
    EXPECT_EQ(TheSong().transport.flags, TS_STOPPED);
    EXPECT_EQ(Shared().engSong, nullptr);
    const std::vector<TimedEvent> events = EventsOf(kArmed);
    ASSERT_GT(events.size(), 600u);
    ASSERT_LT(events.size(), static_cast<size_t>(kBurst));
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i].data1, i >> 7) << "event " << i;
        ASSERT_EQ(events[i].data2, i & 0x7F) << "event " << i;
    }
}

TEST_F(RecordTest, ANoteOnWhile255NotesArePendingFailsTheTakeWithoutOverrunningTheTable)
{
    StartRecording();
    for (int i = 0; i < 256; ++i)
        Input(100 + static_cast<uint64_t>(i), 0x90 | (i >> 7), static_cast<uint8_t>(i & 0x7F), 100);
    PlayUntil(m_startMs + kLeadMs + 500);
    const RecordBuffer& buffer = *Shared().engRecordBuffer;
    EXPECT_EQ(buffer.pendingCount, kMaxPendingNotes);
    EXPECT_EQ(buffer.failed, 1);
    TransportCommand(TC_STOP, 0, nullptr);
    // The failed take is discarded; the track is named and announced as for a good one.
    EXPECT_EQ(TheSong().tracks->At(kArmed)->events, nullptr);
    EXPECT_STREQ(TheSong().tracks->At(kArmed)->name, "new");
    ASSERT_FALSE(m_main->songChanges.empty());
    EXPECT_EQ(static_cast<uint32_t>(m_main->songChanges.back().mask), CHG_ALL);
}

TEST_F(RecordTest, StoppingBeforeTheFirstClockEndsHeldNotesAtTheBuffersClock)
{
    StartRecording();
    m_desktop.Midi().ScheduleInput(0, m_startMs + 5, 0x90 | 61 << 8 | 99 << 16);
    m_desktop.AdvanceTo(m_startMs + 10);
    TransportCommand(TC_STOP, 0, nullptr);
    EXPECT_EQ(EventsOf(kArmed), std::vector<TimedEvent> { Stored(0, 0x90, 61, 99, 64, 0) });
    ASSERT_FALSE(m_main->songChanges.empty());
    EXPECT_EQ(static_cast<uint32_t>(m_main->songChanges.back().toClock), 0xFFFFFFFFu);
}

TEST_F(RecordTest, PauseDuringARecordingMergesTheTakeAndStandsBy)
{
    StartRecording();
    const uint32_t on = Input(100, 0x90, 60, 100);
    PlayUntil(m_startMs + kLeadMs + 300);
    const uint32_t position = TheSong().transport.clock;
    TransportCommand(TC_PAUSE, 0, nullptr);
    EXPECT_EQ(TheSong().transport.flags, TS_PAUSED | TS_STANDBY);
    EXPECT_EQ(TheSong().transport.clock, position);
    EXPECT_EQ(EventsOf(kArmed),
        std::vector<TimedEvent> { Stored(on, 0x90, 60, 100, 64, static_cast<uint16_t>(position - 1 - on)) });
}

} // namespace
