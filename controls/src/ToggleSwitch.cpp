// "Swi": a caption beside a small sunken square that shows a raised, coloured block while on.
// Notifications are posted.

#include "ColourMessages.h"
#include "ControlRecord.h"
#include "FramePainters.h"
#include "LibraryState.h"
#include "SwitchInput.h"
#include "WindowProcedures.h"

#include "platform/Resources.h"
#include "platform/Text.h"

namespace fadro {

namespace {

    // The state is 0 or 1. A null font means the switch draws with the shared default font, which
    // it then has to leave when destroyed.
    struct SwiData {
        WORD state;
        HFONT font;
        ControlColours colours;
    };

    // One record serves all windows of the class, so its look applies only to the window that
    // Operated confirms.
    SwitchInteraction g_swi;

    // Includes the terminating null, so at most 99 characters of a caption are drawn.
    constexpr int kTextChars = 100;

    // While a switch is operated the pressed look hides the stored state, which changes only when
    // the press completes.
    WORD LookOf(HWND hwnd, const SwiData& data)
    {
        return Operated(g_swi, hwnd) ? g_swi.pressedLook : data.state;
    }

    // Asks for a repaint and returns the opposite of the present look without storing it.
    // CM_SETSTATE keeps the result as the new state; the SwitchKind hook drops it, because
    // SwitchInput tracks the pressed look itself.
    WORD ChangeLook(HWND hwnd, const SwiData& data)
    {
        InvalidateRect(hwnd, nullptr, TRUE);
        return LookOf(hwnd, data) ? 0 : 1;
    }

    COLORREF BlockColour(WORD style, COLORREF face)
    {
        switch (style & (SWIS_RED | SWIS_GREEN)) {
        case SWIS_GREEN:
            return RGB(0, 255, 0);
        case SWIS_RED:
            return RGB(255, 0, 0);
        // Reached with neither colour bit set, and also with both.
        default:
            return face;
        }
    }

    // Leaves out the square, whose side follows the height. In a 100 by 20 window with the text on
    // the right, the left edge goes to 22 and the inset gives 23..99 across and 1..19 down.
    RECT FocusRectOf(HWND hwnd)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        if (StyleOf(hwnd) & SWIS_TEXTLEFT)
            r.right -= r.bottom + 2;
        else
            r.left += r.bottom + 2;
        InflateRect(&r, -1, -1);
        return r;
    }

    void DrawFocus(HWND hwnd, HDC dc)
    {
        const RECT r = FocusRectOf(hwnd);
        // DrawFocusRect inverts pixels, so a second call with the same rectangle removes the
        // first.
        DrawFocusRect(dc, &r);
    }

    void Paint(HWND hwnd, HDC dc, const SwiData& data)
    {
        const WORD style = StyleOf(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        const int h = client.bottom;
        const int s = h - 1;
        const HFONT oldFont = SelectObject(dc, FontFor(data.font));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF text = IsWindowEnabled(hwnd) ? data.colours.text : Halved(data.colours.text);
        const COLORREF oldText = SetTextColor(dc, text);
        char caption[kTextChars] = "";
        GetWindowText(hwnd, caption, kTextChars);
        SIZE blank {};
        // A caption that begins with a space brings its own gap, so none is added. The width
        // depends on the font, which must already be selected into dc.
        if (caption[0] != ' ')
            GetTextExtentPoint(dc, " ", 1, &blank);
        const int sp = blank.cx;
        RECT textRect;
        RECT square;
        UINT format = DT_SINGLELINE | DT_VCENTER;
        if (style & SWIS_TEXTLEFT) {
            textRect = RECT { 0, 0, client.right - 1 - sp - s - 2, s };
            square = RECT { client.right - 1 - s, 0, client.right - 1, s };
            format |= DT_RIGHT;
        } else {
            textRect = RECT { s + sp + 2, 0, client.right - 1, s };
            square = RECT { 0, 0, s, s };
        }
        // The highlight copy goes one pixel up and left and is drawn first, so the real text
        // covers it except along that edge. Only a text colour of 0, black, gets this effect.
        if ((style & SWIS_EMBOSS) && data.colours.text == 0) {
            RECT raised = textRect;
            OffsetRect(&raised, -1, -1);
            SetTextColor(dc, data.colours.highlight);
            DrawText(dc, caption, -1, &raised, format);
            SetTextColor(dc, text);
        }
        DrawText(dc, caption, -1, &textRect, format);
        SetTextColor(dc, oldText);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);

        FRAMEDRAWEXT(dc, FRF_THIN, data.colours.highlight, data.colours.shadow, 0, &square);
        if (LookOf(hwnd, data)) {
            // Each inset leaves room for the frame just drawn. In a window 20 high the square is
            // 0..19, the raised frame 2..17, the inner one 5..14 and the filled block 6..13.
            InflateRect(&square, -2, -2);
            FRAMEDRAWEXT(dc, FRF_RAISED, data.colours.highlight, data.colours.shadow, 0, &square);
            InflateRect(&square, -3, -3);
            FRAMEDRAWEXT(dc, FRF_THIN, data.colours.highlight, data.colours.shadow, 0, &square);
            InflateRect(&square, -1, -1);
            if (const HBRUSH brush = CreateSolidBrush(BlockColour(style, data.colours.face))) {
                FillRect(dc, &square, brush);
                DeleteObject(brush);
            }
        }
        if (GetFocus() == hwnd)
            DrawFocus(hwnd, dc);
    }

