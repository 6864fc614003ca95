// Recording through the front panel's wave player on virtual time: Record arms the wave engine, Play
// records the scripted input, Stop leaves the take as a wave file on disk and as an untitled list
// item that plays back through the wave output; the take stays until its user saves it from the
// engine's window (a save that fails on a full disk keeps the file it would replace, and the take)
// or answers the question at the unit's or the rack's close; an input that is
// missing or will not open, and an engine ended mid-take, leave the panel stopped and usable.

#include "HostFixture.h"
#include "RecordingTestSupport.h"

#include "BrisantaIds.h"
#include "DialogTestSupport.h"
#include "DoorAnimator.h"
#include "PlayerPanel.h"

#include "EngineWindow.h"

#include "controls/Fadro.h"

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/FileSizeLimit.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

using namespace frontpanel::testing;
using platform::testing::ChooseFile;
using platform::testing::FileDialogScript;
using platform::testing::QueueFileDialogScript;

namespace {

// Each panel's Power button has the main panel's id.
constexpr int kPower = IDC_MAIN_POWER;
// Record, Play and Stop clicked one after the other record this long.
constexpr uint64_t kClickedTakeMs = 1050;

// The whole sample frames of the first `ms` of `samples`.
std::vector<uint8_t> FirstMs(const std::vector<uint8_t>& samples, uint64_t ms)
{
    // Multiplying before dividing rounds only once, down to a whole frame. For 1050 ms it is
    // 23152500 / 1000 = 23152 frames, the odd half frame dropped, which makes 92608 bytes.
    const size_t frames = ms * 22050 / 1000;
    // Each frame is four bytes. samples must hold at least this much, because the end iterator is
    // computed without a look at its size.
    return { samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames * 4) };
}

// The fixture for the recording tests. They drive the unit through its buttons and read the
// outcome from the transport part, the list, the engine and the sound device of the test desktop.
class WaveRecordTest : public HostTest {
protected:
    // The queue of dialog scripts is reached through free functions and does not belong to the
    // fixture, so a script that a failed test never used has to be cleared here or the next test's
    // dialog could take it.
    ~WaveRecordTest() override { platform::testing::ClearFileDialogScripts(); }

    // Starts the front panel with only the wave unit below the main panel, its splash gone.
    HWND StartWithTheWaveUnit()
    {
        // Written before Start, so that the panel comes up with this order. 3 is the wave unit's
        // number in the test host.
        WriteSetting("Main Settings", "Component Order", "3,0,0,0", "BRISANTA.INI");
        // An EXPECT and not an ASSERT, because a function that returns a value cannot use gtest's
        // ASSERT macros. The callers assert on the returned panel instead.
        EXPECT_TRUE(Start());
        m_desktop.Advance(2600);
        return UnitPanel(3);
    }
    uint8_t State() const { return m_rig->wave->TransportPart().State(); }
    // Adds up all the wave output the desktop has noted, not just the latest playback, so a
    // comparison with one take holds only in a test that plays once.
    size_t BytesPlayed()
    {
        const auto& writes = m_desktop.Sound().WaveWrites();
        // The size_t start value sets the type of the sum; a plain 0 would add up in int.
        return std::accumulate(writes.begin(), writes.end(), size_t { 0 },
            [](size_t sum, const platform::testing::WaveWrite& write) { return sum + write.bytes; });
    }
};

