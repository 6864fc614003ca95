// A small rack program run inside the test: a frame (an object window) with two units stacked in
// it, the start-up splash and the about box, each photographed into screenshots/rack-*.png.

#include "RackTestSupport.h"
#include "platform/Bitmaps.h"
#include "platform/Display.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"
#include "rack/AboutBox.h"
#include "rack/QorDialog.h"
#include "rack/RackFrameApp.h"
#include "rack/RackUnit.h"
#include "rack/ResourceCache.h"
#include "rack/WindowObject.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace rack::testing;

namespace {

// Plays a short session of a rack program. DemoRack registers the window classes, makes the frame
// and stacks two DemoUnit panels in it; the test then shows the splash, lets its time run out,
// opens the about box, switches one unit off and closes the frame. Messages are pumped before the
// frame, splash and one-unit screenshots, so that painting is done. Requests such as closing a
// unit or the splash reach the rack through DemoRack::WndProc.
constexpr char kFrameClass[] = "QRAKDEMO";
constexpr UINT kPhotographAbout = WM_USER + 70;
// Shares the number range of UM_TOGGLEUNIT with the real units, so it must stay clear of 0 and 1.
constexpr WORD kSplashUnit = 5;

class DemoUnit : public RackUnit {
public:
    DemoUnit(HINSTANCE instance, LPCSTR templateName, LPCSTR name, WORD index)
        : RackUnit(instance)
        , m_name(name)
        , m_index(index)
    {
        m_templateName = templateName;
        // Has to happen before the unit is opened, because Proc looks the object up here. The
        // index is not checked and must be 0 or 1.
        s_units[index] = this;
    }

    // Each unit needs a procedure address of its own, since that is all that tells the units
    // apart. A third unit would need another instance of Proc and a larger s_units.
    DLGPROC DialogProcAddress() override { return m_index == 0 ? Proc<0> : Proc<1>; }
    LPCSTR Name() override { return m_name; }
    WORD Index() override { return m_index; }

private:
    template <int N>
    static BOOL Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        DemoUnit* unit = s_units[N];
        // Painting is answered here so that PaintBorder gets the DC; BeginPaint also validates the
        // area, without which WM_PAINT would keep coming. Other messages go to the base class.
        if (msg == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            unit->PaintBorder(hwnd, dc);
            EndPaint(hwnd, &paint);
            return 1;
        }
        return unit->BaseDlgProc(hwnd, msg, wParam, lParam);
    }

    static inline std::array<DemoUnit*, 2> s_units {};
    LPCSTR m_name;
    WORD m_index;
};

// The application object and its frame window in one: units stacked top to bottom, Power toggles a
// unit, the splash is closed through UM_TOGGLEUNIT 5.
class DemoRack : public RackFrameApp, public ObjectWindow {
public:
    explicit DemoRack(HINSTANCE instance)
        : RackFrameApp("Brisanta", "BRISANTA.HLP")
        , m_instance(instance)
        , m_cache(instance)
        , m_about(m_cache, kSplashUnit)
    {
        m_units[0] = std::make_unique<DemoUnit>(instance, "PLAYER", "MIDI Player", 0);
        m_units[1] = std::make_unique<DemoUnit>(instance, "MIXER", "Mixer", 1);
    }

    BOOL RegisterClasses() override
    {
        // The && stops at the first failure. In the background argument the colour index is raised
        // by one, as Windows expects, so that index 0 is not mistaken for no brush.
        return RegisterObjectClass(kFrameClass, 0, LoadIcon(m_instance, "RAK"), LoadCursor(HINSTANCE(), IDC_ARROW),
                   HBRUSH(COLOR_BTNFACE + 1), nullptr, 0, 0)
            && RegisterQorDlgClass(m_instance);
    }

    BOOL CreateFrame(LPCSTR, int showCommand) override
    {
        // The height of 100 is provisional; FitFrame replaces it once the units' heights are
        // known.
        HWND frame = Create(kFrameClass, "Brisanta", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 40, 30,
            400, 100, HWND(), HMENU(), nullptr);
        if (!frame)
            return FALSE;
        // Must come before FitFrame, which asks Frame() for the window.
        SetFrame(frame);
        int top = 0;
        for (int i = 0; i < 2; ++i) {
            // A unit that fails to open is reported and skipped. Since top is then unchanged, the
            // next unit takes its place without a gap, and the frame still comes up.
            if (!m_units[i]->Open(frame, top)) {
                ReportOpenFailure(i);
                continue;
            }
            RECT r;
            m_units[i]->GetRect(&r);
            top = r.bottom;
        }
        FitFrame(top);
        ShowWindow(frame, showCommand);
        UpdateWindow(frame);
        return TRUE;
    }

