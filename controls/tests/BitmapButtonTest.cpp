// "Bitmap Button": its notification sequences for mouse, space key, timer and program, the fault
// of a space-pressed button losing the focus, recolouring, and the pixels of its lamp and face.

#include "FadroTestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"

#include <gmock/gmock.h>

using namespace fadro_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each test creates its button on the fixture's parent window, drives it with messages and then
// compares the log the parent kept. Take() hands over that log and empties it, so every
// expectation covers only what came since the Take() before it. Sent() entries also prove that the
// notification was sent and not left in the queue.
class BitmapButtonTest : public FadroTest {
protected:
    // The button has id 7 and a client area of x 0 to 39 and y 0 to 23. Two buttons made here
    // share both place and id, so their notifications can't be told apart and one covers the
    // other. Tests that read the pixels of two windows place the second with Make at x 80.
    HWND Button(WORD style = 0, const char* text = "Go")
    {
        return Make(kBitmapButtonClass, text, style, 20, 20, 40, 24);
    }
    static LRESULT Latch(HWND button) { return SendMessage(button, CM_GETLATCH, 0, 0); }

    // Fills a bitmap with one colour and then sets single pixels over it. The caller owns the
    // result and must delete it.
    HBITMAP ColourBitmap(int w, int h, COLORREF fill, std::initializer_list<std::pair<POINT, COLORREF>> pixels)
    {
        // The bitmap is made compatible with the screen because a new memory DC holds a one-bit
        // bitmap, and one made to match that would be monochrome.
        HDC screen = GetDC(HWND());
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(HWND(), screen);
        HDC dc = CreateCompatibleDC(HDC());
        HBITMAP old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all { 0, 0, w, h };
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        for (const auto& [at, colour] : pixels)
            SetPixel(dc, at.x, at.y, colour);
        // Taking the bitmap out of the DC leaves it free to be selected elsewhere, since GDI lets
        // a bitmap be in only one DC at a time.
        SelectObject(dc, old);
        DeleteDC(dc);
        return bitmap;
    }

    static COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
    {
        HDC dc = CreateCompatibleDC(HDC());
        HBITMAP old = SelectObject(dc, bitmap);
        const COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
};

TEST_F(BitmapButtonTest, AReleaseOutsideChangesNothingAndComingBackInCompletesIt)
{
    HWND button = Button();
    Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Mouse(button, WM_MOUSEMOVE, 100, 5, MK_LBUTTON);
    // At x 100 the pointer is outside the 40 pixel width, so the release sends no code and the
    // latch stays 0.
    Mouse(button, WM_LBUTTONUP, 100, 5);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, CN_POINTEROUT)));
    EXPECT_EQ(Latch(button), 0);

    Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // Mouse packs -3 into a word as 0xFFFD. The control has to read it as a signed number to see
    // the pointer left of its edge.
    Mouse(button, WM_MOUSEMOVE, -3, 5, MK_LBUTTON);
    Mouse(button, WM_MOUSEMOVE, 6, 6, MK_LBUTTON);
    Mouse(button, WM_LBUTTONUP, 6, 6);
    EXPECT_THAT(
        Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, CN_POINTEROUT), Sent(7, CN_POINTERIN), Sent(7, CN_RELEASED)));
    EXPECT_EQ(Latch(button), 1);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(BitmapButtonTest, ADoubleClickPressesAgainAndEachReleaseTogglesTheLatch)
{
    HWND button = Button();
    Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Mouse(button, WM_LBUTTONUP, 5, 5);
    // The second press arrives as a double click and gives CN_DBLPRESSED in place of CN_PRESSED.
    // Two releases take the latch from 0 to 1 and back to 0.
    Mouse(button, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
    Mouse(button, WM_LBUTTONUP, 5, 5);
    EXPECT_THAT(
        Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, CN_RELEASED), Sent(7, CN_DBLPRESSED), Sent(7, CN_RELEASED)));
    EXPECT_EQ(Latch(button), 0);
}

