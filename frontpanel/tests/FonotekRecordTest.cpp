// The wave engine program recording for a master of its own: takes from the scripted wave input
// into temporary wave files, the input's calls in their order, pausing, the take's limit, and each
// failure a test can script (no input, an input that will not open, a master that refuses, a
// temporary folder that cannot be written, a full disk), none of which leaves a take half made. A
// take stays until its user, asked at its close, at the engine's end or at the session's end,
// saves it under a name or drops it; then no temporary file is left.

#include "EngineWindow.h"
#include "RecordingTestSupport.h"
#include "WaveFile.h"

#include "protocol/SlaveProtocol.h"

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace frontpanel::testing;
using platform::testing::ChooseFile;
using platform::testing::FileDialogScript;
using platform::testing::QueueFileDialogScript;
using platform::testing::WaveInCall;
using ::testing::ElementsAre;

namespace {

// One message from the engine, with its wParam split into code and slot. The lParam is kept raw;
// where it points to a status or a path, the window procedure copies the contents at once, and
// tests read those copies instead.
struct Notice {
    uint8_t code;
    uint8_t slot;
    LPARAM lParam;
};

// The test plays the master. Its window receives the engine's notices, and Command sends requests
// the other way to the window the engine named in its hello. Sound input, files, dialogs and time
// belong to the simulated desktop, so nothing moves on until a test sends a command or runs the
// desktop.
class FonotekRecordTest : public ::testing::Test {
protected:
    // Stands for "the engine's window no longer exists".
    static constexpr LPARAM kGone = -1;

