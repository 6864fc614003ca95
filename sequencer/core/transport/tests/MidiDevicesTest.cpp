// Opening and closing the MIDI devices: the input chosen by name or by scan, the MIDI Mapper as the
// output, the timer's period, re-opening while playing, and the failures each reports.

#include "TransportTest.h"

#include "sequencer/core/SettingsStore.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TransportCommands.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/Song.h"
#include "platform/AllocationFaults.h"

#include <fstream>

namespace {

using platform::testing::MidiCapture;
using platform::testing::MidiInDeviceSpec;

// Both report bits are set, so a missing output or input comes back as a return code. Tests that
// leave out OD_REPORT_IN get 0 for the same missing input.
constexpr uint16_t kBoth = OD_MIDIOUT | OD_MIDIIN | OD_REPORT_OUT | OD_REPORT_IN;

class MidiDevicesTest : public TransportTest {
protected:
    // Starts from the capture's default input, so a test's device differs only in its name and in
    // what opening it returns. MMSYSERR_ALLOCATED gives a device that is listed but cannot be
    // opened.
    static MidiInDeviceSpec Input(const char* name, MMRESULT openError = MMSYSERR_NOERROR)
    {
        MidiInDeviceSpec spec = MidiCapture::DefaultIn();
        spec.name = name;
        spec.openError = openError;
        return spec;
    }

    // Replaces the whole device set but keeps the default output and mapper, so the output side
    // stays the same whatever inputs a test lists.
    void SetInputs(std::vector<MidiInDeviceSpec> inputs)
    {
        m_desktop.Midi().SetDevices({ MidiCapture::DefaultOut() }, MidiCapture::DefaultMapper(), std::move(inputs));
    }

    std::string MidiInSetting()
    {
        char name[64] = "";
        ReadSettingString(CFG_MIDI_IN, "", name, sizeof name);
        return name;
    }

    // How often the position moved during a second of playing.
    int PositionSteps()
    {
        // Counts the milliseconds in which the clock moved, not the clocks. At 120 beats per
        // minute a clock lasts about 2.6 ms, so a tick every 5 ms or slower moves it each time and
        // the count equals the number of ticks.
        int steps = 0;
        for (int ms = 0; ms < 1000; ++ms) {
            const uint32_t before = TheSong().transport.clock;
            m_desktop.Advance(1);
            steps += TheSong().transport.clock != before ? 1 : 0;
        }
        return steps;
    }
};

TEST_F(MidiDevicesTest, OpeningBothGivesTheMapperAsPortZeroAndTheFirstInput)
{
    ASSERT_EQ(OpenDevices(kBoth), 0);
    EXPECT_EQ(Shared().engDeviceFlags, DEV_MIDIIN | DEV_MIDIOUT);
    ASSERT_EQ(Shared().engOutPortCount, 1);
    EXPECT_TRUE(Shared().engOutPorts[0]);
    ASSERT_EQ(Shared().engInCount, 1);
    EXPECT_TRUE(Shared().engInHandles[0]);
    EXPECT_NE(Shared().engTimerId, 0);
    EXPECT_EQ(MidiInSetting(), "Capture Input"); // the scan's choice, without its trailing blanks
    const auto& records = m_desktop.Midi().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().deviceId, MIDI_MAPPER);

    CloseDevices();
    EXPECT_EQ(Shared().engDeviceFlags, 0);
    EXPECT_EQ(Shared().engOutPorts, nullptr);
    EXPECT_EQ(Shared().engOutPortCount, 0);
    EXPECT_EQ(Shared().engInHandles, nullptr);
    EXPECT_EQ(Shared().engInCount, 0);
    EXPECT_EQ(Shared().engTimerId, 0);
}

