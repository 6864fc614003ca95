/*
 * Runs the mixer panel on top of the shared card mixer code. Opening attaches the mixer library
 * and then creates the dialog, whose start-up opens the device, builds the channel table if needed
 * and adds a group for each set of controls. Commands and change notices are then passed to those
 * groups. The library, the device handle and the groups are shared state outside the class, and
 * the window's WM_NCDESTROY releases them.
 */
#include "FrontMixerPanel.h"

#include "FrontChannelTable.h"
#include "MonitorLevel.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/LevelGroups.h"
#include "cardmixer/MixerLibrary.h"
#include "cardmixer/MixerPanel.h"
#include "cardmixer/SwitchGroups.h"
#include "platform/MessageBox.h"

namespace {

using namespace cardmixer;

// The mixer interface library's family among the card types.
constexpr int kMsMixMgrCardType = 52;
constexpr int16_t kRecordGainDefault = 25;
constexpr BYTE kOnState = 1;

FrontMixerPanel* g_frontMixer = nullptr;

// Makes a group and hands it to the panel's list. The pointer returned is for further set-up, and
// a copy kept elsewhere must be dropped when the list is cleared.
template <class G, class... Args> G* Add(Args... args)
{
    G* group = new G(args...);
    PanelGroups().Add(group);
    return group;
}

void DoNothing() { }

void ClearGroups()
{
    // Reset before the list is cleared, so that it does not go on pointing at a group the panel no
    // longer has.
    State.recordGainStereoGroup = nullptr;
    PanelGroups().Clear();
}

} // namespace

FrontMixerPanel::FrontMixerPanel(HINSTANCE instance)
    : RackUnit(instance)
{
    m_templateName = "DURNOVA";
    g_frontMixer = this;
    // The unit is made once a run: the run's table and monitor level start afresh.
    ChannelTableNeedsBuilding = true;
    ResetMonitorLevel();
}

FrontMixerPanel::~FrontMixerPanel()
{
    if (g_frontMixer == this)
        g_frontMixer = nullptr;
}

BOOL FrontMixerPanel::Open(HWND frame, int top)
{
    // The library has to be attached before the window exists, because the dialog's WM_INITDIALOG
    // already opens the device through it.
    if (AttachMixerLibrary(frame, kMsMixMgrCardType) != 1)
        return 0;
    // A panel that fails to open never reaches its WM_NCDESTROY, which would let the library go.
    if (!RackUnit::Open(frame, top)) {
        DeleteMixerLibrary();
        return 0;
    }
    return 1;
}

// The groups are cleared here and again in WM_NCDESTROY, which also covers a window destroyed
// without Close().
BOOL FrontMixerPanel::Close()
{
    ClearGroups();
    return RackUnit::Close();
}

DLGPROC FrontMixerPanel::DialogProcAddress() { return &FrontMixerPanelDlgProc; }

void FrontMixerPanel::BuildGroups(HWND panel)
{
    // The table the first line would build with the card mixer's own bindings is the front panel's.
    if (ChannelTableNeedsBuilding) {
        // The table is built once for each unit made, so opening the panel again reuses the
        // bindings and only the groups are new.
        ChannelTableNeedsBuilding = false;
        BuildFrontChannelTable();
    }
    Add<ButtonGroup>(panel, IDC_POWER, &DoNothing, LPCSTR());
    Add<CallbackSwitchGroup>(panel, IDC_LOCK, &SetLock, LPCSTR(), LPCSTR(), kOnState);
    Add<ButtonGroup>(panel, IDC_DEFAULT, &SetPanelDefaults, LPCSTR());
    // Added ahead of the source switches, so it is refreshed before them; this is why
    // FrontRecordGainGet asks the multiplexer for the source itself. The pointer is kept in State
    // for the shared mixer code.
    State.recordGainStereoGroup = Add<StereoLevelGroup>(panel, IDC_RECGAIN_LEFT, IDC_RECGAIN_RIGHT, MCH_RECGAIN, kRecordGainDefault);
    auto* sources = Add<LineSelectGroup>(2, 0);
    sources->AddLineSwitch(panel, IDC_INPUT1, nullptr, nullptr, MCH_SRC_MICBOOST);
    sources->AddLineSwitch(panel, IDC_INPUT2, nullptr, nullptr, MCH_SRC_AUX);
    Add<LevelGroup>(panel, IDC_MONITOR, MCH_MONITOR, kLevelDefault);
    Add<StereoLevelGroup>(panel, IDC_OUT1, IDC_OUT1 + 1, MCH_SYNTH, kLevelDefault);
    Add<StereoLevelGroup>(panel, IDC_LINE_LEFT, IDC_LINE_RIGHT, MCH_LINE, kLevelDefault);
    Add<StereoLevelGroup>(panel, IDC_WAVE_LEFT, IDC_WAVE_RIGHT, MCH_WAVE, kLevelDefault);
    Add<StereoLevelGroup>(panel, IDC_MASTER, IDC_PAN, MCH_MASTER, kLevelDefault);
    // Comes after the last group is added, so that all controls start from the current levels.
    RefreshMixerPanel();
    // This only informs: the panel stays open, and its groups use whatever bindings the table has.
    if (!HasMixerDevice())
        MessageBox(panel, "Mixer device configuration problem.\nThe mixer functions are disabled.", "Mixer", MB_OK);
}

BOOL FrontMixerPanelDlgProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        State.panel = panel;
        // The device must be open before the groups are built, since building ends with a refresh
        // that reads the levels.
        OpenMixerDevice(panel);
        FrontMixerPanel::BuildGroups(panel);
        return 1;
    case WM_COMMAND:
        return OnPanelCommand(g_frontMixer, PanelGroups(), panel, wParam, lParam);
    case MM_MIXM_CONTROL_CHANGE:
        // With the mixer library present, the notice is judged together with its ownChanges;
        // without it, the whole panel is refreshed.
        if (MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>())
            return OnChangeNotice(library->ownChanges, PanelGroups());
        RefreshMixerPanel();
        return 1;
    case WM_PAINT:
        return PaintPanel(g_frontMixer, panel);
    case WM_ERASEBKGND:
        return g_frontMixer ? g_frontMixer->FillBackground(panel, HDC(wParam)) : 0;
    case WM_NCDESTROY:
        SaveMonitorLevel();
        // The device is closed through the library, so this has to come before
        // DeleteMixerLibrary(). The handle is cleared only if closing succeeds.
        if (MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>(); library && State.mixer) {
            if (library->Close(State.mixer) == 0)
                State.mixer = HMIXER();
        }
        DeleteMixerLibrary();
        ClearGroups();
        return 0;
    default:
        return 0;
    }
}
