// The panels' common look: which controls get a sunken frame, in the rack and in the mixer.

#include "RackTestSupport.h"
#include "TemplateBuilder.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/DialogBackground.h"
#include "rack/QorDialog.h"

#include <gtest/gtest.h>

using namespace rack::testing;

namespace {

// Paints a dialog's background straight into its device context and reads single pixels back, to
// learn which controls the painter put a sunken frame around. The fixture makes a dialog with four
// controls for each case; the case names the painter, the control to look at and whether a frame
// is expected there. Both painters are held to the same results except for the button, which the
// mixer's painter frames and the other does not.
constexpr WORD kEdit = 10;
// Has the same class byte 0x82 as the plain static and differs from it by WS_BORDER, so the pair
// shows that the style decides, not the class.
constexpr WORD kBorderedStatic = 11;
constexpr WORD kPlainStatic = 12;
constexpr WORD kButton = 13;

struct FrameCase {
    BOOL (*painter)(HWND, HDC);
    WORD id;
    bool framed;
};

class DialogBackgroundTest : public ::testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        ASSERT_TRUE(RegisterQorDlgClass(m_module));
        auto builder = TemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, "")
                           .Item(10, 10, 60, 20, kEdit, WS_CHILD | WS_VISIBLE, 0x81, "")
                           .Item(80, 10, 60, 20, kBorderedStatic, WS_CHILD | WS_VISIBLE | WS_BORDER, 0x82, "")
                           .Item(150, 10, 60, 20, kPlainStatic, WS_CHILD | WS_VISIBLE, 0x82, "")
                           .Item(220, 10, 60, 20, kButton, WS_CHILD | WS_VISIBLE, 0x80, "Go");
        m_dialog = CreateQorDialogIndirect(m_module, builder.Bytes(), HWND(), nullptr);
        ASSERT_TRUE(m_dialog);
    }

    // Declared ahead of m_module because members are initialised in this order: the desktop is up
    // when the module is loaded.
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
    HWND m_dialog;
};

TEST_P(DialogBackgroundTest, FramesTheControlsOfItsList)
{
    HDC dc = GetDC(m_dialog);
    EXPECT_EQ(GetParam().painter(m_dialog, dc), 1);
    RECT r;
    GetWindowRect(GetDlgItem(m_dialog, GetParam().id), &r);
    // GetWindowRect answers in screen coordinates while the DC counts from the client corner; the
    // 2 converts both corners of the rectangle.
    MapWindowPoints(HWND(), m_dialog, reinterpret_cast<POINT*>(&r), 2);
    // A sunken frame one pixel outside: shadow above and left, highlight below and right.
    COLORREF above = GetPixel(dc, r.left + 5, r.top - 1);
    // The bottom edge is exclusive: the edit field at y 10, 20 high, covers rows 10 to 29, so the
    // samples fall on rows 9 and 30.
    COLORREF below = GetPixel(dc, r.left + 5, r.bottom);
    if (GetParam().framed) {
        EXPECT_EQ(above, GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(below, GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        EXPECT_EQ(above, GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(below, GetSysColor(COLOR_BTNFACE));
    }
    // The raised outer bevel, three lines deep.
    EXPECT_EQ(GetPixel(dc, 2, 40), GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(m_dialog, dc);
}

INSTANTIATE_TEST_SUITE_P(Painters, DialogBackgroundTest,
    ::testing::Values(FrameCase { PaintDialogBackground, kEdit, true },
        FrameCase { PaintDialogBackground, kBorderedStatic, true },
        FrameCase { PaintDialogBackground, kPlainStatic, false }, FrameCase { PaintDialogBackground, kButton, false },
        FrameCase { PaintMixerDialogBackground, kEdit, true },
        FrameCase { PaintMixerDialogBackground, kBorderedStatic, true },
        FrameCase { PaintMixerDialogBackground, kPlainStatic, false },
        FrameCase { PaintMixerDialogBackground, kButton, true }));

} // namespace
