/*
 * Runs the standard button window in all its kinds: push buttons, check boxes, radio buttons,
 * group boxes and owner-drawn ones. Messages enter through Proc and are sorted out in Handle,
 * mostly by kind. A mouse or space bar press goes through Press and ends in Release, which calls
 * Click only when the press counts; Click updates the automatic kinds and then notifies with
 * BN_CLICKED. The check value, the pushed look and the two flags for a press in progress are
 * shared by input handling and painting, and a change of look only invalidates, leaving the
 * drawing to Paint.
 */
#include "stdcontrols/Button.h"

#include "stdcontrols/ControlPainter.h"
#include "stdcontrols/SiblingGroup.h"
#include "stdcontrols/WindowData.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace platform::controls {

namespace {

// These bits sit above the check value of 0 to 2 in the BM_GETSTATE result: a pushed, focused
// button with check 2 reports 2 + 4 + 8 = 14.
constexpr UINT kPushedState = 0x0004;
constexpr UINT kFocusState = 0x0008;
constexpr int kCheckBoxSize = 13;
constexpr int kCaptionGap = 4;

POINT PointOf(LPARAM lParam)
{
    // The casts to SHORT keep the sign. While the mouse is captured it can be left of the button,
    // where a low word of 0xFFFB means -5, not 65531.
    return POINT { static_cast<SHORT>(LOWORD(static_cast<uint64_t>(lParam))), static_cast<SHORT>(HIWORD(static_cast<uint64_t>(lParam))) };
}

} // namespace

bool Button::IsButton(HWND hwnd)
{
    // A longer class name is cut to fit, and what remains is still too long to equal "BUTTON".
    char name[16] {};
    GetClassName(hwnd, name, sizeof name);
    return strcasecmp(name, "BUTTON") == 0;
}

LRESULT Button::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<Button>(hwnd, msg, wParam, lParam);
}

bool Button::IsPushKind() const
{
    UINT kind = Kind();
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON || kind == BS_OWNERDRAW;
}

bool Button::IsCheckKind() const
{
    UINT kind = Kind();
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool Button::IsRadioKind() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }

