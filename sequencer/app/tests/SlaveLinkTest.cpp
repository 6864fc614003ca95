/*
 * Drives the link through which a master program remote-controls the sequencer, with two real
 * windows in one process. A test attaches the slave window to the master's with a command line,
 * then sends it commands as a registered message. The link's notifications arrive at the master
 * window, which stores them for the test to read. Sending is synchronous, so a command's direct
 * answer and its completion are both there when the call returns. Both window procedures find
 * their object through a static pointer, so one master and one slave can exist at a time.
 */
#include "AppTest.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SongTime.h"
#include "sequencer/app/TransportActions.h"
#include "sequencer/app/TransportIds.h"

#include "engine/Song.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/songfile/SongFileCodes.h"
#include "sequencer/transport/TransportStart.h"

#include "platform/Files.h"
#include "platform/Windows.h"
#include "platform/testing/FileSizeLimit.h"

#include <filesystem>
#include <string>

namespace {

// One notification as the master got it. For notifications whose lParam is a pointer, such as a
// status, the value here is just the address; the contents are kept in the master's other lists.
struct Received {
    uint8_t code;
    uint8_t slot;
    LPARAM lParam;
};

// The result of RegisterClass is not checked: each test asks for the same names with the same
// procedures, so a class registered by an earlier test can serve a later one.
HWND MakeWindow(const char* className, WNDPROC procedure)
{
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    RegisterClass(&windowClass);
    return CreateWindow(className, className, WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
}

// The master's slave window: records every notification and answers 1 (a record request as told).
class Master {
public:
    Master()
    {
        // Set before the window is made, because creating a window already sends messages to its
        // procedure.
        s_current = this;
        window = MakeWindow("SlaveTestMaster", Procedure);
    }
    ~Master()
    {
        DestroyWindow(window);
        s_current = nullptr;
    }

    HWND window;
    std::vector<Received> received;
    std::vector<SlaveStatus> statuses;
    std::vector<std::string> recordFiles;
    LRESULT recordAnswer = 1;

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Registering the same string gives the same message number everywhere, so both sides
        // agree on the message by name alone.
        if (message != RegisterWindowMessage(kSlaveMessageName) || !s_current)
            return DefWindowProc(hwnd, message, wParam, lParam);
        Master& self = *s_current;
        self.received.push_back({ SlaveCode(wParam), SlaveSlot(wParam), lParam });
        // The status is copied while the message is being handled, so the tests can read it later
        // without relying on the sender's pointer. The record file's name is copied for the same
        // reason.
        if (SlaveCode(wParam) == RAKN_STATUS)
            self.statuses.push_back(*reinterpret_cast<const SlaveStatus*>(lParam));
        if (SlaveCode(wParam) == RAKN_RECORDFILE)
            self.recordFiles.emplace_back(reinterpret_cast<LPCSTR>(lParam));
        return SlaveCode(wParam) == RAKN_RECORDREQUEST ? self.recordAnswer : 1;
    }
    static inline Master* s_current = nullptr;
};

// The slave's main window as far as the link needs it: the link first, the transport's buttons,
// the end-session question and the transport notices.
class SlaveWindow : public TransportActions {
public:
    // Messages reach the link from the moment the window is created, so the application's objects
    // must exist before this constructor runs.
    SlaveWindow()
    {
        s_current = this;
        window = MakeWindow("SlaveTestMain", Procedure);
    }
    ~SlaveWindow()
    {
        // The quit command destroys the window during a test, so it may be gone by now.
        if (IsWindow(window))
            DestroyWindow(window);
        s_current = nullptr;
    }

