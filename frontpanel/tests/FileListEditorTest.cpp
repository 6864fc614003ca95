// The file list's editor on the file dialog and its load and save dialogs, run in-process with the
// front panel's templates and scripted dialog and message-box answers.

#include "FakeEngine.h"
#include "FrontPanel.h"
#include "FrontPanelTestSupport.h"
#include "PlayListFile.h"
#include "PlayListKinds.h"

#include "DialogTestSupport.h"

#include "controls/FadroImports.h"
#include "rack/ResourceCache.h"
#include "rack/Settings.h"

#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/RuntimePaths.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/FileDialogScript.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace frontpanel::testing;
using platform::testing::FileDialogStep;
using platform::testing::QueueFileDialogScript;

namespace {

// Drives the play list's file-list editor and its load and save dialogs from queued scripts, then
// checks the list, settings, engine calls, message boxes and files on the test desktop. The
// scripts are queued before the blocking call that opens a dialog. The first runs in the editor,
// and later ones are taken in order by dialogs opened from inside it. Steps share state with the
// test body through captured references, because the controls are gone once the dialog closes. The
// hook tests skip the dialogs and pass messages straight to the hook methods.
constexpr WORD kReleased = 4;

// Items whose list file, written one path a line, is exactly `bytes` long.
std::vector<std::string> ItemsSavedIn(size_t bytes)
{
    // 9 + 87 + 4 = 100 characters, so a full item takes 102 bytes in the file with its line end.
    const std::string item = "C:\\MUSIC\\" + std::string(87, 'S') + ".WAV";
    std::vector<std::string> items;
    // The subtraction is unsigned, so a `bytes` too small for the end marker and one short path
    // would wrap around. Callers pass sizes near the play list's file limit.
    size_t left = bytes - 2; // the end marker's empty line
    // Stops while 21 to 122 bytes are left, which keeps the last name at 6 letters or more. For
    // 300 bytes, `left` runs 298, 196, 94 and the loop ends with two full items.
    while (left > item.size() + 2 + 20) {
        items.push_back(item);
        left -= item.size() + 2;
    }
    // The last item takes up the remainder: 2 bytes go to its line end and 13 to the folder and
    // extension. With 94 left it gets 79 letters, a 92-character path and a 94-byte line, so 204 +
    // 94 + 2 = 300.
    items.push_back("C:\\MUSIC\\" + std::string(left - 2 - 13, 'T') + ".WAV");
    return items;
}

// A list file as people write them, several paths to a line: shorter than the editor writes it.
std::string SeveralToALine(const std::vector<std::string>& items)
{
    // A space costs one byte where a line end costs two, so each item saves a byte except every
    // eighth. That lets a list whose one-per-line form is over the limit still arrive in a file
    // within it.
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += items[i] + (i % 8 == 7 ? "\r\n" : " ");
    // If the count is not a multiple of eight, the last path is followed by a space and then this
    // line end. Otherwise this makes an empty line.
    return text + "\r\n";
}

// A bitmap button's release or a plain click, sent to the dialog as the control would.
FileDialogStep Click(int id, WORD code = kReleased)
{
    // Captures by value because the step runs after Click has returned. The control's handle can
    // only be looked up then, when the dialog exists. The message is packed the 16-bit way: the id
    // in wParam, the handle in the low word of lParam and the code in the high word.
    return [id, code](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dialog, id).value, code));
    };
}

