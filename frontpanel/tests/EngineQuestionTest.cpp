// A question of an engine program that its user leaves open for minutes while the front panel waits
// for the answer: the sequencer's about a changed song and the wave engine's about a take. The rack
// waits behind the question however long it takes, the answer holds (Cancel keeps the rack, Yes
// saves and lets everything end), a close of the rack asked for meanwhile with End Task is acted on
// once the engine is free, and no engine program is left behind to refuse the next front panel.

#include "HostFixture.h"
#include "platform/testing/KeyChord.h"
#include "RecordingTestSupport.h"

#include "BrisantaIds.h"
#include "CommandLine.h"
#include "DialogTestSupport.h"
#include "PlayerPanel.h"

#include "EngineWindow.h"

#include "controls/Fadro.h"

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/MessageBoxResponder.h"
#include "platform/testing/MidiCapture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace frontpanel::testing;
using platform::testing::ChooseFile;
using platform::testing::kAnswerByInput;
using platform::testing::QueueFileDialogScript;
using platform::testing::TypeChord;

namespace {

// A user who thinks a question over for a minute and a half.
constexpr uint64_t kThinkingMs = 90000;
constexpr char kSongQuestion[] = "SONG.MID has been changed.\nWould you like to save changes?";
constexpr char kCouldNotOpenMidi[] = "Could not open the MIDI component";
constexpr int kStripOneVolume = 16 + 6;

class EngineQuestionTest : public HostTest {
protected:
    ~EngineQuestionTest() override { platform::testing::ClearFileDialogScripts(); }

