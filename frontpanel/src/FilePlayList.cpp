/*
 * Keeps a play list as rows in two parallel list boxes, m_paths with the file paths and m_names
 * with the name column, and feeds the current row to the engine. Load fills the rows from a list
 * file, or from a directory through LoadDirectory, and Save writes the paths back as text.
 * LoadCurrent hands the path at m_current to the engine, then refreshes the panel's number and
 * caption. m_modified and m_listFileName tie the rows to their file, and AskSave relies on both,
 * so it has to run before the name is dropped.
 */
#include "FilePlayList.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"
#include "ListBoxItems.h"
#include "PlayListFile.h"
#include "PlayerEngine.h"

#include "controls/Fadro.h"
#include "rack/Settings.h"

#include "cardmixer/SwitchGroups.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/MessageBox.h"
#include "platform/RuntimePaths.h"
#include "platform/Strings.h"
#include "platform/Windows.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace listbox;

namespace {

constexpr const char* kPlayListCaption = "Play List";

// The hourglass while a list file is read or written.
class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT))) { }
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    // The cursor shown before, put back on every way out of the scope, early returns included.
    HCURSOR m_previous;
};

// LB_DIR lists a subdirectory as its name in brackets.
bool IsDirectoryEntry(const char* entry)
{
    // The length test keeps a lone "[" from passing as both its own opening and closing bracket.
    const size_t length = std::strlen(entry);
    return length >= 2 && entry[0] == '[' && entry[length - 1] == ']';
}

} // namespace

FilePlayList::FilePlayList(PlayerEngine* engine, HINSTANCE instance)
    : PlayListBase(engine, instance)
{
}

FilePlayList::~FilePlayList() = default;

void FilePlayList::Close()
{
    // AskSave needs the file name for its question and for the save itself, so the name is cleared
    // only afterwards.
    AskSave();
    SetListFileName(nullptr);
}

void FilePlayList::SetListFileName(LPCSTR path)
{
    if (path)
        m_listFileName = std::string(path);
    else
        m_listFileName.reset();
}

// Gives either the whole name or an empty string, never a cut one. `out` is emptied first, so a
// null path, a path that cannot be split and a name that is too long all end the same way.
void FilePlayList::ShortName(LPSTR out, int size, LPCSTR path)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    char name[kItemTextSize];
    char ext[kItemTextSize];
    if (!path || _splitpath_s(path, nullptr, 0, nullptr, 0, name, sizeof name, ext, sizeof ext) != 0)
        return;
    // Strictly less leaves room for the terminator: "SONG.MID" has 8 characters and needs a size
    // of at least 9.
    if (lstrlen(name) + lstrlen(ext) < size) {
        lstrcpy(out, name);
        lstrcat(out, ext);
    }
}

// The file is read and parsed completely before the present rows are touched, so a file that
// cannot be opened or is no play list leaves the list as it was. The list file name changes only
// on success.
BOOL FilePlayList::Load(HWND window, LPCSTR path)
{
    // A new load gives files that failed earlier another chance; without this LoadCurrent would
    // refuse them unread.
    ForgetFailedLoads();
    const int length = lstrlen(path);
    if (length > 0 && path[length - 1] == '\\')
        return LoadDirectory(window, path);
    WaitCursor wait;
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return 0;
    std::optional<PlayListContents> read;
    // ReadHeader goes first on the same handle, so an override that consumes a header leaves the
    // position where ReadPlayList has to start.
    if (ReadHeader(file))
        read = ReadPlayList(file);
    _lclose(file);
    if (!read) {
        MessageBox(window, "Not a correct play list file.", kPlayListCaption, MB_OK);
        return 0;
    }
    const PlayListContents& contents = *read;

    Clear();
    // Redrawing is off while the rows go in, so the editor's list does not repaint for each one.
    // Turning it on again paints nothing by itself, hence the invalidation and update after the
    // loop.
    if (m_editorList)
        SendMessage(m_editorList, WM_SETREDRAW, FALSE, 0);
    for (const std::string& item : contents.paths) {
        char shortName[kItemTextSize];
        ShortName(shortName, sizeof shortName, item.c_str());
        InsertItem(item.c_str(), shortName, NameColumnText());
    }
    if (m_editorList) {
        SendMessage(m_editorList, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_editorList, nullptr, TRUE);
        UpdateWindow(m_editorList);
    }
    // Rows just read count as unmodified, whatever the insertions above did to the flag.
    m_modified = FALSE;
    const std::string skipped = SkippedReport(contents);
    if (!skipped.empty())
        MessageBox(window, skipped.c_str(), kPlayListCaption, MB_OK | MB_ICONINFORMATION);

    // While a file dialog is open the load succeeds without ClampCurrent; otherwise its result
    // decides whether the path becomes the list file name.
    const BOOL result = m_fileDialogOpen ? 1 : ClampCurrent();
    if (result) {
        // The path may be the list file name itself.
        const std::string name(path);
        SetListFileName(name.c_str());
    }
    return result;
}