    FonotekRecordTest()
    {
        // The window procedure is a static function, so this pointer is its only way to the
        // fixture. It is set before the window is created, because creating a window already sends
        // messages.
        s_current = this;
        // Windows gives the same number to every program that registers the same name, which is
        // how master and engine come to share one message.
        m_message = RegisterWindowMessage(kSlaveMessageName);
        WNDCLASS windowClass {};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = "FonotekTestMaster";
        RegisterClass(&windowClass);
        m_master = CreateWindow(
            "FonotekTestMaster", "master", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~FonotekRecordTest() override
    {
        // Scripts a failed test did not use are removed, so that none can answer a dialog opened
        // while the engine shuts down.
        platform::testing::ClearFileDialogScripts();
        // A take left is dropped, so that the engine ends.
        m_desktop.QueueMessageBoxAnswer(IDNO);
        // Some tests have already ended the engine, and then there is no window to ask.
        if (IsWindow(m_slave))
            Command(RAK_QUIT);
        DestroyWindow(m_master);
        // Cleared only after the window is destroyed; from then on the procedure would hand
        // messages to DefWindowProc.
        s_current = nullptr;
    }

    void Script(const char* key, const char* value) { WritePrivateProfileString("Script", key, value, "FONOTEK.INI"); }
    // Installs one scripted input. A test that does not call this runs with no wave input device
    // at all.
    void Input(std::vector<uint8_t> samples, MMRESULT openError = MMSYSERR_NOERROR)
    {
        m_desktop.Sound().SetWaveInDevices({ ScriptedInput(std::move(samples), openError) });
    }

    void StartEngine()
    {
        // The engine learns its master from the command line: the window handle is passed as a
        // decimal number.
        const std::string line = "FONOTEK /Slave:" + std::to_string(m_master.value) + " /Async2";
        // WinExec reports success with a value above 31. The hello has to be there by the time it
        // returns, since the next line looks for it without running the desktop.
        ASSERT_GE(WinExec(line.c_str(), SW_HIDE), 32u);
        ASSERT_FALSE(m_notices.empty());
        ASSERT_EQ(m_notices[0].code, RAKN_HELLO);
        // The hello carries the engine's window in its low word; the commands below go there.
        m_slave = HWND(LOWORD(static_cast<uint64_t>(m_notices[0].lParam)));
        ASSERT_TRUE(IsWindow(m_slave));
        // Command relies on deferred answers that come back with a slot, so the tests go on only
        // if the engine confirms this protocol.
        ASSERT_EQ(SlaveResult(SendMessage(m_slave, m_message, SlaveWParam(RAK_QUERYASYNC), 0)), RAKR_ASYNC2);
    }

    // Sends a command and, when it is deferred, runs the desktop until its completion comes.
    LPARAM Command(uint8_t code, LPARAM lParam = 0)
    {
        if (!IsWindow(m_slave))
            return kGone;
        // The completion notice repeats this number, which is how the answer is matched to its
        // command.
        const uint8_t slot = 3;
        const LRESULT answer = SendMessage(m_slave, m_message, SlaveWParam(code, slot), lParam);
        if (SlaveResult(answer) != RAKR_PENDING)
            return answer;
        // Taken after the send, so that the search covers new notices only and cannot mistake an
        // earlier command's completion, which used the same slot, for this one.
        const size_t before = m_notices.size();
        LPARAM result = kGone;
        // Waits up to 5000 ms of the desktop's own time. It also ends when the engine's window
        // disappears, as after a quit; the result is then kGone unless the completion came first.
        const bool done = m_desktop.RunUntil(
            [&] {
                for (size_t i = before; i < m_notices.size(); ++i) {
                    if (m_notices[i].code == RAKN_DONE && m_notices[i].slot == slot) {
                        result = m_notices[i].lParam;
                        return true;
                    }
                }
                return !IsWindow(m_slave);
            },
            m_desktop.ElapsedMs() + 5000);
        EXPECT_TRUE(done) << "command " << int(code) << " was not completed";
        return result;
    }
    // The path travels as a bare pointer in lParam. Command returns only after the completion or
    // the wait's end, so a caller's temporary string normally outlives its use.
    LPARAM Command(uint8_t code, const char* path) { return Command(code, reinterpret_cast<LPARAM>(path)); }

    void RunFor(uint64_t ms)
    {
        // The condition is never true, so the desktop runs for the whole time given.
        m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + ms);
    }
    // Standby, then recording.
    void StartTake()
    {
        EXPECT_EQ(Command(RAK_RECORD), RAKS_STANDBY);
        EXPECT_EQ(Command(RAK_PLAY), RAKS_RECORDING);
    }
    // Records `ms` and stops; the take's file as announced, or "".
    std::string RecordFor(uint64_t ms)
    {
        StartTake();
        RunFor(ms);
        EXPECT_EQ(Command(RAK_STOP), RAKS_STOPPED);
        // The file notice arrives while the stop command is being carried out, so the newest name
        // is that of this take. An empty list means no file was announced.
        return m_recordFiles.empty() ? std::string() : m_recordFiles.back();
    }
    std::vector<WaveInCall> InputCalls()
    {
        std::vector<WaveInCall> calls;
        // Drops the times and keeps the order, which is what most comparisons here are about.
        for (const auto& event : m_desktop.Sound().WaveInEvents())
            calls.push_back(event.call);
        return calls;
    }
    size_t Count(uint8_t code) const
    {
        return static_cast<size_t>(
            std::count_if(m_notices.begin(), m_notices.end(), [&](const Notice& n) { return n.code == code; }));
    }
    // A wave file on C: in the take's format.
    std::string WaveOnC(const char* name, const std::vector<uint8_t>& samples)
    {
        const std::vector<uint8_t> bytes = ExpectedTakeFile(samples);
        // Written straight to the host folder behind drive C:, without the engine or its file code
        // taking part.
        std::ofstream(m_desktop.DriveC() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return std::string("C:\\") + name;
    }

    platform::testing::TestDesktop m_desktop;
    HWND m_master;
    HWND m_slave;
    UINT m_message = 0;
    std::vector<Notice> m_notices;
    std::vector<SlaveStatus> m_statuses;
    std::vector<std::string> m_recordFiles;
    // What the master replies when asked whether a recording may start. 1 allows it; the refusal
    // case uses 2.
    LRESULT m_recordAnswer = 1;

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        FonotekRecordTest* self = s_current;
        if (!self || message != self->m_message)
            return DefWindowProc(hwnd, message, wParam, lParam);
        // Stored before the code is looked at, so that Count and Command find notices the switch
        // has no case for.
        self->m_notices.push_back({ SlaveCode(wParam), SlaveSlot(wParam), lParam });
        switch (SlaveCode(wParam)) {
        case RAKN_STATUS:
            // Copied while the message is being handled, so a test can look at it after the engine
            // has gone on.
            self->m_statuses.push_back(*reinterpret_cast<const SlaveStatus*>(lParam));
            return 1;
        case RAKN_RECORDFILE:
            self->m_recordFiles.emplace_back(reinterpret_cast<LPCSTR>(lParam));
            return 1;
        case RAKN_RECORDREQUEST:
            // The reply goes back as the return value of the engine's own send, so a test must set
            // it before it sends RAK_RECORD.
            return self->m_recordAnswer;
        default:
            return 1;
        }
    }
    static inline FonotekRecordTest* s_current = nullptr;
};

TEST_F(FonotekRecordTest, RecordsATakeIntoATemporaryWaveFileWhileReportingItsGrowingPosition)
{
    // Three seconds of input for a two-second take: the third second must not turn up in the file.
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    EXPECT_EQ(Command(RAK_RECORD), RAKS_STANDBY);
    EXPECT_EQ(Count(RAKN_RECORDREQUEST), 1u) << "the master is asked before standby";
    EXPECT_EQ(Command(RAK_GETSTATE), RAKS_STANDBY);
    // Half a second of standby must use up no input, since the file is expected to begin with the
    // very first sample.
    RunFor(500);
    EXPECT_EQ(Command(RAK_GETPOSITION, -1), 0) << "nothing is recorded in standby";
    EXPECT_EQ(Command(RAK_PLAY), RAKS_RECORDING);

    RunFor(1000);
    // 1500 ms have passed since standby, but only the 1000 ms since RAK_PLAY count.
    EXPECT_EQ(Command(RAK_GETPOSITION, -1), 1);
    ASSERT_FALSE(m_statuses.empty());
    EXPECT_EQ(m_statuses.back().state, RAKS_RECORDING);
    EXPECT_EQ(m_statuses.back().seconds, 1);
    EXPECT_GT(m_statuses.back().levels[0], m_statuses.back().levels[1]) << "the right channel is half as loud";
    EXPECT_GT(m_statuses.back().levels[1], 0);
    RunFor(1000);
    EXPECT_EQ(Command(RAK_STOP), RAKS_STOPPED);

    ASSERT_EQ(m_recordFiles.size(), 1u);
    // The name follows the pattern of Windows temporary files: a prefix, four hexadecimal digits
    // and .TMP, in the TEMP folder.
    EXPECT_THAT(m_recordFiles[0], ::testing::MatchesRegex(R"(C:\\TEMP\\~FON[0-9A-F]{4}\.TMP)"));
    const std::vector<uint8_t> twoSeconds(samples.begin(), samples.begin() + 2 * kTakeBytesPerSecond);
    EXPECT_EQ(ReadDosFile(m_recordFiles[0].c_str()), ExpectedTakeFile(twoSeconds));
    EXPECT_EQ(m_statuses.back().state, RAKS_STOPPED);
    EXPECT_EQ(Command(RAK_GETSTATE), RAKS_STOPPED);

    // The take is the engine's clip now: it plays and saves.
    const std::string kept = "C:\\KEPT.WAV";
    EXPECT_EQ(Command(RAK_SAVE, kept.c_str()), 1);
    EXPECT_EQ(ReadDosFile(kept.c_str()), ExpectedTakeFile(twoSeconds));
    EXPECT_EQ(Command(RAK_PLAY), RAKS_PLAYING);
}

TEST_F(FonotekRecordTest, TheInputIsStoppedBeforeItIsResetSoTheBufferBeingFilledKeepsWhatItGot)
{
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    const uint64_t start = m_desktop.ElapsedMs();
    // Each buffer holds 100 ms, so the stop comes while the third is half full. Its 50 ms are the
    // part that would be lost if the input were reset without being stopped first.
    const std::string take = RecordFor(250); // two buffers and half of the third
    const auto& events = m_desktop.Sound().WaveInEvents();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_THAT(InputCalls(),
        ElementsAre(WaveInCall::Open, WaveInCall::Start, WaveInCall::Stop, WaveInCall::Reset, WaveInCall::Close));
    // The stop reaches the input at 250 ms, when the command came, and not at the next buffer's
    // end at 300 ms.
    EXPECT_EQ(events[2].ms, start + 250);
    // A quarter of a second is 5,512.5 sample frames: the half frame is not a sample yet.
    const std::vector<uint8_t> quarter(samples.begin(), samples.begin() + 5512 * 4);
    // A frame is 4 bytes, so 5,512 whole frames make 22,048 bytes of samples.
    EXPECT_EQ(ReadDosFile(take.c_str()), ExpectedTakeFile(quarter));
}

TEST_F(FonotekRecordTest, PauseHoldsTheTakeInStandbyAndPlayGoesOnWithIt)
{
    const std::vector<uint8_t> samples = ScriptedSamples(2 * kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    StartTake();
    RunFor(500);
    // The command answers RAKS_PAUSED, but the state asked for afterwards is RAKS_STANDBY, the
    // same as before recording began.
    EXPECT_EQ(Command(RAK_PAUSE), RAKS_PAUSED);
    EXPECT_EQ(Command(RAK_GETSTATE), RAKS_STANDBY);
    RunFor(1000);
    EXPECT_EQ(Command(RAK_PLAY), RAKS_RECORDING);
    RunFor(500);
    EXPECT_EQ(Command(RAK_STOP), RAKS_STOPPED);
    // A pause is a Stop without Reset or Close: the input stays open, and the next RAK_PLAY only
    // starts it again.
    EXPECT_THAT(InputCalls(),
        ElementsAre(WaveInCall::Open, WaveInCall::Start, WaveInCall::Stop, WaveInCall::Start, WaveInCall::Stop,
            WaveInCall::Reset, WaveInCall::Close));
    ASSERT_EQ(m_recordFiles.size(), 1u);
    // Two stretches of 500 ms make one second of sound; the 1000 ms of pause between them add
    // nothing.
    const std::vector<uint8_t> second(samples.begin(), samples.begin() + kTakeBytesPerSecond);
    EXPECT_EQ(ReadDosFile(m_recordFiles[0].c_str()), ExpectedTakeFile(second)) << "the pause left no gap";
}

TEST_F(FonotekRecordTest, RecordInStandbyLeavesItAndAnEmptyStandbyLeavesNoTake)
{
    Input(ScriptedSamples(kTakeBytesPerSecond));
    StartEngine();
    EXPECT_EQ(Command(RAK_RECORD), RAKS_STANDBY);
    // A second RAK_RECORD works as a switch and leaves standby, just as RAK_STOP does two lines
    // below.
    EXPECT_EQ(Command(RAK_RECORD), RAKS_STOPPED);
    EXPECT_EQ(Command(RAK_RECORD), RAKS_STANDBY);
    EXPECT_EQ(Command(RAK_STOP), RAKS_STOPPED);
    EXPECT_EQ(Count(RAKN_RECORDFILE), 0u);
    // No Start appears, since nothing was recorded, and each Open is matched by a Reset and a
    // Close, so the device is free again after either way out.
    EXPECT_THAT(InputCalls(),
        ElementsAre(WaveInCall::Open, WaveInCall::Reset, WaveInCall::Close, WaveInCall::Open, WaveInCall::Reset,
            WaveInCall::Close));
}

TEST_F(FonotekRecordTest, NoTakeStartsOverPlayingAndNothingOpensOverATake)
{
    Input(ScriptedSamples(kTakeBytesPerSecond));
    StartEngine();
    const std::string song = WaveOnC("SONG.WAV", ScriptedSamples(2 * kTakeBytesPerSecond));
    EXPECT_EQ(Command(RAK_OPEN, song.c_str()), 1);
    EXPECT_EQ(Command(RAK_PLAY), RAKS_PLAYING);
    // The answer is the state that goes on unchanged. The refusal comes before the master is asked
    // and before the input is touched, as the next two checks show.
    EXPECT_EQ(Command(RAK_RECORD), RAKS_PLAYING);
    EXPECT_EQ(Count(RAKN_RECORDREQUEST), 0u);
    EXPECT_TRUE(InputCalls().empty());

    // From a pause the take replaces the paused song.
    EXPECT_EQ(Command(RAK_PAUSE), RAKS_PAUSED);
    EXPECT_EQ(Command(RAK_RECORD), RAKS_STANDBY);
    EXPECT_EQ(Command(RAK_PLAY), RAKS_RECORDING);
    EXPECT_EQ(Command(RAK_RECORD), RAKS_RECORDING);
    // While a take runs, opening and saving answer 0, and RAK_RECORD and RAK_FORWARD only report
    // that recording goes on.
    EXPECT_EQ(Command(RAK_OPEN, song.c_str()), 0) << "the take would be put aside";
    EXPECT_EQ(Command(RAK_SAVE, "C:\\EARLY.WAV"), 0);
    EXPECT_EQ(Command(RAK_FORWARD, 1), RAKS_RECORDING);
    RunFor(300);
    EXPECT_EQ(Command(RAK_STOP), RAKS_STOPPED);
    // The refused commands have not split the take: one file is announced for the whole of it.
    EXPECT_EQ(Count(RAKN_RECORDFILE), 1u);
}

constexpr const char* kNoInputBox = "Cannot record: there is no wave input device to record from.";
constexpr const char* kBusyInputBox = "Cannot record: the wave input device cannot be opened.\n"
                                      "Another program may be using it.";

// One way a recording can fail to start, with the input calls and the message boxes it should
// leave behind.
struct RefusedStart {
    const char* what;
    bool device;
    MMRESULT openError;
    LRESULT masterAnswer;
    std::vector<WaveInCall> calls;
    std::vector<std::string> boxes; // why, when the engine says it
};

class FonotekRefusedRecordTest : public FonotekRecordTest, public ::testing::WithParamInterface<RefusedStart> { };

TEST_P(FonotekRefusedRecordTest, RecordAnswersStoppedAndLeavesNoInputOpen)
{
    const RefusedStart& c = GetParam();
    if (c.device)
        Input(ScriptedSamples(kTakeBytesPerSecond), c.openError);
    // Set before the engine is started, so that it is in place when RAK_RECORD makes the engine
    // ask.
    m_recordAnswer = c.masterAnswer;
    StartEngine();
    EXPECT_EQ(Command(RAK_RECORD), RAKS_STOPPED) << c.what;
    ASSERT_EQ(BoxTexts(m_desktop), c.boxes) << c.what;
    if (!c.boxes.empty()) {
        // The box belongs to the engine's window and not to the master's.
        EXPECT_EQ(m_desktop.MessageBoxes()[0].owner, m_slave);
        EXPECT_EQ(m_desktop.MessageBoxes()[0].style, UINT { MB_ICONEXCLAMATION | MB_OK });
    }
    EXPECT_EQ(Command(RAK_GETSTATE), RAKS_STOPPED);
    EXPECT_EQ(Command(RAK_PLAY), RAKS_STOPPED) << "nothing to play, nothing to record";
    RunFor(500);
    EXPECT_EQ(Count(RAKN_RECORDFILE), 0u);
    // Compared after another 500 ms, so an input opened late would show up too.
    EXPECT_EQ(InputCalls(), c.calls);
    // There is no take to decide about, so the engine quits at once and no answer has to be
    // queued.
    EXPECT_EQ(Command(RAK_QUIT), 1);
}

// The last case shows the order of the start: the input is opened before the master is asked, so a
// refusal has to reset and close it. A failed open leaves no event, hence the empty lists above.
// The engine shows a box for trouble with the device but stays silent when the master refuses.
INSTANTIATE_TEST_SUITE_P(Failures, FonotekRefusedRecordTest,
    ::testing::Values(RefusedStart { "no input device", false, MMSYSERR_NOERROR, 1, {}, { kNoInputBox } },
        RefusedStart { "the device will not open", true, MMSYSERR_ALLOCATED, 1, {}, { kBusyInputBox } },
        RefusedStart { "the master refuses", true, MMSYSERR_NOERROR, 2,
            { WaveInCall::Open, WaveInCall::Reset, WaveInCall::Close }, {} }));

TEST_F(FonotekRecordTest, ATakeThatCannotBeWrittenToATemporaryFileStaysTheClipForSave)
{
    // A file where the temporary folder should be: nothing can be written there.
    std::filesystem::remove_all(m_desktop.DriveC() / "TEMP");
    std::ofstream(m_desktop.DriveC() / "TEMP") << "in the way";
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    // Stopping still succeeds, which RecordFor checks; only the announcement of a file is missing.
    EXPECT_EQ(RecordFor(500), "");
    EXPECT_EQ(Count(RAKN_RECORDFILE), 0u) << "no file is announced that does not exist";
    // Two saves fail before one succeeds: a failed save must not use up the clip, because here it
    // is the only copy of the take.
    EXPECT_EQ(Command(RAK_SAVE, "Z:\\DEV\\FULL"), 0) << "a full disk";
    EXPECT_EQ(Command(RAK_SAVE, "C:\\NO\\SUCH\\TAKE.WAV"), 0) << "a folder that does not exist";
    EXPECT_EQ(Command(RAK_SAVE, "C:\\TAKE.WAV"), 1);
    const std::vector<uint8_t> half(samples.begin(), samples.begin() + kTakeBytesPerSecond / 2);
    EXPECT_EQ(ReadDosFile("C:\\TAKE.WAV"), ExpectedTakeFile(half));
}

TEST_F(FonotekRecordTest, ASaveTheMasterAsksForOnAFullDiskLeavesTheDiskAsItWas)
{
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    const std::string take = RecordFor(500);
    const std::vector<uint8_t> taken = ReadDosFile(take.c_str());
    ASSERT_FALSE(taken.empty());
    // A tenth of a second of sound, much smaller than the take, so that replacing it needs more
    // room than the limit below gives.
    const std::string old = WaveOnC("OLD.WAV", ScriptedSamples(kTakeBytesPerSecond / 10));
    const std::vector<uint8_t> oldBytes = ReadDosFile(old.c_str());
    // Counts the entries in the root of C:, where both saves go, to find any file left behind by
    // them.
    const auto filesOnC = std::distance(std::filesystem::directory_iterator(m_desktop.DriveC()), {});
    {
        // Room for half of the take: each save can begin but not finish.
        const platform::testing::FileSizeLimit full(taken.size() / 2);
        ASSERT_TRUE(full.Set());
        EXPECT_EQ(Command(RAK_SAVE, old.c_str()), 0);
        EXPECT_EQ(Command(RAK_SAVE, "C:\\NEW.WAV"), 0);
    }
    EXPECT_EQ(ReadDosFile(old.c_str()), oldBytes) << "the file it would replace is as it was";
    EXPECT_FALSE(DosFileExists("C:\\NEW.WAV"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_desktop.DriveC()), {}), filesOnC)
        << "no part-written file is left";
    // The take's own temporary file is untouched too, so the take can still be saved once there is
    // room.
    EXPECT_EQ(ReadDosFile(take.c_str()), taken);
    EXPECT_EQ(Command(RAK_SAVE, old.c_str()), 1) << "with room again";
    EXPECT_EQ(ReadDosFile(old.c_str()), taken);
}

// The user's answer to the question about the take, and to the save dialog after Yes.
struct Decision {
    const char* what;
    int answer;
    // Empty where no save dialog should open, and then no script is queued.
    FileDialogScript dialog;
    bool diskFull; // the chosen file cannot be written
    bool kept; // in C:\MYTAKE.WAV
    bool refused; // the take stays undecided, in its temporary file
};

// googletest calls this to name the case in its messages; without it the struct would be printed
// as raw bytes.
void PrintTo(const Decision& d, std::ostream* out) { *out << d.what; }

// The take ends up in one of three ways: kept under a name, dropped, or undecided. kept and
// refused are therefore never both true. A save that fails counts as undecided, so a full disk
// does not cost the user the take.
const Decision kDecisions[] = {
    { "dropped", IDNO, {}, false, false, false },
    { "saved under a name", IDYES, { ChooseFile("C:\\MYTAKE.WAV") }, false, true, false },
    { "the question cancelled", IDCANCEL, {}, false, false, true },
    { "the save dialog cancelled", IDYES, { platform::testing::PressButton(IDCANCEL) }, false, false, true },
    { "the disk is full", IDYES, { ChooseFile("C:\\MYTAKE.WAV") }, true, false, true },
};

// Runs the same five decisions against each way a take can come to its end. A test queues the
// user's answers, sets off the event, then checks the question and the resulting file.
class FonotekDecisionTest : public FonotekRecordTest, public ::testing::WithParamInterface<Decision> {
protected:
    static constexpr size_t kTakeMs = 400;

