/*
 * Lets the user pick the MIDI input, keeps the choice by device name in the CFG_MIDI_IN setting
 * and reopens the devices. OnInit fills the list with the names of the devices that ReadDevice
 * accepts and adds the entry for no device last; Store relies on that place to tell it from a real
 * name. Only OK calls Store, and Objects().deviceDialog stays true for as long as the dialog
 * object lives.
 */
#include "sequencer/app/mixer/MidiInputDialog.h"

#include "sequencer/app/DialogKit.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/mixer/SequencerDialog.h"

#include "engine/Song.h"
#include "sequencer/core/MessageBoxWindow.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/transport/MidiDevices.h"

#include "controls/Fadro.h"
#include "platform/Controls.h"
#include "platform/Multimedia.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/Painting.h"
#include "platform/Windows.h"
#include "rack/DialogPlacement.h"
#include "rack/ProgramInstance.h"
#include "rack/QorDialog.h"

#include <cstring>

namespace {

constexpr LONG kInputDialogNumber = 169;
constexpr int kSettingSize = 81;
// Devices of this maker tell their kind in a word after the standard capabilities; only kinds 0 and
// 1 take MIDI input.
constexpr WORD kExtendedMaker = 30;
constexpr size_t kExtendedCapsSize = 50;
constexpr size_t kExtendedKindOffset = 38;

// The device's capabilities; false when it has none. `hidden` for a device that is not listed.
bool ReadDevice(UINT device, MIDIINCAPS& caps, bool& hidden)
{
    hidden = false;
    if (midiInGetDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return false;
    if (caps.wMid != kExtendedMaker)
        return true;
    // Zeroed first, so a driver that fills in fewer bytes leaves the kind at 0 and the device
    // listed. The kind takes bytes 38 and 39 of the 50; if this second query fails, the device is
    // listed too.
    unsigned char extended[kExtendedCapsSize] = {};
    if (midiInGetDevCaps(device, reinterpret_cast<LPMIDIINCAPS>(extended), sizeof extended) != MMSYSERR_NOERROR)
        return true;
    WORD kind = 0;
    std::memcpy(&kind, extended + kExtendedKindOffset, sizeof kind);
    hidden = kind != 0 && kind != 1;
    return true;
}

bool IsHiddenDevice(UINT device)
{
    MIDIINCAPS caps;
    bool hidden = false;
    return ReadDevice(device, caps, hidden) && hidden;
}

} // namespace

MidiInputDialog::MidiInputDialog()
    : SequencerDialog(kInputDialogNumber, FALSE)
{
    Objects().deviceDialog = true;
}

MidiInputDialog::~MidiInputDialog()
{
    Objects().deviceDialog = false;
}

int MidiInputDialog::Run(HWND owner)
{
    // The call below gets the shared slotProc and no pointer to this object, so the object has to
    // be parked before the dialog starts.
    ParkDialogObject(this);
    m_result = static_cast<int16_t>(RunSequencerDialog(ProgramInstance(), "DRIVERS", owner, Objects().slotProc));
    return m_result;
}

void MidiInputDialog::OnInit(HWND dialog)
{
    SendDlgItemMessage(dialog, IDOK, WM_SETFONT, 0, 0);
    SendDlgItemMessage(dialog, IDCANCEL, WM_SETFONT, 0, 0);
    const HWND list = GetDlgItem(dialog, IDC_INPUT_DEVICES);
    SendMessage(list, WM_SETFONT, Objects().font.value, 0);
    const UINT devices = midiInGetNumDevs();
    for (UINT device = 0; device < devices; ++device) {
        MIDIINCAPS caps;
        bool hidden = false;
        if (!ReadDevice(device, caps, hidden) || hidden)
            continue;
        // One byte longer than szPname and zeroed, so a name that fills the whole field is still
        // terminated.
        char name[sizeof caps.szPname + 1] = {};
        std::memcpy(name, caps.szPname, sizeof caps.szPname);
        TrimTrailingBlanks(name);
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    const auto listed = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0));
    char none[32] = {};
    LoadString(ProgramInstance(), IDS_NO_INPUT_DEVICE, none, sizeof none);
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none));

    char chosen[kSettingSize] = {};
    ReadSettingString(CFG_MIDI_IN, "", chosen, sizeof chosen);
    LRESULT found = CB_ERR;
    if (chosen[0]) {
        const WPARAM after = lstrcmpi(chosen, "none") == 0 ? static_cast<WPARAM>(listed) : static_cast<WPARAM>(-1);
        found = SendMessage(list, CB_FINDSTRINGEXACT, after, reinterpret_cast<LPARAM>(chosen));
    }
    // With two devices, both listed, `listed` is 2; device 2 does not exist and so does not count
    // as hidden, and entry 2 is selected.
    if (found == CB_ERR) {
        int index = listed;
        while (index > 0 && IsHiddenDevice(static_cast<UINT>(index)))
            --index;
        found = index;
    }
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    CentreDialogOnScreen(dialog);
    InvalidateRect(dialog, nullptr, TRUE);
}

void MidiInputDialog::Store(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, IDC_INPUT_DEVICES);
    const auto selected = static_cast<int>(SendMessage(list, CB_GETCURSEL, 0, 0));
    const auto last = static_cast<int>(SendMessage(list, CB_GETCOUNT, 0, 0)) - 1;
    // The last entry is saved as the fixed word "none" and not as its text from the resources, so
    // the setting does not depend on their language.
    if (selected == last) {
        WriteSettingString(CFG_MIDI_IN, "none");
    } else if (selected >= 0) {
        char name[kSettingSize] = {};
        // The length leaves out the terminator, so 80 characters still fit the 81 bytes; a longer
        // text leaves the setting as it was.
        if (SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < kSettingSize) {
            SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name));
            WriteSettingString(CFG_MIDI_IN, name);
        }
    }
    (void)OpenDevices(OD_MIDIIN | OD_MIDIOUT | OD_REPORT_OUT);
}

void MidiInputDialog::OnCommand(HWND dialog, int id, WORD code)
{
    if (code != CN_CLICKED && code != CN_RELEASED)
        return;
    if (id == IDOK || id == IDCANCEL) {
        Song& song = TheSong();
        // Put back after Store, so that choosing a device does not mark the song as changed. Both
        // buttons end the dialog with 1, so that value does not tell OK from Cancel.
        const uint16_t modified = song.modified;
        if (id == IDOK)
            Store(dialog);
        song.modified = modified;
        EndModalDialog(dialog, 1);
    } else if (id == IDC_DIALOG_HELP) {
        ShowHelp(dialog);
    }
}
