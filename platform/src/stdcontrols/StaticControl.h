#pragma once
// The "STATIC" class: texts (left, centred, right, wrapped or not), icons (STM_SETICON), and
// filled or framed rectangles. Texts are drawn with the colours and background mode the parent's
// WM_CTLCOLOR leaves in the DC.

#include "stdcontrols/ControlWindow.h"

namespace platform::controls {

class StaticControl : public ControlWindow {
public:
    explicit StaticControl(HWND hwnd) : ControlWindow(hwnd) { }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    [[nodiscard]] UINT Kind() const { return Style() & 0x0F; }
    void LoadIconNamed(HINSTANCE instance, LPCSTR name);
    HICON SetIcon(HICON icon);
    void Paint(HDC dc) override;
    void PaintText(HDC dc, const RECT& client);

    HICON m_icon;
};

} // namespace platform::controls
