// "Bitmap Slider" and "Sli" with their thumbs: geometry at the pinned sizes, range and steps with
// their notifications, tracking on virtual time, dragging, and the pixels of ticks, groove and bars.

#include "FadroTestSupport.h"
#include "gallery/GalleryIds.h"

#include "platform/Dialogs.h"
#include "platform/Resources.h"

#include <gmock/gmock.h>

#include <cstring>

using namespace fadro_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Creates both kinds of slider on a test parent, moves them by control messages, mouse messages
// and desktop input, and compares position, thumb, track and pixels with worked-out numbers. The
// thumb is a sibling window of its slider, not a child, so the helpers find it through its owner
// and bring its rectangle into the parent's coordinates, in which the track is given too.
// Notifications gather until Take hands them over, so an expected list covers just what came since
// the last Take. Time is virtual and advances through Run, which lets the repeat delays be checked
// to the step.
class SliderTest : public FadroTest {
protected:
    // The thumb that belongs to the slider: a sibling that names it as its owner.
    HWND ThumbOf(HWND slider) const
    {
        for (HWND w = GetWindow(GetParent(slider), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[16] = "";
            GetClassName(w, name, sizeof name);
            // The class is compared first, so CM_GETOWNER goes only to the two thumb classes and
            // not to windows that may read that number otherwise. The owner's handle is taken from
            // the low word of the answer.
            if ((std::strcmp(name, kSlbThumbClass) == 0 || std::strcmp(name, kSliThumbClass) == 0)
                && HWND(static_cast<WORD>(SendMessage(w, CM_GETOWNER, 0, 0))) == slider)
                return w;
        }
        // A null handle means that no thumb names this slider, as after a failed creation.
        return HWND();
    }

    RECT InParent(HWND hwnd) const
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        // GetWindowRect answers in screen coordinates, so both corners are converted, which keeps
        // the size and shifts only the origin.
        POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
        for (POINT& p : corners)
            ScreenToClient(m_parent, &p);
        return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }

    RECT TrackOf(HWND slider) const
    {
        // Zeroed first, so a thumb that copies nothing gives an empty rectangle instead of stray
        // values.
        RECT track {};
        SendMessage(ThumbOf(slider), CM_GETTRACK, 0, reinterpret_cast<LPARAM>(&track));
        return track;
    }

    // The position comes back as 16 bits, so the cast restores its sign: -10 arrives as 65526 if
    // the word is not extended.
    static int Pos(HWND slider) { return static_cast<int16_t>(SendMessage(slider, CM_GETPOS, 0, 0)); }

