// Every control of the library placed by class name in a compiled dialog template, shown in several
// states and saved as a screenshot.

#include "FadroTestSupport.h"
#include "gallery/GalleryIds.h"

#include "platform/Dialogs.h"
#include "platform/Display.h"
#include "platform/testing/Screenshots.h"

#include <vector>

using namespace fadro_test;

namespace {

// Loads the module holding the compiled template, creates its dialog with a procedure that answers
// nonzero to WM_INITDIALOG alone, and drives the controls into their states by messages to their
// ids. The states are set while the test has not yet shown the dialog; then it is shown, the queue
// is pumped, and two texts, one pair of digit pictures and a saved screenshot are checked.
BOOL GalleryProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

class GalleryTest : public FadroTest {
protected:
    // A play triangle in black on light grey, as the panels' button pictures are drawn.
    static HBITMAP PlayPicture()
    {
        // The bitmap is made to match the screen's DC because a fresh memory DC holds a monochrome
        // bitmap, and one compatible with that would lose the grey.
        HDC screen = GetDC(HWND());
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 11);
        ReleaseDC(HWND(), screen);
        HDC dc = CreateCompatibleDC(HDC());
        HBITMAP old = SelectObject(dc, bitmap);
        // The black part of a row starts at x = 2 and grows by two pixels a row towards the
        // middle: row 0 has x = 2 alone, row 3 has 2 to 8, row 5 has 2 to 11.
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 12; ++x)
                SetPixel(dc, x, y, x >= 2 && x - 2 <= 2 * std::min(y, 10 - y) ? RGB(0, 0, 0) : RGB(192, 192, 192));
        // The bitmap has to leave the DC before it can be selected elsewhere or deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        return bitmap;
    }

    // A lamp picture: a black bar with rounded ends on white.
    static HBITMAP LampPicture()
    {
        // Sixteen one-bit pixels make two bytes a row, which already meets the word alignment
        // CreateBitmap expects.
        std::vector<BYTE> bits(2 * 8, 0xFF);
        for (int y = 1; y < 7; ++y) {
            const int inset = (y == 1 || y == 6) ? 2 : 1;
            // The leftmost pixel is a byte's highest bit. Row 1 clears x = 2 to 13, so its bytes
            // become 0xC0 and 0x03.
            for (int x = inset; x < 16 - inset; ++x)
                bits[static_cast<size_t>(y * 2 + x / 8)] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        }
        return CreateBitmap(16, 8, 1, 1, bits.data());
    }
};

