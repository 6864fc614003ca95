// BRISANTA's CD unit run as a user runs it on virtual time with the demo disc: open the unit, pick
// track 2, play, seek, pause, resume and eject; the panel's LEDs, the drive's requests and the
// wave output agree.

#include "CdTestDiscs.h"
#include "DialogTestSupport.h"
#include "FrontPanelTestSupport.h"

#include "BrisantaIds.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/CdRom.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace frontpanel::testing;
using namespace platform::testing;

namespace {

constexpr size_t kBytesPerSecond = 8000; // the demo tones: 8 kHz, 8-bit, mono

// Drives the whole program through window messages, mouse input and virtual time, and reads the
// results back from its windows, the simulated drive and the sound output. Start must run before
// the helpers that use m_frame or m_panel, since it is what fills them in.
class BrisantaCdTest : public ::testing::Test {
protected:
    // The message is posted and the queue is then run dry, so what the command changed can be
    // checked as soon as this returns.
    void Command(UINT id)
    {
        PostMessage(m_frame, WM_COMMAND, id, 0);
        m_desktop.RunUntilIdle();
    }
    void Advance(uint64_t ms)
    {
        m_desktop.Advance(ms);
        m_desktop.RunUntilIdle();
    }
    // The number is kept in the first word of the control's window extra bytes; the cast lets a
    // negative value come back as negative.
    int Led(int id) const { return static_cast<int16_t>(GetWindowWord(GetDlgItem(m_panel, id), 0)); }
    // Starts BRISANTA; the CD unit opens with the rack and its first poll finds the disc.
    void Start(const std::string& commandLine = "")
    {
        ASSERT_GE(WinExec(("BRISANTA " + commandLine).c_str(), SW_SHOWNORMAL), 32u);
        m_desktop.RunUntilIdle();
        m_frame = FindFrame();
        ASSERT_TRUE(m_frame);
        Advance(3000); // the splash goes
        // The search below stops once this is set, so it has to start out null.
        m_panel = HWND();
        for (HWND child = GetWindow(m_frame, GW_CHILD); child && !m_panel; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, IDC_ITEM_NUMBER))
                m_panel = child; // the unit with the track LED
        ASSERT_TRUE(m_panel);
        Advance(1000);
    }
    void Quit()
    {
        PostMessage(m_frame, WM_CLOSE, 0, 0);
        // The frame goes away as messages are handled; the limit of five virtual seconds keeps a
        // frame that stays open from hanging the test.
        m_desktop.RunUntil([] { return !FindFrame(); }, m_desktop.ElapsedMs() + 5000);
    }
    // A click on a button of the unit, through the display.
    void Click(int id)
    {
        Advance(1000); // apart from the click before, not a double click
        m_desktop.ClickMiddleOf(GetDlgItem(m_panel, id));
        Advance(50); // the button's release
    }
    // The lamp's state is in the second word of its extra bytes, at byte offset 2.
    bool PlayLampLit() const { return GetWindowWord(GetDlgItem(m_panel, IDC_PLAY_LAMP), 2) != 0; }
    void Press(HWND dialog, int id, WORD code = 4)
    {
        // Packed as 16-bit Windows does it: the control's ID in wParam, the notification code in
        // the high word of lParam, and the low word, for the control's window, left 0.
        PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, code));
        m_desktop.RunUntilIdle();
    }
    static std::string Entry(HWND list, int index)
    {
        // LB_GETTEXT is given no buffer size, so the entries read here must stay below 64
        // characters.
        char text[64] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static std::string Text(HWND dialog, int id)
    {
        char text[64] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    TestDesktop m_desktop;
    HWND m_frame;
    HWND m_panel;
};

} // namespace