TEST_F(WaveRecordTest, RecordsTwoSecondsIntoAWaveFileThatPlaysBack)
{
    // Three seconds of input for a take of two, so that Stop ends the take and not the end of the
    // script.
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(samples) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);

    // PressButton lets no virtual time pass, unlike ClickButton in the tests further down, so the
    // take is exactly as long as the Advance calls between Play and Stop.
    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STANDBY);
    EXPECT_NE(m_rig->wave->TransportPart().BlinkTimer(), 0u) << "the record button blinks in standby";
    m_desktop.Advance(250);
    EXPECT_FALSE(m_rig->wave->TransportPart().BlinkPhase());

    PressButton(panel, IDC_PLAY, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_RECORDING);
    EXPECT_EQ(m_rig->wave->TransportPart().BlinkTimer(), 0u) << "recording lights the button steadily";
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kRunning);
    // The two seconds are split in halves only to take the screenshot in the middle of a
    // recording.
    m_desktop.Advance(1000);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-record.png").c_str()));
    m_desktop.Advance(1000);
    EXPECT_EQ(State(), RAKS_RECORDING);

    PressButton(panel, IDC_STOP, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED);
    // The name is copied while the take is still open, since the checks after Close need it to see
    // that the file is gone.
    const std::string take = m_rig->wave->Engine().CurrentFileName();
    // The four hexadecimal digits differ from take to take, so only the pattern of the name is
    // fixed.
    EXPECT_THAT(take, ::testing::MatchesRegex(R"(C:\\TEMP\\~FON[0-9A-F]{4}\.TMP)"));
    EXPECT_EQ(m_rig->wave->List().Count(), 1);
    // The new item is also the current one, so the Play below needs no selection first.
    EXPECT_EQ(m_rig->wave->List().Current(), 0);
    EXPECT_STREQ(m_rig->doors->Caption(), "(Untitled)");
    const std::vector<uint8_t> twoSeconds(samples.begin(), samples.begin() + 2 * kTakeBytesPerSecond);
    // Compares the file as a whole, header and samples, so a wrong length in the header fails as
    // well as a lost or repeated buffer.
    EXPECT_EQ(ReadDosFile(take.c_str()), ExpectedTakeFile(twoSeconds));

    PressButton(panel, IDC_PLAY, CN_RELEASED);
    // Waits for playing first. The unit is already stopped when Play is pressed, so a wait for the
    // stop alone could end before playback has begun.
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_PLAYING; }));
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }));
    EXPECT_EQ(BytesPlayed(), twoSeconds.size()) << "the whole take went to the wave output";

    // Its user drops the take when the unit closes.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    Close();
    EXPECT_EQ(BoxTexts(m_desktop), std::vector<std::string> { kTakeQuestion });
    EXPECT_FALSE(DosFileExists(take.c_str()));
}

// One answer to the question about the first take. itemsAfter counts the list once the second take
// is done, so it includes that take.
struct SecondTake {
    const char* what;
    const char* keptAs; // the first take's user keeps it there, or drops it
    int itemsAfter;
};

class WaveSecondTakeTest : public WaveRecordTest, public ::testing::WithParamInterface<SecondTake> { };

// Record, not Stop, is what raises the question about an unsaved take: the first take has to be
// settled before the engine is armed for the second.
TEST_P(WaveSecondTakeTest, ASecondTakeFirstClosesTheFirst)
{
    const SecondTake& c = GetParam();
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(3 * kTakeBytesPerSecond)) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);
    // Records one take of ms milliseconds and leaves the unit stopped. It queues no answers, so it
    // fits only where no earlier take is waiting for its user.
    const auto recordFor = [&](uint64_t ms) {
        PressButton(panel, IDC_RECORD, CN_RELEASED);
        PressButton(panel, IDC_PLAY, CN_RELEASED);
        m_desktop.Advance(ms);
        PressButton(panel, IDC_STOP, CN_RELEASED);
    };
    recordFor(500);
    const std::string first = m_rig->wave->Engine().CurrentFileName();
    ASSERT_EQ(m_rig->wave->List().Count(), 1);

    // Answers are queued before the press that opens the box, because the box is modal and the
    // press does not return until it is closed.
    m_desktop.QueueMessageBoxAnswer(c.keptAs ? IDYES : IDNO);
    // Only Yes leads on to a file dialog. When the take is dropped no dialog opens, and a script
    // queued for it would be left over.
    if (c.keptAs)
        QueueFileDialogScript({ ChooseFile(c.keptAs) });
    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(BoxTexts(m_desktop), std::vector<std::string> { kTakeQuestion }) << "the first take's user is asked";
    EXPECT_EQ(State(), RAKS_STANDBY) << c.what;
    EXPECT_FALSE(DosFileExists(first.c_str())) << "the temporary file goes either way";
    // The second take has no item yet in standby. Dropped gives 1 - 1 = 0, so the first item went
    // with its take; kept gives 2 - 1 = 1, the item now under its new name.
    ASSERT_EQ(m_rig->wave->List().Count(), c.itemsAfter - 1);
    if (c.keptAs) {
        char item[146] = "";
        m_rig->wave->List().GetItemText(0, item, sizeof item);
        EXPECT_STREQ(item, c.keptAs) << "the list names the kept take";
        EXPECT_TRUE(DosFileExists(c.keptAs));
    }
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    m_desktop.Advance(500);
    PressButton(panel, IDC_STOP, CN_RELEASED);
    EXPECT_EQ(m_rig->wave->List().Count(), c.itemsAfter);
    // The second take gets a temporary file of its own and does not go on in the first one's.
    EXPECT_STRNE(m_rig->wave->Engine().CurrentFileName(), first.c_str());
    // The second take is unsaved too, so closing asks once more and needs its own answer.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    Close();
}

