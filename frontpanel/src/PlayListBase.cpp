/*
 * Keeps a play list as parallel list boxes of paths and names, with an editor's list beside them
 * when one is set, so one index means the same item in each. Stepping remembers m_current, picks
 * another index by the mode bits and hands the old one to LoadOrRestore, which loads the new item
 * or goes back. Next and Previous come in through OnCommand, whose helpers stop the engine, step
 * and then may start it again if it was playing. Init creates the list boxes and so has to run
 * before items are edited or stepped through.
 */
#include "PlayListBase.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"
#include "ListBoxItems.h"
#include "PlayerEngine.h"

#include "controls/Fadro.h"
#include "rack/ResourceCache.h"

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/Painting.h"
#include "platform/Strings.h"
#include "platform/Tasks.h"
#include "platform/Windows.h"

#include <cstdlib>
#include <cstring>

using namespace listbox;

namespace {

constexpr int kFirstTakenId = 720;
constexpr int kLastTakenId = 767;

HWND MakeList(HWND panel, int id, HINSTANCE instance)
{
    // Made without WS_VISIBLE and with no size, as these boxes just store strings; without
    // LBS_SORT they keep the order of insertion.
    return CreateWindow("LISTBOX", "", WS_CHILD | LBS_HASSTRINGS | LBS_NOREDRAW, 0, 0, 0, 0, panel,
        HMENU(static_cast<WORD>(id)), instance, nullptr);
}

// Empties the target and copies every source string that fits an item buffer, with the selection.
// Each goes at the target's end, so a string left out leaves no gap that would lose the ones after.
void CopyList(HWND from, HWND to)
{
    SendMessage(to, LB_RESETCONTENT, 0, 0);
    const int count = CountOf(from);
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessage(from, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0 || length >= kItemTextSize)
            continue;
        char text[kItemTextSize];
        TextOf(from, i, text);
        Insert(to, CountOf(to), text);
    }
    SendMessage(to, LB_SETCURSEL, static_cast<WPARAM>(SelectionOf(from)), 0);
}

bool ShiftHeld()
{
    return GetKeyState(VK_SHIFT) < 0;
}

} // namespace

PlayListBase::PlayListBase(PlayerEngine* engine, HINSTANCE instance)
    : m_mode(kModePlayList)
    , m_instance(instance)
    , m_engine(engine)
{
    std::srand(GetTickCount());
    if (engine)
        engine->SetPlayList(this);
    // The program's cache owns them and frees them with the rest of the program.
    if (ResourceCache* cache = FrontPanel().cache) {
        m_next = cache->AddBitmap("NEXT");
        m_previous = cache->AddBitmap("PREV");
        // In the order of the lamp ids, since Init sends picture i to control IDC_LAMP_PLAYLIST +
        // i.
        const char* lamps[] = { "LPLAYLST", "LSHUFFLE", "LLOOP", "LSINGLE" };
        for (size_t i = 0; i < m_lampPictures.size(); ++i)
            m_lampPictures[i] = cache->AddBitmap(lamps[i]);
    }
    std::srand(GetTickCount());
}

BOOL PlayListBase::Init(HWND panel)
{
    m_panel = panel;
    m_recording = nullptr;
    m_mode = DefaultMode();
    m_paths = MakeList(panel, IDC_PATHS, m_instance);
    m_pathsBackup = MakeList(panel, IDC_PATHS_BACKUP, m_instance);
    m_namesBackup = MakeList(panel, IDC_NAMES_BACKUP, m_instance);
    m_names = MakeList(panel, IDC_NAMES, m_instance);
    m_cdLengths = MakeList(panel, IDC_CD_LENGTHS, m_instance);
    // Count subtracts the end marker, so the item lists need one from the start; the CD lengths
    // list gets none.
    for (HWND list : { m_paths, m_pathsBackup, m_namesBackup, m_names })
        MakeEmpty(list);
    SendDlgItemMessage(panel, IDC_NEXT, CM_SETBITMAP, m_next.value, 0);
    SendDlgItemMessage(panel, IDC_PREVIOUS, CM_SETBITMAP, m_previous.value, 0);
    for (size_t i = 0; i < m_lampPictures.size(); ++i)
        SendDlgItemMessage(panel, IDC_LAMP_PLAYLIST + static_cast<int>(i), CM_SETBITMAP, m_lampPictures[i].value, 0);
    return m_paths && m_names && m_pathsBackup && m_namesBackup;
}

