// The engine side of the slave protocol against a scripted engine program in the test's own task:
// the reply mode learned at the start, nested waits completing by their slots, all slots busy, an
// engine window vanishing in the middle of a wait, and which waits disable the frame.

#include "FrontPanel.h"
#include "SlaveEngine.h"

#include "rack/Settings.h"

#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

// Drives SlaveEngine against a window of the same task that plays the engine program. StartEngine
// makes the engine call Launch, which creates that window and reports hello and ready before it
// returns. Commands then reach SlaveProc, which records them and answers from m_onCommand or with
// RAKR_PENDING. A pending answer leaves SendCommand waiting while messages run; a step posted by
// Defer runs inside that wait and can call Complete to fill the slot. The launcher and the window
// procedure are plain functions, so they find the test through s_test.
constexpr UINT kLater = WM_USER + 200; // wParam: an index into the script's deferred steps

struct Received {
    uint8_t code;
    uint8_t slot;
    bool frameEnabled;
};

class SlaveEngineTest : public ::testing::Test {
protected:
    SlaveEngineTest()
    {
        // Set before any window exists, since SlaveProc follows this pointer for every message.
        s_test = this;
        Settings::UseTable(kBrisantaSettings);
        m_message = RegisterWindowMessage(kSlaveMessageName);
        RegisterSlaveWindowClass(HINSTANCE());
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "SlaveTestFrame";
        RegisterClass(&plain);
        WNDCLASS slave {};
        slave.lpfnWndProc = &SlaveProc;
        slave.lpszClassName = "SlaveTestEngine";
        RegisterClass(&slave);
        m_frame = CreateWindow("SlaveTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(),
            HMENU(), HINSTANCE(), nullptr);
        // The engine is given only this child window, yet it is the frame above it whose enabled
        // state the tests watch.
        m_panel = CreateWindow(
            "SlaveTestFrame", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, m_frame, HMENU(1), HINSTANCE(), nullptr);
        SetEngineLauncher(&Launch);
    }
    ~SlaveEngineTest() override
    {
        SetEngineLauncher(nullptr);
        if (IsWindow(m_slave))
            DestroyWindow(m_slave);
        DestroyWindow(m_frame);
        // Cleared last, because destroying the slave window still sends messages through
        // SlaveProc.
        s_test = nullptr;
    }

    // Starts the engine; the scripted program answers RAK_QUERYASYNC with `queryAnswer`.
    BOOL StartEngine(LRESULT queryAnswer = static_cast<LRESULT>(RAKR_ASYNC2))
    {
        m_queryAnswer = queryAnswer;
        return m_engine.Start(m_panel);
    }

    // Later, inside the engine's wait: runs the step.
    void Defer(std::function<void()> step)
    {
        m_steps.push_back(std::move(step));
        // Posting lets SlaveProc return its pending answer first; the step runs when the wait next
        // takes messages. m_slave must exist by then.
        PostMessage(m_slave, kLater, static_cast<WPARAM>(m_steps.size() - 1), 0);
    }
    void Complete(uint8_t slot, LPARAM result)
    {
        SendMessage(m_engine.NoticeWindow(), m_message, SlaveWParam(RAKN_DONE, slot), result);
    }

    static UINT Launch(LPCSTR commandLine, UINT)
    {
        SlaveEngineTest& t = *s_test;
        t.m_commandLine = commandLine;
        const char* at = std::strstr(commandLine, "/Slave:");
        // The number after the 7 characters of /Slave: is the engine's notice window, where the
        // program sends its hello and ready.
        const HWND notices(static_cast<WORD>(at ? std::atoi(at + 7) : 0));
        t.m_slave = CreateWindow(
            "SlaveTestEngine", "engine", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
        SendMessage(notices, t.m_message, SlaveWParam(RAKN_HELLO), MAKELPARAM(t.m_slave.value, 0));
        SendMessage(notices, t.m_message, SlaveWParam(RAKN_READY), 0);
        // WinExec counts values above 31 as success, and this function stands in its place.
        return 33;
    }

    static LRESULT SlaveProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        SlaveEngineTest& t = *s_test;
        if (msg == kLater) {
            t.m_steps[wParam]();
            return 0;
        }
        if (msg != t.m_message)
            return DefWindowProc(hwnd, msg, wParam, lParam);
        const uint8_t code = SlaveCode(wParam);
        // Answered before the recording, so m_received holds only the commands a test causes and
        // their count can be checked exactly.
        if (code == RAK_QUERYASYNC)
            return t.m_queryAnswer;
        t.m_received.push_back({ code, SlaveSlot(wParam), IsWindowEnabled(t.m_frame) != FALSE });
        if (auto found = t.m_onCommand.find(code); found != t.m_onCommand.end())
            return found->second(SlaveSlot(wParam));
        return static_cast<LRESULT>(RAKR_PENDING);
    }

