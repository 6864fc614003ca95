// The sequencer program started hidden as a slave, as the front panel starts it, and driven through
// the slave protocol on virtual time.

#include "SongFiles.h"

#include "protocol/SlaveProtocol.h"

#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Notice {
    uint8_t code;
    uint8_t slot;
    LPARAM lParam;
};

// The master's slave window, run by the test's task.
class KesmoSlaveRunTest : public ::testing::Test {
protected:
    KesmoSlaveRunTest()
    {
        s_current = this;
        m_message = RegisterWindowMessage(kSlaveMessageName);
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = "KesmoTestMaster";
        RegisterClass(&windowClass);
        m_master = CreateWindow(
            "KesmoTestMaster", "master", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~KesmoSlaveRunTest() override
    {
        if (m_slave && IsWindow(m_slave))
            Command(RAK_QUIT, 0, 9);
        DestroyWindow(m_master);
        s_current = nullptr;
    }

    void StartSlave()
    {
        const std::string line = "KESMO /Slave:" + std::to_string(m_master.value) + " /Async2";
        ASSERT_GE(WinExec(line.c_str(), SW_HIDE), 32u);
        ASSERT_FALSE(m_notices.empty()) << "the hello comes before WinExec returns";
        EXPECT_EQ(m_notices[0].code, RAKN_HELLO);
        m_slave = HWND(LOWORD(m_notices[0].lParam));
        ASSERT_TRUE(IsWindow(m_slave));
        EXPECT_FALSE(IsWindowVisible(m_slave));
        EXPECT_EQ(SlaveResult(SendMessage(m_slave, m_message, SlaveWParam(RAK_QUERYASYNC), 0)), RAKR_ASYNC2);
        EXPECT_TRUE(Received(RAKN_READY));
    }

    // Sends a command and, when it was deferred, waits for its completion on virtual time, as long
    // as the slave's window lives. A slave that is gone (or goes while the command waits) gives
    // kSlaveGone.
    static constexpr LPARAM kSlaveGone = -1;
    LPARAM Command(uint8_t code, LPARAM lParam, uint8_t slot)
    {
        if (!IsWindow(m_slave))
            return kSlaveGone;
        const LRESULT answer = SendMessage(m_slave, m_message, SlaveWParam(code, slot), lParam);
        if (answer == 0 && !IsWindow(m_slave))
            return kSlaveGone;
        if (SlaveResult(answer) != RAKR_PENDING)
            return answer;
        const size_t before = m_notices.size();
        LPARAM result = static_cast<LPARAM>(RAKR_PENDING);
        bool done = m_desktop.RunUntil(
            [&] {
                for (size_t i = before; i < m_notices.size(); ++i) {
                    if (m_notices[i].code == RAKN_DONE && m_notices[i].slot == slot) {
                        result = m_notices[i].lParam;
                        return true;
                    }
                }
                if (!IsWindow(m_slave)) {
                    result = kSlaveGone;
                    return true;
                }
                return false;
            },
            m_desktop.ElapsedMs() + 5000);
        EXPECT_TRUE(done) << "command " << int(code) << " was not completed";
        return result;
    }

    // Starts the slave, has it open and play the three-note song, and lets it play that long; the
    // time play started.
    uint64_t PlayThreeNotesFor(uint64_t ms)
    {
        StartSlave();
        const std::string path = WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
        EXPECT_EQ(Command(RAK_OPEN, reinterpret_cast<LPARAM>(path.c_str()), 1), 1);
        m_desktop.Midi().ClearRecords();
        const uint64_t start = m_desktop.ElapsedMs();
        EXPECT_EQ(Command(RAK_PLAY, 0, 2), RAKS_PLAYING);
        m_desktop.RunUntil([] { return false; }, start + ms);
        return start;
    }

    bool Received(uint8_t code) const
    {
        for (const Notice& notice : m_notices) {
            if (notice.code == code)
                return true;
        }
        return false;
    }

    // The note-ons the capture device got, as (ms, key).
    std::vector<std::pair<uint64_t, int>> NoteOns()
    {
        std::vector<std::pair<uint64_t, int>> notes;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages()) {
            if ((message & 0xF0) == 0x90 && (message >> 16 & 0xFF) != 0)
                notes.emplace_back(ms, static_cast<int>(message >> 8 & 0xFF));
        }
        return notes;
    }

    platform::testing::TestDesktop m_desktop;
    HWND m_master;
    HWND m_slave;
    UINT m_message = 0;
    std::vector<Notice> m_notices;
    std::vector<SlaveStatus> m_statuses;
    bool m_endSlaveOnStatus = false; // the next status record is where the slave's task is ended

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        KesmoSlaveRunTest* self = s_current;
        if (!self || message != self->m_message)
            return DefWindowProc(hwnd, message, wParam, lParam);
        self->m_notices.push_back({ SlaveCode(wParam), SlaveSlot(wParam), lParam });
        if (SlaveCode(wParam) == RAKN_STATUS) {
            self->m_statuses.push_back(*reinterpret_cast<const SlaveStatus*>(lParam));
            if (self->m_endSlaveOnStatus) {
                self->m_endSlaveOnStatus = false;
                EXPECT_TRUE(TerminateApp(GetWindowTask(self->m_slave)));
            }
        }
        return 1;
    }
    static inline KesmoSlaveRunTest* s_current = nullptr;
};