// Gives each test a fresh desktop, resource library, engine and play list with a live panel
// window. Auto audition starts off, so a test that wants it must write the setting before it calls
// Edit.
class FileListEditorTest : public ::testing::Test {
protected:
    FileListEditorTest()
    {
        // Uses EXPECT rather than ASSERT, since a constructor cannot hold the return that ASSERT
        // expands to. A failed load is reported and construction goes on.
        HINSTANCE fadro = LoadLibrary("FADRO");
        EXPECT_TRUE(fadro.value > 32 && BindFadroImports(fadro));
        m_resources = LoadLibrary("FPRES");
        EXPECT_GE(m_resources.value, 32);
        m_cache = std::make_unique<ResourceCache>(m_resources);
        // The global context only borrows the cache, and the destructor resets it before the cache
        // goes away.
        FrontPanel().cache = m_cache.get();
        m_list = std::make_unique<DatPlayList>(&m_engine, m_resources);
        WNDCLASS plain {};
        plain.lpfnWndProc = &DefWindowProc;
        plain.lpszClassName = "EditorTestPanel";
        RegisterClass(&plain);
        m_panel = CreateWindow(
            "EditorTestPanel", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 550, 94, HWND(), HMENU(), HINSTANCE(), nullptr);
        EXPECT_TRUE(m_list->Init(m_panel));
        std::filesystem::create_directories(m_desktop.DriveC() / "MUSIC");
        std::filesystem::create_directories(m_desktop.DriveC() / "LISTS");
        // Four bytes are enough: the fake engine records paths and never opens them, so the files
        // need only exist for the dialog to list them.
        for (const char* name : { "C:\\MUSIC\\ALPHA.WAV", "C:\\MUSIC\\BRAVO.WAV", "C:\\MUSIC\\CHARLIE.WAV",
                 "C:\\MUSIC\\DELTA.WAV" })
            PutFile(name, "RIFF");
        Settings::WriteString(kDatPlayer, kDirKey, "C:\\MUSIC");
        Settings::WriteString(kDatPlayer, kListDirKey, "C:\\LISTS");
        Settings::WriteInt(kDatPlayer, kAutoAuditionKey, 0);
        m_list->AutoCallback()(0);
    }
    ~FileListEditorTest() override
    {
        // Drops steps that a failed test left unplayed, so that they cannot run in the next test's
        // dialogs.
        platform::testing::ClearFileDialogScripts();
        // The list goes first, while its panel window, the engine and the global cache pointer are
        // all still valid.
        m_list.reset();
        DestroyWindow(m_panel);
        FrontPanel() = FrontPanelContext {};
    }

    // The list A, B selected at B and current, with a list file.
    void TwoItems()
    {
        m_list->InsertItem("C:\\MUSIC\\ALPHA.WAV", "ALPHA.WAV", "0");
        m_list->InsertItem("C:\\MUSIC\\BRAVO.WAV", "BRAVO.WAV", "0");
        // The paths and the names are in two list boxes, so the selection has to be set in both to
        // keep them in step.
        SendMessage(m_list->Paths(), LB_SETCURSEL, 1, 0);
        SendMessage(m_list->Names(), LB_SETCURSEL, 1, 0);
        m_list->SetCurrent(1);
        m_list->SetListFileName("C:\\LISTS\\MINE.ZSL");
        // Forgets loads made while the list was built, so the tests see only what the editor
        // causes.
        m_engine.loads.clear();
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < m_list->Count(); ++i) {
            char text[kItemTextSize];
            m_list->GetItemText(i, text, sizeof text);
            items.emplace_back(text);
        }
        return items;
    }
    int Selection() { return static_cast<int>(SendMessage(m_list->Paths(), LB_GETCURSEL, 0, 0)); }
    // Pixels of the window text colour on the screen within a control's first item row.
    static int TextPixelsOfFirstRow(HWND control)
    {
        // The rectangle is in the control's client coordinates. Each point is mapped to the screen
        // and read there, so text covered by another window's painting is not counted.
        RECT row;
        SendMessage(control, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        HDC screen = GetDC(HWND());
        int n = 0;
        for (int y = row.top; y < row.bottom; ++y) {
            for (int x = row.left; x < row.right; ++x) {
                POINT p { x, y };
                ClientToScreen(control, &p);
                n += GetPixel(screen, p.x, p.y) == GetSysColor(COLOR_WINDOWTEXT) ? 1 : 0;
            }
        }
        ReleaseDC(HWND(), screen);
        return n;
    }
    std::string Ini(int key)
    {
        // A missing key reads as an empty string, because the default passed is empty.
        char text[kItemTextSize] = "";
        Settings::ReadString(kDatPlayer, key, "", text, sizeof text);
        return text;
    }

    // Declared first, so it is built before the windows and files that need it and destroyed after
    // the other members.
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_resources;
    std::unique_ptr<ResourceCache> m_cache;
    FakeEngine m_engine;
    std::unique_ptr<DatPlayList> m_list;
    HWND m_panel;
};