    // The user will answer as the case says.
    void Answer()
    {
        m_desktop.QueueMessageBoxAnswer(GetParam().answer);
        if (!GetParam().dialog.empty())
            QueueFileDialogScript(GetParam().dialog);
        // A tenth of a second is 8,820 bytes, while the take's 400 ms need 35,280, so writing the
        // file fails partway.
        if (GetParam().diskFull)
            m_full.emplace(kTakeBytesPerSecond / 10); // room for part of the take
    }
    LPARAM Decide(uint8_t code)
    {
        // The question and the dialog run inside the command, so their answers must be queued
        // before it is sent.
        Answer();
        const LPARAM result = Command(code);
        // The limit is lifted before the caller goes on, so that it affects this one decision
        // only.
        m_full.reset();
        return result;
    }
    // The question came, with what followed it.
    void ExpectAsked()
    {
        ASSERT_FALSE(m_desktop.MessageBoxes().empty());
        // The first box of the test must be the question, which also shows that recording itself
        // raised none.
        const platform::testing::MessageBoxCall& question = m_desktop.MessageBoxes()[0];
        EXPECT_EQ(question.caption, "Fonotek");
        EXPECT_EQ(question.style, UINT { MB_ICONQUESTION | MB_YESNOCANCEL });
        EXPECT_EQ(question.owner, m_slave);
        std::vector<std::string> expected { kTakeQuestion };
        // The disk error follows the question, since the file is written only after Yes and a
        // chosen name.
        if (GetParam().diskFull)
            expected.emplace_back("Disk Error writing file C:\\MYTAKE.WAV.");
        EXPECT_EQ(BoxTexts(m_desktop), expected) << GetParam().what;
    }
    void ExpectKeptFile(const std::vector<uint8_t>& samples)
    {
        // At 400 ms this is 400 * 88,200 / 1000 = 35,280 bytes from the start of the input.
        const std::vector<uint8_t> kept(samples.begin(), samples.begin() + kTakeMs * kTakeBytesPerSecond / 1000);
        if (GetParam().kept)
            EXPECT_EQ(ReadDosFile("C:\\MYTAKE.WAV"), ExpectedTakeFile(kept)) << GetParam().what;
        else
            EXPECT_FALSE(DosFileExists("C:\\MYTAKE.WAV")) << GetParam().what << ": nothing, not even a part";
    }

