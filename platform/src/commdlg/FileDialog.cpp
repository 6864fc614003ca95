/*
 * Runs the Open and Save As dialogs on an OPENFILENAME and writes the choice back into it. Run
 * checks the request and blocks in a modal dialog, whose messages Procedure passes to the object
 * that Running() holds for the window; OnMessage offers commands to the caller's hook before
 * OnCommand acts on them. Browsing really moves the current DOS directory, and the lists are
 * filled relative to it, so a folder change has to come before a refill. OK leads through OnOk to
 * Accept or AcceptSeveral and then WriteResult, and Finish ends the dialog with the error Run
 * reports.
 */
#include "commdlg/FileDialog.h"

#include "commdlg/FileDialogScripts.h"
#include "commdlg/FileDialogTemplate.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/Memory.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Styles.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"
#include "user/MessageFilter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace platform::commdlg {
namespace {

    // Filters are the caller's memory with no length: a bound keeps a missing final NUL pair from
    // running on for ever.
    constexpr size_t kMaxFileTypes = 64;

    // The dialog procedure gets only a window, so this map leads from it back to its object.
    // WM_INITDIALOG adds the entry and Run erases it once the dialog is over, before the object
    // can go.
    std::map<HWND, FileDialog*>& Running()
    {
        static std::map<HWND, FileDialog*> running;
        return running;
    }

    // Registered anew on each call: every desktop numbers its registered messages afresh.
    UINT StepMessage()
    {
        return RegisterWindowMessage("qor_FileDialogStep");
    }

    // A script step that waits behind typed keys or clicks comes back on this timer: a posted step
    // would be taken before them every time.
    constexpr UINT kStepTimer = 0x5C17;

    bool HasWildcards(const std::string& text)
    {
        return text.find_first_of("*?") != std::string::npos;
    }

    // The wildcards and the characters no file name may hold; the name box takes wildcards as a
    // filter, so this matters only where a name is taken.
    bool FitsAFileName(const std::string& text)
    {
        return text.find_first_of("*?|<>\"") == std::string::npos;
    }

    std::vector<std::string> Split(const std::string& text, const char* separators)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of(separators, start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }

    std::string JoinPatterns(const std::vector<std::string>& patterns)
    {
        std::string joined;
        for (const std::string& pattern : patterns)
            joined += (joined.empty() ? "" : ";") + pattern;
        return joined;
    }

