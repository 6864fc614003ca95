// The sequencer program as a user starts it: a song on its command line, a second start that hands
// its song over, and the Space key that plays and stops.

#include "CoreTest.h"
#include "DialogTestSupport.h"
#include "FaderThumb.h"
#include "platform/testing/KeyChord.h"
#include "SongFiles.h"

#include "controls/Fadro.h"
#include "rack/WindowObject.h"
#include "sequencer/core/SettingsStore.h"

#include "platform/AllocationFaults.h"
#include "platform/Display.h"
#include "platform/SystemMetrics.h"
#include "platform/Input.h"
#include "platform/Launcher.h"
#include "platform/Menus.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Messages.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/SynthLevels.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::testing::TypeChord;

class KesmoProgramTest : public ::testing::Test {
protected:
    void Start(const std::string& arguments) { StartLine("KESMO " + arguments); }
    void StartLine(const std::string& commandLine)
    {
        ASSERT_GE(WinExec(commandLine.c_str(), SW_SHOWNORMAL), 32u);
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

    // The pane of the main window that holds the control.
    HWND PaneWith(int controlId) const
    {
        for (HWND child = GetWindow(m_main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, controlId))
                return child;
        return HWND();
    }
    HWND Mixer() const { return platform::testing::ChildOfClass(m_main, "RakKesmoCls"); }
    // The state text of the status pane.
    std::string State() const
    {
        char text[32] = {};
        GetDlgItemText(PaneWith(740), 740, text, sizeof text);
        return text;
    }
    // How many pixels differ between two takes of the same rectangle.
    static size_t Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
    {
        size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            count += a[i] != b[i];
        return count;
    }
    // What the screen shows over the rectangle.
    static std::vector<COLORREF> Pixels(const RECT& r)
    {
        std::vector<COLORREF> all;
        HDC screen = GetDC(HWND());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                all.push_back(GetPixel(screen, x, y));
        ReleaseDC(HWND(), screen);
        return all;
    }
    // The window and every control in it paint afresh.
    void RepaintAll(HWND window)
    {
        InvalidateRect(window, nullptr, TRUE);
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            InvalidateRect(child, nullptr, TRUE);
        m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 100);
    }
    size_t Records(platform::testing::MidiOutRecord::Kind kind)
    {
        size_t count = 0;
        for (const auto& record : m_desktop.Midi().Records())
            count += record.kind == kind;
        return count;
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

// The shell gives the song's host name in UTF-8; the caption names it as the ANSI set spells it.
TEST_F(KesmoProgramTest, ASongNamedBeyondAsciiOnTheShellsCommandLineIsNamedInTheCaption)
{
    const std::string hostName = "\xC3\x9Cn\xC3\xAF.mid";
    WriteSongFile(m_desktop, hostName, ThreeNoteSong());
    std::string hostPath = (m_desktop.DriveC() / hostName).string();
    char program[] = "kesmo";
    char* argv[] = { program, hostPath.data() };
    StartLine(platform::LaunchCommandLine("KESMO", 2, argv));
    EXPECT_EQ(Caption(), "MIDI Kesmotron - \xDCn\xEF.mid");
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

TEST_F(KesmoProgramTest, AStoredPlaceOffTheScreenIsBroughtBackOnIt)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        int16_t left, top;
    } places[] = { { 30000, 30000 }, { -30000, -30000 }, { 30000, -200 } };
    for (const auto& place : places) {
        WindowPlacementRecord stored;
        stored.length = kWindowPlacementLength;
        stored.showCommand = SW_SHOWNORMAL;
        stored.normalLeft = place.left;
        stored.normalTop = place.top;
        WriteSettingList(CFG_MAIN_WINDOW, stored);
        Start("");
        RECT frame {};
        GetWindowRect(m_main, &frame);
        EXPECT_GE(frame.left, 0) << place.left;
        EXPECT_GE(frame.top, 0) << place.top;
        EXPECT_LE(frame.right, std::max<int>(screenWidth, frame.right - frame.left)) << place.left;
        EXPECT_LE(frame.bottom, std::max<int>(screenHeight, frame.bottom - frame.top)) << place.top;
        TearDown();
    }
}

TEST_F(KesmoProgramTest, ANameInTheCurrentDirectoryIsNamedInFull)
{
    WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    Start("SONG.MID");
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");
    char entry[32] = {};
    GetMenuString(GetMenu(m_main), 13006, entry, sizeof entry, MF_BYCOMMAND);
    EXPECT_STREQ(entry, "&1 C:\\SONG.MID") << "the recent files name it in full";
}

// The main window is a window object: its class keeps the object and its marker in the first
// eight extra bytes, and the window holds both from its first message on.
TEST_F(KesmoProgramTest, TheMainWindowIsBoundToItsObject)
{
    Start("");
    EXPECT_EQ(GetClassWord(m_main, GCW_CBWNDEXTRA), 8);
    EXPECT_EQ(GetWindowLong(m_main, 4), kObjectWindowMarker);
    EXPECT_NE(GetWindowLong(m_main, 0), 0);
}

TEST_F(KesmoProgramTest, StartsAndEndsLeaveTheDesktopAsTheyFoundIt)
{
    // The first start and end leaves what stays for good; each later one keeps the count of handles
    // (its icons, its control library's icons, its accelerator tables, its windows and task).
    size_t handles = 0;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        Start("");
        PostMessage(m_main, WM_CLOSE, 0, 0);
        m_desktop.RunUntilIdle();
        ASSERT_FALSE(IsWindow(m_main));
        if (start == 0)
            handles = m_desktop.HandlesInUse();
        EXPECT_EQ(m_desktop.HandlesInUse(), handles);
    }
    EXPECT_LE(m_desktop.TaskRecords(), 2u) << "the test's own task and at most the one that ended last";
}