    HWND window;

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (s_current) {
            // The link sees each message first, and a nonzero answer is final. An answer of 0 lets
            // the message run on through the cases below, so a command the link answers with 0
            // ends in DefWindowProc.
            if (LRESULT answer = Objects().slave->OnMessage(hwnd, message, wParam, lParam))
                return answer;
            // The notification code is in the high word of lParam and wParam holds the control's
            // identifier. The Stop sent in TearDown is packed the same way.
            if (message == WM_COMMAND && s_current->OnCommand(wParam, HIWORD(lParam), lParam))
                return 0;
            // A nonzero answer lets the session end; only a cancelled save question holds it back.
            if (message == WM_QUERYENDSESSION)
                return Objects().document->QuerySave(false) != QS_CANCELLED;
            if (message == UM_TRANSPORT) {
                Objects().slave->UpdateStatus(hwnd, wParam, nullptr);
                return 0;
            }
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    static inline SlaveWindow* s_current = nullptr;
};

class SlaveLinkTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so this one has to
        // stop by itself before it makes windows that use the missing objects.
        if (HasFatalFailure())
            return;
        m_master = std::make_unique<Master>();
        m_slave = std::make_unique<SlaveWindow>();
        m_client->mainWindow = m_slave->window;
        m_message = RegisterWindowMessage(kSlaveMessageName);
    }
    void TearDown() override
    {
        // A test may end with the transport running. Stop goes through the slave's window while
        // both windows still exist, since stopping can send notifications to the master.
        if (TheSong().transport.Runs())
            SendMessage(m_slave->window, WM_COMMAND, IDC_STOP, MAKELPARAM(0, CN_RELEASED));
        // The slave goes first, so the master's window is still there for anything sent while the
        // slave closes.
        m_slave.reset();
        m_master.reset();
        AppTest::TearDown();
    }

    // The switches are appended as they are and need their own leading space: for window 7, "
    // /Async2" gives "/Slave:7 /Async2".
    void Attach(const std::string& switches)
    {
        const std::string line = "/Slave:" + std::to_string(m_master->window.value) + switches;
        ASSERT_TRUE(m_link->Attach(m_slave->window, line.c_str()));
    }
    // Returns the direct answer of the command. Its outcome, when the reply mode sends one,
    // arrives separately as RAKN_DONE and is read with Done().
    uint32_t Command(uint8_t code, LPARAM lParam = 0, uint8_t slot = 0)
    {
        return SlaveResult(SendMessage(m_slave->window, m_message, SlaveWParam(code, slot), lParam));
    }
    // Picks the completions out of all notifications in order of arrival, so back() belongs to the
    // latest completed command. Earlier ones stay in the list until a test clears it.
    std::vector<Received> Done()
    {
        std::vector<Received> done;
        for (const Received& r : m_master->received) {
            if (r.code == RAKN_DONE)
                done.push_back(r);
        }
        return done;
    }

    std::unique_ptr<Master> m_master;
    std::unique_ptr<SlaveWindow> m_slave;
    UINT m_message = 0;
};

TEST_F(SlaveLinkTest, AttachSaysHelloWithTheMainWindow)
{
    Attach(" /Async2");
    ASSERT_EQ(m_master->received.size(), 1u);
    EXPECT_EQ(m_master->received[0].code, RAKN_HELLO);
    EXPECT_EQ(LOWORD(m_master->received[0].lParam), m_slave->window.value);
    m_link->NotifyReady();
    EXPECT_EQ(m_master->received.back().code, RAKN_READY);
}

// A number that cannot be read is treated like window 0: no link is made and no hello is sent.
TEST_F(SlaveLinkTest, ANullMasterLeavesTheLinkInactive)
{
    EXPECT_FALSE(m_link->Attach(m_slave->window, "/Slave:0"));
    EXPECT_FALSE(m_link->Attach(m_slave->window, "/Slave:abc"));
    EXPECT_FALSE(m_link->IsActive());
    EXPECT_TRUE(m_master->received.empty());
}

struct ModeCase {
    const char* name;
    const char* switches;
    uint32_t queryAnswer;
    bool queryCompleted;
    uint8_t pauseSlot; // the slot RAKN_DONE echoes for a command sent with slot 5; 0xFF: no completion
};

class SlaveLinkModeTest : public SlaveLinkTest, public ::testing::WithParamInterface<ModeCase> { };

// The reply mode decides how a command's outcome gets back. Without a switch there is only the
// direct answer. /Async adds a completion with slot 0, and /Async2 adds one that echoes the
// command's slot. The query itself tells the last two apart: /Async2 is answered directly and not
// completed.
TEST_P(SlaveLinkModeTest, CompletionsFollowTheReplyMode)
{
    const ModeCase& c = GetParam();
    Attach(c.switches);
    EXPECT_EQ(Command(RAK_QUERYASYNC), c.queryAnswer);
    EXPECT_EQ(Done().size(), c.queryCompleted ? 1u : 0u);
    if (c.queryCompleted) {
        EXPECT_EQ(Done()[0].lParam, 1);
    }
    // Under /Async the query has left a completion of its own, which would otherwise be taken for
    // that of the pause.
    m_master->received.clear();
    // Slot 5 is not 0, so an echoed slot can be told from the fixed 0 of /Async.
    EXPECT_EQ(Command(RAK_PAUSE, 0, 5), RAKR_PENDING);
    const std::vector<Received> done = Done();
    if (c.pauseSlot == 0xFF) {
        EXPECT_TRUE(done.empty());
    } else {
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].slot, c.pauseSlot);
        EXPECT_EQ(done[0].lParam, RAKS_PAUSED) << "RAK_PAUSE answers 2 even when nothing ran";
    }
}

