// The front panel's wave player driving the Fonotek engine program: playing a list with the door
// running and the meter lit, a pause that goes on where it was, the reply mode an engine program
// asks for, an engine that cannot start, and one that never answers until it ends.

#include "HostFixture.h"

#include "BrisantaIds.h"
#include "DialogTestSupport.h"
#include "DoorAnimator.h"
#include "FilePlayList.h"
#include "LedMeter.h"
#include "PlayerPanel.h"
#include "SlaveEngine.h"
#include "Transport.h"

#include "platform/Display.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

using namespace frontpanel::testing;

namespace {

// Runs the host with its wave unit and the separate engine program in simulated time. Settings and
// scripts are written before Start, and waits go through RunUntil or Advance, which let the other
// program's task work.
class WaveEngineTest : public HostTest {
protected:
    void OnlyTheWaveUnit() { WriteSetting("Main Settings", "Component Order", "3,0,0,0", "BRISANTA.INI"); }
    // Writes to the engine program's own settings file, which is how a test changes that program's
    // behaviour from outside.
    void Script(const char* key, const char* value) { WriteSetting("Script", key, value, "FONOTEK.INI"); }
    void AddItem(const std::string& path)
    {
        // The message carries a bare pointer, so the string is kept for the life of the fixture. A
        // deque leaves its existing elements in place as it grows at the end; a vector could move
        // them and break earlier pointers.
        m_paths.push_back(path);
        SendMessage(UnitPanel(3), UM_HOST_ADDITEM, 0, reinterpret_cast<LPARAM>(m_paths.back().c_str()));
    }
    // The list's first item becomes current and is loaded.
    void ToFirst()
    {
        // Posted and not sent, so that the test gets control back even when the load is still
        // waiting for an engine that does not answer.
        PostMessage(UnitPanel(3), UM_HOST_FIRST, 0, 0);
        m_desktop.RunUntilIdle();
    }
    uint8_t State() const { return m_rig->wave->TransportPart().State(); }
    int LitSegments(int bar) const
    {
        // Segments are numbered from 1 to SegmentCount inclusive, and each lit one adds 1 to the
        // sum.
        const MeterBar& b = m_rig->wave->Engine().Meter()->Bar(bar);
        int lit = 0;
        for (int n = 1; n <= b.SegmentCount(); ++n)
            lit += b.IsLit(n);
        return lit;
    }

    // Ends the engine program's task where it stands, as the user's task list would.
    void EndEngine(HWND engine) { EXPECT_TRUE(TerminateApp(GetWindowTask(engine))); }

    std::deque<std::string> m_paths;
};

TEST_F(WaveEngineTest, PlaysTheListWithTheDoorRunningAndTheMeterLitThenStopsAtItsEnd)
{
    OnlyTheWaveUnit();
    // Five seconds leave room for both meter checks and screenshots, 800 ms of advances in all,
    // before the item ends.
    const std::string song = MakeWave("SONG.WAV", 5, 30000);
    ASSERT_TRUE(Start());
    HWND panel = UnitPanel(3);
    ASSERT_TRUE(panel);
    m_desktop.Advance(2600); // the splash closes
    // The reply mode is already known here, before any item has been added or played.
    EXPECT_EQ(m_rig->wave->Engine().ReplyMode(), RAKM_ASYNC2);
    AddItem(song);
    ToFirst();
    PressButton(panel, IDC_PLAY, 4);
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    EXPECT_EQ(m_rig->wave->List().Current(), 0);
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kRunning);
    EXPECT_STREQ(m_rig->doors->Caption(), "SONG.WAV");
    m_desktop.Advance(300);
    EXPECT_GT(LitSegments(0), 0);
    EXPECT_GT(LitSegments(0), LitSegments(1)) << "the right channel is half as loud";
    EXPECT_NE(m_rig->doors->CurrentFrame(kWaveDoor), 0);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-door.png").c_str()));
    m_desktop.Advance(500);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-meter.png").c_str()));

