/*
 * Runs the dialog for one mixer channel, where its program and the names and transposes of its
 * tracks are edited. OnInit() copies the tracks into m_entries, whose indexes match the rows of
 * the track list, and m_current names the row shown in the edit fields or is -1. Program choices
 * and transposes are heard or applied at once, while names and the stored program wait for OnOk().
 * OnCancel() therefore sends the stored program again and puts back the initial transposes.
 */
#include "sequencer/app/mixer/InfoDialog.h"

#include "sequencer/app/DialogKit.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/PatchNames.h"

#include "engine/Event.h"
#include "engine/Song.h"
#include "sequencer/core/MessageBoxWindow.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/TransportCommands.h"

#include "controls/Fadro.h"
#include "platform/Bitmaps.h"
#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Profile.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "rack/ProgramInstance.h"
#include "rack/QorDialog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT IDS_CHANNEL = 11337;
constexpr LONG kInfoDialogNumber = 81;
constexpr int kPatchEntries = 129; // "no program" and the 128 programs
constexpr uint8_t kProgramChange = 0xC0;
constexpr int kOctaveLimit = 10;
constexpr int kSemitoneLimit = 11;

TrackTable* Table()
{
    return TheSong().tracks;
}

// Accepts a null track. Without a table, track or setting the answer is 0.
uint8_t StoredProgram(const Track* track)
{
    const TrackTable* table = Table();
    const ChannelSetting* setting = (table && track) ? table->SettingsOf(track->port, track->channel) : nullptr;
    return setting ? setting->program : 0;
}

} // namespace

// Division truncates toward zero, so both parts carry the same sign: -14 becomes -1 octave and -2
// semitones, not -2 and +10.
TransposeSplit SplitTranspose(int8_t transpose)
{
    return { static_cast<int16_t>(transpose / 12), static_cast<int16_t>(transpose % 12) };
}

// Reverses SplitTranspose(). The clamp is needed because the controls reach further than the
// stored type: 10 octaves and 11 semitones make 131, which is stored as 127.
int8_t JoinTranspose(int octave, int semitone)
{
    return static_cast<int8_t>(std::clamp(octave * 12 + semitone, -128, 127));
}

InfoDialog::InfoDialog(uint16_t channel, uint16_t port)
    : SequencerDialog(kInfoDialogNumber, TRUE)
    , m_channel(channel)
    , m_port(port)
{
}

int InfoDialog::Run(HWND owner)
{
    // The run call below is given only the shared dialog procedure, not this object, so the object
    // has to be parked before the dialog is created.
    ParkDialogObject(this);
    return RunSequencerDialog(ProgramInstance(), MAKEINTRESOURCE(kInfoDialogTemplate), owner, Objects().slotProc);
}

