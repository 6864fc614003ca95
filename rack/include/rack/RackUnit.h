#pragma once
// One panel of a rack program's frame: a modeless template dialog owned by an object that opens,
// closes and moves it, answers the frame's questions through its virtual operations, and gives
// every panel the same background, border and Power button.

#include "platform/Dialogs.h"
#include "platform/Gdi.h"

// Posted to the frame with the unit's index when its Power button is released.
inline constexpr UINT UM_TOGGLEUNIT = WM_USER + 10;
inline constexpr int IDC_POWER = 780;
// The "Bitmap Button" notification of a release without Shift or Ctrl.
inline constexpr WORD kPowerReleased = 4;

class RackUnit {
public:
    explicit RackUnit(HINSTANCE instance);
    virtual ~RackUnit();
    RackUnit(const RackUnit&) = delete;
    RackUnit& operator=(const RackUnit&) = delete;

    // Creates the panel, owned by the frame, at x 0 and y `top`, and shows it; 0 when it cannot.
    virtual BOOL Open(HWND frame, int top);
    // Destroys the panel; a unit that refuses answers 0.
    virtual BOOL Close();
    virtual BOOL RegisterClasses();
    virtual DLGPROC DialogProcAddress() = 0;
    virtual void ActivateApp(HWND frame, BOOL active, HTASK otherTask);
    // Menu and accelerator commands of the unit; 0 when not handled.
    virtual BOOL OnCommand(UINT id);
    virtual LPCSTR Name() = 0;
    virtual WORD Index() = 0;

    // Open while its panel exists; a panel destroyed with its frame closes the unit too.
    BOOL IsOpen();
    HWND Panel() const { return m_panel; }
    // The panel's window rectangle in its parent's client coordinates.
    void GetRect(RECT* rect) const;
    void MoveTo(int top);
    BOOL Prepare(HWND frame, LPCSTR commandLine, int showCommand);

    // The shared part of every panel's dialog procedure.
    BOOL BaseDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Handled (1) for the Power button with any code; a release posts UM_TOGGLEUNIT to the frame.
    BOOL OnPower(HWND hwnd, WPARAM wParam, LPARAM lParam);
    // The raised outer bevel and a one-pixel raised line inside it.
    void PaintBorder(HWND hwnd, HDC dc);
    BOOL FillBackground(HWND hwnd, HDC dc);

protected:
    LPCSTR m_templateName = nullptr;

private:
    HWND m_panel;
    HINSTANCE m_instance;
    BOOL m_open = FALSE;
    // In the system colours of the unit's construction.
    HBRUSH m_face;
    HPEN m_highlight;
    HPEN m_shadow;
};
