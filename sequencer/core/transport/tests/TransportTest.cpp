/*
 * Builds small songs, runs the transport on them in virtual time and reads back the short messages
 * captured. A track has to be added before its events, because AddNote takes the channel from it
 * and Insert attaches to the event list that AddTrack made. The play helpers move the clock and
 * let the main window handle its messages in between. Captured messages pile up until ForgetSent,
 * so a test clears them to compare only what follows.
 */
#include "TransportTest.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/EngineClient.h"
#include "engine/Song.h"

#include <algorithm>
#include <ostream>

namespace {

// The longest stretch of virtual time that passes before the main window is pumped again.
constexpr uint64_t kStepMs = 5;

} // namespace

std::ostream& operator<<(std::ostream& stream, const Sent& sent)
{
    return stream << "{" << sent.ms << " ms: " << std::hex << int(sent.status) << " " << int(sent.data1) << " "
                  << int(sent.data2) << std::dec << "}";
}

void TransportTest::SetUp()
{
    CoreTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before m_client is used.
    if (HasFatalFailure())
        return;
    m_main = std::make_unique<StandInMainWindow>();
    // The handle is filled in before EngRegisterClient receives the client.
    m_client->mainWindow = m_main->Handle();
    ASSERT_EQ(EngRegisterClient(m_client), 1);
    SetTrackChangeRoute(RouteTrackChange);
}

void TransportTest::TearDown()
{
    // m_main is null when SetUp gave up early, and then there is no transport to stop. Otherwise
    // the window goes last, after playing has stopped and the devices are closed.
    if (m_main) {
        TransportCommand(TC_STOP, 0, nullptr);
        CloseDevices();
        m_main.reset();
    }
    CoreTest::TearDown();
}

Track& TransportTest::AddTrack(int16_t index, uint8_t channel)
{
    TrackTable& tracks = *TheSong().tracks;
    EXPECT_TRUE(tracks.NewTrack(index, false));
    Track& track = *tracks.At(index);
    track.channel = channel;
    track.events = SequencerList::Create<TrackEventList>();
    return track;
}

void TransportTest::AddEvent(int16_t track, uint32_t clock, uint8_t status, uint8_t data1, uint8_t data2)
{
    TimedEvent event;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    event.time = clock;
    Insert(track, event);
}

void TransportTest::AddNote(
    int16_t track, uint32_t clock, uint8_t note, uint8_t velocity, uint16_t duration, uint8_t releaseVelocity)
{
    TimedEvent event;
    // Only the low four bits fit the status byte, so a track without a channel (255) stores 0x9F.
    event.status = static_cast<uint8_t>(0x90 | (TheSong().tracks->At(track)->channel & 0x0F));
    event.data1 = note;
    event.data2 = velocity;
    event.data3 = releaseVelocity;
    event.extra = duration;
    event.time = clock;
    Insert(track, event);
}

void TransportTest::Insert(int16_t track, const TimedEvent& event)
{
    EventCursor cursor;
    // The list is locked exclusively for this one insertion and released by DetachCursor.
    ASSERT_EQ(EngCursorAttach(&cursor, TheSong().tracks->At(track)->events, kLockExclusive), 0);
    EXPECT_EQ(EngInsertInOrder(&cursor, &event), 0);
    DetachCursor(cursor, 0);
}

bool TransportTest::Play()
{
    return TransportCommand(TC_PLAY, 0, nullptr) == 1;
}

bool TransportTest::Record()
{
    return TransportCommand(TC_RECORD, 0, nullptr) == 1;
}

void TransportTest::PlayFor(uint64_t ms)
{
    PlayUntil(m_desktop.ElapsedMs() + ms);
}

void TransportTest::PlayUntil(uint64_t msSinceStart)
{
    while (m_desktop.ElapsedMs() < msSinceStart) {
        // The last step is shortened to land exactly on the target: 12 ms are walked as 5, 5 and
        // 2.
        m_desktop.AdvanceTo(std::min(msSinceStart, m_desktop.ElapsedMs() + kStepMs));
        m_main->Pump();
    }
}

std::vector<TimedEvent> TransportTest::EventsOf(int16_t track)
{
    std::vector<TimedEvent> events;
    const TrackEventList* list = TheSong().tracks->At(track)->events;
    for (const EventBlock* block = list ? list->first : nullptr; block; block = block->next) {
        // The last counted slot of each block is left out, so a count of 3 gives two events.
        // Writing it as slot + 1 < count also copes with a count of 0. Offsets are relative to the
        // block, hence the added base.
        for (uint16_t slot = 0; slot + 1 < block->count; ++slot)
            events.push_back(ToTimedEvent(block->events[slot], block->base + block->events[slot].offset));
    }
    return events;
}

std::vector<Sent> TransportTest::SentMessages()
{
    std::vector<Sent> sent;
    // The status is the lowest byte of the packed message: 0x643C90 splits into 0x90, 0x3C and
    // 0x64.
    for (const auto& [ms, message] : m_desktop.Midi().ShortMessages())
        sent.push_back({ ms, static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
            static_cast<uint8_t>(message >> 16) });
    return sent;
}

void TransportTest::ForgetSent()
{
    m_desktop.Midi().ClearRecords();
}
