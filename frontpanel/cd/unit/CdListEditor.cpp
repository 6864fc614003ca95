// The CD list's editor "CDLIST" with the disc's tracks beside the play list and the totals of
// both, and the dialogs that name the disc ("NAMECD") and its tracks ("NAMETK"). What the editor
// does reaches the play list only through the database: OK stores the list, and the list is built
// again from the database when the editor ends.

#include "CdEngine.h"
#include "CdPlayList.h"
#include "DiscDatabase.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"

#include "controls/Fadro.h"
#include "rack/DialogBackground.h"
#include "rack/DialogPlacement.h"
#include "rack/QorDialog.h"
#include "rack/ResourceCache.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Painting.h"
#include "platform/Strings.h"
#include "platform/Windows.h"

#include <cstdlib>

namespace {

// The dialog procedures at the end of the file are plain functions with no object of their own, so
// they find the list through this pointer. Edit() sets it before the dialog runs and clears it
// last; while it is null they answer 0 to each message.
CdPlayList* g_editing = nullptr;

constexpr int IDC_TRACK_LIST = 744;
constexpr int IDC_EDITOR_LIST = 723;
constexpr int IDC_ADD = 724;
constexpr int IDC_ADD_ALL = 725;
constexpr int IDC_DELETE = 726;
constexpr int IDC_DELETE_ALL = 727;
constexpr int IDC_NAME_CD = 738;
constexpr int IDC_NAME_TRACK = 739;
constexpr int IDC_DISC_TRACKS = 740;
constexpr int IDC_DISC_TIME = 741;
constexpr int IDC_LIST_ITEMS = 742;
constexpr int IDC_LIST_TIME = 743;
constexpr int IDC_CD_NAME = 746;
constexpr int IDC_TRACK_NAME = 747;
constexpr int IDC_TRACK_NUMBER = 748;
constexpr int kNameChars = 32;
constexpr int kCaptionChars = 80;
// The size counts the closing zero, so the longest text handled has 145 characters.
constexpr int kEditChars = 146;
constexpr int kMaxStoredTracks = 255;

// Code 0 is what a standard button sends for a click, CN_RELEASED what the panel's own controls
// send. Other notifications, such as a press, must not act, or one click could run a command
// twice.
bool Released(WORD code) { return code == 0 || code == CN_RELEASED; }

// A list entry's number: atol of texts of 1 to 145 characters, else 0.
long EntryNumber(HWND list, int index)
{
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_GETTEXT takes no buffer size, so the length has to be checked first. A bad index gives
    // LB_ERR, which is -1, and ends here as well.
    if (length < 1 || length >= kEditChars)
        return 0;
    char text[kEditChars];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return std::atol(text);
}

int CountOf(HWND list) { return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); }

// The count and the summed seconds of the first `count` entries, as the totals show them.
void ShowTotals(HWND dialog, int countId, int timeId, HWND list, int count)
{
    int32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<int32_t>(EntryNumber(list, i));
    const auto seconds = static_cast<int16_t>(sum); // up to 32,767 seconds
    char text[16];
    wsprintf(text, "%d", count);
    SetDlgItemText(dialog, countId, text);
    // Minutes are not split into hours: 3725 seconds show as 62:05, and 65 seconds as " 1:05".
    wsprintf(text, "%2d:%02d", seconds / 60, seconds % 60);
    SetDlgItemText(dialog, timeId, text);
    InvalidateRect(GetDlgItem(dialog, countId), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dialog, timeId), nullptr, TRUE);
}

// The editor's lists and the naming dialogs' edits are written in "Helv" of 8 points.
void SetListFont(HWND dialog, int id)
{
    // Without a resource cache the control simply keeps the font it has.
    if (ResourceCache* cache = FrontPanel().cache)
        SendDlgItemMessage(dialog, id, WM_SETFONT, cache->AddFont(8, "Helv", FALSE).value, 0);
}

void SelectAll(HWND dialog, int id)
{
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    // Both ends of the selection are packed in lParam: start 0 in the low word and end 0xFFFF in
    // the high word, far past the longest text the edits are given. Typing then replaces the old
    // name.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

} // namespace

