// The file list's dialogs: the list editor on the open-file dialog, and the load and save dialogs
// of list files.

#include "FilePlayList.h"

#include "FrontPanel.h"
#include "ListBoxItems.h"
#include "PlayerEngine.h"

#include "cardmixer/SwitchGroups.h"
#include "controls/Fadro.h"
#include "rack/DialogBackground.h"
#include "rack/DialogPlacement.h"
#include "rack/QorDialog.h"
#include "rack/ResourceCache.h"
#include "rack/Settings.h"

#include "platform/CommonDialogs.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/RuntimePaths.h"
#include "platform/Strings.h"
#include "platform/Windows.h"

#include <algorithm>
#include <string>

using namespace listbox;

namespace {

constexpr int kEditorList = 723;
constexpr int kAdd = 724;
constexpr int kAddAll = 725;
constexpr int kDelete = 726;
constexpr int kDeleteAll = 727;
constexpr int kAudition = 730;
constexpr int kLoad = 731;
constexpr int kSave = 732;
constexpr int kAuto = 736;
constexpr int kAuditionFrame = 764;
constexpr int kFirstFileLabel = 755;
constexpr int kLastFileLabel = 758;

// Program-wide: the list a dialog runs for, and the directories the dialogs start in.
FilePlayList* g_edited = nullptr;
// Both directories are read from the settings before their dialog opens, overwritten with the
// working directory when it is destroyed, and written back afterwards.
char g_dir[kItemTextSize] = "";
char g_listDir[kItemTextSize] = "";

// The bitmap button's release counts as a click like BN_CLICKED.
bool IsClick(WORD code)
{
    return code == 0 || code == CN_RELEASED;
}

// The system's filter form: every '|' becomes a NUL.
std::string SystemFilter(LPCSTR filter)
{
    std::string text(filter);
    // A filter ending in '|' gets the double NUL that closes the list this way, the second one
    // coming from c_str().
    std::replace(text.begin(), text.end(), '|', '\0');
    return text;
}

void SetFont(HWND dialog, std::initializer_list<int> ids, HFONT font)
{
    for (int id : ids)
        SendDlgItemMessage(dialog, id, WM_SETFONT, static_cast<WPARAM>(font.value), 0);
}

// The first selected entry of a list of one or several selections; -1 for none.
int SelectedEntry(HWND list)
{
    // LB_GETSELITEMS works on multiple-selection lists only, hence the style test. Asking for one
    // index yields the topmost selected entry.
    if (GetWindowLong(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
        int first = -1;
        return SendMessage(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) == 1 ? first : -1;
    }
    return SelectionOf(list);
}

HFONT SmallFont()
{
    ResourceCache* cache = FrontPanel().cache;
    // A null font makes WM_SETFONT fall back to the system font, so the dialogs work without a
    // cache.
    return cache ? cache->AddFont(8, "Helv", FALSE) : HFONT();
}

} // namespace

// The record keeps pointers to the filter, the buffers and the directory, so all of them must
// outlive the dialog call. Whatever `file` holds beforehand is the name the dialog proposes.
OPENFILENAME FilePlayList::DialogRecord(
    HWND owner, const std::string& filter, char (&file)[kItemTextSize], char (&title)[kItemTextSize], LPCSTR directory)
{
    OPENFILENAME ofn {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = m_instance;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kItemTextSize;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = kItemTextSize;
    ofn.lpstrInitialDir = directory;
    return ofn;
}

FilePlayList* FilePlayList::Edited()
{
    return g_edited;
}

UINT ListEditHookProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    FilePlayList* list = FilePlayList::Edited();
    // The system dialog takes a plain function, so the list is found through g_edited. Returning 0
    // leaves the message to the dialog.
    return list ? list->EditorHook(dialog, msg, wParam, lParam) : 0;
}

UINT PlayListFileHookProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    FilePlayList* list = FilePlayList::Edited();
    return list ? list->FileDialogHook(dialog, msg, wParam, lParam) : 0;
}

