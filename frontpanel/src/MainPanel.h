#pragma once
// Unit 0 of the rack: the logo and the buttons that switch the other units, call help and switch
// the whole program off.

#include "rack/RackUnit.h"

class MainPanel : public RackUnit {
public:
    explicit MainPanel(HINSTANCE instance);
    ~MainPanel() override;

    BOOL Open(HWND frame, int top) override;
    DLGPROC DialogProcAddress() override;
    LPCSTR Name() override { return "Power"; }
    WORD Index() override { return 0; }

    // Only releases (code 4) count; 1 for the ids the panel takes.
    BOOL OnButton(int id, WORD code);
    void Paint(HWND hwnd);

private:
    enum Picture { kHelp, kMixer, kCd, kDat, kMidi, kLogo, kPictureCount };
    HBITMAP m_pictures[kPictureCount];
};

// The panel's dialog procedure (export 10).
BOOL MainPanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