TEST_F(GalleryTest, EveryControlInSeveralStates)
{
    HINSTANCE gallery = LoadLibrary("FADROGAL");
    // LoadLibrary reports failure as a value below 32, so a nonzero handle would prove nothing.
    ASSERT_GE(gallery.value, 32);
    HWND dialog = CreateDialog(gallery, "GALLERY", HWND(), &GalleryProc);
    ASSERT_TRUE(dialog);
    for (int id = IDC_BTN_PLAY; id <= IDC_FRM_EMBOSS; ++id) {
        // The ids come in five blocks with gaps between them. A control whose id falls in a gap is
        // not checked until its block is added here.
        const bool used = id <= IDC_BTN_INVERT || (id >= IDC_CHK_OFF && id <= IDC_SWI_ON)
            || (id >= IDC_NUM_PLAIN && id <= IDC_NUM_DISABLED) || (id >= IDC_SLB_VERTICAL && id <= IDC_SLI_VERTICAL)
            || id >= IDC_KNB_LINE;
        if (used) {
            EXPECT_TRUE(GetDlgItem(dialog, id)) << id;
        }
    }
    const auto send = [&](int id, UINT msg, WPARAM wParam, LPARAM lParam) {
        return SendDlgItemMessage(dialog, id, msg, wParam, lParam);
    };
    HBITMAP play = PlayPicture();
    HBITMAP lamp = LampPicture();
    send(IDC_BTN_PLAY, CM_SETBITMAP, static_cast<WORD>(play), 0);
    send(IDC_BTN_LATCHED, CM_SETLATCH, 1, 0);
    send(IDC_BTN_PRESSED, CM_PRESS, 1, 0);
    EnableWindow(GetDlgItem(dialog, IDC_BTN_DISABLED), FALSE);
    send(IDC_BTN_DEFAULT, CM_SETDEFAULT, 1, 0);
    send(IDC_BTN_INVERT, CM_SETLATCH, 1, 0);
    send(IDC_CHK_ON, CM_SETSTATE, 1, 0);
    send(IDC_CHK_MOMENTARY, CM_SETSTATE, 1, 0);
    send(IDC_SWI_ON, CM_SETSTATE, 1, 0);
    const std::pair<int, LONG> values[] = { { IDC_NUM_PLAIN, 42 }, { IDC_NUM_TIME, 125 }, { IDC_NUM_CENTI, 12345 },
        { IDC_NUM_DECIMAL, 1234 }, { IDC_NUM_LED, 205 }, { IDC_NUM_SPIN, 7 }, { IDC_NUM_DISABLED, 99 } };
    // The maximum goes up first because a field starts with 0 to 100 and four of these values lie
    // above that.
    for (const auto& [id, value] : values) {
        send(id, CM_SETMAX, 0, 100000);
        send(id, CM_SETVALUE, 0, value);
    }
    // With the minimum at 1, the value 0 is the place just below the range that carries text
    // instead of a number.
    send(IDC_NUM_TEXT, CM_SETMIN, 0, 1);
    send(IDC_NUM_TEXT, CM_SETVALUE, 0, 0);
    SetDlgItemText(dialog, IDC_NUM_TEXT, "Off");
    EnableWindow(GetDlgItem(dialog, IDC_NUM_DISABLED), FALSE);
    send(IDC_SLB_VERTICAL, CM_SETPOS, 70, 0);
    send(IDC_SLB_SMALL, CM_SETFACECOLOR, 1, RGB(128, 128, 128));
    send(IDC_SLB_SMALL, CM_SETPOS, 30, 0);
    send(IDC_SLB_HORIZONTAL, CM_SETPOS, 30, 0);
    send(IDC_SLI_HORIZONTAL, CM_SETPOS, 50, 0);
    send(IDC_SLI_VERTICAL, CM_SETPOS, 20, 0);
    send(IDC_KNB_LINE, CM_SETKNOBVALUE, 0, 75);
    send(IDC_KNB_DOT, CM_SETKNOBVALUE, 0, 30);
    send(IDC_LEN_MINUTES, CM_SETDIGITS, 3, 0);
    send(IDC_LEN_SECONDS, CM_SETDIGITS, 25, 0);
    send(IDC_LEN_RED, CM_SETDIGITS, 7, 0);
    send(IDC_LEN_ERROR, CM_SETDIGITS, 100, 0);
    send(IDC_LEB_LIT, CM_SETBITMAP, static_cast<WORD>(lamp), 0);
    send(IDC_LEB_UNLIT, CM_SETBITMAP, static_cast<WORD>(lamp), 0);
    send(IDC_LEB_UNLIT, CM_SETLIGHT, 0, 0);
    EnableWindow(GetDlgItem(dialog, IDC_EMB_DISABLED), FALSE);
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(dialog, IDC_BTN_DEFAULT));
    Pump();
    UpdateWindow(dialog);
    Pump();

    char text[16] = "";
    GetDlgItemText(dialog, IDC_NUM_CENTI, text, sizeof text);
    // 12345 hundredths are 123 seconds and 45, and 123 seconds are 2:03.
    EXPECT_STREQ(text, "2:03.45");
    GetDlgItemText(dialog, IDC_NUM_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "Off");
    HWND seconds = GetDlgItem(dialog, IDC_LEN_SECONDS);
    RECT r;
    GetClientRect(seconds, &r);
    // Two 13-pixel digits with a gap of 3 stand around the middle, so the second starts 16 to the
    // right of the first. Digit d is picture 10 + d.
    const int x = r.right / 2 - 13 - 2;
    const int y = (r.bottom - 22) / 2;
    EXPECT_TRUE(ShowsPicture(seconds, MAKEINTRESOURCE(12), x, y));
    EXPECT_TRUE(ShowsPicture(seconds, MAKEINTRESOURCE(15), x + 16, y));
    EXPECT_TRUE(platform::SaveScreenshot(platform::testing::ScreenshotPath("fadro-gallery.png").c_str()));
    // The dialog goes before the bitmaps, whose handles its controls were given.
    DestroyWindow(dialog);
    DeleteObject(play);
    DeleteObject(lamp);
}

} // namespace
