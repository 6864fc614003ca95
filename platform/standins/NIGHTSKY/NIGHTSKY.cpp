// A plain screen saver for the desktop's Windows folder: "/s" covers the screen with a night sky,
// hiding the pointer, until the mouse moves or a key or button is pressed; "/c" says it has nothing
// to set.

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cstring>

namespace {

constexpr const char* kClass = "NightSkyClass";
constexpr const char* kCaption = "Night Sky";
constexpr int kStars = 120;

POINT g_startCursor;

void PaintSky(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    // The same sky every time: a small linear congruential walk over the screen.
    uint32_t seed = 12345;
    for (int i = 0; i < kStars; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 8) % static_cast<uint32_t>(all.right + 1));
        seed = seed * 1103515245u + 12345u;
        int y = static_cast<int>((seed >> 8) % static_cast<uint32_t>(all.bottom + 1));
        COLORREF colour = i % 7 == 0 ? RGB(255, 255, 160) : RGB(255, 255, 255);
        SetPixel(dc, x, y, colour);
        if (i % 11 == 0) {
            SetPixel(dc, x + 1, y, colour);
            SetPixel(dc, x, y + 1, colour);
            SetPixel(dc, x + 1, y + 1, colour);
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT SkyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        PaintSky(hwnd);
        return 0;
    case WM_MOUSEMOVE: {
        POINT now;
        GetCursorPos(&now);
        if (now.x == g_startCursor.x && now.y == g_startCursor.y)
            return 0;
        DestroyWindow(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int RunSaver(HINSTANCE instance)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = &SkyProc;
    wc.hInstance = instance;
    wc.hbrBackground = GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = kClass;
    if (!RegisterClass(&wc))
        return 0;
    GetCursorPos(&g_startCursor);
    HWND sky = CreateWindowEx(WS_EX_TOPMOST, kClass, kCaption, WS_POPUP | WS_VISIBLE, 0, 0,
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), HWND(), HMENU(), instance, nullptr);
    if (!sky)
        return 0;
    SetActiveWindow(sky);
    // No pointer over the stars while the sky is up.
    ShowCursor(FALSE);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ShowCursor(TRUE);
    return 0;
}

} // namespace

QOR_PUBLIC int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int)
{
    if (previous || !commandLine)
        return 0;
    if (std::strcmp(commandLine, "/s") == 0 || std::strcmp(commandLine, "/S") == 0)
        return RunSaver(instance);
    if (std::strcmp(commandLine, "/c") == 0 || std::strcmp(commandLine, "/C") == 0)
        MessageBox(HWND(), "This screen saver has no options you can set.", kCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
}
