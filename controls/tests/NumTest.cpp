// "Num": the text of its value, its notification order for keys and mouse on virtual time, the drag
// with the hidden pointer, the remembered value, the range ends, and its painting.

#include "FadroTestSupport.h"

#include "platform/Resources.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstring>

using namespace fadro_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives numeric fields by keys, mouse and messages and checks their value, text, notifications
// and painting. A new field runs from 0 to 100 and stands at 1, which is where most of the numbers
// below start. Run moves the virtual clock so that the repeat of a held button can be checked to
// the millisecond, and Take empties the list of posted notifications. The value that Escape or a
// right click recalls is shared between fields, so one field can feed another. Fields in one test
// differ by id, 7 or 8.
class NumTest : public FadroTest {
protected:
    HWND Field(WORD style = 0, int id = 7) { return Make(kNumClass, "", style, 20, 20, 60, 24, id); }
    static LONG Value(HWND field) { return static_cast<LONG>(SendMessage(field, CM_GETVALUE, 0, 0)); }
    static std::string Text(HWND field)
    {
        char text[64] = "";
        SendMessage(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void SetValue(HWND field, LONG v) { SendMessage(field, CM_SETVALUE, 0, v); }
};

TEST_F(NumTest, ANewFieldRunsFromZeroToAHundredAndShowsOne)
{
    HWND field = Field();
    EXPECT_EQ(Text(field), "1");
    EXPECT_EQ(SendMessage(field, WM_GETTEXTLENGTH, 0, 0), 1);
    EXPECT_EQ(SendMessage(field, WM_GETDLGCODE, 0, 0), 0x0080);
    EXPECT_EQ(SendMessage(field, WM_CHAR, 'a', 0), 1);
}

TEST_F(NumTest, TheValueIsShownAsTheStyleSaysTruncatingTowardZero)
{
    struct Case {
        WORD style;
        LONG value;
        const char* text;
    };
    // Division cuts toward zero and the remainder keeps the sign: -65 seconds are -1 minute and -5
    // seconds, hence "-1:-5". 12345 hundredths are 123 seconds and 45, hence "2:03.45".
    const Case cases[] = {
        { 0, 12345, "12345" },
        { 0, -7, "-7" },
        { NUMS_TIME, 125, "2:05" },
        { NUMS_TIME | NUMS_HUNDREDTHS, 12345, "2:03.45" },
        { NUMS_HUNDREDTHS, 1234, "12.34" },
        { NUMS_HUNDREDTHS, 5, "0.05" },
        { NUMS_TIME, -65, "-1:-5" },
    };
    for (const Case& c : cases) {
        HWND field = Field(c.style);
        // The limits are widened before the value is set, as most of the cases lie outside 0 to
        // 100.
        SendMessage(field, CM_SETMIN, 0, -100000);
        SendMessage(field, CM_SETMAX, 0, 100000);
        SetValue(field, c.value);
        EXPECT_EQ(Text(field), c.text) << c.style << " " << c.value;
        DestroyWindow(field);
    }
}

TEST_F(NumTest, GetTextCopiesWhatFitsAndNothingIntoNoRoom)
{
    HWND field = Field();
    SendMessage(field, CM_SETMAX, 0, 100000);
    SetValue(field, 12345);
    char text[8] = "xxxxxxx";
    // The size counts the closing zero, so 4 leaves room for three characters. The length message
    // still reports the full five.
    EXPECT_EQ(SendMessage(field, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, "123");
    EXPECT_EQ(SendMessage(field, WM_GETTEXTLENGTH, 0, 0), 5);
    // With no room at all, not even the closing zero is written.
    char untouched[2] = "x";
    EXPECT_EQ(SendMessage(field, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(untouched)), 0);
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_EQ(SendMessage(field, WM_GETTEXT, 10, 0), 0) << "no buffer at all";
}

TEST_F(NumTest, TheLowestValueCarriesTheTextUnderTextAtMin)
{
    HWND field = Field(NUMS_TEXTATMIN);
    SendMessage(field, CM_SETMIN, 0, 1);
    // This style allows one place below the minimum, here 0 under a minimum of 1, and that place
    // shows a text, "-" until another is set.
    SetValue(field, 0);
    EXPECT_EQ(Value(field), 0);
    EXPECT_EQ(Text(field), "-");
    SetWindowText(field, "Off");
    EXPECT_EQ(Text(field), "Off");
    // Back inside the range the number shows again, whatever text was set.
    SetValue(field, 3);
    EXPECT_EQ(Text(field), "3");
}

TEST_F(NumTest, PageDownStopsAtTheEndOrWrapsPostingWrappedFirst)
{
    HWND plain = Field();
    SetValue(plain, 95);
    // A page is 10, so 95 would become 105 and is held at 100.
    KeyDown(plain, VK_NEXT);
    EXPECT_EQ(Value(plain), 100);

    HWND wrapping = Field(NUMS_WRAP, 8);
    SetValue(wrapping, 95);
    // Going past the top lands on the minimum, not on the 4 or 5 that carrying the excess over
    // would give. The wrap is posted ahead of the change.
    KeyDown(wrapping, VK_NEXT);
    KeyUp(wrapping, VK_NEXT);
    EXPECT_EQ(Value(wrapping), 0);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(8, CN_WRAPPED), Posted(8, CN_VALUECHANGED)));
}

TEST_F(NumTest, NotifyAllPostsOncePerChangingKeyOtherwiseTheKeyUpPostsOnce)
{
    HWND all = Field(NUMS_NOTIFYALL);
    KeyDown(all, VK_ADD);
    KeyUp(all, VK_ADD);
    // Home takes 2 to 0; pressed again it finds 0 already there and posts nothing.
    KeyDown(all, VK_HOME);
    KeyDown(all, VK_HOME); // no change
    KeyUp(all, VK_HOME);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_VALUECHANGED), Posted(7, CN_VALUECHANGED)));

    HWND atEnd = Field(0, 8);
    KeyDown(atEnd, VK_ADD);
    Pump();
    EXPECT_THAT(Take(), IsEmpty());
    KeyUp(atEnd, VK_ADD);
    KeyDown(atEnd, VK_HOME);
    // The repeat changes nothing, but the change from the first press is still waiting and is
    // posted when Home itself comes up.
    KeyDown(atEnd, VK_HOME);
    KeyUp(atEnd, VK_END); // not the last key
    KeyUp(atEnd, VK_HOME);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(8, CN_VALUECHANGED), Posted(8, CN_VALUECHANGED)));
}