TEST_F(MidiDevicesTest, MidiInNoneOpensNoInput)
{
    // Upper case here and lower case in the next test: the word is matched in either case.
    WriteSettingString(CFG_MIDI_IN, "NONE");
    EXPECT_EQ(OpenDevices(kBoth), ODR_INPUT_NONE);
    // A nonzero result does not mean that nothing was opened: the output stays open and needs
    // closing.
    EXPECT_EQ(Shared().engDeviceFlags, DEV_MIDIOUT);
    EXPECT_EQ(Shared().engInHandles, nullptr);
    CloseDevices();
    EXPECT_EQ(OpenDevices(OD_MIDIOUT | OD_MIDIIN | OD_REPORT_OUT), 0) << "reported only when asked";
}

TEST_F(MidiDevicesTest, PlayingWithMidiInNoneOffersTheInputDialogOnlyForARecording)
{
    WriteSettingString(CFG_MIDI_IN, "none");
    // The track is armed so that Record gets past its check for a selected channel and reaches the
    // devices. Play below ignores the arming and needs no input.
    AddTrack(0, 0).flags |= TRK_RECORD;
    EXPECT_TRUE(Play());
    TransportCommand(TC_STOP, 0, nullptr);
    CloseDevices();
    // Queued before the call, because the box is answered while Record is still running. Even
    // after a Yes, Record returns false and leaves the change to a command sent to the main
    // window.
    m_desktop.QueueMessageBoxAnswer(IDYES);
    EXPECT_FALSE(Record());
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().text,
        "Selected MIDI configuration is not responding.\nWould you like to change it?");
    ASSERT_FALSE(m_main->commands.empty());
    EXPECT_EQ(m_main->commands.back().id, 13206u);
}

TEST_F(MidiDevicesTest, AMissingNamedInputIsToldAndTheFirstWorkingOneTakesItsPlace)
{
    // The first device fails to open, so the scan has to go on to the second. Only the missing
    // name shows a box; the failure met during the scan shows none.
    SetInputs({ Input("Broken In", MMSYSERR_ALLOCATED), Input("Second In") });
    WriteSettingString(CFG_MIDI_IN, "Gone Keyboard");
    EXPECT_EQ(OpenDevices(kBoth), 0);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Cannot find MIDI input device Gone Keyboard!");
    // The replacement is written over the old name, so the next open finds it by name.
    EXPECT_EQ(MidiInSetting(), "Second In");
    EXPECT_TRUE(Shared().engDeviceFlags & DEV_MIDIIN);
}

TEST_F(MidiDevicesTest, ANamedInputThatFailsIsReportedWithTheDriversText)
{
    SetInputs({ Input("Busy In", MMSYSERR_ALLOCATED) });
    WriteSettingString(CFG_MIDI_IN, "Busy In");
    EXPECT_EQ(OpenDevices(kBoth), ODR_INPUT_FAILED);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].caption, "Busy In");
    EXPECT_FALSE(Shared().engDeviceFlags & DEV_MIDIIN);
    EXPECT_EQ(Shared().engInHandles, nullptr);
    // OD_QUIET_IN suppresses only the box; the result code stays the same.
    EXPECT_EQ(OpenDevices(kBoth | OD_QUIET_IN), ODR_INPUT_FAILED);
    EXPECT_EQ(m_desktop.MessageBoxes().size(), 1u) << "quiet: no box";
}

TEST_F(MidiDevicesTest, TheScanPassesOverDevicesWhoseDriverSaysTheyAreNoMidiInput)
{
    // Both devices open without error and share a manufacturer id, and the loopback is listed
    // first. Taking the second therefore shows that kind 5 is passed over and kind 1 accepted.
    MidiInDeviceSpec loopback = Input("Wave Loopback");
    loopback.mid = kKindReportingManufacturer;
    loopback.extendedKind = 5;
    MidiInDeviceSpec port = Input("Card MIDI In");
    port.mid = kKindReportingManufacturer;
    port.extendedKind = 1;
    SetInputs({ loopback, port });
    EXPECT_EQ(OpenDevices(kBoth), 0);
    EXPECT_EQ(MidiInSetting(), "Card MIDI In");
}

