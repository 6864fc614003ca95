// Files dropped on a window that accepts them arrive as WM_DROPFILES in their DOS form.

#include "WindowTestLog.h"
#include "platform/Shell.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform::testing;

namespace {

class DragDropTest : public ::testing::Test {
protected:
    // The handler only notes which window got WM_DROPFILES and its handle, then returns nothing.
    // The tests read both after pumping messages.
    DragDropTest()
    {
        m_log.SetHandler([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_DROPFILES) {
                m_target = hwnd;
                m_drop = HDROP(wParam);
            }
            return std::nullopt;
        });
        m_top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 100, 100, 300, 300 });
        // Child coordinates count from the parent's client area, so this window covers 110 to 159
        // on the screen. The point (115, 115) used by the tests therefore lies over both windows.
        m_child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 10, 10, 60, 60 }, m_top);
    }

    TestDesktop m_desktop;
    WindowTestLog m_log;
    HWND m_top;
    HWND m_child;
    HWND m_target;
    HDROP m_drop;
};

TEST_F(DragDropTest, LinuxPathArrivesInItsZForm)
{
    DragAcceptFiles(m_top, TRUE);
    ASSERT_TRUE(platform::DropHostFiles(POINT { 115, 115 }, { "/tmp/songs/demo.mid", "/usr/share/x.wav" }));
    WindowTestLog::Pump();
    // The child does not take files: its parent does.
    ASSERT_EQ(m_target, m_top);
    ASSERT_TRUE(m_drop);
    // Index 0xFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFile(m_drop, 0xFFFF, nullptr, 0), 2);
    char path[144];
    // The returned length leaves out the terminator: 2 for the drive and 19 for the rest.
    EXPECT_EQ(DragQueryFile(m_drop, 0, path, sizeof path), 21);
    EXPECT_STREQ(path, "Z:\\tmp\\songs\\demo.mid"); // spelled as on the host
    // With a null buffer the call only reports the length of the name.
    EXPECT_EQ(DragQueryFile(m_drop, 1, nullptr, 0), 18);
    // A size of 6 includes the terminator, so five characters are kept.
    DragQueryFile(m_drop, 1, path, 6);
    EXPECT_STREQ(path, "Z:\\us");
    EXPECT_EQ(DragQueryFile(m_drop, 2, path, sizeof path), 0);
    POINT where;
    EXPECT_TRUE(DragQueryPoint(m_drop, &where));
    // The drop point is relative to the receiving window: 115 - 100 = 15.
    EXPECT_EQ(where.x, 15);
    EXPECT_EQ(where.y, 15);
    // Releases the drop handle, so it has to follow the last query.
    DragFinish(m_drop);
}

TEST_F(DragDropTest, FileUnderDriveCArrivesAsItsCPath)
{
    DragAcceptFiles(m_child, TRUE);
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is dropped.
    std::ofstream(m_desktop.DriveC() / "take.mid") << "x";
    ASSERT_TRUE(platform::DropHostFiles(POINT { 115, 115 }, { m_desktop.DriveC() / "take.mid" }));
    WindowTestLog::Pump();
    ASSERT_EQ(m_target, m_child);
    char path[144];
    DragQueryFile(m_drop, 0, path, sizeof path);
    EXPECT_STREQ(path, "C:\\take.mid");
    DragFinish(m_drop);
}

// The host names the files in UTF-8; the program gets them in ANSI, '?' for what ANSI cannot spell.
TEST_F(DragDropTest, NamesBeyondAsciiArriveAsTheProgramsSpellThem)
{
    DragAcceptFiles(m_child, TRUE);
    // The two-byte sequences C3 9C and C3 AF become the single ANSI bytes DC and EF. The three
    // bytes E6 9B B2 are one character, so they give one '?'.
    ASSERT_TRUE(platform::DropHostFiles(POINT { 115, 115 }, { "/tmp/\xC3\x9Cn\xC3\xAF.mid", "/tmp/\xE6\x9B\xB2.mid" }));
    WindowTestLog::Pump();
    ASSERT_EQ(m_target, m_child);
    char path[144];
    DragQueryFile(m_drop, 0, path, sizeof path);
    EXPECT_STREQ(path, "Z:\\tmp\\\xDCn\xEF.mid");
    DragQueryFile(m_drop, 1, path, sizeof path);
    EXPECT_STREQ(path, "Z:\\tmp\\?.mid");
    DragFinish(m_drop);
}

TEST_F(DragDropTest, WindowThatStoppedAcceptingGetsNothing)
{
    DragAcceptFiles(m_top, TRUE);
    DragAcceptFiles(m_top, FALSE);
    EXPECT_FALSE(platform::DropHostFiles(POINT { 115, 115 }, { "/tmp/a.mid" }));
    // The first point is over both windows, neither of which accepts files; this one is outside
    // both.
    EXPECT_FALSE(platform::DropHostFiles(POINT { 500, 500 }, { "/tmp/a.mid" }));
}

} // namespace
