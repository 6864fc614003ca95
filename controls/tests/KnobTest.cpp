// "Knob": the pointer's pixels at the pinned values, the value from a pointer position, posted
// notifications for keys and mouse, the range messages, and the pointer freed when the turn ends.

#include "FadroTestSupport.h"

#include "platform/Resources.h"

#include <gmock/gmock.h>

#include <climits>

using namespace fadro_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives a knob by mouse, keys and messages, and checks its pixels, its value and the
// notifications its parent receives. Knob makes the usual 27 by 28 control and Turn plays a whole
// press, move and release on it, starting from (12, 13), the pointer's centre. Notifications are
// posted, so the queue is pumped before a test reads them with Take, which also empties the list.
// A second knob in a test gets id 8, which tells its notifications from those of id 7.
class KnobTest : public FadroTest {
protected:
    HWND Knob(WORD style = 0) { return Make(kKnobClass, "", style, 20, 20, 27, 28); }
    static LONG Value(HWND knob) { return static_cast<LONG>(SendMessage(knob, CM_GETKNOBVALUE, 0, 0)); }
    // Presses on the knob, moves the pointer to each point, and lets go at the last.
    void Turn(HWND knob, std::initializer_list<POINT> points, WPARAM keys = 0)
    {
        Mouse(knob, WM_LBUTTONDOWN, 12, 13, MK_LBUTTON);
        // Starts at the press point, so an empty list lets go where it pressed.
        POINT last { 12, 13 };
        for (const POINT p : points) {
            Mouse(knob, WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
            last = p;
        }
        Mouse(knob, WM_LBUTTONUP, last.x, last.y, keys);
        Pump();
    }
};

TEST_F(KnobTest, ANewKnobPointsFromItsCentreToTheLowerLeft)
{
    HWND knob = Knob(KNBS_RED);
    EXPECT_EQ(Pixel(knob, 12, 13), RGB(255, 0, 0));
    // LineTo does not draw its last point, so the bare face still shows here.
    EXPECT_EQ(Pixel(knob, 5, 19), PicturePixel("KNBBMP", 5, 19)) << "the end point is left out";
    EXPECT_EQ(Pixel(knob, 26, 0), PicturePixel("KNBBMP", 26, 0));

    HWND dotted = Make(kKnobClass, "", KNBS_DOT, 60, 20, 27, 28, 8);
    // The dot stands nearer the centre than the line's end: around (7, 17) instead of (5, 19).
    EXPECT_TRUE(ShowsPicture(dotted, "KNBDOT", 7 - 2, 17 - 2));
}

TEST_F(KnobTest, ANewRangeRedrawsThePointerAtTheValuesNewAngle)
{
    HWND knob = Knob(KNBS_RED);
    ASSERT_EQ(Pixel(knob, 6, 18), RGB(255, 0, 0)) << "1 of 0 to 100 points down to the lower left";
    // The pointer turns clockwise through 270 degrees from 225. The value 1 stands at 225 - 2.7 =
    // 222.3 degrees in 0 to 100, but at 225 - 27 = 198 in 0 to 10, so an unchanged value still
    // needs a repaint.
    SendMessage(knob, CM_SETKNOBRANGE, 0, 10);
    Pump();
    ASSERT_EQ(Value(knob), 1);
    // 1 of 0 to 10 stands at 198 degrees: the line ends at (3, 15) and keeps above row 16.
    EXPECT_EQ(Pixel(knob, 4, 15), RGB(255, 0, 0));
    // The old line crossed these rows, for example at (6, 18); any pixel left of it fails here.
    for (int y = 16; y < 28; ++y)
        for (int x = 0; x < 27; ++x)
            ASSERT_EQ(Pixel(knob, x, y), PicturePixel("KNBBMP", x, y)) << x << "," << y;
}

TEST_F(KnobTest, ThePointerPositionGivesTheValue)
{
    struct Case {
        WORD style;
        POINT at;
        LONG value;
    };
    // The value is the share of the 270 degrees turned from 225: due right is 225 / 270 of 100, or
    // 83.3, cut to 83. A result of 1 means that the knob kept its starting value.
    const Case cases[] = {
        { 0, { 12, 2 }, 50 }, // straight above
        { 0, { 12, 25 }, 1 }, // straight below: the gap does nothing
        { KNBS_WRAP, { 12, 25 }, 100 }, { 0, { 15, 10 }, 1 }, // within a third of the radius of the centre
        { 0, { 7, 19 }, 0 }, // 230 degrees, beyond the minimum
        { 0, { 24, 13 }, 83 }, // due right
    };
    for (const Case& c : cases) {
        HWND knob = Knob(c.style);
        Turn(knob, { c.at });
        EXPECT_EQ(Value(knob), c.value) << c.at.x << "," << c.at.y;
        // The next knob is made at the same place and must start anew.
        DestroyWindow(knob);
    }
}

TEST_F(KnobTest, KeysPostOneChangeEachOrOnlyAtTheKeyUp)
{
    HWND knob = Knob();
    KeyDown(knob, VK_ADD);
    KeyUp(knob, VK_ADD);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_KNOBCHANGED)));
    EXPECT_EQ(Value(knob), 2);

    // With this style the change waits for the key to come up; without it the key down posts at
    // once and the key up adds nothing.
    HWND atEnd = Make(kKnobClass, "", KNBS_NOTIFYEND, 60, 20, 27, 28, 8);
    KeyDown(atEnd, VK_ADD);
    Pump();
    EXPECT_THAT(Take(), IsEmpty());
    KeyUp(atEnd, VK_ADD);
    Pump();
    EXPECT_THAT(Take(), ElementsAre(Posted(8, CN_KNOBCHANGED)));
    EXPECT_EQ(SendMessage(atEnd, WM_GETDLGCODE, 0, 0), 0x0080);
}

