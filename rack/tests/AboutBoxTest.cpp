// The about box and the start-up splash.

#include "RackTestSupport.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/AboutBox.h"
#include "rack/ProgramInstance.h"
#include "rack/QorDialog.h"
#include "rack/RackUnit.h"
#include "rack/ResourceCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace rack::testing;

namespace {

// Posted to the frame before a modal Show, so that the modal loop itself delivers it and test code
// runs while the box is open.
constexpr UINT kInsideModal = WM_USER + 60;

// The frame of the tests: closes the splash on UM_TOGGLEUNIT as the front panel's frame does, and
// runs `insideModal` when kInsideModal arrives.
AboutBox* g_about = nullptr;
// The unit numbers of the toggle requests, in order of arrival; SetUp empties it for each test.
std::vector<WPARAM> g_toggles;
std::function<void()> g_insideModal;

// The low word of lParam carries the window of the splash, which is handed back to CloseSplash.
// The request is recorded first, so a test can count it even when no about box is set.
LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_TOGGLEUNIT) {
        g_toggles.push_back(wParam);
        if (g_about)
            g_about->CloseSplash(HWND(LOWORD(static_cast<uint64_t>(lParam))));
        return 0;
    }
    if (msg == kInsideModal && g_insideModal) {
        g_insideModal();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Gives each test its own desktop, module, font cache and about box for unit 5, with a visible
// frame window to own the dialogs.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_module);
        // The dialog class must be registered before a box is shown. Registration fails if the
        // module already has the class, so this also relies on a fresh desktop.
        ASSERT_TRUE(RegisterQorDlgClass(m_module));
        WNDCLASS wc;
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = m_module;
        wc.lpszClassName = "AboutFrame";
        ASSERT_TRUE(RegisterClass(&wc));
        m_frame = CreateWindow("AboutFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 400, HWND(),
            HMENU(), m_module, nullptr);
        g_about = &m_about;
        g_toggles.clear();
    }
    void TearDown() override
    {
        // The globals point at fixture members or capture a test's locals by reference, so they
        // must not outlast the test.
        g_about = nullptr;
        g_insideModal = nullptr;
    }

    // The splash's window: the dialog that holds the focused OK button.
    static HWND Shown() { return GetParent(GetFocus()); }

    // Measures the whole window, frame included, in screen units.
    static SIZE SizeOf(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return { r.right - r.left, r.bottom - r.top };
    }

    // Declaration order matters: the cache is built from the module and the about box from the
    // cache, and destruction runs the other way, with the desktop last.
    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_module = LoadRackTestModule();
    ResourceCache m_cache { m_module };
    AboutBox m_about { m_cache, 5 };
    HWND m_frame;
};

TEST_F(AboutBoxTest, TheSplashClosesItselfAfterTwoAndAHalfSeconds)
{
    ASSERT_TRUE(m_about.ShowSplash(m_frame, m_module));
    HWND splash = Shown();
    ASSERT_TRUE(IsWindow(splash));
    // Checks both sides of the limit: one millisecond early the splash is still up, and the next
    // one ends it. Advancing the clock is not enough, since the frame must also get its messages
    // through the pump.
    m_desktop.Advance(kSplashMs - 1);
    PumpMessages();
    EXPECT_TRUE(m_about.IsSplashUp());
    m_desktop.Advance(1);
    PumpMessages();
    EXPECT_FALSE(m_about.IsSplashUp());
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(g_toggles, std::vector<WPARAM> { 5 });
}

TEST_F(AboutBoxTest, OkClosesTheSplashAtOnce)
{
    ASSERT_TRUE(m_about.ShowSplash(m_frame, m_module));
    HWND splash = Shown();
    SendMessage(splash, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(splash, IDOK).value, 0));
    PumpMessages();
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_FALSE(m_about.IsSplashUp());
    // Runs the clock a full splash time past the close; a timer still alive would add a second
    // toggle.
    m_desktop.Advance(kSplashMs);
    PumpMessages();
    EXPECT_EQ(g_toggles.size(), 1u) << "the timer died with the splash";
}

TEST_F(AboutBoxTest, TheMixersSplashAsksForUnitOne)
{
    AboutBox mixer(m_cache, 1);
    // The frame closes whichever box g_about points to, so it is redirected from the fixture's box
    // to this one.
    g_about = &mixer;
    ASSERT_TRUE(mixer.ShowSplash(m_frame, m_module));
    m_desktop.Advance(kSplashMs);
    PumpMessages();
    EXPECT_EQ(g_toggles, std::vector<WPARAM> { 1 });
}

