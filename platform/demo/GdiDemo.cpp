// A look at the window system: an overlapped window with a caption, a child window that changes
// colour when clicked, and shapes and text painted through the GDI. It writes a screenshot once
// everything is painted; with a display it then stays until its window is closed, or for
// QOR_DEMO_SECONDS seconds when that is set.

#include "display/DisplaySession.h"
#include "kernel/Desktop.h"
#include "platform/Bitmaps.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Two window procedures do the drawing and main drives them: it registers both classes, creates
// the parent and its child, forces a first paint, saves the screenshot and then either pumps
// messages or tears the window down. Painting happens inside WM_PAINT, so state changes invalidate
// a window instead of drawing directly. Closing the window and the timer both end in WM_DESTROY,
// whose quit message stops the loop.
constexpr UINT kQuitTimer = 1;
// Flipped by a click and read at the next WM_PAINT of the child; as a global it would be shared by
// every window of that class.
bool g_childLit = false;

// Keeps the DC's first pen and brush so they can be put back before the created objects are
// deleted, since GDI objects must not be deleted while selected.
void PaintShapes(HDC dc)
{
    HPEN red = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc, red);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Ellipse(dc, 20, 20, 140, 100);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    SelectObject(dc, hatch);
    Rectangle(dc, 160, 20, 280, 100);
    // The points run from tip to tip, so the edges cross and enclose a pentagon in the middle.
    // WINDING fills that centre too; ALTERNATE would leave it empty.
    const POINT star[5] = { { 350, 18 }, { 380, 100 }, { 305, 48 }, { 395, 48 }, { 320, 100 } };
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    // The left ends step down while the right ends step up and outwards, so the lines cross: i = 0
    // runs from (20,120) to (140,150), i = 7 from (20,148) to (210,122).
    for (int i = 0; i < 8; ++i) {
        MoveTo(dc, 20, 120 + i * 4);
        LineTo(dc, 140 + i * 10, 150 - i * 4);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    DeleteObject(yellow);
    DeleteObject(hatch);
}

// The TextOut lengths are counted by hand, so changing a string means changing its number as well.
void PaintText(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 20, 170, "System font: the quick brown fox", 32);
    // A negative height asks for the character height without internal leading, here 12 units.
    HFONT helv = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
    HFONT courier = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Courier");
    HGDIOBJ old = SelectObject(dc, helv);
    SetTextColor(dc, RGB(0, 0, 128));
    TextOut(dc, 20, 192, "Helv 12: jumps over the lazy dog 0123456789", 43);
    SelectObject(dc, courier);
    SetTextColor(dc, RGB(128, 0, 0));
    TextOut(dc, 20, 210, "Courier 12: fixed pitch", 23);
    SelectObject(dc, old);
    RECT box { 300, 120, 440, 160 };
    // OPAQUE fills the character cells with the background colour, which is set to the same light
    // grey as the box so that no seam shows.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(192, 192, 192));
    SetTextColor(dc, 0);
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // The length -1 means the text ends at its null; the ampersand underlines the C, and
    // DT_VCENTER needs DT_SINGLELINE to work.
    DrawText(dc, "&Centred", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawFocusRect(dc, &box);
    DrawIcon(dc, 400, 190, LoadIcon({}, IDI_EXCLAMATION));
    DeleteObject(helv);
    DeleteObject(courier);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        HDC dc = BeginPaint(hwnd, &ps);
        PaintShapes(dc);
        PaintText(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kQuitTimer)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        g_childLit = !g_childLit;
        // Leaves the repaint to a later WM_PAINT, which picks colour and caption from the flipped
        // flag.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // The child's class has no background brush, so this fill has to cover the whole client
        // area.
        HBRUSH fill = CreateSolidBrush(g_childLit ? RGB(0, 200, 0) : RGB(0, 96, 160));
        FillRect(dc, &client, fill);
        DeleteObject(fill);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawText(dc, g_childLit ? "Clicked!" : "Click me", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

bool Register(const char* name, WNDPROC proc, HBRUSH background)
{
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor({}, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

} // namespace

int main()
{
    platform::Desktop desktop(platform::DesktopOptions {});
    desktop.AttachCurrentThread("GDIDEMO");
    platform::display::DisplaySession display(desktop);
    int exitCode = 0;
    if (!Register("DemoMain", MainProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)))
        || !Register("DemoChild", ChildProc, {})) {
        std::fprintf(stderr, "gdidemo: cannot register the window classes\n");
        exitCode = 1;
    } else {
        // WS_CLIPCHILDREN keeps the parent's painting out of the area the child covers.
        HWND main = CreateWindow("DemoMain", "GDI demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, 480, 330, {},
            {}, {}, nullptr);
        // For a child window the menu argument carries its control id, here 1.
        CreateWindow("DemoChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 180, 90, 60, main, HMENU(1), {}, nullptr);
        ShowWindow(main, SW_SHOW);
        // Sends WM_PAINT straight to the window procedure, so the parent is drawn before the
        // screenshot although no message loop runs yet.
        UpdateWindow(main);
        if (!platform::SaveScreenshot(QOR_DEMO_SCREENSHOT))
            exitCode = 1;
        else
            std::printf("gdidemo: screenshot in %s\n", QOR_DEMO_SCREENSHOT);
        const char* seconds = std::getenv("QOR_DEMO_SECONDS");
        if (platform::display::DisplaySession::DisplayAvailable()) {
            // The timer counts in milliseconds, so "5" becomes 5000; when the variable is unset or
            // empty no timer starts.
            if (seconds && *seconds)
                SetTimer(main, kQuitTimer, static_cast<UINT>(std::atoi(seconds) * 1000), nullptr);
            MSG msg;
            // GetMessage returns 0 on WM_QUIT, which ends the loop.
            while (GetMessage(&msg, {}, 0, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        } else {
            // With no display nobody could close the window, so it is destroyed at once and the
            // loop is skipped.
            DestroyWindow(main);
        }
    }
    desktop.Shutdown();
    desktop.DetachCurrentThread();
    return exitCode;
}
