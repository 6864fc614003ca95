// The library as loaded: its thirteen global classes with their styles, extra bytes and backgrounds,
// the state "Num" and "Knob" share, and what a monochrome display changes.

#include "FadroTestSupport.h"

#include <gmock/gmock.h>

using namespace fadro_test;

namespace {

using LibraryTest = FadroTest;

// Checks the library from outside: the registration data of its classes, a value that passes
// between a knob and a numeric field, and the look on a one-bit display. The first two run on the
// fixture's standard desktop. The monochrome tests choose theirs in the fixture's constructor,
// because the class backgrounds are already settled when a test body starts.
TEST_F(LibraryTest, ThirteenGlobalClassesWithTheirStylesExtraBytesAndBackgrounds)
{
    struct Case {
        const char* name;
        UINT style;
        int extra;
        WORD background; // a system colour + 1, or a stock brush
    };
    // A system colour goes in as its index plus one, so that index 0 is not taken for a missing
    // brush.
    const WORD face = COLOR_BTNFACE + 1;
    const WORD lightGrey = HBRUSH(GetStockObject(LTGRAY_BRUSH)).value;
    const WORD black = HBRUSH(GetStockObject(BLACK_BRUSH)).value;
    const Case cases[] = {
        { kFrameClass, 0x4003, 2, face },
        { kNumClass, 0x4003, 2, COLOR_WINDOW + 1 },
        { kChkClass, 0x4003, 2, face },
        { kSliClass, 0x400B, 2, lightGrey },
        { kSliThumbClass, 0x400B, 36, lightGrey },
        { kSwiClass, 0x4003, 2, face },
        { kLedNumberClass, 0x4003, 2, black },
        { kLedBmpClass, 0x4003, 4, black },
        { kBitmapSliderClass, 0x400B, 2, face },
        { kSlbThumbClass, 0x4008, 2, 0 },
        { kBitmapButtonClass, 0x400B, 2, face },
        { kEmbossClass, 0x4003, 2, face },
        { kKnobClass, 0x4003, 2, face },
    };
    for (const Case& c : cases) {
        WNDCLASS wc {};
        ASSERT_TRUE(GetClassInfo(HINSTANCE(), c.name, &wc)) << c.name;
        EXPECT_EQ(wc.style, c.style) << c.name;
        EXPECT_EQ(wc.cbWndExtra, c.extra) << c.name;
        EXPECT_EQ(wc.hbrBackground.value, c.background) << c.name;
        // Shows that the class found under this name was registered by the library itself.
        EXPECT_EQ(wc.hInstance, m_library) << c.name;
    }
}

TEST_F(LibraryTest, ANumericFieldRecallsTheValueAKnobLastTookFromAKey)
{
    HWND knob = Make(kKnobClass, "", 0, 10, 10, 27, 28, 5);
    HWND field = Make(kNumClass, "", 0, 50, 10, 60, 24, 6);
    SendMessage(knob, CM_SETKNOBRANGE, 0, 500);
    SendMessage(knob, CM_SETKNOBVALUE, 0, 300);
    // The key takes the knob to 301 and leaves that number in the state both classes share.
    KeyDown(knob, VK_ADD);
    KeyDown(field, VK_ESCAPE);
    EXPECT_EQ(SendMessage(field, CM_GETVALUE, 0, 0), 100) << "301, clamped into the field's range";
    SendMessage(field, CM_SETVALUE, 0, 42);
    // Home moves the field from 42 to 0 and stores it. The knob recalls it with Insert, since its
    // Escape undoes its own last change.
    KeyDown(field, VK_HOME);
    KeyDown(knob, VK_INSERT);
    EXPECT_EQ(SendMessage(knob, CM_GETKNOBVALUE, 0, 0), 0);
}

class MonochromeLibraryTest : public FadroTest {
protected:
    MonochromeLibraryTest()
        : FadroTest(platform::testing::TestDesktopOptions { .screenBitsPixel = 1 })
    {
    }
};

TEST_F(MonochromeLibraryTest, AMonochromeDisplayChangesBackgroundsLampsAndLedLamps)
{
    WNDCLASS wc {};
    ASSERT_TRUE(GetClassInfo(HINSTANCE(), kSliClass, &wc));
    // On a colour display this class has a light grey background.
    EXPECT_EQ(wc.hbrBackground, HBRUSH(GetStockObject(WHITE_BRUSH)));

    HWND button = Make(kBitmapButtonClass, "", PBNS_REDLAMP | PBNS_LEFTEDGE, 20, 20, 40, 24);
    SendMessage(button, CM_SETLATCH, 1, 0);
    Pump();
    EXPECT_TRUE(ShowsPicture(button, "BMPBKON", 29, 6));

    // Each row is one byte of pixels and one of padding. 0x0F leaves the left four pixels black
    // and the right four white.
    const BYTE bits[] = { 0x0F, 0x00, 0x0F, 0x00 };
    HBITMAP lamp = CreateBitmap(8, 2, 1, 1, bits);
    HWND led = Make(kLedBmpClass, "", 0, 20, 60, 8, 2, 8);
    SendMessage(led, CM_SETBITMAP, static_cast<WORD>(lamp), 0);
    Pump();
    EXPECT_EQ(Pixel(led, 1, 0), RGB(255, 255, 255)) << "a lit lamp's black pixels turn white";
    EXPECT_EQ(Pixel(led, 6, 0), RGB(0, 0, 0));
    SendMessage(led, CM_SETLIGHT, 0, 0);
    Pump();
    // One bit has no half brightness, so the unlit lamp falls to black.
    EXPECT_EQ(Pixel(led, 1, 0), RGB(0, 0, 0));
    DestroyWindow(led);
    DeleteObject(lamp);
}

} // namespace