TEST_F(KnobTest, AWrappingKnobPostsWrappedBeforeChanged)
{
    HWND knob = Knob(KNBS_WRAP);
    // End goes from 1 to 100 and posts the first change; Add then steps past the top to 0 and
    // posts the other two.
    KeyDown(knob, VK_END);
    KeyDown(knob, VK_ADD);
    Pump();
    EXPECT_EQ(Value(knob), 0);
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_KNOBCHANGED), Posted(7, CN_KNOBWRAPPED), Posted(7, CN_KNOBCHANGED)));
}

TEST_F(KnobTest, ATurnGrabsConfinesThePointerAndReleases)
{
    HWND knob = Knob(KNBS_NOTIFYEND);
    Mouse(knob, WM_LBUTTONDOWN, 12, 13, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), knob);
    RECT clip;
    GetClipCursor(&clip);
    const POINT origin = ScreenPoint(knob, 0, 0);
    EXPECT_EQ(clip.left, origin.x);
    EXPECT_EQ(clip.right - clip.left, 27);
    EXPECT_EQ(clip.bottom - clip.top, 28);
    Mouse(knob, WM_MOUSEMOVE, 12, 2, MK_LBUTTON);
    Mouse(knob, WM_LBUTTONUP, 12, 2);
    Pump();
    EXPECT_EQ(GetCapture(), HWND());
    GetClipCursor(&clip);
    // The whole 800-pixel desktop is open to the pointer again.
    EXPECT_EQ(clip.right - clip.left, 800);
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_KNOBGRAB), Posted(7, CN_KNOBCHANGED), Posted(7, CN_KNOBRELEASE)));

    HWND plain = Make(kKnobClass, "", 0, 60, 20, 27, 28, 8);
    // The moves give 50 and then 83; the last point lies too near the centre to count, so two
    // changes are posted for three moves.
    Turn(plain, { { 12, 2 }, { 24, 13 }, { 15, 10 } });
    EXPECT_THAT(Take(),
        ElementsAre(
            Posted(8, CN_KNOBGRAB), Posted(8, CN_KNOBCHANGED), Posted(8, CN_KNOBCHANGED), Posted(8, CN_KNOBRELEASE)));
}

