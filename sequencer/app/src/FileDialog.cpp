/*
 * Runs the open and save dialogs for a song and keeps the default extension in step with the
 * chosen file type. RunFileDialog splits the filter resource into names and patterns, fills in the
 * dialog structure and shows the system dialog. Meanwhile FileDialogHookProc finds the running
 * dialog through g_current and rewrites its extension when the type changes. After a choice, the
 * song format and the remembered directory are updated.
 */
#include "sequencer/app/FileDialog.h"

#include "sequencer/app/SongDocument.h"

#include "sequencer/core/DisplayTimer.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/songfile/SongFileCodes.h"

#include "engine/EngineClient.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Windows.h"

#include <cstring>

namespace {

constexpr size_t kFilePathChars = 144;
// The types in the open dialog: the combined one first, then MIDI, own, RIFF.
constexpr int kTypeMidi = 0;
constexpr int kTypeOwn = 1;
constexpr int kTypeRiff = 2;

// One file dialog is up at a time; its hook reaches it here.
FileDialog* g_current = nullptr;

// The pattern of the type at the 0-based index of the dialog's type list.
const char* PatternOfType(const FileDialog& dialog, int type, int firstType)
{
    // The parts alternate between name and pattern. In the save dialog firstType is 1, so the own
    // type (1) gives (1 + 1) * 2 + 1 = 5, the third pattern.
    const int index = (firstType + type) * 2 + 1;
    return index < kMaxFilterPartsOpen ? dialog.parts[index] : nullptr;
}

} // namespace

// Cuts the loaded string at each bar in place, so the parts point into dialog.filter and live as
// long as the dialog does. Zero means that nothing was loaded.
int SplitFilterString(UINT stringId, FileDialog& dialog, int mostParts)
{
    if (LoadString(SequencerClient()->instance, stringId, dialog.filter, sizeof dialog.filter) <= 0)
        return 0;
    int count = 0;
    dialog.parts[count++] = dialog.filter;
    for (char* c = dialog.filter; *c; ++c) {
        if (*c != '|')
            continue;
        *c = '\0';
        // Bars beyond the allowed number of parts still become terminators, but the text after
        // them is not recorded.
        if (count < mostParts)
            dialog.parts[count++] = c + 1;
    }
    return count + 1;
}

void ExtensionOfPattern(const char* pattern, char (&extension)[kExtensionSize])
{
    extension[0] = '\0';
    const char* star = pattern ? std::strstr(pattern, "*.") : nullptr;
    if (!star)
        return;
    // Everything after the first "*." is taken, cut to the buffer: "*.mid" gives "mid". A pattern
    // without "*." leaves the extension empty.
    lstrcpyn(extension, star + 2, kExtensionSize);
}

UINT FileDialogHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetFocus(dialog);
    } else if (message == WM_COMMAND && wParam == cmb1 && HIWORD(lParam) == CBN_SELCHANGE && g_current) {
        const LRESULT type = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
        if (type >= 0) {
            // The save list lacks the combined type, so its entry 0 is the second name and pattern
            // pair of the filter.
            const int firstType = g_current->mode == 0 ? 0 : 1;
            ExtensionOfPattern(
                PatternOfType(*g_current, static_cast<int>(type), firstType), g_current->defaultExtension);
        }
    }
    return 0;
}

// The path buffer must hold at least kFilePathChars characters. Its content is replaced before the
// dialog opens, so it is changed even if the user cancels.
BOOL SongDocument::RunFileDialog(bool saveMode, LPSTR path)
{
    FileDialog dialog;
    dialog.mode = saveMode ? 1 : 0;
    if (SplitFilterString(IDS_FILE_FILTER, dialog, saveMode ? kMaxFilterPartsSave : kMaxFilterPartsOpen) == 0)
        return FALSE;
    char initialDir[kFilePathChars];
    ReadSettingString(CFG_FILE_PATH, "", initialDir, sizeof initialDir);

    OPENFILENAME& ofn = dialog.ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = MainWindow();
    ofn.lpstrFile = path;
    ofn.nMaxFile = kFilePathChars;
    ofn.lpstrInitialDir = initialDir;
    ofn.lpfnHook = FileDialogHookProc;
    int firstType = 0;
    int selected = 0;
    if (saveMode) {
        // The combined type is left out: the filter starts at "MIDI".
        firstType = 1;
        ofn.lpstrFilter = dialog.parts[2];
        selected = format == kFormatOwn ? kTypeOwn : format == kFormatRiff ? kTypeRiff : kTypeMidi;
        // The title lies inside the document's own path, which may be the buffer itself.
        char title[kFilePathChars];
        lstrcpyn(title, IsNamed() ? FileTitle() : "", sizeof title);
        lstrcpy(path, title);
        ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK;
    } else {
        ofn.lpstrFilter = dialog.parts[0];
        path[0] = '\0';
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK;
    }
    // The dialog counts filters from 1, so the index is raised here and lowered again after a
    // save.
    ofn.nFilterIndex = static_cast<DWORD>(selected + 1);
    ExtensionOfPattern(PatternOfType(dialog, selected, firstType), dialog.defaultExtension);
    // Points at the buffer the hook rewrites, which is how a new type reaches the dialog.
    ofn.lpstrDefExt = dialog.defaultExtension;

    // The outer dialog is put back afterwards, so the hook never keeps a pointer to this local
    // one.
    FileDialog* outer = g_current;
    g_current = &dialog;
    BOOL chosen;
    {
        DisplayTimerSlowdown slowdown;
        chosen = saveMode ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    }
    g_current = outer;
    if (!chosen)
        return FALSE;
    if (saveMode) {
        const int type = static_cast<int>(ofn.nFilterIndex) - 1;
        format = type == kTypeOwn ? kFormatOwn : type == kTypeRiff ? kFormatRiff : kFormatStandard;
    }
    char directory[kFilePathChars];
    lstrcpyn(directory, path, sizeof directory);
    // Cuts off the file name, so "C:\SONGS\A.MID" is remembered as "C:\SONGS".
    if (char* slash = std::strrchr(directory, '\\'))
        *slash = '\0';
    WriteSettingString(CFG_FILE_PATH, directory);
    return TRUE;
}
