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

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Runs the saver from start to end on a simulated desktop whose clock moves only as far as a test
// advances it. The fixture writes the settings and opens a work window; a test then either lets
// the idle time run out or starts DOZLA directly, looks for the windows of both savers, and reads
// the recorded MIDI messages with their times. A key press ends the run, after which both windows
// must be gone.
constexpr uint64_t kIdleSeconds = 60;

class DozlaRunTest : public ::testing::Test {
protected:
    // The class must be registered before its window is made, and the window is made active so
    // that the desktop's request has somewhere to go. Its procedure is plain DefWindowProc, so the
    // saver starts through the system's default handling. The settings are in place before any
    // test lets time pass.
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
        // Each note is channel, key, start and length in milliseconds. The third sounds from 2000
        // to 5000, so a key press at 2600 catches it held; the song itself lasts 6000.
        WriteTestFile(m_desktop.DriveC() / "SONG.MID",
            MidiFileWithNotes({ { 0, 60, 0, 400 }, { 0, 62, 1000, 400 }, { 0, 64, 2000, 3000 } }, 6000));
    }
    ~DozlaRunTest() override { DestroyWindow(m_work); }
    // The test's own window hears the desktop's request to save the screen.
    void PumpOwnMessages()
    {
        // PeekMessage returns when the queue is empty where GetMessage would wait. PM_NOYIELD
        // keeps other tasks from getting a turn between the messages.
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD))
            DispatchMessage(&msg);
    }
    // A short message holds the status in its lowest byte, then key and velocity: 0x643C90 is Note
    // On, channel 0, key 60, velocity 100. A Note On with velocity 0 means Note Off in MIDI, so it
    // is left out.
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
    // One millisecond short of the limit: the last input was at 10, so the saver is due at 60010
    // and not at 60009.
    m_desktop.AdvanceTo(10 + kIdleSeconds * 1000 - 1);
    PumpOwnMessages();
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));

    m_desktop.AdvanceTo(10 + kIdleSeconds * 1000);
    PumpOwnMessages();
    HWND sky = FindWindow("NightSkyClass", nullptr);
    ASSERT_TRUE(sky);
    EXPECT_TRUE(FindWindow("ScreenSaverClass", nullptr));
    // The other saver's window has to be the active one, ahead of DOZLA's own.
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
    // 0x4080 is Note Off for key 64, the note still held when the key was pressed.
    EXPECT_EQ(m_desktop.Midi().ShortMessages().back().second, DWORD(0x4080));
    // Long enough for the rest of the song and two more rounds of it, had the music gone on.
    m_desktop.AdvanceTo(start + 20000);
    EXPECT_EQ(m_desktop.Midi().ShortMessages().size(), before);
}

TEST_F(DozlaRunTest, WithoutItsMusicTheOtherSaverStillRunsAndEndsQuietly)
{
    for (const char* midi : { "C:\\GONE.MID", "C:\\GONE.ZML", "" }) {
        WritePrivateProfileString(dozla::kSection, "Midi", midi, dozla::kIniFile);
        EXPECT_GE(WinExec("DOZLA.SCR /s", SW_SHOW), 32u) << midi;
        ASSERT_TRUE(FindWindow("NightSkyClass", nullptr)) << midi;
        // The clock runs on from one round to the next, so the times are taken relative to this
        // start.
        const uint64_t at = m_desktop.ElapsedMs();
        m_desktop.AdvanceTo(at + 5000);
        EXPECT_TRUE(m_desktop.Midi().ShortMessages().empty()) << midi;
        m_desktop.Key(at + 5000, 'A', true);
        // The release leaves no key held down when the next round starts.
        m_desktop.Key(at + 5010, 'A', false);
        m_desktop.RunUntil([] { return !FindWindow("ScreenSaverClass", nullptr); }, at + 6000);
        EXPECT_FALSE(FindWindow("NightSkyClass", nullptr)) << midi;
        EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr)) << midi;
    }
}