    // One item in play-list mode: its end is a stop.
    ASSERT_TRUE(RunUntil([this] { return State() != RAKS_PLAYING; }));
    // The state is checked apart from the wait, which would also end on a pause or any other state
    // that is not PLAYING.
    EXPECT_EQ(State(), RAKS_STOPPED);
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kShown);
    EXPECT_EQ(m_rig->doors->TimerId(), 0u) << "no door runs, so no timer";
    Close();
}

TEST_F(WaveEngineTest, AtTheEndOfAnItemTheListPlaysTheNext)
{
    OnlyTheWaveUnit();
    const std::string first = MakeWave("ONE.WAV", 1);
    const std::string second = MakeWave("TWO.WAV", 1);
    ASSERT_TRUE(Start());
    HWND panel = UnitPanel(3);
    AddItem(first);
    AddItem(second);
    ToFirst();
    PressButton(panel, IDC_PLAY, 4);
    // PLAYING alone would already be true during ONE.WAV, so the wait also asks for the second
    // item to be current.
    ASSERT_TRUE(RunUntil([this] { return m_rig->wave->List().Current() == 1 && State() == RAKS_PLAYING; }));
    EXPECT_STREQ(m_rig->doors->Caption(), "TWO.WAV");
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }));
    Close();
}

// The parameter is the id of the button that resumes the item.
class WavePauseTest : public WaveEngineTest, public ::testing::WithParamInterface<int> { };

// The button pressed after the pause (Pause again or Play) goes on from the paused position.
TEST_P(WavePauseTest, APausedItemGoesOnWhereItWas)
{
    OnlyTheWaveUnit();
    const std::string song = MakeWave("SONG.WAV", 6);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(UnitPanel(3));
    m_desktop.Advance(2600); // the splash closes
    AddItem(song);
    ToFirst();
    ClickButton(3, IDC_PLAY);
    ASSERT_EQ(State(), RAKS_PLAYING);
    m_desktop.Advance(1450); // 2.5 seconds played by the pause's release
    ClickButton(3, IDC_PAUSE);
    ASSERT_EQ(State(), RAKS_PAUSED);
    // Positions are shown in whole seconds, so 2.5 seconds played reads as 2.
    EXPECT_EQ(m_rig->wave->Engine().ShowPosition(), 2);
    ClickButton(3, GetParam());
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    m_desktop.Advance(1000);
    EXPECT_EQ(m_rig->wave->Engine().ShowPosition(), 3) << "after the pause, a second more";
    // Of 6 seconds, 2.5 were played before the pause and 1 after it, which leaves 2.5 and fits the
    // limit of 3000 ms. An item restarted from its beginning would have 5 seconds left and miss
    // it.
    EXPECT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 3000)) << "the rest of it, 2.5 seconds";
    Close();
}

// The generator gives each case a readable name in place of its index; gtest needs these names to
// be unique.
INSTANTIATE_TEST_SUITE_P(Buttons, WavePauseTest, ::testing::Values(IDC_PAUSE, IDC_PLAY),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == IDC_PAUSE ? "PauseAgain" : "Play"; });

// Pairs the text put in the engine program's script with the mode the panel must learn from it.
struct ScriptedMode {
    const char* reply;
    uint16_t mode;
};

class WaveEngineModeTest : public WaveEngineTest, public ::testing::WithParamInterface<ScriptedMode> { };

TEST_P(WaveEngineModeTest, TheEngineProgramsReplyModeIsLearnedAndItPlays)
{
    OnlyTheWaveUnit();
    Script("Reply", GetParam().reply);
    const std::string song = MakeWave("SONG.WAV", 1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(UnitPanel(3));
    EXPECT_EQ(m_rig->wave->Engine().ReplyMode(), GetParam().mode);
    // In the synchronous case only the learned mode and the engine program's exit are checked; no
    // item is added or played.
    if (GetParam().mode != RAKM_SYNC) {
        AddItem(song);
        ToFirst();
        PressButton(UnitPanel(3), IDC_PLAY, 4);
        EXPECT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    }
    Close();
    // This can hold only after Close, since the engine program lives as long as the unit does.
    EXPECT_FALSE(FindWindow("FonotekWnd", nullptr)) << "the engine program quit with the unit";
}

INSTANTIATE_TEST_SUITE_P(Modes, WaveEngineModeTest,
    ::testing::Values(ScriptedMode { "0", RAKM_SYNC }, ScriptedMode { "1", RAKM_ASYNC },
        ScriptedMode { "2", RAKM_ASYNC2 }));

TEST_F(WaveEngineTest, AnEngineProgramThatCannotStartLeavesTheUnitClosedWithAMessage)
{
    OnlyTheWaveUnit();
    Script("Hello", "0");
    // Start still succeeds: the host comes up without the unit and reports the failure in a
    // message box.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(UnitPanel(3));
    // An assertion and not an expectation, because back() on an empty container is undefined.
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "Could not open the Wav component");
}

