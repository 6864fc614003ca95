// Mouse and keyboard input become messages for the right window: routing, double clicks, the
// frame's moving and sizing, keys and characters, key state and the cursor.

#include "WindowTestLog.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Feeds simulated mouse and key events to a TestDesktop and checks which windows receive which
// messages, and in what order. Events wait until WindowTestLog::Pump delivers them, so a typical
// test creates its windows, pumps away the start-up messages, names the messages to watch, injects
// input, pumps again and compares what Take returns. A handler set on the log sees messages first:
// std::nullopt lets normal handling go on, a value becomes the window's answer. Asynchronous key
// state and the cursor position are different, as they change without pumping. The parameterised
// fixtures add only their case data to the shared helpers.
class InputTest : public ::testing::Test {
protected:
    void Click(uint64_t atMs, POINT at)
    {
        m_desktop.MouseButton(atMs, VK_LBUTTON, true, at);
        m_desktop.MouseButton(atMs, VK_LBUTTON, false, at);
    }
    void Press(UINT key)
    {
        m_desktop.Key(0, key, true);
        m_desktop.Key(0, key, false);
    }
    // Records the WM_CHAR and WM_SYSCHAR codes the windows get.
    std::vector<WPARAM>& RecordCharacters()
    {
        // Returns std::nullopt even for the characters it notes, so the windows handle them as
        // usual.
        m_log.SetHandler([this](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_CHAR || msg == WM_SYSCHAR)
                m_chars.push_back(wParam);
            return std::nullopt;
        });
        // A reference to the member, not a copy: callers fetch it before pumping and find the
        // characters in it afterwards.
        return m_chars;
    }

    TestDesktop m_desktop;
    WindowTestLog m_log;
    std::vector<WPARAM> m_chars;
};

TEST_F(InputTest, ClickGoesToTheWindowUnderTheMouseInItsClientCoordinates)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 100, 100, 300, 300 });
    HWND child = m_log.Create("child", WS_CHILD | WS_VISIBLE, RECT { 10, 10, 60, 60 }, top);
    LPARAM where = 0;
    WPARAM flags = 0;
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd == child && msg == WM_LBUTTONDOWN) {
            where = lParam;
            flags = wParam;
        }
        return std::nullopt;
    });
    // Puts the mouse in place beforehand, so the click below brings no hit test for a move of its
    // own.
    m_desktop.MouseMove(0, POINT { 115, 120 });
    WindowTestLog::Pump();
    m_log.Watch({ WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP });
    Click(0, POINT { 115, 120 });
    WindowTestLog::Pump();
    // Each WM_SETCURSOR shows up twice because the child's default handling offers it to the
    // parent first.
    EXPECT_THAT(m_log.Take(), ElementsAre("child WM_NCHITTEST", "child WM_SETCURSOR", "top WM_SETCURSOR",
                                  "child WM_LBUTTONDOWN", "child WM_NCHITTEST", "child WM_SETCURSOR",
                                  "top WM_SETCURSOR", "child WM_LBUTTONUP"));
    // The child starts at 100 + 10 on both axes, so 115, 120 on the screen is 5, 10 inside it.
    EXPECT_EQ(where, MAKELPARAM(5, 10));
    // The flags already include the button whose press is being reported.
    EXPECT_EQ(flags, MK_LBUTTON);
}

TEST_F(InputTest, TransparentHitTestLetsTheMouseThroughToTheWindowBeneath)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 200, 200 });
    HWND glass = m_log.Create("glass", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 100, 100 }, top);
    // Covers the same area as its sibling "glass" but lies under it, so it is asked only after
    // "glass" has declined.
    m_log.Create("beneath", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 100, 100 }, top);
    m_log.SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == glass && msg == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    });
    WindowTestLog::Pump();
    m_log.Watch({ WM_NCHITTEST, WM_LBUTTONDOWN });
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 50, 50 });
    WindowTestLog::Pump();
    // The mouse moves there first, then the button goes down: each asks both windows.
    EXPECT_THAT(m_log.Take(), ElementsAre("glass WM_NCHITTEST", "beneath WM_NCHITTEST", "glass WM_NCHITTEST",
                                  "beneath WM_NCHITTEST", "beneath WM_LBUTTONDOWN"));
}

