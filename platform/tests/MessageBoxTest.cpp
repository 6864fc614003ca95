// The system message box as a real dialog: what it is made of, hooks that see it made and change
// it as the sequencer does, the scripted answers pressing its real buttons, and a picture of it.

#include "DialogTestSupport.h"
#include "WindowTestLog.h"
#include "platform/Display.h"
#include "platform/Hooks.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/SystemMetrics.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace platform::testing;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

std::string ClassOf(HWND hwnd)
{
    char name[32] {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

// Text beyond 127 characters is cut off, so longer texts can only be compared by their beginning.
std::string TextOf(HWND hwnd)
{
    char text[128] {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The box's children as "class id text", in z-order.
std::vector<std::string> ChildrenOf(HWND box)
{
    std::vector<std::string> children;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the ones below it, so the order of the list
    // is itself something a test can check. A Yes button becomes "BUTTON 6 &Yes".
    for (HWND h = GetWindow(box, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        children.push_back(ClassOf(h) + " " + std::to_string(GetDlgCtrlID(h)) + " " + TextOf(h));
    return children;
}

// Most tests set a responder, which MessageBox runs while the box is up; the id it returns names
// the button to press. Whatever a test wants to know about the live window has to be read in the
// responder and copied out, because the box is gone once MessageBox returns.
class MessageBoxTest : public ::testing::Test {
protected:
    // The box on the screen while the responder runs: the active window.
    static HWND Box() { return GetActiveWindow(); }

    TestDesktop m_desktop;
};

TEST_F(MessageBoxTest, TheBoxIsADialogWithItsTextIconAndButtons)
{
    std::vector<std::string> children;
    std::string caption;
    int focus = 0;
    SetMessageBoxResponder([&](const MessageBoxCall&) {
        HWND box = Box();
        EXPECT_EQ(ClassOf(box), kDialogClassName);
        caption = TextOf(box);
        children = ChildrenOf(box);
        focus = GetDlgCtrlID(GetFocus());
        return IDNO;
    });
    EXPECT_EQ(MessageBox(HWND(), "Save the song?", "Sequencer", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(caption, "Sequencer");
    // The first static control holds the icon and has no text. Both statics have the id -1, which
    // reads as 65535 in 16 bits.
    EXPECT_THAT(children, ElementsAre("STATIC 65535 ", "STATIC 65535 Save the song?", "BUTTON 6 &Yes", "BUTTON 7 &No", "BUTTON 2 Cancel"));
    EXPECT_EQ(focus, IDNO) << "the default button has the focus";
}

TEST_F(MessageBoxTest, EachTypeHasItsButtonsAndTheDefaultAnswerIsTheDefaultButtonsId)
{
    struct Case {
        UINT style;
        std::vector<int> buttons;
        int answer;
    };
    // The buttons are listed in z-order, so a row checks their order as well as their presence.
    // The MB_YESNO row asks for a third button that is not there, and the default falls back to
    // the first, Yes.
    const Case cases[] = {
        { MB_OK, { IDOK }, IDOK },
        { MB_OKCANCEL | MB_DEFBUTTON2, { IDOK, IDCANCEL }, IDCANCEL },
        { MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, { IDABORT, IDRETRY, IDIGNORE }, IDIGNORE },
        { MB_YESNOCANCEL, { IDYES, IDNO, IDCANCEL }, IDYES },
        { MB_YESNO | MB_DEFBUTTON3, { IDYES, IDNO }, IDYES },
        { MB_RETRYCANCEL, { IDRETRY, IDCANCEL }, IDRETRY },
    };
    for (const Case& c : cases) {
        std::vector<int> buttons;
        SetMessageBoxResponder([&](const MessageBoxCall& call) {
            for (HWND h = GetWindow(Box(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
                if (ClassOf(h) == "BUTTON")
                    buttons.push_back(GetDlgCtrlID(h));
            // Answers from the style alone, so the result of MessageBox can be held against the
            // row's expected id.
            return platform::DefaultMessageBoxAnswer(call.style);
        });
        EXPECT_EQ(MessageBox(HWND(), "?", "Box", c.style), c.answer) << c.style;
        EXPECT_EQ(buttons, c.buttons) << c.style;
    }
}

TEST_F(MessageBoxTest, TheScriptedAnswersStillAnswerAndAreRecorded)
{
    m_desktop.QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox(HWND(), "Text", "Caption", MB_OKCANCEL), IDCANCEL);
    // The single queued answer went to the first box, so this one gets its default, the second
    // button. Its null caption is recorded as "Error".
    EXPECT_EQ(MessageBox(HWND(), "Again", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(m_desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_desktop.MessageBoxes()[0].text, "Text");
    EXPECT_EQ(m_desktop.MessageBoxes()[1].caption, "Error");
    EXPECT_FALSE(IsWindow(Box())) << "the box is gone";
}

TEST_F(MessageBoxTest, AnAnswerWithoutItsButtonIsReturnedAsIs)
{
    // A box with only OK has no Retry button to press, so the scripted id must come back without a
    // click.
    m_desktop.QueueMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(MessageBox(HWND(), "Text", "Caption", MB_OK), IDRETRY);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUp)
{
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 10, 10, 300, 200 });
    // Starts as true so that the final check can pass only if the responder ran and found the
    // owner disabled.
    bool enabledInside = true;
    SetMessageBoxResponder([&](const MessageBoxCall& call) {
        enabledInside = IsWindowEnabled(owner) != FALSE;
        EXPECT_EQ(call.owner, owner);
        EXPECT_EQ(GetWindow(Box(), GW_OWNER), owner);
        return IDOK;
    });
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // A disabled window cannot take the activation, so this depends on the owner being enabled
    // again before the box goes away.
    EXPECT_EQ(GetActiveWindow(), owner) << "the activation goes back to the owner";
}

TEST_F(MessageBoxTest, ASystemModalBoxStaysOnTop)
{
    LONG_PTR exStyle = 0;
    SetMessageBoxResponder([&](const MessageBoxCall&) {
        // The style must be read while the box exists; after the call there is no window to ask.
        exStyle = GetWindowLong(Box(), GWL_EXSTYLE);
        return IDOK;
    });
    MessageBox(HWND(), "Out of memory", "Sequencer", MB_SYSTEMMODAL | MB_ICONHAND);
    EXPECT_EQ(exStyle & WS_EX_TOPMOST, WS_EX_TOPMOST);
}

// The filter needs its own hook handle to call the next hook, and a hook procedure is not given
// it, so it is kept in a global.
HHOOK g_filter;
std::vector<int> g_filterCodes;

// Records the code and hands on the next hook's answer, so the filter watches the loop without
// taking messages from it.
LRESULT RecordingFilter(int code, WPARAM wParam, LPARAM lParam)
{
    g_filterCodes.push_back(code);
    return CallNextHookEx(g_filter, code, wParam, lParam);
}

TEST_F(MessageBoxTest, TheBoxsLoopOffersItsMessagesToTheFilterAsAMessageBox)
{
    WindowTestLog log;
    HWND owner = log.Create("owner", WS_OVERLAPPED | WS_VISIBLE, RECT { 10, 10, 300, 200 });
    SetFocus(owner);
    g_filterCodes.clear();
    g_filter = SetWindowsHookEx(WH_MSGFILTER, RecordingFilter, HINSTANCE(), GetCurrentTask());
    // A key the user pressed as the box came up reaches the box's loop.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_SHIFT, true);
    MessageBox(owner, "Text", "Caption", MB_OK);
    // Removed before the checks, so that later loops in this task add nothing to the list.
    UnhookWindowsHookEx(g_filter);
    // The loop may offer several messages, so one matching code is enough and their number is left
    // open.
    EXPECT_THAT(g_filterCodes, Contains(MSGF_MESSAGEBOX));
}

// What a hook like the sequencer's sees of the box and does with it.
struct Customiser {
    HHOOK hook;
    HWND box;
    // The box's own procedure, to which the replacement passes every message on.
    WNDPROC saved = nullptr;
    std::vector<std::string> seen;
    // The box's rectangle as first laid out, before the replacement procedure moves it; the test
    // works out the expected place from it.
    RECT before {};
    bool switchOnAtDestroy = false;
};
// Must point to a live object before the hook is set and until it is removed, because both
// procedures below use it without a null check.
Customiser* g_customiser = nullptr;
constexpr int kSwitchId = 101;

// Stands in for the box's procedure once BoxHook has swapped it in. It rearranges the box at
// WM_INITDIALOG and reads the added check box at WM_DESTROY; the rest passes straight through.
LRESULT CustomisedBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Customiser& c = *g_customiser;
    if (msg == WM_INITDIALOG) {
        // The box's own set-up runs first, so that the layout measured below is the finished one.
        // Its result is returned unchanged, since it tells the dialog whether to set the focus
        // itself.
        LRESULT result = CallWindowProc(c.saved, hwnd, msg, wParam, lParam);
        // Two menu heights more, the buttons moved down by as much, and a check box where they were.
        GetWindowRect(hwnd, &c.before);
        // With a menu height of 20 the box grows by 40: a button at y 70 moves to 110, and the
        // check box takes over y 70.
        int extra = 2 * GetSystemMetrics(SM_CYMENU);
        MoveWindow(hwnd, c.before.left - 20, c.before.top - 10, c.before.right - c.before.left + 40,
            c.before.bottom - c.before.top + extra, FALSE);
        int buttonTop = 0;
        for (HWND h = GetWindow(hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (ClassOf(h) != "BUTTON")
                continue;
            RECT r;
            GetWindowRect(h, &r);
            POINT p { r.left, r.top };
            // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its
            // parent's client area.
            ScreenToClient(hwnd, &p);
            buttonTop = p.y;
            // The box is 40 wider, so a shift of 20 keeps the buttons centred.
            MoveWindow(h, p.x + 20, p.y + extra, r.right - r.left, r.bottom - r.top, FALSE);
        }
        // Created after the loop, because a check box is of class BUTTON too and would have been
        // moved down with the others. For a child window the menu argument is its control id.
        CreateWindow("BUTTON", "Don't display this message in the future.", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
            10, buttonTop, 320, 16, hwnd, HMENU(kSwitchId), HINSTANCE(), nullptr);
        return result;
    }
    if (msg == WM_DESTROY)
        c.switchOnAtDestroy = SendDlgItemMessage(hwnd, kSwitchId, BM_GETCHECK, 0, 0) != 0;
    return CallWindowProc(c.saved, hwnd, msg, wParam, lParam);
}

// Runs before the receiving window's procedure does, which lets it replace that procedure in time
// for WM_INITDIALOG.
LRESULT BoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    Customiser& c = *g_customiser;
    auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // A dialog window is created before its controls, so the first WM_NCCREATE is the box's own;
    // once the box is set, those of the controls are passed over. A negative code must go on
    // untouched.
    if (code >= 0 && cwp->message == WM_NCCREATE && !c.box) {
        c.box = cwp->hwnd;
        c.seen.push_back("WM_NCCREATE " + ClassOf(cwp->hwnd));
        c.saved = reinterpret_cast<WNDPROC>(SetWindowLong(cwp->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CustomisedBoxProc)));
    }
    if (code >= 0 && cwp->message == WM_INITDIALOG && cwp->hwnd == c.box)
        c.seen.push_back("WM_INITDIALOG");
    return CallNextHookEx(c.hook, code, wParam, lParam);
}

TEST_F(MessageBoxTest, AHookSeesTheBoxMadeAndMovesResizesAndExtendsIt)
{
    Customiser customiser;
    // Set before the hook is installed, as the hook may be called for any message sent from then
    // on.
    g_customiser = &customiser;
    customiser.hook = SetWindowsHookEx(WH_CALLWNDPROC, BoxHook, HINSTANCE(), GetCurrentTask());
    ASSERT_TRUE(customiser.hook);
    RECT during {};
    RECT okDuring {};
    std::vector<std::string> children;
    SetMessageBoxResponder([&](const MessageBoxCall&) {
        HWND box = Box();
        EXPECT_EQ(box, customiser.box);
        GetWindowRect(box, &during);
        GetWindowRect(GetDlgItem(box, IDOK), &okDuring);
        children = ChildrenOf(box);
        // Ticks the added check box so that the reading at WM_DESTROY has something to find.
        CheckDlgButton(box, kSwitchId, 1);
        EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("messagebox-customised.png").c_str()));
        return IDOK;
    });
    EXPECT_EQ(MessageBox(HWND(), "The tempo map was changed.", "Sequencer", MB_OKCANCEL | MB_ICONEXCLAMATION), IDOK);
    // The hook goes first and the pointer after it; the other way round a message in between would
    // reach the hook with a null pointer.
    UnhookWindowsHookEx(customiser.hook);
    g_customiser = nullptr;
    EXPECT_THAT(customiser.seen, ElementsAre("WM_NCCREATE #32770", "WM_INITDIALOG"));
    int extra = 2 * GetSystemMetrics(SM_CYMENU);
    // For a box at left 100, 200 wide and 120 high, and a menu height of 20, this expects left 80,
    // width 240 and height 160.
    EXPECT_EQ(during.left, customiser.before.left - 20);
    EXPECT_EQ(during.right - during.left, customiser.before.right - customiser.before.left + 40);
    EXPECT_EQ(during.bottom - during.top, customiser.before.bottom - customiser.before.top + extra);
    EXPECT_THAT(children, Contains("BUTTON 101 Don't display this message in the future."));
    EXPECT_TRUE(customiser.switchOnAtDestroy) << "the added control lives until the box goes";
}

TEST_F(MessageBoxTest, ThePressedButtonIsClickedThroughItsOwnProcedure)
{
    // A subclass of the No button sees the press the answer makes.
    static std::vector<std::string> heard;
    // Both are static because the procedure of a local class cannot capture the test's variables.
    // The list outlives the test and is therefore cleared at the start.
    static WNDPROC original;
    heard.clear();
    struct Spy {
        static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)
                heard.push_back(msg == WM_LBUTTONDOWN ? "down" : "up");
            // The press must reach the real button procedure, or the button would not report a
            // click to the box.
            return CallWindowProc(original, hwnd, msg, wParam, lParam);
        }
    };
    SetMessageBoxResponder([&](const MessageBoxCall&) {
        HWND no = GetDlgItem(Box(), IDNO);
        // The swap is made while the responder runs; the press comes only after it has returned
        // IDNO.
        original = reinterpret_cast<WNDPROC>(SetWindowLong(no, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy::Proc)));
        return IDNO;
    });
    EXPECT_EQ(MessageBox(HWND(), "Quit?", "Box", MB_YESNO), IDNO);
    EXPECT_THAT(heard, ElementsAre("down", "up"));
}

TEST_F(MessageBoxTest, ALongTextAndCaptionStayOnTheScreen)
{
    // A path has no blank to break at: it is broken where the line is full.
    const std::string text = "Cannot find C:\\" + std::string(240, 'X') + ".";
    const std::string caption(300, 'C');
    RECT frame {};
    RECT words {};
    SetMessageBoxResponder([&](const MessageBoxCall& call) {
        GetWindowRect(Box(), &frame);
        HWND shown = GetWindow(Box(), GW_CHILD);
        // The icon's static control comes first and has no text, so the text control is found by
        // how its text begins. TextOf cuts the text short, which does not matter for a prefix.
        while (shown && TextOf(shown).rfind("Cannot", 0) != 0)
            shown = GetWindow(shown, GW_HWNDNEXT);
        EXPECT_TRUE(shown);
        GetWindowRect(shown, &words);
        EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("messagebox-long-text.png").c_str()));
        return platform::DefaultMessageBoxAnswer(call.style);
    });
    EXPECT_EQ(MessageBox(HWND(), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_GE(frame.left, 0);
    EXPECT_GE(frame.top, 0);
    EXPECT_LE(frame.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(frame.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_LE(words.right, frame.right);
    // The text control has to be taller than two caption heights, which a single line would not
    // be.
    EXPECT_GT(words.bottom - words.top, 2 * GetSystemMetrics(SM_CYCAPTION)) << "the text runs over several lines";
}

// Uses no fixture, so there is no test desktop and no responder to show the box to.
TEST(MessageBoxEchoTest, ABoxNoOneCanSeeIsEchoedWithItsControlBytesEscaped)
{
    // Outside a desktop, with no one to answer, the box goes to the standard error.
    ::testing::internal::CaptureStderr();
    const int answer = MessageBox(HWND(), "Cannot find C:\\\x1B[2J\x07\xE9.MID.\nTry again.", "Kesmo\n", MB_OK);
    // The path's own backslash stays single and is followed by the escape written out as \x1B. The
    // byte 0xE9 is escaped like the control bytes, and a line break becomes \x0A in the caption
    // only.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        "[Kesmo\\x0A] Cannot find C:\\\\x1B[2J\\x07\\xE9.MID.\nTry again.\n")
        << "the text keeps its line breaks, the caption has none";
    EXPECT_EQ(answer, IDOK);
}

TEST_F(MessageBoxTest, APictureOfABoxWithEachIcon)
{
    const std::pair<UINT, const char*> icons[] = {
        { MB_ICONHAND, "hand" },
        { MB_ICONQUESTION, "question" },
        { MB_ICONEXCLAMATION, "exclamation" },
        { MB_ICONASTERISK, "asterisk" },
        { 0, "none" },
    };
    for (auto [icon, name] : icons) {
        HICON shown;
        SetMessageBoxResponder([&](const MessageBoxCall& call) {
            // With an icon the first child is the icon's control. Without one it is the text
            // control, which has no icon to give, so the handle comes back null.
            shown = HICON(static_cast<WORD>(SendMessage(GetWindow(Box(), GW_CHILD), STM_GETICON, 0, 0)));
            std::string path = ScreenshotPath(std::string("messagebox-") + name + ".png");
            EXPECT_TRUE(platform::SaveScreenshot(path.c_str())) << path;
            return platform::DefaultMessageBoxAnswer(call.style);
        });
        std::string text = std::string("A message box with the ") + name + " icon.\nIts text may run over more than one line.";
        EXPECT_EQ(MessageBox(HWND(), text.c_str(), "Message", MB_OKCANCEL | icon), IDOK);
        EXPECT_EQ(shown != HICON(), icon != 0) << name;
    }
}

} // namespace
