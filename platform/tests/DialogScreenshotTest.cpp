// A picture of the dialog with one control of every class, filled in as a program would fill it,
// saved under the build folder; and the pixels the grey 3-D look puts where they belong.

#include "DialogTestSupport.h"
#include "platform/Display.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

using namespace platform::testing;

namespace {

// Creates the EVERYCONTROL dialog on a test desktop, fills its controls by dialog calls and
// messages, and saves the screen as a picture. Both tests show the dialog and then pump its
// messages, because the picture is complete once the controls have handled their painting. The
// first also reads single pixels and compares them with system colours; the second opens the
// combo's list and fills the list box until it needs a scroll bar.
TEST(DialogScreenshotTest, TheDialogWithEveryControl)
{
    TestDesktop desktop;
    HINSTANCE module = TestDialogs();
    ASSERT_TRUE(module);
    DialogRecorder recorder;
    HWND dialog = CreateDialog(module, "EVERYCONTROL", HWND(), &DialogRecorder::Proc);
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, IDC_NAME, "Prelude in C");
    CheckRadioButton(dialog, IDC_NORMAL, IDC_LOOP, IDC_LOOP);
    CheckDlgButton(dialog, IDC_SHUFFLE, 1);
    for (const char* song : { "Waltz.mid", "Air.mid", "Gigue.mid", "Bourree.mid", "Sarabande.mid", "Minuet.mid", "Rondo.mid" })
        SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(song));
    SendDlgItemMessage(dialog, IDC_LIST, LB_SETCURSEL, 1, 0);
    for (const char* port : { "MIDI Mapper", "Synthesizer", "External" })
        SendDlgItemMessage(dialog, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(port));
    SendDlgItemMessage(dialog, IDC_COMBO, CB_SETCURSEL, 0, 0);
    HWND scroll = GetDlgItem(dialog, IDC_SCROLL);
    SetScrollRange(scroll, SB_CTL, 0, 100, FALSE);
    SetScrollPos(scroll, SB_CTL, 40, FALSE);
    SetDlgItemText(dialog, IDC_NOTES, "Notes on the piece:\r\nplay it slowly");
    ShowWindow(dialog, SW_SHOWNORMAL);
    PumpDialog(dialog);

    std::string path = ScreenshotPath("dialog.png");
    EXPECT_TRUE(platform::SaveScreenshot(path.c_str())) << path;

    // The grey 3-D look: the OK button's face, its black outline, and a checked box's cross.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    RECT ok;
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    // A point near the lower left corner, inside the button's edges and clear of the caption in
    // the middle.
    EXPECT_EQ(GetPixel(screen, ok.left + 5, ok.bottom - 6), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(screen, (ok.left + ok.right) / 2, ok.top), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_NE(GetPixel(screen, ok.left, ok.top), GetSysColor(COLOR_WINDOWFRAME)) << "the corners are cut";
    RECT shuffle;
    GetWindowRect(GetDlgItem(dialog, IDC_SHUFFLE), &shuffle);
    // The box is 13 pixels high and centred in the control: in a control 20 high it starts (20 -
    // 13) / 2 = 3 below the top. Offset 6 both ways is its middle, where the two strokes of the
    // cross meet.
    int boxTop = shuffle.top + (shuffle.bottom - shuffle.top - 13) / 2;
    EXPECT_EQ(GetPixel(screen, shuffle.left + 6, boxTop + 6), GetSysColor(COLOR_WINDOWTEXT)) << "the cross";
    DeleteDC(screen);
}

TEST(DialogScreenshotTest, ADroppedComboBoxAndAWindowsOwnScrollBar)
{
    TestDesktop desktop;
    HINSTANCE module = TestDialogs();
    ASSERT_TRUE(module);
    DialogRecorder recorder;
    HWND dialog = CreateDialog(module, "EVERYCONTROL", HWND(), &DialogRecorder::Proc);
    ASSERT_TRUE(dialog);
    for (int i = 0; i < 20; ++i) {
        std::string item = "Track " + std::to_string(i + 1);
        SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SendDlgItemMessage(dialog, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Opened before the pump, so that the dropped list is painted along with the dialog and
    // appears in the picture.
    SendDlgItemMessage(dialog, IDC_COMBO, CB_SHOWDROPDOWN, TRUE, 0);
    PumpDialog(dialog);
    EXPECT_TRUE(GetWindowLong(GetDlgItem(dialog, IDC_LIST), GWL_STYLE) & WS_VSCROLL) << "the list shows its bar";
    std::string path = ScreenshotPath("dialog-dropped.png");
    EXPECT_TRUE(platform::SaveScreenshot(path.c_str())) << path;
}

} // namespace