LRESULT FilePlayList::Edit()
{
    m_engine->StopTransport();
    const std::string filter = SystemFilter(FileFilter());
    char file[kItemTextSize] = "";
    char title[kItemTextSize] = "";
    Settings::ReadString(IniSection(), kDirKey, "", g_dir, sizeof g_dir);
    OPENFILENAME ofn = DialogRecord(m_panel, filter, file, title, g_dir);
    ofn.lpstrTitle = "";
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ALLOWMULTISELECT;
    ofn.lpTemplateName = "LISTEDIT";
    ofn.lpfnHook = &ListEditHookProc;

    m_editorOpen = TRUE;
    m_savedName = m_listFileName;
    const int savedCurrent = m_current;
    std::set<std::string> failedBefore = m_failedLoads;
    // The editor's buttons change the list directly, so the backup has to be made before the
    // dialog opens.
    SaveBackup();
    g_edited = this;
    // OK keeps the edits. Zero means cancelled or failed, and both bring back the old list, its
    // file name and the current item.
    if (GetOpenFileName(&ofn)) {
        ClampCurrent();
    } else {
        RestoreBackup();
        m_modified = FALSE;
        m_listFileName = m_savedName;
        // Auditions and loads in the editor changed what the engine holds: the current item
        // goes back in, unless it could not be loaded before either.
        m_current = savedCurrent;
        m_failedLoads = std::move(failedBefore);
        ClampCurrent();
    }
    m_savedName.reset();
    Settings::WriteString(IniSection(), kDirKey, g_dir);
    m_editorOpen = FALSE;
    g_edited = nullptr;
    return 1;
}

BOOL FilePlayList::EditorHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // While a list-file dialog lies over the editor, messages to the editor go to the system's own
    // handling.
    if (m_fileDialogOpen)
        return 0;
    switch (msg) {
    case WM_INITDIALOG:
        EditorInit(dialog, reinterpret_cast<const OPENFILENAME*>(lParam));
        return 1;
    case WM_COMMAND:
        // The control id comes in wParam and the notification code in the high word of lParam;
        // messages posted from EditorCommand must be packed the same way.
        return EditorCommand(dialog, static_cast<int>(wParam), HIWORD(static_cast<uint64_t>(lParam)));
    case WM_DESTROY:
        EditorEnd();
        return 0;
    default:
        return 0;
    }
}

void FilePlayList::EditorInit(HWND dialog, const OPENFILENAME* ofn)
{
    RelayoutDialog(dialog, ofn);
    m_editorList = GetDlgItem(dialog, kEditorList);
    CentreDialogOnScreen(dialog);
    SetFont(dialog, { kEditorList, lst1, lst2, cmb1, cmb2 }, SmallFont());
    FillEditorList();
    // Any nonzero setting counts as on.
    const auto autoState = static_cast<BYTE>(Settings::ReadInt(IniSection(), kAutoAuditionKey, 0) ? 1 : 0);
    m_autoSwitch = std::make_unique<cardmixer::CallbackSwitchGroup>(
        dialog, kAuto, AutoCallback(), nullptr, nullptr, autoState);
    m_autoSwitch->SetDefault();
    // The switch group exists even when the player cannot audition; just its controls are hidden.
    if (!CanAudition()) {
        for (int id : { kAudition, kAuto, kAuditionFrame })
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    }
    SetWindowText(dialog, Caption());
    ShowWindow(GetDlgItem(dialog, stc1), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, edt1), SW_HIDE);
    // The system dialog's OK then always has a file name to accept.
    SetDlgItemText(dialog, edt1, "FoolComm.Dlg");
}