// An engine program that takes a command and never completes it is waited for as long as it runs,
// as one whose user thinks over a question is; the panel goes on when the program ends.
TEST_F(WaveEngineTest, AWaitOnAnEngineThatNeverAnswersLastsUntilTheEngineEndsAndThePanelGoesOn)
{
    OnlyTheWaveUnit();
    Script("Silent", "1");
    const std::string song = MakeWave("SONG.WAV", 1);
    ASSERT_TRUE(Start());
    HWND panel = UnitPanel(3);
    ASSERT_TRUE(panel);
    AddItem(song);
    ToFirst();
    // ToFirst has returned while the open is still pending, and the disabled frame is the sign of
    // that wait.
    EXPECT_FALSE(IsWindowEnabled(m_frame)) << "the open waits with the frame disabled";
    m_desktop.Advance(120000);
    EXPECT_FALSE(IsWindowEnabled(m_frame)) << "still waiting two minutes later";
    // Ending the task is what releases the wait; the two simulated minutes before it show that no
    // timeout does so.
    EndEngine(m_rig->wave->Engine().SlaveWindow());
    ASSERT_TRUE(RunUntil([this] { return IsWindowEnabled(m_frame) != FALSE; }, 1000)) << "the wait ends with it";
    EXPECT_EQ(m_rig->wave->List().Current(), -1) << "the open failed, so no item is current";
    Command(970);
    EXPECT_TRUE(UnitPanel(1)) << "the panel still takes commands";
}

} // namespace

namespace {

class EngineDeathTest : public WaveEngineTest { };

TEST_F(EngineDeathTest, KillingTheEnginesTaskMidPlayShowsTheStopAndTheNextPlayStartsANewEngine)
{
    OnlyTheWaveUnit();
    // Twenty seconds is far longer than the second played plus the one second allowed for the
    // stop, so a stop seen in that time cannot be the item's normal end.
    const std::string song = MakeWave("SONG.WAV", 20);
    ASSERT_TRUE(Start());
    HWND panel = UnitPanel(3);
    ASSERT_TRUE(panel);
    AddItem(song);
    ToFirst();
    PressButton(panel, IDC_PLAY, 4);
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    m_desktop.Advance(1000);
    HWND engine = m_rig->wave->Engine().SlaveWindow();
    ASSERT_TRUE(IsWindow(engine));
    // The task handle must be read before the kill, because the window it is looked up from is
    // gone afterwards.
    const HTASK engineTask = GetWindowTask(engine);

    EndEngine(engine);
    EXPECT_FALSE(IsTask(engineTask));
    EXPECT_FALSE(IsWindow(engine));
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 1000)) << "the panel shows the stop";
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kShown);
    EXPECT_EQ(m_rig->wave->Engine().Meter()->Bar(0).Level(), 0);
    EXPECT_TRUE(IsWindowEnabled(m_frame));
    Command(970);
    EXPECT_TRUE(UnitPanel(1)) << "the panel stays responsive";

    // The list is not sent back to its first item: Play alone has to bring up a new engine and
    // play.
    PressButton(panel, IDC_PLAY, 4);
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    HWND second = m_rig->wave->Engine().SlaveWindow();
    EXPECT_TRUE(IsWindow(second));
    // The tasks are compared because a valid window alone would not show that a different program
    // owns it.
    EXPECT_NE(GetWindowTask(second), engineTask) << "a new engine program plays";
    Close();
    EXPECT_FALSE(FindWindow("FonotekWnd", nullptr));
}

} // namespace
