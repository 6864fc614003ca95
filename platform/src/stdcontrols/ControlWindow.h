#pragma once
// What every predefined control shares: its window, its font, the parent it notifies, the brush
// and colours its parent's WM_CTLCOLOR gives it, and whether drawing is switched on.

#include "platform/Messages.h"

#include <optional>
#include <string>

namespace platform::controls {

class ControlWindow {
public:
    explicit ControlWindow(HWND hwnd) : m_hwnd(hwnd) { }
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    [[nodiscard]] HWND Hwnd() const { return m_hwnd; }
    [[nodiscard]] DWORD Style() const;
    [[nodiscard]] WORD Id() const;
    [[nodiscard]] bool Enabled() const;
    [[nodiscard]] bool HasFocus() const;
    // Takes the focus as a press does; false when that destroyed the control (a focus handler may).
    [[nodiscard]] bool TakeFocus() const;
    // The window text, through WM_GETTEXTLENGTH and WM_GETTEXT as a subclass would see them asked.
    [[nodiscard]] std::string Text() const;

    // Where notifications go: the parent, unless a combo box took its list over.
    [[nodiscard]] HWND NotifyTarget() const;
    void SetNotifyTarget(HWND target) { m_notifyTarget = target; }
    // WM_COMMAND to the target with the original's packing.
    void Notify(WORD code) const;

    // The font of WM_SETFONT; 0 stands for the system font.
    [[nodiscard]] HFONT Font() const { return m_font; }
    // Selects the control's font into the DC and returns what was there.
    HGDIOBJ SelectFont(HDC dc) const;
    // The font's character cell height.
    [[nodiscard]] int LineHeight() const;

    // Asks the target for the control's brush with WM_CTLCOLOR (HIWORD(lParam) = kind), which also
    // sets the DC's colours; the default window colours when the answer is 0.
    HBRUSH CtlColor(HDC dc, WORD kind) const;

    [[nodiscard]] bool Redraw() const { return m_redraw; }
    // Repaints the whole control at the next WM_PAINT, unless drawing is switched off.
    void Invalidate() const;

    // WM_SETFONT, WM_GETFONT, WM_SETREDRAW, WM_ENABLE (a repaint), and WM_PAINT with Paint
    // drawing every pixel (so WM_ERASEBKGND erases nothing); nothing for other messages.
    std::optional<LRESULT> HandleCommon(UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    void SetRedraw(bool on) { m_redraw = on; }
    // Draws the whole control into its paint DC.
    virtual void Paint(HDC dc) = 0;

private:
    HWND m_hwnd;
    HWND m_notifyTarget;
    HFONT m_font;
    bool m_redraw = true;
};

} // namespace platform::controls
