// What a "Num" shows: its value as a number, a time or with two decimals, or its text at the
// minimum, in a bevel beside its spin arrows, or drawn by its parent.

#include "NumField.h"

#include "FramePainters.h"
#include "Lamps.h"
#include "LibraryState.h"

#include "platform/Bitmaps.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Strings.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstring>

namespace fadro {

namespace {

    constexpr int kTextChars = 100;
    // These style bits are passed to the frame painter as they are, so the field's frame styles
    // must keep the same bit values as the FRF flags.
    constexpr WORD kBevelFlags = FRF_OUTLINE | FRF_RAISED | FRF_DOUBLE | FRF_THIN | FRF_DOUBLEOUTLINE | FRF_NOOUTER;
    constexpr COLORREF kFocusGrey = RGB(128, 128, 128);

    // NUMS_NOFRAME wins over NUMS_THINFRAME. The arrows, the text and the stored rectangle are all
    // placed from this width.
    int FrameWidth(WORD style)
    {
        if (style & NUMS_NOFRAME)
            return 0;
        return (style & NUMS_THINFRAME) ? 1 : 2;
    }

    // Lies one pixel inside the frame, or on the client edge when there is none. The null brush
    // keeps `Rectangle` from filling over the value, and the pen is taken out of the DC before it
    // is deleted.
    void FocusOutline(HWND hwnd, HDC dc, int f)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        if (f > 0)
            InflateRect(&r, -(f + 1), -(f + 1));
        const HPEN pen = Library().colour ? CreatePen(PS_SOLID, 1, kFocusGrey) : CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        const HPEN oldPen = pen ? HPEN(SelectObject(dc, pen)) : HPEN();
        const HBRUSH oldBrush = SelectObject(dc, HGDIOBJ(GetStockObject(NULL_BRUSH)));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        if (pen) {
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
    }

} // namespace

// The result can reach or exceed `size` when the text was cut, so callers must limit it before
// they use it as a count of characters in the buffer.
int ValueText(HWND hwnd, const NumData& field, char* text, int size)
{
    const WORD style = StyleOf(hwnd);
    const LONG v = field.value;
    if ((style & NUMS_TEXTATMIN) && v == field.min) {
        char stored[kTextChars] = "";
        // Asks the default procedure directly for the window's stored text; sending WM_GETTEXT to
        // the field would lead back into this function.
        DefWindowProc(hwnd, WM_GETTEXT, kTextChars, reinterpret_cast<LPARAM>(stored));
        return std::snprintf(text, static_cast<size_t>(size), "%s", stored[0] ? stored : "-");
    }
    // Both styles together must be tested before either alone. 12345 hundredths show as "2:03.45";
    // with NUMS_TIME alone 125 shows as "2:05", and with NUMS_HUNDREDTHS alone 1250 shows as
    // "12.50".
    if ((style & NUMS_TIME) && (style & NUMS_HUNDREDTHS)) {
        // The parts are 16-bit values, as the field always showed them.
        return std::snprintf(text, static_cast<size_t>(size), "%d:%02d.%02d", static_cast<int16_t>(v / 6000),
            static_cast<int16_t>((v % 6000) / 100), static_cast<int16_t>(v % 100));
    }
    if (style & NUMS_TIME)
        return std::snprintf(
            text, static_cast<size_t>(size), "%ld:%02d", static_cast<long>(v / 60), static_cast<int>(v % 60));
    if (style & NUMS_HUNDREDTHS)
        return std::snprintf(
            text, static_cast<size_t>(size), "%ld.%02d", static_cast<long>(v / 100), static_cast<int>(v % 100));
    return std::snprintf(text, static_cast<size_t>(size), "%ld", static_cast<long>(v));
}

// The arrows come first because they decide where the text must end. The focus outline comes last,
// over the finished picture and after the DC has its old font and colours back.
void PaintNum(HWND hwnd, HDC dc, NumData& field)
{
    const WORD style = StyleOf(hwnd);
    const int f = FrameWidth(style);
    RECT client;
    GetClientRect(hwnd, &client);
    const COLORREF oldBack = SetBkColor(dc, field.colours.face);
    const COLORREF oldText = SetTextColor(dc, IsWindowEnabled(hwnd) ? field.colours.text : Halved(field.colours.text));
    const HFONT oldFont = SelectObject(dc, FontFor(field.font));
    if (f > 0)
        FRAMEPAINTEXT(hwnd, dc, style & kBevelFlags, field.colours.highlight, field.colours.shadow, 0);

    int textEnd = client.right - f - 1;
    const NumPictures& pictures = NumFields();
    if ((style & NUMS_SPIN) && pictures.spin) {
        const int x = client.right - f - pictures.spinSize.cx - 4;
        // Centred, but kept below the frame and cut at the bottom: with a client 20 high, a frame
        // of 2 and a picture of 24, y is 3 and 15 rows are drawn.
        const int y = std::max<int>((client.bottom - pictures.spinSize.cy) / 2, f + 1);
        const int height = std::min<int>(pictures.spinSize.cy, client.bottom - y - f);
        const HDC source = CreateCompatibleDC(dc);
        const HBITMAP old = source ? HBITMAP(SelectObject(source, pictures.spin)) : HBITMAP();
        if (old) {
            BitBlt(dc, x, y, pictures.spinSize.cx, height, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
        }
        if (source)
            DeleteDC(source);
        textEnd = x;
    }
    // The parent draws the value while this call waits. The message must be sent and not posted,
    // since `item` lives on the stack and the DC is valid only during the paint.
    if (style & NUMS_OWNERDRAW) {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_NUM;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem
            = f == 0 ? RECT { 0, 0, textEnd, client.bottom } : RECT { f + 1, f + 1, textEnd, client.bottom - f - 1 };
        // The value travels as its 32-bit pattern, so -1 arrives as 0xFFFFFFFF and the parent has
        // to convert it back to a signed LONG.
        item.itemData = static_cast<ULONG_PTR>(static_cast<uint32_t>(field.value));
        SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
    } else {
        char text[kTextChars] = "";
        const int length = std::min(ValueText(hwnd, field, text, kTextChars), kTextChars - 1);
        SIZE extent {};
        GetTextExtentPoint(dc, text, length, &extent);
        // With the text ending at 62, 20 wide, and a frame of 2, the centred start is 41 / 2 = 20.
        // Text wider than the space starts at 0.
        const int x = (style & NUMS_CENTER) ? std::max(0, (textEnd - extent.cx - f + 1) / 2) : f + 3;
        // The opaque mode fills the cells behind the characters with the face colour set above.
        const int oldMode = SetBkMode(dc, OPAQUE);
        TextOut(dc, x, (client.bottom - extent.cy) / 2, text, length);
        SetBkMode(dc, oldMode);
    }
    // Kept for the repaints between full paints. It stops at the arrows, so a changing value does
    // not erase them. It is set on each paint because size and style decide it.
    field.textRect
        = f == 0 ? RECT { 1, 1, textEnd, client.bottom - 1 } : RECT { f + 2, f + 2, textEnd, client.bottom - f - 2 };
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (GetFocus() == hwnd)
        FocusOutline(hwnd, dc, f);
}

} // namespace fadro