TEST_F(NumTest, EscapeTakesTheRememberedValueClampedIntoTheRange)
{
    HWND source = Field();
    HWND target = Field(0, 8);
    SendMessage(source, CM_SETMAX, 0, 1000);
    SetValue(source, 700);
    KeyDown(source, VK_ADD); // remembered: 701
    // 701 lies above this field's maximum, so it takes 100.
    KeyDown(target, VK_ESCAPE);
    EXPECT_EQ(Value(target), 100);
    SetValue(source, 40);
    KeyDown(source, VK_PRIOR); // remembered: 30
    // The right button recalls the same stored value as Escape.
    Mouse(target, WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
    EXPECT_EQ(Value(target), 30);
    Pump();
    // Empties the list, so that what follows comes from the button's release alone.
    Take();
    Mouse(target, WM_RBUTTONUP, 5, 5);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(8, CN_VALUECHANGED)));
}

TEST_F(NumTest, HoldingAClickCountsAtOnceThenSixTimesAt400MsThenEvery80Ms)
{
    HWND field = Field();
    // The field is 24 high and y = 4 is in its upper half, which counts up.
    Mouse(field, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
    EXPECT_EQ(Value(field), 2);
    EXPECT_EQ(GetFocus(), field);
    // The pairs are milliseconds to wait and the value then expected. The first steps fall at 400,
    // 800 and so on to 2400 ms, taking 2 to 8; from there 80 ms are enough for 9 and again for 10.
    // The wait of 390 proves that nothing comes early.
    const std::pair<uint64_t, LONG> checkpoints[]
        = { { 390, 2 }, { 10, 3 }, { 400, 4 }, { 1600, 8 }, { 80, 9 }, { 80, 10 } };
    for (const auto& [ms, value] : checkpoints) {
        Run(ms);
        EXPECT_EQ(Value(field), value) << m_desktop.ElapsedMs();
    }
    Mouse(field, WM_MOUSEMOVE, 5, 20, MK_LBUTTON); // the lower half counts down
    Run(80);
    EXPECT_EQ(Value(field), 9);
    Mouse(field, WM_LBUTTONUP, 5, 20);
    Run(400);
    EXPECT_EQ(Value(field), 9);
    EXPECT_EQ(GetCapture(), HWND());
    // The whole hold, counting up and down, posts one change at the release.
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_VALUECHANGED)));
}

