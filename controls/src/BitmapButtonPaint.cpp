// The look of a "Bitmap Button": a frame-coloured border round the face, engraved strips, the lamp,
// the content shifted while pressed, the focus rectangle and the default frame.

#include "BitmapButton.h"

#include "EmbossedText.h"

#include "FramePainters.h"
#include "LibraryState.h"

#include "platform/Bitmaps.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"

namespace fadro {

namespace {

    // Paints a button from its window style and its state record, off screen when a buffer can be
    // had. PaintButton picks the target DC and hands it to PaintFace, which works from the outside
    // in: frame and face, lamp, strips, content, focus and default frames, and last the inversion.
    // LookOf settles the numbers that depend on style and state, and the helpers take them from
    // there. Lamp and strip pictures come from the record behind Buttons(), and nothing here
    // creates or frees them.
    constexpr COLORREF kGreyFace = RGB(128, 128, 128);

    struct Look {
        WORD style;
        int p; // 1 while pressed
        int s; // strip height
        // Thin strips read the shared pictures from one row further down.
        int t; // strip source row offset
        bool normal;
        bool latched;
        bool pressed;
    };

    Look LookOf(HWND hwnd, const BitmapButtonData& button)
    {
        Look look {};
        look.style = StyleOf(hwnd);
        look.pressed = button.flags & kPressed;
        look.latched = button.flags & kLatched;
        look.p = look.pressed ? 1 : 0;
        look.s = (look.style & PBNS_THINSTRIPS) ? 2 : 4;
        look.t = (look.style & PBNS_THINSTRIPS) ? 1 : 0;
        // Only a disabled window without PBNS_KEEPBITMAP gets the engraved content.
        look.normal = IsWindowEnabled(hwnd) || (look.style & PBNS_KEEPBITMAP);
        return look;
    }

    // The client rectangle with the left-edge and outer-frame adjustments.
    RECT FaceRect(HWND hwnd, WORD style)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        // Without PBNS_LEFTEDGE the left border falls at x = -1, outside the client area, so it is
        // not seen. A client 100 wide gives -1 to 100, and with PBNS_OUTERFRAME -1 to 99, since
        // the second step undoes the inward move on the left.
        if (!(style & PBNS_LEFTEDGE))
            --r.left;
        if (style & PBNS_OUTERFRAME) {
            InflateRect(&r, -1, -1);
            if (!(style & PBNS_LEFTEDGE))
                --r.left;
        }
        return r;
    }

    // Green wins over red, and blue is also the answer when no lamp bit is set, so PaintFace asks
    // HasLamp first.
    int LampSlot(WORD style)
    {
        if (style & PBNS_GREENLAMP)
            return kGreenLamp;
        if (style & PBNS_REDLAMP)
            return kRedLamp;
        return kBlueLamp;
    }

    bool HasLamp(WORD style)
    {
        return style & (PBNS_GREENLAMP | PBNS_REDLAMP | PBNS_BLUELAMP);
    }

    void CopyStrip(HDC dc, HDC source, HBITMAP strip, int x, int y, int w, int h, int sx, int sy)
    {
        if (!strip || h <= 0)
            return;
        // The strip is deselected again right after the copy, because GDI lets a bitmap be
        // selected into only one DC at a time and the buttons share it.
        const HBITMAP old = SelectObject(source, strip);
        if (!old)
            return;
        BitBlt(dc, x, y, w, h, source, sx, sy, SRCCOPY);
        SelectObject(source, old);
    }

    void PaintStrips(HDC dc, const RECT& r, const Look& look, const BitmapButtonData& button)
    {
        const ButtonPictures& pictures = Buttons();
        const HDC source = CreateCompatibleDC(dc);
        if (!source)
            return;
        // When BitBlt copies a monochrome bitmap to a colour DC, 1 bits take the background colour
        // and 0 bits the text colour. The colours must therefore be set before each copy, and they
        // are put back for the caller.
        const COLORREF oldBack = SetBkColor(dc, button.colours.face);
        const COLORREF oldText = SetTextColor(dc, button.colours.highlight);
        const int width = r.right - r.left;
        // Pressing makes the top strip one row taller and starts it one row higher and one column
        // further right in the picture. With s = 4 and t = 0 that is 4 rows from row 1 at rest,
        // and 5 rows from row 0 when pressed, the first of which is then covered by row 3.
        CopyStrip(dc, source, pictures.border, r.left, r.top, width, look.s + look.p, look.p, look.t + 1 - look.p);
        if (look.pressed)
            CopyStrip(dc, source, pictures.border, r.left, r.top, width, 1, 1, 3);
        SetTextColor(dc, button.colours.shadow);
        // The bottom strip shrinks instead: with s = 4 it fills the last 4 rows at rest and the
        // last 3 when pressed.
        CopyStrip(
            dc, source, pictures.bottom, r.left, r.bottom + look.p - look.s, width, look.s - look.p, look.p, look.t);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        DeleteDC(source);
    }