TEST_F(FileListEditorTest, OkKeepsTheAddedFilesAndTheEditorsDirectory)
{
    TwoItems();
    std::string caption;
    // Id 724 adds the files selected in the dialog. The caption must be read in a step, as the
    // window no longer exists when Edit returns.
    QueueFileDialogScript({ platform::testing::SelectListedFiles({ "CHARLIE.WAV", "DELTA.WAV" }), Click(724),
        [&caption](HWND dialog) {
            char text[64] = "";
            GetWindowText(dialog, text, sizeof text);
            caption = text;
        },
        platform::testing::SaveScreenshotStep(platform::testing::ScreenshotPath("brisanta-listedit.png")),
        Click(IDOK) });
    EXPECT_EQ(m_list->Edit(), 1);
    EXPECT_EQ(caption, "DAT  Playlist");
    // The selection was at B's place: the new files go in before it.
    EXPECT_EQ(Items(),
        (std::vector<std::string> {
            "C:\\MUSIC\\ALPHA.WAV", "C:\\MUSIC\\CHARLIE.WAV", "C:\\MUSIC\\DELTA.WAV", "C:\\MUSIC\\BRAVO.WAV" }));
    // The list is changed but keeps its file name: OK accepts the edit without saving it.
    EXPECT_TRUE(m_list->Modified());
    EXPECT_STREQ(m_list->ListFileName(), "C:\\LISTS\\MINE.ZSL");
    EXPECT_EQ(Ini(kDirKey), "C:\\MUSIC");
    EXPECT_EQ(m_engine.plays, 0) << "Auto is off: choosing files plays nothing";
    EXPECT_GE(m_engine.stops, 1);
}

TEST_F(FileListEditorTest, CancelRestoresTheListItsFileNameAndSelection)
{
    TwoItems();
    PutFile("C:\\LISTS\\OTHER.ZSL", "C:\\MUSIC\\DELTA.WAV\r\n\r\n");
    // Changes the list by adding and by loading another file before cancelling, so Cancel has to
    // undo the items, file name, selection and changed mark together. Id 731 opens the load
    // dialog, which takes the second script.
    QueueFileDialogScript({ platform::testing::SelectListedFiles({ "CHARLIE.WAV" }), Click(724), Click(727),
        Click(731), Click(IDCANCEL) });
    QueueFileDialogScript({ platform::testing::ChooseFile("OTHER.ZSL") });
    EXPECT_EQ(m_list->Edit(), 1);
    EXPECT_EQ(Items(), (std::vector<std::string> { "C:\\MUSIC\\ALPHA.WAV", "C:\\MUSIC\\BRAVO.WAV" }));
    EXPECT_STREQ(m_list->ListFileName(), "C:\\LISTS\\MINE.ZSL");
    EXPECT_EQ(Selection(), 1);
    EXPECT_FALSE(m_list->Modified());
    EXPECT_EQ(m_list->Current(), 1);
    // An assertion, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_engine.loads.empty());
    EXPECT_EQ(m_engine.loads.back(), "C:\\MUSIC\\BRAVO.WAV") << "the current item is back in the engine";
}