TEST_F(InputTest, ClickOnAnInactiveWindowActivatesItFirst)
{
    HWND back = m_log.Create("back", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    // Created last, so this is the active window when the click comes.
    m_log.Create("front", WS_POPUP | WS_VISIBLE, RECT { 200, 0, 300, 100 });
    WindowTestLog::Pump();
    m_log.Watch({ WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN });
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 50, 50 });
    WindowTestLog::Pump();
    // The number is the activation code: 0 for the window losing activation, 2 for one activated
    // by a mouse click. The press itself arrives only after both.
    EXPECT_THAT(m_log.Take(), ElementsAre("back WM_MOUSEACTIVATE", "front WM_ACTIVATE 0", "back WM_ACTIVATE 2",
                                  "back WM_LBUTTONDOWN"));
    EXPECT_EQ(GetActiveWindow(), back);
}

struct DoubleClickCase {
    const char* className;
    // Counted from the first click, which comes at 10 ms: 200 puts the second at 210 ms.
    uint64_t secondClickMs;
    std::vector<std::string> expected;
};

class DoubleClickTest : public InputTest, public ::testing::WithParamInterface<DoubleClickCase> { };

TEST_P(DoubleClickTest, ComesOnlyToClassesThatAskAndOnlyInTime)
{
    const DoubleClickCase& c = GetParam();
    m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 }, HWND(), 0, c.className);
    WindowTestLog::Pump();
    m_log.Watch({ WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK });
    Click(10, POINT { 50, 50 });
    // One pixel to the side, which is still near enough for a double click.
    Click(10 + c.secondClickMs, POINT { 51, 50 });
    // The clicks are stamped as late as 610 ms; moving the clock on by a second makes them all due
    // before the pump.
    m_desktop.Advance(1000);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAreArray(c.expected));
}

// A class that asks for double clicks gets one after 200 ms. A class that doesn't, or a gap of 600
// ms, gives two plain clicks.
INSTANTIATE_TEST_SUITE_P(Classes, DoubleClickTest,
    ::testing::Values(DoubleClickCase { WindowTestLog::kDoubleClickClass, 200,
                          { "w WM_LBUTTONDOWN", "w WM_LBUTTONUP", "w WM_LBUTTONDBLCLK", "w WM_LBUTTONUP" } },
        DoubleClickCase { WindowTestLog::kClass, 200,
            { "w WM_LBUTTONDOWN", "w WM_LBUTTONUP", "w WM_LBUTTONDOWN", "w WM_LBUTTONUP" } },
        DoubleClickCase { WindowTestLog::kDoubleClickClass, 600,
            { "w WM_LBUTTONDOWN", "w WM_LBUTTONUP", "w WM_LBUTTONDOWN", "w WM_LBUTTONUP" } }));

TEST_F(InputTest, ClickInTheFrameIsANonClientMessageWithItsHitTestCode)
{
    m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    WindowTestLog::Pump();
    std::vector<WPARAM> hits;
    // Answering 0 keeps the default handling from starting its move, size or menu loop, which
    // would take the clicks that follow.
    m_log.SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_NCLBUTTONDOWN)
            return std::nullopt;
        hits.push_back(wParam);
        return 0;
    });
    Click(0, POINT { 200, 110 });
    Click(0, POINT { 100, 200 });
    // The right and bottom of a rectangle lie just outside it, so 399, 299 is the window's last
    // pixel.
    Click(0, POINT { 399, 299 });
    Click(0, POINT { 108, 110 });
    WindowTestLog::Pump();
    EXPECT_THAT(hits, ElementsAre(HTCAPTION, HTLEFT, HTBOTTOMRIGHT, HTSYSMENU));
}

TEST_F(InputTest, DraggingTheCaptionMovesTheWindow)
{
    HWND w = m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    WindowTestLog::Pump();
    // The whole drag waits in the queue, so the modal loop finds it without time passing.
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 200, 110 });
    m_desktop.MouseMove(0, POINT { 210, 130 });
    // The release counts as the final position. From 200, 110 to 220, 140 is 20 across and 30
    // down, which takes the corner from 100, 100 to 120, 130; the earlier move alone would give
    // 110, 120.
    m_desktop.MouseButton(0, VK_LBUTTON, false, POINT { 220, 140 });
    WindowTestLog::Pump();
    EXPECT_EQ(WindowRectOf(w), (RECT { 120, 130, 420, 330 }));
    // The move loop holds the mouse capture while it runs and must have let go of it.
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(InputTest, EscapePutsADraggedWindowBack)
{
    HWND w = m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    WindowTestLog::Pump();
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 200, 110 });
    m_desktop.MouseMove(0, POINT { 260, 160 });
    // Comes while the button is still down and the window has been dragged by 60, 50; the later
    // release must not move it again.
    m_desktop.Key(0, VK_ESCAPE, true);
    m_desktop.MouseButton(0, VK_LBUTTON, false, POINT { 260, 160 });
    WindowTestLog::Pump();
    EXPECT_EQ(WindowRectOf(w), (RECT { 100, 100, 400, 300 }));
}