    std::string Trimmed(const std::string& text)
    {
        size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // Where the name starts in a DOS path: after the last backslash or the drive's colon.
    size_t NameOffset(const std::string& path)
    {
        // "C:\DATA\A.TXT" gives 8, "C:A.TXT" gives 2 and a bare name gives 0.
        size_t cut = path.find_last_of("\\:");
        return cut == std::string::npos ? 0 : cut + 1;
    }

    bool IsDirectory(const std::optional<std::filesystem::path>& host)
    {
        std::error_code error;
        return host && std::filesystem::is_directory(*host, error);
    }

    bool IsFile(const std::optional<std::filesystem::path>& host)
    {
        std::error_code error;
        return host && std::filesystem::is_regular_file(*host, error);
    }

    // The name alone for lpstrFileTitle; an empty one when it does not fit, never a cut one.
    void CopyTitle(const std::string& title, LPSTR buffer, DWORD size)
    {
        if (!buffer || size == 0)
            return;
        const size_t length = title.size() + 1 <= size ? title.size() : 0;
        std::memcpy(buffer, title.c_str(), length);
        buffer[length] = '\0';
    }

} // namespace

FileDialog::FileDialog(OPENFILENAME& ofn, bool save)
    : m_ofn(ofn)
    , m_save(save)
{
}

BOOL FileDialog::Run()
{
    m_error = CheckRequest();
    if (m_error != 0)
        return FALSE;
    char savedFolder[kMaxDosPath + 1] = {};
    // Saved before the dialog opens, since ChangeFolder moves the current directory while the user
    // browses.
    GetCurrentDosDirectory(savedFolder, sizeof savedFolder);
    const int result = RunDialog();
    Running().erase(m_dialog);
    if ((m_ofn.Flags & OFN_NOCHANGEDIR) && !SetCurrentDosDirectory(savedFolder))
        std::fprintf(stderr, "file dialog: could not go back to %s\n", savedFolder);
    // -1 means the dialog could not run. A cancel comes back as IDCANCEL with m_error still 0,
    // unless WriteResult found the buffer too small.
    if (result == -1) {
        m_error = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    return result == IDOK && m_error == 0;
}

// Returns 0 for a usable request, otherwise the CDERR code of the first test that fails. A
// template handle is looked at before a template name, the order RunDialog also uses, so with both
// flags set the handle wins and the name goes unchecked.
DWORD FileDialog::CheckRequest() const
{
    if (m_ofn.lStructSize != sizeof(OPENFILENAME))
        return CDERR_STRUCTSIZE;
    if (!m_ofn.lpstrFile || m_ofn.nMaxFile == 0)
        return CDERR_INITIALIZATION;
    if ((m_ofn.Flags & OFN_ENABLEHOOK) && !m_ofn.lpfnHook)
        return CDERR_NOHOOK;
    if (m_ofn.Flags & OFN_ENABLETEMPLATEHANDLE)
        return m_ofn.hInstance ? 0 : CDERR_NOHINSTANCE;
    if (m_ofn.Flags & OFN_ENABLETEMPLATE) {
        if (!m_ofn.lpTemplateName)
            return CDERR_NOTEMPLATE;
        if (!FindResource(m_ofn.hInstance, m_ofn.lpTemplateName, RT_DIALOG))
            return CDERR_FINDRESFAILURE;
    }
    return 0;
}

int FileDialog::RunDialog()
{
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    // With this flag hInstance carries the memory handle of a template, not a module.
    if (m_ofn.Flags & OFN_ENABLETEMPLATEHANDLE)
        return DialogBoxIndirectParam(
            HINSTANCE {}, HGLOBAL { m_ofn.hInstance.value }, m_ofn.hwndOwner, Procedure, self);
    if (m_ofn.Flags & OFN_ENABLETEMPLATE)
        return DialogBoxParam(m_ofn.hInstance, m_ofn.lpTemplateName, m_ofn.hwndOwner, Procedure, self);
    const std::vector<uint8_t> bytes = FileDialogTemplate::Build((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    void* data = GlobalLock(block);
    if (!data)
        return -1;
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    const int result = DialogBoxIndirectParam(m_ofn.hInstance, block, m_ofn.hwndOwner, Procedure, self);
    GlobalFree(block);
    return result;
}

BOOL FileDialog::Procedure(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The object arrives in lParam, as the creation parameter RunDialog passed; later messages
    // find it through Running().
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<FileDialog*>(lParam);
        self->m_dialog = dialog;
        Running()[dialog] = self;
    }
    auto found = Running().find(dialog);
    if (found == Running().end())
        return FALSE; // before WM_INITDIALOG, the hook too sees nothing
    return found->second->OnMessage(msg, wParam, lParam);
}

// 0 stands for "not handled" and lets the dialog's own handling go on. The pointer is tested again
// on each call although CheckRequest did so, because the structure is the caller's and can change
// while the dialog is up.
UINT FileDialog::CallHook(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    if (!m_hookStarted || !(m_ofn.Flags & OFN_ENABLEHOOK) || !m_ofn.lpfnHook)
        return 0;
    return m_ofn.lpfnHook(m_dialog, msg, wParam, lParam);
}

// Script steps are taken before the hook, which does not see them. Other messages go to the hook
// first, and a nonzero answer ends their handling here. Commands from controls outside kOwnIds,
// such as the extra ones of a caller's template, are left to the hook.
BOOL FileDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        return OnInitDialog();
    if (msg == StepMessage() || (msg == WM_TIMER && wParam == kStepTimer && m_script)) {
        if (msg == WM_TIMER)
            KillTimer(m_dialog, kStepTimer);
        OnScriptStep();
        return TRUE;
    }
    if (CallHook(msg, wParam, lParam))
        return TRUE;
    if (msg != WM_COMMAND)
        return FALSE;
    // Here wParam is the control's id alone, and the notification code sits in the high word of
    // lParam.
    const int id = static_cast<int>(wParam);
    static constexpr int kOwnIds[] = { IDOK, IDCANCEL, pshHelp, lst1, lst2, cmb1, cmb2 };
    if (std::find(std::begin(kOwnIds), std::end(kOwnIds), id) == std::end(kOwnIds))
        return FALSE;
    OnCommand(id, HIWORD(lParam));
    return TRUE;
}

// The order matters: file types come first because ListFiles needs m_patterns, and the initial
// name comes after them because SelectFileType puts the patterns in the name box.
BOOL FileDialog::OnInitDialog()
{
    const bool customTemplate = (m_ofn.Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) != 0;
    if (m_ofn.lpstrTitle && *m_ofn.lpstrTitle)
        SetWindowText(m_dialog, m_ofn.lpstrTitle);
    else if (!customTemplate)
        SetWindowText(m_dialog, m_save ? "Save As" : "Open");
    if (m_ofn.Flags & OFN_HIDEREADONLY)
        ShowWindow(GetDlgItem(m_dialog, chx1), SW_HIDE);
    else
        CheckDlgButton(m_dialog, chx1, (m_ofn.Flags & OFN_READONLY) ? 1 : 0);
    if (!(m_ofn.Flags & OFN_SHOWHELP)) {
        ShowWindow(GetDlgItem(m_dialog, pshHelp), SW_HIDE);
        EnableWindow(GetDlgItem(m_dialog, pshHelp), FALSE);
    }
    SendDlgItemMessage(m_dialog, edt1, EM_LIMITTEXT, static_cast<WPARAM>(kMaxDosPath), 0);
    FillFileTypes();

    const std::string initial(m_ofn.lpstrFile, strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile));
    const size_t nameOffset = NameOffset(initial);
    // The folder is tried in turn from lpstrFile, lpstrInitialDir and the current directory.
    // "C:\DATA\A.TXT" gives the folder "C:\DATA\" and leaves "A.TXT" for the name box. ListFiles
    // alone is the last resort, since ChangeFolder fills the lists only when it succeeds.
    bool placed = nameOffset > 0 && ChangeFolder(initial.substr(0, nameOffset));
    if (!placed && m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir)
        placed = ChangeFolder(m_ofn.lpstrInitialDir);
    if (!placed && !ChangeFolder("."))
        ListFiles();
    const std::string name = initial.substr(nameOffset);
    if (!name.empty() && !HasWildcards(name))
        SetDlgItemText(m_dialog, edt1, name.c_str());

    // The hook hears nothing of the filling above: its first message is WM_INITDIALOG.
    m_hookStarted = true;
    const UINT answer
        = (m_ofn.Flags & OFN_ENABLEHOOK) ? CallHook(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&m_ofn)) : TRUE;
    m_script = FileDialogScripts::TakeNext();
    if (m_script)
        PostMessage(m_dialog, StepMessage(), 0, 0);
    return answer ? TRUE : FALSE;
}