TEST_F(FileListEditorTest, LoadInTheEditorReplacesTheListWithoutLoadingTheEngine)
{
    TwoItems();
    // DELTA comes before CHARLIE so that file order can be told from alphabetical order.
    PutFile("C:\\LISTS\\OTHER.ZSL", "C:\\MUSIC\\DELTA.WAV\r\nC:\\MUSIC\\CHARLIE.WAV\r\n\r\n");
    std::vector<std::string> shown;
    size_t loadsInDialog = 0;
    int textPixels = 0;
    QueueFileDialogScript({ Click(731),
        [&](HWND dialog) {
            // Counted while the editor is still open, so loads made on closing do not hide one
            // made by the load button.
            loadsInDialog = m_engine.loads.size();
            HWND list = GetDlgItem(dialog, 723);
            // The frame the list lies in paints too; the items still show.
            UpdateWindow(dialog);
            textPixels = TextPixelsOfFirstRow(list);
            for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
                char text[kItemTextSize] = "";
                SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                shown.emplace_back(text);
            }
        },
        Click(IDOK) });
    QueueFileDialogScript({ platform::testing::ChooseFile("OTHER.ZSL") });
    EXPECT_EQ(m_list->Edit(), 1);
    EXPECT_EQ(loadsInDialog, 0u);
    // The editor's list box ends with an empty row that is not an item. The play list itself has
    // only the two paths.
    EXPECT_EQ(shown, (std::vector<std::string> { "DELTA.WAV", "CHARLIE.WAV", "" }));
    EXPECT_GT(textPixels, 20) << "the first item is drawn";
    EXPECT_EQ(Items(), (std::vector<std::string> { "C:\\MUSIC\\DELTA.WAV", "C:\\MUSIC\\CHARLIE.WAV" }));
    EXPECT_STREQ(m_list->ListFileName(), "C:\\LISTS\\OTHER.ZSL");
    EXPECT_EQ(Ini(kListDirKey), "C:\\LISTS");
    char cwd[kItemTextSize];
    EXPECT_STREQ(_getcwd(cwd, sizeof cwd), "C:\\MUSIC") << "the load dialog went back to the editor's directory";
}

TEST_F(FileListEditorTest, AutoOnAuditionsEachSelectedFileAndOffStops)
{
    TwoItems();
    // Overrides the fixture's 0 before Edit opens the dialog.
    Settings::WriteInt(kDatPlayer, kAutoAuditionKey, 1);
    std::vector<std::string> loadsWithAuto;
    int playsWithAuto = 0;
    int stopsBefore = 0;
    QueueFileDialogScript({ platform::testing::SelectListedFiles({ "CHARLIE.WAV" }),
        platform::testing::SelectListedFiles({ "DELTA.WAV" }),
        [&](HWND) {
            // Snapshots taken after two selections with Auto on. The checks below compare them
            // with the totals after Auto is switched off by id 736.
            loadsWithAuto = m_engine.loads;
            playsWithAuto = m_engine.plays;
            stopsBefore = m_engine.stops;
        },
        Click(736), platform::testing::SelectListedFiles({ "ALPHA.WAV" }), Click(IDCANCEL) });
    EXPECT_EQ(m_list->Edit(), 1);
    EXPECT_EQ(loadsWithAuto, (std::vector<std::string> { "C:\\MUSIC\\CHARLIE.WAV", "C:\\MUSIC\\DELTA.WAV" }));
    EXPECT_EQ(playsWithAuto, 2);
    EXPECT_EQ(m_engine.plays, 2) << "with Auto off the selection plays nothing";
    // Exactly one stop across the switch, the selection and Cancel together.
    EXPECT_EQ(m_engine.stops, stopsBefore + 1) << "with Auto off the selection stops the engine";
    EXPECT_EQ(Items(), (std::vector<std::string> { "C:\\MUSIC\\ALPHA.WAV", "C:\\MUSIC\\BRAVO.WAV" }))
        << "auditions leave the list alone";
    // The switch is kept although the dialog was cancelled: Cancel restores the list, not this
    // setting.
    EXPECT_EQ(Ini(kAutoAuditionKey), "0");
    EXPECT_FALSE(m_list->AutoAuditionState());
}

TEST_F(FileListEditorTest, AuditionButtonPlaysTheSelectedFileAndShowsItsName)
{
    TwoItems();
    QueueFileDialogScript({ platform::testing::SelectListedFiles({ "DELTA.WAV" }), Click(730), Click(IDCANCEL) });
    EXPECT_EQ(m_list->Edit(), 1);
    ASSERT_GE(m_engine.loads.size(), 1u);
    // Looks at the first load, since Cancel may put the current item back in the engine
    // afterwards.
    EXPECT_EQ(m_engine.loads.front(), "C:\\MUSIC\\DELTA.WAV");
    EXPECT_EQ(m_engine.plays, 1);
}