TEST_F(KesmoSlaveRunTest, PlaysASongForTheMasterAndQuits)
{
    const uint64_t start = PlayThreeNotesFor(750);
    EXPECT_EQ(Command(RAK_GETSTATE, 0, 3), RAKS_PLAYING);
    const LPARAM seconds = Command(RAK_GETPOSITION, -1, 3);
    EXPECT_EQ(seconds, 0) << "three quarters of a second in";
    m_desktop.RunUntil([] { return false; }, start + 1700);
    const auto notes = NoteOns();
    ASSERT_EQ(notes.size(), 3u);
    // 120 beats per minute: a quarter note every 500 ms, all at one latency from the start.
    const int keys[] = { 60, 62, 64 };
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].second, keys[i]);
        EXPECT_EQ(notes[i].first - notes[0].first, 500 * i);
    }
    EXPECT_LT(notes[0].first - start, 100u);
    EXPECT_FALSE(m_statuses.empty()) << "the slave reports while it plays";
    EXPECT_EQ(Command(RAK_STOP, 0, 4), RAKS_STOPPED);
    EXPECT_EQ(Command(RAK_QUIT, 0, 5), 1);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(m_slave));
}

TEST_F(KesmoSlaveRunTest, AMasterWhoseSlaveIsEndedMidSongGetsAnErrorWithoutHanging)
{
    const uint64_t start = PlayThreeNotesFor(750);
    ASSERT_EQ(NoteOns().size(), 2u);

    // A task manager ends the slave while the master waits for a deferred command: the status
    // record the slave sends on its way is where the end lands.
    m_endSlaveOnStatus = true;
    const size_t before = m_notices.size();
    EXPECT_EQ(Command(RAK_PAUSE, 0, 3), kSlaveGone);
    EXPECT_FALSE(m_endSlaveOnStatus) << "the slave sent a status record while it paused";
    const uint64_t ended = m_desktop.ElapsedMs();
    for (size_t i = before; i < m_notices.size(); ++i)
        EXPECT_NE(m_notices[i].code, RAKN_DONE) << "nothing of the slave ran after its end";
    EXPECT_EQ(Command(RAK_GETSTATE, 0, 4), kSlaveGone);

    m_desktop.RunUntil([] { return false; }, start + 3000);
    EXPECT_EQ(NoteOns().size(), 2u) << "the third note never came";
    const auto& records = m_desktop.Midi().Records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const auto& r) {
        return r.kind == platform::testing::MidiOutRecord::Kind::Reset && r.ms >= ended;
    })) << "the held notes were silenced";

    // A program ended where it stood cannot free what it holds; a new start in the same module load
    // would write over its pointers and leave that memory unreachable, so the front panel's tests show
    // the desktop going on with a new engine instead.
}

TEST_F(KesmoSlaveRunTest, ASecondSlaveStartSaysItCannotRun)
{
    StartSlave();
    m_notices.clear();
    const std::string line = "KESMO /Slave:" + std::to_string(m_master.value) + " /Async2";
    ASSERT_GE(WinExec(line.c_str(), SW_HIDE), 32u);
    m_desktop.RunUntilIdle();
    ASSERT_FALSE(m_notices.empty());
    EXPECT_EQ(m_notices[0].code, RAKN_HELLO);
    EXPECT_EQ(LOWORD(m_notices[0].lParam), 0);
}

TEST_F(KesmoSlaveRunTest, ClosingAShownSlaveHidesIt)
{
    StartSlave();
    EXPECT_EQ(Command(RAK_SHOW, 0, 1), 1);
    EXPECT_TRUE(IsWindowVisible(m_slave));
    SendMessage(m_slave, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(m_slave)) << "a slave ends only when its master says so";
    EXPECT_FALSE(IsWindowVisible(m_slave));
    // The end of the session asks only the save question, which an unchanged song does not need.
    EXPECT_EQ(SendMessage(m_slave, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(IsWindow(m_slave));
}

} // namespace