    // Presses the mouse on the slider at a client point, with the cursor there.
    void PressAt(HWND slider, int x, int y)
    {
        // The cursor is placed in screen coordinates and that move is pumped before the press, so
        // the message and the real cursor agree while the button is held and the repeats run.
        const POINT screen = ScreenPoint(slider, x, y);
        SetCursorPos(screen.x, screen.y);
        Pump();
        Mouse(slider, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    }
};

void ExpectRect(const RECT& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// The track is the slider less one pixel at top and bottom, 21 to 119. The 23 pixel thumb is
// centred in 40, at 20 + 17 / 2 = 28, and at the maximum its 32 pixels end with the track: 119 -
// 32 = 87.
TEST_F(SliderTest, ANewBitmapSliderHasRangeZeroToNinetyNineAndItsThumbAtTheTop)
{
    HWND slider = Make(kBitmapSliderClass, "", SLBS_VERTICAL, 20, 20, 40, 100);
    EXPECT_EQ(SendMessage(slider, CM_GETRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(0, 99)));
    EXPECT_EQ(Pos(slider), 0);
    ExpectRect(TrackOf(slider), 20, 21, 60, 119);
    ExpectRect(InParent(ThumbOf(slider)), 28, 21, 51, 53);
    SendMessage(slider, CM_SETPOS, 99, 0);
    ExpectRect(InParent(ThumbOf(slider)), 28, 87, 51, 119);
    EXPECT_EQ(SendMessage(slider, CM_SETPOS, 200, 0), 99);
    EXPECT_EQ(Pos(slider), 99) << "clamped";
    // Moving the slider by CM_SETPOS tells the parent nothing; only steps and drags do.
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SliderTest, ThumbSizesFollowTheStyleAndTheFaceColour)
{
    struct Case {
        WORD style;
        int width;
        int height;
    };
    // SLBS_SMALL changes the thumb of a vertical slider only; the horizontal one measures 12 by 17
    // either way.
    for (const Case c : { Case { SLBS_VERTICAL, 23, 32 }, Case { SLBS_VERTICAL | SLBS_SMALL, 19, 25 },
             Case { 0, 12, 17 }, Case { SLBS_SMALL, 12, 17 } }) {
        HWND slider = Make(kBitmapSliderClass, "", c.style, 20, 20, 60, 60);
        const RECT r = InParent(ThumbOf(slider));
        EXPECT_EQ(r.right - r.left, c.width) << c.style;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.style;
        DestroyWindow(slider);
    }
    HWND small = Make(kBitmapSliderClass, "", SLBS_VERTICAL | SLBS_SMALL, 20, 20, 40, 100);
    // A grey face brings another, smaller thumb, and the existing window is resized at once: 19 by
    // 25 becomes 14 by 19.
    SendMessage(small, CM_SETFACECOLOR, 0, RGB(128, 128, 128));
    const RECT dark = InParent(ThumbOf(small));
    EXPECT_EQ(dark.right - dark.left, 14);
    EXPECT_EQ(dark.bottom - dark.top, 19);
}

TEST_F(SliderTest, AnEmptyRangeHidesTheThumbAndDisablesTheSlider)
{
    HWND slider = Make(kBitmapSliderClass, "", SLBS_VERTICAL, 20, 20, 40, 100);
    SendMessage(slider, CM_SETPOS, 40, 0);
    // The answer is the former range. Equal ends are not stored: CM_GETRANGE goes on giving 0 to
    // 99, while the position falls from 40 to 0.
    EXPECT_EQ(SendMessage(slider, CM_SETRANGE, 0, MAKELONG(5, 5)), static_cast<LRESULT>(MAKELONG(0, 99)));
    EXPECT_FALSE(IsWindowVisible(ThumbOf(slider)));
    EXPECT_FALSE(IsWindowEnabled(slider));
    EXPECT_EQ(SendMessage(slider, CM_GETRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(0, 99)));
    EXPECT_EQ(Pos(slider), 0);
    // A proper range undoes the hiding and disabling. The position goes to the new minimum,
    // although the old 0 would have fitted between -10 and 127.
    SendMessage(slider, CM_SETRANGE, 0, MAKELONG(static_cast<WORD>(-10), 127));
    EXPECT_TRUE(IsWindowVisible(ThumbOf(slider)));
    EXPECT_TRUE(IsWindowEnabled(slider));
    EXPECT_EQ(Pos(slider), -10);
}

TEST_F(SliderTest, StepsNotifyOnlyWhenTheyMoveButAPageOfZeroStillPages)
{
    HWND slider = Make(kBitmapSliderClass, "", 0, 20, 20, 100, 30);
    HWND thumb = ThumbOf(slider);
    SendMessage(slider, CM_SETPOS, 95, 0);
    // CM_PAGENEXT answers with the position before the step, 95, and the page is cut short at 99.
    EXPECT_EQ(SendMessage(thumb, CM_PAGENEXT, 0, 0), 95);
    EXPECT_EQ(Pos(slider), 99);
    // At the maximum, none of these three can move the slider, so the list below holds just the
    // first page.
    SendMessage(thumb, CM_PAGENEXT, 0, 0);
    SendMessage(thumb, CM_MOVENEXT, 0, 0);
    SendMessage(thumb, CM_MOVEMAX, 0, 0);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PAGEDNEXT)));

    // With a range this short the page comes out as 0: the position stays 5, yet CN_PAGEDPREV is
    // sent. CM_MOVEPREV at the minimum, by contrast, sends nothing.
    SendMessage(slider, CM_SETRANGE, 0, MAKELONG(0, 10));
    SendMessage(slider, CM_SETPOS, 5, 0);
    SendMessage(thumb, CM_PAGEPREV, 0, 0);
    EXPECT_EQ(Pos(slider), 5);
    SendMessage(thumb, CM_MOVEMIN, 0, 0);
    SendMessage(thumb, CM_MOVEPREV, 0, 0);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PAGEDPREV), Sent(7, CN_MOVEDMIN)));
}