TEST_F(FileListEditorTest, DoubleClickAddsAndDeleteRemovesTheSelectedItem)
{
    TwoItems();
    // The double click puts DELTA before the selected BRAVO, giving ALPHA, DELTA, BRAVO. Selecting
    // row 0 and clicking 726 then removes ALPHA.
    QueueFileDialogScript({ platform::testing::SelectListedFiles({ "DELTA.WAV" }), Click(lst1, LBN_DBLCLK),
        [](HWND dialog) { SendDlgItemMessage(dialog, 723, LB_SETCURSEL, 0, 0); }, Click(726), Click(IDOK) });
    EXPECT_EQ(m_list->Edit(), 1);
    EXPECT_EQ(Items(), (std::vector<std::string> { "C:\\MUSIC\\DELTA.WAV", "C:\\MUSIC\\BRAVO.WAV" }));
    EXPECT_TRUE(m_list->Modified());
}

TEST_F(FileListEditorTest, AFileWhosePathDoesNotFitTheOpenFileRecordIsNotAddedAndTheUserIsTold)
{
    std::string dir = "C:\\MUSIC";
    std::filesystem::path host = m_desktop.DriveC() / "MUSIC";
    // Each round adds 8 characters to the starting 8, so the folder ends at exactly 120. The host
    // path grows alongside to name the same folder.
    while (dir.size() < 120) {
        dir += "\\DEEPDIR";
        host /= "DEEPDIR";
    }
    std::filesystem::create_directories(host);
    PutFile((dir + "\\LONG.WAV").c_str(), "RIFF");
    // The file name with its backslash adds 9, making 129 characters. The folder alone still fits,
    // so only the full path is over the 127 allowed.
    ASSERT_GE(dir.size() + 9, 128u);
    Settings::WriteString(kDatPlayer, kDirKey, dir.c_str());
    TwoItems();
    QueueFileDialogScript({ platform::testing::SelectListedFiles({ "LONG.WAV" }), Click(724), Click(IDOK) });
    EXPECT_EQ(m_list->Edit(), 1);
    EXPECT_EQ(Items(), (std::vector<std::string> { "C:\\MUSIC\\ALPHA.WAV", "C:\\MUSIC\\BRAVO.WAV" }));
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text,
        "LONG.WAV cannot be used: it was not found, or its full path is longer than 127 characters.");
}

// One message to the editor's hook and its expected outcome. `editorKnown` says whether the play
// list has been given the editor's list box, and a nonzero `answer` means the hook keeps the
// message from the dialog.
struct RouteCase {
    int id;
    WORD code;
    bool editorKnown;
    UINT answer;
    UINT posted; // 0: nothing posted
    WPARAM postedParam;
};

// Adds the parameter to the editor fixture, so every route runs with its own play list.
class HookRoutingTest : public FileListEditorTest, public ::testing::WithParamInterface<RouteCase> { };

TEST_P(HookRoutingTest, OkAndCancelByCode)
{
    const RouteCase& c = GetParam();
    // A hidden plain window is enough, as the hook is called directly. Being hidden, it gets no
    // paint message that the peek below could mistake for a posted one.
    HWND dialog = CreateWindow(
        "EditorTestPanel", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND editorList = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 10, 10, dialog, HMENU(723), HINSTANCE(), nullptr);
    m_list->SetEditorList(c.editorKnown ? editorList : HWND());
    EXPECT_EQ(m_list->EditorHook(dialog, WM_COMMAND, static_cast<WPARAM>(c.id), MAKELPARAM(0, c.code)), c.answer);
    MSG msg {};
    // Limited to this window's messages, and removes what it finds. Posted messages are inspected
    // here and never dispatched.
    const bool posted = PeekMessage(&msg, dialog, 0, 0, PM_REMOVE | PM_NOYIELD) != FALSE;
    EXPECT_EQ(posted, c.posted != 0);
    if (posted) {
        EXPECT_EQ(msg.message, c.posted);
        EXPECT_EQ(msg.wParam, c.postedParam);
        if (msg.message == WM_COMMAND) {
            EXPECT_EQ(HIWORD(msg.lParam), 0) << "reposted as a click";
        }
    }
    // Takes the handle back before the window and its child are destroyed, so the play list does
    // not keep a dead one.
    m_list->SetEditorList(HWND());
    DestroyWindow(dialog);
}