    static inline SlaveEngineTest* s_test = nullptr;
    // Declared before m_engine and so destroyed after it: the engine goes while there is still a
    // desktop.
    platform::testing::TestDesktop m_desktop;
    UINT m_message = 0;
    HWND m_frame;
    HWND m_panel;
    HWND m_slave;
    std::string m_commandLine;
    LRESULT m_queryAnswer = 0;
    std::vector<Received> m_received;
    std::vector<std::function<void()>> m_steps;
    std::map<uint8_t, std::function<LRESULT(uint8_t slot)>> m_onCommand;
    SlaveEngine m_engine { kWaveEngine };
};

struct ModeCase {
    LRESULT answer;
    uint16_t mode;
};

class ReplyModeTest : public SlaveEngineTest, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(ReplyModeTest, TheAnswerToTheQuestionSetsTheReplyMode)
{
    ASSERT_TRUE(StartEngine(GetParam().answer));
    EXPECT_EQ(m_engine.SlaveWindow(), m_slave);
    EXPECT_EQ(m_engine.ReplyMode(), GetParam().mode);
    EXPECT_EQ(m_engine.Slots().mode, GetParam().mode);
    // The command line is built before the question can be asked, so it offers /Async2 in every
    // case. Fonotek is the program when no editor is set.
    EXPECT_EQ(m_commandLine, "Fonotek /Slave:" + std::to_string(m_engine.NoticeWindow().value) + " /Async2");
}

// A plain 1 or 0 is neither of the two asynchronous answers and gives RAKM_SYNC.
INSTANTIATE_TEST_SUITE_P(Answers, ReplyModeTest,
    ::testing::Values(ModeCase { static_cast<LRESULT>(RAKR_ASYNC2), RAKM_ASYNC2 },
        ModeCase { static_cast<LRESULT>(RAKR_PENDING), RAKM_ASYNC }, ModeCase { 1, RAKM_SYNC },
        ModeCase { 0, RAKM_SYNC }));

TEST_F(SlaveEngineTest, TheEditorSettingNamesTheProgram)
{
    Settings::WriteString(kDatPlayer, kEditorKey, "WAVEDIT");
    ASSERT_TRUE(StartEngine());
    EXPECT_EQ(m_commandLine.substr(0, 15), "WAVEDIT /Slave:");
}

TEST_F(SlaveEngineTest, NestedWaitsCompleteIndependentlyByTheirSlots)
{
    ASSERT_TRUE(StartEngine());
    LRESULT inner = -1;
    m_onCommand[RAK_PLAY] = [&](uint8_t playSlot) {
        // playSlot is copied because the handler has returned by the time the step runs; the
        // references reach locals of the test, which stay alive while SendCommand waits.
        Defer([&, playSlot] {
            // While Play waits, Stop is sent and completes first, in a slot of its own.
            inner = m_engine.SendCommand(RAK_STOP, 0, 1, TRUE);
            Complete(playSlot, 22);
        });
        return static_cast<LRESULT>(RAKR_PENDING);
    };
    m_onCommand[RAK_STOP] = [&](uint8_t stopSlot) {
        Defer([&, stopSlot] { Complete(stopSlot, 11); });
        return static_cast<LRESULT>(RAKR_PENDING);
    };
    // Play takes slot 0 and Stop slot 1. Stop gets 11 and returns inside Play's step, and only
    // then is slot 0 completed with 22.
    const LRESULT outer = m_engine.SendCommand(RAK_PLAY, 0, 1, TRUE);
    EXPECT_EQ(outer, 22);
    EXPECT_EQ(inner, 11);
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[0].slot, 0);
    EXPECT_EQ(m_received[1].slot, 1);
    EXPECT_EQ(m_engine.Slots().FirstFree(), 0) << "both slots are free again";
}