    void PaintBitmap(HDC dc, const RECT& r, const Look& look, const BitmapButtonData& button)
    {
        const HBITMAP shown = look.normal ? button.bitmap : DisabledCopy(dc, button.bitmap, button.colours);
        const SIZE size = BitmapSize(shown);
        const int shift = (look.style & PBNS_INVERT) ? 0 : look.p;
        const COLORREF oldBack = SetBkColor(dc, button.colours.face);
        const COLORREF oldText = SetTextColor(dc, button.colours.text);
        CopyBitmap(dc, shown, (r.left + r.right - size.cx) / 2 + shift, (r.top + r.bottom - size.cy) / 2 + shift);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        // A disabled copy belongs to this call and is deleted, while the button's own bitmap must
        // survive the paint.
        if (shown != button.bitmap && shown)
            DeleteObject(shown);
    }

    void PaintText(HWND hwnd, HDC dc, RECT r, const Look& look, const BitmapButtonData& button)
    {
        if (!(look.style & PBNS_INVERT))
            OffsetRect(&r, look.p, look.p);
        // The disabled look outranks PBNS_FLATTEXT.
        const TextLook text = !look.normal ? TextLook::Engraved
            : (look.style & PBNS_FLATTEXT) ? TextLook::Flat
                                           : TextLook::Embossed;
        DrawControlText(hwnd, dc, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, button.font, button.colours, text);
    }