// A release of OK (code 4) is swallowed and posted again with code 0, which the second case lets
// through, so it does not loop. With the editor known, Cancel by click or release becomes a close
// command. Without it, a click passes and a release is swallowed. Other codes of both buttons are
// swallowed, and other controls pass.
INSTANTIATE_TEST_SUITE_P(Codes, HookRoutingTest,
    ::testing::Values(RouteCase { IDOK, 4, true, 1, WM_COMMAND, IDOK }, RouteCase { IDOK, 0, true, 0, 0, 0 },
        RouteCase { IDOK, 1, true, 1, 0, 0 }, RouteCase { IDCANCEL, 0, true, 1, WM_SYSCOMMAND, SC_CLOSE },
        RouteCase { IDCANCEL, 4, true, 1, WM_SYSCOMMAND, SC_CLOSE }, RouteCase { IDCANCEL, 0, false, 0, 0, 0 },
        RouteCase { IDCANCEL, 4, false, 1, 0, 0 }, RouteCase { IDCANCEL, 2, true, 1, 0, 0 },
        RouteCase { 1121, 2, true, 0, 0, 0 }));

TEST_F(FileListEditorTest, FileDialogHookSwallowsOnlyOtherCodesOfOkAndCancel)
{
    HWND dialog = CreateWindow(
        "EditorTestPanel", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    for (int id : { IDOK, IDCANCEL }) {
        // Unlike the editor's hook, this one lets both the click and the release through to the
        // dialog.
        EXPECT_EQ(m_list->FileDialogHook(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, 0)), 0);
        EXPECT_EQ(m_list->FileDialogHook(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, 4)), 0);
        EXPECT_EQ(m_list->FileDialogHook(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, 1)), 1);
    }
    EXPECT_EQ(m_list->FileDialogHook(dialog, WM_COMMAND, lst1, MAKELPARAM(0, 1)), 0);
    DestroyWindow(dialog);
}

// The load and save dialogs show the folder they are in on their "Directory:" line, and follow it.
TEST_F(FileListEditorTest, TheListFileDialogsShowTheirFolder)
{
    for (const bool save : { true, false }) {
        Settings::WriteString(kDatPlayer, kListDirKey, "C:\\LISTS"); // where the last one ended
        std::vector<std::string> shown;
        auto note = [&](HWND dialog) {
            const HWND folder = GetDlgItem(dialog, stc1);
            char text[kItemTextSize] = "";
            GetWindowText(folder, text, sizeof text);
            shown.push_back(IsWindowVisible(folder) ? text : "(hidden)");
        };
        // Typing a folder and pressing OK moves the dialog there instead of closing it, so the
        // second note sees the new folder. Cancel then ends it, which is why both calls must
        // return false.
        QueueFileDialogScript({ note, platform::testing::TypeFileName("C:\\MUSIC"),
            platform::testing::PressButton(IDOK), note, platform::testing::PressButton(IDCANCEL) });
        EXPECT_FALSE(save ? m_list->SaveDialog(m_panel) : m_list->LoadDialog(m_panel));
        EXPECT_EQ(shown, (std::vector<std::string> { "C:\\LISTS", "C:\\MUSIC" })) << (save ? "save" : "load");
    }
}

TEST_F(FileListEditorTest, SaveDialogWritesTheListAndClearsTheChanges)
{
    TwoItems();
    m_list->SetModified(TRUE);
    QueueFileDialogScript(
        { platform::testing::SaveScreenshotStep(platform::testing::ScreenshotPath("brisanta-listfile.png")),
            platform::testing::ChooseFile("NEW") });
    EXPECT_TRUE(m_list->SaveDialog(m_panel));
    // The name was typed without an extension: the file on disk gets one, while the list keeps the
    // name as chosen.
    EXPECT_EQ(FileBytes("C:\\LISTS\\NEW.zsl"), "C:\\MUSIC\\ALPHA.WAV\r\nC:\\MUSIC\\BRAVO.WAV\r\n\r\n");
    EXPECT_FALSE(m_list->Modified());
    EXPECT_STREQ(m_list->ListFileName(), "C:\\LISTS\\NEW");
}

