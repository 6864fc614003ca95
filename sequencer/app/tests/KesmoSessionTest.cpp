// A user's session with the sequencer on virtual time: open a song through the file dialog, play it
// with a mouse press on the transport pane's Play button, watch the status pane, stop, save it as a
// RIFF MIDI file and open that again.

#include "DialogTestSupport.h"
#include "platform/testing/KeyChord.h"
#include "SongFiles.h"

#include "sequencer/app/mixer/MixerWindow.h"
#include "sequencer/core/SongChange.h"

#include "controls/Fadro.h"

#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/CommonDialogs.h"
#include "platform/Gdi.h"
#include "platform/Help.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Painting.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::testing::ChooseFile;
using platform::testing::ChooseFileType;
using platform::testing::QueueFileDialogScript;
using platform::testing::TypeChord;

constexpr WPARAM IDM_OPEN = 13002;
constexpr WPARAM IDM_SAVE_AS = 13004;
constexpr int kRiffType = 2;

class KesmoSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(WinExec("KESMO", SW_SHOWNORMAL), 32u);
        m_main = FindWindow("MIDI Kesmotron", nullptr);
        ASSERT_TRUE(IsWindow(m_main));
            // The splash ends before the session starts.
        m_desktop.RunUntil([] { return false; }, m_desktop.ElapsedMs() + 3000);
        m_transport = PaneWith(702);
        m_status = PaneWith(740);
        ASSERT_TRUE(m_transport);
        ASSERT_TRUE(m_status);
    }
    void TearDown() override
    {
        if (IsWindow(m_main)) {
            PostMessage(m_main, WM_CLOSE, 0, 0);
            m_desktop.RunUntilIdle();
        }
    }

    HWND PaneWith(int controlId) const
    {
        for (HWND child = GetWindow(m_main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetDlgItem(child, controlId))
                return child;
        }
        return HWND();
    }
    std::string Text(HWND pane, int id) const
    {
        char text[64] = {};
        GetDlgItemText(pane, id, text, sizeof text);
        return text;
    }
    std::string Caption() const
    {
        char text[128] = {};
        GetWindowText(m_main, text, sizeof text);
        return text;
    }
    void Menu(WPARAM id)
    {
        PostMessage(m_main, WM_COMMAND, id, 0);
        m_desktop.RunUntilIdle();
    }
    // A shortcut typed in the main window, and the work it started.
    void Keys(const std::vector<UINT>& keys)
    {
        SetActiveWindow(m_main);
        TypeChord(m_desktop, keys);
        m_desktop.RunUntilIdle();
    }
    // A press and release of the left button in the middle of a transport button.
    void Click(int buttonId)
    {
        m_desktop.ClickMiddleOf(GetDlgItem(m_transport, buttonId));
        m_desktop.Advance(30);
    }
    // The note-ons the capture device got since `fromMs`, as (ms, key).
    std::vector<std::pair<uint64_t, int>> NoteOns(uint64_t fromMs)
    {
        std::vector<std::pair<uint64_t, int>> notes;
        for (const auto& [ms, message] : m_desktop.Midi().ShortMessages()) {
            if (ms >= fromMs && (message & 0xF0) == 0x90 && (message >> 16 & 0xFF) != 0)
                notes.emplace_back(ms, static_cast<int>(message >> 8 & 0xFF));
        }
        return notes;
    }
    // Plays the whole song from a click on Play; the notes as keys at their offsets from the first.
    std::vector<std::pair<uint64_t, int>> PlayThrough()
    {
        const uint64_t start = m_desktop.ElapsedMs();
        Click(702);
        m_desktop.RunUntil([] { return false; }, start + 1200);
        EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-playing.png").c_str()));
        EXPECT_EQ(Text(m_status, 740), "Playing");
        EXPECT_EQ(Text(m_status, 741), "00:01") << "a second into the song";
        EXPECT_EQ(Text(m_status, 742), "01:03") << "the third beat of bar 1";
        m_desktop.RunUntil([] { return false; }, start + 1700);
        Click(701);
        EXPECT_EQ(Text(m_status, 740), "Stopped");
        EXPECT_EQ(Text(m_status, 741), "00:00") << "back where play started";
        auto notes = NoteOns(start);
        const uint64_t first = notes.empty() ? 0 : notes.front().first;
        for (auto& note : notes)
            note.first -= first;
        return notes;
    }

    platform::testing::TestDesktop m_desktop;
    HWND m_main;
    HWND m_transport;
    HWND m_status;
};