void FileDialog::OnScriptStep()
{
    // A step waits for every message still queued (a close the hook posted, the cancel that close
    // posts in turn), so it sees the dialog as a user would see it at that point. A quit is not
    // waited for: a step posted again would always come before it, and it ends the dialog anyway.
    MSG waiting;
    // Paint and timer messages are handed out after posted ones, so a step posted again to wait
    // for them would keep arriving first and they would never leave the queue.
    if (PeekMessage(&waiting, HWND {}, 0, 0, PM_NOREMOVE) && waiting.message != WM_PAINT && waiting.message != WM_TIMER
        && waiting.message != WM_QUIT) {
        if (IsInputMessage(waiting.message))
            SetTimer(m_dialog, kStepTimer, 0, nullptr);
        else
            PostMessage(m_dialog, StepMessage(), 0, 0);
        return;
    }
    // A script that runs out without closing the dialog cancels it, so that Run returns.
    if (m_nextStep >= m_script->size()) {
        Finish(IDCANCEL, 0);
        return;
    }
    (*m_script)[m_nextStep++](m_dialog);
    PostMessage(m_dialog, StepMessage(), 0, 0);
}

// lpstrFilter holds pairs of NUL-terminated strings, a description and then its patterns, ended by
// an empty string. "Text\0*.txt\0All\0*.*\0\0" adds two rows and leaves "*.txt" and "*.*" in
// m_typePatterns, which SelectFileType indexes by row number.
void FileDialog::FillFileTypes()
{
    m_typePatterns.clear();
    SendDlgItemMessage(m_dialog, cmb1, CB_RESETCONTENT, 0, 0);
    const char* cursor = m_ofn.lpstrFilter;
    while (cursor && *cursor && m_typePatterns.size() < kMaxFileTypes) {
        const char* description = cursor;
        cursor += std::strlen(cursor) + 1;
        if (!*cursor)
            break; // a description without patterns ends the list
        SendDlgItemMessage(m_dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description));
        m_typePatterns.emplace_back(cursor);
        cursor += std::strlen(cursor) + 1;
    }
    // Without a filter the combo stays empty, but one pattern is still kept so that ListFiles has
    // something to list by.
    if (m_typePatterns.empty())
        m_typePatterns.emplace_back("*.*");
    // nFilterIndex counts from 1: with two types, 2 selects the second, while 0 or 3 falls back to
    // the first.
    const DWORD index = m_ofn.nFilterIndex;
    SelectFileType(index >= 1 && index <= m_typePatterns.size() ? static_cast<int>(index - 1) : 0);
}