TEST_F(FileListEditorTest, DecliningToOverwriteKeepsTheOldNameAndTheChanges)
{
    TwoItems();
    m_list->SetModified(TRUE);
    PutFile("C:\\LISTS\\THERE.ZSL", "kept");
    m_desktop.QueueMessageBoxAnswer(IDNO);
    QueueFileDialogScript({ platform::testing::ChooseFile("THERE.ZSL") });
    // True although nothing was written: the result reports that a file was chosen, so a caller
    // must look at Modified() to learn whether the list was saved.
    EXPECT_TRUE(m_list->SaveDialog(m_panel));
    EXPECT_EQ(FileBytes("C:\\LISTS\\THERE.ZSL"), "kept");
    EXPECT_TRUE(m_list->Modified());
    EXPECT_STREQ(m_list->ListFileName(), "C:\\LISTS\\MINE.ZSL");
}

TEST_F(FileListEditorTest, SaveThatCannotWriteSaysSo)
{
    TwoItems();
    m_list->SetModified(TRUE);
    // A folder already has the name the save would use, so the file cannot be created.
    std::filesystem::create_directories(m_desktop.DriveC() / "LISTS" / "TAKEN.ZSL");
    QueueFileDialogScript({ platform::testing::ChooseFile("TAKEN") });
    EXPECT_TRUE(m_list->SaveDialog(m_panel));
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "Could not save file.");
    EXPECT_EQ(m_desktop.MessageBoxes().back().caption, "Play List");
    EXPECT_TRUE(m_list->Modified());
}

TEST_F(FileListEditorTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldList)
{
    TwoItems();
    m_list->SetModified(TRUE);
    PutFile("C:\\LISTS\\THERE.ZSL", "kept");
    m_desktop.QueueMessageBoxAnswer(IDYES);
    QueueFileDialogScript({ platform::testing::ChooseFile("THERE.ZSL") });
    {
        // The list needs 20 + 20 + 2 = 42 bytes, well over the 8 allowed. The block ends the limit
        // before the results are read.
        const platform::testing::FileSizeLimit limit(8);
        // Without the limit the save would succeed, so the rest would test nothing.
        ASSERT_TRUE(limit.Set());
        EXPECT_TRUE(m_list->SaveDialog(m_panel));
    }
    ASSERT_FALSE(m_desktop.MessageBoxes().empty());
    EXPECT_EQ(m_desktop.MessageBoxes().back().text, "Could not save file.");
    // The old bytes survive even though the user agreed to replace them, so a failed write must
    // not touch the existing file.
    EXPECT_EQ(FileBytes("C:\\LISTS\\THERE.ZSL"), "kept");
    EXPECT_TRUE(m_list->Modified());
}

TEST_F(FileListEditorTest, ClosingWithUnsavedChangesOffersTheSaveDialogForAnUntitledList)
{
    // No file name is set, so answering Yes has to go through the save dialog to get one.
    m_list->InsertItem("C:\\MUSIC\\ALPHA.WAV", "ALPHA.WAV", "0");
    m_list->SetModified(TRUE);
    m_desktop.QueueMessageBoxAnswer(IDYES);
    QueueFileDialogScript({ platform::testing::ChooseFile("CLOSED") });
    m_list->Close();
    EXPECT_EQ(m_desktop.MessageBoxes().front().text, "Save changes to DAT  Playlist (Untitled)?");
    EXPECT_EQ(FileBytes("C:\\LISTS\\CLOSED.zsl"), "C:\\MUSIC\\ALPHA.WAV\r\n\r\n");
    EXPECT_EQ(m_list->ListFileName(), nullptr);
}

