/*
 * Reads the screen back to check what is really painted. One check compares the pixels on show
 * with those after a full repaint and reports where they differ; the other walks the top-level
 * windows and returns the titles of those whose caption shows the active colour. Both judge by
 * pixels, so what they report is what a user would see.
 */
#include "platform/testing/ScreenCheck.h"

#include "platform/Bitmaps.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "platform/testing/TestDesktop.h"

#include <algorithm>
#include <sstream>

namespace platform::testing {

namespace {

std::vector<DWORD> ScreenPixels(int width, int height)
{
    HDC screen = GetDC(HWND());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // The bitmap leaves the DC before it is deleted, since a bitmap still selected into a DC
    // cannot be.
    SelectObject(memory, old);
    // One DWORD holds a pixel, which fits a screen of 32 bits a pixel.
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * sizeof(DWORD)), pixels.data());
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
    return pixels;
}

} // namespace

std::string StalePixels(TestDesktop& desktop)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // Paints still waiting are done first, so they do not count as stale.
    desktop.RunUntilIdle();
    const std::vector<DWORD> seen = ScreenPixels(width, height);
    InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
    desktop.RunUntilIdle();
    const std::vector<DWORD> fresh = ScreenPixels(width, height);
    size_t count = 0;
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: a lone pixel at (5, 3) gives {5,3,6,4}.
    RECT box { width, height, 0, 0 };
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] == fresh[i])
            continue;
        ++count;
        const int x = static_cast<int>(i % static_cast<size_t>(width));
        const int y = static_cast<int>(i / static_cast<size_t>(width));
        box = RECT { std::min(box.left, x), std::min(box.top, y), std::max<int>(box.right, x + 1),
            std::max<int>(box.bottom, y + 1) };
    }
    if (!count)
        return "";
    std::ostringstream text;
    text << count << " pixels in {" << box.left << "," << box.top << "," << box.right << "," << box.bottom << "}";
    return text.str();
}

std::vector<std::string> ActiveLookingTitles()
{
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    // A row inside the caption whatever the frame: a border, a dialog frame or a sizing band.
    const int row = GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    HDC screen = GetDC(HWND());
    std::vector<std::string> titles;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        // WS_CAPTION is two style bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared;
        // a border alone is no caption.
        if (!IsWindowVisible(h) || IsIconic(h) || (GetWindowLong(h, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
            continue;
        RECT r;
        GetWindowRect(h, &r);
        // One pixel of the active colour is enough, as text or buttons may cover others.
        // WindowFromPoint rules out stretches where another window lies on top.
        for (POINT p { r.left, r.top + row }; p.x < r.right; ++p.x) {
            if (WindowFromPoint(p) == h && GetPixel(screen, p.x, p.y) == active) {
                char caption[128] = "";
                GetWindowText(h, caption, sizeof caption);
                titles.emplace_back(caption);
                break;
            }
        }
    }
    ReleaseDC(HWND(), screen);
    return titles;
}

} // namespace platform::testing