// Positions are in frames, 75 to the second, and the disc's tracks last 40, 55, 70 and 45 seconds.
// The request log is cleared after start-up so that the transport list at the end holds just what
// the commands caused.
TEST_F(BrisantaCdTest, PlayTrackTwoSeekPauseAndEject)
{
    Start();
    RECT r;
    GetClientRect(m_panel, &r);
    EXPECT_EQ(r.bottom, 94);
    EXPECT_EQ(FrameIds(m_panel), (std::vector<int> { 840, 841, 842, 843 }));
    EXPECT_EQ(Led(602), 1);

    ClearCdRequests();
    const auto& writes = m_desktop.Sound().WaveWrites();
    const size_t before = writes.size();
    Command(960); // next track
    EXPECT_EQ(Led(602), 2);
    Command(953); // play
    // The pair is a start and a count: track 1 takes 40 * 75 = 3000 frames, and tracks 2 to 4 take
    // (55 + 70 + 45) * 75 = 12750.
    EXPECT_EQ(cdtest::LastPlay(), (std::pair<int32_t, int32_t>(3000, 12750))) << "track 2 on to the disc's end";
    ASSERT_EQ(writes.size(), before + 1);
    // The sound output gets track 2 alone, 440,000 bytes, though the drive was asked to play on
    // past it.
    EXPECT_EQ(writes.back().bytes, 55 * kBytesPerSecond);

    Advance(10'000);
    EXPECT_EQ(Led(600), 0);
    EXPECT_EQ(Led(601), 10);
    Command(956); // fast forward: 5 s on
    // 10 seconds played and 5 skipped make 15, so the play restarts at frame 4125, and the new
    // write holds the 40 seconds left of 55.
    EXPECT_EQ(cdtest::LastPlay().first, 3000 + 15 * 75);
    EXPECT_EQ(Led(601), 15);
    EXPECT_EQ(writes.back().bytes, 40 * kBytesPerSecond);

    Command(955); // pause
    Advance(2'000);
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Paused);
    EXPECT_EQ(Led(601), 15) << "the time of the pause stays";
    Command(953); // play resumes
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Playing);
    EXPECT_EQ(writes.back().bytes, 40 * kBytesPerSecond) << "the rest of track 2 from 0:15";
    Advance(12'000);
    EXPECT_EQ(Led(601), 27);
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("brisanta-cd-playing.png").c_str()));

    Command(958); // eject
    EXPECT_TRUE(CdDriveState(0).trayOpen);
    Advance(1'000);
    Advance(1'000); // the door slides open
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("brisanta-cd-ejected.png").c_str()));
    const size_t heard = writes.size();
    Advance(60'000);
    EXPECT_EQ(writes.size(), heard) << "nothing plays with the tray out";

    std::vector<int> transport;
    // Keeps the stops, the resumes and the eject, which is the output request with code 0 and goes
    // into the list as 0. Plays are left out; LastPlay has checked them above.
    for (const auto& request : CdRequests())
        if (request.Command() == 0x85 || request.Command() == 0x88 || (request.Command() == 12 && request.Code() == 0))
            transport.push_back(request.Command() == 12 ? 0 : request.Command());
    EXPECT_EQ(transport, (std::vector<int> { 0x85, 0x85, 0x85, 0x88, 0x85, 0x85, 0 }))
        << "Next stops (twice), pause, resume, then stop twice and eject";

    Quit();
    EXPECT_FALSE(FindFrame());
}