TEST_F(KesmoProgramTest, WithoutTheDialogProcedureInstanceTheStartFailsWithItsBox)
{
    platform::testing::FailProcInstances(true);
    ASSERT_GE(WinExec("KESMO", SW_SHOWNORMAL), 32u);
    m_desktop.RunUntilIdle();
    platform::testing::FailProcInstances(false);
    EXPECT_FALSE(FindWindow("MIDI Kesmotron", nullptr));
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Cannot initialize application.\nTry closing other applications.");
}

// A chosen MIDI input that does not open asks whether to change it; Yes opens the MIDI input dialog
// over the main window, and the start goes on when it closes.
TEST_F(KesmoProgramTest, AnInputThatDoesNotAnswerOffersTheInputDialog)
{
    using platform::testing::MidiCapture;
    platform::testing::MidiInDeviceSpec broken;
    broken.name = "Broken In";
    broken.openError = MMSYSERR_ALLOCATED;
    m_desktop.Midi().SetDevices({ MidiCapture::DefaultOut() }, MidiCapture::DefaultMapper(), { broken });
    WriteKesmoIni(m_desktop, "[Options]\r\nMidiIn=Broken In\r\n");
    m_desktop.QueueMessageBoxAnswer(IDOK); // what the device said
    m_desktop.QueueMessageBoxAnswer(IDYES); // change it?
    ASSERT_GE(WinExec("KESMO", SW_SHOWNORMAL), 32u);
    m_desktop.RunUntilIdle();
    const HWND dialog = FindWindow("#32770", "MIDI Input Device");
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    const auto& boxes = m_desktop.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Selected MIDI configuration is not responding.\nWould you like to change it?");
    const uint64_t at = m_desktop.ElapsedMs();
    m_desktop.Key(at + 10, VK_ESCAPE, true);
    m_desktop.Key(at + 20, VK_ESCAPE, false);
    m_desktop.RunUntil([] { return false; }, at + 3000);
    EXPECT_FALSE(IsWindow(dialog));
    m_main = FindWindow("MIDI Kesmotron", nullptr);
    ASSERT_TRUE(IsWindow(m_main)) << "the start went on";
    EXPECT_TRUE(IsWindowEnabled(m_main));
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

TEST_F(KesmoProgramTest, ANamedPipeAsItsSongIsReportedAndTheNextStartWorks)
{
    ASSERT_EQ(mkfifo((m_desktop.DriveC() / "PIPE.MID").c_str(), 0600), 0);
    Start("C:\\PIPE.MID");
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Cannot find C:\\PIPE.MID.");
    const std::string song = WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    ASSERT_GE(WinExec(("KESMO " + song).c_str(), SW_SHOWNORMAL), 32u);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");
}

// A box at start-up waits under the top-most splash until the splash ends, but it is the active
// window and has the keyboard from the first moment, so Enter answers it even while covered.
TEST_F(KesmoProgramTest, AStartUpBoxUnderTheSplashHasTheKeyboard)
{
    const std::string path = WriteSongFile(m_desktop, "BAD.MID", { 'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'n', 'g' });
    struct Seen {
        bool splashAbove = false;
        bool boxActive = false;
        bool focusInBox = false;
    } seen;
    std::string text;
    platform::testing::SetMessageBoxResponder([&](const platform::testing::MessageBoxCall& call) {
        text = call.text;
        HWND box = GetActiveWindow();
        HWND top = GetTopWindow(HWND());
        seen.splashAbove = top != box && (GetWindowLong(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
        seen.boxActive = GetWindow(box, GW_OWNER) == FindWindow("MIDI Kesmotron", nullptr);
        seen.focusInBox = IsChild(box, GetFocus());
        return IDOK;
    });
    Start(path);
    EXPECT_EQ(text, "BAD.MID is an unknown file type");
    EXPECT_TRUE(seen.splashAbove) << "the splash stays top-most";
    EXPECT_TRUE(seen.boxActive) << "the box is the active window";
    EXPECT_TRUE(seen.focusInBox) << "its button has the focus";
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

// Played by the sequencer alone, a song is heard as the synthesizer renders it: nothing on the way
// scales it.
TEST_F(KesmoProgramTest, ASongIsHeardAsTheSynthesizerRendersIt)
{
    platform::testing::HeardSong song(platform::testing::TypicalGmSong());
    if (!song.Rendered())
        GTEST_SKIP() << song.Error();
    const std::string file = song.MidiFile();
    Start(WriteSongFile(m_desktop, "SONG.MID", { file.begin(), file.end() }));
    SetActiveWindow(m_main);
    const double heard = song.Heard(m_desktop, [this] { TypeChord(m_desktop, { VK_SPACE }); }).rms;
    const double rendered = song.Rendered()->rms;
    EXPECT_NEAR(heard / rendered, 1.0, 0.05) << "heard RMS " << heard << ", rendered " << rendered;
}

TEST_F(KesmoProgramTest, TheMixerMetersLightWhileASongPlays)
{
    Start(WriteSongFile(m_desktop, "BAND.MID", ManyTrackSong(16, 8)));
    const HWND mixer = Mixer();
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

// A drag faster than the program paints: the press on the thumb, a move far past the bottom and the
// release all wait for the program together.
TEST_F(KesmoProgramTest, AFaderDraggedFastPastTheBottomShowsItsThumbThere)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", BarNotesSong(8)));
    const HWND fader = GetDlgItem(Mixer(), 16 + 6); // strip 1's volume
    ASSERT_TRUE(fader);
    RECT track;
    GetWindowRect(fader, &track);
    const HWND thumb = FaderThumb(fader);
    ASSERT_TRUE(thumb);
    RECT held;
    GetWindowRect(thumb, &held);
    ASSERT_LT(held.bottom, track.bottom - 1) << "volume 100 holds the thumb near the top";
    const POINT grab { (held.left + held.right) / 2, (held.top + held.bottom) / 2 };
    const POINT below { grab.x, track.bottom + 60 };
    const uint64_t now = m_desktop.ElapsedMs();
    m_desktop.MouseMove(now, grab);
    m_desktop.MouseButton(now, VK_LBUTTON, true, grab);
    m_desktop.MouseMove(now, POINT { grab.x, track.bottom + 20 });
    m_desktop.MouseMove(now, below);
    m_desktop.MouseButton(now, VK_LBUTTON, false, below);
    m_desktop.RunUntil([] { return false; }, now + 200);
    EXPECT_EQ(SendMessage(fader, CM_GETPOS, 0, 0), 127) << "volume 0";
    GetWindowRect(thumb, &held);
    EXPECT_EQ(held.bottom, track.bottom - 1) << "the thumb at the end of its track";
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-fader-drag.png").c_str()));
    RECT strip = track;
    InflateRect(&strip, 3, 3);
    const std::vector<COLORREF> dragged = Pixels(strip);
    RepaintAll(Mixer());
    EXPECT_EQ(Differing(dragged, Pixels(strip)), 0u) << "pixels unlike a fresh paint of the strip and its thumb";
}

// A double click on Forward during play winds to the song's end and stops there; one Rewind then
// steps back a bar. The meters of the channels that played go dark as a stop leaves them, like
// those of channels that never played.
TEST_F(KesmoProgramTest, AfterAWindToTheEndAndOneRewindTheMetersAreDark)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", ManyTrackSong(2, 8)));
    const HWND transport = PaneWith(702);
    ASSERT_TRUE(transport);
    const auto meter = [this](int strip) {
        RECT r;
        GetWindowRect(GetDlgItem(Mixer(), (strip + 1) * 16 + 1), &r);
        return Pixels(r);
    };
    const std::vector<COLORREF> dark = meter(15); // no track on channel 16
    m_desktop.ClickMiddleOf(GetDlgItem(transport, 702)); // Play
    m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 2000);
    ASSERT_NE(Differing(meter(0), dark), 0u) << "channel 1 plays";
    m_desktop.ClickMiddleOf(GetDlgItem(transport, 705)); // Forward, twice
    m_desktop.Advance(60);
    m_desktop.ClickMiddleOf(GetDlgItem(transport, 705));
    m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 300);
    ASSERT_EQ(State(), "Stopped");
    m_desktop.ClickMiddleOf(GetDlgItem(transport, 700)); // Rewind
    m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 1000);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-wound-back.png").c_str()));
    EXPECT_EQ(State(), "Stopped");
    EXPECT_EQ(Differing(meter(0), dark), 0u) << "pixels of channel 1's meter unlike a dark one";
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

// Both accelerator tables reach the transport: Space (the second table) plays or stops, Ctrl+R (the
// first) arms or disarms recording, never while playing.
struct KeyCase {
    const char* name;
    std::vector<std::vector<UINT>> chords;
    const char* state;
};

class KesmoKeyTest : public KesmoProgramTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KesmoKeyTest, TheKeysDriveTheTransport)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", BarNotesSong(8)));
    SetActiveWindow(m_main);
    for (const auto& chord : GetParam().chords)
        TypeChord(m_desktop, chord);
    EXPECT_EQ(State(), GetParam().state);
}

constexpr UINT kCtrl = VK_CONTROL;

INSTANTIATE_TEST_SUITE_P(Keys, KesmoKeyTest,
    ::testing::Values(KeyCase { "SpacePlays", { { VK_SPACE } }, "Playing" },
        KeyCase { "SpaceAgainStops", { { VK_SPACE }, { VK_SPACE } }, "Stopped" },
        KeyCase { "CtrlRArmsRecording", { { kCtrl, 'R' } }, "Standby" },
        KeyCase { "CtrlRAgainDisarms", { { kCtrl, 'R' }, { kCtrl, 'R' } }, "Stopped" },
        KeyCase { "CtrlRWhilePlayingDoesNothing", { { VK_SPACE }, { kCtrl, 'R' } }, "Playing" }),
    [](const auto& info) { return std::string(info.param.name); });

// Switching to another program releases the MIDI devices unless the transport runs; switching back
// takes them again without a word.
struct ActivationCase {
    const char* name;
    std::vector<WPARAM> commands;
    bool released;
};

class KesmoActivationTest : public KesmoProgramTest, public ::testing::WithParamInterface<ActivationCase> { };

TEST_P(KesmoActivationTest, DevicesGoOnlyWhileTheTransportRests)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", BarNotesSong(8)));
    SetActiveWindow(m_main);
    for (WPARAM command : GetParam().commands)
        SendMessage(m_main, WM_COMMAND, command, 0);
    m_desktop.RunUntilIdle();
    using Kind = platform::testing::MidiOutRecord::Kind;
    const size_t closes = Records(Kind::Close);
    const HWND other = CreateWindow("STATIC", "other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(),
        HINSTANCE(), nullptr);
    SetActiveWindow(other);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Records(Kind::Close) > closes, GetParam().released);

    const size_t opens = Records(Kind::Open);
    SetActiveWindow(m_main);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(Records(Kind::Open) > opens, GetParam().released) << "taken again when they were given up";
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
    DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(Cases, KesmoActivationTest,
    ::testing::Values(ActivationCase { "Stopped", {}, true }, ActivationCase { "Playing", { 14005 }, false },
        ActivationCase { "Paused", { 14005, 14009 }, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The tempo number as a user works it with the "+/-" offset set: clicks on its upper and lower
// halves, the tempo the song then plays at, and the tempo Ctrl+S writes into the file.
class KesmoTempoTest : public KesmoProgramTest {
protected:
    static constexpr int kOffsetId = 730;
    static constexpr int kTempoId = 732;

    void SetUp() override
    {
        Start(WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong()));
        m_pane = PaneWith(kTempoId);
        ASSERT_TRUE(m_pane);
    }
    // The number as the pane shows it.
    int Shown(int id) const
    {
        char text[16] = {};
        GetWindowText(GetDlgItem(m_pane, id), text, sizeof text);
        return std::atoi(text);
    }
    // A press and release of the left button on the upper or lower half of a number.
    void Click(int id, bool upperHalf)
    {
        RECT r;
        GetWindowRect(GetDlgItem(m_pane, id), &r);
        const int height = r.bottom - r.top;
        const POINT at { (r.left + r.right) / 2, upperHalf ? r.top + height / 4 : r.bottom - height / 4 };
        const uint64_t now = m_desktop.ElapsedMs();
        m_desktop.MouseMove(now, at);
        m_desktop.MouseButton(now, VK_LBUTTON, true, at);
        m_desktop.MouseButton(now + 20, VK_LBUTTON, false, at);
        m_desktop.RunUntil([] { return false; }, now + 100);
    }
    void Keys(UINT key, int times)
    {
        for (int i = 0; i < times; ++i)
            TypeChord(m_desktop, { key });
    }
    // "+/-" to the value with the keys, after a click that gives it the keyboard: Home for -100,
    // then steps of ten and of one.
    void SetOffset(int value)
    {
        Click(kOffsetId, false);
        Keys(VK_HOME, 1);
        Keys(VK_NEXT, (value + 100) / 10);
        Keys(VK_ADD, (value + 100) % 10);
        ASSERT_EQ(Shown(kOffsetId), value);
    }
    // Milliseconds from the first note-on to the second of a play from the start: one quarter.
    double PlayedQuarterMs()
    {
        const uint64_t start = m_desktop.ElapsedMs();
        m_desktop.ClickMiddleOf(GetDlgItem(m_pane, 702)); // Play
        m_desktop.RunUntil([] { return false; }, start + 3000);
        m_desktop.ClickMiddleOf(GetDlgItem(m_pane, 701)); // Stop
        m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 100);
        std::vector<uint64_t> onsets;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages())
            if (ms >= start && (message & 0xF0) == 0x90 && (message >> 16 & 0xFF) != 0)
                onsets.push_back(ms);
        return onsets.size() >= 2 ? static_cast<double>(onsets[1] - onsets[0]) : 0.0;
    }
    // The first tempo event of the song's file, in microseconds per quarter; 0 for none.
    uint32_t SavedTempo() const
    {
        std::ifstream in(m_desktop.DriveC() / "SONG.MID", std::ios::binary);
        const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        for (size_t i = 0; i + 6 <= bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0x51 && bytes[i + 2] == 3)
                return static_cast<uint32_t>(bytes[i + 3] << 16 | bytes[i + 4] << 8 | bytes[i + 5]);
        return 0;
    }

    HWND m_pane;
};