INSTANTIATE_TEST_SUITE_P(Choices, WaveSecondTakeTest,
    ::testing::Values(SecondTake { "dropped", nullptr, 1 }, SecondTake { "kept", "C:\\FIRST.WAV", 2 }));

// The rack is switched off with its Power button while the wave unit holds a take.
struct RackOff {
    const char* what;
    bool recording; // the take is still being recorded
    // The button that answers the question, as a message box ID.
    int answer;
    // Empty where the answer leads to no file dialog; the test then also skips the check of the
    // saved file.
    FileDialogScript dialog;
    // Whether the frame window goes away. Only cancelling the question keeps it.
    bool closes;
};

// gtest finds this by argument lookup and prints the case by its description when a test fails,
// instead of by its raw bytes.
void PrintTo(const RackOff& c, std::ostream* out) { *out << c.what; }

class WaveRackOffTest : public WaveRecordTest, public ::testing::WithParamInterface<RackOff> { };

// The same question must come up whether the take is finished or still running, and each answer
// must leave the disk and the rack in a definite state.
TEST_P(WaveRackOffTest, TheTakesUserDecidesAndNoTemporaryFileIsLeft)
{
    const RackOff& c = GetParam();
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(samples) });
    ASSERT_TRUE(StartWithTheWaveUnit());
    // ClickButton does take virtual time, which is where the 1050 ms of kClickedTakeMs come from.
    ClickButton(3, IDC_RECORD);
    ClickButton(3, IDC_PLAY);
    ASSERT_EQ(State(), RAKS_RECORDING);
    // Without this click Power itself has to end the take. Either way the third click ends it, so
    // both kinds of take have the same length.
    if (!c.recording)
        ClickButton(3, IDC_STOP);
    m_desktop.QueueMessageBoxAnswer(c.answer);
    if (!c.dialog.empty())
        QueueFileDialogScript(c.dialog);
    ClickButton(0, kPower); // as long after the start of the take as Stop would be
    // The result is not checked here because in the cancelled case the frame stays and the wait
    // just runs its 1000 ms out. The assertion on closes below judges both outcomes.
    RunUntil([this] { return !IsWindow(m_frame); }, 1000);
    EXPECT_EQ(BoxTexts(m_desktop), std::vector<std::string> { kTakeQuestion }) << c.what;
    ASSERT_EQ(IsWindow(m_frame) != FALSE, !c.closes) << c.what;
    // After a cancel the one temporary file is the take itself, still waiting for its user.
    EXPECT_EQ(TemporaryFiles(m_desktop).size(), c.closes ? 0u : 1u) << c.what;
    if (!c.dialog.empty()) {
        // Both cases with a dialog choose this name. The file must hold 23152 frames, even if the
        // recording was cut off by Power.
        EXPECT_EQ(ReadDosFile("C:\\TAKE.WAV"), ExpectedTakeFile(FirstMs(samples, kClickedTakeMs)));
    }
    // What follows applies to the cancelled question alone.
    if (c.closes)
        return;
    // Kept: the unit is stopped, with the take on its list, and the next Power asks again.
    EXPECT_EQ(State(), RAKS_STOPPED);
    EXPECT_EQ(m_rig->wave->List().Count(), 1);
    // The cancel settled nothing about the take, so this second Power needs an answer again. With
    // No, the frame closes and the file goes.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    ClickButton(0, kPower);
    EXPECT_TRUE(RunUntil([this] { return !IsWindow(m_frame); }, 1000));
    EXPECT_EQ(TemporaryFiles(m_desktop).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, WaveRackOffTest,
    ::testing::Values(RackOff { "a stopped take dropped", false, IDNO, {}, true },
        RackOff { "a take being recorded dropped", true, IDNO, {}, true },
        RackOff { "a take being recorded kept", true, IDYES, { ChooseFile("C:\\TAKE.WAV") }, true },
        RackOff { "a stopped take kept", false, IDYES, { ChooseFile("C:\\TAKE.WAV") }, true },
        RackOff { "a take being recorded, the question cancelled", true, IDCANCEL, {}, false }));

