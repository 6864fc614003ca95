// The mixer window: what its meters count while the transport runs, and what its strips do to the
// song's tracks and channel settings.

#include "MixerTestSupport.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/VuControl.h"

#include "engine/Song.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportStart.h"

#include "controls/Fadro.h"
#include "platform/Input.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

namespace {

// Expected levels are two per note start. The tick at 39 counts nothing but keeps its start at 0,
// so the tick at 78 covers 0 to 78 and finds 10, 50 and 70, giving 6. The step to 2000 is too long
// to count whole, so only 1960 to 2000 counts and 1950 drops out. Back at 60, the window 20 to 60
// holds just the note at 50.
TEST_F(MixerTest, MetersCountSpansOfFortyClocksAndOnlyTheLastSpanAfterAJump)
{
    AddTrack(0, 0, { 10, 50, 70, 1950, 1970, 1990 });
    Tick(39);
    EXPECT_EQ(Level(0), 0) << "39 clocks are too few to count";
    Tick(78);
    EXPECT_EQ(Level(0), 6) << "the 78 clocks since the start hold three notes";
    Tick(2000);
    EXPECT_EQ(Level(0), 4) << "a jump counts only the last 40 clocks: 1970 and 1990";
    Tick(60);
    EXPECT_EQ(Level(0), 2) << "a move backwards counts only 20 to 60";
    Tick(0, UMT_STOP);
    EXPECT_EQ(Level(0), 0);
    EXPECT_EQ(m_mixer->Meter(0).Bar(0).Peak(), 0);
}

TEST_F(MixerTest, WhileTheMainWindowIsIconicTheMetersAreClearedOnceAndStayDark)
{
    // The notes at 100 and 110 fall in the span that ends at 120. They would give level 4 there,
    // so the zero must come from the minimized window and not from a lack of notes.
    AddTrack(0, 3, { 10, 20, 30, 100, 110 });
    Tick(40);
    ASSERT_EQ(Level(3), 6);
    ShowWindow(m_mainWindow, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(m_mainWindow));
    Tick(120);
    EXPECT_EQ(Level(3), 0);
    EXPECT_EQ(m_mixer->Meter(3).Bar(0).Peak(), 0);
    Tick(200);
    EXPECT_EQ(Level(3), 0);
}

TEST_F(MixerTest, AChannelMissingFromTheMappersMaskHasADisabledMeterThatGetsNoCounts)
{
    auto mapper = platform::testing::MidiCapture::DefaultMapper();
    // Only bit 0 is clear, so channel 0 is missing while channels 1 to 15 stay mapped.
    mapper.channelMask = 0xFFFE;
    m_desktop.Midi().SetDevices({ platform::testing::MidiCapture::DefaultOut() }, mapper, {});
    ASSERT_EQ(OpenDevices(OD_MIDIOUT) & ODR_NO_OUTPUT, 0);
    // The activation message goes to the mixer once the devices are open, so the enabled states
    // read next reflect the new mask.
    SendMessage(m_mixer->Window(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(IsWindowEnabled(Control(0, kKindMeter)));
    EXPECT_TRUE(IsWindowEnabled(Control(1, kKindMeter)));
    // Both tracks hold the same note at 10, so the levels 0 and 2 after the tick can differ only
    // through the channel mask.
    AddTrack(0, 0, { 10 });
    AddTrack(1, 1, { 10 });
    Tick(50);
    EXPECT_EQ(Level(0), 0);
    EXPECT_EQ(Level(1), 2);
    CloseDevices();
}

TEST_F(MixerTest, SoloIsExclusiveUnlessReleasedWithCtrl)
{
    AddTrack(0, 0, {});
    AddTrack(1, 1, {});
    ForwardNotices();
    TrackTable& table = *TheSong().tracks;
    Command(0, kKindSolo, CN_CLICKED);
    Command(1, kKindSolo, CN_CLICKED);
    EXPECT_FALSE(table.At(0)->flags & TRK_SOLO) << "a plain click solos only its channel";
    EXPECT_TRUE(table.At(1)->flags & TRK_SOLO);
    // The two notification codes make the difference: CN_CLICKED on channel 1 took the solo away
    // from track 0, while CN_CTRLRELEASED on channel 0 leaves track 1 as it is.
    Command(0, kKindSolo, CN_CTRLRELEASED);
    EXPECT_TRUE(table.At(0)->flags & TRK_SOLO) << "Ctrl adds the channel";
    EXPECT_TRUE(table.At(1)->flags & TRK_SOLO);
}

TEST_F(MixerTest, ArmingRecOnOneChannelDisarmsEveryOtherTrack)
{
    AddTrack(0, 0, {});
    AddTrack(1, 1, {});
    ForwardNotices();
    TrackTable& table = *TheSong().tracks;
    Command(0, kKindRec, CN_CLICKED);
    EXPECT_TRUE(table.At(0)->flags & TRK_RECORD);
    Command(1, kKindRec, CN_CLICKED);
    EXPECT_FALSE(table.At(0)->flags & TRK_RECORD);
    EXPECT_TRUE(table.At(1)->flags & TRK_RECORD);
    // The track flags are right as soon as the command returns. The button states are read from
    // the controls, so the change notices are passed on to the mixer first.
    ForwardNotices();
    EXPECT_EQ(SendMessage(Control(1, kKindRec), CM_GETSTATE, 0, 0), 1);
    EXPECT_EQ(SendMessage(Control(0, kKindRec), CM_GETSTATE, 0, 0), 0);
}

TEST_F(MixerTest, VolumeIsOneHundredTwentySevenLessTheSliderPosition)
{
    AddTrack(0, 0, {});
    ForwardNotices();
    const TrackTable& table = *TheSong().tracks;
    const HWND slider = Control(0, kKindVolume);
    EXPECT_EQ(SendMessage(slider, CM_GETPOS, 0, 0), 27) << "the default volume 100";
    struct Case {
        const char* what;
        int position;
        WORD code;
        int volume;
    };
    // The rows run in order on one strip and build on each other. Position 40 gives 127 - 40 = 87,
    // the grab at 10 must leave that 87 standing, and position 5 gives 122.
    const Case cases[] = {
        { "thumb moved", 40, CN_THUMBMOVE, 87 },
        { "thumb grabbed changes nothing", 10, CN_THUMBGRAB, 87 },
        { "stepped", 5, CN_MOVEDNEXT, 122 },
    };
    for (const Case& c : cases) {
        // Setting the position does not change the song by itself, as the grab row shows; the
        // volume follows the notification sent next.
        SendMessage(slider, CM_SETPOS, static_cast<WPARAM>(c.position), 0);
        Command(0, kKindVolume, c.code);
        EXPECT_EQ(table.SettingsOf(0, 0)->volume, c.volume) << c.what;
    }
    // No command is sent by hand here: the key alone must move the thumb and carry the new
    // position through to the volume, 0 giving 127 and 127 giving 0.
    SetFocus(slider);
    SendMessage(slider, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(table.SettingsOf(0, 0)->volume, 127) << "Home puts the thumb at the top";
    SendMessage(slider, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(table.SettingsOf(0, 0)->volume, 0) << "End puts it at the bottom";
}

TEST_F(MixerTest, ACommandOnAnEmptyStripCreatesATrackOnThatChannelAndAnnouncesIt)
{
    ForwardNotices();
    // Drops the notices left from the setup, so those taken later come from the command.
    TakeNotices();
    Command(5, kKindMute, CN_CLICKED);
    const Track* track = TheSong().tracks->At(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->channel, 5);
    EXPECT_EQ(track->port, 0);
    EXPECT_TRUE(track->flags & TRK_MUTE);
    EXPECT_EQ(m_mixer->Strip(5).track, 0);
    const std::vector<Notice> notices = TakeNotices();
    ASSERT_FALSE(notices.empty());
    // Only the last notice is compared, so creating the track may announce other changes before
    // it. The first member is the track's number.
    EXPECT_EQ(notices.back(), (Notice { 0, CHG_TRACK_ALL, 0 }));
}

TEST_F(MixerTest, ThePatchFieldSetsTheChannelsProgramForEveryTrackOnIt)
{
    AddTrack(0, 2, {});
    AddTrack(1, 2, {});
    ForwardNotices();
    TakeNotices();
    // The field counts programs from 1 and the song from 0, so 25 is stored as 24. Both tracks
    // share the settings of channel 2, yet each gets its own notice, in track order.
    SendMessage(Control(2, kKindPatch), CM_SETVALUE, 0, 25);
    Command(2, kKindPatch, CN_VALUECHANGED);
    EXPECT_EQ(TheSong().tracks->SettingsOf(0, 2)->program, 24);
    EXPECT_EQ(TakeNotices(), (std::vector<Notice> { { 0, CHG_PROGRAM, 0 }, { 1, CHG_PROGRAM, 0 } }));
}

} // namespace