struct TempoCase {
    const char* name;
    int offset;
    int shownAtFirst; // the song's 120 beats per minute through the offset
    std::vector<bool> upperHalf; // one click each
    std::vector<int> shownAfter; // the number after each click
};

void PrintTo(const TempoCase& c, std::ostream* os)
{
    *os << c.name;
}

class KesmoTempoCaseTest : public KesmoTempoTest, public ::testing::WithParamInterface<TempoCase> { };

TEST_P(KesmoTempoCaseTest, TheNumberShowsWhatPlaysAndAClickMovesItByOne)
{
    const TempoCase& c = GetParam();
    SetOffset(c.offset);
    EXPECT_EQ(Shown(kTempoId), c.shownAtFirst);
    for (size_t i = 0; i < c.upperHalf.size(); ++i) {
        Click(kTempoId, c.upperHalf[i]);
        EXPECT_EQ(Shown(kTempoId), c.shownAfter[i]) << "after click " << i + 1;
    }
    const int chosen = c.shownAfter.back();
    EXPECT_NEAR(PlayedQuarterMs(), 60000.0 / chosen, 2.0) << "a quarter at " << chosen << " beats per minute";

    SetActiveWindow(m_main);
    TypeChord(m_desktop, { VK_CONTROL, 'S' });
    m_desktop.RunUntilIdle();
    const uint32_t saved = SavedTempo();
    ASSERT_NE(saved, 0u);
    EXPECT_EQ(std::lround(60000000.0 / saved), chosen) << saved << " microseconds per quarter";
    if (c.offset == 0) {
        EXPECT_EQ(saved, 60000000u / static_cast<uint32_t>(chosen)) << "the tempo the number stores";
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, KesmoTempoCaseTest,
    ::testing::Values(TempoCase { "None", 0, 120, { true, true, false }, { 121, 122, 121 } },
        TempoCase { "Plus10", 10, 130, { true, true, false }, { 131, 132, 131 } },
        TempoCase { "Minus98", -98, 22, { true, false, false }, { 23, 22, 21 } }),
    [](const auto& info) { return std::string(info.param.name); });

// With "+/-" at 100 the slowest the number offers, 16, lies below anything the offset lets play: the
// song goes to the slowest tempo the number sets before the offset, and the number shows what plays.
TEST_F(KesmoTempoTest, ATempoBelowTheOffsetGoesToTheSlowestThatPlays)
{
    SetOffset(100);
    ASSERT_EQ(Shown(kTempoId), 220);
    Click(kTempoId, false);
    Keys(VK_HOME, 1);
    EXPECT_EQ(Shown(kTempoId), 116);
    EXPECT_NEAR(PlayedQuarterMs(), 60000.0 / 116, 2.0);
}

// Keys pressed while a fader is dragged, with another program to switch to: the drag goes on to its
// release, no program is switched to and no menu opens, and the next drag on another strip moves
// that strip alone.
struct DragKeysCase {
    const char* name;
    std::vector<UINT> chord; // held down in order half way through the drag, let go in reverse
    friend void PrintTo(const DragKeysCase& c, std::ostream* os) { *os << c.name; }
};

class KesmoDragKeysTest : public KesmoProgramTest, public ::testing::WithParamInterface<DragKeysCase> {
protected:
    // Drags the fader's thumb `down` pixels down and lets it go, with the chord on the way; answers
    // how far the thumb went.
    int DragThumb(HWND fader, int down, const std::vector<UINT>& chord)
    {
        const HWND thumb = FaderThumb(fader);
        RECT before;
        GetWindowRect(thumb, &before);
        const POINT grab { (before.left + before.right) / 2, (before.top + before.bottom) / 2 };
        uint64_t at = m_desktop.ElapsedMs() + 10;
        m_desktop.MouseMove(at, grab);
        m_desktop.MouseButton(at += 10, VK_LBUTTON, true, grab);
        m_desktop.MouseMove(at += 10, POINT { grab.x, grab.y + down / 2 });
        for (UINT key : chord)
            m_desktop.Key(at += 10, key, true);
        for (auto key = chord.rbegin(); key != chord.rend(); ++key)
            m_desktop.Key(at += 10, *key, false);
        m_desktop.MouseMove(at += 10, POINT { grab.x, grab.y + down });
        m_desktop.MouseButton(at += 10, VK_LBUTTON, false, POINT { grab.x, grab.y + down });
        m_desktop.RunUntil([] { return false; }, at + 100);
        RECT after;
        GetWindowRect(thumb, &after);
        return after.top - before.top;
    }
};

TEST_P(KesmoDragKeysTest, TheDragGoesOnAndTheNextDragMovesItsOwnStrip)
{
    Start(WriteSongFile(m_desktop, "SONG.MID", ManyTrackSong(2, 4)));
    const HWND other = CreateWindow("STATIC", "other", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 700, 520, 90, 70,
        HWND(), HMENU(), HINSTANCE(), nullptr);
    SetActiveWindow(m_main);
    m_desktop.RunUntilIdle();
    const HWND first = GetDlgItem(Mixer(), 16 + 6); // strip 1's volume
    const HWND second = GetDlgItem(Mixer(), 32 + 6); // strip 2's volume
    ASSERT_TRUE(FaderThumb(first) && FaderThumb(second));
    const LRESULT secondBefore = SendMessage(second, CM_GETPOS, 0, 0);

    EXPECT_EQ(DragThumb(first, 30, GetParam().chord), 30) << "strip 1's thumb followed the whole drag";
    EXPECT_FALSE(GetCapture()) << "nothing holds the mouse after the release";
    EXPECT_EQ(GetActiveWindow(), m_main) << "no program was switched to during the drag";
    const LRESULT firstDragged = SendMessage(first, CM_GETPOS, 0, 0);

    EXPECT_EQ(DragThumb(second, 20, {}), 20) << "strip 2's thumb followed its drag";
    EXPECT_EQ(SendMessage(first, CM_GETPOS, 0, 0), firstDragged) << "strip 1 stays where its drag left it";
    EXPECT_GT(SendMessage(second, CM_GETPOS, 0, 0), secondBefore);
    EXPECT_FALSE(GetCapture());
    DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(Keys, KesmoDragKeysTest,
    ::testing::Values(DragKeysCase { "NoKey", {} }, DragKeysCase { "AltAlone", { VK_MENU } },
        DragKeysCase { "AltTab", { VK_MENU, VK_TAB } }, DragKeysCase { "AltEsc", { VK_MENU, VK_ESCAPE } },
        DragKeysCase { "F10", { VK_F10 } }, DragKeysCase { "AltMnemonic", { VK_MENU, 'F' } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_F(KesmoProgramTest, ThePositionSliderLooksFreshlyPaintedAsASongPlays)
{
    Start(WriteSongFile(m_desktop, "LONG.MID", BarNotesSong(20)));
    const HWND transport = PaneWith(731);
    ASSERT_TRUE(transport);
    HWND slider = GetDlgItem(transport, 731);
    RECT around;
    GetWindowRect(slider, &around);
    InflateRect(&around, 4, 4);
    const auto click = [&](int id) {
        m_desktop.ClickMiddleOf(GetDlgItem(transport, id));
        m_desktop.Advance(30);
    };
    click(702); // Play
    m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 12000);
    click(703); // Pause
    ASSERT_GT(SendMessage(slider, CM_GETPOS, 0, 0), 3) << "the thumb moved on";
    const std::vector<COLORREF> played = Pixels(around);
    RepaintAll(transport);
    EXPECT_EQ(played, Pixels(around));
}