TEST_F(InputTest, DraggingACornerSizesTheWindowWithinItsLimits)
{
    HWND w = m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    WindowTestLog::Pump();
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 399, 299 });
    // The drag of 50 across and 20 down goes to the right and bottom edges alone: 400 becomes 450
    // and 300 becomes 320.
    m_desktop.MouseButton(0, VK_LBUTTON, false, POINT { 449, 319 });
    WindowTestLog::Pump();
    EXPECT_EQ(WindowRectOf(w), (RECT { 100, 100, 450, 320 }));
    m_desktop.MouseButton(0, VK_LBUTTON, true, POINT { 100, 200 });
    // Pulling the left edge to 440 would leave a width of 10. The minimum tracking width stops it,
    // and the right edge stays at 450.
    m_desktop.MouseButton(0, VK_LBUTTON, false, POINT { 440, 200 });
    WindowTestLog::Pump();
    EXPECT_EQ(WindowRectOf(w), (RECT { 450 - GetSystemMetrics(SM_CXMINTRACK), 100, 450, 320 }));
}

TEST_F(InputTest, MaximizeBoxMaximizesAndRestores)
{
    HWND w = m_log.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT { 100, 100, 400, 300 });
    WindowTestLog::Pump();
    int edge = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXBORDER);
    // Three pixels inside the frame's right edge, at caption height: that is the maximise box.
    Click(0, POINT { 400 - edge - 3, 110 });
    WindowTestLog::Pump();
    EXPECT_TRUE(IsZoomed(w));
    // Maximised, the window's frame lies beyond the screen's edges, so the box now reaches into
    // the corner of the 800 pixel wide screen.
    Click(0, POINT { 800 - 3, 3 });
    WindowTestLog::Pump();
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_EQ(WindowRectOf(w), (RECT { 100, 100, 400, 300 }));
}

TEST_F(InputTest, ClicksOnADisabledWindowAreThrownAway)
{
    HWND top = m_log.Create("top", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    m_log.Create("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, RECT { 10, 10, 50, 50 }, top);
    WindowTestLog::Pump();
    m_log.Watch({ WM_LBUTTONDOWN, WM_LBUTTONUP });
    // Inside the disabled child. The click isn't handed on to the parent either, so the one pair
    // expected below comes from the second click.
    Click(0, POINT { 20, 20 });
    Click(0, POINT { 70, 70 });
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("top WM_LBUTTONDOWN", "top WM_LBUTTONUP"));
}

struct CharacterCase {
    // Pressed before the key and not released in the test.
    std::vector<UINT> held;
    UINT key;
    WPARAM character;
};

class CharacterTest : public InputTest, public ::testing::WithParamInterface<CharacterCase> { };

TEST_P(CharacterTest, TranslateMessageMakesTheCharacterOfTheKey)
{
    const CharacterCase& c = GetParam();
    HWND w = m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    SetFocus(w);
    std::vector<WPARAM>& chars = RecordCharacters();
    // These modifiers make no characters themselves, so exactly one is expected in the end.
    for (UINT key : c.held)
        m_desktop.Key(0, key, true);
    Press(c.key);
    WindowTestLog::Pump();
    EXPECT_THAT(chars, ElementsAre(c.character));
}

// With Ctrl a letter gives its place in the alphabet: S is the 19th, O the 15th.
INSTANTIATE_TEST_SUITE_P(Keys, CharacterTest,
    ::testing::Values(CharacterCase { {}, 'A', 'a' }, CharacterCase { { VK_SHIFT }, 'A', 'A' },
        CharacterCase { { VK_CONTROL }, 'S', 19 }, CharacterCase { { VK_CONTROL }, 'O', 15 },
        CharacterCase { { VK_SHIFT }, '1', '!' }, CharacterCase { {}, VK_RETURN, '\r' },
        CharacterCase { {}, VK_ADD, '+' }, CharacterCase { { VK_SHIFT }, 0xBF, '?' }));

TEST_F(InputTest, KeysGoToTheFocusAndAltMakesThemSystemKeys)
{
    HWND w = m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    SetFocus(w);
    std::vector<WPARAM>& chars = RecordCharacters();
    m_log.Watch({ WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR });
    Press('B');
    m_desktop.Key(0, VK_MENU, true);
    Press('X');
    m_desktop.Key(0, VK_MENU, false);
    WindowTestLog::Pump();
    // Alt is a system key too, so its own press and release frame those of X. The log holds
    // WM_SYSCHAR where B had WM_CHAR.
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_KEYDOWN", "w WM_CHAR", "w WM_KEYUP", "w WM_SYSKEYDOWN",
                                  "w WM_SYSKEYDOWN", "w WM_SYSCHAR", "w WM_SYSKEYUP", "w WM_SYSKEYUP"));
    // Key codes for letters are the capitals; without Shift they come out as small letters.
    EXPECT_THAT(chars, ElementsAre('b', 'x'));
}

