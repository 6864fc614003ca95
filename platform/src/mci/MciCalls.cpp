// The media control interface: the open devices of the running desktop and the call log.

#include "platform/Mci.h"

#include "kernel/Desktop.h"
#include "mci/MciDevices.h"
#include "mci/SequencerDevice.h"
#include "platform/Drives.h"
#include "platform/WholeFile.h"
#include "platform/testing/MciLog.h"

#include <map>
#include <memory>
#include <strings.h>

namespace platform::mci {

namespace {

// Larger MIDI files than this are not songs a saver plays.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

// Device ids are handed out upwards from 1 and are not reused while the same desktop runs. The map
// owns the devices, so erasing an entry destroys its device.
struct MciState {
    uint64_t desktopSerial = 0;
    MCIDEVICEID nextId = 1;
    std::map<MCIDEVICEID, std::unique_ptr<SequencerDevice>> devices;
    std::vector<testing::MciCall> log;
};

// The state of the running desktop: a new desktop starts with no device open and an empty log.
// Devices left open by an earlier desktop are dropped without a word to a clock that is gone.
MciState& State()
{
    static MciState state;
    uint64_t serial = Desktop::Running().Serial();
    // The check is made on each access, so the reset happens at the first call under a new
    // desktop. Code here should reach the state through this function, or it may see an earlier
    // desktop's devices.
    if (state.desktopSerial != serial) {
        state.devices.clear();
        state.log.clear();
        state.nextId = 1;
        state.desktopSerial = serial;
    }
    return state;
}

std::optional<HWND> NotifyWindow(DWORD flags, DWORD_PTR param)
{
    // Any command's parameter block can be read as the generic one, because they all begin with
    // dwCallback. The window handle is its low word.
    if (!(flags & MCI_NOTIFY) || !param)
        return std::nullopt;
    return HWND(LOWORD(reinterpret_cast<const MCI_GENERIC_PARMS*>(param)->dwCallback));
}

// Checks run from the device type to the file, and the first failure decides the error. No id is
// used up and no device is added until the song has been read, so a failed open leaves the state
// as it was.
MCIERROR Open(MciState& state, DWORD flags, MCI_OPEN_PARMS* parms)
{
    if (!(flags & MCI_OPEN_TYPE) || !parms->lpstrDeviceType)
        return MCIERR_MISSING_PARAMETER;
    if (strcasecmp(parms->lpstrDeviceType, "sequencer") != 0)
        return MCIERR_INVALID_DEVICE_NAME;
    if (!(flags & MCI_OPEN_ELEMENT) || !parms->lpstrElementName)
        return MCIERR_MISSING_PARAMETER;
    auto host = DosPathToHost(parms->lpstrElementName);
    if (!host)
        return MCIERR_FILE_NOT_FOUND;
    WholeFile file = ReadWholeFile(*host, kMaxFileBytes);
    if (file.status == WholeFile::Status::Missing)
        return MCIERR_FILE_NOT_FOUND;
    if (file.status != WholeFile::Status::Read)
        return MCIERR_INVALID_FILE;
    auto song = ReadMidiFileSong({ reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size() });
    if (!song)
        return MCIERR_INVALID_FILE;
    MCIDEVICEID id = state.nextId++;
    state.devices[id] = std::make_unique<SequencerDevice>(id, std::move(*song));
    // The caller learns the id only from here, and mciSendCommand reads it back for the
    // notification.
    parms->wDeviceID = id;
    return 0;
}

MCIERROR Status(SequencerDevice& device, DWORD flags, MCI_STATUS_PARMS* parms)
{
    if (!(flags & MCI_STATUS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    // Length and position are both in milliseconds, the one time format that MCI_SET accepts.
    switch (parms->dwItem) {
    case MCI_STATUS_LENGTH:
        parms->dwReturn = device.LengthMs();
        return 0;
    case MCI_STATUS_POSITION:
        parms->dwReturn = device.PositionMs();
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR Command(MciState& state, MCIDEVICEID id, UINT message, DWORD flags, DWORD_PTR param)
{
    // An open is handled before the lookup because no device exists yet; the id passed with it is
    // ignored.
    if (message == MCI_OPEN)
        return param ? Open(state, flags, reinterpret_cast<MCI_OPEN_PARMS*>(param)) : MCIERR_NULL_PARAMETER_BLOCK;
    auto found = state.devices.find(id);
    if (found == state.devices.end())
        return MCIERR_INVALID_DEVICE_ID;
    SequencerDevice& device = *found->second;
    switch (message) {
    case MCI_CLOSE:
        // Stopping comes first, since the erase destroys the device and leaves the reference to it
        // dangling.
        device.Stop();
        state.devices.erase(found);
        return 0;
    case MCI_PLAY:
        // Waiting for the end would hold the whole desktop.
        if (flags & MCI_WAIT)
            return MCIERR_UNSUPPORTED_FUNCTION;
        // The device receives the window, as the end of the song comes long after this call
        // returns.
        return device.Play(NotifyWindow(flags, param));
    case MCI_STOP:
        device.Stop();
        return 0;
    case MCI_SET:
        if (!param)
            return MCIERR_NULL_PARAMETER_BLOCK;
        // The time format is the only setting examined; a set command without that flag succeeds
        // and changes nothing.
        if ((flags & MCI_SET_TIME_FORMAT)
            && reinterpret_cast<const MCI_SET_PARMS*>(param)->dwTimeFormat != MCI_FORMAT_MILLISECONDS)
            return MCIERR_BAD_TIME_FORMAT;
        return 0;
    case MCI_STATUS:
        return param ? Status(device, flags, reinterpret_cast<MCI_STATUS_PARMS*>(param)) : MCIERR_NULL_PARAMETER_BLOCK;
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

// Notes what was asked, before the command runs; the result is filled in afterwards. The item
// field serves two commands: the item of a status query, or the time format of a set.
testing::MciCall Logged(MCIDEVICEID id, UINT message, DWORD flags, DWORD_PTR param)
{
    testing::MciCall call;
    call.deviceId = id;
    call.message = message;
    call.flags = flags;
    if (!param)
        return call;
    if (message == MCI_OPEN && reinterpret_cast<const MCI_OPEN_PARMS*>(param)->lpstrElementName)
        call.element = reinterpret_cast<const MCI_OPEN_PARMS*>(param)->lpstrElementName;
    if (message == MCI_STATUS)
        call.item = reinterpret_cast<const MCI_STATUS_PARMS*>(param)->dwItem;
    if (message == MCI_SET)
        call.item = reinterpret_cast<const MCI_SET_PARMS*>(param)->dwTimeFormat;
    return call;
}

} // namespace

// Stops each device before the map lets go of it. The log and the next id are left alone, so
// devices opened later on this desktop still get fresh ids.
void CloseAllDevices()
{
    MciState& state = State();
    for (auto& [id, device] : state.devices)
        device->Stop();
    state.devices.clear();
}

} // namespace platform::mci

MCIERROR mciSendCommand(MCIDEVICEID deviceId, UINT message, DWORD flags, DWORD_PTR param)
{
    using namespace platform::mci;
    MciState& state = State();
    platform::testing::MciCall call = Logged(deviceId, message, flags, param);
    MCIERROR result = Command(state, deviceId, message, flags, param);
    // Commands other than a play are done at once, so their notification follows straight away.
    if (result == 0 && message != MCI_PLAY)
        if (auto window = NotifyWindow(flags, param)) {
            // An open was called before its device had an id, so the new one is taken from the
            // parameter block.
            MCIDEVICEID notified = message == MCI_OPEN ? reinterpret_cast<const MCI_OPEN_PARMS*>(param)->wDeviceID : deviceId;
            PostMessage(*window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, MAKELPARAM(static_cast<WORD>(notified), 0));
        }
    call.result = result;
    // Failed commands are logged too, with their error as the result.
    if (platform::CallLogsKept())
        state.log.push_back(std::move(call));
    return result;
}

namespace platform::testing {

// The reference is to the live log: later commands add to it, and a new desktop or ClearMciCalls
// empties it.
const std::vector<MciCall>& MciCalls()
{
    return mci::State().log;
}

void ClearMciCalls()
{
    mci::State().log.clear();
}

} // namespace platform::testing