void FileDialog::SelectFileType(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_typePatterns.size())
        return;
    SendDlgItemMessage(m_dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    m_patterns = Split(m_typePatterns[static_cast<size_t>(index)], ";");
    // A plain name in the box survives a change of type; an empty box or wildcards give way to the
    // new patterns.
    const std::string typed = Trimmed(ItemText(edt1));
    if (typed.empty() || HasWildcards(typed))
        SetDlgItemText(m_dialog, edt1, m_typePatterns[static_cast<size_t>(index)].c_str());
}

// On success the current directory has moved and the lists are refilled; on false the controls are
// as they were. Relative names work too, so "." just refills and ".." goes up.
bool FileDialog::ChangeFolder(const std::string& dosPath)
{
    std::optional<std::string> full = FullDosPath(dosPath.c_str());
    if (!full || !IsDirectory(DosPathToHost(full->c_str())) || !SetCurrentDosDirectory(full->c_str()))
        return false;
    ShowFolder();
    ListFiles();
    return true;
}

void FileDialog::ShowFolder()
{
    char folder[kMaxDosPath + 1] = {};
    GetCurrentDosDirectory(folder, sizeof folder);
    SetDlgItemText(m_dialog, stc1, folder);
    SendDlgItemMessage(m_dialog, lst2, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(m_dialog, lst2, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*.*"));
    SendDlgItemMessage(m_dialog, cmb2, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(m_dialog, cmb2, CB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*.*"));
    // Drives are listed as "[-c-]", so a folder on C: is looked up under that text. Without a
    // match index is -1, which clears the selection.
    const char drive[]
        = { '[', '-', static_cast<char>(std::tolower(static_cast<unsigned char>(folder[0]))), '-', ']', '\0' };
    LRESULT index = SendDlgItemMessage(
        m_dialog, cmb2, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(drive));
    SendDlgItemMessage(m_dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void FileDialog::ListFiles()
{
    SendDlgItemMessage(m_dialog, lst1, LB_RESETCONTENT, 0, 0);
    for (const std::string& pattern : m_patterns)
        SendDlgItemMessage(m_dialog, lst1, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str()));
}

std::string FileDialog::ItemText(int id) const
{
    // Several names chosen at once may run past one path's length.
    HWND item = GetDlgItem(m_dialog, id);
    // One more for the NUL that GetWindowText writes; the resize after it cuts the text to the
    // count really copied.
    std::string text(static_cast<size_t>(std::max(0, GetWindowTextLength(item))) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowText(item, text.data(), static_cast<int>(text.size())))));
    return text;
}

std::string FileDialog::SelectedFileNames() const
{
    HWND list = GetDlgItem(m_dialog, lst1);
    std::vector<int> indexes;
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        // A list without multiple selection, as a caller's template may have, answers LB_ERR; the
        // clamp turns that into no names rather than a huge size.
        indexes.resize(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETSELCOUNT, 0, 0))));
        SendMessage(
            list, LB_GETSELITEMS, static_cast<WPARAM>(indexes.size()), reinterpret_cast<LPARAM>(indexes.data()));
    } else if (LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0); index != LB_ERR) {
        indexes.push_back(static_cast<int>(index));
    }
    std::string names;
    for (int index : indexes) {
        LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length < 0)
            continue;
        std::string name(static_cast<size_t>(length) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
        name.resize(static_cast<size_t>(length));
        names += (names.empty() ? "" : " ") + name;
    }
    return names;
}