TEST_F(InputTest, WithoutFocusTheActiveWindowHearsSystemKeys)
{
    m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    // Takes the focus away but leaves the window active. Keys then go to the active window as
    // system keys, even with Alt up.
    SetFocus(HWND());
    m_log.Watch({ WM_KEYDOWN, WM_SYSKEYDOWN });
    m_desktop.Key(0, 'Q', true);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_SYSKEYDOWN"));
}

TEST_F(InputTest, KeyStateFollowsTakenMessagesAndAsyncStateTheKeys)
{
    HWND w = m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    SetFocus(w);
    m_desktop.Key(0, VK_SHIFT, true);
    // A key that is down has the top bit set, which makes the signed result negative.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "the message is not taken yet";
    WindowTestLog::Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    m_desktop.Key(0, VK_SHIFT, false);
    WindowTestLog::Pump();
    // Only the top bit is tested, since the lowest one flips with each press and may still be set.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

    Press(VK_F9);
    EXPECT_EQ(GetAsyncKeyState(VK_F9), 1) << "up now, pressed since the last look";
    // The look before this one used up the note of the press.
    EXPECT_EQ(GetAsyncKeyState(VK_F9), 0);
    Press(VK_CAPITAL);
    WindowTestLog::Pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1) << "toggled on";
}

TEST_F(InputTest, AsyncKeyStateCanBeScriptedPerCall)
{
    // One value is used up per call. The cast is needed because 0x8000 is beyond the largest
    // SHORT, 32767.
    m_desktop.ScriptAsyncKeyState(VK_F4, { 0, 0, static_cast<SHORT>(0x8000) });
    EXPECT_EQ(GetAsyncKeyState(VK_F4), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_F4), 0);
    EXPECT_LT(GetAsyncKeyState(VK_F4), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_F4), 0) << "then the live state";
}

TEST_F(InputTest, CursorPositionIsClippedAndMovingItMovesTheMouse)
{
    m_log.Create("w", WS_POPUP | WS_VISIBLE, RECT { 0, 0, 100, 100 });
    WindowTestLog::Pump();
    m_log.Watch({ WM_MOUSEMOVE });
    SetCursorPos(40, 50);
    POINT p;
    // The new position can be read at once, while the WM_MOUSEMOVE it causes still waits for the
    // pump.
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 50);
    WindowTestLog::Pump();
    EXPECT_THAT(m_log.Take(), ElementsAre("w WM_MOUSEMOVE"));

    RECT clip { 10, 10, 30, 30 };
    // Setting the clip moves the cursor at once: 40, 50 lies outside, and the last pixel within 10
    // to 30 is 29.
    ClipCursor(&clip);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 29);
    EXPECT_EQ(p.y, 29);
    // Each axis is held separately: 0 rises to 10 and 100 falls to 29.
    SetCursorPos(0, 100);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 29);
    RECT got;
    GetClipCursor(&got);
    EXPECT_EQ(got, clip);
    // Null lifts the limit, after which the clip is the full screen.
    ClipCursor(nullptr);
    GetClipCursor(&got);
    EXPECT_EQ(got, (RECT { 0, 0, 800, 600 }));
}

TEST_F(InputTest, CursorShapesAndTheirDisplayCount)
{
    HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    EXPECT_TRUE(arrow);
    EXPECT_EQ(LoadCursor(HINSTANCE(), IDC_ARROW), arrow);
    EXPECT_FALSE(LoadCursor(HINSTANCE(), MAKEINTRESOURCE(12345)));
    HCURSOR wait = LoadCursor(HINSTANCE(), IDC_WAIT);
    // SetCursor hands back the previous shape, so the arrow was showing from the start.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    // The count starts at 0 and each call returns its new value.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);

    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_CROSS);
    wc.lpszClassName = "Crossed";
    RegisterClass(&wc);
    CreateWindow("Crossed", "", WS_POPUP | WS_VISIBLE, 200, 200, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
    // Inside the new window, which spans 200 to 250. The default handling of WM_SETCURSOR then
    // puts the class's cursor in place of the wait cursor set above.
    m_desktop.MouseMove(0, POINT { 210, 210 });
    WindowTestLog::Pump();
    EXPECT_EQ(GetCursor(), wc.hCursor);
}

} // namespace
