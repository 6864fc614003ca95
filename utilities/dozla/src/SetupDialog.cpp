// The setup dialog "OURCFG": the other saver and the music, kept in control.ini.

#include "Dozla.h"
#include "DozlaIds.h"
#include "SaverTable.h"

#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Profile.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <string>

namespace dozla {

namespace {

// Label and pattern alternate, each ended by a zero. The literal's own terminator adds the second
// zero that closes the list, and the pairs count as filters 1 and 2.
constexpr const char* kFilters = "MIDI Files\0*.MID\0Quorvan MIDI Play list\0*.ZML\0";

// Loads both settings into the controls. The table allocated here belongs to `g_program` until
// CloseSetupDialog frees it, because the OK and Setup buttons look up file names in it.
void InitSetupDialog(HWND dialog)
{
    // Typing stops where the setting would cut the path.
    SendDlgItemMessage(dialog, IDC_MIDIFILE, EM_LIMITTEXT, kMidiSize - 1, 0);
    char saver[kSettingSize];
    ReadSetting("Saver", saver, sizeof saver);
    g_program.savers = new SaverTable;
    if (!FillSaverList(*g_program.savers, GetDlgItem(dialog, IDC_SAVERLIST), saver))
        return;
    char midi[kMidiSize];
    ReadSetting("Midi", midi, sizeof midi);
    SetDlgItemText(dialog, IDC_MIDIFILE, midi);
}

// The shared end of OK and Cancel. Clearing the pointer keeps a second call from freeing the table
// twice.
void CloseSetupDialog(HWND dialog)
{
    if (g_program.savers) {
        FreeSaverTable(*g_program.savers);
        delete g_program.savers;
        g_program.savers = nullptr;
    }
    EndDialog(dialog, 0);
}

void SaveSetup(HWND dialog)
{
    char midi[kMidiSize];
    GetDlgItemText(dialog, IDC_MIDIFILE, midi, sizeof midi);
    WritePrivateProfileString(kSection, "Midi", midi, kIniFile);
    // Starts empty, so when no table exists or no description matches, an empty "Saver" is
    // written.
    char saver[kSaverFileSize] = "";
    if (g_program.savers)
        GetSelectedSaverFile(*g_program.savers, saver, sizeof saver);
    WritePrivateProfileString(kSection, "Saver", saver, kIniFile);
}

// Runs the chosen saver's own setup and waits until it has gone.
void SetupChainedSaver(HWND dialog)
{
    char saver[kSaverFileSize] = "";
    if (g_program.savers)
        GetSelectedSaverFile(*g_program.savers, saver, sizeof saver);
    std::string commandLine = std::string(saver) + " /c";
    WinExec(commandLine.c_str(), SW_SHOW);
    // Whichever window is active after the launch is taken for the started program's. If it is
    // still this dialog, there is nothing to wait for and the loop ends as soon as the queue is
    // empty.
    HWND started = GetActiveWindow();
    if (started == dialog)
        started = HWND();
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return;
            // Dispatching here keeps this dialog's own window served during the wait.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (!started || !IsWindow(started)) {
            return;
        }
    }
}

void BrowseMidiFile(HWND dialog)
{
    OPENFILENAME ofn {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = kFilters;
    ofn.nFilterIndex = g_program.filterIndex;
    // The buffers live in `g_program`, so the previous choice is still in them when Browse is used
    // again.
    ofn.lpstrFile = g_program.browseFile;
    ofn.nMaxFile = sizeof g_program.browseFile;
    ofn.lpstrFileTitle = g_program.browseTitle;
    ofn.nMaxFileTitle = sizeof g_program.browseTitle;
    ofn.lpstrInitialDir = "\\";
    ofn.Flags = OFN_HIDEREADONLY;
    // False on cancel as well as on an error; the path in the dialog then stays as it was.
    if (!GetOpenFileName(&ofn))
        return;
    if (ofn.nFilterIndex == 1 || ofn.nFilterIndex == 2) {
        g_program.filterIndex = 1;
        SetDlgItemText(dialog, IDC_MIDIFILE, g_program.browseFile);
    }
}

BOOL OnSetupCommand(HWND dialog, WORD id)
{
    switch (id) {
    case IDOK:
        // Saving must come first: it reads the dialog's controls and the saver table, and closing
        // frees that table.
        SaveSetup(dialog);
        CloseSetupDialog(dialog);
        return TRUE;
    case IDCANCEL:
        CloseSetupDialog(dialog);
        return TRUE;
    case IDC_SAVERSETUP:
        SetupChainedSaver(dialog);
        return TRUE;
    case IDC_BROWSE:
        BrowseMidiFile(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL DLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitSetupDialog(dialog);
        // TRUE lets the system give the focus to the first control.
        return TRUE;
    case WM_COMMAND:
        // The cast keeps the low 16 bits, which carry the control's id.
        return OnSetupCommand(dialog, static_cast<WORD>(wParam));
    default:
        return FALSE;
    }
}

// DialogBox returns only after EndDialog, so the saver table has been freed by then. Within this
// namespace plain DLGPROC is the function above, hence `::` for the platform's type of that name.
void RunSetupDialog(HWND owner)
{
    DialogBox(g_program.instance, "OURCFG", owner,
        reinterpret_cast<::DLGPROC>(MakeProcInstance(reinterpret_cast<FARPROC>(&DLGPROC), g_program.instance)));
}

} // namespace dozla
