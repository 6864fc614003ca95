#pragma once
// The "BUTTON" class: push buttons (the default one with a heavier outline), check boxes, radio
// buttons, three-state boxes, group boxes and owner-drawn buttons. A press by the mouse or the
// space bar that ends over the button clicks it: automatic kinds change their check, then the
// parent hears BN_CLICKED.

#include "stdcontrols/ControlWindow.h"

namespace platform::controls {

class Button : public ControlWindow {
public:
    explicit Button(HWND hwnd) : ControlWindow(hwnd) { }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    // True for a window of the "BUTTON" class: only those understand the BM_ messages, whose
    // numbers other classes use for messages of their own.
    [[nodiscard]] static bool IsButton(HWND hwnd);

private:
    [[nodiscard]] UINT Kind() const { return Style() & 0x0F; }
    [[nodiscard]] bool IsPushKind() const;
    [[nodiscard]] bool IsCheckKind() const;
    [[nodiscard]] bool IsRadioKind() const;
    [[nodiscard]] LRESULT DialogCode() const;
    void SetCheck(WPARAM check);
    void SetPushed(bool pushed);
    void SetKind(UINT kind, bool redraw);
    void Press();
    void Release(bool click);
    void Click();
    void CheckInGroup();

    void Paint(HDC dc) override;
    void PaintPush(HDC dc, const RECT& client);
    void PaintCheck(HDC dc, const RECT& client);
    void PaintGroup(HDC dc, const RECT& client);
    void PaintOwnerDraw(HDC dc, const RECT& client);
    // The caption in `area` with the DC's colours (grey when disabled); returns where it went.
    RECT DrawCaption(HDC dc, const RECT& area, UINT format);

    UINT m_check = 0;
    bool m_pushed = false;
    bool m_tracking = false; // the mouse holds the button
    bool m_spaceDown = false;
};

} // namespace platform::controls
