// "Chk": a push switch that goes in when pressed and, latching, stays in while on, with a lamp that
// shows its state. Look changes move the picture instead of repainting it. Notifications are posted.

#include "ControlRecord.h"
#include "FramePainters.h"
#include "Lamps.h"
#include "LibraryState.h"
#include "SwitchInput.h"
#include "WindowProcedures.h"

#include "controls/Fadro.h"
#include "platform/Bitmaps.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"

#include <cstring>

namespace fadro {

namespace {

    struct ChkData {
        COLORREF face;
        // 0 or 1. It decides whether the lamp is lit and, for a latching switch at rest, whether
        // the picture is in.
        BYTE state;
        HFONT font; // 0: the DC's own font
    };

    // Shared by all switches of this class and deleted with the last one. One size serves every
    // lamp colour, taken from the bitmap loaded last.
    struct ChkPictures {
        LampSlots lamps;
        SIZE lampSize;
        int count;
    };

    ChkPictures g_chk;
    // One interaction serves the whole class; `Operated` tells whether it belongs to a given
    // window.
    SwitchInteraction g_input;

    constexpr int kTextChars = 100;
    // The masked bits are used directly as the index into the lamp arrays, so these style values
    // and the order of the arrays belong together.
    constexpr WORD kLampBits = CHKS_RED | CHKS_BLUE;
    constexpr WORD kNoLampColour = CHKS_RED | CHKS_BLUE; // both bits name no lamp

    bool Momentary(HWND hwnd)
    {
        return StyleOf(hwnd) & CHKS_MOMENTARY;
    }

    int Depth(HWND hwnd)
    {
        return (StyleOf(hwnd) & CHKS_THIN) ? 1 : 2;
    }

    // Look 0 is out and 1 is in. While the switch is being operated the pressed look counts; at
    // rest a momentary switch is out whatever its state, and a latching one follows its state.
    int LookOf(HWND hwnd, const ChkData& data)
    {
        if (Operated(g_input, hwnd))
            return g_input.pressedLook;
        return Momentary(hwnd) ? 0 : data.state;
    }

    bool Latched(HWND hwnd, const ChkData& data)
    {
        return data.state && !Momentary(hwnd);
    }

    // Also guards the array index: the combination of both colour bits must not reach the lamp
    // arrays.
    bool HasLamp(WORD style)
    {
        return !(style & CHKS_NOLAMP) && (style & kLampBits) != kNoLampColour;
    }

    // Takes the look as a parameter instead of asking `LookOf`, so that `ChangeLook` can draw the
    // new bevel before the stored look has changed.
    void Bevel(HWND hwnd, HDC dc, int look, bool focus)
    {
        const WORD style = StyleOf(hwnd);
        WORD flags = 0;
        if (style & CHKS_THIN)
            flags |= FRF_THIN;
        if (style & CHKS_OUTLINE)
            flags |= FRF_OUTLINE;
        if (!look)
            flags |= FRF_RAISED;
        if (focus)
            flags |= FRF_DOUBLEOUTLINE;
        FRAMEPAINT(hwnd, dc, flags);
    }

    // The state picks the lit or dark picture, the look picks its place. In a client 60 wide with
    // depth 2 and a lamp 10 wide, it is drawn at 44, 5 when out and at 46, 7 when in. A momentary
    // switch uses the out position for either look.
    void DrawLamp(HWND hwnd, HDC dc, const ChkData& data, int look)
    {
        const WORD style = StyleOf(hwnd);
        if (!HasLamp(style))
            return;
        const int d = Depth(hwnd);
        const int p = Momentary(hwnd) ? 0 : look * d;
        RECT client;
        GetClientRect(hwnd, &client);
        const int colour = style & kLampBits;
        CopyBitmap(dc, data.state ? g_chk.lamps.on[colour] : g_chk.lamps.off[colour],
            client.right - 2 * (d + 1) + p - g_chk.lampSize.cx, p + d + 3);
    }

