// The switch dialog: the stored state applied at start, the toggle, the on-top choice in the
// system menu, and the end that saves the state and leaves karaoke off.

#include "Croona.h"
#include "CroonaIds.h"
#include "MixerApi.h"
#include "platform/Bitmaps.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/KernelMisc.h"
#include "platform/Menus.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Profile.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/SystemMetrics.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

namespace croona {

namespace {

// Carries the karaoke state between the settings file, the sound driver and the dialog. The field
// last in g_program decides everything: the message for the driver, the icon and the button text
// are all derived from it, so it is changed first and the rest follows. ReadSettings must run
// before the dialog opens. Finish saves the state, switches karaoke off, closes the mixer and
// destroys the main window, which ends the program.
constexpr const char* kSettingsFile = "sngset.ini";
constexpr const char* kSection = "SETTINGS";
constexpr WORD kVersion31 = 0x030A;

// The buffer has room for seven digits and the end; the values passed here are only 0 and 1.
void WriteSetting(const char* key, UINT value)
{
    char text[8];
    wsprintf(text, "%u", value);
    WritePrivateProfileString(kSection, key, text, kSettingsFile);
}

// Shows the state in the icon and the button.
void ShowState(HWND dialog)
{
    HICON icon = LoadIcon(g_program.instance, g_program.last == 1 ? "OFFICON" : "ONICON");
    SendDlgItemMessage(dialog, IDC_STATEICON, STM_SETICON, icon.value, 0);
    SetDlgItemText(dialog, IDC_TOGGLE, g_program.last == 1 ? "Turn On" : "Turn Off");
}

// Reads the state as it is now, so a caller that switches must change last before asking.
UINT KaraokeMessage() { return g_program.last == 1 ? MIXMSG_KARAOKEOFF : MIXMSG_KARAOKEON; }

// Tries the driver before anything is shown. If it refuses, the mixer is closed, its handle
// cleared and the main window destroyed; that takes the dialog it owns along and ends the message
// loop. Nothing is written to the settings on this path.
BOOL InitDialog(HWND dialog)
{
    if (CallMixerMessage(g_program.mixer, KaraokeMessage(), 0, 0) != 0) {
        MessageBox(dialog, "Karaoke is not Supported by Sound Driver", "Croona Alert", MB_SYSTEMMODAL);
        // Nothing is left open when the driver refuses.
        CallMixerClose(g_program.mixer);
        g_program.mixer = HMIXER();
        DestroyWindow(g_program.mainWindow);
        return TRUE;
    }
    ShowState(dialog);
    // With FALSE this gives the window's own copy of the system menu, so the added items appear in
    // this dialog only. MenuCommand gets the same copy later to set the check mark.
    HMENU menu = GetSystemMenu(dialog, FALSE);
    AppendMenu(menu, MF_SEPARATOR, IDM_SEPARATOR, nullptr);
    AppendMenu(menu, MF_STRING | (g_program.onTop == 1 ? MF_CHECKED : MF_UNCHECKED), IDM_ONTOP, "Always &On Top");
    AppendMenu(menu, MF_STRING, IDM_ABOUT, "&About...");
    ApplyAlwaysOnTop(dialog, g_program.onTop == 1);
    return TRUE;
}

// Coming from off, last goes from 1 to 0, the driver gets MIXMSG_KARAOKEON and the button then
// reads Turn Off: it names what the next press will do.
void Toggle(HWND dialog)
{
    g_program.last = g_program.last == 0 ? 1 : 0;
    CallMixerMessage(g_program.mixer, KaraokeMessage(), 0, 0);
    ShowState(dialog);
    // Paints the new state at once and doesn't wait for the next paint message.
    UpdateWindow(dialog);
}

// EndDialog only marks the dialog as finished, so the lines after it still run. Karaoke is
// switched off in the driver without changing last, and so the next start restores the state the
// user left. The main window goes last, since destroying it posts the quit message.
void Finish(HWND dialog)
{
    EndDialog(dialog, 0);
    WriteSetting("LAST", g_program.last);
    WriteSetting("ONTOP", g_program.onTop);
    CallMixerMessage(g_program.mixer, MIXMSG_KARAOKEOFF, 0, 0);
    CallMixerClose(g_program.mixer);
    g_program.mixer = HMIXER();
    DestroyWindow(g_program.mainWindow);
}

// The system menu's own items, also when they come as commands.
bool MenuCommand(HWND dialog, WPARAM id)
{
    if (id == IDM_ABOUT) {
        DialogBox(g_program.instance, "DLG_ABOUT", dialog,
            reinterpret_cast<DLGPROC>(MakeProcInstance(reinterpret_cast<FARPROC>(&DLGABOUTPROC), g_program.instance)));
        return true;
    }
    if (id == IDM_ONTOP) {
        // The flag stays 0 or 1, the same two values ReadSettings gives and Finish writes.
        g_program.onTop = g_program.onTop ? 0 : 1;
        CheckMenuItem(GetSystemMenu(dialog, FALSE), IDM_ONTOP, MF_BYCOMMAND | (g_program.onTop ? MF_CHECKED : MF_UNCHECKED));
        ApplyAlwaysOnTop(dialog, g_program.onTop == 1);
        return true;
    }
    return false;
}

} // namespace

void ReadSettings()
{
    // Only 1 means off (or on top), as the icon, the button and the menu show it; any other number
    // is taken as 0 so that the first toggle really changes the state.
    g_program.last = GetPrivateProfileInt(kSection, "LAST", 0, kSettingsFile) == 1 ? 1 : 0;
    g_program.onTop = GetPrivateProfileInt(kSection, "ONTOP", 0, kSettingsFile) == 1 ? 1 : 0;
}

void ApplyAlwaysOnTop(HWND window, bool on)
{
    if (LOWORD(GetVersion()) < kVersion31)
        return;
    // The two flags make the zeros for place and size count for nothing, so only the stacking
    // order changes. Leaving the topmost group also must not activate the window.
    if (on)
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    else
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// TRUE means the message is dealt with, FALSE passes it to the default dialog handling. For
// WM_SYSCOMMAND this matters: moving and closing from the system menu only work because other ids
// return FALSE. A close then comes back as IDCANCEL and reaches Finish.
BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return InitDialog(dialog);
    case WM_COMMAND:
        if (wParam == IDC_TOGGLE) {
            Toggle(dialog);
            return TRUE;
        }
        if (wParam == IDOK || wParam == IDCANCEL) {
            Finish(dialog);
            return TRUE;
        }
        return MenuCommand(dialog, wParam) ? TRUE : FALSE;
    case WM_SYSCOMMAND:
        return MenuCommand(dialog, wParam) ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL DLGABOUTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// DefDlgProc as the window procedure makes windows of this class behave as dialogs. It keeps its
// own data in the window's extra bytes, so cbWndExtra must be at least DLGWINDOWEXTRA.
bool RegisterKaraokeDialogClass(HINSTANCE instance)
{
    WNDCLASS wc {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = reinterpret_cast<WNDPROC>(&DefDlgProc);
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "ONICON");
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    // A system colour is given as a brush by its index plus one, so that index 0 isn't taken for
    // no brush.
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "MyDlgClass";
    return RegisterClass(&wc) != 0;
}

} // namespace croona
