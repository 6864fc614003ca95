// Recording through the front panel's wave player on virtual time: Record arms the wave engine, Play
// records the scripted input, Stop leaves the take as a wave file on disk and as an untitled list
// item that plays back through the wave output; an input that is missing or will not open, and an
// engine ended mid-take, leave the panel stopped and usable.

#include "HostFixture.h"
#include "RecordingTestSupport.h"

#include "BrisantaIds.h"
#include "DialogTestSupport.h"
#include "DoorAnimator.h"
#include "PlayerPanel.h"

#include "controls/Fadro.h"

#include "platform/Display.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <gmock/gmock.h>

#include <numeric>

using namespace frontpanel::testing;

namespace {

class WaveRecordTest : public HostTest {
protected:
    // Starts the front panel with only the wave unit below the main panel, its splash gone.
    HWND StartWithTheWaveUnit()
    {
        WriteSetting("Main Settings", "Component Order", "3,0,0,0", "BRISANTA.INI");
        EXPECT_TRUE(Start());
        m_desktop.Advance(2600);
        return UnitPanel(3);
    }
    uint8_t State() const { return m_rig->wave->TransportPart().State(); }
    size_t BytesPlayed()
    {
        const auto& writes = m_desktop.Sound().WaveWrites();
        return std::accumulate(writes.begin(), writes.end(), size_t { 0 },
            [](size_t sum, const platform::testing::WaveWrite& write) { return sum + write.bytes; });
    }
};

TEST_F(WaveRecordTest, RecordsTwoSecondsIntoAWaveFileThatPlaysBack)
{
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(samples) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);

    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STANDBY);
    EXPECT_NE(m_rig->wave->TransportPart().BlinkTimer(), 0u) << "the record button blinks in standby";
    m_desktop.Advance(250);
    EXPECT_FALSE(m_rig->wave->TransportPart().BlinkPhase());

    PressButton(panel, IDC_PLAY, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_RECORDING);
    EXPECT_EQ(m_rig->wave->TransportPart().BlinkTimer(), 0u) << "recording lights the button steadily";
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kRunning);
    m_desktop.Advance(1000);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-record.png").c_str()));
    m_desktop.Advance(1000);
    EXPECT_EQ(State(), RAKS_RECORDING);

    PressButton(panel, IDC_STOP, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED);
    const std::string take = m_rig->wave->Engine().CurrentFileName();
    EXPECT_THAT(take, ::testing::MatchesRegex(R"(C:\\TEMP\\~FON[0-9A-F]{4}\.TMP)"));
    EXPECT_EQ(m_rig->wave->List().Count(), 1);
    EXPECT_EQ(m_rig->wave->List().Current(), 0);
    EXPECT_STREQ(m_rig->doors->Caption(), "(Untitled)");
    const std::vector<uint8_t> twoSeconds(samples.begin(), samples.begin() + 2 * kTakeBytesPerSecond);
    EXPECT_EQ(ReadDosFile(take.c_str()), ExpectedTakeFile(twoSeconds));

    PressButton(panel, IDC_PLAY, CN_RELEASED);
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }));
    EXPECT_EQ(BytesPlayed(), twoSeconds.size()) << "the whole take went to the wave output";

    // Nobody keeps the take: closing the unit drops its file.
    Close();
    EXPECT_FALSE(DosFileExists(take.c_str()));
}

struct SecondTake {
    const char* what;
    const char* saveTakeAs; // the first take's user keeps it there, or drops it
    int itemsAfter;
};

class WaveSecondTakeTest : public WaveRecordTest, public ::testing::WithParamInterface<SecondTake> { };

