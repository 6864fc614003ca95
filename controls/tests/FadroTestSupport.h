#pragma once
// What the control tests share: a fresh desktop with FADRO loaded and its painters bound, a parent
// window that writes down every notification and whether it came sent or posted, a pump for the
// test task's queue, and the screen's pixels in a control's client coordinates.

#include "controls/Fadro.h"
#include "controls/FadroImports.h"
#include "platform/Bitmaps.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Text.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fadro_test {

// "sent 7 1": control 7 sent notification 1; "posted 7 1" the same posted.
inline std::string Sent(int id, WORD code)
{
    return "sent " + std::to_string(id) + " " + std::to_string(code);
}
// The dialog message a default button sends its parent at creation.
inline constexpr UINT kSetDefId = WM_USER + 1;

inline std::string Posted(int id, WORD code)
{
    return "posted " + std::to_string(id) + " " + std::to_string(code);
}

class FadroTest : public ::testing::Test {
protected:
    static constexpr int kParentWidth = 400;
    static constexpr int kParentHeight = 300;

    explicit FadroTest(platform::testing::TestDesktopOptions options = {})
        : m_desktop(options)
    {
    }

    void SetUp() override
    {
        m_library = LoadLibrary(kFadroModule);
        ASSERT_GE(m_library.value, 32) << "FADRO must load";
        ASSERT_TRUE(BindFadroImports(m_library));
        Current() = this;
        WNDCLASS wc {};
        wc.lpfnWndProc = &ParentProc;
        wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        wc.lpszClassName = "FadroTestParent";
        RegisterClass(&wc);
        m_parent = CreateWindow("FadroTestParent", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kParentWidth,
            kParentHeight, HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_parent);
        Pump();
        m_log.clear();
    }

    void TearDown() override
    {
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
        Current() = nullptr;
    }

    // A control on the test's parent window, or on `parent` when one is given.
    HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 7, HWND parent = {})
    {
        HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent ? parent : m_parent,
            HMENU(id), HINSTANCE(), nullptr);
        Pump();
        return hwnd;
    }

    // Handles every waiting message; a notification taken from the queue is written down as posted.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
            if (msg.message == WM_COMMAND && msg.hwnd == m_parent) {
                m_log.push_back(Posted(msg.wParam, HIWORD(static_cast<uint64_t>(msg.lParam))));
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        UpdateWindow(m_parent);
    }

    // Moves virtual time on in small steps, handling the queue after each, as a message loop would.
    void Run(uint64_t ms, uint64_t stepMs = 10)
    {
        for (uint64_t done = 0; done < ms; done += stepMs) {
            m_desktop.Advance(std::min(stepMs, ms - done));
            Pump();
        }
    }

    std::vector<std::string> Take() { return std::exchange(m_log, {}); }

    // Mouse and keys sent straight to a control, with its client coordinates.
    static void Mouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0)
    {
        SendMessage(hwnd, msg, keys, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
    }
    static void KeyDown(HWND hwnd, UINT key) { SendMessage(hwnd, WM_KEYDOWN, key, 0); }
    static void KeyUp(HWND hwnd, UINT key) { SendMessage(hwnd, WM_KEYUP, key, 0); }

    // Input through the desktop, at screen points, as the user gives it.
    POINT ScreenPoint(HWND hwnd, int x, int y) const
    {
        POINT p { x, y };
        ClientToScreen(hwnd, &p);
        return p;
    }

    // A pixel of the screen at a point of the window's client area.
    static COLORREF Pixel(HWND hwnd, int x, int y)
    {
        POINT p { x, y };
        ClientToScreen(hwnd, &p);
        HDC screen = GetDC(HWND());
        const COLORREF c = GetPixel(screen, p.x, p.y);
        ReleaseDC(HWND(), screen);
        return c;
    }

    // How many pixels of the window's client area show the colour on the screen.
    static int CountPixels(HWND hwnd, COLORREF colour)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        int n = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                n += Pixel(hwnd, x, y) == colour ? 1 : 0;
        return n;
    }

    // A pixel of one of the library's own pictures as loaded.
    COLORREF PicturePixel(LPCSTR name, int x, int y) const
    {
        HBITMAP bitmap = LoadBitmap(m_library, name);
        HDC dc = CreateCompatibleDC(HDC());
        HBITMAP old = SelectObject(dc, bitmap);
        const COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return c;
    }

    SIZE PictureSize(LPCSTR name) const
    {
        HBITMAP bitmap = LoadBitmap(m_library, name);
        BITMAP info {};
        GetObject(bitmap, sizeof info, &info);
        DeleteObject(bitmap);
        return SIZE { info.bmWidth, info.bmHeight };
    }

    // True when the window's client area shows the picture with its top-left at (x, y).
    bool ShowsPicture(HWND hwnd, LPCSTR name, int x, int y) const
    {
        const SIZE size = PictureSize(name);
        if (size.cx == 0)
            return false;
        for (int py = 0; py < size.cy; ++py)
            for (int px = 0; px < size.cx; ++px)
                if (Pixel(hwnd, x + px, y + py) != PicturePixel(name, px, py))
                    return false;
        return true;
    }

    platform::testing::TestDesktop m_desktop;
    HINSTANCE m_library;
    HWND m_parent;
    std::vector<std::string> m_log;

private:
    static FadroTest*& Current()
    {
        static FadroTest* current = nullptr;
        return current;
    }

    static LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_COMMAND && Current())
            Current()->m_log.push_back(Sent(wParam, HIWORD(static_cast<uint64_t>(lParam))));
        if (msg == kSetDefId && Current())
            Current()->m_log.push_back("setdefid " + std::to_string(wParam));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
};

} // namespace fadro_test
