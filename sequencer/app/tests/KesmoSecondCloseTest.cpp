// A close that comes while KESMO asks about its changed song: the session's end, or End Task in the
// Task List, closes KESMO again inside the question, which asks once more over the first. Each
// question can be answered, the song stays until the user lets it go, and Cancel keeps KESMO.

#include "DialogTestSupport.h"
#include "FaderThumb.h"
#include "platform/testing/KeyChord.h"
#include "SongFiles.h"

#include "controls/Fadro.h"

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::testing::kAnswerByInput;
using platform::testing::TypeChord;

constexpr char kQuestion[] = "SONG.MID has been changed.\nWould you like to save changes?";
constexpr int kStripOneVolume = 16 + 6;
constexpr int kFaderTop = 127; // the fader's position at volume 0

enum class SecondClose { SessionEnd, EndTask };

struct SecondCloseCase {
    const char* name;
    UINT fileMenuKey; // the File menu item that asks first: New, Open or Exit
    SecondClose close;
    int secondAnswer; // IDCANCEL keeps KESMO and the first question; IDYES saves and lets KESMO end
    friend void PrintTo(const SecondCloseCase& c, std::ostream* os) { *os << c.name; }
};

class KesmoSecondCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string song = WriteSongFile(m_desktop, "SONG.MID", BarNotesSong(8));
        m_saved = SongBytes();
        ASSERT_GE(WinExec(("KESMO " + song).c_str(), SW_SHOWNORMAL), 32u);
        m_main = FindWindow("MIDI Kesmotron", nullptr);
        ASSERT_TRUE(IsWindow(m_main));
        // The start-up splash ends by itself after 2.5 seconds.
        m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 3000);
    }
    void TearDown() override
    {
        if (IsWindow(m_main)) {
            m_desktop.QueueMessageBoxAnswer(IDNO);
            PostMessage(m_main, WM_CLOSE, 0, 0);
            m_desktop.RunUntilIdle();
        }
    }

    HWND Fader() const { return GetDlgItem(platform::testing::ChildOfClass(m_main, "RakKesmoCls"), kStripOneVolume); }
    // Strip 1's fader dragged down through the display's mouse: the song changes.
    void MoveFader()
    {
        const HWND fader = Fader();
        const HWND thumb = FaderThumb(fader);
        ASSERT_TRUE(thumb);
        const LRESULT before = SendMessage(fader, CM_GETPOS, 0, 0);
        m_desktop.DragMiddleOf(thumb, 0, 30);
        m_desktop.Advance(150);
        m_desktop.RunUntilIdle();
        ASSERT_NE(SendMessage(fader, CM_GETPOS, 0, 0), before) << "the fader moved";
    }
    // Alt, F and the item's key, as a user opens the File menu and picks from it.
    void FileMenu(UINT itemKey)
    {
        SetActiveWindow(m_main);
        for (UINT key : { UINT(VK_MENU), UINT('F'), itemKey }) {
            TypeChord(m_desktop, { key });
            m_desktop.RunUntilIdle();
        }
    }
    // The display's window closed: returns whether the session ended.
    bool EndSession()
    {
        m_desktop.CloseDisplay(m_desktop.ElapsedMs());
        m_desktop.RunUntilIdle();
        return m_desktop.ServeSessionEnd();
    }
    // Ctrl+Esc and End Task on KESMO, the first program in the Task List.
    void EndTask()
    {
        TypeChord(m_desktop, { VK_CONTROL, VK_ESCAPE });
        m_desktop.RunUntilIdle();
        const HWND taskList = FindWindow("#32770", "Task List");
        ASSERT_TRUE(IsWindow(taskList)) << "Ctrl+Esc opened the Task List";
        char chosen[64] = "";
        SendDlgItemMessage(taskList, 100, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(chosen));
        EXPECT_STREQ(chosen, "MIDI Kesmotron - SONG.MID");
        TypeChord(m_desktop, { VK_MENU, 'E' });
        m_desktop.RunUntilIdle();
    }
    // The question on top.
    static HWND Question() { return FindWindow("#32770", "MIDI Kesmotron"); }
    // A user's click on the question's Cancel.
    void Cancel(HWND question)
    {
        m_desktop.ClickMiddleOf(GetDlgItem(question, IDCANCEL));
        m_desktop.Advance(50);
        m_desktop.RunUntilIdle();
        EXPECT_FALSE(IsWindow(question)) << "the question took its answer";
    }
    std::vector<char> SongBytes() const
    {
        std::ifstream file(m_desktop.DriveC() / "SONG.MID", std::ios::binary);
        return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    }
    // Whether the song file sets channel 1's volume to what the fader at `position` shows.
    bool FileHoldsVolumeOf(LRESULT position) const
    {
        const std::vector<char> bytes = SongBytes();
        const char volume[] = { char(0xB0), 7, static_cast<char>(kFaderTop - position) };
        return std::search(bytes.begin(), bytes.end(), std::begin(volume), std::end(volume)) != bytes.end();
    }
    std::vector<std::string> Questions() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_desktop.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    platform::testing::TestDesktop m_desktop;
    std::vector<char> m_saved; // the song file as it was opened
    HWND m_main;
};

class KesmoSecondCloseCaseTest : public KesmoSecondCloseTest, public ::testing::WithParamInterface<SecondCloseCase> { };