// A nonzero result keeps the message from the system dialog, and zero lets the dialog act on it.
BOOL FilePlayList::EditorCommand(HWND dialog, int id, WORD code)
{
    switch (id) {
    case IDOK:
        // The bitmap button reports a release, which the system dialog does not take as a click.
        // It is posted again with code 0; that second message returns 0 here and lets the dialog
        // close.
        if (code == CN_RELEASED)
            PostMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK).value, 0));
        return code != 0;
    case IDCANCEL:
        // Cancelling takes two passes. The first click clears m_editorList and posts SC_CLOSE; the
        // close comes back as IDCANCEL with code 0, now finds no list, and returns 0 so that the
        // system dialog ends. The cleared handle also tells EditorEnd not to copy the selection.
        if (IsClick(code) && m_editorList) {
            m_editorList = HWND();
            PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 1;
        }
        return !(code == 0 && !m_editorList);
    case kAuto:
        return m_autoSwitch ? m_autoSwitch->OnCommand(id, GetDlgItem(dialog, id), code) : 1;
    case lst1:
        // Returning 1 matters here: the system dialog would take a double click on a file as OK
        // and close.
        if (code == LBN_DBLCLK) {
            m_modified = TRUE;
            AddSelected(GetDlgItem(dialog, lst1));
            return 1;
        }
        // With automatic audition off, choosing another file just silences the one being played.
        if (code == LBN_SELCHANGE) {
            if (AutoAuditionState())
                Audition(dialog);
            else
                m_engine->Stop();
            return 1;
        }
        return 0;
    case kAdd:
    case kAddAll:
    case kDelete:
    case kDeleteAll:
    case kAudition:
    case kLoad:
    case kSave:
        if (IsClick(code))
            EditorButton(dialog, id);
        return 1;
    default:
        return 0;
    }
}

void FilePlayList::EditorButton(HWND dialog, int id)
{
    // Add and delete mark the list as modified whatever the selection holds; LoadDialog and
    // SaveDialog settle the flag themselves.
    switch (id) {
    case kAdd:
        m_modified = TRUE;
        AddSelected(GetDlgItem(dialog, lst1));
        break;
    case kAddAll:
        m_modified = TRUE;
        AddAll(GetDlgItem(dialog, lst1));
        break;
    case kDelete:
        m_modified = TRUE;
        DeleteSelected();
        break;
    case kDeleteAll:
        m_modified = TRUE;
        Clear();
        break;
    case kAudition:
        Audition(dialog);
        break;
    case kLoad:
        LoadDialog(dialog);
        break;
    case kSave:
        SaveDialog(dialog);
        break;
    default:
        break;
    }
}

void FilePlayList::EditorEnd()
{
    // The system dialog changes the working directory as the user browses, so this is the folder
    // last shown. Edit writes it to the settings after OK and after Cancel alike.
    _getcwd(g_dir, sizeof g_dir);
    // The switch state is read before the group that holds the switch is freed.
    Settings::WriteInt(IniSection(), kAutoAuditionKey, AutoAuditionState() ? 1 : 0);
    m_autoSwitch.reset();
    // After OK the editor's selection moves to the path and name lists; after Cancel the handle is
    // null and they keep theirs.
    if (m_editorList) {
        const WPARAM selection = static_cast<WPARAM>(SelectionOf(m_editorList));
        SendMessage(m_paths, LB_SETCURSEL, selection, 0);
        SendMessage(m_names, LB_SETCURSEL, selection, 0);
    }
    m_editorList = HWND();
}

void FilePlayList::Audition(HWND dialog)
{
    const HWND files = GetDlgItem(dialog, lst1);
    const int selected = SelectedEntry(files);
    char path[kItemTextSize];
    if (selected < 0 || !FullPathOfListed(files, selected, path))
        return;
    char name[kItemTextSize];
    DisplayName(name, sizeof name, path);
    // Sent rather than posted, because `name` lives on this stack and must still exist when the
    // panel handles the message.
    SendMessage(m_panel, UM_SHOWCAPTION, 0, reinterpret_cast<LPARAM>(name));
    // Play follows only a result of exactly 1; with anything else the caption has changed but
    // nothing starts.
    if (m_engine->Load(path) == 1)
        m_engine->Play();
}