// List indexes count from 0 and tracks from 1, so index 2 is track 3. The tracks are added as 3
// then 2, unlike the disc's order, which lets the track LED at the end show that the stored list
// is followed.
TEST_F(BrisantaCdTest, ThePlayListEditorStoresAListAndNamesTracks)
{
    Start();
    Command(959); // the play-list editor
    HWND editor = FindWindow(nullptr, "CD Playlist Edit (Untitled)");
    ASSERT_TRUE(editor);
    EXPECT_EQ(FrameIds(editor), (std::vector<int> { 740, 741, 742, 743, 840, 841, 842, 843 }));
    EXPECT_EQ(Text(editor, 740), "4");
    EXPECT_EQ(Text(editor, 741), " 3:30") << "40 + 55 + 70 + 45 seconds";
    EXPECT_EQ(Text(editor, 742), "0");
    EXPECT_EQ(Text(editor, 743), " 0:00");

    HWND tracks = GetDlgItem(editor, 744);
    SendMessage(tracks, LB_SETSEL, TRUE, 2); // track 3
    Press(editor, 724); // Add
    // Track 3 is deselected first so that track 2 alone is selected at the double click.
    SendMessage(tracks, LB_SETSEL, FALSE, 2);
    SendMessage(tracks, LB_SETSEL, TRUE, 1); // track 2, by a double click
    Press(editor, 744, LBN_DBLCLK);
    EXPECT_EQ(Text(editor, 742), "2");
    EXPECT_EQ(Text(editor, 743), " 2:05");

    Press(editor, 738); // name the disc
    HWND nameCd = FindWindow(nullptr, "Name CD");
    ASSERT_TRUE(nameCd);
    SetDlgItemText(nameCd, 746, "Four Tones");
    Press(nameCd, IDOK);
    EXPECT_TRUE(FindWindow(nullptr, "CD Playlist Edit (Four Tones)"));

    // Index 3 is track 4, the disc's last, which puts the wrap to track 1 one press of Next away.
    SendMessage(tracks, LB_SETCARETINDEX, 3, 0);
    Press(editor, 739); // name the tracks from track 4 on: Next wraps to track 1
    HWND nameTrack = FindWindow(nullptr, "Name Track");
    ASSERT_TRUE(nameTrack);
    EXPECT_EQ(Text(nameTrack, 747), "Untitled 4");
    SetDlgItemText(nameTrack, 747, "Low C");
    Press(nameTrack, IDC_NEXT);
    EXPECT_EQ(Text(nameTrack, 747), "Untitled 1");
    SetDlgItemText(nameTrack, 747, "Middle C");
    Press(nameTrack, IDOK);
    EXPECT_EQ(Entry(tracks, 0), "Middle C");
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("brisanta-cd-list.png").c_str()));

    Press(editor, IDOK);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(Led(602), 3) << "the stored list plays: its first item is track 3";
    Quit();
}

TEST_F(BrisantaCdTest, TheNameTrackNumberFieldPicksTheTrackByMouse)
{
    Start();
    Command(959);
    HWND editor = FindWindow(nullptr, "CD Playlist Edit (Untitled)");
    ASSERT_TRUE(editor);
    HWND tracks = GetDlgItem(editor, 744);
    SendMessage(tracks, LB_SETCARETINDEX, 1, 0);
    Press(editor, 739);
    HWND nameTrack = FindWindow(nullptr, "Name Track");
    ASSERT_TRUE(nameTrack);
    HWND number = GetDlgItem(nameTrack, 748);
    EXPECT_EQ(Text(nameTrack, 748), "2") << "the track current in the editor";
    EXPECT_EQ(Text(nameTrack, 747), "Untitled 2");
    // This name is not confirmed with OK; the first click on the number field has to save it under
    // track 2.
    SetDlgItemText(nameTrack, 747, "Rising");

    // A click on the upper half of the field steps up, on the lower half down; each click saves
    // the name under the number it was shown with.
    RECT r;
    GetWindowRect(number, &r);
    const POINT upper { (r.left + r.right) / 2, r.top + 3 };
    const POINT lower { (r.left + r.right) / 2, r.bottom - 3 };
    auto click = [&](POINT at) {
        // The button goes down and comes up 50 ms apart, and the advance of 100 ms lets both be
        // handled before the next click.
        m_desktop.MouseButton(m_desktop.ElapsedMs(), VK_LBUTTON, true, at);
        m_desktop.MouseButton(m_desktop.ElapsedMs() + 50, VK_LBUTTON, false, at);
        Advance(100);
    };
    click(upper);
    EXPECT_EQ(Text(nameTrack, 748), "3");
    EXPECT_EQ(Text(nameTrack, 747), "Untitled 3");
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("brisanta-name-track.png").c_str()));
    // From 3, the first of these clicks reaches 4 and the second must change nothing.
    click(upper);
    click(upper);
    EXPECT_EQ(Text(nameTrack, 748), "4") << "the disc's last track is the most";
    // Three clicks go from 4 down to 1, and the fourth must stay there.
    click(lower);
    click(lower);
    click(lower);
    click(lower);
    EXPECT_EQ(Text(nameTrack, 748), "1") << "track 1 is the least";
    EXPECT_EQ(Text(nameTrack, 747), "Untitled 1");
    SetDlgItemText(nameTrack, 747, "Opening");
    Press(nameTrack, IDOK);

    EXPECT_EQ(Entry(tracks, 0), "Opening");
    EXPECT_EQ(Entry(tracks, 1), "Rising");
    // A step to track 0 could save a name under that number, so the file is searched as well as
    // the display.
    EXPECT_EQ(FileBytes("C:\\WINDOWS\\Lyrodex.ini").find("Track0="), std::string::npos)
        << "no name for a track the disc does not have";
    Press(editor, IDCANCEL);
    Quit();
}