TEST_F(BitmapButtonTest, ShiftComesBeforeCtrlInTheReleaseCodeByMouseAndByKey)
{
    struct Case {
        bool shift;
        bool control;
        WORD code;
    };
    const Case cases[] = { { false, false, CN_RELEASED }, { true, false, CN_SHIFTRELEASED },
        { false, true, CN_CTRLRELEASED }, { true, true, CN_SHIFTRELEASED } };
    HWND button = Button();
    // Keys given through the desktop go to the window with the focus, so the key half of each case
    // needs this.
    SetFocus(button);
    for (const Case& c : cases) {
        Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
        // The modifiers come only with the button-up message, so the code must be chosen at the
        // release and not at the press.
        Mouse(button, WM_LBUTTONUP, 5, 5, (c.shift ? MK_SHIFT : 0) | (c.control ? MK_CONTROL : 0));
        EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, c.code))) << c.shift << c.control;

        const uint64_t now = m_desktop.ElapsedMs();
        if (c.shift)
            m_desktop.Key(now, VK_SHIFT, true);
        if (c.control)
            m_desktop.Key(now, VK_CONTROL, true);
        m_desktop.Key(now, VK_SPACE, true);
        m_desktop.Key(now, VK_SPACE, false);
        // Both modifiers are let go whether or not they were pressed, otherwise a held Shift would
        // carry over into the next case.
        m_desktop.Key(now, VK_SHIFT, false);
        m_desktop.Key(now, VK_CONTROL, false);
        Pump();
        EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, c.code))) << c.shift << c.control;
    }
}

TEST_F(BitmapButtonTest, HoldingTheSpaceKeyRepeatsAtTheIntervalUntilItsKeyUp)
{
    HWND button = Button();
    SetFocus(button);
    KeyDown(button, VK_SPACE);
    Run(1250);
    // With the 500 ms interval the repeats fall at about 500, 1000 and 1500 ms, and the key goes
    // up at 1550. Had this second key-down restarted the timer at 1250, the third repeat would be
    // due only at 1750 and be missing.
    KeyDown(button, VK_SPACE); // the keyboard's own repeat changes nothing
    Run(300);
    KeyUp(button, VK_SPACE);
    Run(1000);
    EXPECT_THAT(Take(),
        ElementsAre(
            Sent(7, CN_PRESSED), Sent(7, CN_REPEAT), Sent(7, CN_REPEAT), Sent(7, CN_REPEAT), Sent(7, CN_RELEASED)));
    EXPECT_EQ(Latch(button), 1);
}

TEST_F(BitmapButtonTest, ASpacePressedButtonLosingTheFocusIsReleasedAndStopsRepeating)
{
    HWND button = Button();
    HWND other = Button();
    SetFocus(button);
    KeyDown(button, VK_SPACE);
    // 600 ms leaves room for exactly one repeat at the 500 ms interval.
    Run(600);
    SetFocus(other);
    Run(2000);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, CN_REPEAT), Sent(7, CN_RELEASED)));
    // The focus loss has already ended the press, so the late key-up must not send a second
    // release or a code of any kind.
    KeyUp(button, VK_SPACE);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(BitmapButtonTest, CancelModeAndFocusLossReleaseTheCapturedButtonWithThePlainCode)
{
    // The test never gives the button the focus itself. The press has to take it, or
    // SetFocus(m_parent) further down would take no focus away from the button.
    HWND button = Button(PBNS_FOCUSABLE);
    Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SendMessage(button, WM_CANCELMODE, 0, 0);
    Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SetFocus(m_parent);
    EXPECT_THAT(
        Take(), ElementsAre(Sent(7, CN_PRESSED), Sent(7, CN_RELEASED), Sent(7, CN_PRESSED), Sent(7, CN_RELEASED)));
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(BitmapButtonTest, OneNotifyButtonsSendOnlyClickedAtTheRelease)
{
    HWND button = Button(PBNS_ONENOTIFY);
    Mouse(button, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // Long enough for three repeats at 500 ms. These, the press, leaving and re-entering all stay
    // silent, and Shift at the release doesn't change the code.
    Run(1600);
    Mouse(button, WM_MOUSEMOVE, 100, 5, MK_LBUTTON);
    Mouse(button, WM_MOUSEMOVE, 5, 5, MK_LBUTTON);
    Mouse(button, WM_LBUTTONUP, 5, 5, MK_SHIFT);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_CLICKED)));
}

TEST_F(BitmapButtonTest, ProgramPressesAreSilentButTheirRepeatsNotifyAtTheNewInterval)
{
    HWND button = Button();
    // A value above 1 sets the repeat interval and returns the previous one, here the default 500.
    // The values 1 and 0 press and release.
    EXPECT_EQ(SendMessage(button, CM_PRESS, 250, 0), 500);
    EXPECT_EQ(SendMessage(button, CM_PRESS, 1, 0), 0);
    // At 250 ms the repeats fall at 250, 500 and 750, so 760 ms gives three. The wait after the
    // release shows that the timer has stopped.
    Run(760);
    EXPECT_EQ(SendMessage(button, CM_PRESS, 0, 0), 0);
    Run(500);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_REPEAT), Sent(7, CN_REPEAT), Sent(7, CN_REPEAT)));
    EXPECT_EQ(Latch(button), 1);
}