// Edit shows the engine's window, which names the take and saves it under a name.
TEST_F(WaveRecordTest, TheEnginesWindowSavesTheTakeAndTheUnitThenClosesWithoutAQuestion)
{
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(samples) });
    ASSERT_TRUE(StartWithTheWaveUnit());
    // Three clicks in a row make a take of kClickedTakeMs, the length that the saved file is
    // compared with.
    ClickButton(3, IDC_RECORD);
    ClickButton(3, IDC_PLAY);
    ClickButton(3, IDC_STOP);
    const std::string take = m_rig->wave->Engine().CurrentFileName();
    ASSERT_TRUE(DosFileExists(take.c_str()));

    ClickButton(3, IDC_EDIT);
    // The engine has a window of its own, so its controls are reached through this handle and not
    // through the unit's panel.
    HWND engine = m_rig->wave->Engine().SlaveWindow();
    ASSERT_TRUE(IsWindowVisible(engine));
    EXPECT_EQ(GetActiveWindow(), engine);
    char name[146] = "";
    GetWindowText(GetDlgItem(engine, fonotek::IDC_FONOTEK_FILE), name, sizeof name);
    EXPECT_STREQ(name, "(Untitled)");
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("brisanta-fonotek-take.png").c_str()));
    // The steps run in order while the dialog is open: first the picture, then the choice that
    // closes it.
    QueueFileDialogScript({ platform::testing::SaveScreenshotStep(
                                platform::testing::ScreenshotPath("brisanta-fonotek-saveas.png")),
        ChooseFile("C:\\KEPT.WAV") });
    m_desktop.ClickMiddleOf(GetDlgItem(engine, fonotek::IDC_FONOTEK_SAVEAS));
    // The time for the click to be carried out and the messages it causes to be handled, before
    // the window's text is read again.
    m_desktop.Advance(50);
    m_desktop.RunUntilIdle();
    GetWindowText(GetDlgItem(engine, fonotek::IDC_FONOTEK_FILE), name, sizeof name);
    EXPECT_STREQ(name, "C:\\KEPT.WAV");
    EXPECT_EQ(ReadDosFile("C:\\KEPT.WAV"), ExpectedTakeFile(FirstMs(samples, kClickedTakeMs)));

    // No answer is queued for this close on purpose: a saved take must raise no box, and the empty
    // list of boxes below proves it.
    ClickButton(3, kPower);
    EXPECT_FALSE(UnitPanel(3)) << "the unit closed";
    EXPECT_TRUE(BoxTexts(m_desktop).empty()) << "the take was saved: nothing to ask";
    // Saving gave the take a file under its new name; once the unit has closed, the temporary one
    // must be gone as well.
    EXPECT_FALSE(DosFileExists(take.c_str()));
    EXPECT_EQ(TemporaryFiles(m_desktop).size(), 0u);
    Close();
}

// The names in C:\ (the root of the test's drive).
std::vector<std::string> FilesOnC(const platform::testing::TestDesktop& desktop)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(desktop.DriveC()))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to let two listings be
    // compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