TEST_F(NumTest, DraggingUpTwelvePixelsAddsTwoAndThePointerComesBack)
{
    HWND field = Field();
    Mouse(field, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
    Mouse(field, WM_MOUSEMOVE, 5, -30, MK_LBUTTON); // out of the field: the drag begins
    Mouse(field, WM_MOUSEMOVE, 5, -30, MK_LBUTTON); // hides the pointer at the anchor
    // ShowCursor answers the count after its own step. Below -1 means that the count was already
    // negative and the pointer hidden; the next call undoes this step.
    EXPECT_LT(ShowCursor(FALSE), -1);
    ShowCursor(TRUE);
    POINT anchor;
    GetCursorPos(&anchor);
    // The anchor is halfway down the 600-pixel desktop, which leaves room to drag either way.
    EXPECT_EQ(anchor.y, 300);
    Pump();
    // The pointer's jump to the anchor must not count as a drag; 2 comes from the press alone.
    EXPECT_EQ(Value(field), 2);
    // Movement is measured from the anchor, so the point is worked out on the screen and then
    // turned into the field's coordinates.
    POINT up { anchor.x, anchor.y - 12 };
    ScreenToClient(field, &up);
    Mouse(field, WM_MOUSEMOVE, up.x, up.y, MK_LBUTTON);
    EXPECT_EQ(Value(field), 4);
    Pump();
    Mouse(field, WM_LBUTTONUP, up.x, up.y);
    // An answer of 1 means that the count was back at 0; the next call restores it.
    EXPECT_EQ(ShowCursor(TRUE), 1);
    ShowCursor(FALSE);
    POINT back;
    GetCursorPos(&back);
    // The pointer returns to the middle of the 60 by 24 field.
    const POINT centre = ScreenPoint(field, 30, 12);
    EXPECT_EQ(back.x, centre.x);
    EXPECT_EQ(back.y, centre.y);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_VALUECHANGED)));
}

TEST_F(NumTest, LosingTheCaptureEndsTheRepeatAndTheHiddenDrag)
{
    HWND field = Field(NUMS_WRAP);
    Mouse(field, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
    // Covers the step at 400 ms, so the value is 3 when the capture is taken.
    Run(450);
    SetCapture(m_parent);
    Run(3000);
    EXPECT_EQ(Value(field), 3) << "no step after the capture went";
    ReleaseCapture();

    // The second round starts a drag with the pointer hidden, which must be shown again although
    // no button-up arrives.
    Mouse(field, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
    Mouse(field, WM_MOUSEMOVE, 5, -30, MK_LBUTTON);
    Mouse(field, WM_MOUSEMOVE, 5, -30, MK_LBUTTON);
    SetCapture(m_parent);
    Run(200);
    EXPECT_EQ(ShowCursor(TRUE), 1) << "the pointer is shown again";
    ShowCursor(FALSE);
    ReleaseCapture();
    Take();
}

TEST_F(NumTest, ValueArithmeticHoldsAtTheEndsOfTheWholeRange)
{
    HWND field = Field(NUMS_TEXTATMIN);
    // The place for text would be one below this minimum, which a 32-bit number cannot hold.
    SendMessage(field, CM_SETMIN, 0, INT32_MIN);
    SendMessage(field, CM_SETMAX, 0, INT32_MAX);
    SetValue(field, INT32_MAX);
    // One more, or a page of 10 more, would overflow; both must stop at the top.
    KeyDown(field, VK_ADD);
    KeyDown(field, VK_NEXT);
    EXPECT_EQ(Value(field), INT32_MAX);
    SetValue(field, INT32_MIN + 3);
    // Three above the bottom, less a page of 10, would pass the lowest number, so it stops there.
    KeyDown(field, VK_PRIOR);
    EXPECT_EQ(Value(field), INT32_MIN);

    HWND wrapping = Field(NUMS_WRAP, 8);
    SendMessage(wrapping, CM_SETMIN, 0, INT32_MIN);
    SendMessage(wrapping, CM_SETMAX, 0, INT32_MAX);
    SetValue(wrapping, INT32_MAX);
    KeyDown(wrapping, VK_ADD);
    EXPECT_EQ(Value(wrapping), INT32_MIN);
    // The answer is the page size in force before, 10 by default.
    EXPECT_EQ(SendMessage(wrapping, CM_SETPAGE, 1000, 0), 10);
}

TEST_F(NumTest, SpinArrowsFocusOutlineAndTheDisabledColour)
{
    HWND field = Field(NUMS_SPIN);
    SetFocus(field);
    Pump();
    // Arrows at x = 60 - 2 - 8 - 4 = 46, y = (24 - 10) / 2 = 7; 0 bits in the text colour.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The picture serves as a stencil: its black pixels take the text colour and the
            // others the window colour.
            const bool ink = PicturePixel("NUMBMP", x, y) == RGB(0, 0, 0);
            EXPECT_EQ(Pixel(field, 46 + x, 7 + y), ink ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_WINDOW));
        }
    }
    // The outline runs three pixels inside the edge, from (3, 3) to (60 - 1 - 3, 24 - 1 - 3) =
    // (56, 20).
    EXPECT_EQ(Pixel(field, 3, 3), RGB(128, 128, 128)) << "the focus outline";
    EXPECT_EQ(Pixel(field, 56, 20), RGB(128, 128, 128));

    HWND led = Make(kNumClass, "", NUMS_LED, 20, 60, 60, 24, 8);
    EnableWindow(led, FALSE);
    Pump();
    int dim = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            dim += Pixel(led, x, y) == RGB(0, 127, 0) ? 1 : 0;
    // Digits of a disabled LED field are drawn in green at half strength. Finding some is enough,
    // as their shapes are not checked.
    EXPECT_GT(dim, 0);
}

} // namespace