TEST_F(BitmapButtonTest, LatchIsSetAndReadWithoutNotifications)
{
    HWND button = Button();
    EXPECT_EQ(SendMessage(button, CM_SETLATCH, 1, 0), 1);
    EXPECT_EQ(Latch(button), 1);
    EXPECT_EQ(SendMessage(button, CM_GETSTATE, 0, 0), 0) << "not a message of the button";
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(BitmapButtonTest, ChangeBitmapColorReplacesExactlyOneColourAndLeavesMonochromeAlone)
{
    // One pixel differs from the replaced grey by a single step of blue, so a match that is merely
    // close would change it too.
    HBITMAP bitmap = ColourBitmap(4, 2, RGB(192, 192, 192), { { { 1, 0 }, RGB(192, 192, 193) }, { { 2, 1 }, 0 } });
    EXPECT_NE(CHANGEBITMAPCOLOR(bitmap, RGB(192, 192, 192), RGB(128, 128, 128)), 0);
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), RGB(128, 128, 128));
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), RGB(192, 192, 193));
    EXPECT_EQ(BitmapPixel(bitmap, 2, 1), RGB(0, 0, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 3, 1), RGB(128, 128, 128));
    DeleteObject(bitmap);

    // Rows of a monochrome bitmap are padded to 16 bits, so two rows take four bytes. 0xA0 is 1010
    // in its upper four bits, which gives white, black, white, black.
    const BYTE bits[] = { 0xA0, 0, 0xA0, 0 };
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
    CHANGEBITMAPCOLOR(mono, RGB(255, 255, 255), RGB(128, 128, 128));
    EXPECT_EQ(BitmapPixel(mono, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(BitmapPixel(mono, 1, 0), RGB(0, 0, 0));
    DeleteObject(mono);
}

TEST_F(BitmapButtonTest, SetBitmapRecoloursTheCallersBitmapOnlyOnANonGreyFace)
{
    HWND grey = Button();
    HBITMAP kept = ColourBitmap(3, 3, RGB(192, 192, 192), {});
    EXPECT_EQ(SendMessage(grey, CM_SETBITMAP, static_cast<WORD>(kept), 0), 0);
    EXPECT_EQ(BitmapPixel(kept, 1, 1), RGB(192, 192, 192));

    HWND dark = Button();
    // The face colour is set first, because the recolouring takes place when CM_SETBITMAP arrives
    // and uses the face of that moment.
    SendMessage(dark, CM_SETFACECOLOR, 0, RGB(128, 128, 128));
    HBITMAP changed = ColourBitmap(3, 3, RGB(192, 192, 192), {});
    SendMessage(dark, CM_SETBITMAP, static_cast<WORD>(changed), 1);
    EXPECT_EQ(BitmapPixel(changed, 1, 1), RGB(128, 128, 128));
    // Setting no bitmap returns the handle held until now, the caller's own and not a copy.
    EXPECT_EQ(SendMessage(dark, CM_SETBITMAP, 0, 0), static_cast<LRESULT>(changed.value));
    // The windows go before the bitmaps, as the grey button still refers to its one. The test
    // keeps ownership of both.
    DestroyWindow(grey);
    DestroyWindow(dark);
    DeleteObject(kept);
    DeleteObject(changed);
}

TEST_F(BitmapButtonTest, TheLampSitsInTheTopRightCornerAndMovesWithThePress)
{
    HWND button = Button(PBNS_REDLAMP | PBNS_LEFTEDGE);
    // x = right + d - lamp width - 4, y = s + d + 2, d = p * s / 2.
    EXPECT_TRUE(ShowsPicture(button, "BMPRDOFF", 40 - 7 - 4, 6));
    // ShowsPicture reads the screen with no Pump before it, so the message must have repainted the
    // button by the time it returns.
    SendMessage(button, CM_SETLATCH, 1, 0);
    EXPECT_TRUE(ShowsPicture(button, "BMPRDON", 29, 6));
    SendMessage(button, CM_PRESS, 1, 0);
    // The unpressed y of 6 means s = 4. Pressed, d = 1 * 4 / 2 = 2, so the lamp moves from (29, 6)
    // to (31, 8).
    EXPECT_TRUE(ShowsPicture(button, "BMPRDON", 31, 8));
    SendMessage(button, CM_PRESS, 0, 0);

    // Thin strips make s = 2, so y = 2 + 0 + 2 = 4 while x stays 29.
    HWND thin = Make(kBitmapButtonClass, "", PBNS_GREENLAMP | PBNS_THINSTRIPS, 80, 20, 40, 24, 8);
    EXPECT_TRUE(ShowsPicture(thin, "BMPGROFF", 29, 4));
}

TEST_F(BitmapButtonTest, AProgramReleaseShowsTheLampInItsNewState)
{
    HWND button = Button(PBNS_REDLAMP | PBNS_LEFTEDGE);
    SendMessage(button, CM_PRESS, 1, 0);
    // The release must toggle the latch before it paints, or the lamp would still show the old
    // state.
    SendMessage(button, CM_PRESS, 0, 0);
    // Checked before the pixels, so that a wrong latch isn't taken for a painting error.
    ASSERT_EQ(Latch(button), 1);
    EXPECT_TRUE(ShowsPicture(button, "BMPRDON", 29, 6));
    SendMessage(button, CM_PRESS, 1, 0);
    SendMessage(button, CM_PRESS, 0, 0);
    ASSERT_EQ(Latch(button), 0);
    EXPECT_TRUE(ShowsPicture(button, "BMPRDOFF", 29, 6));
}

TEST_F(BitmapButtonTest, AGreyFacedButtonShowsTheRecolouredLamp)
{
    HWND button = Button(PBNS_REDLAMP | PBNS_LEFTEDGE);
    SendMessage(button, CM_SETFACECOLOR, 1, RGB(128, 128, 128));
    Pump();
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Only the lamp's background grey may follow the face. Its other colours must appear
            // exactly as in the library's picture.
            const COLORREF lamp = PicturePixel("BMPRDOFF", x, y);
            EXPECT_EQ(Pixel(button, 29 + x, 6 + y), lamp == RGB(192, 192, 192) ? RGB(128, 128, 128) : lamp);
        }
    }
}