// Runs the editor and returns the dialog's result, which is 1 after OK and after Cancel alike, or
// 0 when no disc is ready and the editor was not shown.
LRESULT CdPlayList::Edit()
{
    if (DriveNotReady()) {
        MessageBox(m_panel, "There is no disc in the drive.", "CD", MB_OK);
        return 0;
    }
    m_engine->StopTransport();
    g_editing = this;
    // While this is set, Rebuild() leaves the lists alone, so a rebuild asked for during editing
    // cannot overwrite the user's changes.
    m_editorOpen = TRUE;
    const int result = RunModalDialog(m_instance, "CDLIST", m_panel, &CdListDlgProc);
    m_editorOpen = FALSE;
    ClampCurrent();
    // This reads the stored list, so after OK it brings in the new one and after Cancel the old
    // one. It also chooses the mode anew, whatever mode was on before the editor opened.
    BuildFromDisc();
    First();
    g_editing = nullptr;
    return result;
}

// Fills the disc's side of the editor. Names and lengths go into two parallel lists in which row n
// belongs to track n + 1; AddFromSource relies on that. With no device the track count is 0, so
// both lists stay empty and the null pointer is not used.
void CdPlayList::RefreshEditor(HWND dialog)
{
    SendMessage(m_trackList, LB_RESETCONTENT, 0, 0);
    SendMessage(m_cdLengths, LB_RESETCONTENT, 0, 0);
    CdDevice* device = m_cdEngine->Device();
    const int tracks = device ? device->TrackCount() : 0;
    for (int track = 1; track <= tracks; ++track) {
        char name[kNameChars];
        DiscDatabase::ReadTrackName(m_discId, track, name, sizeof name);
        char seconds[16];
        wsprintf(seconds, "%d", device->GetTrackSeconds(track));
        // LB_INSERTSTRING puts the text at the given row even in a sorted list box, which keeps
        // the two lists in step.
        SendMessage(m_trackList, LB_INSERTSTRING, static_cast<WPARAM>(track - 1), reinterpret_cast<LPARAM>(name));
        SendMessage(m_cdLengths, LB_INSERTSTRING, static_cast<WPARAM>(track - 1), reinterpret_cast<LPARAM>(seconds));
    }
    FillEditorList();
    char title[kNameChars];
    DiscDatabase::ReadDiscTitle(m_discId, title, sizeof title);
    // The fixed text takes 19 characters and the title at most 31, so 80 leaves ample room.
    char caption[kCaptionChars];
    wsprintf(caption, "CD Playlist Edit (%s)", title);
    SetWindowText(dialog, caption);
}

// Needs m_cdLengths filled by RefreshEditor. The lengths belong to the disc and do not change
// while naming or editing, so this runs once, when the editor opens.
void CdPlayList::ShowDiscTotals(HWND dialog)
{
    ShowTotals(dialog, IDC_DISC_TRACKS, IDC_DISC_TIME, m_cdLengths, CountOf(m_cdLengths));
}

// The play list's totals leave out its end marker.
void CdPlayList::ShowListTotals(HWND dialog)
{
    // m_names holds the seconds of each item, not its name. With three items it has four entries,
    // the last being the empty marker, and the total shown is 3.
    ShowTotals(dialog, IDC_LIST_ITEMS, IDC_LIST_TIME, m_names, CountOf(m_names) - 1);
}

