#pragma once
// The card mixer's one rack unit: a panel whose template the card chooses, whose controls one of
// the card-specific layouts binds to groups, and which refreshes every group when the hardware
// reports a change the program did not make itself.

#include "cardmixer/ControlGroup.h"
#include "rack/RackUnit.h"

namespace cardmixer {

// The layouts' control ids.
enum : int {
    IDC_MASTER = 500,
    IDC_PAN = 501,
    IDC_WAVE_LEFT = 502,
    IDC_WAVE_RIGHT = 503,
    IDC_OUT1 = 504,
    IDC_OUT2 = 506,
    IDC_OUT3 = 508,
    IDC_OUT4 = 510,
    IDC_RECGAIN_LEFT = 508,
    IDC_RECGAIN_RIGHT = 509,
    IDC_LINE_LEFT = 510,
    IDC_LINE_RIGHT = 511,
    IDC_PHONE = 514,
    IDC_MONITOR = 516,
    IDC_MIC_LEFT = 518,
    IDC_MIC_RIGHT = 519,
    IDC_LOCK = 534,
    IDC_DEFAULT = 535,
    IDC_INPUT1 = 537,
    IDC_INPUT2 = 538,
    IDC_INPUT3 = 539,
    IDC_INPUT4 = 556,
    IDC_INPUT5 = 558,
    IDC_WAVE_MUTE = 557,
    IDC_LINE_MUTE = 561,
    IDC_MIC_MUTE = 562,
    IDC_MUTE = 570,
};

class MixerPanel final : public RackUnit {
public:
    // Chooses the card, whose template the panel shows; the one panel of the program.
    explicit MixerPanel(HINSTANCE instance);
    ~MixerPanel() override;

    BOOL Open(HWND frame, int top) override;
    BOOL Close() override;
    DLGPROC DialogProcAddress() override;
    LPCSTR Name() override { return "Mixer"; }
    WORD Index() override { return 0; }

    [[nodiscard]] LPCSTR TemplateName() const { return m_templateName; }
};

BOOL MixerPanelDlgProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the current card type's groups for the panel and shows the hardware on them.
void BuildMixerPanel(HWND panel);
void RefreshMixerPanel();
// The Default button's function.
void SetPanelDefaults();
[[nodiscard]] GroupList& PanelGroups();
[[nodiscard]] MixerPanel* TheMixerPanel();

} // namespace cardmixer
