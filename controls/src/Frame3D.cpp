// "3DFrame": a static caption in a bevel, built on the frame painters.

#include "ColourMessages.h"
#include "ControlRecord.h"
#include "FramePainters.h"
#include "LibraryState.h"
#include "WindowProcedures.h"

#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace fadro {

namespace {

    // The per-window record. A null font means the caption uses the default font that Create
    // joined.
    struct FrameData {
        HFONT font;
        ControlColours colours;
    };

    constexpr int kTextChars = 100;
    // The window style carries both bevel bits and caption bits. This mask lets only the bevel
    // bits through to the painter.
    constexpr WORD kFrameBevelFlags
        = FRF_OUTLINE | FRF_RAISED | FRF_DOUBLE | FRF_THIN | FRF_DOUBLEOUTLINE | FRF_NOOUTER;

    // Centre wins over right and top over bottom when both bits are set; with no horizontal bit
    // the caption stands left. DT_SINGLELINE is needed because DrawText ignores DT_VCENTER and
    // DT_BOTTOM without it.
    UINT CaptionFormat(WORD style)
    {
        UINT format = DT_SINGLELINE;
        if (style & FRS_CENTER)
            format |= DT_CENTER;
        else if (style & FRS_RIGHT)
            format |= DT_RIGHT;
        if (style & FRS_TOP)
            format |= DT_TOP;
        else if (style & FRS_BOTTOM)
            format |= DT_BOTTOM;
        else
            format |= DT_VCENTER;
        return format;
    }

    void PaintCaption(HWND hwnd, HDC dc, const FrameData& frame)
    {
        const WORD style = StyleOf(hwnd);
        // The mode is transparent, so this background colour shows only through ETO_OPAQUE in the
        // opaque branch below.
        const COLORREF oldBack = SetBkColor(dc, frame.colours.face);
        const COLORREF oldText = SetTextColor(dc, frame.colours.text);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const HFONT oldFont = SelectObject(dc, FontFor(frame.font));

        // The room kept for the bevel, with one more pixel of gap in the inset. For example,
        // FRF_DOUBLE with FRF_OUTLINE gives 2 * 2 + 1 = 5, so the caption rectangle starts 6
        // pixels in from each side.
        int w = (style & FRF_THIN) ? 1 : 2;
        if (style & FRF_DOUBLE)
            w *= 2;
        if (style & FRF_OUTLINE)
            ++w;
        RECT r;
        GetClientRect(hwnd, &r);
        InflateRect(&r, -(w + 1), -(w + 1));
        const UINT format = CaptionFormat(style);
        char text[kTextChars] = "";
        GetWindowText(hwnd, text, kTextChars);

        // Only black text is embossed. The LED styles and any other text colour are drawn once,
        // without the highlight copy.
        if ((style & FRS_EMBOSS) && frame.colours.text == 0) {
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            RECT highlight = r;
            if (format & DT_RIGHT)
                --highlight.right;
            DrawText(dc, text, -1, &highlight, format);
            SetTextColor(dc, frame.colours.text);
            OffsetRect(&r, 1, 1);
        }
        // ExtTextOut fills the whole rectangle with the face colour and writes the text in the
        // same call, so old text vanishes without a separate erase. It has no format flags: the
        // horizontal place comes from the text alignment and x, and the text starts at r.top
        // whatever the vertical style.
        if (style & FRS_OPAQUE) {
            UINT align = TA_LEFT | TA_TOP;
            int x = r.left;
            if (style & FRS_CENTER) {
                align = TA_CENTER | TA_TOP;
                x = (r.left + r.right) / 2;
            } else if (style & FRS_RIGHT) {
                align = TA_RIGHT | TA_TOP;
                x = r.right;
            }
            const UINT oldAlign = SetTextAlign(dc, align);
            ExtTextOut(dc, x, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, text, static_cast<UINT>(lstrlen(text)), nullptr);
            SetTextAlign(dc, oldAlign);
        } else {
            DrawText(dc, text, -1, &r, format);
        }
        SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }

    LRESULT Create(HWND hwnd)
    {
        FrameData* frame = NewRecord<FrameData>(hwnd);
        if (!frame)
            return -1;
        SnapToEven(hwnd);
        const WORD style = StyleOf(hwnd);
        // Red wins when both LED bits are set. These are only starting colours, since the colour
        // messages can replace each slot later.
        if (style & FRS_REDLED) {
            frame->colours.text = RGB(255, 0, 0);
            frame->colours.face = 0;
        } else if (style & FRS_GREENLED) {
            frame->colours.text = RGB(0, 255, 0);
            frame->colours.face = 0;
        } else {
            frame->colours.face = GetSysColor(COLOR_BTNFACE);
            frame->colours.text = GetSysColor(COLOR_BTNTEXT);
        }
        frame->colours.highlight = RGB(255, 255, 255);
        frame->colours.shadow = RGB(128, 128, 128);
        // Both shared resources are taken only once the record exists. WM_DESTROY returns them
        // only when it finds a record, so a failed creation leaves nothing to return.
        JoinDefaultFont();
        HoldShadeBrush();
        return 0;
    }

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT FRAMEWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return Create(hwnd);
    FrameData* frame = RecordOf<FrameData>(hwnd);
    if (!frame)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(frame->colours, msg))
        return StoreColour(hwnd, *slot, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        if (!frame->font)
            LeaveDefaultFont();
        ReleaseShadeBrush();
        FreeRecord(hwnd);
        return 0;
    case WM_ERASEBKGND:
        FillControlBackground(hwnd, HDC(static_cast<WORD>(wParam)), frame->colours.face);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        // The bevel goes first and the caption over it. The last argument leaves out the third
        // bevel line.
        FRAMEPAINTEXT(hwnd, dc, StyleOf(hwnd) & kFrameBevelFlags, frame->colours.highlight, frame->colours.shadow, 0);
        PaintCaption(hwnd, dc, *frame);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        RECT inner;
        GetClientRect(hwnd, &inner);
        // The outermost ring of pixels is left out of the update. An opaque caption needs no erase
        // because ExtTextOut fills its own rectangle; the other captions need it to remove the old
        // text.
        InflateRect(&inner, -1, -1);
        InvalidateRect(hwnd, &inner, (StyleOf(hwnd) & FRS_OPAQUE) ? FALSE : TRUE);
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        UpdateWindow(hwnd);
        return result;
    }
    case WM_SETFONT:
        return SetControlFont(hwnd, frame->font, wParam, lParam, true);
    case WM_GETFONT:
        return static_cast<WORD>(frame->font);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