int PlayListBase::Count()
{
    return CountOf(m_paths) - 1;
}

BOOL PlayListBase::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        Init(hwnd);
        return 0;
    case WM_COMMAND:
        return OnCommand(static_cast<int>(wParam), HIWORD(static_cast<uint64_t>(lParam)));
    case UM_SHOWNUMBER:
        SendDlgItemMessage(m_panel, IDC_ITEM_NUMBER, CM_SETDIGITS, static_cast<WORD>(DisplayNumber()), 0);
        return 1;
    default:
        return 0;
    }
}

BOOL PlayListBase::OnCommand(int id, WORD code)
{
    if (id < kFirstTakenId || id > kLastTakenId)
        return 0;
    // With Shift held the press and repeat codes do nothing here, and CN_SHIFTRELEASED makes the
    // jump to the first or last item instead.
    if (code >= CN_PRESSED && code <= CN_REPEAT && !ShiftHeld()) {
        if (id == IDC_NEXT)
            StepButton(true);
        else if (id == IDC_PREVIOUS)
            StepButton(false);
    } else if (code == CN_RELEASED) {
        if (id == IDC_LIST_EDIT)
            Edit();
        else if (id == IDC_MODE) {
            // The mode is changed in place and not through SetMode, so the lamps have to be
            // refreshed separately.
            NextMode(m_mode);
            ShowLamps();
        }
    } else if (code == CN_SHIFTRELEASED) {
        if (id == IDC_NEXT)
            EndButton(true);
        else if (id == IDC_PREVIOUS)
            EndButton(false);
    }
    return 1;
}

void PlayListBase::StepButton(bool forward)
{
    // State 0 is taken as playing. It is read before Stop, which could change it.
    const bool wasPlaying = m_engine->GetState() == 0;
    m_engine->Stop();
    const int result = forward ? NextItem(TRUE) : PreviousItem(TRUE);
    if (result == 0 && wasPlaying) {
        m_engine->Play();
        if (m_engine->GetState() != 0)
            m_engine->StopTransport();
    } else {
        m_engine->MarkEnded();
    }
}

void PlayListBase::EndButton(bool last)
{
    ForgetFailedLoads();
    const bool wasPlaying = m_engine->GetState() == 0;
    m_engine->Stop();
    if (last)
        Last();
    else
        First();
    if (wasPlaying)
        m_engine->Play();
    else
        m_engine->MarkEnded();
}

void PlayListBase::SetMode(uint16_t mode)
{
    m_mode = mode & 0xFF;
    ShowLamps();
}

void PlayListBase::ShowLamps()
{
    if (!GetDlgItem(m_panel, IDC_LAMP_PLAYLIST))
        return;
    // The single lamp is the fallback, so mode 1 alone lights it too. Shuffle outranks loop: mode
    // 10 (2 + 8) lights shuffle.
    int lit = IDC_LAMP_SINGLE;
    if (m_mode & kModeShuffle)
        lit = IDC_LAMP_SHUFFLE;
    else if (m_mode & kModeLoop)
        lit = IDC_LAMP_LOOP;
    else if (m_mode & kModePlayList)
        lit = IDC_LAMP_PLAYLIST;
    for (int lamp = IDC_LAMP_PLAYLIST; lamp <= IDC_LAMP_SINGLE; ++lamp)
        SendDlgItemMessage(m_panel, lamp, CM_SETLIGHT, lamp == lit, 0);
}

int PlayListBase::LoadOrRestore(int saved)
{
    const int result = LoadCurrent();
    if (result != kLoadDone) {
        m_current = saved;
        if (result != kLoadCancelled)
            LoadCurrent();
    }
    return result;
}

int PlayListBase::NextItem(BOOL byUser)
{
    const int saved = m_current;
    if (m_editorOpen)
        return 1;
    if (byUser)
        ForgetFailedLoads();
    int result = 1;
    if (m_mode & kModeShuffle) {
        const int position = m_order.PositionOf(m_current);
        // With five items the last position is 4. In loop mode First then draws a new order.
        if (position == m_order.Size() - 1) {
            // Without loop the order stays on its last item.
            if (m_mode & kModeLoop)
                First();
            return 0;
        }
        m_current = m_order.Get(position + 1, m_random);
    } else if (m_current >= Count() - 1) {
        if (!(m_mode & kModeLoop))
            return 1;
        First();
        return 0;
    } else if ((m_mode & (kModeNormal | kModePlayList)) || ((m_mode & kModeSingle) && byUser)) {
        // In single mode a step comes from the user alone; when an item ends by itself, the next
        // branch refuses with 1.
        ++m_current;
    } else if (m_mode & kModeSingle) {
        return 1;
    }
    // The index may not have moved, as with mode 8 alone before the last item, and then nothing is
    // loaded.
    if (m_current == saved)
        return result;
    return LoadOrRestore(saved);
}