TEST_P(KesmoSecondCloseCaseTest, AsksAgainOverTheQuestionAndEachAnswerHolds)
{
    const SecondCloseCase& c = GetParam();
    MoveFader();
    const LRESULT moved = SendMessage(Fader(), CM_GETPOS, 0, 0);
    const HTASK kesmo = GetWindowTask(m_main);

    // The first question waits for the user; the second is answered as the case says.
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    m_desktop.QueueMessageBoxAnswer(c.secondAnswer);
    FileMenu(c.fileMenuKey);
    const HWND first = Question();
    ASSERT_TRUE(IsWindow(first)) << "the first question is up";
    ASSERT_EQ(Questions(), std::vector<std::string> { kQuestion });

    bool ended = false;
    if (c.close == SecondClose::SessionEnd)
        ended = EndSession();
    else
        EndTask();
    EXPECT_EQ(Questions(), (std::vector<std::string> { kQuestion, kQuestion })) << "asked again";
    if (c.secondAnswer == IDYES) {
        EXPECT_TRUE(FileHoldsVolumeOf(moved)) << "the changed song was written";
        EXPECT_FALSE(IsWindow(m_main));
        EXPECT_FALSE(IsTask(kesmo)) << "KESMO ended";
        EXPECT_EQ(ended, c.close == SecondClose::SessionEnd);
        return;
    }
    EXPECT_FALSE(ended) << "Cancel keeps the session";
    ASSERT_TRUE(IsWindow(m_main)) << "Cancel keeps KESMO";
    ASSERT_TRUE(IsWindow(first)) << "the first question is still up";
    EXPECT_TRUE(platform::SaveScreenshot(
        platform::testing::ScreenshotPath(std::string("kesmo-second-close-") + c.name + ".png").c_str()));

    // The first question takes the user's Cancel too.
    Cancel(first);
    ASSERT_TRUE(IsWindow(m_main));
    EXPECT_TRUE(IsWindowEnabled(m_main));
    EXPECT_EQ(SendMessage(Fader(), CM_GETPOS, 0, 0), moved) << "the song keeps its change";
    EXPECT_EQ(SongBytes(), m_saved) << "nothing written unasked";

    // The song still counts as changed: a close asks about it once more.
    m_desktop.QueueMessageBoxAnswer(IDNO);
    PostMessage(m_main, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Questions().size(), 3u);
    EXPECT_FALSE(IsWindow(m_main));
}

constexpr UINT kNew = 'N';
constexpr UINT kOpen = 'O';
constexpr UINT kExit = 'X';

INSTANTIATE_TEST_SUITE_P(Closes, KesmoSecondCloseCaseTest,
    ::testing::Values(SecondCloseCase { "NewThenSessionEndCancelled", kNew, SecondClose::SessionEnd, IDCANCEL },
        SecondCloseCase { "OpenThenSessionEndCancelled", kOpen, SecondClose::SessionEnd, IDCANCEL },
        SecondCloseCase { "ExitThenSessionEndCancelled", kExit, SecondClose::SessionEnd, IDCANCEL },
        SecondCloseCase { "NewThenEndTaskCancelled", kNew, SecondClose::EndTask, IDCANCEL },
        SecondCloseCase { "OpenThenEndTaskCancelled", kOpen, SecondClose::EndTask, IDCANCEL },
        SecondCloseCase { "ExitThenEndTaskCancelled", kExit, SecondClose::EndTask, IDCANCEL },
        SecondCloseCase { "NewThenSessionEndSaved", kNew, SecondClose::SessionEnd, IDYES },
        SecondCloseCase { "OpenThenSessionEndSaved", kOpen, SecondClose::SessionEnd, IDYES },
        SecondCloseCase { "ExitThenSessionEndSaved", kExit, SecondClose::SessionEnd, IDYES },
        SecondCloseCase { "NewThenEndTaskSaved", kNew, SecondClose::EndTask, IDYES },
        SecondCloseCase { "OpenThenEndTaskSaved", kOpen, SecondClose::EndTask, IDYES },
        SecondCloseCase { "ExitThenEndTaskSaved", kExit, SecondClose::EndTask, IDYES }),
    [](const auto& info) { return std::string(info.param.name); });

// End Task, End Task again and the session's end, each while the questions before it are up: each
// asks over the last, and Cancel on each, from the top down, leaves KESMO as it was.
TEST_F(KesmoSecondCloseTest, ClosesThatKeepComingEachAskOverTheLast)
{
    MoveFader();
    const LRESULT moved = SendMessage(Fader(), CM_GETPOS, 0, 0);
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    m_desktop.QueueMessageBoxAnswer(kAnswerByInput);
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);

    EndTask();
    const HWND first = Question();
    ASSERT_TRUE(IsWindow(first));
    EndTask();
    const HWND second = Question();
    ASSERT_TRUE(IsWindow(second));
    EXPECT_NE(second, first);
    EXPECT_FALSE(EndSession()) << "the third question's Cancel keeps the session";
    EXPECT_EQ(Questions(), (std::vector<std::string> { kQuestion, kQuestion, kQuestion }));

    Cancel(second);
    ASSERT_TRUE(IsWindow(first));
    Cancel(first);
    ASSERT_TRUE(IsWindow(m_main)) << "Cancel keeps KESMO";
    EXPECT_TRUE(IsWindowEnabled(m_main));
    EXPECT_EQ(SendMessage(Fader(), CM_GETPOS, 0, 0), moved) << "the song keeps its change";
    EXPECT_EQ(SongBytes(), m_saved) << "nothing written unasked";
    EXPECT_EQ(Questions().size(), 3u);
}

} // namespace
