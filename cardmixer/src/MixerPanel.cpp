/*
 * Runs the mixer panel as a dialog, from choosing the card to releasing its library. Opening
 * attaches the library, checks that it can serve, and then opens the window, whose initialisation
 * builds the control groups. User commands go to the groups, while change notices from the driver
 * make the groups read the hardware again. The dialog procedure is a plain function, so it reaches
 * the panel and its groups through file-level variables. Window destruction undoes the setup in a
 * fixed order.
 */
#include "cardmixer/MixerPanel.h"

#include "cardmixer/CardTable.h"
#include "cardmixer/ChannelFunctions.h"
#include "cardmixer/MixerLibrary.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"
#include "rack/QorDialog.h"

#include <cstring>

namespace cardmixer {

namespace {

// Points to the panel without owning it and is null when none exists, so the dialog procedure
// tests it before use.
MixerPanel* g_panel = nullptr;
GroupList g_groups;

constexpr int kNoMixer = -1;
constexpr int kNoMixerCard = 22;

bool IsAwpType(int type) { return type == 21 || type == 42; }
bool HasDriverNotices(int type) { return type == 35 || type == 48; }

// An answer from the hardware's notice: a change the program made itself is only counted off.
LRESULT OnChangeNotice(int16_t& ownChanges)
{
    // Two changes made by the program leave the count at 2: the next two notices bring it to 0
    // without a refresh, and the third refreshes the groups. Without this, a slider being dragged
    // would be reset by its own echo.
    if (ownChanges) {
        --ownChanges;
        return 0;
    }
    g_groups.Refresh();
    return 1;
}

// The channel functions must not refresh groups that are gone.
void ClearGroups()
{
    State.phoneGroup = nullptr;
    State.recordGainLevelGroup = nullptr;
    State.recordGainStereoGroup = nullptr;
    g_groups.Clear();
}

void CaptionFrame(HWND panel)
{
    LPCSTR name = g_panel ? g_panel->TemplateName() : nullptr;
    if (!name)
        return;
    if (std::strcmp(name, "MONO") == 0)
        SetWindowText(GetParent(panel), "   Tromvel");
    else if (std::strcmp(name, "STEREO") == 0 || std::strcmp(name, "CONCERTO") == 0)
        SetWindowText(GetParent(panel), "Trv");
}

// Returns 0 so that a caller can show its message and refuse in one statement.
BOOL Refused(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    MessageBox(owner, text, caption, style);
    return 0;
}

// The library's own checks that it can serve the panel, with their messages.
BOOL UsableMixerLibrary(HWND frame)
{
    constexpr LPCSTR kConfigurationProblem = "Mixer device configuration problem.\nThe mixer functions are disabled.";
    // A null pointer means that another kind of library, or none, is current, and the device count
    // is then not asked for.
    if (MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>(); library && library->GetNumDevs() == 0)
        return Refused(frame, kConfigurationProblem, "Mixer", MB_OK);
    if (MmMixerLibrary* library = CurrentLibraryAs<MmMixerLibrary>(); library && library->GetNumDevs() == 0)
        return Refused(frame, kConfigurationProblem, "Mixer", MB_OK);
    if (IsAwpType(CardType)) {
        AwpMixLibrary* library = CurrentLibraryAs<AwpMixLibrary>();
        // The tests run left to right, so LoadMixer, which needs an unload later, is reached only
        // once the mixer is known to exist.
        if (!library || !library->MixerExist() || !library->LoadMixer(frame))
            return Refused(frame, "Could not open the mixer library.  The mixer functions are disabled.", "Mixer", MB_OK);
    }
    return 1;
}

} // namespace

GroupList& PanelGroups() { return g_groups; }
MixerPanel* TheMixerPanel() { return g_panel; }
void RefreshMixerPanel() { g_groups.Refresh(); }
void SetPanelDefaults() { g_groups.SetDefaults(); }

MixerPanel::MixerPanel(HINSTANCE instance)
    : RackUnit(instance)
{
    SetProgramInstance(instance);
    m_templateName = ChooseCard(DefaultCardSettings());
    // Set before the window opens, as the dialog procedure finds the object through this pointer.
    g_panel = this;
}

MixerPanel::~MixerPanel()
{
    // A newer panel may have taken the pointer over, and it must then stay in place.
    if (g_panel == this)
        g_panel = nullptr;
}

BOOL MixerPanel::Open(HWND frame, int top)
{
    // Covers every card type without a mixer, including kNoMixer, before any library is touched.
    if (CardType == kNoMixerCard || CardType <= 0) {
        return Refused(GetActiveWindow(),
            CardType == kNoMixer ? "There are no drivers with mixer functions in your system"
                                 : "This card has no mixer functionality",
            "Tromvel", MB_ICONHAND);
    }
    if (!AttachMixerLibrary(frame, CardType))
        return 0;
    // A refused panel never reaches its WM_NCDESTROY, so the library it attached goes here: left
    // loaded, it would outlive the program.
    if (!UsableMixerLibrary(frame) || !RackUnit::Open(frame, top)) {
        DeleteMixerLibrary();
        return 0;
    }
    return 1;
}

BOOL MixerPanel::Close()
{
    // The groups work on the dialog's controls, so they go before the base class closes it.
    // WM_NCDESTROY clears them as well, for a window destroyed by another route.
    ClearGroups();
    return RackUnit::Close();
}

DLGPROC MixerPanel::DialogProcAddress() { return &MixerPanelDlgProc; }

BOOL MixerPanelDlgProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        State.panel = panel;
        CaptionFrame(panel);
        StartMixerNotifications(panel, ProgramInstance());
        // Comes before the driver notices are switched on, so a notice finds the complete list of
        // groups.
        BuildMixerPanel(panel);
        if (HasDriverNotices(CardType))
            DriverNoticesOn(panel);
        return 1;
    case WM_COMMAND: {
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndModalDialog(panel, 1);
            return 1;
        }
        if (!g_panel)
            return 0;
        // The power button skips the groups and goes straight to the base class.
        if (wParam == IDC_POWER)
            return g_panel->BaseDlgProc(panel, msg, wParam, lParam);
        // In this message layout wParam is the control's id, and lParam holds the window in its
        // low word and the notification code in its high word.
        const auto packed = static_cast<uint64_t>(lParam);
        if (g_groups.Command(static_cast<int>(wParam), HWND(LOWORD(packed)), HIWORD(packed)))
            return 1;
        return g_panel->BaseDlgProc(panel, msg, wParam, lParam);
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even without a panel, since they validate the window;
        // otherwise WM_PAINT would keep coming back.
        HDC dc = BeginPaint(panel, &paint);
        if (g_panel)
            g_panel->PaintBorder(panel, dc);
        EndPaint(panel, &paint);
        return 1;
    }
    case WM_ERASEBKGND:
        return g_panel ? g_panel->FillBackground(panel, HDC(wParam)) : 0;
    // The count comes from SetControlDetails, which raises it for every change the program sends.
    case MM_MIXM_CONTROL_CHANGE: {
        MsMixMgrLibrary* library = CurrentLibraryAs<MsMixMgrLibrary>();
        return library && IsMsMixMgrType(CardType) ? OnChangeNotice(library->ownChanges) : 0;
    }
    case UM_DRIVERNOTIFY:
        return HasDriverNotices(CardType) ? OnChangeNotice(State.driverOwnChanges) : 0;
    case AWPM_SETLEVEL:
    case AWPM_SETSOURCE:
    case AWPM_MUTE:
    case AWPM_UNMUTE:
    case AWPM_SETSWITCH:
        if (!IsAwpType(CardType))
            return 0;
        // No count of own changes is kept for these messages, so each one refreshes the groups.
        g_groups.Refresh();
        return 1;
    case WM_NCDESTROY:
        if (IsAwpType(CardType)) {
            // The unload call needs the library, so it has to come before DeleteMixerLibrary
            // below.
            if (AwpMixLibrary* library = CurrentLibraryAs<AwpMixLibrary>())
                library->UnloadMixer(panel);
        }
        if (HasDriverNotices(CardType))
            DriverNoticesOff();
        StopMixerNotifications();
        DeleteMixerLibrary();
        ClearGroups();
        return 0;
    default:
        return 0;
    }
}

} // namespace cardmixer