BOOL FilePlayList::RunFileDialog(HWND owner, bool save, char (&file)[kItemTextSize])
{
    const std::string filter = SystemFilter(ListFilter());
    char title[kItemTextSize] = "";
    Settings::ReadString(IniSection(), kListDirKey, "", g_listDir, sizeof g_listDir);
    OPENFILENAME ofn = DialogRecord(owner, filter, file, title, g_listDir);
    ofn.lpstrTitle = save ? "Save Play List File" : "Load Play List File";
    // A new list file must be possible: the save dialog does not ask for an existing one.
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST
        | (save ? 0 : OFN_FILEMUSTEXIST);
    ofn.lpTemplateName = "PLAYLISTFILE";
    ofn.lpfnHook = &PlayListFileHookProc;

    // From the save question at close no editor runs: the hook reaches this list all the same.
    FilePlayList* const outer = g_edited;
    g_edited = this;
    // Shuts EditorHook off until ReturnTo clears the flag. Callers therefore have to call ReturnTo
    // after a cancelled dialog too.
    m_fileDialogOpen = TRUE;
    const BOOL chosen = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    Settings::WriteString(IniSection(), kListDirKey, g_listDir);
    g_edited = outer;
    return chosen;
}

BOOL FilePlayList::LoadDialog(HWND owner)
{
    char noted[kItemTextSize] = "";
    // The dialog will move the working directory to the list's folder. Without going back,
    // EditorEnd would store that folder as the one for the player's files.
    _getcwd(noted, sizeof noted);
    char file[kItemTextSize] = "";
    const BOOL chosen = RunFileDialog(owner, false, file);
    if (chosen) {
        // Asked once a file is chosen, so cancelling raises no question, and before Load, while
        // the old list is still there to save.
        AskSave();
        Load(owner, file);
        m_modified = FALSE;
    }
    ReturnTo(noted);
    return chosen;
}

BOOL FilePlayList::SaveDialog(HWND owner)
{
    char noted[kItemTextSize] = "";
    _getcwd(noted, sizeof noted);
    char file[kItemTextSize] = "";
    // Proposes the list's present file name; an unnamed list starts with an empty field.
    if (m_listFileName)
        lstrcpyn(file, m_listFileName->c_str(), sizeof file);
    const BOOL chosen = RunFileDialog(owner, true, file);
    if (chosen) {
        // Copied before SetListFileName replaces it, to be put back if overwriting is declined.
        const std::optional<std::string> previous = m_listFileName;
        SetListFileName(file);
        if (SaveOrTell(owner, file)) {
            // Declined to overwrite, nothing was written: the list still belongs to its old file
            // and is still unsaved.
            if (m_overwriteDeclined)
                m_listFileName = previous;
            else
                m_modified = FALSE;
        }
    }
    ReturnTo(noted);
    // Tells that a file name was chosen, not that the list was written.
    return chosen;
}

void FilePlayList::ReturnTo(LPCSTR directory)
{
    // Empty when _getcwd failed; the directory then stays as the dialog left it.
    if (directory[0]) {
        // _chdrive counts drives from 1, so 'C' gives 67 - 65 + 1 = 3. The letter is expected in
        // upper case.
        _chdrive(directory[0] - 'A' + 1);
        _chdir(directory);
    }
    m_fileDialogOpen = FALSE;
}

BOOL FilePlayList::FileDialogHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        RelayoutDialog(dialog, reinterpret_cast<const OPENFILENAME*>(lParam));
        CentreDialogOnScreen(dialog);
        // The embossed labels stand for the system dialog's own; its line of the current folder stays.
        for (int id = stc2; id <= stc4; ++id)
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        SetFont(dialog, { IDOK, IDCANCEL, kFirstFileLabel, kFirstFileLabel + 1, kFirstFileLabel + 2, kLastFileLabel },
            HFONT(GetStockObject(SYSTEM_FONT)));
        SetFont(dialog, { edt1, lst1, lst2, cmb1, cmb2 }, SmallFont());
        return 1;
    case WM_ERASEBKGND:
        return PaintDialogBackground(dialog, HDC(wParam));
    case WM_COMMAND: {
        const auto id = static_cast<int>(wParam);
        // Swallows the buttons' other notifications, such as a press, which the system dialog
        // could mistake for a click; code 0 and a release pass through.
        return (id == IDOK || id == IDCANCEL) && !IsClick(HIWORD(static_cast<uint64_t>(lParam)));
    }
    case WM_DESTROY:
        // Taken while the dialog's folder is still current, before ReturnTo goes back to the
        // earlier one.
        _getcwd(g_listDir, sizeof g_listDir);
        return 0;
    default:
        return 0;
    }
}