TEST_F(SliderTest, KeypadAddStepsTowardTheMinimumAndWithCtrlJumpsToTheMaximum)
{
    HWND slider = Make(kBitmapSliderClass, "", SLBS_VERTICAL, 20, 20, 40, 100);
    SendMessage(slider, CM_SETPOS, 50, 0);
    KeyDown(slider, VK_ADD);
    EXPECT_EQ(Pos(slider), 49);
    SetFocus(slider);
    // Ctrl goes through the desktop and is pumped, so that the key state shows it held when the
    // next KeyDown arrives. The slider needs the focus first, as desktop keys go to the focus
    // window.
    m_desktop.Key(m_desktop.ElapsedMs(), VK_CONTROL, true);
    Pump();
    KeyDown(slider, VK_ADD);
    EXPECT_EQ(Pos(slider), 99);
    KeyDown(slider, VK_SUBTRACT);
    EXPECT_EQ(Pos(slider), 0);
    m_desktop.Key(m_desktop.ElapsedMs(), VK_CONTROL, false);
    Pump();
    // With Ctrl up again this is one page forward, 8 positions in a range of 0 to 99.
    KeyDown(slider, VK_MULTIPLY);
    EXPECT_EQ(Pos(slider), 8);
    KeyDown(slider, VK_END);
    EXPECT_EQ(Pos(slider), 99);
    // 0x0001 is DLGC_WANTARROWS: a dialog leaves the arrow keys to the slider.
    EXPECT_EQ(SendMessage(slider, WM_GETDLGCODE, 0, 0), 0x0001);
}

TEST_F(SliderTest, HoldingTheEndZoneStepsAtOnceThenAfter200MsThenEvery40Ms)
{
    HWND slider = Make(kBitmapSliderClass, "", SLBS_VERTICAL, 20, 20, 40, 100);
    SendMessage(slider, CM_SETPOS, 50, 0);
    // Row 0 lies above the track, which starts one row down, so the press counts as a step toward
    // the minimum and not as a page.
    PressAt(slider, 10, 0);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_MOVEDPREV)));
    Run(190);
    EXPECT_THAT(Take(), IsEmpty());
    // The clock now stands at 210 ms, just past the first repeat at 200. The next 80 ms take in
    // those at 240 and 280, so with the first step four were made: 50 - 4 = 46.
    Run(20);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_MOVEDPREV)));
    Run(80);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_MOVEDPREV), Sent(7, CN_MOVEDPREV)));
    Mouse(slider, WM_LBUTTONUP, 10, 0);
    Run(200);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Pos(slider), 46);
    // The release must give up the mouse capture as well as stop the repeats.
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(SliderTest, PagingBelowTheThumbRepeatsUntilTheThumbCoversThePointer)
{
    HWND slider = Make(kBitmapSliderClass, "", SLBS_VERTICAL, 20, 20, 40, 100);
    // The thumb covers rows 1 to 32 of the slider at position 0, so row 80 is well below it and
    // the press pages forward.
    PressAt(slider, 10, 80);
    EXPECT_THAT(Take(), ElementsAre(Sent(7, CN_PAGEDNEXT)));
    Run(110);
    EXPECT_THAT(Take(), IsEmpty());
    // Far longer than the paging needs, so the thumb has come to rest under the pointer before the
    // release.
    Run(2000);
    Mouse(slider, WM_LBUTTONUP, 10, 80);
    const RECT thumb = InParent(ThumbOf(slider));
    // Row 80 of a slider whose top is at 20 is 100 in the parent. The bottom edge is exclusive,
    // hence the strict comparison.
    EXPECT_LE(thumb.top, 20 + 80);
    EXPECT_GT(thumb.bottom, 20 + 80);
    const std::vector<std::string> pages = Take();
    EXPECT_GE(pages.size(), 2u);
    for (const std::string& page : pages)
        EXPECT_EQ(page, Sent(7, CN_PAGEDNEXT));
}