TEST_F(KesmoSessionTest, OpenPlayStopSaveAsRiffAndOpenAgain)
{
    WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    QueueFileDialogScript({ ChooseFile("C:\\SONG.MID") });
    Menu(IDM_OPEN);
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");
    // Three quarters fill one bar of 4/4, two seconds at 120 beats per minute; it ends on the bar line.
    EXPECT_EQ(Text(m_status, 743), "00:02");
    EXPECT_EQ(Text(m_status, 744), "02:01");
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-song.png").c_str()));

    // 120 beats per minute: the quarters 500 ms apart.
    const std::vector<std::pair<uint64_t, int>> expected { { 0, 60 }, { 500, 62 }, { 1000, 64 } };
    EXPECT_EQ(PlayThrough(), expected);

    QueueFileDialogScript({ ChooseFileType(kRiffType), ChooseFile("C:\\OUT.RMI") });
    Menu(IDM_SAVE_AS);
    EXPECT_EQ(Caption(), "MIDI Kesmotron - OUT.RMI");
    QueueFileDialogScript({ ChooseFile("C:\\OUT.RMI") });
    Menu(IDM_OPEN);
    EXPECT_EQ(Caption(), "MIDI Kesmotron - OUT.RMI");
    EXPECT_EQ(PlayThrough(), expected);
    EXPECT_TRUE(m_desktop.MessageBoxes().empty());
}

// Save As to a place that cannot be written says so and keeps the song's name: the caption shows
// it, and Ctrl+S writes the song's own file.
TEST_F(KesmoSessionTest, ASaveAsThatWritesNothingKeepsTheSongsName)
{
    WriteSongFile(m_desktop, "SONG.MID", ThreeNoteSong());
    QueueFileDialogScript({ ChooseFile("C:\\SONG.MID") });
    Keys({ VK_CONTROL, 'O' });
    ASSERT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");

    QueueFileDialogScript({ ChooseFile("Z:\\proc\\x.mid") });
    Keys({ VK_MENU });
    Keys({ 'F' });
    Keys({ 'A' });
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Disk Error writing file Z:\\proc\\x.mid.");
    EXPECT_EQ(Caption(), "MIDI Kesmotron - SONG.MID");

    const std::filesystem::path song = m_desktop.DriveC() / "SONG.MID";
    std::filesystem::remove(song);
    Keys({ VK_CONTROL, 'S' });
    EXPECT_EQ(m_desktop.MessageBoxes().size(), 1u) << "no further box";
    EXPECT_TRUE(std::filesystem::is_regular_file(song));
}

// A song whose name on the disk is in UTF-8, typed on the keyboard in the Open dialog in another case.
TEST_F(KesmoSessionTest, ANameBeyondAsciiTypedInTheOpenDialogOpensTheSong)
{
    WriteSongFile(m_desktop, "\xC3\x9Cn\xC3\xAF.mid", ThreeNoteSong());
    // The keys go in at once, so the dialog has them before its script moves on.
    QueueFileDialogScript({ [this](HWND) {
        const uint64_t now = m_desktop.ElapsedMs();
        for (char c : std::string("\xFCn\xEF.mid")) {
            const UINT key = c == '.' ? VK_OEM_PERIOD : (c >= 'a' && c <= 'z') ? UINT(c - 'a' + 'A') : VK_PACKET;
            m_desktop.Key(now, key, true, std::string(1, c));
            m_desktop.Key(now, key, false);
        }
        m_desktop.Key(now, VK_RETURN, true);
        m_desktop.Key(now, VK_RETURN, false);
    } });
    Keys({ VK_CONTROL, 'O' });
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << m_desktop.MessageBoxes().front().text;
    EXPECT_EQ(Caption(), "MIDI Kesmotron - \xFCn\xEF.mid");
    EXPECT_EQ(Text(m_status, 743), "00:02") << "the song's length";
}

