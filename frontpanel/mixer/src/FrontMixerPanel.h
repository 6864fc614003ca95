#pragma once
// Unit 1 of the front panel's rack: a small mixer over the card mixer's groups with its own channel
// table, and the monitor level on the sound card's controller chip.

#include "cardmixer/ControlGroup.h"
#include "rack/RackUnit.h"

class FrontMixerPanel final : public RackUnit {
public:
    explicit FrontMixerPanel(HINSTANCE instance);
    ~FrontMixerPanel() override;

    BOOL Open(HWND frame, int top) override;
    BOOL Close() override;
    DLGPROC DialogProcAddress() override;
    LPCSTR Name() override { return "Mixer"; }
    WORD Index() override { return 1; }

    // The groups in their order, then shown; the message when there is no mixer device.
    static void BuildGroups(HWND panel);
};

// The panel's dialog procedure (export 17).
BOOL FrontMixerPanelDlgProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam);
