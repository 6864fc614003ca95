/*
 * Loads, draws and frees the lamp bitmaps kept in a caller's LampSlots. LoadLamps fills empty
 * slots and tells the caller whether it did, so repeated calls cost nothing. CopyBitmap draws a
 * bitmap at its own size, which BitmapSize reads from the handle, and DeleteLamps empties the
 * slots so that a later LoadLamps starts afresh.
 */
#include "Lamps.h"

#include "platform/Bitmaps.h"

namespace fadro {

namespace {

    constexpr const char* kOnNames[] = { "BMPGRON", "BMPRDON", "BMPBUON" };
    constexpr const char* kOffNames[] = { "BMPGROFF", "BMPRDOFF", "BMPBUOFF" };

} // namespace

bool LoadLamps(HINSTANCE instance, bool colour, LampColour which, LampSlots& slots, HBITMAP& loaded)
{
    if (colour) {
        if (slots.on[which])
            return false;
        slots.on[which] = LoadBitmap(instance, kOnNames[which]);
        slots.off[which] = LoadBitmap(instance, kOffNames[which]);
        loaded = slots.on[which];
        return true;
    }
    // The loop below fills every slot at once, so the green one answers for all three.
    if (slots.on[kGreenLamp])
        return false;
    const HBITMAP on = LoadBitmap(instance, "BMPBKON");
    const HBITMAP off = LoadBitmap(instance, "BMPBKOFF");
    for (int i = 0; i < 3; ++i) {
        slots.on[i] = on;
        slots.off[i] = off;
    }
    loaded = on;
    return true;
}

void DeleteLamps(LampSlots& slots)
{
    HBITMAP deleted[6] {};
    int count = 0;
    for (HBITMAP* row : { slots.on, slots.off }) {
        for (int i = 0; i < 3; ++i) {
            const HBITMAP bitmap = row[i];
            row[i] = {};
            bool seen = false;
            for (int k = 0; k < count; ++k)
                seen = seen || deleted[k] == bitmap;
            // After a monochrome load the six slots hold two distinct handles, so only two
            // deletions happen.
            if (bitmap && !seen) {
                DeleteObject(bitmap);
                deleted[count++] = bitmap;
            }
        }
    }
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info {};
    if (!bitmap || GetObject(bitmap, sizeof info, &info) == 0)
        return SIZE { 0, 0 };
    return SIZE { info.bmWidth, info.bmHeight };
}

void CopyBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    if (!bitmap)
        return;
    const HDC source = CreateCompatibleDC(dc);
    if (!source)
        return;
    const HBITMAP old = SelectObject(source, bitmap);
    // A null result means the bitmap could not be selected, and there is nothing to draw or put
    // back.
    if (old) {
        const SIZE size = BitmapSize(bitmap);
        BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
    }
    DeleteDC(source);
}

} // namespace fadro