struct CdLineCase {
    const char* line;
    int track; // shown on the track LED
    bool plays;
    int lamp; // the play mode's lamp
};

class BrisantaCdLineTest : public BrisantaCdTest, public ::testing::WithParamInterface<CdLineCase> { };

// No command is sent after the start, so the track, the drive's state and the lamps come from the
// command line alone.
TEST_P(BrisantaCdLineTest, TheCommandLineChoosesTheTrackAndWhetherToPlay)
{
    Start(GetParam().line);
    EXPECT_EQ(Led(602), GetParam().track);
    EXPECT_EQ(CdDriveState(0).audio == CdAudio::Playing, GetParam().plays);
    // The loop relies on the lamps having consecutive IDs; it checks that the expected lamp is lit
    // and the others are dark.
    for (int lamp = IDC_LAMP_PLAYLIST; lamp <= IDC_LAMP_SINGLE; ++lamp)
        EXPECT_EQ(GetWindowWord(GetDlgItem(m_panel, lamp), 2) != 0, lamp == GetParam().lamp) << "lamp " << lamp;
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Lines, BrisantaCdLineTest,
    // The CD list starts in plain order (the single lamp); /m:si keeps it so on a CD entry.
    ::testing::Values(CdLineCase { "/c:cd", 1, true, IDC_LAMP_SINGLE }, CdLineCase { "/c:cd /t:3", 3, true, IDC_LAMP_SINGLE },
        CdLineCase { "/c:cd /s", 1, false, IDC_LAMP_SINGLE }, CdLineCase { "/c:cd /t:2 /m:l", 2, true, IDC_LAMP_LOOP },
        CdLineCase { "/c:cd /m:si /s", 1, false, IDC_LAMP_SINGLE }));

class BrisantaSilentTrackTest : public BrisantaCdTest, public ::testing::WithParamInterface<SilentTrack> { };

TEST_P(BrisantaSilentTrackTest, TheTrackPlaysInSilenceAndPreviousComesBackToIt)
{
    const std::filesystem::path folder = m_desktop.DriveC() / "discs";
    cdtest::SetUpDrive(folder, "silent.cd");
    // With no bytes the file is not created at all, rather than created empty.
    if (!GetParam().bytes.empty())
        std::ofstream(folder / GetParam().wav) << GetParam().bytes;
    // Both tracks last 60 seconds: 0:02 to 1:02, and 1:02 to the lead-out at 2:02. The disc has to
    // be described before Start, during which the play begins.
    std::ofstream(folder / "silent.cd") << "track 1 0:02.00 " << GetParam().wav << "\ntrack 2 1:02.00\nleadout 2:02.00\n";
    const auto& writes = m_desktop.Sound().WaveWrites();
    const size_t heard = writes.size();

    Start("/c:cd");
    EXPECT_EQ(Led(602), 1);
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Playing);
    EXPECT_TRUE(PlayLampLit());
    // The play began during Start, so the display may already be past 0; the check below is on the
    // 5 seconds added.
    const int started = Led(601);
    Advance(5000);
    EXPECT_EQ(Led(600), 0);
    EXPECT_EQ(Led(601), started + 5) << "the time runs on";
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("brisanta-cd-silent-track.png").c_str()));

    // This makes at least 65 seconds since the play began, more than the 60 that track 1 lasts.
    Advance(60'000);
    EXPECT_EQ(Led(602), 2) << "the drive went on into track 2";
    Click(IDC_PREVIOUS);
    EXPECT_EQ(Led(602), 1);
    EXPECT_EQ(CdDriveState(0).audio, CdAudio::Playing) << "back on track 1, the unit plays on";
    EXPECT_TRUE(PlayLampLit());
    // With the 50 ms that Click lets pass after the button, about 3.05 seconds have played.
    Advance(3000);
    EXPECT_EQ(Led(600), 0);
    EXPECT_EQ(Led(601), 3) << "the time runs from the track's start";
    EXPECT_EQ(writes.size(), heard) << "nothing heard";
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Tracks, BrisantaSilentTrackTest,
    ::testing::ValuesIn(kSilentTracks),
    [](const auto& info) { return std::string(info.param.name); });