    // The MIDI unit alone, opened by the command line with a list of one song, stopped.
    void StartTheMidiUnit()
    {
        WriteSetting("Host", "MIDI Player", "1", "FPHOST.INI");
        if (m_song.empty())
            m_song = MakeSong("SONG.MID", 60, 4);
        const std::string list = MakeList("SONGS.ZML", { m_song });
        ASSERT_TRUE(Start("/c:mid /l:" + list + " /s"));
        m_desktop.Advance(3000); // the splash closes
        m_desktop.RunUntilIdle();
        ASSERT_TRUE(UnitPanel(kUnitMidi));
        m_kesmo = m_rig->midi->Engine().SlaveWindow();
        ASSERT_TRUE(IsWindow(m_kesmo));
        m_kesmoTask = GetWindowTask(m_kesmo);
    }
    // Edit shows the sequencer, whose first fader the user then moves with the mouse.
    void EditAndMoveAFader()
    {
        ClickButton(kUnitMidi, IDC_EDIT);
        ASSERT_TRUE(IsWindowVisible(m_kesmo));
        const HWND fader = Fader();
        const LRESULT before = SendMessage(fader, CM_GETPOS, 0, 0);
        m_desktop.ClickMiddleOf(fader);
        m_desktop.Advance(50);
        m_desktop.RunUntilIdle();
        m_moved = SendMessage(fader, CM_GETPOS, 0, 0);
        ASSERT_NE(m_moved, before) << "the fader moved";
    }
    HWND Fader() const { return GetDlgItem(platform::testing::ChildOfClass(m_kesmo, "RakKesmoCls"), kStripOneVolume); }
    // The wave unit alone, holding a take recorded with its buttons.
    void StartTheWaveUnitWithATake()
    {
        m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(3 * kTakeBytesPerSecond)) });
        WriteSetting("Main Settings", "Component Order", "3,0,0,0", "BRISANTA.INI");
        ASSERT_TRUE(Start());
        m_desktop.Advance(2600);
        ASSERT_TRUE(UnitPanel(3));
        ClickButton(3, IDC_RECORD);
        ClickButton(3, IDC_PLAY);
        ClickButton(3, IDC_STOP);
        m_take = m_rig->wave->Engine().CurrentFileName();
        ASSERT_TRUE(DosFileExists(m_take.c_str()));
    }
    // The rack's Power, which the engine program answers with a question its user leaves open.
    HWND PowerOffAsked(const char* caption)
    {
        m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
        ClickButton(0, IDC_MAIN_POWER);
        return AskedAndLeftOpen(caption);
    }
    // The question is up, and stays up while its user thinks it over; 0 when the rack did not wait.
    HWND AskedAndLeftOpen(const char* caption)
    {
        const HWND question = FindWindow("#32770", caption);
        EXPECT_TRUE(IsWindow(question)) << "the engine program asks";
        m_desktop.Advance(kThinkingMs);
        EXPECT_TRUE(IsWindow(question)) << "nobody answered yet";
        EXPECT_EQ(GetActiveWindow(), question) << "the rack stays behind the question";
        EXPECT_TRUE(IsWindow(m_frame)) << "the rack waits for the answer";
        return IsWindow(m_frame) ? question : HWND();
    }
    void Answer(HWND question, int button)
    {
        m_desktop.ClickMiddleOf(GetDlgItem(question, button));
        m_desktop.Advance(50);
        m_desktop.RunUntilIdle();
        EXPECT_FALSE(IsWindow(question)) << "the question took its answer";
    }
    // Ctrl+Esc, the rack chosen in the Task List with the arrow keys, and its End Task.
    void EndTaskOfTheRack()
    {
        TypeChord(m_desktop, { VK_CONTROL, VK_ESCAPE });
        const HWND taskList = FindWindow("#32770", "Task List");
        ASSERT_TRUE(IsWindow(taskList));
        const HWND list = GetDlgItem(taskList, 100);
        const LRESULT rack =
            SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Brisanta"));
        ASSERT_GE(rack, 0) << "the rack is listed";
        for (LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0); at < rack; ++at)
            TypeChord(m_desktop, { VK_DOWN });
        TypeChord(m_desktop, { VK_MENU, 'E' });
        m_desktop.RunUntilIdle();
        EXPECT_FALSE(IsWindow(taskList));
    }
    // Everything ended, and the sequencer with it; a new front panel then opens the MIDI unit.
    void ExpectAllEndedAndTheMidiUnitOpensAgain()
    {
        EXPECT_TRUE(RunUntil([this] { return !IsWindow(m_frame); }, 2000)) << "the rack closed";
        EXPECT_FALSE(IsWindow(m_kesmo));
        EXPECT_FALSE(IsTask(m_kesmoTask)) << "no sequencer is left running hidden";
        EXPECT_FALSE(FindWindow("MIDI Kesmotron", nullptr));
        const size_t boxes = m_desktop.MessageBoxes().size();
        StartTheMidiUnit();
        for (size_t i = boxes; i < m_desktop.MessageBoxes().size(); ++i)
            EXPECT_NE(m_desktop.MessageBoxes()[i].text, kCouldNotOpenMidi);
        Close();
    }
    size_t Asked(const char* text) const
    {
        return static_cast<size_t>(std::count_if(m_desktop.MessageBoxes().begin(), m_desktop.MessageBoxes().end(),
            [&](const auto& box) { return box.text == text; }));
    }
    // Whether the song file sets channel 1's volume to what the fader at `position` shows.
    bool SongHoldsVolumeOf(LRESULT position) const
    {
        constexpr int kFaderTop = 127; // the fader's position at volume 0
        std::ifstream file(m_desktop.DriveC() / "SONG.MID", std::ios::binary);
        const std::vector<char> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        const char volume[] = { char(0xB0), 7, static_cast<char>(kFaderTop - position) };
        return std::search(bytes.begin(), bytes.end(), std::begin(volume), std::end(volume)) != bytes.end();
    }

    std::string m_song;
    HWND m_kesmo;
    HTASK m_kesmoTask;
    LRESULT m_moved = 0;
    std::string m_take;
};

class SongQuestionTest : public EngineQuestionTest, public ::testing::WithParamInterface<int> { };