TEST_F(SliderTest, DraggingPastEitherEndHoldsTheThumbThereAndNotifiesEveryMove)
{
    HWND slider = Make(kBitmapSliderClass, "", 0, 20, 20, 112, 30);
    HWND thumb = ThumbOf(slider);
    // The thumb takes its own mouse messages, in its own client coordinates. The grab 4 pixels in
    // stays the distance between pointer and left edge throughout the drag.
    Mouse(thumb, WM_LBUTTONDOWN, 4, 5, MK_LBUTTON);
    Mouse(thumb, WM_MOUSEMOVE, 500, 5, MK_LBUTTON);
    EXPECT_EQ(Pos(slider), 99);
    EXPECT_EQ(InParent(thumb).right, 20 + 111);
    Mouse(thumb, WM_MOUSEMOVE, -500, 5, MK_LBUTTON);
    EXPECT_EQ(Pos(slider), 0);
    EXPECT_EQ(InParent(thumb).left, 21);
    // Track 21..131, thumb 12 long: end = 119; the pointer 4 px into the thumb at x = 74 wants 70.
    POINT at { 74, 0 };
    // The thumb has moved since the grab, so the target is converted from the parent at this
    // moment: with its left edge at 21, x = 74 becomes 53.
    MapWindowPoints(m_parent, thumb, &at, 1);
    Mouse(thumb, WM_MOUSEMOVE, at.x, 5, MK_LBUTTON);
    // This is 99 * 49 / 98 = 49.5, truncated to 49.
    EXPECT_EQ(Pos(slider), 99 * (70 - 21) / (119 - 21));
    Mouse(thumb, WM_LBUTTONUP, at.x, 5);
    EXPECT_THAT(Take(),
        ElementsAre(Sent(7, CN_THUMBGRAB), Sent(7, CN_THUMBMOVE), Sent(7, CN_THUMBMOVE), Sent(7, CN_THUMBMOVE),
            Sent(7, CN_THUMBRELEASE)));
}

