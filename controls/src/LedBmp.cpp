// "LED BMP": the caller's monochrome picture as a lit or unlit green or red lamp on black.

#include "Lamps.h"
#include "LibraryState.h"
#include "WindowProcedures.h"

#include "controls/Fadro.h"
#include "platform/Bitmaps.h"
#include "platform/Painting.h"

namespace fadro {

namespace {

    // Byte offsets into the window's extra bytes: two words, which is why the class is registered
    // with 4 of them.
    constexpr int kBitmapWord = 0;
    constexpr int kLitWord = 2;
    constexpr int kMaskSize = 32;

    COLORREF LampColour(bool red, bool lit)
    {
        if (red)
            return lit ? RGB(255, 0, 0) : RGB(127, 0, 0);
        return lit ? RGB(0, 255, 0) : RGB(0, 127, 0);
    }

    // The unlit pattern over the picture's area in whole tiles: the first always, the others only when
    // they lie wholly inside.
    void Darken(HDC dc, SIZE size)
    {
        const HBITMAP mask = LoadBitmap(InstanceOf(ControlClass::LedBmp), "LEBMASK");
        if (!mask)
            return;
        const HDC source = CreateCompatibleDC(dc);
        const HBITMAP old = source ? HBITMAP(SelectObject(source, mask)) : HBITMAP();
        if (old) {
            // A picture 70 wide gets tiles at x = 0 and 32; the one at 64 would end at 96, so the
            // last 6 columns keep their plain colour. A picture 20 wide still gets the first tile,
            // all 32 pixels of it.
            for (int y = 0; y == 0 || y + kMaskSize <= size.cy; y += kMaskSize)
                for (int x = 0; x == 0 || x + kMaskSize <= size.cx; x += kMaskSize)
                    BitBlt(dc, x, y, kMaskSize, kMaskSize, source, 0, 0, SRCAND);
            // The mask has to leave the DC before DeleteObject below can free it.
            SelectObject(source, old);
        }
        if (source)
            DeleteDC(source);
        DeleteObject(mask);
    }

    void Paint(HWND hwnd)
    {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        const HBITMAP bitmap(GetWindowWord(hwnd, kBitmapWord));
        const HDC source = bitmap ? CreateCompatibleDC(dc) : HDC();
        // Each step depends on the one before, so `old` is set only when there is a bitmap, a
        // memory DC and a successful selection. BeginPaint and EndPaint stay paired in every case.
        const HBITMAP old = source ? HBITMAP(SelectObject(source, bitmap)) : HBITMAP();
        if (old) {
            const WORD style = StyleOf(hwnd);
            const bool lit = GetWindowWord(hwnd, kLitWord) != 0;
            const SIZE size = BitmapSize(bitmap);
            if (Library().colour) {
                const int oldMode = SetBkMode(dc, TRANSPARENT);
                // Blitting a monochrome bitmap to a colour DC turns its 0 bits into the text
                // colour and its 1 bits into the background colour. The picture's 0 bits therefore
                // become the lamp and its 1 bits black.
                const COLORREF oldText = SetTextColor(dc, LampColour(style & LEBS_RED, lit));
                const COLORREF oldBack = SetBkColor(dc, RGB(0, 0, 0));
                // SRCPAINT ORs into what is there, so it needs the black class background erased
                // first: a dim 127 over an old 255 would stay 255. That is why the messages below
                // invalidate with TRUE.
                BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCPAINT);
                if (!lit && (style & LEBS_OFFPATTERN))
                    Darken(dc, size);
                SetBkColor(dc, oldBack);
                SetTextColor(dc, oldText);
                SetBkMode(dc, oldMode);
            } else {
                // MERGEPAINT ORs the inverted picture onto the black ground, so 0 bits light up
                // here as well; unlit, the area is simply black.
                BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, lit ? MERGEPAINT : BLACKNESS);
            }
            SelectObject(source, old);
        }
        if (source)
            DeleteDC(source);
        EndPaint(hwnd, &ps);
    }

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT LEBWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        // Extra bytes start as zero, so the lamp must be lit explicitly, while the bitmap stays
        // null and nothing is drawn until CM_SETBITMAP.
        SetWindowWord(hwnd, kLitWord, 1);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case CM_SETBITMAP: {
        // The former handle goes back to the sender; the control does not delete it.
        const WORD previous = SetWindowWord(hwnd, kBitmapWord, wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case CM_SETLIGHT: {
        const WORD previous = SetWindowWord(hwnd, kLitWord, wParam ? 1 : 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case CM_SETTEXTCOLOR:
        return SetLedColour(hwnd, LEBS_RED, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