// The user moves a fader in the sequencer, goes back to the rack with Alt+Tab and presses Power.
TEST_P(SongQuestionTest, TheRackWaitsForTheAnswerAndTheAnswerHolds)
{
    StartTheMidiUnit();
    EditAndMoveAFader();
    TypeChord(m_desktop, { VK_MENU, VK_TAB });
    ASSERT_EQ(GetActiveWindow(), m_frame) << "Alt+Tab went back to the rack";
    const HWND question = PowerOffAsked("MIDI Kesmotron");
    ASSERT_TRUE(question);
    EXPECT_TRUE(UnitPanel(kUnitMidi));
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-song-question.png").c_str()));

    Answer(question, GetParam());
    if (GetParam() == IDYES) {
        EXPECT_TRUE(SongHoldsVolumeOf(m_moved)) << "the song was saved as it showed";
        ExpectAllEndedAndTheMidiUnitOpensAgain();
        return;
    }
    ASSERT_TRUE(IsWindow(m_frame)) << "Cancel keeps the rack";
    ASSERT_TRUE(UnitPanel(kUnitMidi));
    EXPECT_EQ(SendMessage(Fader(), CM_GETPOS, 0, 0), m_moved) << "and the moved fader";
    ClickButton(kUnitMidi, IDC_EDIT);
    EXPECT_TRUE(IsWindowVisible(m_kesmo));
    EXPECT_EQ(GetActiveWindow(), m_kesmo) << "the unit still drives its sequencer";
    TypeChord(m_desktop, { VK_MENU, VK_TAB });
    m_desktop.QueueMessageBoxAnswer(IDNO);
    ClickButton(0, IDC_MAIN_POWER);
    ExpectAllEndedAndTheMidiUnitOpensAgain();
}

INSTANTIATE_TEST_SUITE_P(Answers, SongQuestionTest, ::testing::Values(IDCANCEL, IDYES),
    [](const auto& info) { return info.param == IDYES ? "Yes" : "Cancel"; });

// End Task on the rack while the sequencer asks because of Power: once the user has cancelled that
// question, the End Task closes the rack, which asks again.
TEST_F(EngineQuestionTest, EndTaskWhileTheRackWaitsIsActedOnOnceTheQuestionIsAnswered)
{
    StartTheMidiUnit();
    EditAndMoveAFader();
    TypeChord(m_desktop, { VK_MENU, VK_TAB });
    const HWND question = PowerOffAsked("MIDI Kesmotron");
    ASSERT_TRUE(question);
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    EndTaskOfTheRack();
    EXPECT_TRUE(IsWindow(question));
    EXPECT_EQ(Asked(kSongQuestion), 1u) << "one question at a time";
    Answer(question, IDCANCEL);
    ASSERT_EQ(Asked(kSongQuestion), 2u) << "End Task asks again";
    const HWND again = FindWindow("#32770", "MIDI Kesmotron");
    ASSERT_TRUE(IsWindow(again));
    Answer(again, IDYES);
    EXPECT_TRUE(SongHoldsVolumeOf(m_moved));
    ExpectAllEndedAndTheMidiUnitOpensAgain();
}

// End Task on the rack while a question the sequencer asks in its own window is up (its File menu's
// New over the changed song): the rack closes once the user has answered.
TEST_F(EngineQuestionTest, EndTaskWhileTheSequencerAsksOnItsOwnClosesTheRackAfterTheAnswer)
{
    StartTheMidiUnit();
    EditAndMoveAFader();
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    for (UINT key : { UINT(VK_MENU), UINT('F'), UINT('N') })
        TypeChord(m_desktop, { key });
    const HWND question = AskedAndLeftOpen("MIDI Kesmotron");
    ASSERT_TRUE(question);
    EndTaskOfTheRack();
    EXPECT_TRUE(IsWindow(m_frame));
    Answer(question, IDYES);
    EXPECT_TRUE(SongHoldsVolumeOf(m_moved));
    ExpectAllEndedAndTheMidiUnitOpensAgain();
}