TEST_F(KnobTest, EscapeAfterATurnRestoresTheValueBeforeItsLastChange)
{
    HWND knob = Knob();
    Turn(knob, { { 12, 2 }, { 24, 13 } });
    EXPECT_EQ(Value(knob), 83);
    KeyDown(knob, VK_ESCAPE);
    // The undo value is taken at each change, not at the press: 50 was replaced by 83, while the
    // turn began at 1.
    EXPECT_EQ(Value(knob), 50);
}

TEST_F(KnobTest, TakingTheCaptureAwayFreesThePointer)
{
    HWND knob = Knob();
    Mouse(knob, WM_LBUTTONDOWN, 12, 13, MK_LBUTTON);
    SetCapture(m_parent);
    // No button-up reaches the knob, yet it has to end the turn within this time.
    Run(200);
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right - clip.left, 800);
    EXPECT_EQ(clip.bottom - clip.top, 600);
    EXPECT_THAT(Take(), ElementsAre(Posted(7, CN_KNOBGRAB), Posted(7, CN_KNOBRELEASE)));
    ReleaseCapture();
}

TEST_F(KnobTest, RangeMessagesPackLowWordsAndAnEmptyRangeDividesNothing)
{
    HWND knob = Knob();
    // The limits are kept in full, but the answers pack the low 16 bits of each: 70000 - 65536 =
    // 4464.
    EXPECT_EQ(
        SendMessage(knob, CM_SETKNOBRANGE, static_cast<WORD>(-10), 70000), static_cast<LRESULT>(MAKELONG(0, 100)));
    EXPECT_EQ(SendMessage(knob, CM_GETKNOBRANGE, 0, 0), static_cast<LRESULT>(MAKELONG(static_cast<WORD>(-10), 4464)));
    SendMessage(knob, CM_SETKNOBVALUE, 0, 69999);
    // The previous value also comes back as its low word, here 4463; CM_GETKNOBVALUE gives the
    // full number.
    EXPECT_EQ(SendMessage(knob, CM_SETKNOBVALUE, 0, -5), static_cast<int16_t>(69999 & 0xFFFF));
    EXPECT_EQ(Value(knob), -5);
    EXPECT_THAT(Take(), IsEmpty());

    // Minimum and maximum coincide, so the span is zero and turning or stepping must leave the
    // value at 5.
    SendMessage(knob, CM_SETKNOBRANGE, 5, 5);
    EXPECT_EQ(Value(knob), 5);
    Turn(knob, { { 12, 2 }, { 2, 13 } });
    EXPECT_EQ(Value(knob), 5);
    KeyDown(knob, VK_ADD);
    EXPECT_EQ(Value(knob), 5);

    // This span is 2147516415, more than a signed 32-bit number holds. Due right is about 83
    // percent of it, so the value must come out positive.
    SendMessage(knob, CM_SETKNOBRANGE, static_cast<WORD>(INT16_MIN), INT32_MAX);
    Turn(knob, { { 24, 13 } });
    EXPECT_GT(Value(knob), 0);
    Take();
}

TEST_F(KnobTest, ALookNeedsItsSize)
{
    HWND knob = Knob();
    KnobLook look { 0, 0, 20, 20, 15 };
    // A wrong size and, next, a null pointer are both refused with 0.
    EXPECT_EQ(SendMessage(knob, CM_SETKNOBLOOK, 8, reinterpret_cast<LPARAM>(&look)), 0);
    EXPECT_EQ(SendMessage(knob, CM_SETKNOBLOOK, sizeof look, 0), 0);
    Turn(knob, { { 12, 2 } });
    EXPECT_EQ(Value(knob), 50) << "the centre is unchanged";
    EXPECT_EQ(SendMessage(knob, CM_SETKNOBLOOK, sizeof look, reinterpret_cast<LPARAM>(&look)), 1);
    // Straight above the new centre reads 50. From the old centre the same point would lie at
    // about 54 degrees and read 63.
    Turn(knob, { { 20, 2 } });
    EXPECT_EQ(Value(knob), 50);
}

} // namespace