// A disk with room for less than the take: Save As from the engine's window fails under a new name
// and over a file already there, and each time leaves the disk as it was and the take to save again.
TEST_F(WaveRecordTest, ASaveAsThatFillsTheDiskLeavesTheOldFileAndTheTakeToSaveElsewhere)
{
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(samples) });
    ASSERT_TRUE(StartWithTheWaveUnit());
    // 100 ms is 2205 frames, 8820 bytes of samples, much shorter than the take, so a replaced or
    // cut file cannot pass for the old one.
    const std::vector<uint8_t> old = ExpectedTakeFile(FirstMs(samples, 100));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the panel or the test reads the file.
    std::ofstream(m_desktop.DriveC() / "old.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    ClickButton(3, IDC_RECORD);
    ClickButton(3, IDC_PLAY);
    ClickButton(3, IDC_STOP);
    const std::string take = m_rig->wave->Engine().CurrentFileName();
    const std::vector<uint8_t> taken = ExpectedTakeFile(FirstMs(samples, kClickedTakeMs));
    // Makes sure the take itself is whole before the disk fills, so that a later difference can
    // only come from the failed saves.
    ASSERT_EQ(ReadDosFile(take.c_str()), taken);
    ClickButton(3, IDC_EDIT);
    HWND engine = m_rig->wave->Engine().SlaveWindow();
    ASSERT_TRUE(IsWindowVisible(engine));
    // Listed after the take is on disk and the engine's window is open, so the failed saves are
    // all that comes between this listing and the next.
    const std::vector<std::string> before = FilesOnC(m_desktop);
    const auto fileShown = [engine] {
        char name[146] = "";
        GetWindowText(GetDlgItem(engine, fonotek::IDC_FONOTEK_FILE), name, sizeof name);
        return std::string(name);
    };
    // Runs one whole Save As. The script is queued before the click that opens the dialog, and on
    // return the save has succeeded or failed.
    const auto saveAs = [&](const char* name) {
        QueueFileDialogScript({ ChooseFile(name) });
        m_desktop.ClickMiddleOf(GetDlgItem(engine, fonotek::IDC_FONOTEK_SAVEAS));
        m_desktop.Advance(50);
        m_desktop.RunUntilIdle();
    };

    {
        // Room for the old file, not for the take.
        const platform::testing::FileSizeLimit full(taken.size() / 2);
        // Half the take is at least 46304 bytes, more than the old file needs and too little for
        // the new one. The limit ends with this block; if it were not in force, the saves would
        // succeed and the test would show nothing.
        ASSERT_TRUE(full.Set());
        saveAs("C:\\NEW.WAV");
        // Queued only after the first save is over, so that its error box cannot use up the answer
        // meant for the question about replacing.
        m_desktop.QueueMessageBoxAnswer(IDYES); // replace it
        saveAs("C:\\OLD.WAV");
    }
    // The order matters: the question comes before the write is tried, and the error follows
    // although the user agreed to replace the file.
    EXPECT_EQ(BoxTexts(m_desktop),
        (std::vector<std::string> { "Disk Error writing file C:\\NEW.WAV.",
            "C:\\OLD.WAV already exists.\nDo you want to replace it?", "Disk Error writing file C:\\OLD.WAV." }));
    EXPECT_EQ(ReadDosFile("C:\\OLD.WAV"), old) << "the old recording is as it was";
    // The listing would show a partly written NEW.WAV or any helper file left by the replacement.
    EXPECT_EQ(FilesOnC(m_desktop), before) << "no file, whole or in part, is left beside it";
    EXPECT_EQ(fileShown(), "(Untitled)");
    EXPECT_EQ(ReadDosFile(take.c_str()), taken) << "the take waits for another try";

    // The limit is gone by now, and the same take can be saved without recording it again.
    saveAs("C:\\KEPT.WAV");
    EXPECT_EQ(fileShown(), "C:\\KEPT.WAV");
    EXPECT_EQ(ReadDosFile("C:\\KEPT.WAV"), taken);
    // The three earlier boxes are still on record, so the close is checked by an unchanged count
    // and not by an empty list.
    const size_t boxes = m_desktop.MessageBoxes().size();
    ClickButton(3, kPower);
    EXPECT_FALSE(UnitPanel(3)) << "the unit closed";
    EXPECT_EQ(m_desktop.MessageBoxes().size(), boxes) << "the take was saved: nothing to ask";
    EXPECT_EQ(TemporaryFiles(m_desktop).size(), 0u);
    Close();
}