    // Optional because the limit holds for as long as the object exists: emplace puts it in force,
    // and reset lifts it.
    std::optional<platform::testing::FileSizeLimit> m_full;
};

TEST_P(FonotekDecisionTest, ClosingATakeAsksItsUserAndKeepsOrDropsItAsTheyChose)
{
    const Decision& d = GetParam();
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    const std::string take = RecordFor(kTakeMs);
    ASSERT_FALSE(take.empty());
    const LPARAM result = Decide(RAK_CLOSEFILE);
    ExpectAsked();
    ExpectKeptFile(samples);
    if (d.kept) {
        // The result has two forms: 1 for dropped and 2 for undecided, or the address of the kept
        // file's path. An address lies above 0x10000, so it has to be told from the small codes
        // before it is read as a string.
        ASSERT_GT(static_cast<uint64_t>(result), 0x10000u) << d.what;
        EXPECT_STREQ(reinterpret_cast<LPCSTR>(result), "C:\\MYTAKE.WAV");
    } else {
        EXPECT_EQ(result, d.refused ? 2 : 1) << d.what;
    }
    // The temporary file lasts exactly as long as the take is undecided; a decision, whether to
    // keep or to drop, removes it.
    EXPECT_EQ(DosFileExists(take.c_str()), d.refused) << d.what;
    if (!d.refused)
        return;
    // Still there for the next close, which asks again.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    // This time the close names the take's file, and the question comes all the same.
    EXPECT_EQ(Command(RAK_CLOSEFILE, take.c_str()), 1);
    ASSERT_FALSE(BoxTexts(m_desktop).empty());
    EXPECT_EQ(BoxTexts(m_desktop).back(), kTakeQuestion);
    EXPECT_FALSE(DosFileExists(take.c_str()));
}

// The front panel's unit closes the engine while it records, without closing a file first.
TEST_P(FonotekDecisionTest, QuittingMidTakeStopsItAndAsksItsUser)
{
    const Decision& d = GetParam();
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    StartTake();
    RunFor(kTakeMs);
    const LPARAM result = Decide(RAK_QUIT);
    ExpectAsked();
    // True for an undecided take as well: the input is closed even where the engine then stays
    // open.
    EXPECT_EQ(InputCalls().back(), WaveInCall::Close) << "the take was stopped";
    ASSERT_FALSE(m_statuses.empty());
    EXPECT_EQ(m_statuses.back().state, RAKS_STOPPED) << "the master sees the stop";
    // 0 means that the engine stays because its user has not decided.
    EXPECT_EQ(result, d.refused ? 0 : 1) << d.what;
    // Gives the engine the chance to finish closing its window, which the next check depends on.
    m_desktop.RunUntilIdle();
    ASSERT_EQ(IsWindow(m_slave) != FALSE, d.refused) << d.what;
    ExpectKeptFile(samples);
    if (d.refused) {
        // Still there for the next quit, which asks again.
        m_desktop.QueueMessageBoxAnswer(IDNO);
        EXPECT_EQ(Command(RAK_QUIT), 1);
        ASSERT_FALSE(BoxTexts(m_desktop).empty());
        EXPECT_EQ(BoxTexts(m_desktop).back(), kTakeQuestion);
    }
    // Checked at the very end, after the second quit, so it holds for the undecided cases too.
    EXPECT_TRUE(TemporaryFiles(m_desktop).empty()) << d.what;
}

// The engine is asked with the other programs when the session ends.
TEST_P(FonotekDecisionTest, TheSessionEndsOnlyOnceTheTakesUserDecidedAndLeavesNoTemporaryFile)
{
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    ASSERT_FALSE(RecordFor(kTakeMs).empty());
    // The display is closed and the desktop left to settle first, so that the answers queued next
    // go to the engine's question at the session's end.
    m_desktop.CloseDisplay(m_desktop.ElapsedMs());
    m_desktop.RunUntilIdle();
    Answer();
    const bool ended = m_desktop.ServeSessionEnd();
    m_full.reset();
    ExpectAsked();
    EXPECT_EQ(ended, !GetParam().refused) << GetParam().what;
    // An undecided take keeps its one temporary file, and the session goes on. The fixture's
    // destructor then drops the take.
    EXPECT_EQ(TemporaryFiles(m_desktop).size(), GetParam().refused ? 1u : 0u) << GetParam().what;
    ExpectKeptFile(samples);
}

// Three tests times five decisions, fifteen in all.
INSTANTIATE_TEST_SUITE_P(Choices, FonotekDecisionTest, ::testing::ValuesIn(kDecisions));

TEST_F(FonotekRecordTest, ATakeSavedFromTheEnginesWindowIsKeptThereAndNothingIsAskedAtItsClose)
{
    const std::vector<uint8_t> samples = ScriptedSamples(kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    const std::string take = RecordFor(500);
    EXPECT_EQ(Command(RAK_SHOW), 1);
    ASSERT_TRUE(IsWindowVisible(m_slave));
    char name[146] = "";
    GetWindowText(GetDlgItem(m_slave, fonotek::IDC_FONOTEK_FILE), name, sizeof name);
    // A take has no name of its own, so the window shows "(Untitled)" and not the temporary file's
    // path.
    EXPECT_STREQ(name, "(Untitled)");
    HWND saveAs = GetDlgItem(m_slave, fonotek::IDC_FONOTEK_SAVEAS);
    ASSERT_TRUE(IsWindowEnabled(saveAs));
    QueueFileDialogScript({ ChooseFile("C:\\KEPT.WAV") });
    m_desktop.ClickMiddleOf(saveAs);
    // The click only starts the work; the desktop has to run for the dialog script to be played
    // and the file written.
    m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 200);
    GetWindowText(GetDlgItem(m_slave, fonotek::IDC_FONOTEK_FILE), name, sizeof name);
    EXPECT_STREQ(name, "C:\\KEPT.WAV");
    const std::vector<uint8_t> half(samples.begin(), samples.begin() + kTakeBytesPerSecond / 2);
    EXPECT_EQ(ReadDosFile("C:\\KEPT.WAV"), ExpectedTakeFile(half));

    // The master closes the file it was told of and gets back the name the user chose, as after a
    // Yes to the question.
    const LPARAM result = Command(RAK_CLOSEFILE, take.c_str());
    ASSERT_GT(static_cast<uint64_t>(result), 0x10000u);
    EXPECT_STREQ(reinterpret_cast<LPCSTR>(result), "C:\\KEPT.WAV");
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << "nothing to ask";
    // The temporary copy is no longer needed and goes at the close.
    EXPECT_FALSE(DosFileExists(take.c_str()));
    EXPECT_EQ(Command(RAK_OPEN, "C:\\KEPT.WAV"), 1) << "the kept take is the file open";
}

TEST_F(FonotekRecordTest, ATakeStopsAtItsLimitAndTheMasterSeesTheStop)
{
    // Limits a take to one second. It is written before the engine starts, so that the setting is
    // in place from the beginning.
    Script("TakeSeconds", "1");
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    Input(samples);
    StartEngine();
    StartTake();
    // Runs twice as long as the limit and sends no RAK_STOP, so the stop seen below is the
    // engine's own.
    RunFor(2000);
    ASSERT_FALSE(m_statuses.empty());
    EXPECT_EQ(m_statuses.back().state, RAKS_STOPPED);
    EXPECT_EQ(Command(RAK_GETSTATE), RAKS_STOPPED);
    ASSERT_EQ(m_recordFiles.size(), 1u);
    // The input had three seconds to give, but the file ends exactly at the first.
    const std::vector<uint8_t> second(samples.begin(), samples.begin() + kTakeBytesPerSecond);
    EXPECT_EQ(ReadDosFile(m_recordFiles[0].c_str()), ExpectedTakeFile(second));
}

// Calls the wave file functions directly, with no engine and no master. The desktop is needed only
// to provide the C: drive.
TEST(FonotekWaveFileTest, FilesPast64KilobytesReadAndWriteWhole)
{
    platform::testing::TestDesktop desktop;
    // 264,600 bytes of samples, more than four times 65,536, so a size or offset cut to 16 bits
    // would show.
    const std::vector<uint8_t> samples = ScriptedSamples(3 * kTakeBytesPerSecond);
    const std::vector<uint8_t> bytes = ExpectedTakeFile(samples);
    std::ofstream(desktop.DriveC() / "LONG.WAV", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fonotek::WaveClip clip;
    ASSERT_TRUE(fonotek::ReadWaveFile("C:\\LONG.WAV", clip));
    EXPECT_EQ(clip.data, samples);
    ASSERT_TRUE(fonotek::WriteWaveFile("C:\\COPY.WAV", clip));
    // The copy is compared byte for byte, header included, with the file that was read.
    EXPECT_EQ(ReadDosFile("C:\\COPY.WAV"), bytes);
}

} // namespace