// A list the editor holds but whose file, one path a line, Load would refuse is not saved: not from
// the editor, not at the close question; the old file stays as it was.
TEST_F(FileListEditorTest, AListWhoseFileWouldBeTooLargeToLoadIsNotSavedAndTheOldFileStays)
{
    const std::string old = "C:\\MUSIC\\ALPHA.WAV\r\n\r\n";
    PutFile("C:\\LISTS\\OLD.ZSL", old);
    // One byte over the limit in the editor's own format, while the several-to-a-line form still
    // loads.
    std::vector<std::string> items = ItemsSavedIn(kPlayListFileLimit + 1);
    const std::string several = SeveralToALine(items);
    ASSERT_LE(several.size(), kPlayListFileLimit);
    PutFile("C:\\LISTS\\BIG.ZSL", several);
    // Loads BIG with 731, tries to save it as OLD with 732, then adds a file so that the list is
    // changed again. The added path makes the saved form 22 bytes longer still.
    QueueFileDialogScript({ Click(731), Click(732), platform::testing::SelectListedFiles({ "CHARLIE.WAV" }),
        Click(724), Click(IDOK) });
    QueueFileDialogScript({ platform::testing::ChooseFile("BIG.ZSL") });
    QueueFileDialogScript({ platform::testing::ChooseFile("OLD.ZSL") });
    EXPECT_EQ(m_list->Edit(), 1);
    items.push_back("C:\\MUSIC\\CHARLIE.WAV");
    // Lists this long are compared whole and not printed.
    EXPECT_TRUE(Items() == items) << "the editor holds the whole list of " << items.size();
    EXPECT_TRUE(m_list->Modified());
    // No answer is queued, so this relies on the desktop's own reply.
    m_list->Close(); // Yes to the question
    std::vector<std::string> boxes;
    for (const auto& box : m_desktop.MessageBoxes())
        boxes.push_back(box.text);
    // There is no overwrite question, so the size is refused before the user is asked to replace
    // OLD. The close question names OLD.ZSL: the list had taken the chosen name despite the
    // refusal.
    EXPECT_EQ(boxes,
        (std::vector<std::string> {
            "Could not save file.", "Save changes to DAT  Playlist OLD.ZSL?", "Could not save file." }));
    EXPECT_TRUE(FileBytes("C:\\LISTS\\OLD.ZSL") == old) << "the old file is as it was";
    // Only OLD and BIG are there, so the refused saves left no partial or temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_desktop.DriveC() / "LISTS"), {}), 2)
        << "nothing was written beside it";
}

TEST_F(FileListEditorTest, AListWhoseFileJustFitsIsSavedAndLoadsBack)
{
    PutFile("C:\\LISTS\\OLD.ZSL", "C:\\MUSIC\\ALPHA.WAV\r\n\r\n");
    // Exactly at the limit. Together with the test above, which is one byte over, this pins the
    // boundary.
    const std::vector<std::string> items = ItemsSavedIn(kPlayListFileLimit);
    PutFile("C:\\LISTS\\BIG.ZSL", SeveralToALine(items));
    // The two loads and the save between them take the next three scripts in order: BIG, then OLD
    // for saving, then OLD for loading.
    QueueFileDialogScript({ Click(731), Click(732), Click(727), Click(731), Click(IDOK) });
    QueueFileDialogScript({ platform::testing::ChooseFile("BIG.ZSL") });
    QueueFileDialogScript({ platform::testing::ChooseFile("OLD.ZSL") }); // Yes to replace it
    QueueFileDialogScript({ platform::testing::ChooseFile("OLD.ZSL") });
    EXPECT_EQ(m_list->Edit(), 1);
    // Also confirms the arithmetic of ItemsSavedIn against the real writer.
    EXPECT_EQ(std::filesystem::file_size(m_desktop.DriveC() / "LISTS" / "OLD.ZSL"), kPlayListFileLimit);
    EXPECT_TRUE(Items() == items) << "the list of " << items.size() << " came back";
    // The overwrite question is the only box, so neither the save nor the load back complained
    // about the size.
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "File already exists.\nDo you want to overwrite?");
    EXPECT_STREQ(m_list->ListFileName(), "C:\\LISTS\\OLD.ZSL");
}

} // namespace
