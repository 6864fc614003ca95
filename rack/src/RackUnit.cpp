/*
 * Runs one unit of the rack as a dialog panel that belongs to a frame window. Open creates the
 * panel, positions it and shows it; Close destroys it, and IsOpen corrects the stored state if the
 * window has vanished by other means. The power button does not close the panel directly but posts
 * a request with the unit's index to the parent. The brush and pens made in the constructor belong
 * to the object and last until its destructor.
 */
#include "rack/RackUnit.h"

#include "platform/SystemMetrics.h"
#include "platform/Windows.h"
#include "rack/DialogBackground.h"
#include "controls/FadroImports.h"
#include "rack/QorDialog.h"

RackUnit::RackUnit(HINSTANCE instance)
    : m_instance(instance)
    , m_face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)))
    , m_highlight(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)))
    , m_shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)))
{
}

RackUnit::~RackUnit()
{
    if (m_face)
        DeleteObject(m_face);
    if (m_highlight)
        DeleteObject(m_highlight);
    if (m_shadow)
        DeleteObject(m_shadow);
}

BOOL RackUnit::Open(HWND frame, int top)
{
    DLGPROC proc = DialogProcAddress();
    m_panel = CreateQorDialog(m_instance, m_templateName, frame, proc);
    if (!m_panel)
        return 0;
    m_open = TRUE;
    MoveTo(top);
    ShowWindow(m_panel, SW_SHOW);
    return 1;
}

BOOL RackUnit::Close()
{
    // The panel may already have been destroyed along with its frame, so the handle is checked
    // first.
    if (IsWindow(m_panel))
        DestroyWindow(m_panel);
    m_panel = HWND();
    m_open = FALSE;
    return 1;
}

BOOL RackUnit::RegisterClasses()
{
    return 1;
}

void RackUnit::ActivateApp(HWND, BOOL, HTASK) { }

BOOL RackUnit::OnCommand(UINT)
{
    return 0;
}

BOOL RackUnit::IsOpen()
{
    if (m_open && !IsWindow(m_panel)) {
        m_open = FALSE;
        m_panel = HWND();
    }
    return m_open;
}

void RackUnit::GetRect(RECT* rect) const
{
    // A RECT is two points in a row, so each corner is converted from screen to parent coordinates
    // on its own.
    GetWindowRect(m_panel, rect);
    HWND parent = GetParent(m_panel);
    ScreenToClient(parent, reinterpret_cast<POINT*>(&rect->left));
    ScreenToClient(parent, reinterpret_cast<POINT*>(&rect->right));
}

void RackUnit::MoveTo(int top)
{
    SetWindowPos(m_panel, HWND(), 0, top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

BOOL RackUnit::Prepare(HWND, LPCSTR, int)
{
    return 1;
}

BOOL RackUnit::BaseDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return PaintDialogBackground(hwnd, HDC(wParam));
    case WM_COMMAND:
        OnPower(hwnd, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

BOOL RackUnit::OnPower(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (wParam != IDC_POWER)
        return 0;
    // Other notifications of the button are accepted without action. Posting lets this handler
    // return before the frame acts on the request.
    if (HIWORD(static_cast<uint64_t>(lParam)) == kPowerReleased)
        PostMessage(GetParent(hwnd), UM_TOGGLEUNIT, Index(), 0);
    return 1;
}

void RackUnit::PaintBorder(HWND hwnd, HDC dc)
{
    FRAMEPAINT(hwnd, dc, FRF_RAISED);
    RECT r;
    GetClientRect(hwnd, &r);
    // Sets the thin frame inside the raised one: a 400 by 80 client area gives 2, 2, 397, 77.
    r.left += 2;
    r.top += 2;
    r.right -= 3;
    r.bottom -= 3;
    FRAMEDRAW(dc, &r, m_highlight, m_shadow, FRF_THIN);
}

BOOL RackUnit::FillBackground(HWND hwnd, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, m_face);
    return 1;
}