TEST_F(BitmapButtonTest, TheBorderIsInsideOnlyWithTheLeftEdgeStyle)
{
    HWND inside = Button(PBNS_LEFTEDGE);
    HWND outside = Make(kBitmapButtonClass, "", 0, 80, 20, 40, 24, 8);
    // Row 12 is halfway down the 24 pixel height, clear of the corners and the top and bottom
    // borders.
    EXPECT_EQ(Pixel(inside, 0, 12), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(Pixel(outside, 0, 12), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(outside, 39, 12), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(Pixel(outside, 20, 0), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(BitmapButtonTest, ADisabledBitmapLooksEngravedIntoTheFace)
{
    HWND button = Button(PBNS_LEFTEDGE);
    HBITMAP bitmap = ColourBitmap(4, 4, RGB(255, 255, 255), { { { 1, 1 }, RGB(0, 0, 0) } });
    SendMessage(button, CM_SETBITMAP, static_cast<WORD>(bitmap), 0);
    EnableWindow(button, FALSE);
    Pump();
    // Centred in (1, 1, 39, 23): its top-left at (18, 10).
    EXPECT_EQ(Pixel(button, 18, 10), GetSysColor(COLOR_BTNSHADOW));
    // The bitmap's black pixel (1, 1) belongs at 18 + 1, 10 + 1. Disabled, it shows there in
    // highlight with a shadow copy one pixel up and left, and the white pixels let the face
    // through.
    EXPECT_EQ(Pixel(button, 19, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(button, 20, 12), GetSysColor(COLOR_BTNFACE));
    EnableWindow(button, TRUE);
    Pump();
    EXPECT_EQ(Pixel(button, 19, 11), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(button, 18, 10), RGB(255, 255, 255));
    DestroyWindow(button);
    DeleteObject(bitmap);
}

TEST_F(BitmapButtonTest, DefaultButtonsTellTheirParentAndTheDialogManager)
{
    HWND plain = Button();
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), 0x2020);
    EXPECT_THAT(Take(), IsEmpty());
    HWND button = Make(kBitmapButtonClass, "OK", PBNS_DEFAULT, 80, 20, 40, 24, 9);
    // The parent's window procedure logs this when the button is created with the default style.
    // The plain button above left the log empty.
    EXPECT_THAT(Take(), ElementsAre("setdefid 9"));
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), 0x0010);
    // The 1 comes back while the default state is being cleared, so it isn't the new state.
    EXPECT_EQ(SendMessage(button, CM_SETDEFAULT, 0, 0), 1);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), 0x2020);
}

TEST_F(BitmapButtonTest, NoEmbossMakesOnlyNewButtonsFlat)
{
    // Made before the profile entry is written. The entry is read when a button is created, so
    // this one must keep its style.
    HWND before = Button();
    ASSERT_TRUE(WritePrivateProfileString("FADRO", "NOEMBOSS", "1", "FADRO.INI"));
    HWND after = Button();
    EXPECT_EQ(GetWindowLong(before, GWL_STYLE) & PBNS_FLATTEXT, 0);
    EXPECT_NE(GetWindowLong(after, GWL_STYLE) & PBNS_FLATTEXT, 0);
}

} // namespace
