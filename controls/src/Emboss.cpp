// "Emboss": a one-line label drawn embossed, or engraved when disabled, that passes the focus on.

#include "ColourMessages.h"
#include "ControlRecord.h"
#include "EmbossedText.h"
#include "LibraryState.h"
#include "WindowProcedures.h"

#include "platform/Dialogs.h"
#include "platform/Painting.h"
#include "platform/Text.h"

namespace fadro {

namespace {

    // The per-window record. A null font means the label draws with the library's default font,
    // and WM_DESTROY then gives up its share of that font.
    struct EmbossData {
        HFONT font;
        ControlColours colours;
    };

    void Paint(HWND hwnd, const EmbossData& label)
    {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        const WORD style = StyleOf(hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        // One pixel is kept free at the right and bottom for the embossed or engraved copy drawn
        // at (+1, +1): a client 100 wide gives right 99, and the moved copy ends at 100.
        --r.right;
        --r.bottom;
        UINT format = DT_SINGLELINE | DT_VCENTER;
        format |= (style & EMBS_LEFT) ? DT_LEFT : (style & EMBS_RIGHT) ? DT_RIGHT : DT_CENTER;
        // Disabled is tested first, so even a flat label turns engraved.
        const TextLook look = !IsWindowEnabled(hwnd) ? TextLook::Engraved
            : (style & EMBS_FLAT)                    ? TextLook::Flat
                                                     : TextLook::Embossed;
        DrawControlText(hwnd, dc, r, format, label.font, label.colours, look);
        EndPaint(hwnd, &ps);
    }

    LRESULT Create(HWND hwnd)
    {
        EmbossData* label = NewRecord<EmbossData>(hwnd);
        if (!label)
            return -1;
        label->colours = SystemColours();
        if (NoEmboss())
            SetStyleBits(hwnd, EMBS_FLAT, true);
        JoinDefaultFont();
        return 1;
    }

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT EMBWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handled before the lookup because the record does not exist yet. Any result but -1 from
    // Create becomes 0, which lets the window creation go on.
    if (msg == WM_CREATE)
        return Create(hwnd) < 0 ? -1 : 0;
    EmbossData* label = RecordOf<EmbossData>(hwnd);
    if (!label)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(label->colours, msg)) {
        StoreColour(hwnd, *slot, wParam, lParam);
        // A chosen text colour also sets the flat style, so the highlight copy is dropped from
        // then on.
        if (msg == CM_SETTEXTCOLOR)
            SetStyleBits(hwnd, EMBS_FLAT, true);
        return 1;
    }
    switch (msg) {
    case WM_DESTROY:
        if (!label->font)
            LeaveDefaultFont();
        FreeRecord(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *label);
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        const HBRUSH brush = CreateSolidBrush(label->colours.face);
        FillRect(HDC(static_cast<WORD>(wParam)), &client, brush);
        DeleteObject(brush);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 1;
    }
    case WM_SETFOCUS:
        if (const HWND next = GetNextDlgTabItem(GetParent(hwnd), hwnd, FALSE))
            SetFocus(next);
        return 0;
    case WM_SETTEXT: {
        // The new text is stored by DefWindowProc after this, and UpdateWindow forces the paint
        // only then, so Paint reads the new text.
        InvalidateRect(hwnd, nullptr, TRUE);
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        UpdateWindow(hwnd);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        return SetControlFont(hwnd, label->font, wParam, lParam, true);
    case WM_GETFONT:
        return static_cast<WORD>(label->font);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