TEST_F(MidiDevicesTest, WithoutInputDevicesNothingIsOpenedAndOnlyARequestHearsOfIt)
{
    SetInputs({});
    EXPECT_EQ(OpenDevices(kBoth), ODR_NO_INPUT);
    EXPECT_EQ(OpenDevices(OD_MIDIOUT | OD_MIDIIN | OD_REPORT_OUT), 0);
    WriteSettingString(CFG_MIDI_IN, "none");
    EXPECT_EQ(OpenDevices(OD_MIDIOUT | OD_MIDIIN | OD_REPORT_OUT), 0) << "playback needs no input";
    // There are still no devices, yet the result is ODR_INPUT_NONE and not ODR_NO_INPUT: the
    // setting is looked at before the device list.
    EXPECT_EQ(OpenDevices(kBoth), ODR_INPUT_NONE);
}

TEST_F(MidiDevicesTest, SeveralInputDevicesStillMakeATableOfOne)
{
    SetInputs({ Input("One"), Input("Two"), Input("Three") });
    ASSERT_EQ(OpenDevices(kBoth), 0);
    EXPECT_EQ(Shared().engInCount, 1);
    // The error comes from the device behind the only table entry. Advancing lets it arrive, and
    // the pump then delivers it to the main window with index 0.
    m_desktop.Midi().ScheduleInput(0, m_desktop.ElapsedMs() + 1, 0, MIM_ERROR);
    m_desktop.Advance(1);
    m_main->Pump();
    EXPECT_EQ(m_main->inputErrors, std::vector<WPARAM> { 0 });
}

TEST_F(MidiDevicesTest, WithoutTheMapperPlaybackRunsSilently)
{
    // An output device is still listed, but it is not used in place of the missing mapper.
    m_desktop.Midi().SetDevices({ MidiCapture::DefaultOut() }, std::nullopt, { MidiCapture::DefaultIn() });
    EXPECT_EQ(OpenDevices(kBoth), ODR_NO_MAPPER);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_NE(m_desktop.MessageBoxes()[0].text.find("MIDI Mapper not installed"), std::string::npos);
    EXPECT_EQ(OpenDevices(OD_MIDIOUT | OD_MIDIIN | OD_QUIET_OUT), 0);
    EXPECT_EQ(Shared().engOutPortCount, 0);
    AddTrack(0, 0);
    AddNote(0, 0, 60, 100, 10);
    ASSERT_TRUE(Play());
    PlayFor(500);
    // 500 ms less the 20 ms lead-in is about 184 clocks at 120 beats per minute, so 100 leaves
    // room for the timer's steps.
    EXPECT_GT(TheSong().transport.clock, 100u);
    EXPECT_TRUE(SentMessages().empty());
}

TEST_F(MidiDevicesTest, WithoutOutputDevicesTheStartTellsAndGivesUp)
{
    m_desktop.Midi().SetDevices({}, MidiCapture::DefaultMapper(), { MidiCapture::DefaultIn() });
    EXPECT_FALSE(Play());
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_NE(m_desktop.MessageBoxes().back().text.find("No MIDI output devices installed!"), std::string::npos);
    EXPECT_EQ(Shared().engSong, nullptr);
}

TEST_F(MidiDevicesTest, AnOpenWhileDevicesAreBeingReconfiguredIsRefusedAndAPausedSongStaysPaused)
{
    ASSERT_TRUE(Play());
    const uint16_t open = Shared().engDeviceFlags;
    // Set by hand to stand for a reconfiguration in progress. While it is set, OpenDevices pauses
    // the song but opens nothing, and CloseDevices leaves the flags as they are.
    Shared().engDeviceFlags |= DEV_RECONFIG;
    EXPECT_EQ(OpenDevices(kBoth), ODR_BUSY);
    EXPECT_EQ(TheSong().transport.flags, TS_PAUSED);
    CloseDevices();
    EXPECT_EQ(Shared().engDeviceFlags, open | DEV_RECONFIG) << "nothing is closed meanwhile";
    // Without restoring the flags, a later CloseDevices would again do nothing.
    Shared().engDeviceFlags = open;
}