TEST_F(SliderTest, TicksAndGrooveOfAVerticalBitmapSlider)
{
    HWND slider = Make(kBitmapSliderClass, "", SLBS_VERTICAL, 20, 20, 40, 100);
    SendMessage(slider, CM_SETPOS, 99, 0); // the thumb out of the way at the bottom
    Pump();
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Ticks in (7, 1, 32, 99), 98 high: k = 6, 8, 11 at y = 50, 34, 10 (the others lie under the thumb).
    for (const int y : { 50, 34, 10 }) {
        // The rows fit 99 - k * 98 / 12, the quotient truncated: k = 8 gives 99 - 65 = 34. A tick
        // is a shadow row with a highlight row under it, and it ends at column 31, since the right
        // edge 32 is exclusive.
        EXPECT_EQ(Pixel(slider, 8, y), shadow) << y;
        EXPECT_EQ(Pixel(slider, 8, y + 1), highlight) << y;
        EXPECT_EQ(Pixel(slider, 31, y), shadow) << y;
        EXPECT_NE(Pixel(slider, 32, y), shadow) << y;
    }
    // The groove in (1, 1, 39, 99): columns 18, 19 and 20.
    EXPECT_EQ(Pixel(slider, 18, 40), shadow);
    EXPECT_EQ(Pixel(slider, 19, 40), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(Pixel(slider, 20, 40), highlight);
    EXPECT_EQ(Pixel(slider, 0, 0), shadow) << "the thin sunken edge";
    // Shadow at the top left and highlight at the bottom right make the edge look sunken.
    EXPECT_EQ(Pixel(slider, 39, 99), highlight);
}

TEST_F(SliderTest, DrawnSliderGeometryAtThePinnedSizes)
{
    HWND slider = Make(kSliClass, "", SLIS_SMALLENDS | SLIS_ONEBAR, 10, 10, 200, 20);
    // SLIS_SMALLENDS takes 5 pixels off each end here, but only 2 from the slider of width 30
    // below.
    ExpectRect(TrackOf(slider), 15, 10, 205, 30);
    const RECT thumb = InParent(ThumbOf(slider));
    EXPECT_EQ(thumb.right - thumb.left, 11);
    // Near the middle the thumb is clear of both ends of the bar, where the pixels are read.
    SendMessage(slider, CM_SETPOS, 50, 0);
    Pump();
    // The bar (6, 8, 194, 12) in the text colour.
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(Pixel(slider, 6, 9), text);
    EXPECT_EQ(Pixel(slider, 193, 11), text);
    EXPECT_NE(Pixel(slider, 5, 9), text);
    EXPECT_NE(Pixel(slider, 194, 9), text);
    EXPECT_NE(Pixel(slider, 100 > thumb.right ? 100 : 60, 12), text);

    HWND shortSlider = Make(kSliClass, "", SLIS_SMALLENDS, 10, 50, 30, 20, 8);
    ExpectRect(TrackOf(shortSlider), 10 + 2, 50, 10 + 28, 70);

    HWND square = Make(kSliClass, "", SLIS_THUMBSQUARE, 10, 100, 200, 20, 9);
    // Without small ends the track spans the full width. The square thumb needs more height than
    // the slider has, so the track begins 12 pixels above it.
    ExpectRect(TrackOf(square), 10, 100 - 12, 210, 120);
    const RECT squareThumb = InParent(ThumbOf(square));
    EXPECT_EQ(squareThumb.right - squareThumb.left, 33);
}

TEST_F(SliderTest, TheThumbFontBelongsToTheThumbUntilReplaced)
{
    HWND slider = Make(kSliClass, "", 0, 10, 10, 200, 20);
    const auto own = static_cast<WORD>(SendMessage(slider, CM_GETTHUMBFONT, 0, 0));
    EXPECT_NE(own, 0);
    HFONT mine = GetStockObject(ANSI_VAR_FONT);
    // The low word is the font replaced, the high word 1 if that was the thumb's own. Replacing it
    // passes it to the caller, who deletes it at the end of the test; a font set by the caller
    // comes back with 0.
    EXPECT_EQ(SendMessage(slider, CM_SETTHUMBFONT, static_cast<WORD>(mine), 0), static_cast<LRESULT>(MAKELONG(own, 1)));
    EXPECT_EQ(SendMessage(slider, CM_GETTHUMBFONT, 0, 0), static_cast<LRESULT>(mine.value));
    EXPECT_EQ(SendMessage(slider, CM_SETTHUMBFONT, 0, 0), static_cast<LRESULT>(MAKELONG(mine.value, 0)));
    EXPECT_EQ(SendMessage(slider, CM_SETTHUMBFONT, 0, 0), 0);
    DeleteObject(HFONT(own));
}

// In a standard dialog, where the clients place it, so the thumb paints after the slider below it.
TEST_F(SliderTest, TheFlatThumbFaceCarriesARedOrBlueLine)
{
    HWND dialog
        = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 140, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND red = Make(kSliClass, "", SLIS_FRAME, 10, 10, 200, 24, 7, dialog);
    HWND blue = Make(kSliClass, "", SLIS_FRAME | SLIS_BLUELINE, 10, 50, 200, 24, 8, dialog);
    EXPECT_GT(CountPixels(ThumbOf(red), RGB(255, 0, 0)), 0);
    EXPECT_EQ(CountPixels(ThumbOf(red), RGB(0, 0, 255)), 0);
    EXPECT_GT(CountPixels(ThumbOf(blue), RGB(0, 0, 255)), 0);
    HWND plain = Make(kSliClass, "", 0, 10, 90, 200, 24, 9, dialog);
    // The coloured line comes with SLIS_FRAME, so a plain thumb shows none.
    EXPECT_EQ(CountPixels(ThumbOf(plain), RGB(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(ThumbOf(plain), GetSysColor(COLOR_BTNFACE)), 0) << "its erased face";
    DestroyWindow(dialog);
}

// The dialog gives the slider the focus as it first shows, before anything of it is painted.
TEST_F(SliderTest, TheFocusedSliderOfANewDialogShowsItsThumb)
{
    HINSTANCE gallery = LoadLibrary("FADROGAL");
    // LoadLibrary reports errors as values below 32.
    ASSERT_GE(gallery.value, 32);
    // Returning TRUE for WM_INITDIALOG lets the dialog manager set the focus itself, which is the
    // order of events under test.
    HWND dialog = CreateDialog(
        gallery, "SLIFOCUS", HWND(), [](HWND, UINT msg, WPARAM, LPARAM) -> BOOL { return msg == WM_INITDIALOG; });
    ASSERT_TRUE(dialog);
    Pump();
    HWND slider = GetDlgItem(dialog, IDC_SLI_FOCUSED);
    ASSERT_EQ(GetFocus(), slider);
    EXPECT_GT(CountPixels(ThumbOf(slider), RGB(255, 0, 0)), 0) << "the thumb's red line";
    DestroyWindow(dialog);
    FreeLibrary(gallery);
}

TEST_F(SliderTest, OwnersAreAnsweredDifferentlyByTheTwoThumbs)
{
    HWND sli = Make(kSliClass, "", 0, 10, 10, 200, 20);
    HWND slb = Make(kBitmapSliderClass, "", 0, 10, 40, 200, 30, 8);
    // The answer is the owner the thumb had, not the one passed in.
    EXPECT_EQ(SendMessage(ThumbOf(sli), CM_SETOWNER, static_cast<WORD>(slb), 0), static_cast<LRESULT>(sli.value));
    EXPECT_EQ(SendMessage(ThumbOf(slb), CM_SETOWNER, static_cast<WORD>(slb), 0), static_cast<LRESULT>(slb.value));
    // A number that is no window is answered with 0.
    EXPECT_EQ(SendMessage(ThumbOf(slb), CM_SETOWNER, 999, 0), 0);
    EXPECT_EQ(SendMessage(ThumbOf(slb), CM_GETTRACK, 0, 0), 0) << "no rectangle to copy to";
    EXPECT_EQ(SendMessage(ThumbOf(slb), CM_SETTRACK, 0, 0), 0);
}

TEST_F(SliderTest, OutsideAStandardDialogTheDrawnThumbIsRaised)
{
    HWND slider = Make(kSliClass, "", 0, 10, 10, 200, 20);
    // GW_CHILD gives the topmost child, so the thumb stands above its slider here.
    EXPECT_EQ(GetWindow(m_parent, GW_CHILD), ThumbOf(slider));
}

TEST_F(SliderTest, InAStandardDialogTheDrawnThumbKeepsItsPlaceBelowTheSlider)
{
    HWND dialog
        = CreateWindow("#32770", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    HWND slider
        = CreateWindow(kSliClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, dialog, HMENU(7), HINSTANCE(), nullptr);
    ASSERT_TRUE(slider);
    // The slider itself is topmost in this case, and its thumb comes directly after it.
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), slider);
    const HWND below = GetWindow(slider, GW_HWNDNEXT);
    char name[16] = "";
    GetClassName(below, name, sizeof name);
    EXPECT_STREQ(name, kSliThumbClass);
    EXPECT_EQ(SendMessage(below, CM_GETOWNER, 0, 0), static_cast<LRESULT>(slider.value));
    DestroyWindow(dialog);
}

} // namespace
