#pragma once
// Unit 3 of the rack, the wave player: the panel "DATDLG" on the wave engine program, its file
// list and transport, the meter's labels, and the current item's name in the door's caption.

#include "PlayerPanel.h"

class WavePanel : public PlayerPanel {
public:
    explicit WavePanel(HINSTANCE instance);
    ~WavePanel() override;

    BOOL RegisterClasses() override;
    DLGPROC DialogProcAddress() override;

protected:
    void Dress() override;
    void ShowItemName(LPCSTR text) override;
};

// The panel's dialog procedure (export 8).
BOOL WavePanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
