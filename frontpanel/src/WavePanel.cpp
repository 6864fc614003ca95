/*
 * Describes the wave unit to the shared PlayerPanel through one constant PlayerLook and overrides
 * the few steps that differ. Windows calls a dialog procedure without an object, so
 * WavePanelDlgProc finds the panel through g_wavePanel, which the constructor sets and the
 * destructor clears.
 */
#include "WavePanel.h"

#include "BrisantaIds.h"
#include "DoorAnimator.h"
#include "FrontPanel.h"
#include "PlayListKinds.h"

namespace {

WavePanel* g_wavePanel = nullptr;

constexpr PanelPicture kWavePictures[] = {
    { 605, "TRACK" },
    { 606, "MIN" },
    { 607, "SEC" },
    { IDC_METER_LEFT_LABEL, "LEFT" },
    { IDC_METER_RIGHT_LABEL, "RIGHT" },
    { 610, "DB" },
    // The meter's scale: -10, -5, 0, +3 and +10.
    { IDC_METER_SCALE_FIRST, "NEGTEN" },
    { 612, "NEGFIVE" },
    { 613, "ZERO" },
    { 614, "THREE" },
    { IDC_METER_SCALE_LAST, "TEN" },
    { IDC_PLAY_LAMP, "LEDPLAY" },
    { IDC_PAUSE_LAMP, "LEDPAUSE" },
    { 616, "COLON" },
};

// Has the signature kWaveLook's factory pointer needs; the caller owns the list it gets.
std::unique_ptr<FilePlayList> MakeWaveList(PlayerEngine* engine, HINSTANCE instance)
{
    return std::make_unique<DatPlayList>(engine, instance);
}

constexpr PlayerLook kWaveLook = { "DATDLG", "Wav", 3, kWaveEngine, &MakeWaveList, 901, false, kWavePictures,
    std::size(kWavePictures) };

} // namespace

WavePanel::WavePanel(HINSTANCE instance)
    : PlayerPanel(instance, kWaveLook)
{
    g_wavePanel = this;
}

WavePanel::~WavePanel()
{
    // A panel made later may have taken the pointer over, and this one's end must not cut it off.
    if (g_wavePanel == this)
        g_wavePanel = nullptr;
}

BOOL WavePanel::RegisterClasses()
{
    return RegisterSlaveWindowClass(FrontPanel().instance);
}

DLGPROC WavePanel::DialogProcAddress() { return &WavePanelDlgProc; }

void WavePanel::Dress()
{
    // The wave unit starts without a current item.
    List().ResetCurrent();
    PlayerPanel::Dress();
}

void WavePanel::ShowItemName(LPCSTR text)
{
    // Without a door animator the name is simply not shown.
    if (DoorAnimator* doors = FrontPanel().doors)
        doors->SetCaption(text);
}

BOOL WavePanelDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Answers 0, "not handled", while no panel exists.
    return g_wavePanel ? g_wavePanel->DlgProc(hwnd, msg, wParam, lParam) : 0;
}