int PlayListBase::PreviousItem(BOOL byUser)
{
    const int saved = m_current;
    if (byUser)
        ForgetFailedLoads();
    // Below 0 there is no current item, which counts as the start too.
    const bool atStart =
        (m_mode & kModeShuffle) ? m_order.PositionOf(m_current) == 0 : m_current <= 0;
    if (atStart) {
        if (m_mode & kModeLoop)
            Last();
        // Without loop this still returns 0, so StepButton plays the current item again if it was
        // playing.
        return 0;
    }
    if (m_mode & kModeShuffle)
        m_current = m_order.Get(m_order.PositionOf(m_current) - 1, m_random);
    else if ((m_mode & (kModeNormal | kModePlayList)) || ((m_mode & kModeSingle) && byUser))
        --m_current;
    else if (m_mode & kModeSingle)
        return 1;
    if (m_current == saved)
        return 1;
    return LoadOrRestore(saved);
}

int PlayListBase::First()
{
    const int count = Count();
    if (count <= 0)
        return 0;
    const int saved = m_current;
    // The order is drawn afresh here even outside shuffle mode, so it matches the present number
    // of items.
    m_order.Build(count, m_random);
    m_current = (m_mode & kModeShuffle) ? m_order.Get(0, m_random) : 0;
    // The result is dropped: a list with items returns 1 even when the load failed.
    LoadOrRestore(saved);
    return 1;
}

void PlayListBase::Last()
{
    const int saved = m_current;
    if (m_mode & kModeShuffle) {
        // Uses the order as it stands, where First draws a new one.
        m_current = m_order.Get(m_order.Size() - 1, m_random);
        LoadOrRestore(saved);
    } else if (m_current < Count() - 1) {
        m_current = Count() - 1;
        LoadOrRestore(saved);
    }
}

void PlayListBase::SetCurrent(int index)
{
    const int saved = m_current;
    // The index is not checked here; LoadCurrent decides, and a failure brings the old one back.
    m_current = index;
    LoadOrRestore(saved);
}

void PlayListBase::ResetCurrent()
{
    m_current = -1;
    LoadCurrent();
}

BOOL PlayListBase::ClampCurrent()
{
    // With 4 items left, index 6 becomes 3; with none left it becomes -1 and stays there.
    if (m_current > Count() - 1)
        m_current = Count() - 1;
    if (m_current < 0 && Count() > 0)
        m_current = 0;
    LoadCurrent();
    return 1;
}

void PlayListBase::FollowItem(int number, BOOL byDrive)
{
    if (number == DisplayNumber())
        return;
    // Modes 1, 8 and 9 are plain; 2, 4 and 16 are not.
    const bool plainOrder = (m_mode & (kModeNormal | kModeLoop)) && !(m_mode & (kModeShuffle | kModePlayList));
    if (byDrive && !plainOrder) {
        m_current = number - 1;
        // Clears the play-list bit and sets normal, so 12 becomes 9, while the loop, shuffle and
        // single bits are kept.
        SetMode(static_cast<uint16_t>((m_mode & ~kModePlayList) | kModeNormal));
        LoadCurrent();
        return;
    }
    if (plainOrder) {
        // Numbers count from 1 and indexes from 0. In plain order the item is followed without a
        // load.
        m_current = number - 1;
        SendDlgItemMessage(m_panel, IDC_ITEM_NUMBER, CM_SETDIGITS, static_cast<WORD>(DisplayNumber()), 0);
    }
}

