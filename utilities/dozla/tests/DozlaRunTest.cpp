// DOZLA run by the desktop: the user leaves it alone, the configured saver DOZLA starts with "/s",
// starts the other saver and plays the music; a key ends both and the music.

#include "Dozla.h"
#include "platform/Input.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/MidiFileBuilder.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::testing;

namespace {

constexpr uint64_t kIdleSeconds = 60;

class DozlaRunTest : public ::testing::Test {
protected:
    DozlaRunTest()
    {
        m_desktop.InstallScreenSavers();
        WNDCLASS wc {};
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "Work";
        RegisterClass(&wc);
        m_work = CreateWindow("Work", "Work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, HWND(), HMENU(),
            HINSTANCE(), nullptr);
        SetActiveWindow(m_work);
        WriteProfileString("windows", "ScreenSaveActive", "1");
        WriteProfileString("windows", "ScreenSaveTimeOut", std::to_string(kIdleSeconds).c_str());
        WritePrivateProfileString("boot", "SCRNSAVE.EXE", "C:\\WINDOWS\\DOZLA.SCR", "SYSTEM.INI");
        WritePrivateProfileString(dozla::kSection, "Saver", "NIGHTSKY.SCR", dozla::kIniFile);
        WritePrivateProfileString(dozla::kSection, "Midi", "C:\\SONG.MID", dozla::kIniFile);
        WriteTestFile(m_desktop.DriveC() / "SONG.MID",
            MidiFileWithNotes({ { 0, 60, 0, 400 }, { 0, 62, 1000, 400 }, { 0, 64, 2000, 3000 } }, 6000));
    }
    ~DozlaRunTest() override { DestroyWindow(m_work); }
    // The test's own window hears the desktop's request to save the screen.
    void PumpOwnMessages()
    {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&msg);
    }
    std::vector<std::pair<uint64_t, DWORD>> NoteOns()
    {
        std::vector<std::pair<uint64_t, DWORD>> ons;
        for (auto [ms, message] : m_desktop.Midi().ShortMessages())
            if ((message & 0xF0) == 0x90 && ((message >> 16) & 0x7F))
                ons.emplace_back(ms, message);
        return ons;
    }

    TestDesktop m_desktop;
    HWND m_work;
};

TEST_F(DozlaRunTest, IdleDesktopStartsDozlaWithTheOtherSaverAndMusicUntilAKey)
{
    m_desktop.MouseMove(10, POINT { 100, 100 }); // the idle time counts from here
    m_desktop.AdvanceTo(10 + kIdleSeconds * 1000 - 1);
    PumpOwnMessages();
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));

    m_desktop.AdvanceTo(10 + kIdleSeconds * 1000);
    PumpOwnMessages();
    HWND sky = FindWindow("NightSkyClass", nullptr);
    ASSERT_TRUE(sky);
    EXPECT_TRUE(FindWindow("ScreenSaverClass", nullptr));
    EXPECT_EQ(GetActiveWindow(), sky);

    const uint64_t start = 10 + kIdleSeconds * 1000;
    m_desktop.AdvanceTo(start + 2500);
    auto ons = NoteOns();
    ASSERT_EQ(ons.size(), 3u);
    EXPECT_EQ(ons[0], std::make_pair(start, DWORD(0x643C90)));
    EXPECT_EQ(ons[1], std::make_pair(start + 1000, DWORD(0x643E90)));
    EXPECT_EQ(ons[2], std::make_pair(start + 2000, DWORD(0x644090)));

    m_desktop.Key(start + 2600, VK_SPACE, true);
    m_desktop.RunUntil([] { return !FindWindow("ScreenSaverClass", nullptr); }, start + 3000);
    EXPECT_FALSE(FindWindow("NightSkyClass", nullptr));
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));
    // The held note was silenced and the Mapper let go; nothing more plays.
    auto records = m_desktop.Midi().Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, MidiOutRecord::Kind::Close);
    size_t before = m_desktop.Midi().ShortMessages().size();
    EXPECT_EQ(m_desktop.Midi().ShortMessages().back().second, DWORD(0x4080));
    m_desktop.AdvanceTo(start + 20000);
    EXPECT_EQ(m_desktop.Midi().ShortMessages().size(), before);
}

TEST_F(DozlaRunTest, NoSaverStartsWhileTheUserKeepsWorkingOrWhenSavingIsOff)
{
    for (uint64_t at = 10; at < 3 * kIdleSeconds * 1000; at += 30000)
        m_desktop.MouseMove(at, POINT { static_cast<int>(100 + at % 7), 100 });
    m_desktop.AdvanceTo(3 * kIdleSeconds * 1000);
    PumpOwnMessages();
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));

    WriteProfileString("windows", "ScreenSaveActive", "0");
    m_desktop.MouseMove(3 * kIdleSeconds * 1000 + 10, POINT { 50, 50 });
    m_desktop.AdvanceTo(6 * kIdleSeconds * 1000);
    PumpOwnMessages();
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));
}

} // namespace
