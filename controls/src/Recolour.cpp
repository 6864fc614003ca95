// Recolouring a client's bitmap in place: the light-grey background of a button picture to the
// button's face colour.

#include "BitmapButton.h"
#include "ControlRecord.h"
#include "FramePainters.h"

#include "platform/Bitmaps.h"
#include "platform/Painting.h"

namespace {

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
// The brush where the source is 1, the destination elsewhere.
constexpr DWORD kBrushWhereSourceSet = 0x00E20746;

} // namespace

// Builds a mask of the pixels that equal `from`, then paints `to` through it. Returns 0 only
// without a screen DC; 1 does not prove a change, since a monochrome bitmap, or one that cannot be
// selected because another DC holds it, is left as it was.
extern "C" WORD CHANGEBITMAPCOLOR(HBITMAP bitmap, COLORREF from, COLORREF to)
{
    const HDC screen = GetDC(HWND());
    if (!screen)
        return 0;
    const HDC memory = CreateCompatibleDC(screen);
    BITMAP info {};
    GetObject(bitmap, sizeof info, &info);
    const bool monochrome = info.bmPlanes == 1 && info.bmBitsPixel == 1;
    const HBITMAP oldMemory = memory ? HBITMAP(SelectObject(memory, bitmap)) : HBITMAP();
    if (oldMemory && !monochrome) {
        const HBITMAP mask = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
        const HDC maskDc = mask ? CreateCompatibleDC(screen) : HDC();
        const HBITMAP oldMask = maskDc ? HBITMAP(SelectObject(maskDc, mask)) : HBITMAP();
        if (oldMask) {
            SetBkColor(memory, from);
            // Copying from colour to monochrome turns pixels of the background colour into 1 and
            // all others into 0, so `from` has to be set as the background first.
            BitBlt(maskDc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
            const HBRUSH brush = CreateSolidBrush(to);
            const HBRUSH oldBrush = SelectObject(memory, brush);
            // On the way back the mask's 1 bits become white and its 0 bits black. The raster
            // operation needs these full patterns to choose cleanly between brush and old pixel.
            SetBkColor(memory, RGB(255, 255, 255));
            SetTextColor(memory, RGB(0, 0, 0));
            BitBlt(memory, 0, 0, info.bmWidth, info.bmHeight, maskDc, 0, 0, kBrushWhereSourceSet);
            SelectObject(memory, oldBrush);
            DeleteObject(brush);
            SelectObject(maskDc, oldMask);
        }
        if (maskDc)
            DeleteDC(maskDc);
        if (mask)
            DeleteObject(mask);
    }
    // Takes the bitmap out of the DC, so that the caller can select it elsewhere.
    if (oldMemory)
        SelectObject(memory, oldMemory);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(HWND(), screen);
    return 1;
}

// Changes the caller's bitmap itself. Once the light grey has been replaced, a later call for
// another face colour finds none left to replace, so the picture has to be loaded afresh for that.
extern "C" void FIXBITMAPCOLORS(HWND button, HBITMAP bitmap)
{
    const fadro::BitmapButtonData* data = fadro::RecordOf<fadro::BitmapButtonData>(button);
    if (data && data->colours.face != kLightGrey)
        CHANGEBITMAPCOLOR(bitmap, kLightGrey, data->colours.face);
}