void PlayListBase::SyncSelection()
{
    const int selection = SelectionOf(m_editorList ? m_editorList : m_paths);
    SendMessage(m_paths, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    SendMessage(m_names, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void PlayListBase::InsertItem(LPCSTR path, LPCSTR editorText, LPCSTR name)
{
    SyncSelection();
    const int at = SelectionOf(m_editorList ? m_editorList : m_paths);
    if (at < 0)
        return;
    if (m_editorList) {
        Insert(m_editorList, at, editorText);
        // Moving on by one keeps a run of inserts in order: the first goes in at 2, the next at 3,
        // and the marker is pushed along behind them.
        SendMessage(m_editorList, LB_SETCURSEL, static_cast<WPARAM>(at + 1), 0);
    }
    Insert(m_paths, at, path);
    Insert(m_names, at, name);
    SendMessage(m_paths, LB_SETCURSEL, static_cast<WPARAM>(at + 1), 0);
}

void PlayListBase::DeleteAt(int index)
{
    char text[kItemTextSize];
    // An index outside the list also gives an empty text, so -1 from a missing selection deletes
    // nothing.
    TextOf(m_paths, index, text);
    // The end marker (an empty entry) stays.
    if (!text[0])
        return;
    SendMessage(m_paths, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessage(m_names, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    if (m_editorList) {
        SendMessage(m_editorList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
        // The entry before the deleted one is selected, or the first; Clear relies on 0 staying 0.
        SendMessage(m_editorList, LB_SETCURSEL, static_cast<WPARAM>(index > 0 ? index - 1 : 0), 0);
        if (SelectionOf(m_editorList) < 0)
            SendMessage(m_editorList, LB_SETCURSEL, 0, 0);
    }
}

void PlayListBase::DeleteSelected()
{
    SyncSelection();
    DeleteAt(SelectionOf(m_editorList ? m_editorList : m_paths));
}

void PlayListBase::Clear()
{
    HCURSOR previous = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    if (m_editorList) {
        SendMessage(m_editorList, WM_SETREDRAW, FALSE, 0);
        SendMessage(m_editorList, LB_SETCURSEL, 0, 0);
        // Deletes from the front, since the selection stays at 0, until one of the lists is down
        // to its marker.
        while (CountOf(m_editorList) > 1 && CountOf(m_paths) > 1)
            DeleteSelected();
        SendMessage(m_editorList, WM_SETREDRAW, TRUE, 0);
    } else {
        MakeEmpty(m_paths);
        MakeEmpty(m_names);
    }
    m_current = -1;
    SetCursor(previous);
}

void PlayListBase::SaveBackup()
{
    CopyList(m_paths, m_pathsBackup);
    CopyList(m_names, m_namesBackup);
}

// The editor's list and m_current are left as they are, so FillEditorList has to follow if the
// editor is to show the restored items.
void PlayListBase::RestoreBackup()
{
    CopyList(m_pathsBackup, m_paths);
    CopyList(m_namesBackup, m_names);
}

void PlayListBase::FillEditorList()
{
    if (!m_editorList)
        return;
    SendMessage(m_editorList, LB_RESETCONTENT, 0, 0);
    const int count = CountOf(m_paths);
    for (int i = 0; i < count; ++i) {
        char path[kItemTextSize];
        char name[kItemTextSize];
        TextOf(m_paths, i, path);
        // The marker passes through here as an empty path and gets its own row, which keeps the
        // indexes of both lists equal.
        DisplayName(name, sizeof name, path);
        Insert(m_editorList, i, name);
    }
    SendMessage(m_editorList, LB_SETCURSEL, static_cast<WPARAM>(SelectionOf(m_paths)), 0);
}

void PlayListBase::GetItemText(int index, LPSTR out, int size)
{
    char text[kItemTextSize];
    TextOf(m_paths, index, text);
    lstrcpyn(out, text, size);
}

void PlayListBase::AddSelected(HWND source)
{
    // Read once, so AddFromSource must leave the source's entries in place.
    const int count = CountOf(source);
    for (int i = 0; i < count; ++i)
        if (SendMessage(source, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
            AddFromSource(i, source);
}

void PlayListBase::AddAll(HWND source)
{
    HCURSOR previous = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    if (m_editorList)
        SendMessage(m_editorList, WM_SETREDRAW, FALSE, 0);
    const int count = CountOf(source);
    for (int i = 0; i < count; ++i)
        AddFromSource(i, source);
    if (m_editorList) {
        SendMessage(m_editorList, WM_SETREDRAW, TRUE, 0);
        // Turning redraw back on does not repaint what changed meanwhile, so the list is
        // invalidated.
        InvalidateRect(m_editorList, nullptr, TRUE);
    }
    SetCursor(previous);
}
