// The wave and MIDI player units in the rack: their keyboard commands, a closed unit, an engine
// program that cannot start, a close the engine refuses, and what the command line asks of them.

#include "HostFixture.h"
#include "RecordingTestSupport.h"

#include "BrisantaIds.h"
#include "FrontPanelTestSupport.h"
#include "DialogTestSupport.h"
#include "MidiPanel.h"
#include "PlayerPanel.h"
#include "RackApp.h"

#include "platform/Display.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"

#include <array>

using namespace frontpanel::testing;

namespace {

// Runs the whole rack and drives one player unit in it, the wave player as unit 3 or the MIDI
// player as unit 4. A test writes its settings and files first, since Start acts on them, then
// sends command numbers or panel messages and compares what the transport, the list and the engine
// program's window report. A command number is the unit's first command plus an offset, so one
// test body can serve both units. Playing time passes when a test advances the desktop's clock,
// and answers to dialogs and message boxes are queued before the command that opens them.
class PlayerPanelTest : public HostTest {
protected:
    void UseMidiPlayer() { WriteSetting("Host", "MIDI Player", "1", "FPHOST.INI"); }
    void Order(const char* order) { WriteSetting("Main Settings", "Component Order", order, "BRISANTA.INI"); }
    // Any unit number other than 3 gives the MIDI player.
    PlayerPanel* Player(int unit) const { return unit == 3 ? m_rig->wave : m_rig->midi; }
    uint8_t State(int unit) const { return Player(unit)->TransportPart().State(); }
    int Current(int unit) const { return Player(unit)->List().Current(); }
    void AddItem(int unit, const std::string& path)
    {
        m_paths.push_back(path);
        // The message carries a bare pointer. The string lives in a deque because push_back there
        // leaves earlier strings where they are; a vector could move them and leave a stale
        // pointer.
        SendMessage(UnitPanel(unit), UM_HOST_ADDITEM, 0, reinterpret_cast<LPARAM>(m_paths.back().c_str()));
    }
    void ToFirst(int unit)
    {
        // Posted, so it returns before the panel acts; running until idle lets the move to the
        // first item finish.
        PostMessage(UnitPanel(unit), UM_HOST_FIRST, 0, 0);
        m_desktop.RunUntilIdle();
    }
    // Three items of the unit's kind on drive C:.
    std::vector<std::string> MakeItems(int unit)
    {
        if (unit == 3)
            return { MakeWave("ONE.WAV", 3), MakeWave("TWO.WAV", 3), MakeWave("THREE.WAV", 3) };
        return { MakeSong("ONE.MID", 60, 2), MakeSong("TWO.MID", 64, 2), MakeSong("THREE.MID", 67, 2) };
    }
    // The engine program's position in seconds, asked of it directly.
    LRESULT EnginePosition(int unit)
    {
        // Windows gives the same number for the same name in every caller, which is how the test
        // and the engine program agree on the message.
        const UINT message = RegisterWindowMessage(kSlaveMessageName);
        return SendMessage(Player(unit)->Engine().SlaveWindow(), message, SlaveWParam(RAK_GETPOSITION, 9), -1);
    }