TEST_F(DozlaRunTest, APlayListOfNamesWithBlanksAndAccentsPlaysEachSong)
{
    std::filesystem::create_directories(m_desktop.DriveC() / "My Songs");
    // The files have lower-case names on the host while the list gives them in capitals, with 0xD1
    // as the capital of the accented letter. Both are found only if the lookup ignores case for
    // accented letters too.
    WriteTestFile(m_desktop.DriveC() / "My Songs" / "take one.mid", MidiFileWithNotes({ { 0, 60, 0, 400 } }, 1500));
    WriteTestFile(m_desktop.DriveC() / "My Songs" / "ni\u00F1o.mid", MidiFileWithNotes({ { 0, 64, 0, 400 } }, 1500));
    // The list as the front panel writes it, in the ANSI set.
    WriteTestFile(
        m_desktop.DriveC() / "NIGHT.ZML", "\"C:\\MY SONGS\\TAKE ONE.MID\"\r\n\"C:\\MY SONGS\\NI\xD1O.MID\"\r\n\r\n");
    WritePrivateProfileString(dozla::kSection, "Midi", "C:\\NIGHT.ZML", dozla::kIniFile);
    ASSERT_GE(WinExec("DOZLA.SCR /s", SW_SHOW), 32u);
    const uint64_t start = m_desktop.ElapsedMs();
    // Songs of 1500 ms start at 0, 1500 and 3000, so 3500 takes in three starts.
    m_desktop.AdvanceTo(start + 3500);
    std::vector<DWORD> keys;
    for (const auto& [ms, message] : NoteOns())
        keys.push_back((message >> 8) & 0x7F);
    // The first song is a random one; the other follows, then the first again.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(std::set<DWORD>(keys.begin(), keys.end()), (std::set<DWORD> { 60, 64 }));
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[0], keys[2]);
    m_desktop.Key(start + 3500, VK_SPACE, true);
    m_desktop.RunUntil([] { return !FindWindow("ScreenSaverClass", nullptr); }, start + 4500);
    EXPECT_FALSE(FindWindow("NightSkyClass", nullptr));
}

// Paths run past the hundred characters a setting once held; the longest the system opens plays.
TEST_F(DozlaRunTest, AMidiFileWithTheLongestPathTheSystemOpensPlays)
{
    std::string dir = "C:\\MUSIC";
    std::filesystem::path host = m_desktop.DriveC() / "MUSIC";
    while (dir.size() < 120) {
        dir += "\\DEEPDIR";
        host /= "DEEPDIR";
    }
    // The folder grows by 8 characters from 8 to 120. The 5 stands for the backslash and the
    // ending, which leaves 18 letters: 120 + 1 + 18 + 4 is 143.
    const std::string name = std::string(143 - dir.size() - 5, 'S') + ".MID";
    const std::string path = dir + "\\" + name;
    ASSERT_EQ(path.size(), 143u);
    std::filesystem::create_directories(host);
    WriteTestFile(host / name, MidiFileWithNotes({ { 0, 67, 0, 400 } }, 1500));
    WritePrivateProfileString(dozla::kSection, "Midi", path.c_str(), dozla::kIniFile);
    ASSERT_GE(WinExec("DOZLA.SCR /s", SW_SHOW), 32u);
    const uint64_t start = m_desktop.ElapsedMs();
    m_desktop.AdvanceTo(start + 2000);
    auto ons = NoteOns();
    // The song lasts 1500 ms, so by 2000 it has begun twice.
    ASSERT_EQ(ons.size(), 2u) << "the song and its repeat";
    EXPECT_EQ((ons[0].second >> 8) & 0x7F, 67u);
    m_desktop.Key(start + 2000, VK_SPACE, true);
    m_desktop.RunUntil([] { return !FindWindow("ScreenSaverClass", nullptr); }, start + 3000);
    EXPECT_FALSE(FindWindow("NightSkyClass", nullptr));
}

TEST_F(DozlaRunTest, NoSaverStartsWhileTheUserKeepsWorkingOrWhenSavingIsOff)
{
    // The last move comes at 150010, only 29990 ms before the check. Since 30000 leaves 5 when
    // divided by 7, each move lands on another spot than the one before and is a real movement.
    for (uint64_t at = 10; at < 3 * kIdleSeconds * 1000; at += 30000)
        m_desktop.MouseMove(at, POINT { static_cast<int>(100 + at % 7), 100 });
    m_desktop.AdvanceTo(3 * kIdleSeconds * 1000);
    PumpOwnMessages();
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));

    WriteProfileString("windows", "ScreenSaveActive", "0");
    // The idle time starts again here and reaches 179990 ms, nearly three times the limit, so only
    // the switched-off setting can hold the saver back.
    m_desktop.MouseMove(3 * kIdleSeconds * 1000 + 10, POINT { 50, 50 });
    m_desktop.AdvanceTo(6 * kIdleSeconds * 1000);
    PumpOwnMessages();
    EXPECT_FALSE(FindWindow("ScreenSaverClass", nullptr));
}

} // namespace
