// The sequencer program as a user starts it: a song on its command line, a second start that hands
// its song over, and the Space key that plays and stops.

#include "DialogTestSupport.h"
#include "SongFiles.h"

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KesmoProgramTest : public ::testing::Test {
protected:
    void Start(const std::string& commandLine)
    {
        ASSERT_GE(WinExec(("KESMO " + commandLine).c_str(), SW_SHOWNORMAL), 32u);
        m_main = FindWindow("MIDI Kesmotron", nullptr);
        ASSERT_TRUE(IsWindow(m_main));
        // The start-up splash ends by itself after 2.5 seconds.
        m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 3000);
    }
    std::string Caption() const
    {
        char text[128] = {};
        GetWindowText(m_main, text, sizeof text);
        return text;
    }
    size_t NoteOnCount()
    {
        size_t count = 0;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages())
            count += (message & 0xF0) == 0x90 && (message >> 16 & 0xFF) != 0;
        return count;
    }
    void TearDown() override
    {
        if (IsWindow(m_main)) {
            PostMessage(m_main, WM_CLOSE, 0, 0);
            m_desktop.RunUntilIdle();
        }
    }

    platform::testing::TestDesktop m_desktop;
    HWND m_main;
};

TEST_F(KesmoProgramTest, OpensTheSongOnItsCommandLine)
{
    const std::string path = WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    Start(path);
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");
    EXPECT_TRUE(IsWindowVisible(m_main));
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-frame.png").c_str()));
}

TEST_F(KesmoProgramTest, ASecondStartHandsItsSongToTheFirst)
{
    WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    const std::string other = WriteSongFile(m_desktop, "OTHER.MID", ThreeNoteSong());
    Start("C:\\SONG.MID");
    ASSERT_GE(WinExec(("KESMO " + other).c_str(), SW_SHOWNORMAL), 32u);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Caption(), "MIDI Kesmotron - OTHER.MID");
    EXPECT_EQ(FindWindow("MIDI Kesmotron", nullptr), m_main) << "the second start ended";
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(KesmoProgramTest, ASecondStartBesideASlaveIsRefused)
{
    const HWND master = CreateWindow("STATIC", "master", 0, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_GE(WinExec(("KESMO /Slave:" + std::to_string(master.value)).c_str(), SW_HIDE), 32u);
    ASSERT_GE(WinExec("KESMO", SW_SHOWNORMAL), 32u);
    m_desktop.RunUntilIdle();
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "MIDI Kesmotron is already running.");
    m_main = FindWindow("MIDI Kesmotron", nullptr);
    DestroyWindow(master);
}

TEST_F(KesmoProgramTest, SpacePlaysAndStops)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong()));
    SetActiveWindow(m_main);
    const uint64_t start = m_desktop.ElapsedMs();
    m_desktop.Key(start, VK_SPACE, true);
    m_desktop.Key(start + 10, VK_SPACE, false);
    m_desktop.RunUntil([] { return false; }, start + 700);
    EXPECT_EQ(NoteOnCount(), 2u) << "notes at 0 and 500 ms";
    m_desktop.Key(start + 710, VK_SPACE, true);
    m_desktop.Key(start + 720, VK_SPACE, false);
    m_desktop.RunUntil([] { return false; }, start + 2000);
    EXPECT_EQ(NoteOnCount(), 2u) << "stopped before the third note";
}

TEST_F(KesmoProgramTest, TheMixerMetersLightWhileASongPlays)
{
    Start(WriteSongFile(m_desktop, "BAND.MID", ManyTrackSong(16, 8)));
    // The mixer is the child with the strips' Info buttons, ids 16, 32, 48, ...
    HWND mixer;
    for (HWND child = GetWindow(m_main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 16 * 3))
            mixer = child;
    ASSERT_TRUE(IsWindowVisible(mixer));
    char name[16] = {};
    GetWindowText(GetDlgItem(mixer, 16 * 3), name, sizeof name);
    EXPECT_STREQ(name, "3") << "the Info button of the third strip";
    SendMessage(m_main, WM_COMMAND, 14005, 0); // Play
    m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 1500);
    EXPECT_GT(NoteOnCount(), 100u);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-mixer.png").c_str()));
    SendMessage(m_main, WM_COMMAND, 14006, 0); // Stop
}

TEST_F(KesmoProgramTest, NoScreenSaverWhilePlayingButWhenPaused)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong()));
    EXPECT_EQ(SendMessage(m_main, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    SendMessage(m_main, WM_COMMAND, 14005, 0); // Play
    EXPECT_EQ(SendMessage(m_main, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
    SendMessage(m_main, WM_COMMAND, 14009, 0); // Pause
    EXPECT_EQ(SendMessage(m_main, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
}

} // namespace