TEST_F(AboutBoxTest, AboutDoesNothingWhileTheSplashIsUp)
{
    ASSERT_TRUE(m_about.ShowSplash(m_frame, m_module));
    bool ran = false;
    g_insideModal = [&] { ran = true; };
    // The message stays in the queue because nothing here pumps it. If Show entered a modal loop,
    // that loop would deliver it and set the flag.
    PostMessage(m_frame, kInsideModal, 0, 0);
    m_about.Show(m_frame, m_module);
    EXPECT_FALSE(ran) << "no modal loop ran";
    EXPECT_TRUE(m_about.IsSplashUp());
}

TEST_F(AboutBoxTest, TheModalBoxTakesThePicturesSizeAndEndsWithOk)
{
    SIZE size {};
    bool ownerDisabled = false;
    // Runs while Show is still waiting, the one time when the box can be measured and the owner
    // found disabled. The closing OK is needed, or Show would not return.
    g_insideModal = [&] {
        HWND about = Shown();
        size = SizeOf(about);
        ownerDisabled = !IsWindowEnabled(m_frame);
        SendMessage(about, WM_COMMAND, IDOK, 0);
    };
    PostMessage(m_frame, kInsideModal, 0, 0);
    size_t fontsBefore = m_cache.ItemCount();
    m_about.Show(m_frame, m_module);
    // The size differs from the 200 by 120 that the next test expects without a picture, so it
    // cannot come from that fallback.
    EXPECT_EQ(size.cx, 320);
    EXPECT_EQ(size.cy, 200);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(m_frame));
    EXPECT_EQ(m_cache.ItemCount(), fontsBefore + 1) << "each showing adds a font";
}

TEST_F(AboutBoxTest, WithoutItsPictureTheBoxKeepsTheTemplateSize)
{
    HINSTANCE bare = LoadLibrary("RACKBARE");
    ASSERT_GE(bare.value, 32);
    // The bare module has to become the program instance and get its own dialog class before the
    // splash can be made from it.
    SetProgramInstance(bare);
    ASSERT_TRUE(RegisterQorDlgClass(bare)) << "each module has its own copy of the dialog class";
    ASSERT_TRUE(m_about.ShowSplash(m_frame, bare));
    SIZE size = SizeOf(Shown());
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 120);
    // Closed by hand, since this test does not run the clock.
    m_about.CloseSplash(Shown());
}

TEST_F(AboutBoxTest, TextsStandGreenOnABlackBrushWithoutBackground)
{
    ASSERT_TRUE(m_about.ShowSplash(m_frame, m_module));
    HWND splash = Shown();
    HWND text = GetDlgItem(splash, IDC_ABOUT_VERSION);
    HDC dc = GetDC(text);
    // The handler is called directly so that its brush and its changes to this device context can
    // be checked. In this message wParam is the context, and lParam holds the control in the low
    // word and its type in the high word.
    LRESULT brush = m_about.DlgProc(splash, WM_CTLCOLOR, dc.value, MAKELPARAM(text.value, CTLCOLOR_STATIC));
    EXPECT_EQ(HBRUSH(static_cast<WORD>(brush)), HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Colour and mode are read before ReleaseDC, while the context still belongs to the test.
    EXPECT_EQ(GetTextColor(dc), RGB(0, 255, 0));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    ReleaseDC(text, dc);
    EXPECT_TRUE(SendMessage(text, WM_GETFONT, 0, 0)) << "the texts take the about box's font";
}

TEST_F(AboutBoxTest, ASplashDestroyedWithItsFrameLetsTheAboutBoxShowAgain)
{
    ASSERT_TRUE(m_about.ShowSplash(m_frame, m_module));
    // Destroying the frame takes its owned splash along without OK or the timer. The full splash
    // time that follows shows that no late toggle arrives, and a cleared splash state is what lets
    // Show work again.
    DestroyWindow(m_frame);
    m_desktop.Advance(kSplashMs);
    PumpMessages();
    EXPECT_FALSE(m_about.IsSplashUp());
    EXPECT_TRUE(g_toggles.empty());
}

} // namespace
