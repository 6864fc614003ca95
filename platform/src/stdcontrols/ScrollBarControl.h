#pragma once
// The "SCROLLBAR" class: a horizontal or vertical bar (range empty at first) that tells its parent
// what the mouse or the keys did with WM_HSCROLL or WM_VSCROLL, naming itself in lParam.

#include "stdcontrols/ControlWindow.h"
#include "stdcontrols/ScrollGeometry.h"

namespace platform::controls {

class ScrollBarControl : public ControlWindow {
public:
    explicit ScrollBarControl(HWND hwnd);

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    // The bar of a scroll-bar control, null for another window.
    [[nodiscard]] static ScrollState* Find(HWND hwnd);

private:
    [[nodiscard]] bool Vertical() const;
    void AlignToStandardSize(const CREATESTRUCT& cs);
    void Key(WPARAM key);
    void Send(WPARAM code, int position = 0) const;
    void Paint(HDC dc) override;

    ScrollState m_state;
};

} // namespace platform::controls