    std::deque<std::string> m_paths;
};

struct PlayerCase {
    int unit;
    // The other commands count from here: 1 stop, 2 play, 3 record, 4 pause, 5 fast forward, 6
    // open or close, 7 Edit, 8 the list editor, 9 next, 10 previous.
    UINT first; // the unit's rewind command
    const char* order;
    const char* editor; // the list editor's caption
};

class PlayerCommandTest : public PlayerPanelTest, public ::testing::WithParamInterface<PlayerCase> { };

TEST_P(PlayerCommandTest, TheFrontPanelsCommandsDriveTheTransportAndTheList)
{
    const PlayerCase c = GetParam();
    UseMidiPlayer();
    Order(c.order);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(UnitPanel(c.unit));
    for (const std::string& item : MakeItems(c.unit))
        AddItem(c.unit, item);
    ToFirst(c.unit);
    ASSERT_EQ(Current(c.unit), 0);

    struct Step {
        UINT offset;
        int current;
        uint8_t state;
    };
    // The steps build on one another: next goes from item 0 to 1, previous returns to 0, and the
    // last three stay there.
    const Step steps[] = {
        // A step while stopped shows the item's end.
        { 9, 1, RAKS_ENDED }, // next
        { 10, 0, RAKS_ENDED }, // previous
        { 2, 0, RAKS_PLAYING }, // play
        { 4, 0, RAKS_PAUSED }, // pause
        { 1, 0, RAKS_STOPPED }, // stop
    };
    for (const Step& step : steps) {
        Command(c.first + step.offset);
        // The result is not checked here, because the expectations below report a state that was
        // not reached, together with the command.
        RunUntil([&] { return State(c.unit) == step.state; }, 1000);
        EXPECT_EQ(Current(c.unit), step.current) << "command " << c.first + step.offset;
        EXPECT_EQ(State(c.unit), step.state) << "command " << c.first + step.offset;
    }

    // The list editor opens; cancelled, it leaves the list as it was.
    std::string editor;
    // Queued ahead because the command does not return until the dialog closes. The first step
    // notes the caption, the second cancels.
    platform::testing::QueueFileDialogScript({ [&editor](HWND dialog) {
                                                  char caption[64] = "";
                                                  GetWindowText(dialog, caption, sizeof caption);
                                                  editor = caption;
                                              },
        platform::testing::PressButton(IDCANCEL) });
    Command(c.first + 8);
    EXPECT_EQ(editor, c.editor) << "command " << c.first + 8 << " opens the list editor";
    EXPECT_EQ(Player(c.unit)->List().Count(), 3);

    // Taken while the unit is open, so that the same handle can show later that the program's
    // window is gone.
    HWND engine = Player(c.unit)->Engine().SlaveWindow();
    ASSERT_TRUE(IsWindow(engine));
    EXPECT_FALSE(IsWindowVisible(engine)) << "the engine program runs hidden";
    Command(c.first + 7);
    EXPECT_TRUE(IsWindowVisible(engine)) << "Edit shows the engine program";
    ShowWindow(engine, SW_HIDE);

    // Outside the unit's range nothing is taken.
    EXPECT_EQ(Player(c.unit)->OnCommand(c.first - 1), 0);
    EXPECT_EQ(Player(c.unit)->OnCommand(c.first + 11), 0);

    // The same command closes an open unit and opens a closed one. The unit may close or open a
    // little after the command, hence the waits.
    Command(c.first + 6);
    ASSERT_TRUE(RunUntil([&] { return !UnitPanel(c.unit); }));
    EXPECT_FALSE(IsWindow(engine)) << "the engine program quit with the unit";
    Command(c.first + 6);
    ASSERT_TRUE(RunUntil([&] { return UnitPanel(c.unit) != HWND(); }));
    EXPECT_EQ(OpenUnitsTopDown().back(), c.unit) << "opened again at the bottom";
    Close();
}

TEST_P(PlayerCommandTest, AClosedUnitTakesItsCommandsAndDoesNothing)
{
    const PlayerCase c = GetParam();
    UseMidiPlayer();
    Order(c.order);
    ASSERT_TRUE(Start());
    Command(c.first + 6);
    ASSERT_TRUE(RunUntil([&] { return !UnitPanel(c.unit); }));
    for (UINT offset = 0; offset <= 10; ++offset) {
        // Offset 6 would open the unit again.
        if (offset == 6)
            continue;
        // The direct call shows the return value, 1 for a command taken; Command below sends the
        // same number by the rack's own way.
        EXPECT_EQ(Player(c.unit)->OnCommand(c.first + offset), 1) << "command " << c.first + offset;
        Command(c.first + offset);
    }
    EXPECT_FALSE(UnitPanel(c.unit));
    EXPECT_FALSE(IsWindow(Player(c.unit)->Engine().SlaveWindow())) << "no engine program was started";
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    Close();
}

// Both editor captions are compared exactly, including the two blanks in the wave unit's.
INSTANTIATE_TEST_SUITE_P(Units, PlayerCommandTest,
    ::testing::Values(PlayerCase { 3, 901, "3,0,0,0", "DAT  Playlist" }, PlayerCase { 4, 931, "4,0,0,0", "MIDI Playlist" }));

TEST_F(PlayerPanelTest, TheMidiWindCommandsPressAndReleaseTheSequencersButtons)
{
    UseMidiPlayer();
    Order("4,0,0,0");
    ASSERT_TRUE(Start());
    AddItem(4, MakeSong("LONG.MID", 60, 8));
    ToFirst(4);
    Command(933);
    // At 2 s a bar, 4.5 s is a quarter of the way into the third bar; the position is told in
    // whole seconds, so 4.
    m_desktop.Advance(4500);
    Command(935);
    ASSERT_EQ(State(4), RAKS_PAUSED);
    const LRESULT paused = EnginePosition(4);
    ASSERT_EQ(paused, 4) << "in the third bar";

    // Rewind steps back one bar (2 s) and, released, no further.
    Command(931);
    EXPECT_EQ(EnginePosition(4), paused - 2);
    // A wind still running would move the position on during these 3 s.
    m_desktop.Advance(3000);
    EXPECT_EQ(EnginePosition(4), paused - 2) << "released: the wind does not go on";

    // Fast forward while playing cues only while held: released, play goes on at its own pace.
    Command(933);
    ASSERT_EQ(State(4), RAKS_PLAYING);
    const LRESULT playing = EnginePosition(4);
    Command(936);
    m_desktop.Advance(2000);
    // Two seconds of clock give two seconds of song, the pace of ordinary play; a cue still held
    // would have gone further.
    EXPECT_EQ(EnginePosition(4), playing + 2);
    Close();
}

TEST_F(PlayerPanelTest, AMidiEngineProgramThatCannotStartLeavesTheUnitClosedWithAMessage)
{
    UseMidiPlayer();
    Order("4,0,0,0");
    // Names an engine program that does not exist. It has to be written before Start, which opens
    // the unit.
    WriteSetting("MIDI Player", "Editor", "NOSUCH", "BRISANTA.INI");
    // The rack itself still starts: the failure is confined to the unit.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(UnitPanel(4));
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "Could not open the MIDI component");
    Close();
}