BOOL FilePlayList::LoadDirectory(HWND window, LPCSTR directory)
{
    // The backup is taken before the lists are emptied, and m_current is noted beside it, because
    // the failure branch below puts back both.
    SaveBackup();
    const int savedCurrent = m_current;
    // A list box that is never shown does the work: LB_DIR fills it with the matching names and
    // LBS_SORT orders them across all patterns.
    const HWND sorted = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT | LBS_NOREDRAW | LBS_HASSTRINGS, 0, 0, 400,
        400, window, HMENU(), m_instance, nullptr);

    // The patterns of the filter's first entry: "*.wav" or "*.mid;*.rmi".
    const std::string filter(FileFilter());
    // For "MIDI|*.mid;*.rmi|" the bars are at 4 and 16, so 11 characters are taken from position
    // 5. Without a closing bar the rest of the string is taken.
    const size_t first = filter.find('|');
    const size_t end = first == std::string::npos ? first : filter.find('|', first + 1);
    const std::string patterns = first == std::string::npos ? "" : filter.substr(first + 1, end - first - 1);
    size_t start = 0;
    // For "*.mid;*.rmi" the first round ends at the semicolon at 5 and the second at the length,
    // 11; start then becomes 12 and the loop stops.
    while (start <= patterns.size()) {
        size_t semicolon = patterns.find(';', start);
        if (semicolon == std::string::npos)
            semicolon = patterns.size();
        const std::string spec = std::string(directory) + patterns.substr(start, semicolon - start);
        SendMessage(sorted, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(spec.c_str()));
        start = semicolon + 1;
    }

    MakeEmpty(m_paths);
    MakeEmpty(m_names);
    const int count = CountOf(sorted);
    // Counts the rows accepted so far, apart from i, so that skipped entries leave no gaps and
    // both lists stay in step.
    int at = 0;
    for (int i = 0; i < count; ++i) {
        char entry[kItemTextSize];
        TextOf(sorted, i, entry);
        const std::string path = std::string(directory) + entry;
        // Subdirectories come bracketed ("[..]", "[SUB]") and are nothing to play; an entry whose
        // path fits no item buffer cannot be played either.
        if (!entry[0] || IsDirectoryEntry(entry) || path.size() >= static_cast<size_t>(kItemTextSize))
            continue;
        Insert(m_paths, at, path.c_str());
        Insert(m_names, at, NameColumnText());
        ++at;
    }
    DestroyWindow(sorted);
    SendMessage(m_paths, LB_SETCURSEL, 0, 0);
    SendMessage(m_names, LB_SETCURSEL, 0, 0);

    // A directory with nothing to play, or whose current item does not load, leaves the list as
    // it was, with its item loaded again unless the user cancelled.
    int loaded = kLoadFailed;
    if (at > 0) {
        // Keeps the position where possible: with 3 files a current item of 7 becomes 2, and -1
        // becomes 0.
        m_current = std::clamp(m_current, 0, at - 1);
        loaded = LoadCurrent();
    }
    BOOL result = 1;
    if (loaded == kLoadDone) {
        // The rows now come from a directory, so there is no list file that a later save could
        // silently take as its own.
        SetListFileName(nullptr);
    } else {
        RestoreBackup();
        m_current = savedCurrent;
        if (at > 0 && loaded != kLoadCancelled)
            LoadCurrent();
        result = 0;
    }
    m_modified = FALSE;
    return result;
}

