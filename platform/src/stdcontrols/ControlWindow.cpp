/*
 * Holds the behaviour that the controls share: font, focus, text, notifications and the paint
 * cycle. A derived control passes its messages to HandleCommon first and handles those that come
 * back as nullopt; WM_PAINT ends up in the derived Paint. Notifications and colour requests both
 * go to NotifyTarget by SendMessage, so the receiver's code runs before the call returns and may
 * change or destroy the control.
 */
#include "stdcontrols/ControlWindow.h"

#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <algorithm>

namespace platform::controls {

namespace {

TEXTMETRIC MetricsOf(HFONT font)
{
    TEXTMETRIC metrics;
    HDC dc = CreateCompatibleDC(HDC());
    if (!dc)
        return metrics;
    // The previous font goes back in before the DC is deleted, so the control's font is not left
    // selected in it.
    HGDIOBJ old = SelectObject(dc, font ? AsGdiObject(font) : AsGdiObject(HFONT(GetStockObject(SYSTEM_FONT))));
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, HGDIOBJ(old));
    DeleteDC(dc);
    return metrics;
}

} // namespace

DWORD ControlWindow::Style() const { return static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)); }

WORD ControlWindow::Id() const { return GetWindowWord(m_hwnd, GWW_ID); }

bool ControlWindow::Enabled() const { return IsWindowEnabled(m_hwnd) != FALSE; }

bool ControlWindow::HasFocus() const { return GetFocus() == m_hwnd; }

bool ControlWindow::TakeFocus() const
{
    if (!HasFocus())
        SetFocus(m_hwnd);
    // SetFocus runs focus handlers before it returns, so the window has to be checked again here.
    return IsWindow(m_hwnd);
}

std::string ControlWindow::Text() const
{
    auto length = static_cast<int>(SendMessage(m_hwnd, WM_GETTEXTLENGTH, 0, 0));
    if (length <= 0)
        return {};
    // One extra byte for the terminating NUL, which the resize below drops again: "abc" asks for 4
    // bytes and keeps 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The text is 16-bit sized on the original; longer ones are cut there too.
    auto copied = static_cast<int>(SendMessage(m_hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(length + 1, 0xFFFF)),
        reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<size_t>(std::clamp(copied, 0, length)));
    return text;
}

HWND ControlWindow::NotifyTarget() const { return m_notifyTarget ? m_notifyTarget : GetParent(m_hwnd); }

void ControlWindow::Notify(WORD code) const
{
    if (HWND target = NotifyTarget())
        SendMessage(target, WM_COMMAND, Id(), MAKELPARAM(m_hwnd.value, code));
}

HGDIOBJ ControlWindow::SelectFont(HDC dc) const
{
    // The caller must select the returned object back when it has finished drawing.
    HFONT font = m_font ? m_font : HFONT(GetStockObject(SYSTEM_FONT));
    return SelectObject(dc, font);
}

int ControlWindow::LineHeight() const { return MetricsOf(m_font).tmHeight; }

HBRUSH ControlWindow::CtlColor(HDC dc, WORD kind) const
{
    LPARAM lParam = MAKELPARAM(m_hwnd.value, kind);
    HWND target = NotifyTarget();
    // With no target, or an answer of 0, DefWindowProc supplies the brush and colours instead.
    LRESULT answer = target ? SendMessage(target, WM_CTLCOLOR, dc.value, lParam) : 0;
    if (!answer)
        answer = DefWindowProc(m_hwnd, WM_CTLCOLOR, dc.value, lParam);
    return HBRUSH(LOWORD(static_cast<uint64_t>(answer)));
}

void ControlWindow::Invalidate() const
{
    if (m_redraw)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

std::optional<LRESULT> ControlWindow::HandleCommon(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETFONT:
        // The handle is stored as it is and is not deleted here, so it must stay valid while the
        // control uses it.
        m_font = HFONT(wParam);
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return m_font.value;
    case WM_SETREDRAW:
        // Drawing switched off leaves the window as it is; a hidden list used as storage stays hidden.
        m_redraw = wParam != 0;
        // Changes made while drawing was off left no invalid area behind, so the whole control is
        // repainted. m_redraw is set first because Invalidate tests it.
        if (m_redraw)
            Invalidate();
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, which obliges Paint to cover the whole client area.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even with drawing off. Without them the update region would
        // stay invalid and WM_PAINT would keep coming.
        HDC dc = BeginPaint(m_hwnd, &ps);
        if (m_redraw)
            Paint(dc);
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    default:
        return std::nullopt;
    }
}

} // namespace platform::controls
