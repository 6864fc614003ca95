/*
 * Answers a static control's messages and draws it by the low four bits of its style. Proc passes
 * each message to the window's own StaticControl, where HandleCommon gets the first say and
 * Handle's switch sees only what that left. For an icon control the window text names an icon
 * resource, so creation and WM_SETTEXT both lead to LoadIconNamed and on to SetIcon.
 */
#include "stdcontrols/StaticControl.h"

#include "stdcontrols/ControlPainter.h"
#include "stdcontrols/WindowData.h"
#include "platform/Bitmaps.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Painting.h"
#include "platform/SystemMetrics.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace platform::controls {

LRESULT StaticControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<StaticControl>(hwnd, msg, wParam, lParam);
}

LRESULT StaticControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (auto common = HandleCommon(msg, wParam, lParam))
        return *common;
    HWND hwnd = Hwnd();
    switch (msg) {
    case WM_CREATE:
        if (Kind() == SS_ICON) {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            LoadIconNamed(cs->hInstance, cs->lpszName);
        }
        return 0;
    case STM_SETICON:
        return SetIcon(HICON(wParam)).value;
    case STM_GETICON:
        return m_icon.value;
    case WM_SETTEXT:
        if (Kind() == SS_ICON) {
            // WM_SETTEXT carries no instance, so the window's own is used. The answer is TRUE even
            // when no icon is found and the old one stays.
            LoadIconNamed(HINSTANCE(GetWindowWord(hwnd, GWW_HINSTANCE)), reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        } else {
            LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
            // Comes after DefWindowProc has stored the text, so the repaint draws the new one.
            Invalidate();
            return result;
        }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Mouse hits pass through to the window beneath.
        return HTTRANSPARENT;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void StaticControl::LoadIconNamed(HINSTANCE instance, LPCSTR name)
{
    // The name may be a resource number in pointer form, so IS_INTRESOURCE must be tested before
    // the first character is read.
    if (!name || (!IS_INTRESOURCE(name) && !*name))
        return;
    HICON icon = LoadIcon(instance, name);
    // A name the module lacks is tried again without an instance, which finds the system's
    // predefined icons.
    if (!icon)
        icon = LoadIcon(HINSTANCE(), name);
    if (!icon)
        return;
    SetIcon(icon);
    // The control takes the size of an icon. SWP_NOMOVE makes the two zero coordinates count for
    // nothing.
    SetWindowPos(Hwnd(), HWND(), 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON StaticControl::SetIcon(HICON icon)
{
    // The old icon is handed back, not destroyed; STM_SETICON returns it to the sender.
    HICON old = m_icon;
    m_icon = icon;
    Invalidate();
    return old;
}

void StaticControl::Paint(HDC dc)
{
    RECT client;
    GetClientRect(Hwnd(), &client);
    switch (Kind()) {
    case SS_ICON:
        // The background goes first, since the icon's transparent parts let it show.
        ControlPainter::FillBrush(dc, client, CtlColor(dc, CTLCOLOR_STATIC));
        if (m_icon)
            DrawIcon(dc, 0, 0, m_icon);
        return;
    case SS_BLACKRECT:
        ControlPainter::Fill(dc, client, COLOR_WINDOWFRAME);
        return;
    case SS_GRAYRECT:
        ControlPainter::Fill(dc, client, COLOR_BACKGROUND);
        return;
    case SS_WHITERECT:
        ControlPainter::Fill(dc, client, COLOR_WINDOW);
        return;
    case SS_BLACKFRAME:
        ControlPainter::Frame(dc, client, COLOR_WINDOWFRAME);
        return;
    case SS_GRAYFRAME:
        ControlPainter::Frame(dc, client, COLOR_BACKGROUND);
        return;
    case SS_WHITEFRAME:
        ControlPainter::Frame(dc, client, COLOR_WINDOW);
        return;
    case SS_USERITEM:
        return;
    default:
        PaintText(dc, client);
        return;
    }
}

void StaticControl::PaintText(HDC dc, const RECT& client)
{
    HGDIOBJ oldFont = SelectFont(dc);
    ControlPainter::FillBrush(dc, client, CtlColor(dc, CTLCOLOR_STATIC));
    UINT format = DT_EXPANDTABS;
    switch (Kind()) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    case SS_SIMPLE:
        // Assigned rather than added, so this kind alone loses DT_EXPANDTABS.
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (Style() & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // Must follow CtlColor, so that grey wins over the text colour the parent chose.
    if (!Enabled())
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::string text = Text();
    RECT area = client;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    SelectObject(dc, oldFont);
}

} // namespace platform::controls