TEST_F(SlaveEngineTest, WithAllTenSlotsWaitingAFurtherCommandIsNotSentAndAnswersZero)
{
    ASSERT_TRUE(StartEngine());
    std::vector<LRESULT> results;
    LRESULT eleventh = -1;
    m_onCommand[RAK_GETSTATE] = [&](uint8_t slot) {
        Defer([&, slot] {
            // Slots 0 to 8 each nest one more command; slot 9 finds every slot taken, and its send
            // must return without waiting.
            if (slot + 1 < ReplySlots::kCount)
                results.push_back(m_engine.SendCommand(RAK_GETSTATE, 0, 1, TRUE));
            else
                eleventh = m_engine.SendCommand(RAK_GETSTATE, 0, 1, TRUE);
            Complete(slot, 100 + slot);
        });
        return static_cast<LRESULT>(RAKR_PENDING);
    };
    results.push_back(m_engine.SendCommand(RAK_GETSTATE, 0, 1, TRUE));
    EXPECT_EQ(eleventh, 0);
    EXPECT_EQ(m_received.size(), 10u) << "the eleventh command was not sent";
    // Innermost first: slot 9 completed first.
    ASSERT_EQ(results.size(), 10u);
    // Each result is stored only after the commands nested in it have returned, so 109 from slot 9
    // comes first and 100 from slot 0 last.
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], static_cast<LRESULT>(109 - i));
}

TEST_F(SlaveEngineTest, AnEngineWindowVanishingInTheWaitGivesTheDefault)
{
    ASSERT_TRUE(StartEngine());
    m_onCommand[RAK_OPEN] = [&](uint8_t) {
        // Nobody completes the slot after this, so the wait must notice for itself that the window
        // is gone, free the slot and enable the frame.
        Defer([&] { DestroyWindow(m_slave); });
        return static_cast<LRESULT>(RAKR_PENDING);
    };
    EXPECT_EQ(m_engine.Load("C:\\SONG.WAV"), 0);
    EXPECT_TRUE(IsWindowEnabled(m_frame)) << "the frame is enabled again";
    EXPECT_EQ(m_engine.Slots().FirstFree(), 0);
}

struct DisableCase {
    uint8_t code;
    bool disabled;
};

class WaitDisableTest : public SlaveEngineTest, public ::testing::WithParamInterface<DisableCase> { };

TEST_P(WaitDisableTest, OnlyPlayRecordOpenAndCloseFileDisableTheFrameWhileTheyWait)
{
    ASSERT_TRUE(StartEngine());
    bool enabledInWait = true;
    m_onCommand[GetParam().code] = [&](uint8_t slot) {
        Defer([&, slot] {
            // Read in the deferred step because the state during the wait counts, not the one when
            // the command arrives.
            enabledInWait = IsWindowEnabled(m_frame) != FALSE;
            Complete(slot, 1);
        });
        return static_cast<LRESULT>(RAKR_PENDING);
    };
    m_engine.SendCommand(GetParam().code, 0, 1, TRUE);
    EXPECT_EQ(enabledInWait, !GetParam().disabled);
    EXPECT_TRUE(IsWindowEnabled(m_frame));
}

INSTANTIATE_TEST_SUITE_P(Codes, WaitDisableTest,
    ::testing::Values(DisableCase { RAK_PLAY, true }, DisableCase { RAK_RECORD, true },
        DisableCase { RAK_OPEN, true }, DisableCase { RAK_CLOSEFILE, true }, DisableCase { RAK_STOP, false },
        DisableCase { RAK_PAUSE, false }, DisableCase { RAK_SHOW, false }, DisableCase { RAK_GETSTATE, false }));

TEST_F(SlaveEngineTest, ACompletionForASlotNobodyWaitsOnIsDropped)
{
    ASSERT_TRUE(StartEngine());
    Complete(3, 77);
    // A stored 77 would make the slot look taken although no wait is there to free it.
    EXPECT_EQ(m_engine.Slots()[3], kSlotFree);
}

TEST_F(SlaveEngineTest, AHelloFromAnotherProgramAfterTheStartIsIgnored)
{
    ASSERT_TRUE(StartEngine());
    HWND stranger = CreateWindow("SlaveTestFrame", "x", WS_OVERLAPPED, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    // m_slave was accepted during the start; taking a later handle would send the commands to the
    // wrong window.
    SendMessage(m_engine.NoticeWindow(), m_message, SlaveWParam(RAKN_HELLO), MAKELPARAM(stranger.value, 0));
    EXPECT_EQ(m_engine.SlaveWindow(), m_slave);
    DestroyWindow(stranger);
}

} // namespace