TEST_P(WaveSecondTakeTest, ASecondTakeFirstClosesTheFirst)
{
    const SecondTake& c = GetParam();
    if (c.saveTakeAs)
        WriteSetting("Script", "SaveTakeAs", c.saveTakeAs, "FONOTEK.INI");
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(3 * kTakeBytesPerSecond)) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);
    const auto recordFor = [&](uint64_t ms) {
        PressButton(panel, IDC_RECORD, CN_RELEASED);
        PressButton(panel, IDC_PLAY, CN_RELEASED);
        m_desktop.Advance(ms);
        PressButton(panel, IDC_STOP, CN_RELEASED);
    };
    recordFor(500);
    const std::string first = m_rig->wave->Engine().CurrentFileName();
    ASSERT_EQ(m_rig->wave->List().Count(), 1);

    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STANDBY) << c.what;
    EXPECT_FALSE(DosFileExists(first.c_str())) << "the temporary file goes either way";
    ASSERT_EQ(m_rig->wave->List().Count(), c.itemsAfter - 1);
    if (c.saveTakeAs) {
        char item[146] = "";
        m_rig->wave->List().GetItemText(0, item, sizeof item);
        EXPECT_STREQ(item, c.saveTakeAs) << "the list names the kept take";
        EXPECT_TRUE(DosFileExists(c.saveTakeAs));
    }
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    m_desktop.Advance(500);
    PressButton(panel, IDC_STOP, CN_RELEASED);
    EXPECT_EQ(m_rig->wave->List().Count(), c.itemsAfter);
    EXPECT_STRNE(m_rig->wave->Engine().CurrentFileName(), first.c_str());
    Close();
}

INSTANTIATE_TEST_SUITE_P(Choices, WaveSecondTakeTest,
    ::testing::Values(SecondTake { "dropped", nullptr, 1 }, SecondTake { "kept", "C:\\FIRST.WAV", 2 }));

struct PanelFailure {
    const char* what;
    bool device;
    MMRESULT openError;
};

class WaveRecordFailureTest : public WaveRecordTest, public ::testing::WithParamInterface<PanelFailure> { };

TEST_P(WaveRecordFailureTest, RecordShowsTheStopAndThePanelGoesOn)
{
    if (GetParam().device)
        m_desktop.Sound().SetWaveInDevices(
            { ScriptedInput(ScriptedSamples(kTakeBytesPerSecond), GetParam().openError) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);
    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED) << GetParam().what;
    EXPECT_EQ(m_rig->wave->TransportPart().BlinkTimer(), 0u);
    EXPECT_TRUE(IsWindowEnabled(m_frame));
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED);
    EXPECT_EQ(m_rig->wave->List().Count(), 0);
    Command(970);
    EXPECT_TRUE(UnitPanel(1)) << "the panel still takes commands";
    Close();
    EXPECT_FALSE(IsWindow(m_frame));
}

INSTANTIATE_TEST_SUITE_P(Inputs, WaveRecordFailureTest,
    ::testing::Values(PanelFailure { "no input device", false, MMSYSERR_NOERROR },
        PanelFailure { "the input will not open", true, MMSYSERR_ALLOCATED }));

TEST_F(WaveRecordTest, AnEngineEndedMidTakeLeavesTheStopAndTheNextRecordStartsANewOne)
{
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(3 * kTakeBytesPerSecond)) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);
    PressButton(panel, IDC_RECORD, CN_RELEASED);
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    ASSERT_EQ(State(), RAKS_RECORDING);
    m_desktop.Advance(500);
    HWND engine = m_rig->wave->Engine().SlaveWindow();
    const HTASK engineTask = GetWindowTask(engine);
    EXPECT_TRUE(TerminateApp(engineTask));
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 1000)) << "the panel shows the stop";
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kShown);
    EXPECT_TRUE(IsWindowEnabled(m_frame));

    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STANDBY);
    EXPECT_NE(GetWindowTask(m_rig->wave->Engine().SlaveWindow()), engineTask) << "a new engine program records";
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    m_desktop.Advance(500);
    PressButton(panel, IDC_STOP, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED);
    EXPECT_EQ(m_rig->wave->List().Count(), 1);
    Close();
}

} // namespace