TEST_F(PlayerPanelTest, AnEngineProgramThatRefusesToQuitKeepsTheUnitOpen)
{
    Order("3,0,0,0");
    WriteSetting("Script", "Quit", "0", "FONOTEK.INI");
    ASSERT_TRUE(Start());
    HWND panel = UnitPanel(3);
    ASSERT_TRUE(panel);
    Command(907);
    // Comparing handles, not just asking whether a panel exists, shows that the unit was not
    // closed and opened again.
    EXPECT_EQ(UnitPanel(3), panel) << "the unit stays open";
    EXPECT_TRUE(IsWindow(m_rig->wave->Engine().SlaveWindow()));
    // Closing by a direct call meets the same refusal and reports it as false.
    EXPECT_FALSE(m_rig->wave->Close());
    EXPECT_TRUE(m_rig->app->Unit(3)->IsOpen());
}

TEST_F(PlayerPanelTest, ClosingWhileTheEnginesUserCancelsKeepingTheTakeKeepsTheUnitOpen)
{
    Order("3,0,0,0");
    // The input device has to be in place before the rack starts.
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(kTakeBytesPerSecond)) });
    ASSERT_TRUE(Start());
    HWND panel = UnitPanel(3);
    ASSERT_TRUE(panel);
    // Record, then play, brings the unit to recording; stop at 902 then leaves a take of 300 ms in
    // the engine.
    Command(904);
    Command(903);
    ASSERT_EQ(State(3), RAKS_RECORDING);
    m_desktop.Advance(300);
    Command(902);
    ASSERT_STRNE(m_rig->wave->Engine().CurrentFileName(), "") << "the engine holds a take";
    // Answers the question that closing raises while a take is held, so it must be queued before
    // the close command.
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    Command(907);
    EXPECT_EQ(UnitPanel(3), panel) << "the take's close was cancelled: the unit stays open";
    EXPECT_TRUE(IsWindow(m_rig->wave->Engine().SlaveWindow()));
}

TEST_F(PlayerPanelTest, TheGmLogoIsPaintedOnTheMidiPanelAt72And61)
{
    UseMidiPlayer();
    Order("4,0,0,0");
    ASSERT_TRUE(Start());
    m_desktop.Advance(2600); // the splash goes
    HWND panel = UnitPanel(4);
    ASSERT_TRUE(panel);
    // Paints what is still pending at once; otherwise the pixels read below might not be drawn
    // yet.
    UpdateWindow(panel);
    HDC dc = GetDC(panel);
    // The logo's corner is its light bevel; the panel's face lies beside it.
    EXPECT_EQ(GetPixel(dc, kGmLogoX, kGmLogoY), RGB(150, 150, 160));
    EXPECT_NE(GetPixel(dc, kGmLogoX - 1, kGmLogoY - 1), RGB(150, 150, 160));
    ReleaseDC(panel, dc);
    Close();
}

struct CommandLineCase {
    int unit;
    const char* switches; // the unit's switches after its list
    // Counted from 0, while the /t: switch counts from 1: /t:3 gives 2.
    int current;
    uint8_t state;
};

class PlayerCommandLineTest : public PlayerPanelTest, public ::testing::WithParamInterface<CommandLineCase> { };