TEST_F(MidiDevicesTest, ReopeningWhilePlayingPausesAndResumesAtTheSamePosition)
{
    AddTrack(0, 0);
    for (uint32_t clock = 0; clock < 4000; clock += 48)
        AddNote(0, clock, 60, 100, 24);
    ASSERT_TRUE(Play());
    PlayFor(700);
    const uint32_t position = TheSong().transport.clock;
    EXPECT_EQ(OpenDevices(kBoth), 0);
    // Equality holds because virtual time stands still during the call: the resume neither skips
    // nor repeats a clock.
    EXPECT_EQ(TheSong().transport.clock, position);
    EXPECT_TRUE(TheSong().transport.flags & TS_PLAYING);
    // One start notice comes from Play, the second from the resume after the devices were opened
    // again.
    EXPECT_EQ(std::count(m_main->transportNotices.begin(), m_main->transportNotices.end(), UMT_START), 2);
    PlayFor(500);
    EXPECT_GT(TheSong().transport.clock, position + 100);
}

TEST_F(MidiDevicesTest, TheOutputTableIsGoneBeforeAFailedReopenLeavesTheInputOpen)
{
    ASSERT_EQ(OpenDevices(kBoth), 0);
    // Set only after the first open, so the count begins with the reopen and its first allocation
    // fails.
    platform::testing::FailNthAllocation(1); // the new port table
    EXPECT_EQ(OpenDevices(OD_MIDIOUT | OD_REPORT_OUT), ODR_PORT_FAILED);
    platform::testing::ResetAllocationFaults();
    EXPECT_EQ(Shared().engOutPorts, nullptr);
    EXPECT_EQ(Shared().engOutPortCount, 0);
    EXPECT_EQ(Shared().engDeviceFlags, DEV_MIDIIN);
    ForgetSent();
    // A short message packs the status in the low byte, then note and velocity: 0x643C90 here. The
    // input is still open with no output table behind it, so the note must arrive without being
    // sent on.
    m_desktop.Midi().ScheduleInput(0, m_desktop.ElapsedMs() + 1, 0x90 | 60 << 8 | 100 << 16);
    m_desktop.Advance(1);
    EXPECT_TRUE(SentMessages().empty());
}

struct PeriodCase {
    int msPerClock;
    int steps; // position moves in a second of playing
};

class TimerPeriodTest : public MidiDevicesTest, public testing::WithParamInterface<PeriodCase> { };

TEST_P(TimerPeriodTest, TheTimersPeriodIsTheSettingWithinTheTimersRange)
{
    // Must be written before Play, which opens the devices and sets the timer's period.
    std::ofstream(m_desktop.WindowsDir() / "SYSTEM.INI") << "[multimedia]\nTimerPeriodMin=5\nTimerPeriodMax=50\n";
    WriteSettingInt(CFG_MS_PER_CLOCK, GetParam().msPerClock);
    ASSERT_TRUE(Play());
    // Gets past the 20 ms lead-in, during which the clock stands still and ticks would go
    // uncounted.
    PlayFor(100);
    EXPECT_EQ(PositionSteps(), GetParam().steps);
}

// The setting is clamped to 5 to 50 ms: 0 becomes 5 and gives 1000 / 5 = 200 steps, 20 is kept and
// gives 50, and 1000 becomes 50 and gives 20.
INSTANTIATE_TEST_SUITE_P(Periods, TimerPeriodTest,
    testing::Values(PeriodCase { 0, 200 }, PeriodCase { 20, 50 }, PeriodCase { 1000, 20 }),
    [](const testing::TestParamInfo<PeriodCase>& info) {
        return "MsPerClock" + std::to_string(info.param.msPerClock);
    });

} // namespace