void InfoDialog::FillPatches(HWND dialog)
{
    char path[kPatchPathSize] = {};
    if (!PatchFilePath(path))
        path[0] = '\0';
    const HWND patches = GetDlgItem(dialog, IDC_INFO_PATCHES);
    // Each number gets an entry even when no name is found, because the rest of the dialog takes
    // the entry's index as the program plus one. The keys in the patch file follow the same count,
    // so key 1 names program 0.
    for (int n = 0; n < kPatchEntries; ++n) {
        char key[8];
        wsprintf(key, "%d", n);
        char name[kPatchNameSize] = {};
        GetPrivateProfileString("DEVICE", key, "", name, sizeof name, path);
        char entry[kPatchNameSize + 8];
        wsprintf(entry, "%-4d%s", n, name);
        SendMessage(patches, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
}

void InfoDialog::OnInit(HWND dialog)
{
    const HCURSOR previous = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    for (const int id : { IDC_INFO_TRACKS, IDC_INFO_PATCHES, IDC_INFO_NAME })
        SendDlgItemMessage(dialog, id, WM_SETFONT, Objects().font.value, 0);
    FillPatches(dialog);

    const TrackTable* table = Table();
    m_entries.clear();
    if (table) {
        // Collected by channel only; the port is not part of the search. The entry and its list
        // row are added together, which keeps their indexes equal.
        table->ForEachOnChannel(static_cast<uint8_t>(m_channel), [&](int16_t index) {
            const Track* track = table->At(index);
            InfoEntry entry;
            entry.track = index;
            if (track->name)
                lstrcpyn(entry.name, track->name, sizeof entry.name);
            const TransposeSplit split = SplitTranspose(track->transpose);
            entry.octave = entry.initialOctave = split.octave;
            entry.semitone = entry.initialSemitone = split.semitone;
            m_entries.push_back(entry);
            SendDlgItemMessage(dialog, IDC_INFO_TRACKS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name));
        });
    }
    // Entries exist only if there was a table, so the table is not null when it is used here.
    const Track* first = m_entries.empty() ? nullptr : table->At(m_entries.front().track);
    // A channel without a program selects the first entry, "no program".
    const auto program = static_cast<uint8_t>(StoredProgram(first) + 1);
    SendDlgItemMessage(dialog, IDC_INFO_PATCHES, CB_SETCURSEL, program, 0);

    char format[32] = {};
    LoadString(ProgramInstance(), IDS_CHANNEL, format, sizeof format);
    char caption[48];
    // Channels count from 0 inside and from 1 on screen.
    wsprintf(caption, "%s %d", format, m_channel + 1);
    SetWindowText(dialog, caption);

    SendDlgItemMessage(dialog, IDC_INFO_OCTAVE, CM_SETMIN, 0, -kOctaveLimit);
    SendDlgItemMessage(dialog, IDC_INFO_OCTAVE, CM_SETMAX, 0, kOctaveLimit);
    SendDlgItemMessage(dialog, IDC_INFO_SEMITONE, CM_SETMIN, 0, -kSemitoneLimit);
    SendDlgItemMessage(dialog, IDC_INFO_SEMITONE, CM_SETMAX, 0, kSemitoneLimit);

    m_current = m_entries.empty() ? int16_t(-1) : int16_t(0);
    ShowEntry(dialog);
    // Selecting a row by message sends no selection notification, so the fields were filled by the
    // direct call above.
    if (m_current >= 0)
        SendDlgItemMessage(dialog, IDC_INFO_TRACKS, LB_SETCURSEL, 0, 0);
    SetCursor(previous);
}

// Set m_current before calling this. Changing the edit text makes the control report EN_CHANGE,
// and OnNameEdit() copies that text into the current entry; with an old index the name would land
// in the wrong track. With no current entry the fields show an empty name and zeros.
void InfoDialog::ShowEntry(HWND dialog)
{
    const InfoEntry* entry = m_current >= 0 ? &m_entries[static_cast<size_t>(m_current)] : nullptr;
    SetDlgItemText(dialog, IDC_INFO_NAME, entry ? entry->name : "");
    SendDlgItemMessage(dialog, IDC_INFO_OCTAVE, CM_SETVALUE, 0, entry ? entry->octave : 0);
    SendDlgItemMessage(dialog, IDC_INFO_SEMITONE, CM_SETVALUE, 0, entry ? entry->semitone : 0);
}

// Only plays the change to the device on this channel and port. Nothing is stored in the song, so
// trying programs can be undone.
void InfoDialog::SendProgram(uint8_t program) const
{
    Event event;
    event.status = kProgramChange;
    event.data1 = program;
    SendTrackMessage(event, m_port, static_cast<int16_t>(m_channel));
}

void InfoDialog::OnOk(HWND dialog)
{
    TrackTable* table = Table();
    if (table && !m_entries.empty()) {
        const auto selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_INFO_PATCHES, CB_GETCURSEL, 0, 0));
        for (const InfoEntry& entry : m_entries) {
            const Track* track = table->At(entry.track);
            ChannelSetting* setting = track ? table->SettingsOf(track->port, track->channel) : nullptr;
            // The first entry stores "no program"; without a selection the stored program stays.
            const auto program = static_cast<uint8_t>(selected - 1);
            // Tracks on the same port and channel share one setting, so the comparison lets only
            // the first of them store the program and notify.
            if (setting && selected != CB_ERR && setting->program != program) {
                setting->program = program;
                NotifyChannelTracks(*table, track->port, track->channel, CHG_PROGRAM);
            }
            table->SetName(entry.track, entry.name, true);
        }
    }
    EndModalDialog(dialog, 0);
}

void InfoDialog::OnCancel(HWND dialog)
{
    TrackTable* table = Table();
    if (table && !m_entries.empty()) {
        const Track* first = table->At(m_entries.front().track);
        const ChannelSetting* setting = first ? table->SettingsOf(first->port, first->channel) : nullptr;
        // Trying programs may have changed the device, so the stored one is sent again. A channel
        // with none stored has nothing to send.
        if (setting && setting->program != kSettingNotSet)
            SendProgram(setting->program);
        for (const InfoEntry& entry : m_entries) {
            Track* track = table->At(entry.track);
            // Tracks that are gone or whose transpose was not touched are skipped, which spares
            // their listeners a notification.
            if (!track || (entry.octave == entry.initialOctave && entry.semitone == entry.initialSemitone))
                continue;
            track->transpose = JoinTranspose(entry.initialOctave, entry.initialSemitone);
            SongChange change = MakeSongChange(entry.track, CHG_TRANSPOSE);
            NotifySongChange(change);
        }
    }
    EndModalDialog(dialog, 0);
}