TEST_F(KesmoSessionTest, TheAboutBoxRunsModallyUntilOk)
{
    PostMessage(m_main, WM_COMMAND, 13502, 0);
    m_desktop.RunUntilIdle();
    const HWND about = FindWindow("#32770", nullptr);
    ASSERT_TRUE(IsWindow(about));
    EXPECT_TRUE(IsWindowVisible(about));
    EXPECT_EQ(Text(about, 780), "Version 1.47");
    EXPECT_EQ(Text(about, 781), "June 27, 1994");
    EXPECT_FALSE(IsWindowEnabled(m_main)) << "modal";
    // The texts stand on the picture: a text's empty end looks like the stage beside it.
    RECT box;
    RECT text;
    GetWindowRect(about, &box);
    GetWindowRect(GetDlgItem(about, 780), &text);
    const HDC dc = GetWindowDC(about);
    const int y = text.top - box.top + 2;
    EXPECT_EQ(GetPixel(dc, text.right - box.left - 2, y), GetPixel(dc, text.right - box.left + 4, y));
    ReleaseDC(about, dc);
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-about.png").c_str()));
    PostMessage(about, WM_COMMAND, IDOK, 0);
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(IsWindowEnabled(m_main));
}

// Closing the desktop ends the session: KESMO asks about its modified song first. Cancel keeps the
// session; No lets it end, and KESMO writes its settings as it goes.
TEST_F(KesmoSessionTest, TheSessionEndAsksAboutTheModifiedSongFirst)
{
    SongChange change = MakeSongChange(-1, CHG_NAME);
    SendMessage(m_main, UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&change));
    const std::string question = "(Untitled) has been changed.\nWould you like to save changes?";
    const HTASK kesmo = GetWindowTask(m_main);

    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    m_desktop.CloseDisplay(m_desktop.ElapsedMs());
    m_desktop.RunUntilIdle();
    EXPECT_FALSE(m_desktop.ServeSessionEnd());
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, question);
    EXPECT_TRUE(IsWindow(m_main)) << "the end was cancelled";

    char saved[8] = "";
    EXPECT_EQ(GetPrivateProfileString("Options", "Save Settings", "", saved, sizeof saved, "KESMO.INI"), 0);
    m_desktop.QueueMessageBoxAnswer(IDNO);
    m_desktop.CloseDisplay(m_desktop.ElapsedMs());
    m_desktop.RunUntilIdle();
    EXPECT_TRUE(m_desktop.ServeSessionEnd());
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[1].text, question);
    EXPECT_FALSE(IsWindow(m_main));
    EXPECT_FALSE(IsTask(kesmo)) << "the program ended";
    EXPECT_GT(GetPrivateProfileString("Options", "Save Settings", "", saved, sizeof saved, "KESMO.INI"), 0);
}

// End Task in the Task List closes KESMO as its Close does: it asks about its modified song first.
// Cancel keeps it; No lets it end.
TEST_F(KesmoSessionTest, TheTaskListsEndTaskAsksAboutTheModifiedSong)
{
    SongChange change = MakeSongChange(-1, CHG_NAME);
    SendMessage(m_main, UM_SONGCHANGED, 0, reinterpret_cast<LPARAM>(&change));
    const std::string question = "(Untitled) has been changed.\nWould you like to save changes?";
    auto endTask = [&](int answer) {
        Keys({ VK_CONTROL, VK_ESCAPE });
        const HWND taskList = FindWindow("#32770", "Task List");
        ASSERT_TRUE(IsWindow(taskList)) << "Ctrl+Esc opened the Task List";
        EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-tasklist.png").c_str()));
        m_desktop.QueueMessageBoxAnswer(answer);
        TypeChord(m_desktop, { VK_MENU, 'E' });
        m_desktop.RunUntilIdle();
        EXPECT_FALSE(IsWindow(taskList));
    };

    endTask(IDCANCEL);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, question);
    EXPECT_TRUE(IsWindow(m_main)) << "Cancel keeps KESMO";

    endTask(IDNO);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[1].text, question);
    EXPECT_FALSE(IsWindow(m_main)) << "No lets KESMO end";
}