// When both switches are given the last one wins, so each of the two mixed rows expects the values
// of its second switch.
INSTANTIATE_TEST_SUITE_P(Modes, SlaveLinkModeTest,
    ::testing::Values(ModeCase { "Sync", "", RAKR_PENDING, false, 0xFF },
        ModeCase { "Async", " /Async", RAKR_PENDING, true, 0 },
        ModeCase { "Async2", " /Async2", RAKR_ASYNC2, false, 5 },
        ModeCase { "AsyncThenAsync2", " /Async /Async2", RAKR_ASYNC2, false, 5 },
        ModeCase { "Async2ThenAsync", " /Async2 /Async", RAKR_PENDING, true, 0 }),
    [](const auto& info) { return info.param.name; });

// An unknown code is not dropped silently: the master gets a completion with its slot, so it does
// not wait for a reply in vain.
TEST_F(SlaveLinkTest, UnknownCommandsCompleteWithPending)
{
    Attach(" /Async2");
    EXPECT_EQ(Command(42, 0, 3), RAKR_PENDING);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(SlaveResult(Done()[0].lParam), RAKR_PENDING);
    EXPECT_EQ(Done()[0].slot, 3);
}

TEST_F(SlaveLinkTest, WhileABoxIsUpEveryCommandIsAnsweredOneButQuit)
{
    Attach(" /Async2");
    // Removes the hello sent by Attach, so the list stays empty unless one of the commands below
    // sends something.
    m_master->received.clear();
    // A modal message box disables its owner window; disabling it directly gives the link the same
    // state without a box.
    EnableWindow(m_slave->window, FALSE);
    for (uint8_t code : { RAK_PLAY, RAK_STOP, RAK_PAUSE, RAK_GETSTATE, RAK_OPEN, RAK_QUERYASYNC })
        EXPECT_EQ(Command(code), 1u) << int(code);
    EXPECT_EQ(Command(RAK_QUIT), 0u) << "nothing closed, so it must not say so";
    EXPECT_TRUE(m_master->received.empty()) << "nothing is completed";
    EXPECT_TRUE(IsWindow(m_slave->window));
    EnableWindow(m_slave->window, TRUE);
}

TEST_F(SlaveLinkTest, PositionAtOneHourTwoMinutesThreeSeconds)
{
    Attach(" /Async2");
    Song& song = TheSong();
    // 120 beats per minute: a quarter of song.ppq clocks lasts half a second.
    song.transport.clock = 3723u * 2u * song.ppq;
    EXPECT_EQ(Command(RAK_GETPOSITION, -1), 3723u);
    m_link->SendStatus(nullptr);
    ASSERT_FALSE(m_master->statuses.empty());
    // The minutes are those within the hour, 2 and not 62, whereas the position command gives the
    // whole 3723 seconds.
    EXPECT_EQ(m_master->statuses.back().minutes, 2);
    EXPECT_EQ(m_master->statuses.back().seconds, 3);
    EXPECT_EQ(m_master->statuses.back().count, 16);
}

// Several state flags can be set at once, but a status carries one code. Each line pairs a flag
// with weaker ones, which gives the order recording, standby, paused, at end, playing; stopped is
// what remains when none is set.
TEST_F(SlaveLinkTest, StatusCodesByPriority)
{
    EXPECT_EQ(SlaveStatusCode(TS_RECORDING | TS_STANDBY | TS_PLAYING), RAKS_RECORDING);
    EXPECT_EQ(SlaveStatusCode(TS_STANDBY | TS_PAUSED), RAKS_STANDBY);
    EXPECT_EQ(SlaveStatusCode(TS_PAUSED | TS_AT_END), RAKS_PAUSED);
    EXPECT_EQ(SlaveStatusCode(TS_AT_END | TS_PLAYING), RAKS_ENDED);
    EXPECT_EQ(SlaveStatusCode(TS_PLAYING), RAKS_PLAYING);
    EXPECT_EQ(SlaveStatusCode(TS_STOPPED), RAKS_STOPPED);
}