TEST_P(PlayerCommandLineTest, TheUnitLoadsTheListAndStartsWhereTheCommandLineSays)
{
    const CommandLineCase c = GetParam();
    UseMidiPlayer();
    const std::vector<std::string> items = MakeItems(c.unit);
    const bool wave = c.unit == 3;
    // The file gets the unit's own extension while the line says just C:\MINE, so the unit has to
    // supply the extension itself.
    MakeList(wave ? "MINE.ZSL" : "MINE.ZML", items);
    // With /t:3 for the MIDI unit the line reads "/c:mid /l:C:\MINE /t:3".
    const std::string line = std::string(wave ? "/c:d" : "/c:mid") + " /l:C:\\MINE " + c.switches;
    ASSERT_TRUE(Start(line));
    ASSERT_TRUE(UnitPanel(c.unit));
    EXPECT_EQ(OpenUnitsTopDown(), (std::vector<int> { 0, c.unit })) << "only the unit the line names";
    EXPECT_EQ(Player(c.unit)->List().Count(), 3);
    RunUntil([&] { return State(c.unit) == c.state; }, 1000);
    EXPECT_EQ(Current(c.unit), c.current);
    EXPECT_EQ(State(c.unit), c.state);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    Close();
}

// Without /s the unit plays at once; with it the item is chosen but stays stopped. The upper-case
// line shows that the letters' case does not matter.
INSTANTIATE_TEST_SUITE_P(Lines, PlayerCommandLineTest,
    ::testing::Values(CommandLineCase { 4, "", 0, RAKS_PLAYING }, CommandLineCase { 4, "/s", 0, RAKS_STOPPED },
        CommandLineCase { 4, "/t:3", 2, RAKS_PLAYING }, CommandLineCase { 4, "/T:2 /S", 1, RAKS_STOPPED },
        CommandLineCase { 3, "/t:3 /s", 2, RAKS_STOPPED }, CommandLineCase { 3, "", 0, RAKS_PLAYING }));

TEST_F(PlayerPanelTest, ATitleWithAnAmpersandShowsItOnce)
{
    UseMidiPlayer();
    Order("4,0,0,0");
    ASSERT_TRUE(Start());
    AddItem(4, MakeSong("R&B.MID", 60, 1));
    ToFirst(4);
    char title[32] = "";
    // Reads the text stored in the control, not what is drawn, so the doubled character is visible
    // here.
    GetDlgItemText(UnitPanel(4), IDC_SONG_TITLE, title, sizeof title);
    EXPECT_STREQ(title, "R&&B.MID") << "doubled, so the frame shows one '&' and underlines nothing";
    Close();
}

} // namespace

namespace {

TEST_F(PlayerPanelTest, AListEmptiedInTheEditorLeavesOneBlankDigitAndNoOldOne)
{
    Order("3,0,0,0");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(UnitPanel(3));
    m_desktop.Advance(2600); // the splash closes
    for (const std::string& item : MakeItems(3))
        AddItem(3, item);
    PostMessage(UnitPanel(3), UM_HOST_FIRST, 0, 0);
    Command(910); // Next: the number shows 0 2
    HWND number = GetDlgItem(UnitPanel(3), IDC_ITEM_NUMBER);
    ASSERT_EQ(static_cast<int16_t>(GetWindowWord(number, 0)), 2);

    // Button 727 empties the list and OK accepts that.
    platform::testing::QueueFileDialogScript(
        { platform::testing::PressButton(727), platform::testing::PressButton(IDOK) });
    Command(909); // the list editor: Delete All, OK
    ASSERT_EQ(Player(3)->List().Count(), 0);
    // GetWindowWord returns an unsigned 16-bit value; without the cast the -1 for an empty list
    // would read as 65535.
    EXPECT_EQ(static_cast<int16_t>(GetWindowWord(number, 0)), -1);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-led-empty-list.png").c_str()));
    // The blank picture stands alone at the first place; the second place is dark.
    RECT r;
    GetClientRect(number, &r);
    HDC screen = GetDC(HWND());
    for (int y = 0; y < r.bottom; ++y) {
        // Starts just past the middle, so the first place and the column between the two are left
        // out.
        for (int x = r.right / 2 + 1; x < r.right; ++x) {
            POINT p { x, y };
            // The device context covers the whole screen, so each point of the control has to be
            // turned into screen coordinates.
            ClientToScreen(number, &p);
            ASSERT_EQ(GetPixel(screen, p.x, p.y), RGB(0, 0, 0)) << x << "," << y;
        }
    }
    ReleaseDC(HWND(), screen);
    Close();
}

TEST_F(PlayerPanelTest, AListFileThatCannotBeReadLeavesTheUnitOpenAndStopped)
{
    UseMidiPlayer();
    // The question comes up during Start, so the answer must be waiting before it.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(Start("/c:mid /l:C:\\NOSUCH"));
    ASSERT_TRUE(UnitPanel(4));
    // The start finds nothing to play and offers the editor, which the user declines.
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text,
        "You can't play without a playlist.\nWould you like to load/create one?");
    EXPECT_EQ(State(4), RAKS_STOPPED);
    EXPECT_EQ(Player(4)->List().Count(), 0);
    Close();
}

} // namespace