// One-line help draws a menu's description over the caption while the main window is active and
// help is on; a closed menu brings the caption back.
TEST_F(KesmoSessionTest, OneLineHelpShowsAMenusDescriptionInTheCaption)
{
    SetActiveWindow(m_main);
    m_desktop.RunUntilIdle();
    auto captionRow = [&] {
        std::vector<COLORREF> row;
        const HDC dc = GetWindowDC(m_main);
        for (int x = 30; x < 400; ++x)
            row.push_back(GetPixel(dc, x, 10));
        ReleaseDC(m_main, dc);
        return row;
    };
    const auto plain = captionRow();
    const HMENU menu = GetMenu(m_main);
    const HMENU file = GetSubMenu(menu, 0);
    SendMessage(m_main, WM_MENUSELECT, file.value, MAKELPARAM(MF_POPUP, menu.value));
    EXPECT_NE(captionRow(), plain) << "the File menu's description";
    SendMessage(m_main, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(captionRow(), plain) << "the menu closed";

    PostMessage(m_main, WM_COMMAND, 13504, 0); // one-line help off
    m_desktop.RunUntilIdle();
    EXPECT_TRUE(GetMenuState(menu, 13504, MF_BYCOMMAND) == MF_UNCHECKED);
    SendMessage(m_main, WM_MENUSELECT, file.value, MAKELPARAM(MF_POPUP, menu.value));
    EXPECT_EQ(captionRow(), plain) << "help off draws nothing";
}

// F1 and the file dialogs' Help button open the help file's contents, beside the program's file;
// without the file, the user is told so.
TEST_F(KesmoSessionTest, HelpOpensTheContents)
{
    SetActiveWindow(m_main);
    const uint64_t at = m_desktop.ElapsedMs();
    m_desktop.Key(at + 10, VK_F1, true);
    m_desktop.Key(at + 20, VK_F1, false);
    m_desktop.RunUntil([] { return false; }, at + 40);
    ASSERT_FALSE(platform::WinHelpCalls().empty());
    const platform::WinHelpCall f1 = platform::WinHelpCalls().back();
    EXPECT_EQ(f1.hwnd, m_main);
    EXPECT_EQ(f1.command, HELP_INDEX);
    EXPECT_TRUE(f1.file.ends_with("\\KESMO.hlp")) << f1.file;
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().owner, m_main) << "no help file: the user is told, over the caller";
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "Cannot find the help file " + f1.file + ".");

    HWND dialog;
    QueueFileDialogScript({ [&](HWND shown) { dialog = shown; }, platform::testing::PressButton(pshHelp),
        platform::testing::PressButton(IDCANCEL) });
    Menu(IDM_OPEN);
    ASSERT_TRUE(dialog);
    const platform::WinHelpCall button = platform::WinHelpCalls().back();
    EXPECT_EQ(button.hwnd, dialog) << "the dialog's own Help button";
    EXPECT_EQ(button.command, HELP_INDEX);
    EXPECT_EQ(button.file, f1.file);
    EXPECT_EQ(m_desktop.MessageBoxes().back().owner, dialog);
}

// Every modal dialog a command opens shows over the main window, which waits disabled until a key
// ends the dialog.
struct ModalCase {
    const char* name;
    WPARAM command; // 0: the Info button of the mixer's first strip
    const char* caption; // null for none
    UINT closingKey;
};

class KesmoDialogTest : public KesmoSessionTest {
protected:
    void TearDown() override
    {
        // The Info button gave its strip a track: the song is not saved on the way out.
        m_desktop.QueueMessageBoxAnswer(IDNO);
        KesmoSessionTest::TearDown();
    }
    HWND Mixer() const { return platform::testing::ChildOfClass(m_main, "RakKesmoCls"); }
    void ClickAt(HWND control)
    {
        m_desktop.ClickMiddleOf(control);
        m_desktop.Advance(30);
    }
    void Press(UINT key)
    {
        const uint64_t at = m_desktop.ElapsedMs();
        m_desktop.Key(at + 10, key, true);
        m_desktop.Key(at + 20, key, false);
        m_desktop.RunUntil([] { return false; }, at + 40);
    }
    HWND Open(const ModalCase& c)
    {
        SetActiveWindow(m_main);
        if (c.command) {
            Menu(c.command);
        } else {
            const HWND info = GetDlgItem(Mixer(), 16);
            EXPECT_TRUE(info);
            ClickAt(info);
        }
        return FindWindow("#32770", c.caption);
    }
};