TEST_F(SlaveLinkTest, StartedIsReportedOnceAfterAStartTheMasterDidNotAsk)
{
    Attach(" /Async2");
    // A start from the slave's own window: the pane's Play inverts the flag once.
    m_link->ToggleStarted();
    // The first report uses the flag up. The second one then gives the transport's real state,
    // which is stopped because nothing was played.
    m_link->SendStatus(nullptr);
    m_link->SendStatus(nullptr);
    ASSERT_EQ(m_master->statuses.size(), 2u);
    EXPECT_EQ(m_master->statuses[0].state, RAKS_STARTED);
    EXPECT_EQ(m_master->statuses[1].state, RAKS_STOPPED);
}

TEST_F(SlaveLinkTest, PlayFromStopIsNoUnaskedStart)
{
    const std::string path = WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    Attach(" /Async2");
    EXPECT_EQ(Command(RAK_OPEN, reinterpret_cast<LPARAM>(path.c_str())), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, 1);
    EXPECT_EQ(Command(RAK_PLAY), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, RAKS_PLAYING);
    // A start the master asked for must show as playing here, not as RAKS_STARTED, which is kept
    // for starts made on the slave's side.
    m_link->SendStatus(nullptr);
    EXPECT_EQ(m_master->statuses.back().state, RAKS_PLAYING);
    EXPECT_EQ(Command(RAK_STOP), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, RAKS_STOPPED);
}

TEST_F(SlaveLinkTest, OpenOfAMissingFileAnswersFailure)
{
    const std::string path = WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    Attach(" /Async2");
    Command(RAK_OPEN, reinterpret_cast<LPARAM>(path.c_str()));
    EXPECT_EQ(Command(RAK_OPEN, reinterpret_cast<LPARAM>("C:\\NOPE.MID")), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, 0) << "the song loaded is the earlier one, not the one asked for";
    EXPECT_EQ(std::string(m_document->Path()), path);
}

TEST_F(SlaveLinkTest, ActivityDeltas)
{
    Attach(" /Async2");
    Song& song = TheSong();
    // Each tick sends a report of its own. The second still counts from clock 0, so its span is 39
    // and not 9, one short of the 40 needed.
    song.transport.clock = 30;
    m_link->UpdateStatus(m_slave->window, UMT_TICK, nullptr);
    song.transport.clock = 39;
    m_link->UpdateStatus(m_slave->window, UMT_TICK, nullptr);
    ASSERT_EQ(m_master->statuses.size(), 2u);
    // Below 40 clocks nothing is counted: every report carries zeros and the span grows.
    for (const SlaveStatus& status : m_master->statuses)
        for (int16_t level : status.levels)
            EXPECT_EQ(level, 0);
    EXPECT_EQ(m_master->statuses.back().count, 16);
}

// Recording takes two commands. RAK_RECORD asks the master for permission, arms a track and stands
// by; RAK_PLAY then starts the recording. RAK_STOP saves the take to a temporary file, names it to
// the master and makes it the open document, so that closing the document can delete it.
TEST_F(SlaveLinkTest, RecordFromStopStandsByThenRecordsAndHandsOverTheTake)
{
    Attach(" /Async2");
    EXPECT_EQ(Command(RAK_RECORD), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, RAKS_STANDBY);
    // The request is a notification and not a completion, so it is looked for in the whole list
    // and not in Done().
    bool asked = false;
    for (const Received& r : m_master->received)
        asked |= r.code == RAKN_RECORDREQUEST;
    EXPECT_TRUE(asked);
    const Track* track = TheSong().tracks->At(0);
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->flags & TRK_RECORD);
    EXPECT_EQ(Command(RAK_PLAY), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, RAKS_RECORDING);
    // Lets simulated time pass while recording, before the stop ends the take.
    m_desktop.Advance(500);
    EXPECT_EQ(Command(RAK_STOP), RAKR_PENDING);
    ASSERT_EQ(m_master->recordFiles.size(), 1u);
    const std::string take = m_master->recordFiles[0];
    EXPECT_EQ(take.substr(take.size() - 4), ".TMP");
    EXPECT_STREQ(m_document->Path(), take.c_str());
    // Closing the take's document deletes the take; the answer 1 says nothing was saved.
    EXPECT_EQ(Command(RAK_CLOSEFILE), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, 1);
    OFSTRUCT info;
    // OF_EXIST only tests for the file and leaves no handle open; HFILE_ERROR means it is gone.
    EXPECT_EQ(OpenFile(take.c_str(), &info, OF_EXIST), HFILE_ERROR);
}