    // Serves both gaining and losing the focus: since the drawing inverts, the same call puts the
    // rectangle up and takes it away.
    void DrawFocusNow(HWND hwnd)
    {
        if (const HDC dc = GetDC(hwnd)) {
            DrawFocus(hwnd, dc);
            ReleaseDC(hwnd, dc);
        }
    }

    // The first two entries are the same test on purpose of the sequence: an on switch keeps its
    // look at the press and changes at the release, while an off one changes at the press. The
    // entries are matched by position, so they must follow the order of SwitchKind. Storing the
    // state needs no repaint, as the change of look has already asked for one.
    const SwitchKind kSwi {
        [](HWND hwnd) {
            const SwiData* data = RecordOf<SwiData>(hwnd);
            return data && data->state != 0;
        },
        [](HWND hwnd) {
            const SwiData* data = RecordOf<SwiData>(hwnd);
            return data && data->state != 0;
        },
        [](HWND hwnd) -> WORD {
            const SwiData* data = RecordOf<SwiData>(hwnd);
            return data ? data->state : 0;
        },
        [](HWND hwnd) {
            if (const SwiData* data = RecordOf<SwiData>(hwnd))
                ChangeLook(hwnd, *data);
        },
        [](HWND hwnd, WORD state) {
            if (SwiData* data = RecordOf<SwiData>(hwnd))
                data->state = state;
        },
        [](bool, bool) { return CN_CLICKED; },
    };

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT SWIWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE) {
        SwiData* data = NewRecord<SwiData>(hwnd);
        if (!data)
            return -1;
        data->colours = SystemColours();
        // Paired with LeaveDefaultFont in WM_DESTROY, which is called only if the switch has no
        // font of its own by then.
        JoinDefaultFont();
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    SwiData* data = RecordOf<SwiData>(hwnd);
    if (!data)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (COLORREF* slot = ColourSlot(data->colours, msg))
        return StoreColour(hwnd, *slot, wParam, lParam);
    // Key and mouse messages end here, including keys other than space, so DefWindowProc does not
    // see them.
    if (SwitchInput(g_swi, kSwi, hwnd, msg, wParam, lParam))
        return 0;
    switch (msg) {
    case WM_DESTROY:
        // Otherwise g_swi would keep the handle of a dead window, and Windows may give the same
        // value to a new one.
        ForgetSwitch(g_swi, hwnd);
        if (!data->font)
            LeaveDefaultFont();
        FreeRecord(hwnd);
        return 0;
    case WM_ERASEBKGND:
        FillControlBackground(hwnd, HDC(static_cast<WORD>(wParam)), data->colours.face);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc, *data);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case CM_SETSTATE:
        // wParam is reduced to 0 or 1 before comparing, so sending 5 to a switch that is on
        // changes nothing and does not repaint.
        if ((wParam ? 1 : 0) != data->state)
            data->state = ChangeLook(hwnd, *data);
        return 1;
    case CM_GETSTATE:
        return data->state;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        DrawFocusNow(hwnd);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETTEXT:
        // Invalidating before the text is stored works because WM_PAINT comes later and reads the
        // caption then.
        InvalidateRect(hwnd, nullptr, TRUE);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFONT:
        return SetControlFont(hwnd, data->font, wParam, lParam, true);
    case WM_GETFONT:
        return static_cast<WORD>(data->font);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
