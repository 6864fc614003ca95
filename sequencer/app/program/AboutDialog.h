#pragma once
// The sequencer's About box: its picture with three lines of text in green on it, run modally from
// the Help menu, or shown modeless for 2.5 seconds as the start-up splash, which ends through the
// main window's About command.

#include "rack/WindowObject.h"

inline constexpr WPARAM IDM_ABOUT = 13502;

class AboutDialog : public ObjectDialog {
public:
    BOOL DlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) override;

    void RunModal(HWND owner);
    // The splash window, 0 when it could not be made.
    HWND ShowSplash(HWND owner);
    [[nodiscard]] bool IsSplash() const { return m_splash != 0; }

private:
    void OnInitDialog(HWND dialog);
    void Paint(HWND dialog);
    // The splash hides and has the main window end it.
    void EndSplash(HWND dialog);

    int m_result = 0;
    uint16_t m_splash = 0;
};