// End Task on the rack while it waits for the sequencer it starts, which first tells, in a box, that
// the machine has no MIDI input.
TEST_F(EngineQuestionTest, EndTaskWhileTheSequencerStartsClosesTheRackOnceItsBoxIsAnswered)
{
    using platform::testing::MidiCapture;
    m_desktop.Midi().SetDevices({ MidiCapture::DefaultOut() }, MidiCapture::DefaultMapper(), {});
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    WriteSetting("Host", "MIDI Player", "1", "FPHOST.INI");
    m_song = MakeSong("SONG.MID", 60, 4);
    ASSERT_TRUE(Start("/c:mid /l:" + MakeList("SONGS.ZML", { m_song }) + " /s"));
    const HWND box = FindWindow("#32770", "MIDI Kesmotron");
    ASSERT_TRUE(IsWindow(box));
    m_kesmo = GetWindow(box, GW_OWNER);
    m_kesmoTask = GetWindowTask(box);
    m_desktop.Advance(kThinkingMs);
    EndTaskOfTheRack();
    EXPECT_TRUE(IsWindow(m_frame));
    Answer(box, IDOK);
    m_desktop.Midi().SetDevices({ MidiCapture::DefaultOut() }, MidiCapture::DefaultMapper(),
        { MidiCapture::DefaultIn() });
    ExpectAllEndedAndTheMidiUnitOpensAgain();
}

class TakeQuestionTest : public EngineQuestionTest, public ::testing::WithParamInterface<int> { };

TEST_P(TakeQuestionTest, TheRackWaitsForTheAnswerAndTheAnswerHolds)
{
    StartTheWaveUnitWithATake();
    const HWND question = PowerOffAsked("Fonotek");
    ASSERT_TRUE(question);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-take-question.png").c_str()));
    const HWND engine = m_rig->wave->Engine().SlaveWindow();
    if (GetParam() == IDYES)
        QueueFileDialogScript({ ChooseFile("C:\\KEPT.WAV") });
    Answer(question, GetParam());
    if (GetParam() == IDYES) {
        EXPECT_TRUE(RunUntil([this] { return !IsWindow(m_frame); }, 2000)) << "the rack closed";
        EXPECT_TRUE(DosFileExists("C:\\KEPT.WAV"));
        EXPECT_FALSE(IsWindow(engine)) << "the wave engine ended";
        EXPECT_TRUE(TemporaryFiles(m_desktop).empty());
        return;
    }
    ASSERT_TRUE(IsWindow(m_frame)) << "Cancel keeps the rack";
    ASSERT_TRUE(UnitPanel(3));
    EXPECT_EQ(m_rig->wave->List().Count(), 1) << "with the take";
    ClickButton(3, IDC_EDIT);
    EXPECT_TRUE(IsWindowVisible(engine));
    EXPECT_EQ(GetActiveWindow(), engine) << "Edit shows the wave engine";
    m_desktop.QueueMessageBoxAnswer(IDNO);
    ClickButton(0, IDC_MAIN_POWER);
    EXPECT_TRUE(RunUntil([this] { return !IsWindow(m_frame); }, 2000));
    EXPECT_FALSE(IsWindow(engine));
    EXPECT_TRUE(TemporaryFiles(m_desktop).empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, TakeQuestionTest, ::testing::Values(IDCANCEL, IDYES),
    [](const auto& info) { return info.param == IDYES ? "Yes" : "Cancel"; });

// Record again over a take not saved: the wave engine asks about the first take, and its user saves
// it under a name long after. The list names the kept take and the unit stands by for the next.
TEST_F(EngineQuestionTest, ATakeSavedLongAfterTheQuestionIsNamedInTheList)
{
    StartTheWaveUnitWithATake();
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    ClickButton(3, IDC_RECORD);
    const HWND question = AskedAndLeftOpen("Fonotek");
    ASSERT_TRUE(question);
    QueueFileDialogScript({ ChooseFile("C:\\KEPT.WAV") });
    Answer(question, IDYES);
    ASSERT_EQ(m_rig->wave->List().Count(), 1);
    char item[146] = "";
    m_rig->wave->List().GetItemText(0, item, sizeof item);
    EXPECT_STREQ(item, "C:\\KEPT.WAV") << "the list names the kept take";
    EXPECT_EQ(m_rig->wave->TransportPart().State(), RAKS_STANDBY) << "the next take stands by";
    EXPECT_FALSE(DosFileExists(m_take.c_str()));
    ClickButton(3, IDC_RECORD);
    m_desktop.QueueMessageBoxAnswer(IDNO);
    Close();
    EXPECT_FALSE(IsWindow(m_frame));
}

} // namespace
