// "LED NUMBER": one or two seven-segment digits, green or red, of the signed number in window word 0.

#include "Lamps.h"
#include "LibraryState.h"
#include "WindowProcedures.h"

#include "controls/Fadro.h"
#include "platform/Bitmaps.h"
#include "platform/Painting.h"
#include "platform/Resources.h"

namespace fadro {

namespace {

    // The digit is added to the base: green 7 is resource 17, red 7 is resource 27.
    constexpr int kGreenBase = 10;
    constexpr int kRedBase = 20;

    struct Pictures {
        int first = -1; // resource number, or a kBlank / kError marker
        // -1 here means that there is no second picture, which Paint tests for.
        int second = -1;
    };
    constexpr int kBlank = -2;
    constexpr int kError = -3;

    // Turns the number into one or two pictures. With the red base, 47 gives 24 and 27; with the
    // green base, 5 gives 10 and 15, so a leading zero is shown. A number outside the range gives
    // the error picture alone.
    Pictures Choose(int16_t n, bool oneDigit, int base)
    {
        // Tested before the ranges, since -1 would otherwise count as an error.
        if (n == -1)
            return { kBlank };
        if (oneDigit)
            return n >= 0 && n <= 9 ? Pictures { base + n } : Pictures { kError };
        if (n >= 0 && n <= 99)
            return { base + n / 10, base + n % 10 };
        return { kError };
    }

    // Loads a fresh bitmap on each call, which the caller deletes.
    HBITMAP LoadPicture(int which, bool red)
    {
        const HINSTANCE instance = InstanceOf(ControlClass::LedNumber);
        if (which == kBlank)
            return LoadBitmap(instance, red ? "LENOFF_R" : "LENOFF");
        if (which == kError)
            return LoadBitmap(instance, red ? "LENERR_R" : "LENERR");
        return LoadBitmap(instance, MAKEINTRESOURCE(which));
    }

    void Paint(HWND hwnd)
    {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        const WORD style = StyleOf(hwnd);
        const bool red = style & LENS_RED;
        // The cast restores the sign: a stored 0xFFFF becomes -1, the blank display.
        const auto n = static_cast<int16_t>(GetWindowWord(hwnd, 0));
        const Pictures pictures = Choose(n, style & LENS_ONEDIGIT, red ? kRedBase : kGreenBase);
        RECT client;
        GetClientRect(hwnd, &client);
        const HBITMAP first = LoadPicture(pictures.first, red);
        const SIZE size = BitmapSize(first);
        const int y = (client.bottom - size.cy) / 2;
        // Two places stand around the middle with a gap of 3. In a client area 60 wide with
        // pictures 20 wide, the first covers 8 to 27 and the second starts at 31. A blank or error
        // picture of a two-digit control takes the first place.
        const int x = (style & LENS_ONEDIGIT) ? (client.right - size.cx) / 2 : client.right / 2 - size.cx - 2;
        CopyBitmap(dc, first, x, y);
        if (first)
            DeleteObject(first);
        if (pictures.second != -1) {
            const HBITMAP second = LoadPicture(pictures.second, red);
            CopyBitmap(dc, second, x + size.cx + 3, y);
            if (second)
                DeleteObject(second);
        } else if (!(style & LENS_ONEDIGIT)) {
            // The change is painted without erasing: a picture shown alone must clear the second place.
            const RECT place { x + size.cx + 3, y, x + 2 * size.cx + 3, y + size.cy };
            FillRect(dc, &place, HBRUSH(GetStockObject(BLACK_BRUSH)));
        }
        EndPaint(hwnd, &ps);
    }

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT LENWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case CM_SETDIGITS: {
        // The cast lets a former -1 return as -1 and not as 65535.
        const auto previous = static_cast<int16_t>(SetWindowWord(hwnd, 0, wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return previous;
    }
    case CM_SETTEXTCOLOR:
        return SetLedColour(hwnd, LENS_RED, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