// Makes a play list item from one row of the disc's tracks: row 4 becomes track "5", with the name
// shown in that row and the seconds from the same row of m_cdLengths. An index outside the list
// gives a negative length and adds nothing.
void CdPlayList::AddFromSource(int index, HWND tracks)
{
    const LRESULT length = SendMessage(tracks, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0 || length >= kEditChars)
        return;
    char name[kEditChars];
    SendMessage(tracks, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
    char track[16];
    wsprintf(track, "%d", index + 1);
    // It stays empty when the length text would not fit, and an empty text counts as 0 seconds in
    // the totals.
    char seconds[kEditChars] = "";
    if (SendMessage(m_cdLengths, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) < kEditChars)
        SendMessage(m_cdLengths, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(seconds));
    InsertItem(track, name, seconds);
}

// Stores the list as one byte for each track number, closed by zeros. Items 3 and 1 followed by
// the empty end marker become 3, 1, 0 and so on, since atol of an empty text is 0.
void CdPlayList::SavePlayList()
{
    uint8_t tracks[kMaxStoredTracks + 1] = {};
    // The array has one byte more than this limit, so a closing 0 remains even when the list is
    // full.
    const int count = std::min(CountOf(m_paths), kMaxStoredTracks);
    for (int i = 0; i < count; ++i) {
        // There is room for five digits and the closing zero. A longer text is not fetched and its
        // entry is stored as 0.
        char text[6] = "";
        if (SendMessage(m_paths, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof text))
            SendMessage(m_paths, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        tracks[i] = static_cast<uint8_t>(std::atol(text));
    }
    CdDevice* device = m_cdEngine->Device();
    // The device is asked for the disc's id at the time of saving; the remembered id serves only
    // when there is no device.
    DiscDatabase::WritePlayList(device ? device->GetDiscId() : m_discId, tracks);
}

// Handles the editor's messages. The buttons change only the lists on screen; the play list is
// written on OK. Names are different: the naming dialogs write them to the database at once, apart
// from this dialog's OK.
BOOL CdPlayList::EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return PaintDialogBackground(hwnd, HDC(wParam));
    case WM_INITDIALOG:
        CentreDialogOnScreen(hwnd);
        SetEditorList(GetDlgItem(hwnd, IDC_EDITOR_LIST));
        m_trackList = GetDlgItem(hwnd, IDC_TRACK_LIST);
        // Must come before any button can act, because Cancel goes back to this state through
        // RestoreBackup().
        SaveBackup();
        RefreshEditor(hwnd);
        // Both totals read lists that have to be filled by now, so they follow RefreshEditor.
        ShowDiscTotals(hwnd);
        ShowListTotals(hwnd);
        SetListFont(hwnd, IDC_TRACK_LIST);
        SetListFont(hwnd, IDC_EDITOR_LIST);
        for (int id : { 749, 750, 751, 752, IDC_DISC_TRACKS, IDC_DISC_TIME, IDC_LIST_ITEMS, IDC_LIST_TIME, 753, 754 })
            SendDlgItemMessage(hwnd, id, WM_SETFONT, 0, 0); // the system font
        return 1;
    case WM_COMMAND: {
        const int id = wParam;
        // The command arrives in the 16-bit layout: the control's id is the whole of wParam, and
        // the notification code is the high word of lParam.
        const WORD code = HIWORD(static_cast<uint64_t>(lParam));
        // A double click has to be tested before Released(), which would turn its code away.
        if (code == LBN_DBLCLK && id == IDC_TRACK_LIST) {
            AddSelected(m_trackList);
        } else if (!Released(code)) {
            return 0;
        } else if (id == IDOK || id == IDCANCEL) {
            if (id == IDOK)
                SavePlayList();
            else
                RestoreBackup();
            SyncSelection();
            // The editor's list box goes away with the dialog, so the play list must let go of its
            // handle before the dialog ends.
            SetEditorList(HWND());
            EndModalDialog(hwnd, 1);
            return 1;
        } else if (id == IDC_ADD) {
            AddSelected(m_trackList);
        } else if (id == IDC_ADD_ALL) {
            AddAll(m_trackList);
        } else if (id == IDC_DELETE) {
            DeleteSelected();
        } else if (id == IDC_DELETE_ALL) {
            Clear();
        } else if (id == IDC_NAME_CD || id == IDC_NAME_TRACK) {
            RunModalDialog(m_instance, id == IDC_NAME_CD ? "NAMECD" : "NAMETK", hwnd,
                id == IDC_NAME_CD ? &NameCdDlgProc : &NameTrackDlgProc);
            // The names just stored are read back from the database, so the track rows and the
            // caption show them.
            RefreshEditor(hwnd);
        } else {
            return 0;
        }
        ShowListTotals(hwnd);
        return 1;
    }
    default:
        return 0;
    }
}

// Shows the stored title and writes it back on OK only; closing the window drops what was typed.
BOOL CdPlayList::NameCdProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return PaintDialogBackground(hwnd, HDC(wParam));
    case WM_INITDIALOG: {
        CentreDialogOnScreen(hwnd);
        SetListFont(hwnd, IDC_CD_NAME);
        // The edit gets a longer buffer than the editor's caption does. With the short one, a long
        // title would be shown cut and then stored cut on OK.
        char title[kEditChars];
        DiscDatabase::ReadDiscTitle(m_discId, title, sizeof title);
        SetDlgItemText(hwnd, IDC_CD_NAME, title);
        SelectAll(hwnd, IDC_CD_NAME);
        // SelectAll has set the focus, and 0 tells the dialog manager to leave it there; 1 would
        // move it to the default control.
        return 0;
    }
    case WM_COMMAND:
        if (wParam != IDOK || !Released(HIWORD(static_cast<uint64_t>(lParam))))
            return 0;
        {
            char title[kEditChars];
            GetDlgItemText(hwnd, IDC_CD_NAME, title, sizeof title);
            DiscDatabase::WriteDiscTitle(m_discId, title);
        }
        EndModalDialog(hwnd, 1);
        return 1;
    case WM_CLOSE:
        EndModalDialog(hwnd, 1);
        return 1;
    default:
        return 0;
    }
}