    BOOL QueryClose() override { return TRUE; }
    // The number is used as an index without a check, so callers have to sort out the splash's 5
    // first, as OnToggle does.
    RackUnit* Unit(int number) override { return m_units[static_cast<size_t>(number)].get(); }

    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case UM_TOGGLEUNIT:
            OnToggle(wParam, lParam);
            return 0;
        case kPhotographAbout:
            // Inside the about box's modal loop.
            PhotographAndPressOk();
            return 0;
        case WM_CLOSE:
            return OnClose();
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    AboutBox& About() { return m_about; }
    HINSTANCE Instance() const { return m_instance; }
    bool aboutPhotographed = false;

private:
    void FitFrame(int clientHeight)
    {
        RECT r { 0, 0, 400, clientHeight };
        // Grows the client area by the frame and caption; FALSE says there is no menu bar. The
        // left and top may turn negative, hence the differences below.
        AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLong(Frame(), GWL_STYLE)), FALSE);
        SetWindowPos(Frame(), HWND(), 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    }

    void OnToggle(WPARAM unit, LPARAM lParam)
    {
        // Has to be tested before Unit is called, because 5 lies outside the two-element array.
        if (unit == kSplashUnit) {
            m_about.CloseSplash(HWND(LOWORD(static_cast<uint64_t>(lParam))));
            return;
        }
        RackUnit* toggled = Unit(unit);
        // Closes an open unit; for a closed one the message has no effect.
        if (toggled->IsOpen())
            toggled->Close();
    }

    void PhotographAndPressOk()
    {
        // The focus is on a control inside the about box, so its parent is the box itself.
        HWND about = GetParent(GetFocus());
        aboutPhotographed = platform::SaveScreenshot(ScreenshotPath("rack-about.png").c_str());
        // Ends the modal loop, so the screenshot has to be taken before it.
        SendMessage(about, WM_COMMAND, IDOK, 0);
    }

    HINSTANCE m_instance;
    // Declared before m_about, which is constructed from it, and therefore also destroyed after
    // it.
    ResourceCache m_cache;
    AboutBox m_about;
    std::array<std::unique_ptr<DemoUnit>, 2> m_units;
};

TEST(RackDemoTest, TwoUnitsInAFrameTheSplashAndTheAboutBox)
{
    // Created first, so it outlives the rack and its windows.
    platform::testing::TestDesktop desktop;
    HINSTANCE module = LoadRackTestModule();
    ASSERT_TRUE(module);
    DemoRack rack(module);
    ASSERT_TRUE(rack.InitApplication());
    ASSERT_TRUE(rack.InitInstance("", SW_SHOWNORMAL));
    HWND frame = rack.Frame();
    EXPECT_TRUE(rack.Unit(0)->IsOpen());
    EXPECT_TRUE(rack.Unit(1)->IsOpen());
    RECT first, second;
    rack.Unit(0)->GetRect(&first);
    rack.Unit(1)->GetRect(&second);
    EXPECT_EQ(second.top, first.bottom) << "the second unit stands right below the first";
    PumpMessages();
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("rack-frame.png").c_str()));

    ASSERT_TRUE(rack.About().ShowSplash(frame, module));
    PumpMessages();
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("rack-splash.png").c_str()));
    // Moves the desktop's time on by the splash's full duration; the pump that follows lets the
    // closing message through.
    desktop.Advance(kSplashMs);
    PumpMessages();
    EXPECT_FALSE(rack.About().IsSplashUp());

    // Posted beforehand because Show does not return until the box is closed. The message waits in
    // the queue, and the box's own loop delivers it to the frame.
    PostMessage(frame, kPhotographAbout, 0, 0);
    rack.About().Show(frame, module);
    EXPECT_TRUE(rack.aboutPhotographed);

    // Power on the mixer unit: pressed and released.
    HWND power = GetDlgItem(rack.Unit(1)->Panel(), IDC_POWER);
    // Imitates the button's notification: the control's handle in the low word and the released
    // code in the high word.
    SendMessage(rack.Unit(1)->Panel(), WM_COMMAND, IDC_POWER, MAKELPARAM(power.value, kPowerReleased));
    PumpMessages();
    EXPECT_FALSE(rack.Unit(1)->IsOpen());
    EXPECT_TRUE(rack.Unit(0)->IsOpen());
    PumpMessages();
    EXPECT_TRUE(platform::SaveScreenshot(ScreenshotPath("rack-one-unit.png").c_str()));

    SendMessage(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame));
    MSG msg;
    // Closing the frame must have posted WM_QUIT. PM_REMOVE also takes it out of the queue, so it
    // cannot end a later loop on this thread.
    EXPECT_TRUE(PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD));
}

} // namespace