    void PaintFace(HWND hwnd, HDC dc, const BitmapButtonData& button)
    {
        const Look look = LookOf(hwnd, button);
        const ButtonPictures& pictures = Buttons();
        RECT r;
        GetClientRect(hwnd, &r);
        // These are the steps of FaceRect, repeated because the outer frame is drawn between them.
        // The two must agree, or the default frame and the inversion no longer fit the border.
        if (!(look.style & PBNS_LEFTEDGE))
            --r.left;
        if (look.style & PBNS_OUTERFRAME) {
            FRAMEDRAWEXT(dc, FRF_THIN, button.colours.highlight, button.colours.shadow, 0, &r);
            InflateRect(&r, -1, -1);
            if (!(look.style & PBNS_LEFTEDGE))
                --r.left;
        }
        const HPEN framePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
        const HBRUSH faceBrush = CreateSolidBrush(button.colours.face);
        const HPEN oldPen = SelectObject(dc, framePen);
        const HBRUSH oldBrush = SelectObject(dc, faceBrush);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        // With the face filled, a hollow brush lets the later Rectangle of the default frame draw
        // its outline without wiping the content. oldBrush still holds the brush the DC came with.
        SelectObject(dc, HGDIOBJ(GetStockObject(NULL_BRUSH)));

        if (HasLamp(look.style)) {
            const int slot = LampSlot(look.style);
            const LampSlots& set = button.colours.face == kGreyFace ? pictures.greyLamps : pictures.lamps;
            // The lamp moves by half a strip height when pressed: 2 pixels with strips of 4, 1
            // with strips of 2.
            const int d = look.p * look.s / 2;
            CopyBitmap(dc, look.latched ? set.on[slot] : set.off[slot], r.right + d - pictures.lampSize.cx - 4,
                look.s + d + 2);
        }
        InflateRect(&r, -1, -1);
        if (!((look.style & PBNS_INVERT) && (look.latched || look.pressed)))
            PaintStrips(dc, r, look, button);
        // The content is centred in the width the lamp leaves free.
        if (HasLamp(look.style))
            r.right -= pictures.lampSize.cx + 4;
        if (button.bitmap)
            PaintBitmap(dc, r, look, button);
        else
            PaintText(hwnd, dc, r, look, button);

        if (look.style & PBNS_FOCUSABLE) {
            if (GetFocus() == hwnd)
                DrawButtonFocus(hwnd, dc, button);
            if ((look.style & PBNS_DEFAULT) && !(look.style & PBNS_NODEFFRAME)) {
                RECT inner = FaceRect(hwnd, look.style);
                InflateRect(&inner, -1, -1);
                Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
            }
        }
        // Comes last so that content and focus rectangle are inverted too. The border keeps its
        // colour, as the rectangle lies one pixel inside it.
        if ((look.style & PBNS_INVERT) && (look.latched || look.pressed)) {
            RECT inverted = FaceRect(hwnd, look.style);
            InflateRect(&inverted, -1, -1);
            InvertRect(dc, &inverted);
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(faceBrush);
        DeleteObject(framePen);
    }

} // namespace

// DrawFocusRect works by XOR, so a second call with the same geometry removes the first. kPressed
// shifts the rectangle, so one on screen has to be removed before that flag changes. A 60 by 30
// client with thick strips and no outer frame gives 2 to 57 across and 4 to 26 down.
void DrawButtonFocus(HWND hwnd, HDC dc, const BitmapButtonData& button)
{
    const WORD style = StyleOf(hwnd);
    if (!(style & PBNS_FOCUSABLE))
        return;
    RECT r;
    GetClientRect(hwnd, &r);
    InflateRect(&r, -2, (style & PBNS_THINSTRIPS) ? -3 : -4);
    --r.right;
    if (style & PBNS_OUTERFRAME)
        InflateRect(&r, -1, -1);
    if (button.flags & kPressed)
        OffsetRect(&r, 1, 1);
    DrawFocusRect(dc, &r);
}

void PaintButton(HWND hwnd, HDC dc, const BitmapButtonData& button)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const HDC memory = CreateCompatibleDC(dc);
    // Made from the target DC, because a new memory DC holds a monochrome bitmap and would yield a
    // buffer without colour. If a step fails, old ends up null and the face is painted straight to
    // dc.
    const HBITMAP buffer = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : HBITMAP();
    const HBITMAP old = buffer ? HBITMAP(SelectObject(memory, buffer)) : HBITMAP();
    if (!old) {
        PaintFace(hwnd, dc, button);
    } else {
        PaintFace(hwnd, memory, button);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    if (buffer)
        DeleteObject(buffer);
    if (memory)
        DeleteDC(memory);
}

// The caller owns the result and must delete it. Null comes back for a bitmap of zero width, or
// when a DC or the copy cannot be made, after releasing whatever was obtained.
HBITMAP DisabledCopy(HDC dc, HBITMAP bitmap, const ControlColours& colours)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx == 0)
        return {};
    const HDC source = CreateCompatibleDC(dc);
    const HDC target = CreateCompatibleDC(dc);
    const HBITMAP copy = CreateCompatibleBitmap(dc, size.cx, size.cy);
    if (!source || !target || !copy) {
        if (copy)
            DeleteObject(copy);
        if (source)
            DeleteDC(source);
        if (target)
            DeleteDC(target);
        return {};
    }
    const HBITMAP oldSource = SelectObject(source, bitmap);
    const HBITMAP oldTarget = SelectObject(target, copy);
    // The top left pixel defines the background; a pixel of another colour counts as foreground.
    const COLORREF background = GetPixel(source, 0, 0);
    const auto foreground
        = [&](int x, int y) { return x < size.cx && y < size.cy && GetPixel(source, x, y) != background; };
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const bool fore = GetPixel(source, x, y) != background;
            const bool outside = x + 1 >= size.cx || y + 1 >= size.cy;
            COLORREF c = colours.face;
            // Each pixel is compared with its lower right neighbour. A single foreground pixel at
            // (3, 3) becomes highlight because (4, 4) is background, and (2, 2) becomes shadow
            // because (3, 3) is foreground. The inside of a larger shape turns into plain face
            // colour, leaving only its edges.
            if (fore && (outside || !foreground(x + 1, y + 1)))
                c = colours.highlight;
            else if (!fore && !outside && foreground(x + 1, y + 1))
                c = colours.shadow;
            SetPixel(target, x, y, c);
        }
    }
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    return copy;
}

} // namespace fadro