void FileDialog::OnCommand(int id, WORD code)
{
    switch (id) {
    case cmb1:
        if (code == CBN_SELCHANGE) {
            SelectFileType(static_cast<int>(SendDlgItemMessage(m_dialog, cmb1, CB_GETCURSEL, 0, 0)));
            ListFiles();
        }
        return;
    case lst1:
        // The first click of a double click has already put the name in the box, which is where
        // OnOk reads it.
        if (code == LBN_SELCHANGE)
            SetDlgItemText(m_dialog, edt1, SelectedFileNames().c_str());
        else if (code == LBN_DBLCLK)
            OnOk();
        return;
    case lst2:
        if (code == LBN_DBLCLK)
            OpenListedFolder(lst2, LB_GETCURSEL, LB_GETTEXT);
        return;
    case cmb2:
        if (code == CBN_SELCHANGE)
            OpenListedFolder(cmb2, CB_GETCURSEL, CB_GETLBTEXT);
        return;
    case pshHelp:
        SendMessage(m_ofn.hwndOwner, RegisterWindowMessage(HELPMSGSTRING), static_cast<WPARAM>(m_dialog),
            reinterpret_cast<LPARAM>(&m_ofn));
        return;
    case IDOK:
        OnOk();
        return;
    case IDCANCEL:
        Finish(IDCANCEL, 0);
        return;
    default:
        return;
    }
}

void FileDialog::OpenListedFolder(int id, UINT getSelection, UINT getText)
{
    char entry[kMaxDosPath + 1] = {};
    const LRESULT index = SendDlgItemMessage(m_dialog, id, getSelection, 0, 0);
    // The shortest entry is three characters, as in "[x]"; shorter text or an error code gives
    // nothing to open. This also keeps strlen(entry) - 2 from wrapping below zero.
    if (index < 0
        || SendDlgItemMessage(m_dialog, id, getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry)) < 3)
        return;
    // "[name]" is a folder, "[-c-]" a drive.
    std::string inside(entry + 1, std::strlen(entry) - 2);
    // "[-c-]" has become "-c-" and now turns into "c:", while "[..]" stays "..".
    if (inside.size() == 3 && inside.front() == '-' && inside.back() == '-')
        inside = std::string(1, inside[1]) + ":";
    if (!ChangeFolder(inside)) {
        Complain(inside, "This folder or drive cannot be read.");
        // The combo already shows the drive that failed; this puts it back on the current one.
        ShowFolder();
    }
}

void FileDialog::Complain(const std::string& name, const char* what) const
{
    char caption[80] = {};
    GetWindowText(m_dialog, caption, sizeof caption);
    const std::string text = name + "\n" + what;
    MessageBox(m_dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// The text may be several names, a filter, a folder or one file name, tested in that order.
// Wildcards have to come before FitsAFileName, which refuses them, and folders before the default
// extension, or "DATA" would be tried as "DATA.TXT". Only an accepted name ends the dialog with
// IDOK.
void FileDialog::OnOk()
{
    const std::string text = Trimmed(ItemText(edt1));
    if (text.empty())
        return;
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && text.find(' ') != std::string::npos) {
        if (AcceptSeveral(text))
            Finish(IDOK, 0);
        return;
    }
    const size_t nameOffset = NameOffset(text);
    // "D:\SRC\*.C;*.H" is cut at 7: the folder becomes "D:\SRC\", the patterns "*.C" and "*.H",
    // and the dialog stays open.
    if (HasWildcards(text)) {
        if (nameOffset > 0 && !ChangeFolder(text.substr(0, nameOffset))) {
            Complain(text, "Path does not exist.\nPlease verify that the correct path was given.");
            return;
        }
        m_patterns = Split(text.substr(nameOffset), ";");
        ListFiles();
        SetDlgItemText(m_dialog, edt1, text.substr(nameOffset).c_str());
        return;
    }
    std::optional<std::string> full = FullDosPath(text.c_str());
    if (!full || !FitsAFileName(text)) {
        Complain(text, "This file name is not valid.");
        return;
    }
    if (IsDirectory(DosPathToHost(full->c_str()))) {
        if (ChangeFolder(*full))
            SetDlgItemText(m_dialog, edt1, JoinPatterns(m_patterns).c_str());
        return;
    }
    // Only the name is searched for a dot, so one in a folder's name does not count. "REPORT" with
    // lpstrDefExt "html" gets ".htm", as at most three characters are taken.
    const std::string name = full->substr(NameOffset(*full));
    // The hook may have changed lpstrDefExt since the dialog began: read it now.
    if (name.find('.') == std::string::npos && m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt)
        full->append(".").append(std::string_view(m_ofn.lpstrDefExt).substr(0, 3));
    if (Accept(*full))
        Finish(IDOK, 0);
}

// The names must be bare ones, taken from the current directory, and the first bad one refuses the
// whole choice. Two files in C:\DATA give "C:\DATA A.TXT B.TXT", with the names starting at 7 + 1
// = 8.
bool FileDialog::AcceptSeveral(const std::string& text)
{
    char folder[kMaxDosPath + 1] = {};
    GetCurrentDosDirectory(folder, sizeof folder);
    std::string result = folder;
    for (const std::string& name : Split(text, " ")) {
        std::optional<std::string> full = FullDosPath(name.c_str());
        if (!full || name.find_first_of("\\:") != std::string::npos || !FitsAFileName(name)) {
            Complain(name, "This file name is not valid.");
            return false;
        }
        if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !IsFile(DosPathToHost(full->c_str()))) {
            Complain(*full, "File not found.\nPlease verify that the correct filename was given.");
            return false;
        }
        result += " " + name;
    }
    return WriteResult(result, std::strlen(folder) + 1, false);
}