TEST_F(SlaveLinkTest, ATakeThatCannotBeSavedLeavesTheDocumentsNameAndFormatAsTheyWere)
{
    const std::string path = WriteSongFile(m_desktop, "SONG.RMI", RiffOf(ThreeNoteSong()));
    Attach(" /Async2");
    Command(RAK_OPEN, reinterpret_cast<LPARAM>(path.c_str()));
    // The song is a RIFF file and not a standard one, so that a format changed by the attempt to
    // save the take would show at the end.
    ASSERT_EQ(m_document->format, kFormatRiff);
    Command(RAK_RECORD);
    Command(RAK_PLAY);
    ASSERT_EQ(Done().back().lParam, RAKS_RECORDING);
    m_desktop.Advance(500);
    {
        // The disk is full: the temporary file is made, but nothing goes into it.
        const platform::testing::FileSizeLimit full(0);
        ASSERT_TRUE(full.Set());
        Command(RAK_STOP);
    }
    EXPECT_TRUE(m_master->recordFiles.empty()) << "no take was announced";
    EXPECT_STREQ(m_document->Path(), "") << "untitled, as the recording began";
    EXPECT_EQ(m_document->format, kFormatRiff) << "the format the next save offers";
}

TEST_F(SlaveLinkTest, ARefusedRecordRequestStaysStopped)
{
    Attach(" /Async2");
    // An answer of 2 refuses the recording. The command still completes, but with the stopped
    // state instead of standby.
    m_master->recordAnswer = 2;
    Command(RAK_RECORD);
    EXPECT_EQ(Done().back().lParam, RAKS_STOPPED);
}

// The completion tells three outcomes apart: 2 when the save question is cancelled, the address of
// the document's path when the song was saved, and 1 when nothing had to be saved. The third close
// comes right after the save and finds no changes, so it gives 1 without a question.
TEST_F(SlaveLinkTest, CloseFileResults)
{
    const std::string path = WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    Attach(" /Async2");
    Command(RAK_OPEN, reinterpret_cast<LPARAM>(path.c_str()));
    TheSong().modified = 1;
    // The answer is queued before the command because the box opens and closes while the command
    // is being sent.
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    Command(RAK_CLOSEFILE);
    EXPECT_EQ(Done().back().lParam, 2);
    m_desktop.QueueMessageBoxAnswer(IDYES);
    Command(RAK_CLOSEFILE);
    // Compared as an address, not as text: the completion carries the pointer to the document's
    // own path.
    EXPECT_EQ(Done().back().lParam, reinterpret_cast<LPARAM>(m_document->Path()));
    Command(RAK_CLOSEFILE);
    EXPECT_EQ(Done().back().lParam, 1);
    // A user's own song is never deleted, whatever its name.
    EXPECT_TRUE(std::filesystem::exists(m_desktop.DriveC() / "SONG.MID"));
}

TEST_F(SlaveLinkTest, ASlaveHidesInsteadOfClosing)
{
    Attach(" /Async2");
    ShowWindow(m_slave->window, SW_SHOW);
    // False tells the caller not to destroy the window; the link has hidden it instead, ready for
    // RAK_SHOW.
    EXPECT_FALSE(m_link->OnClose());
    EXPECT_FALSE(IsWindowVisible(m_slave->window));
    EXPECT_EQ(Command(RAK_SHOW), RAKR_PENDING);
    EXPECT_TRUE(IsWindowVisible(m_slave->window));
    EXPECT_TRUE(m_link->IsShown());
    EXPECT_EQ(Command(RAK_QUIT), RAKR_PENDING);
    EXPECT_EQ(Done().back().lParam, 1);
    // Only the master's quit destroys the window here, and its completion is still delivered.
    EXPECT_FALSE(IsWindow(m_slave->window));
}

} // namespace
