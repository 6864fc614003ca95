/*
 * Restyles message boxes as the system creates them. MessageBoxWatch provides a hook for the
 * current task; the hook takes the first window created while the current state has no box,
 * records it there and replaces its window procedure. The replacement adds the don't-display
 * switch, paints the face and edges, and stores the switch's setting when the box is destroyed,
 * passing other messages to the saved procedure. These steps find each other through the chain of
 * states behind CurrentMessageBox, so a state must be current before its box is created and must
 * outlast it.
 */
#include "sequencer/core/MessageBoxWindow.h"

#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"

#include "engine/EngineClient.h"
#include "platform/Gdi.h"
#include "platform/Painting.h"
#include "platform/Rects.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>
#include <iterator>

namespace {

// The switch is the library's toggle, placed by its class name.
constexpr char kSwitchClass[] = "Swi";
constexpr DWORD kSwitchRedStyle = 0x0001;
constexpr UINT kGetState = WM_USER + 0;
constexpr int kSwitchTextChars = 128;
// A slider's thumb is part of its slider, which has no frame; a frame round the thumb would also stay
// behind wherever the thumb had been.
constexpr const char* kUnframedClasses[]
    = { "static", "3DFrame", "Swi", "Num", "Bitmap Slider", "SlbThumb", "Emboss" };

HBRUSH g_faceBrush;

// Made once and kept; made again when the desktop it belonged to is gone or the face colour changed.
HBRUSH FaceBrush()
{
    LOGBRUSH kept {};
    if (!g_faceBrush || GetObject(g_faceBrush, sizeof kept, &kept) == 0 || kept.lbColor != GetSysColor(COLOR_BTNFACE))
        g_faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return g_faceBrush;
}

HINSTANCE ProgramInstance()
{
    const EngineClient* client = SequencerClient();
    return client ? client->instance : HINSTANCE();
}

bool IsClass(HWND hwnd, LPCSTR name)
{
    char cls[32] = "";
    GetClassName(hwnd, cls, sizeof cls);
    return lstrcmpi(cls, name) == 0;
}

RECT ChildRect(HWND parent, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    for (POINT& p : corners)
        ScreenToClient(parent, &p);
    return RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
}

// A 1-pixel edge on the pixels of `r` (exclusive right and bottom): top and left in one pen.
void Edge(HDC dc, const RECT& r, HPEN topLeft, HPEN bottomRight)
{
    SelectObject(dc, topLeft);
    MoveTo(dc, r.left, r.bottom - 1);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, bottomRight);
    LineTo(dc, r.right - 1, r.bottom - 1);
    // LineTo leaves out its end pixel, hence the end one pixel beyond the left side. For 0, 0, 10,
    // 10 this run covers x = 9 down to 0 on row 9, so the bottom left corner takes the second pen.
    LineTo(dc, r.left - 1, r.bottom - 1);
}

// Opens a gap of two menu heights above the buttons, by growing the box and moving each button
// down by that amount, then places the switch in the gap.
void AddSwitch(HWND box, MessageBoxState& state)
{
    const int menu = GetSystemMetrics(SM_CYMENU);
    RECT frame;
    GetWindowRect(box, &frame);
    SetWindowPos(box, HWND(), 0, 0, frame.right - frame.left, frame.bottom - frame.top + 2 * menu,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    char text[kSwitchTextChars] = "";
    LoadString(ProgramInstance(), IDS_DONT_DISPLAY, text, sizeof text);
    const HWND swi
        = CreateWindow(kSwitchClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | kSwitchRedStyle, 0, 0,
            0, 0, box, HMENU(IDC_DONT_DISPLAY), ProgramInstance(), nullptr);
    state.checkBox = swi;

    int buttonsTop = -1;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsClass(child, "BUTTON"))
            continue;
        const RECT r = ChildRect(box, child);
        // Taken before the button moves, so the result is the old top of the highest button, where
        // the gap begins; -1 means no button has been seen yet.
        buttonsTop = buttonsTop < 0 ? r.top : std::min<int>(buttonsTop, r.top);
        SetWindowPos(child, HWND(), r.left, r.top + 2 * menu, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!swi)
        return;
    const HFONT system = GetStockObject(SYSTEM_FONT);
    SendMessage(swi, WM_SETFONT, static_cast<WPARAM>(system.value), 0);
    SIZE extent {};
    if (const HDC dc = GetDC(swi)) {
        const HFONT old = SelectObject(dc, system);
        GetTextExtentPoint(dc, text, lstrlen(text), &extent);
        SelectObject(dc, old);
        ReleaseDC(swi, dc);
    }
    const int width = extent.cx + 2 * extent.cy;
    RECT client;
    GetClientRect(box, &client);
    if (client.right < width) {
        GetWindowRect(box, &frame);
        // A text 200 wide and 16 high needs a switch 232 wide. A client area of 210 is too narrow
        // and grows by 200 + 64 - 210 = 54 to 264, which leaves 16 on either side.
        const int grow = extent.cx + 4 * extent.cy - client.right;
        SetWindowPos(box, HWND(), 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(box, &client);
    }
    // Centred across the box and in the upper half of the gap; when there are no buttons the gap
    // counts from 0.
    MoveWindow(
        swi, (client.right - width) / 2, std::max(buttonsTop, 0) + (menu - extent.cy) / 2, width, extent.cy + 1, TRUE);
}

// The state of the box the window is: the current box, or one that a later box is shown over.
MessageBoxState* StateOf(HWND box)
{
    MessageBoxState* state = CurrentMessageBox();
    while (state && state->box != box)
        state = state->outer;
    return state;
}

LRESULT CtlColor(const MessageBoxState& state, HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // WM_CTLCOLOR carries the kind of control in the high word of lParam and the device context in
    // wParam. The brush returned paints the background; kinds not handled here keep the box's own
    // colours.
    const WORD kind = HIWORD(static_cast<uint64_t>(lParam));
    if (kind == CTLCOLOR_STATIC) {
        const HDC dc(static_cast<WORD>(wParam));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    }
    if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_DLG || kind == CTLCOLOR_MSGBOX)
        return static_cast<LRESULT>(FaceBrush().value);
    return CallWindowProc(state.savedProcedure, hwnd, WM_CTLCOLOR, wParam, lParam);
}

} // namespace

