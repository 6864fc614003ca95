/*
 * Puts a mixer window into the application fixture, writes tracks straight into the song's table
 * and drives the mixer by messages. SetUp has to succeed first, as the helpers use the mixer or
 * the track table it checks. The messages are sent, not posted, so a test can read a level as soon
 * as Tick returns.
 */
#include "MixerTestSupport.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/VuControl.h"

#include "engine/Song.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineImports.h"
#include "platform/Windows.h"

void MixerTest::SetUp()
{
    AppTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before its window is used.
    if (HasFatalFailure())
        return;
    ShowWindow(m_mainWindow, SW_SHOWNORMAL);
    ASSERT_TRUE(OpenMixerWindow(m_mainWindow));
    m_mixer = Objects().mixer;
    ASSERT_NE(TheSong().tracks, nullptr);
}

void MixerTest::AddTrack(int16_t index, uint8_t channel, const std::vector<uint32_t>& clocks)
{
    TrackTable& table = *TheSong().tracks;
    ASSERT_TRUE(table.NewTrack(index, false));
    Track* track = table.At(index);
    track->channel = channel;
    track->events = SequencerList::Create<TrackEventList>();
    ASSERT_NE(track->events, nullptr);
    EventCursor cursor;
    ASSERT_EQ(EngCursorAttach(&cursor, track->events, kLockExclusive), 0);
    for (uint32_t clock : clocks) {
        TimedEvent note;
        // The channel fills the low four bits, so it must be 0 to 15: channel 3 gives 0x93.
        note.status = static_cast<uint8_t>(0x90 | channel);
        note.data1 = 60;
        note.data2 = 100;
        note.extra = 5;
        note.time = clock;
        ASSERT_EQ(EngInsertInOrder(&cursor, &note), 0);
    }
    DetachCursor(cursor, 0);
}

void MixerTest::Tick(uint32_t clock, WPARAM code)
{
    // The clock is set first because the mixer handles the notice before SendMessage returns.
    TheSong().transport.clock = clock;
    SendMessage(m_mixer->Window(), UM_TRANSPORT, code, 0);
}

int16_t MixerTest::Level(int strip) const
{
    return m_mixer->Meter(strip).Bar(0).Level();
}

void MixerTest::Command(int strip, int kind, WORD code)
{
    SendMessage(m_mixer->Window(), WM_COMMAND, StripControlId(strip, kind),
        MAKELPARAM(Control(strip, kind).value, code));
}

void MixerTest::ForwardNotices()
{
    // A local record is enough, since SendMessage returns only after the mixer has handled it.
    SongChange change = MakeSongChange(-1, CHG_ALL);
    SendMessage(m_mixer->Window(), UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&change));
}