class KesmoModalTest : public KesmoDialogTest, public ::testing::WithParamInterface<ModalCase> { };

TEST_P(KesmoModalTest, ShowsAndEndsWithItsKey)
{
    const ModalCase& c = GetParam();
    const HWND dialog = Open(c);
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowEnabled(m_main)) << "modal";
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_TRUE(platform::SaveScreenshot(
        platform::testing::ScreenshotPath(std::string("kesmo-modal-") + c.name + ".png").c_str()));
    Press(c.closingKey);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(m_main));
}

INSTANTIATE_TEST_SUITE_P(Commands, KesmoModalTest,
    ::testing::Values(ModalCase { "info", 0, "Channel 1", VK_ESCAPE },
        ModalCase { "midi-input", 13206, "MIDI Input Device", VK_ESCAPE },
        ModalCase { "about", 13502, nullptr, VK_RETURN }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

// The Info dialog's Help button and F1 in the MIDI input dialog open the help file's index for
// the dialog.
TEST_F(KesmoDialogTest, TheDialogsHelpReachesTheHelpFile)
{
    const HWND info = Open(ModalCase { "info", 0, "Channel 1", VK_ESCAPE });
    ASSERT_TRUE(IsWindow(info));
    const size_t calls = platform::WinHelpCalls().size();
    ClickAt(GetDlgItem(info, 734));
    ASSERT_EQ(platform::WinHelpCalls().size(), calls + 1);
    const platform::WinHelpCall button = platform::WinHelpCalls().back();
    EXPECT_EQ(button.hwnd, info);
    EXPECT_EQ(button.command, HELP_INDEX);
    EXPECT_TRUE(button.file.ends_with("\\KESMO.hlp")) << button.file;
    Press(VK_ESCAPE);

    const HWND input = Open(ModalCase { "midi-input", 13206, "MIDI Input Device", VK_ESCAPE });
    ASSERT_TRUE(IsWindow(input));
    Press(VK_F1);
    ASSERT_EQ(platform::WinHelpCalls().size(), calls + 2);
    EXPECT_EQ(platform::WinHelpCalls().back().hwnd, input);
    EXPECT_EQ(platform::WinHelpCalls().back().file, button.file);
    Press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(input));
}

// A file that is not a song leaves the song empty, and every view shows the empty song: the
// mixer's strips have no patch and no volume and work on that song, the status pane counts no time.
TEST_F(KesmoDialogTest, AFileWithInvalidDataLeavesEveryViewOnTheEmptySong)
{
    const std::vector<uint8_t> band = ManyTrackSong(16, 8);
    WriteSongFile(m_desktop, "BAND.MID", band);
    WriteSongFile(m_desktop, "CUT.MID", std::vector<uint8_t>(band.begin(), band.begin() + band.size() / 2));
    const HWND mixer = Mixer();
    const auto control = [&](int strip, int kind) { return GetDlgItem(mixer, (strip + 1) * 16 + kind); };
    QueueFileDialogScript({ ChooseFile("C:\\BAND.MID") });
    Keys({ VK_CONTROL, 'O' });
    ASSERT_EQ(Caption(), "MIDI Kesmotron - BAND.MID");
    ASSERT_EQ(SendMessage(control(0, kKindPatch), CM_GETVALUE, 0, 0), 1);
    ASSERT_NE(Text(m_status, 743), "00:00");
    ASSERT_NE(Text(m_status, 744), "01:01");

    QueueFileDialogScript({ ChooseFile("C:\\CUT.MID") });
    Keys({ VK_CONTROL, 'O' });
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "CUT.MID contains invalid data!");
    EXPECT_EQ(Caption(), "MIDI Kesmotron - (Untitled)");
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("kesmo-invalid-song.png").c_str()));
    std::vector<LRESULT> patches;
    std::vector<LRESULT> sliders;
    for (int strip = 0; strip < 16; ++strip) {
        patches.push_back(SendMessage(control(strip, kKindPatch), CM_GETVALUE, 0, 0));
        sliders.push_back(SendMessage(control(strip, kKindVolume), CM_GETPOS, 0, 0));
    }
    EXPECT_EQ(patches, std::vector<LRESULT>(16, 0)) << "no patch: \"-\"";
    EXPECT_EQ(sliders, std::vector<LRESULT>(16, 127)) << "no volume: the thumbs at the bottom";
    EXPECT_EQ(Text(m_status, 743), "00:00") << "Total Time";
    EXPECT_EQ(Text(m_status, 744), "01:01") << "Total Bars";

    // A strip that works on the empty song gives it a track, so closing asks about the change.
    ClickAt(control(0, kKindMute));
    EXPECT_EQ(SendMessage(control(0, kKindMute), CM_GETSTATE, 0, 0), 1);
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    PostMessage(m_main, WM_CLOSE, 0, 0);
    m_desktop.RunUntilIdle();
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "(Untitled) has been changed.\nWould you like to save changes?");
}