// Everything that can fail beforehand is checked before the user is asked about overwriting: the
// path, the header and the size of the text. A result of 1 does not prove that the file was
// written.
BOOL FilePlayList::Save(LPCSTR path)
{
    WaitCursor wait;
    // Cleared at the start so that it speaks of this call only; it tells a declined overwrite from
    // a written file, as both return 1.
    m_overwriteDeclined = FALSE;
    // Name and extension as long as the path allows: a long list name must not make the save fail.
    char drive[5];
    char dir[kItemTextSize];
    char name[kItemTextSize];
    char ext[kItemTextSize];
    if (!path || _splitpath_s(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) != 0)
        return 0;
    // The default extension is added only when the path has none, and the length is checked after
    // that, since the addition can push it over the limit.
    const std::string full = std::string(drive) + dir + name + (ext[0] ? ext : DefaultExtension());
    if (full.size() >= static_cast<size_t>(kItemTextSize))
        return 0;

    std::string text;
    if (!WriteHeader(text))
        return 0;
    std::vector<std::string> items;
    for (int i = 0; i < Count(); ++i) {
        const LRESULT length = SendMessage(m_paths, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // An entry that would not fit `item` with its terminator is left out, and the rest of the
        // list is still saved.
        if (length < 0 || length >= kItemTextSize)
            continue;
        char item[kItemTextSize];
        TextOf(m_paths, i, item);
        items.emplace_back(item);
    }
    text += FormatPlayListText(items);
    // One path a line takes more room than a list read with several to a line: a file Load would
    // refuse is not written, and the old one stays.
    if (text.size() > kPlayListFileLimit)
        return 0;

    if (FileExists(full.c_str())
        && MessageBox(GetActiveWindow(), "File already exists.\nDo you want to overwrite?", kBrisantaCaption, MB_YESNO)
            != IDYES) {
        m_overwriteDeclined = TRUE;
        return 1;
    }
    // The new file takes the old one's place only once it is written whole: a failed save keeps the old list.
    return platform::ReplaceDosFile(full.c_str(), text) ? 1 : 0;
}

BOOL FilePlayList::SaveOrTell(HWND owner, LPCSTR path)
{
    const BOOL saved = Save(path);
    if (!saved)
        MessageBox(owner, "Could not save file.", kPlayListCaption, MB_OK);
    return saved;
}

// An empty list is never offered for saving. Whatever the answer, and even if the save fails, the
// changes no longer count as unsaved afterwards, so the question is not repeated.
void FilePlayList::AskSave()
{
    if (Count() == 0)
        m_modified = FALSE;
    if (!m_modified)
        return;
    char shortName[kItemTextSize] = "(Untitled)";
    if (m_listFileName)
        ShortName(shortName, sizeof shortName, m_listFileName->c_str());
    char question[2 * kItemTextSize + 32];
    wsprintf(question, "Save changes to %s %s?", Caption(), shortName);
    if (MessageBox(m_panel, question, kBrisantaCaption, MB_ICONQUESTION | MB_YESNO) == IDYES) {
        if (m_listFileName) {
            // A copy, so the path stays valid through the save even if m_listFileName changes
            // meanwhile.
            const std::string name = *m_listFileName;
            SaveOrTell(m_panel, name.c_str());
        } else {
            SaveDialog(m_panel);
        }
    }
    m_modified = FALSE;
}

bool FilePlayList::FullPathOfListed(HWND files, int index, char (&path)[kItemTextSize])
{
    path[0] = '\0';
    char entry[kItemTextSize];
    TextOf(files, index, entry);
    if (!entry[0])
        return false;
    OFSTRUCT info {};
    // OF_EXIST opens and closes the file merely to test for it; what matters here is the full path
    // it leaves in info.szPathName.
    if (OpenFile(entry, &info, OF_EXIST) == HFILE_ERROR) {
        char message[kItemTextSize + 96];
        wsprintf(message, "%s cannot be used: it was not found, or its full path is longer than %d characters.",
            entry, static_cast<int>(OFS_MAXPATHNAME) - 1);
        MessageBox(GetParent(files), message, kPlayListCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    lstrcpyn(path, info.szPathName, kItemTextSize);
    return true;
}

void FilePlayList::AddFromSource(int index, HWND files)
{
    char path[kItemTextSize];
    if (!FullPathOfListed(files, index, path))
        return;
    char editorText[kItemTextSize];
    DisplayName(editorText, sizeof editorText, path);
    InsertItem(path, editorText, NameColumnText());
}

// Only kLoadDone means that the engine has the item. A path that failed is remembered and not
// tried again until ForgetFailedLoads, while a cancelled load is not remembered. With no current
// item nothing is loaded, but number and caption are still refreshed before kLoadFailed is
// returned.
int FilePlayList::LoadCurrent()
{
    if (m_current >= 0) {
        char path[kItemTextSize];
        TextOf(m_paths, m_current, path);
        if (m_failedLoads.contains(path))
            return kLoadFailed;
        const int loaded = m_engine->Load(path);
        if (loaded == kLoadCancelled)
            return kLoadCancelled;
        if (loaded != 1) {
            m_failedLoads.insert(path);
            return kLoadFailed;
        }
    }
    SendDlgItemMessage(m_panel, IDC_ITEM_NUMBER, CM_SETDIGITS, static_cast<WORD>(DisplayNumber()), 0);
    SendCaption();
    return m_current >= 0 ? kLoadDone : kLoadFailed;
}

void FilePlayList::SendCaption()
{
    // A local buffer is enough, as SendMessage returns only after the panel has handled the text.
    char caption[kItemTextSize] = "";
    if (m_current >= 0) {
        char path[kItemTextSize];
        TextOf(m_paths, m_current, path);
        DisplayName(caption, sizeof caption, path);
    }
    SendMessage(m_panel, UM_SHOWCAPTION, 0, reinterpret_cast<LPARAM>(DecorateCaption(caption, sizeof caption, m_current)));
}

void FilePlayList::DisplayName(LPSTR out, int size, LPCSTR item)
{
    out[0] = '\0';
    if (!item || !item[0])
        return;
    // The item being recorded is shown as untitled rather than by its file name; the comparison is
    // by content, not by pointer.
    if (m_recording && std::strcmp(item, m_recording) == 0) {
        lstrcpyn(out, "(Untitled)", size);
        return;
    }
    ShortName(out, size, item);
}

void FilePlayList::AppendEntry(LPCSTR path)
{
    const int end = CountOf(m_paths) - 1;
    Insert(m_paths, end, path);
    Insert(m_names, end, "0");
    // The pointer itself is kept, so the caller's string has to stay valid until ReplaceEntry
    // clears it.
    m_recording = path;
    Last();
}

void FilePlayList::ReplaceEntry(LPCSTR oldPath, LPCSTR newPath)
{
    const auto found = static_cast<int>(SendMessage(m_paths, LB_FINDSTRING, static_cast<WPARAM>(-1),
        reinterpret_cast<LPARAM>(oldPath)));
    if (found >= 0) {
        if (newPath && newPath[0]) {
            // A list box cannot change a string in place, so the row is deleted and inserted again
            // at the same index, which keeps it level with its row in m_names.
            SendMessage(m_paths, LB_DELETESTRING, static_cast<WPARAM>(found), 0);
            Insert(m_paths, found, newPath);
        } else {
            DeleteAt(found);
            // Deleting the selected row leaves a list box without a selection, so the first row is
            // selected then.
            if (SelectionOf(m_paths) < 0)
                SendMessage(m_paths, LB_SETCURSEL, 0, 0);
            ClampCurrent();
        }
    }
    // Cleared before the caption is sent, otherwise DisplayName could still answer "(Untitled)".
    m_recording = nullptr;
    SendCaption();
}