    // Moves the picture in or out by the press depth; the uncovered strips are painted later.
    int ChangeLook(HWND hwnd, const ChkData& data, bool fromInput)
    {
        // The new look is the opposite of the current one, so this must run before the state or
        // the pressed look is updated; afterwards it would move the picture the wrong way.
        const int look = LookOf(hwnd, data);
        const int newLook = look ? 0 : 1;
        const HDC dc = GetDC(hwnd);
        if (!dc)
            return newLook;
        Bevel(hwnd, dc, newLook, fromInput);
        ReleaseDC(hwnd, dc);
        const int d = Depth(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        RECT clip = client;
        // The clip keeps the scroll off the bevel just drawn. Input brings the focus and its
        // double outline, which takes one more pixel: with depth 2 the inset is 4 instead of 3.
        const int inset = d + 1 + (fromInput ? 1 : 0);
        InflateRect(&clip, -inset, -inset);
        if (!(StyleOf(hwnd) & CHKS_OUTLINE))
            ++clip.bottom;
        // Going in moves the picture right and down by the depth, going out moves it back by the
        // same amount. `ScrollWindow` marks the uncovered strips for repainting.
        const int shift = newLook ? d : -d;
        ScrollWindow(hwnd, shift, shift, &client, &clip);
        return newLook;
    }

    // The state is stored first because `LookOf` and `DrawLamp` read it. Only the lamp is redrawn;
    // moving the picture is left to `ChangeLook`. Without a DC the new state is still kept.
    void ChangeState(HWND hwnd, ChkData& data, int state)
    {
        data.state = static_cast<BYTE>(state);
        if (const HDC dc = GetDC(hwnd)) {
            DrawLamp(hwnd, dc, data, LookOf(hwnd, data));
            ReleaseDC(hwnd, dc);
        }
    }

    // Ctrl wins when both keys are down.
    WORD ReleaseCode(bool control, bool shift)
    {
        return control ? CN_CTRLRELEASED : shift ? CN_SHIFTRELEASED : CN_CLICKED;
    }

    // The class's answers to the shared switch input code, given by position. The first two have
    // the same signature, so exchanging them would still compile. Each looks the record up again
    // from the window and does nothing, or answers false or 0, when there is none.
    const SwitchKind kChk {
        [](HWND hwnd) {
            const ChkData* data = RecordOf<ChkData>(hwnd);
            return data && Latched(hwnd, *data);
        },
        [](HWND hwnd) {
            const ChkData* data = RecordOf<ChkData>(hwnd);
            return data && (data->state || Momentary(hwnd));
        },
        [](HWND hwnd) -> WORD {
            const ChkData* data = RecordOf<ChkData>(hwnd);
            return data ? data->state : 0;
        },
        [](HWND hwnd) {
            if (const ChkData* data = RecordOf<ChkData>(hwnd))
                ChangeLook(hwnd, *data, true);
        },
        [](HWND hwnd, WORD state) {
            if (ChkData* data = RecordOf<ChkData>(hwnd))
                ChangeState(hwnd, *data, state);
        },
        ReleaseCode,
    };

    // The width and height of the caption without its "&" marks.
    SIZE CaptionExtent(HWND hwnd, HDC dc)
    {
        char text[kTextChars] = "";
        GetWindowText(hwnd, text, kTextChars);
        char shown[kTextChars] = "";
        size_t n = 0;
        // "&Mute" is measured as "Mute" and "A&&B" as "A&B", as `DrawText` shows them; a lone "&"
        // at the end is kept. The bound leaves room for the last zero of the array.
        for (size_t i = 0; text[i] && n + 1 < sizeof shown; ++i) {
            if (text[i] == '&' && text[i + 1] != '\0')
                ++i;
            shown[n++] = text[i];
        }
        SIZE extent {};
        GetTextExtentPoint(dc, shown, static_cast<int>(n), &extent);
        return extent;
    }

    void FocusRect(HWND hwnd, HDC dc, const ChkData& data, int look)
    {
        const WORD style = StyleOf(hwnd);
        const int o = look * Depth(hwnd);
        RECT client;
        GetClientRect(hwnd, &client);
        // The caption must be measured in the font it is drawn with, or the rectangle would not
        // fit it. With no font set the DC's own is used in both places.
        const HFONT oldFont = data.font ? HFONT(SelectObject(dc, data.font)) : HFONT();
        const SIZE text = CaptionExtent(hwnd, dc);
        if (oldFont)
            SelectObject(dc, oldFont);
        const int y = o + (client.bottom - text.cy) / 2;
        int left = 0;
        // A centred rectangle is moved 7 pixels left when the style leaves room for a lamp. A
        // left-aligned one starts further in for a thick bevel and for an outline.
        if (style & CHKS_CENTER)
            left = (o + client.right - text.cx) / 2 - ((style & CHKS_NOLAMP) ? 0 : 7);
        else
            left = 2 + o + ((style & CHKS_THIN) ? 0 : 1) + ((style & CHKS_OUTLINE) ? 1 : 0);
        const RECT r { left, y, left + text.cx + 2, client.bottom - y };
        // Drawn by inverting pixels, so a second call with the same rectangle over the first would
        // remove it.
        DrawFocusRect(dc, &r);
    }

    // Goes from back to front: bevel, face, caption, lamp, focus rectangle. Each part is shifted
    // or inset by `o`, which is 0 when out and the depth when in.
    void Paint(HWND hwnd, HDC dc, const ChkData& data)
    {
        const WORD style = StyleOf(hwnd);
        const int look = LookOf(hwnd, data);
        const int d = Depth(hwnd);
        const int o = look * d;
        const bool focus = GetFocus() == hwnd;
        Bevel(hwnd, dc, look, focus);
        // Keeps the text from wiping out the face colour filled in below.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT client;
        GetClientRect(hwnd, &client);
        // The fill is left out when the chosen face is the system button colour or the display has
        // no colour.
        if (Library().colour && data.face != GetSysColor(COLOR_BTNFACE)) {
            RECT face = client;
            if (!(style & CHKS_OUTLINE))
                --face.right;
            InflateRect(&face, -(d + 3), -(d + 3));
            OffsetRect(&face, o, o);
            if (const HBRUSH brush = CreateSolidBrush(data.face)) {
                FillRect(dc, &face, brush);
                DeleteObject(brush);
            }
        }
        char text[kTextChars] = "";
        GetWindowText(hwnd, text, kTextChars);
        RECT caption = client;
        InflateRect(&caption, -(o + d + 2), -(o + d + 2));
        const UINT format = DT_SINGLELINE | DT_VCENTER | ((style & CHKS_CENTER) ? DT_CENTER : DT_LEFT);
        const HFONT oldFont = data.font ? HFONT(SelectObject(dc, data.font)) : HFONT();
        const COLORREF oldText = GetTextColor(dc);
        // The highlight copy goes one pixel up and left and is drawn first, so that the real
        // caption covers it except along its edge.
        if (style & CHKS_EMBOSS) {
            RECT raised = caption;
            OffsetRect(&raised, -1, -1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawText(dc, text, -1, &raised, format);
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, text, -1, &caption, format);
        SetTextColor(dc, oldText);
        if (oldFont)
            SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
        DrawLamp(hwnd, dc, data, look);
        if (focus)
            FocusRect(hwnd, dc, data, look);
    }

    LRESULT Create(HWND hwnd, LPARAM lParam)
    {
        ChkData* data = NewRecord<ChkData>(hwnd);
        if (!data)
            return -1;
        data->face = GetSysColor(COLOR_BTNFACE);
        const WORD colour = StyleOf(hwnd) & kLampBits;
        HBITMAP loaded;
        // `loaded` has no initial value and is read only after `LoadLamps` has returned true. A
        // style with both colour bits loads nothing.
        if (colour != kNoLampColour
            && LoadLamps(
                InstanceOf(ControlClass::Chk), Library().colour, static_cast<LampColour>(colour), g_chk.lamps, loaded))
            g_chk.lampSize = BitmapSize(loaded);
        ++g_chk.count;
        return DefWindowProc(hwnd, WM_CREATE, 0, lParam);
    }

    LRESULT Destroy(HWND hwnd)
    {
        // The shared interaction must let go of the window before its record is freed.
        ForgetSwitch(g_input, hwnd);
        if (--g_chk.count == 0)
            DeleteLamps(g_chk.lamps);
        FreeRecord(hwnd);
        return 0;
    }

    // Adds the focus marks straight to the screen instead of repainting everything. It uses the
    // look at rest, not a pressed one.
    void SetFocusLook(HWND hwnd, const ChkData& data)
    {
        const HDC dc = GetDC(hwnd);
        if (!dc)
            return;
        const int look = Momentary(hwnd) ? 0 : data.state;
        Bevel(hwnd, dc, look, true);
        FocusRect(hwnd, dc, data, look);
        ReleaseDC(hwnd, dc);
    }

} // namespace

} // namespace fadro

using namespace fadro;

extern "C" LRESULT CHKWNDFN(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return Create(hwnd, lParam);
    ChkData* data = RecordOf<ChkData>(hwnd);
    if (!data)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // The input code sees each message first, except creation, and a message it takes does not
    // reach the cases below.
    if (SwitchInput(g_input, kChk, hwnd, msg, wParam, lParam))
        return 0;
    switch (msg) {
    case WM_DESTROY:
        return Destroy(hwnd);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc, *data);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case CM_SETSTATE:
        // Any nonzero wParam counts as 1. The comparison is needed because `ChangeLook` flips:
        // setting the same state again would move the picture although nothing had changed.
        if ((wParam ? 1 : 0) != data->state) {
            // The picture moves while the old state is still stored, then the lamp is drawn at its
            // new place. A momentary switch keeps its look and changes only the lamp.
            if (!Momentary(hwnd))
                ChangeLook(hwnd, *data, false);
            ChangeState(hwnd, *data, wParam ? 1 : 0);
        }
        return 1;
    case CM_GETSTATE:
        return data->state;
    case CM_SETCHKFACE:
        data->face = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 1;
    case WM_SETFOCUS:
        SetFocusLook(hwnd, *data);
        return 0;
    case WM_KILLFOCUS:
        // Removes the focus rectangle and the double outline by a full repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the caption first, since `Paint` reads it back from the
        // window.
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SETFONT:
        // Only the handle is kept. The switch does not delete the font, so the caller must keep it
        // alive for as long as it is set.
        data->font = HFONT(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 1;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
