/*
 * Turns a position in the play order into a track number for the engine. In play-list mode the
 * numbers come from list boxes filled from the disc's stored list; in the other modes the position
 * plus one is the track, and the device gives the count. Building the lists also sets the mode,
 * and that mode decides how counting, display and loading work afterwards.
 */
#include "CdPlayList.h"

#include "CdEngine.h"
#include "DiscDatabase.h"

#include "BrisantaIds.h"
#include "FrontPanel.h"
#include "rack/ResourceCache.h"

#include "controls/Fadro.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/MessageBox.h"
#include "protocol/SlaveProtocol.h"
#include "platform/Strings.h"

#include <cstdlib>

namespace {

constexpr int kNumberChars = 16;

// Leaves one empty entry as the end marker. Items are inserted in front of it, so a list of n
// items has n + 1 entries.
void ResetList(HWND list)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(list, LB_SETCURSEL, 0, 0);
}

void InsertNumber(HWND list, int index, int value)
{
    char text[kNumberChars];
    wsprintf(text, "%d", value);
    SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}

} // namespace

CdPlayList::CdPlayList(CdEngine* engine, HINSTANCE instance)
    : PlayListBase(engine, instance)
    , m_cdEngine(engine)
{
}

bool CdPlayList::DriveNotReady()
{
    const uint8_t state = m_cdEngine->GetState();
    return state == RAKS_CDNOTREADY || state == RAKS_CDWAITING || state == RAKS_CDNODISC;
}

// The device is opened before the base class sets up. The lamps get their pictures even if that
// set-up fails; the disc is read only when it succeeds and the drive is ready.
BOOL CdPlayList::Init(HWND panel)
{
    m_cdEngine->OpenDevice();
    const BOOL result = PlayListBase::Init(panel);
    m_discId = 0;
    if (ResourceCache* cache = FrontPanel().cache) {
        // The order must follow the lamps' ids, which count up from IDC_LAMP_PLAYLIST.
        const char* names[] = { "LPLAYLST", "LSHUFFLE", "LLOOP", "LSINGLE" };
        for (int i = 0; i < 4; ++i)
            SendDlgItemMessage(panel, IDC_LAMP_PLAYLIST + i, CM_SETBITMAP, cache->AddBitmap(names[i]).value, 0);
    }
    ShowLamps();
    if (!result)
        return 0;
    if (!DriveNotReady())
        BuildFromDisc();
    return 1;
}

// Without a device the lists, the disc id and the mode stay as they were. Stored tracks 3, 1, 0
// give two items and play-list mode; a list that starts with 0 leaves normal mode on.
void CdPlayList::BuildFromDisc()
{
    CdDevice* device = m_cdEngine->Device();
    if (!device)
        return;
    (void)device->GetMode();
    m_discId = device->GetDiscId();
    SetMode(kModeNormal);
    CdPlayListEntry stored[DiscDatabase::kPlayListSlots];
    DiscDatabase::ReadPlayList(m_discId, stored);
    ResetList(m_paths);
    ResetList(m_names);
    const int trackCount = device->TrackCount();
    for (int i = 0; i < DiscDatabase::kMaxPlayListEntries && stored[i].track != 0; ++i) {
        const int track = stored[i].track;
        // A hand-edited list may name tracks the disc does not have; they play as nothing.
        const int seconds = track <= trackCount ? device->GetTrackSeconds(track) : 0;
        InsertNumber(m_paths, i, track);
        InsertNumber(m_names, i, seconds);
        SetMode(kModePlayList);
    }
}

// Does nothing while the editor is open, as Edit() rebuilds by itself when the dialog ends.
int CdPlayList::Rebuild()
{
    if (!m_editorOpen) {
        BuildFromDisc();
        First();
    }
    return 0;
}

// The cycle is 1, 4, 11, 9 and back to 1; the bits are tested in this order.
void CdPlayList::NextMode(uint16_t& mode)
{
    // Has to be read before Stop(), which would change the state.
    const bool wasPlaying = m_cdEngine->GetState() == RAKS_PLAYING;
    m_cdEngine->Stop();
    // The modes share bits, so the order matters: 11 also has the loop and normal bits, and 9 also
    // has the normal bit. Testing normal first would send 9 to 4 instead of back to 1.
    if (mode & kModeShuffle)
        mode = kModeNormal | kModeLoop;
    else if (mode & kModeLoop)
        mode = kModeNormal;
    else if (mode & kModeNormal)
        mode = kModePlayList;
    else if (mode & kModePlayList)
        mode = kModeNormal | kModeShuffle | kModeLoop;
    First();
    if (wasPlaying)
        m_cdEngine->Play();
}

int CdPlayList::Count()
{
    if (m_mode & kModePlayList)
        return PlayListBase::Count();
    CdDevice* device = m_cdEngine->Device();
    return device ? device->TrackCount() : 0;
}

// Gives -1 with no current item. At position 4 it gives 5 in the disc's own order, but in
// play-list mode the number stored in that item.
int CdPlayList::DisplayNumber()
{
    if (m_current < 0)
        return -1;
    if (!(m_mode & kModePlayList))
        return m_current + 1;
    char text[kItemTextSize];
    GetItemText(m_current, text, sizeof text);
    return static_cast<int>(std::atol(text));
}

// Returns 1 when there is nothing to load and 0 once the track is loaded and its number shown. The
// engine takes the number as text.
int CdPlayList::LoadCurrent()
{
    if (Count() == 0)
        return 1;
    const int number = DisplayNumber();
    char text[kNumberChars];
    wsprintf(text, "%d", number);
    m_cdEngine->Load(text);
    SendDlgItemMessage(m_panel, IDC_ITEM_NUMBER, CM_SETDIGITS, static_cast<WORD>(number), 0);
    return 0;
}

// Here item is a track number as text. The empty end marker gives an empty name without asking the
// database.
void CdPlayList::DisplayName(LPSTR out, int size, LPCSTR item)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    if (item[0] != '\0')
        DiscDatabase::ReadTrackName(m_discId, static_cast<int>(std::atol(item)), out, size);
}