// Winding by bars while stopped, as the buttons' codes arrive: 1 press, 2 double press, 3 repeat,
// 4 release, 6 release with Ctrl (nothing), anything past 8 nothing.
struct WindCase {
    const char* name;
    std::vector<std::pair<WPARAM, WORD>> steps;
    const char* bar; // "end" for the song's last bar
};

class KesmoWindTest : public KesmoSessionTest, public ::testing::WithParamInterface<WindCase> { };

TEST_P(KesmoWindTest, MovesByBarsWithinTheSong)
{
    WriteSongFile(m_desktop, "BARS.MID", BarNotesSong(4));
    QueueFileDialogScript({ ChooseFile("C:\\BARS.MID") });
    Menu(IDM_OPEN);
    const std::string endBar = Text(m_status, 744).substr(0, 2) + ":01";
    ASSERT_NE(endBar, "01:01");
    for (const auto& [id, code] : GetParam().steps)
        SendMessage(m_main, WM_COMMAND, id, MAKELPARAM(0, code));
    EXPECT_EQ(Text(m_status, 742), std::string(GetParam().bar) == "end" ? endBar : GetParam().bar);
}

constexpr WPARAM kRewind = 700;
constexpr WPARAM kForward = 705;

INSTANTIATE_TEST_SUITE_P(Codes, KesmoWindTest,
    ::testing::Values(WindCase { "ForwardPressAloneStays", { { kForward, 1 }, { kForward, 4 } }, "01:01" },
        WindCase { "ForwardRepeatAddsABar", { { kForward, 1 }, { kForward, 3 }, { kForward, 4 } }, "02:01" },
        WindCase { "ForwardNeverPassesTheEnd",
            { { kForward, 1 }, { kForward, 3 }, { kForward, 3 }, { kForward, 3 }, { kForward, 3 }, { kForward, 3 },
                { kForward, 3 }, { kForward, 4 } },
            "end" },
        WindCase { "ForwardDoubleGoesToTheEnd", { { kForward, 2 } }, "end" },
        WindCase { "RewindAtBarOneStays", { { kRewind, 1 }, { kRewind, 3 }, { kRewind, 4 } }, "01:01" },
        WindCase { "RewindPressStepsBack",
            { { kForward, 1 }, { kForward, 3 }, { kForward, 3 }, { kForward, 4 }, { kRewind, 1 }, { kRewind, 4 } },
            "02:01" },
        WindCase { "RewindDoubleGoesToBarOne", { { kForward, 2 }, { kRewind, 2 } }, "01:01" },
        WindCase { "PointerBackInCountsAsAPress", { { kForward, 8 }, { kForward, 3 }, { kForward, 5 } }, "02:01" },
        WindCase { "CtrlReleaseAndUnknownCodesDoNothing",
            { { kForward, 1 }, { kForward, 6 }, { kForward, 9 }, { kForward, 3 }, { kForward, 7 } }, "02:01" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