void InfoDialog::OnTrackSelection(HWND dialog, WORD code)
{
    if (code == LBN_SELCHANGE) {
        const auto selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_INFO_TRACKS, LB_GETCURSEL, 0, 0));
        // The list answers -1 when nothing is selected, and that fails the range check like any
        // other bad index.
        m_current = (selected >= 0 && static_cast<size_t>(selected) < m_entries.size()) ? static_cast<int16_t>(selected)
                                                                                       : int16_t(-1);
    } else if (code == LBN_SELCANCEL) {
        m_current = -1;
    } else {
        return;
    }
    ShowEntry(dialog);
}

void InfoDialog::OnNameEdit(HWND dialog, WORD code)
{
    // Without a current entry there is nothing to rename; this also absorbs the EN_CHANGE caused
    // when ShowEntry() empties the field.
    if (m_current < 0)
        return;
    const HWND edit = GetDlgItem(dialog, IDC_INFO_NAME);
    if (code == EN_SETFOCUS) {
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
    } else if (code == EN_KILLFOCUS) {
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(-1, 0));
    } else if (code == EN_CHANGE) {
        InfoEntry& entry = m_entries[static_cast<size_t>(m_current)];
        GetWindowText(edit, entry.name, sizeof entry.name);
        const HWND list = GetDlgItem(dialog, IDC_INFO_TRACKS);
        // A list box cannot change a row's text in place, so the row is deleted and inserted again
        // at the same index. That loses the selection, which is set again, and drawing is off
        // meanwhile to avoid flicker.
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(m_current), 0);
        SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(m_current), reinterpret_cast<LPARAM>(entry.name));
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(m_current), 0);
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
}

void InfoDialog::OnTranspose(HWND dialog)
{
    if (m_current < 0)
        return;
    InfoEntry& entry = m_entries[static_cast<size_t>(m_current)];
    entry.octave = static_cast<int16_t>(SendDlgItemMessage(dialog, IDC_INFO_OCTAVE, CM_GETVALUE, 0, 0));
    entry.semitone = static_cast<int16_t>(SendDlgItemMessage(dialog, IDC_INFO_SEMITONE, CM_GETVALUE, 0, 0));
    TrackTable* table = Table();
    // The slot may hold no track by now; one is then created, and the change is dropped only if
    // that fails.
    if (!table || (!table->At(entry.track) && !table->NewTrack(entry.track, true)))
        return;
    // Written to the track at once, so the change can be heard while the dialog is open. The
    // entry's initial values stay untouched for OnCancel().
    table->At(entry.track)->transpose = JoinTranspose(entry.octave, entry.semitone);
    SongChange change = MakeSongChange(entry.track, CHG_TRANSPOSE);
    NotifySongChange(change);
}

void InfoDialog::OnCommand(HWND dialog, int id, WORD code)
{
    // Two codes count as a press, so either kind of button notification works for these ids.
    const bool pressed = code == CN_CLICKED || code == CN_RELEASED;
    switch (id) {
    case IDOK:
        if (pressed)
            OnOk(dialog);
        break;
    case IDCANCEL:
        if (pressed)
            OnCancel(dialog);
        break;
    case IDC_DIALOG_HELP:
        if (pressed)
            ShowHelp(dialog);
        break;
    case IDC_INFO_PATCHES:
        if (code == CBN_SELCHANGE) {
            const auto selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_INFO_PATCHES, CB_GETCURSEL, 0, 0));
            // The "no program" entry and a missing selection send nothing, since there is no
            // program number for them.
            if (selected > 0)
                SendProgram(static_cast<uint8_t>(selected - 1));
        }
        break;
    case IDC_INFO_TRACKS:
        OnTrackSelection(dialog, code);
        break;
    case IDC_INFO_NAME:
        OnNameEdit(dialog, code);
        break;
    case IDC_INFO_OCTAVE:
    case IDC_INFO_SEMITONE:
        if (code == CN_VALUECHANGED)
            OnTranspose(dialog);
        break;
    default:
        break;
    }
}