// The checks run from folder to file to overwriting, so the user hears only of the first thing
// wrong. Without the two must-exist flags a missing folder or file passes.
bool FileDialog::Accept(const std::string& fullPath)
{
    const std::optional<std::filesystem::path> host = DosPathToHost(fullPath.c_str());
    const bool pathExists = host && IsDirectory(host->parent_path());
    if (!pathExists && (m_ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
        Complain(fullPath, "Path does not exist.\nPlease verify that the correct path was given.");
        return false;
    }
    const bool exists = IsFile(host);
    if (!exists && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        Complain(fullPath, "File not found.\nPlease verify that the correct filename was given.");
        return false;
    }
    if (exists && m_save && (m_ofn.Flags & OFN_OVERWRITEPROMPT)) {
        char caption[80] = {};
        GetWindowText(m_dialog, caption, sizeof caption);
        const std::string question = fullPath + " already exists.\nDo you want to replace it?";
        if (MessageBox(m_dialog, question.c_str(), caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    return WriteResult(fullPath, NameOffset(fullPath), true);
}

// False keeps the caller from ending the dialog with IDOK. That matters when the buffer is too
// small: Finish has then already ended it with an error, and a second Finish would clear that
// error.
bool FileDialog::WriteResult(const std::string& result, size_t nameOffset, bool single)
{
    if (result.size() + 1 > m_ofn.nMaxFile) {
        // The caller learns the size it needs from the buffer's first word.
        if (m_ofn.nMaxFile >= 2) {
            const auto needed = static_cast<WORD>(result.size() + 1);
            std::memcpy(m_ofn.lpstrFile, &needed, sizeof needed);
        }
        Finish(IDCANCEL, FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::memcpy(m_ofn.lpstrFile, result.c_str(), result.size() + 1);
    m_ofn.nFileOffset = static_cast<UINT>(nameOffset);
    const size_t dot = result.find('.', nameOffset);
    // For "C:\DATA\A.TXT" the name starts at 8, the dot is at 9 and the extension at 10. Without a
    // dot the offset points at the final NUL, so the comparison below sees an empty extension.
    // Several names share no one extension, hence 0.
    m_ofn.nFileExtension = static_cast<UINT>(single ? (dot == std::string::npos ? result.size() : dot + 1) : 0);
    if (single)
        CopyTitle(result.substr(nameOffset), m_ofn.lpstrFileTitle, m_ofn.nMaxFileTitle);
    m_ofn.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (!(m_ofn.Flags & OFN_HIDEREADONLY) && IsDlgButtonChecked(m_dialog, chx1))
        m_ofn.Flags |= OFN_READONLY;
    if (single && m_ofn.lpstrDefExt && lstrcmpi(result.c_str() + m_ofn.nFileExtension, m_ofn.lpstrDefExt) != 0)
        m_ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    // An empty combo answers CB_ERR, and nFilterIndex then keeps the caller's value.
    LRESULT type = SendDlgItemMessage(m_dialog, cmb1, CB_GETCURSEL, 0, 0);
    if (type >= 0)
        m_ofn.nFilterIndex = static_cast<DWORD>(type + 1);
    // The hook may still refuse the name, keeping the dialog up.
    return CallHook(RegisterWindowMessage(FILEOKSTRING), 0, reinterpret_cast<LPARAM>(&m_ofn)) == 0;
}

// EndDialog makes the modal call in RunDialog return `result`. The error is kept for Run, and 0
// with IDCANCEL marks a plain cancel.
void FileDialog::Finish(int result, DWORD error)
{
    m_error = error;
    EndDialog(m_dialog, result);
}

} // namespace platform::commdlg