// A reason why recording cannot start. openError matters only when device is true, and box is the
// full text the user gets to see.
struct PanelFailure {
    const char* what;
    bool device;
    MMRESULT openError;
    const char* box;
};

class WaveRecordFailureTest : public WaveRecordTest, public ::testing::WithParamInterface<PanelFailure> { };

TEST_P(WaveRecordFailureTest, RecordShowsTheStopAndThePanelGoesOn)
{
    // With no devices set, the desktop is left without a wave input, which is the first case.
    if (GetParam().device)
        m_desktop.Sound().SetWaveInDevices(
            { ScriptedInput(ScriptedSamples(kTakeBytesPerSecond), GetParam().openError) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);
    // The failure shows at Record already, when the engine is armed, and not only when Play would
    // start the take.
    ClickButton(3, IDC_RECORD);
    EXPECT_EQ(BoxTexts(m_desktop), std::vector<std::string> { GetParam().box }) << "the engine says why";
    EXPECT_EQ(State(), RAKS_STOPPED) << GetParam().what;
    EXPECT_EQ(m_rig->wave->TransportPart().BlinkTimer(), 0u);
    EXPECT_TRUE(IsWindowEnabled(m_frame));
    // If Record had left the unit armed, Play would start a recording here. With the list empty
    // there is nothing to play either, so the unit stays stopped.
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED);
    EXPECT_EQ(m_rig->wave->List().Count(), 0);
    Command(970);
    // The component order named only unit 3, so unit 1 can have come only from the command just
    // sent.
    EXPECT_TRUE(UnitPanel(1)) << "the panel still takes commands";
    Close();
    EXPECT_FALSE(IsWindow(m_frame));
}

INSTANTIATE_TEST_SUITE_P(Inputs, WaveRecordFailureTest,
    ::testing::Values(
        PanelFailure { "no input device", false, MMSYSERR_NOERROR,
            "Cannot record: there is no wave input device to record from." },
        PanelFailure { "the input will not open", true, MMSYSERR_ALLOCATED,
            "Cannot record: the wave input device cannot be opened.\nAnother program may be using it." }));

TEST_F(WaveRecordTest, AnEngineEndedMidTakeLeavesTheStopAndTheNextRecordStartsANewOne)
{
    m_desktop.Sound().SetWaveInDevices({ ScriptedInput(ScriptedSamples(3 * kTakeBytesPerSecond)) });
    HWND panel = StartWithTheWaveUnit();
    ASSERT_TRUE(panel);
    PressButton(panel, IDC_RECORD, CN_RELEASED);
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    ASSERT_EQ(State(), RAKS_RECORDING);
    m_desktop.Advance(500);
    // Window and task are read while the engine lives; after its end the handle could no longer
    // lead to the task.
    HWND engine = m_rig->wave->Engine().SlaveWindow();
    const HTASK engineTask = GetWindowTask(engine);
    EXPECT_TRUE(TerminateApp(engineTask));
    // The panel finds out about the ended engine on its own: no button is pressed between the
    // termination and this wait.
    ASSERT_TRUE(RunUntil([this] { return State() == RAKS_STOPPED; }, 1000)) << "the panel shows the stop";
    // The door was running during the take and has to come back to its resting picture, or it
    // would go on moving with nothing behind it.
    EXPECT_EQ(m_rig->doors->State(kWaveDoor), DoorState::kShown);
    EXPECT_TRUE(IsWindowEnabled(m_frame));

    PressButton(panel, IDC_RECORD, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STANDBY);
    // Compared by task, since the old engine's task is gone and Record has to start another one.
    EXPECT_NE(GetWindowTask(m_rig->wave->Engine().SlaveWindow()), engineTask) << "a new engine program records";
    PressButton(panel, IDC_PLAY, CN_RELEASED);
    m_desktop.Advance(500);
    PressButton(panel, IDC_STOP, CN_RELEASED);
    EXPECT_EQ(State(), RAKS_STOPPED);
    // Just the new take is listed; the one cut off by the engine's end left no item.
    EXPECT_EQ(m_rig->wave->List().Count(), 1);
    m_desktop.QueueMessageBoxAnswer(IDNO);
    Close();
}

} // namespace