LRESULT Button::DialogCode() const
{
    // Tells the dialog code which push button is the default, which are ordinary ones and which
    // are radio buttons. A group box answers as static text, because it takes no input.
    switch (Kind()) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT Button::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The shared handling goes first, and a message it answers never reaches the switch below.
    if (auto common = HandleCommon(msg, wParam, lParam))
        return *common;
    HWND hwnd = Hwnd();
    switch (msg) {
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        SetCheck(wParam);
        return 0;
    case BM_GETSTATE:
        return m_check | (m_pushed ? kPushedState : 0) | (HasFocus() ? kFocusState : 0);
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Masked to four bits because SetKind ORs the kind straight into the style.
        SetKind(wParam & 0x0F, lParam != 0);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode();
    case WM_NCHITTEST:
        // A group box lets the mouse through to the controls it frames.
        return Kind() == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETTEXT: {
        // The default procedure stores the new text first, so the repaint shows it.
        LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        Invalidate();
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus in the middle of a press ends it without a click.
        if (msg == WM_KILLFOCUS && (m_tracking || m_spaceDown))
            Release(false);
        Invalidate();
        return 0;
    case WM_LBUTTONDBLCLK:
        // These kinds report the double click and start no press. For the others the second click
        // falls through and counts as a press of its own, so fast clicking toggles a check box
        // each time.
        if (IsRadioKind() || Kind() == BS_OWNERDRAW || Kind() == BS_USERBUTTON) {
            Notify(BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (Kind() == BS_GROUPBOX)
            return 0;
        m_tracking = true;
        // With the capture, moves and the button-up outside the window still arrive here, which
        // the release needs.
        SetCapture(hwnd);
        if (!HasFocus())
            SetFocus(hwnd);
        Press();
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            // Dragging off the button lets it up and dragging back pushes it again, while the
            // press itself goes on.
            SetPushed(PtInRect(&client, PointOf(lParam)) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            // It counts as a click only if the mouse is let go over the button.
            Release(PtInRect(&client, PointOf(lParam)) != FALSE);
        }
        return 0;
    case WM_CANCELMODE:
        if (m_tracking || m_spaceDown)
            Release(false);
        return 0;
    case WM_KEYDOWN:
        // Key repeat sends further key-downs, which m_spaceDown filters out. A space during a
        // mouse press is ignored too, so the two never overlap.
        if (wParam == VK_SPACE && Kind() != BS_GROUPBOX && !m_spaceDown && !m_tracking) {
            m_spaceDown = true;
            Press();
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && m_spaceDown)
            Release(true);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void Button::SetCheck(WPARAM check)
{
    if (!IsCheckKind() && !IsRadioKind())
        return;
    UINT kind = Kind();
    // The three-state kinds cap the value at 2, the others turn anything but zero into 1: a value
    // of 5 becomes 2 or 1.
    UINT value = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? std::min<UINT>(check, 2) : (check ? 1 : 0);
    if (value != m_check) {
        m_check = value;
        Invalidate();
    }
}

void Button::SetPushed(bool pushed)
{
    // Mouse moves call this over and over; without the early return each would repaint, and a
    // BS_USERBUTTON would notify again.
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    if (Kind() == BS_USERBUTTON)
        Notify(pushed ? BN_HILITE : BN_UNHILITE);
    Invalidate();
}

void Button::SetKind(UINT kind, bool redraw)
{
    DWORD style = Style();
    SetWindowLong(Hwnd(), GWL_STYLE, static_cast<LONG>((style & ~0x0Fu) | kind));
    if (redraw)
        Invalidate();
}

void Button::Press() { SetPushed(true); }

void Button::Release(bool click)
{
    // Remembered because the flags are cleared first, so messages sent during the steps below find
    // no press in progress.
    bool wasTracking = m_tracking;
    m_tracking = false;
    m_spaceDown = false;
    // Another window may have taken the capture meanwhile, and it must not lose it here.
    if (wasTracking && GetCapture() == Hwnd())
        ReleaseCapture();
    SetPushed(false);
    // Comes last, when the button is up and its state settled, since the notified window may do
    // anything in answer, even destroy the button.
    if (click)
        Click();
}

void Button::Click()
{
    switch (Kind()) {
    case BS_AUTOCHECKBOX:
        // The automatic kinds change before BN_CLICKED goes out, so a handler that asks for the
        // check gets the new value. The plain kinds are left for the program to set.
        SetCheck(m_check ? 0 : 1);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0.
        SetCheck((m_check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup();
        break;
    default:
        break;
    }
    Notify(BN_CLICKED);
}

void Button::CheckInGroup()
{
    for (HWND other : SiblingGroup::Of(Hwnd())) {
        if (other == Hwnd() || !IsButton(other))
            continue;
        // Only automatic radio buttons are cleared. Plain ones in the same group keep their check.
        if ((GetWindowLong(other, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON)
            SendMessage(other, BM_SETCHECK, 0, 0);
    }
    SetCheck(1);
}

void Button::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    HGDIOBJ oldFont = SelectFont(dc);
    switch (Kind()) {
    case BS_OWNERDRAW:
        PaintOwnerDraw(dc, client);
        break;
    case BS_GROUPBOX:
        PaintGroup(dc, client);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        PaintCheck(dc, client);
        break;
    default:
        PaintPush(dc, client);
        break;
    }
    SelectObject(dc, oldFont);
}

// Measures the text on a copy of the area, places it and draws it. It returns where the text went,
// which the callers use for the focus rectangle.
RECT Button::DrawCaption(HDC dc, const RECT& area, UINT format)
{
    std::string text = Text();
    RECT bounds = area;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &bounds, format | DT_CALCRECT);
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    RECT placed = area;
    if (format & DT_CENTER)
        placed.left = area.left + (area.right - area.left - width) / 2;
    placed.right = placed.left + width;
    placed.top = area.top + (area.bottom - area.top - height) / 2;
    placed.bottom = placed.top + height;
    // Set just before drawing, so it overrides a colour the caller chose.
    if (!Enabled())
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT drawn = placed;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &drawn, format);
    return placed;
}

void Button::PaintPush(HDC dc, const RECT& client)
{
    ControlPainter::FillBrush(dc, client, CtlColor(dc, CTLCOLOR_BTN));
    RECT face = ControlPainter::PushButtonFrame(dc, client, m_pushed, Kind() == BS_DEFPUSHBUTTON);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT caption = DrawCaption(dc, face, DT_CENTER | DT_SINGLELINE);
    if (HasFocus()) {
        RECT focus = ControlPainter::Inset(caption, -2);
        // Cut to the face, so the focus rectangle of a long caption does not run over the button's
        // frame.
        IntersectRect(&focus, &focus, &face);
        DrawFocusRect(dc, &focus);
    }
}

void Button::PaintCheck(HDC dc, const RECT& client)
{
    ControlPainter::FillBrush(dc, client, CtlColor(dc, CTLCOLOR_BTN));
    // The box shrinks in a low window. At height 20 it is 13 with top (20 - 13) / 2 = 3; at height
    // 10 it is 10 with top 0.
    int size = std::min(kCheckBoxSize, static_cast<int>(client.bottom - client.top));
    bool textLeft = (Style() & BS_LEFTTEXT) != 0;
    int top = client.top + (client.bottom - client.top - size) / 2;
    RECT box { textLeft ? client.right - size : client.left, top, 0, top + size };
    // Completes the box, whose right edge was set to 0 above because it depends on the left one.
    box.right = box.left + size;
    if (IsRadioKind())
        ControlPainter::RadioButton(dc, box, m_check != 0, m_pushed);
    else
        ControlPainter::CheckBox(dc, box, m_check, m_pushed);
    RECT area = client;
    if (textLeft)
        area.right = box.left - kCaptionGap;
    else
        area.left = box.right + kCaptionGap;
    RECT caption = DrawCaption(dc, area, DT_LEFT | DT_SINGLELINE);
    if (HasFocus()) {
        RECT focus = ControlPainter::Inset(caption, -1);
        DrawFocusRect(dc, &focus);
    }
}

void Button::PaintGroup(HDC dc, const RECT& client)
{
    // The frame runs through the middle of the caption's line, and the caption covers it.
    HBRUSH brush = CtlColor(dc, CTLCOLOR_BTN);
    int lineHeight = LineHeight();
    RECT frame = client;
    frame.top += lineHeight / 2;
    ControlPainter::Frame(dc, frame, COLOR_WINDOWFRAME);
    std::string text = Text();
    if (text.empty())
        return;
    RECT area { client.left + 8, client.top, client.right - 8, client.top + lineHeight };
    RECT bounds = area;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    bounds.left -= 1;
    // One pixel is added on each side so the frame does not touch the letters, but the right side
    // stays within the area. A text from 8 to 60 clears 7 to 61.
    bounds.right = std::min(bounds.right + 1, area.right);
    // Must come after the frame and before the caption, as it wipes out the piece of line behind
    // the text.
    ControlPainter::FillBrush(dc, bounds, brush);
    DrawCaption(dc, area, DT_LEFT | DT_SINGLELINE);
}

void Button::PaintOwnerDraw(HDC dc, const RECT& client)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = Id();
    // Changes of push or focus repaint the whole button, so the owner is always asked for a full
    // drawing and tells the states apart by itemState.
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (m_pushed ? ODS_SELECTED : 0) | (HasFocus() ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
    item.hwndItem = Hwnd();
    item.hDC = dc;
    item.rcItem = client;
    // SendMessage returns only after the owner has drawn, so the struct can live on the stack.
    // With no target nothing is drawn.
    if (HWND target = NotifyTarget())
        SendMessage(target, WM_DRAWITEM, Id(), reinterpret_cast<LPARAM>(&item));
}

} // namespace platform::controls