void CdPlayList::ShowTrackName(HWND dialog)
{
    char name[kEditChars];
    DiscDatabase::ReadTrackName(m_discId, m_namedTrack, name, sizeof name);
    SetDlgItemText(dialog, IDC_TRACK_NAME, name);
    SelectAll(dialog, IDC_TRACK_NAME);
}

// Writes under m_namedTrack, so it has to run before that number moves on, or the text would be
// stored for the wrong track.
void CdPlayList::SaveTrackName(HWND dialog)
{
    char name[kEditChars];
    GetDlgItemText(dialog, IDC_TRACK_NAME, name, sizeof name);
    DiscDatabase::WriteTrackName(m_discId, m_namedTrack, name);
}

// Steps through the track names. m_namedTrack is the track whose name is in the edit, and each
// step saves that name, changes the number and shows the next name. Closing the window drops only
// the name being typed; those already stepped away from are stored.
BOOL CdPlayList::NameTrackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The editor stays open beneath this dialog, so its list still has one row for each track.
    const int tracks = CountOf(m_trackList);
    switch (msg) {
    case WM_ERASEBKGND:
        return PaintDialogBackground(hwnd, HDC(wParam));
    case WM_INITDIALOG: {
        CentreDialogOnScreen(hwnd);
        SetListFont(hwnd, IDC_TRACK_NAME);
        const int current = static_cast<int>(SendMessage(m_trackList, LB_GETCURSEL, 0, 0));
        // With no row selected LB_GETCURSEL gives -1 and naming starts at track 1; row 4 starts at
        // track 5.
        m_namedTrack = current < 0 ? 1 : current + 1;
        // The numeric field takes its range and value in lParam.
        SendDlgItemMessage(hwnd, IDC_TRACK_NUMBER, CM_SETMIN, 0, 1);
        SendDlgItemMessage(hwnd, IDC_TRACK_NUMBER, CM_SETMAX, 0, tracks);
        SendDlgItemMessage(hwnd, IDC_TRACK_NUMBER, CM_SETVALUE, 0, m_namedTrack);
        ShowTrackName(hwnd);
        return 0;
    }
    case WM_COMMAND: {
        const int id = wParam;
        const WORD code = HIWORD(static_cast<uint64_t>(lParam));
        if (id == IDC_NEXT && Released(code)) {
            SaveTrackName(hwnd);
            // After the last track it wraps around: of 12 tracks, 11 goes to 12 and 12 to 1.
            m_namedTrack = m_namedTrack >= tracks ? 1 : m_namedTrack + 1;
            SendDlgItemMessage(hwnd, IDC_TRACK_NUMBER, CM_SETVALUE, 0, m_namedTrack);
            ShowTrackName(hwnd);
            return 1;
        }
        if (id == IDC_TRACK_NUMBER && code == CN_VALUECHANGED) {
            SaveTrackName(hwnd); // under the number it was shown with
            m_namedTrack = static_cast<int16_t>(SendDlgItemMessage(hwnd, IDC_TRACK_NUMBER, CM_GETVALUE, 0, 0));
            ShowTrackName(hwnd);
            return 1;
        }
        if (id == IDOK && Released(code)) {
            SaveTrackName(hwnd);
            EndModalDialog(hwnd, 1);
            return 1;
        }
        return 0;
    }
    case WM_CLOSE:
        EndModalDialog(hwnd, 1);
        return 1;
    default:
        return 0;
    }
}

BOOL CdListDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_editing ? g_editing->EditorProc(hwnd, msg, wParam, lParam) : 0;
}

BOOL NameTrackDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_editing ? g_editing->NameTrackProc(hwnd, msg, wParam, lParam) : 0;
}

BOOL NameCdDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_editing ? g_editing->NameCdProc(hwnd, msg, wParam, lParam) : 0;
}