LRESULT MsgBoxHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    MessageBoxState* state = CurrentMessageBox();
    // Once a box is recorded, later windows such as its own controls pass through untouched.
    if (code >= 0 && state && !state->box) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_NCCREATE) {
            state->box = call->hwnd;
            // Replaced this early, the procedure is in place when WM_INITDIALOG arrives, which is
            // where the switch is added.
            state->savedProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLong(call->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MsgBoxSubclassProc)));
        }
    }
    return CallNextHookEx(state ? state->hook : HHOOK(), code, wParam, lParam);
}

LRESULT MsgBoxSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MessageBoxState* state = StateOf(hwnd);
    if (!state || !state->savedProcedure)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_INITDIALOG: {
        // The box's own handler runs first, because AddSwitch measures and moves the buttons as
        // that handler leaves them.
        const LRESULT result = CallWindowProc(state->savedProcedure, hwnd, msg, wParam, lParam);
        if (state->options & MBO_SUPPRESSIBLE)
            AddSwitch(hwnd, *state);
        return result;
    }
    case WM_ERASEBKGND:
        return PaintDialogFace(hwnd, HDC(static_cast<WORD>(wParam)));
    case WM_CTLCOLOR:
        return CtlColor(*state, hwnd, wParam, lParam);
    case WM_DESTROY:
        // A parent gets WM_DESTROY before its children are destroyed, so the switch can still
        // answer here. The setting goes under the message number that SuppressibleMessageBox looks
        // up before showing a box.
        if (state->checkBox && SendMessage(state->checkBox, kGetState, 0, 0))
            WriteIndexedSetting(CFG_DISABLE, static_cast<int>(state->messageNumber), "true");
        return CallWindowProc(state->savedProcedure, hwnd, msg, wParam, lParam);
    default:
        return CallWindowProc(state->savedProcedure, hwnd, msg, wParam, lParam);
    }
}

BOOL PaintDialogFace(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, FaceBrush());
    const HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    const HPEN old = SelectObject(dc, highlight);
    Edge(dc, client, highlight, shadow);
    // A window that is not a child gets a second edge, one pixel further in.
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        Edge(dc, inner, highlight, shadow);
    }
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (std::any_of(std::begin(kUnframedClasses), std::end(kUnframedClasses),
                [&](const char* name) { return IsClass(child, name); }))
            continue;
        RECT around = ChildRect(hwnd, child);
        InflateRect(&around, 1, 1);
        // The pens are swapped here, so a child looks sunken where the dialog itself looks raised.
        Edge(dc, around, shadow, highlight);
    }
    // A pen must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(shadow);
    DeleteObject(highlight);
    // Nonzero tells the sender of WM_ERASEBKGND that the background is done.
    return 1;
}

MessageBoxWatch::MessageBoxWatch(MessageBoxState& state)
    : m_state(state)
{
    // A box shown over another is watched by that box's hook. The procedure passes on from the
    // current box's hook, so a second hook of it in the chain would pass on to itself for ever.
    if (m_state.outer && m_state.outer->hook) {
        m_state.hook = m_state.outer->hook;
        return;
    }
    m_state.hook = SetWindowsHookEx(WH_CALLWNDPROC, &MsgBoxHookProc, ProgramInstance(), GetCurrentTask());
    m_installed = true;
}

MessageBoxWatch::~MessageBoxWatch()
{
    // Only the watch that installed the hook removes it. A nested watch borrows the outer box's
    // hook, which must go on serving that box.
    if (m_installed && m_state.hook)
        UnhookWindowsHookEx(m_state.hook);
    m_state.hook = {};
}
