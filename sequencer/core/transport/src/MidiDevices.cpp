/*
 * Opens, closes and restarts the MIDI ports and the engine's timer, and keeps the handle tables
 * and device flags in the engine's shared block in step with them. OpenDevices pauses a playing
 * song, closes what is to be reopened, opens the output with its timer, then the input, and
 * restarts the song. DEV_RECONFIG is set for the duration and turns away a nested open or close.
 * DEV_MIDIOUT and DEV_MIDIIN are set only after a successful open, and the close helpers do
 * nothing without them.
 */
#include "sequencer/transport/MidiDevices.h"

#include "TransportRun.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/transport/TransportCommands.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "engine/MidiSend.h"
#include "engine/Song.h"
#include "engine/ThruConfig.h"
#include "platform/MessageBox.h"
#include "platform/Multimedia.h"
#include "platform/Resources.h"
#include "platform/Strings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kDevicesOpen = DEV_MIDIIN | DEV_MIDIOUT;
constexpr UINT kAssumedPeriodMinMs = 10;
constexpr UINT kAssumedPeriodMaxMs = 100;
constexpr int kDefaultMsPerClock = 1;
constexpr char kNoInput[] = "none";
// The standard capabilities, then the word some drivers add.
constexpr UINT kExtendedCapsSize = 50;
constexpr size_t kKindOffset = sizeof(MIDIINCAPS);

// The period the timer was begun with, so that it is ended with the same one.
UINT g_timerPeriodMs = 0;

// One byte longer than the capabilities' name field, so a name that fills the field still ends in
// a zero.
struct DeviceName {
    char text[MAXPNAMELEN + 1] = "";
};

DeviceName TrimmedName(const char (&name)[MAXPNAMELEN])
{
    DeviceName trimmed;
    std::memcpy(trimmed.text, name, MAXPNAMELEN);
    TrimTrailingBlanks(trimmed.text);
    return trimmed;
}

UINT TimerPeriod()
{
    TIMECAPS caps {};
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR)
        caps = TIMECAPS { kAssumedPeriodMinMs, kAssumedPeriodMaxMs };
    const UINT wanted = ReadSettingInt(CFG_MS_PER_CLOCK, kDefaultMsPerClock);
    // With a device range of 10 to 100 ms, the default of 1 becomes 10. The same assumed range
    // applies when the timer does not tell its own.
    return std::clamp<UINT>(wanted, caps.wPeriodMin, caps.wPeriodMax);
}

void StartTimer(EngineShared& shared)
{
    g_timerPeriodMs = TimerPeriod();
    if (timeBeginPeriod(g_timerPeriodMs) == TIMERR_NOERROR)
        shared.engTimerId
            = timeSetEvent(g_timerPeriodMs, g_timerPeriodMs, g_engineImports.EngTimerCallback, 0, TIME_PERIODIC);
}

void StopTimer(EngineShared& shared)
{
    // The timer is killed before its resolution is given back, and the cleared id keeps a second
    // call from killing it again.
    if (shared.engTimerId) {
        timeKillEvent(shared.engTimerId);
        shared.engTimerId = 0;
    }
    timeEndPeriod(g_timerPeriodMs);
}

// The table goes before any handle is closed, so nothing that runs meanwhile finds a freed one.
template <class Handle, class Close> void CloseTable(Handle*& table, uint16_t& count, Close close)
{
    Handle* handles = table;
    const uint16_t entries = count;
    table = nullptr;
    count = 0;
    // A null table makes no pass, and a null entry is a port or input that did not open.
    for (uint16_t i = 0; handles && i < entries; ++i) {
        if (handles[i])
            close(handles[i]);
    }
    EngineFree(handles);
}

void CloseOutputPorts(EngineShared& shared)
{
    CloseTable(shared.engOutPorts, shared.engOutPortCount, [](HMIDIOUT port) {
        // The reset turns off notes still sounding on the port, which a closed handle could no
        // longer do.
        midiOutReset(port);
        midiOutClose(port);
    });
}

void CloseInputs(EngineShared& shared)
{
    CloseTable(shared.engInHandles, shared.engInCount, [](HMIDIIN input) {
        midiInStop(input);
        // The reset hands back buffers still queued in the driver; an input cannot be closed while
        // it holds any.
        midiInReset(input);
        midiInClose(input);
    });
}

void FlushSongThru()
{
    if (ThruConfig* thru = SongThru())
        FlushThruNotes(*thru);
}

void PausePlaying(const EngineShared& shared)
{
    if (shared.engSong && (shared.engSong->transport.flags & TS_PLAYING))
        StopTransport(1);
}

void CloseMidiOut(EngineShared& shared)
{
    if (!(shared.engDeviceFlags & DEV_MIDIOUT))
        return;
    // The order matters: pausing the song and flushing the thru send note-offs, which need the
    // ports still open, and the timer must be gone before the ports, so that no tick plays into a
    // closed table.
    PausePlaying(shared);
    FlushSongThru();
    StopTimer(shared);
    CloseOutputPorts(shared);
    shared.engDeviceFlags &= ~DEV_MIDIOUT;
}

void CloseMidiIn(EngineShared& shared)
{
    if (!(shared.engDeviceFlags & DEV_MIDIIN))
        return;
    // Held thru notes are ended first, because once the input is closed their own note-offs can no
    // longer arrive.
    FlushSongThru();
    CloseInputs(shared);
    shared.engDeviceFlags &= ~DEV_MIDIIN;
}

uint16_t OpenMidiOut(EngineShared& shared, uint16_t flags)
{
    if (midiOutGetNumDevs() == 0)
        return ODR_NO_OUTPUT;
    MIDIOUTCAPS caps {};
    const uint16_t ports = midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR ? 1 : 0;
    if (ports == 0) {
        if (!(flags & OD_QUIET_OUT))
            MessageBoxId(MainWindow(), IDS_NO_MAPPER, MB_ICONEXCLAMATION, 0);
        // Without the report flag a silent mapper does not end the opening: no port table is made,
        // the loop below makes no pass, and the output counts as open with its timer running and
        // no ports.
        if (flags & OD_REPORT_OUT)
            return ODR_NO_MAPPER;
    }
    uint16_t result = 0;
    if (ports > 0) {
        shared.engOutPorts = EngineNewArray<HMIDIOUT>(ports);
        if (shared.engOutPorts)
            shared.engOutPortCount = ports;
        else
            result |= ODR_PORT_FAILED;
    }
    for (uint16_t port = 0; port < shared.engOutPortCount; ++port) {
        const MMRESULT error = midiOutOpen(&shared.engOutPorts[port], MIDI_MAPPER, 0, 0, CALLBACK_NULL);
        if (error == MMSYSERR_NOERROR)
            continue;
        result |= ODR_PORT_FAILED;
        // A cleared entry tells CloseTable that there is nothing to close here.
        shared.engOutPorts[port] = HMIDIOUT();
        if (!(flags & OD_QUIET_OUT))
            MidiOutErrorBox(MainWindow(), error, TrimmedName(caps.szPname).text);
    }
    // One failed port undoes the whole output: the ports that did open are closed again, and
    // neither the timer nor the flag is set.
    if (result == 0) {
        StartTimer(shared);
        shared.engDeviceFlags |= DEV_MIDIOUT;
    } else {
        CloseOutputPorts(shared);
    }
    return (flags & OD_REPORT_OUT) ? result : 0;
}

// Opens and starts the input; false, the handle cleared, when either fails.
bool OpenAndStart(HMIDIIN& handle, UINT deviceId, MMRESULT& error)
{
    error = midiInOpen(
        &handle, deviceId, reinterpret_cast<DWORD_PTR>(g_engineImports.EngMidiInCallback), 0, CALLBACK_FUNCTION);
    if (error == MMSYSERR_NOERROR) {
        error = midiInStart(handle);
        if (error == MMSYSERR_NOERROR)
            return true;
        // The result of this close is dropped, so the caller's error is still the one that
        // midiInStart gave.
        midiInClose(handle);
    }
    handle = HMIDIIN();
    return false;
}

// A device the scan may choose: one whose driver says it is no MIDI input is left for the user to name.
bool MayChoose(UINT deviceId, MIDIINCAPS& caps)
{
    if (midiInGetDevCaps(deviceId, &caps, sizeof caps) != MMSYSERR_NOERROR)
        return false;
    if (caps.wMid != kKindReportingManufacturer)
        return true;
    // The buffer starts as zeros, so a driver that adds no word leaves kind 0, which may be
    // chosen.
    uint8_t extended[kExtendedCapsSize] = {};
    midiInGetDevCaps(deviceId, reinterpret_cast<LPMIDIINCAPS>(extended), kExtendedCapsSize);
    // Low byte first: the bytes 1, 0 make kind 1, which may be chosen, and 2, 0 make kind 2, which
    // may not.
    const WORD kind = static_cast<WORD>(extended[kKindOffset] | extended[kKindOffset + 1] << 8);
    return kind == 0 || kind == 1;
}

// The first device that opens and starts; its name becomes the setting.
bool ScanInputs(UINT devices, HMIDIIN& handle)
{
    for (UINT id = 0; id < devices; ++id) {
        MIDIINCAPS caps {};
        MMRESULT error = MMSYSERR_NOERROR;
        if (MayChoose(id, caps) && OpenAndStart(handle, id, error)) {
            // The next opening finds this device by its stored name and needs no scan.
            WriteSettingString(CFG_MIDI_IN, TrimmedName(caps.szPname).text);
            return true;
        }
    }
    return false;
}

uint16_t OpenMidiIn(EngineShared& shared, uint16_t flags)
{
    const UINT devices = midiInGetNumDevs();
    char name[MAXPNAMELEN + 1] = "";
    ReadSettingString(CFG_MIDI_IN, "", name, sizeof name);
    const bool none = lstrcmpi(name, kNoInput) == 0;
    // Without OD_REPORT_IN the caller gets 0, yet the unmasked result still decides below whether
    // the input is kept.
    const uint16_t reportMask = (flags & OD_REPORT_IN) ? 0xFFFF : 0;
    if (devices == 0)
        return static_cast<uint16_t>((none ? ODR_INPUT_NONE : ODR_NO_INPUT) & reportMask);
    // The table holds one handle, and says so before any callback can ask for its index.
    shared.engInHandles = EngineNewArray<HMIDIIN>(1);
    shared.engInCount = shared.engInHandles ? 1 : 0;
    bool chosen = false;
    bool opened = false;
    uint16_t result = 0;
    if (!shared.engInHandles) {
        // Counted as chosen but not opened, so that running out of memory ends as
        // ODR_INPUT_FAILED.
        chosen = true;
    } else if (none) {
        result = ODR_INPUT_NONE;
    } else {
        HMIDIIN& handle = shared.engInHandles[0];
        UINT deviceId = 0;
        // A named device that is found but does not open is not replaced by another. The scan runs
        // only when the setting is empty or names a device that is not there.
        if (*name && FindMidiInDevice(deviceId, name)) {
            chosen = true;
            MMRESULT error = MMSYSERR_NOERROR;
            opened = OpenAndStart(handle, deviceId, error);
            if (!opened && !(flags & OD_QUIET_IN))
                MidiInErrorBox(MainWindow(), error, name);
        } else {
            if (*name && !(flags & OD_QUIET_IN))
                MessageBoxFormat(
                    MainWindow(), MB_ICONEXCLAMATION, IDS_MIDI_IN_NOT_FOUND, static_cast<const char*>(name));
            chosen = opened = ScanInputs(devices, handle);
            if (!opened && (flags & OD_REPORT_IN))
                result = ODR_NO_INPUT;
        }
    }
    if (result == 0)
        result = !chosen ? ODR_INPUT_NONE : !opened ? ODR_INPUT_FAILED : 0;
    if (result == 0)
        shared.engDeviceFlags |= DEV_MIDIIN;
    else
        CloseInputs(shared);
    return static_cast<uint16_t>(result & reportMask);
}

} // namespace

uint16_t OpenDevices(uint16_t flags)
{
    EngineShared& shared = EngShared();
    Song* paused = nullptr;
    if (shared.engSong && (shared.engSong->transport.flags & TS_PLAYING)) {
        paused = shared.engSong;
        StopTransport(1);
    }
    if (shared.engDeviceFlags & DEV_RECONFIG)
        return ODR_BUSY;
    // Taken only when nothing was open before, and released below only when nothing is open
    // afterwards, so reopening an open device does not lock twice.
    if (!(shared.engDeviceFlags & kDevicesOpen))
        LockEngine(true);
    shared.engDeviceFlags |= DEV_RECONFIG;
    if ((flags & OD_MIDIIN) && shared.engInHandles)
        CloseMidiIn(shared);
    if ((flags & OD_MIDIOUT) && shared.engOutPorts)
        CloseMidiOut(shared);
    uint16_t result = 0;
    if (flags & OD_MIDIOUT)
        result = OpenMidiOut(shared, flags);
    // The flag is tested after the output's turn, so an output that just failed keeps the input
    // closed too.
    if ((flags & OD_MIDIIN) && (shared.engDeviceFlags & DEV_MIDIOUT))
        result |= OpenMidiIn(shared, flags);
    shared.engDeviceFlags &= ~DEV_RECONFIG;
    // DEV_RECONFIG is cleared by now, so the restarted transport may open devices itself. With no
    // device open, the paused song stays stopped.
    if (!(shared.engDeviceFlags & kDevicesOpen))
        LockEngine(false);
    else if (paused)
        StartTransport(*paused);
    return result;
}

void CloseDevices()
{
    EngineShared& shared = EngShared();
    if (shared.engDeviceFlags & DEV_RECONFIG)
        return;
    // Noted before the closing, which clears both bits; otherwise the lock would not be released.
    const bool anyOpen = (shared.engDeviceFlags & kDevicesOpen) != 0;
    shared.engDeviceFlags |= DEV_RECONFIG;
    CloseMidiIn(shared);
    CloseMidiOut(shared);
    shared.engDeviceFlags &= ~DEV_RECONFIG;
    if (anyOpen)
        LockEngine(false);
}

void RestartMidiIn(UINT message, WPARAM inputIndex)
{
    EngineShared& shared = EngShared();
    if (message != MM_MIM_ERROR && message != MM_MIM_LONGERROR)
        return;
    if (shared.engInHandles && inputIndex < shared.engInCount && shared.engInHandles[inputIndex]) {
        midiInReset(shared.engInHandles[inputIndex]);
        midiInStart(shared.engInHandles[inputIndex]);
    }
    // The count drops even when the index has no handle any more, so a late error message cannot
    // leave the input handler suspended. The test keeps the count from going below zero.
    if (shared.engMidiInSuspend > 0)
        --shared.engMidiInSuspend;
}

void FlushThruNotes(ThruConfig& thru)
{
    const uint16_t enabled = thru.enabled;
    // While this is 0 the echo adds no notes to the pool being emptied. The earlier value is put
    // back at the end, so a thru that was off stays off.
    thru.enabled = 0;
    for (uint16_t i = 0; thru.heldNotes && i < thru.poolSize; ++i) {
        // Zero marks a free place in the pool.
        if (thru.heldNotes[i] != 0)
            engine::SendHeldNoteOff(EngShared(), thru.port, thru.heldNotes[i]);
        thru.heldNotes[i] = 0;
    }
    thru.enabled = enabled;
}

void LockEngine(bool)
{
}

BOOL FindMidiInDevice(UINT& deviceId, LPCSTR name)
{
    const UINT devices = midiInGetNumDevs();
    for (UINT id = 0; id < devices; ++id) {
        MIDIINCAPS caps {};
        // The comparison is exact in case, and only the device's side is trimmed, so a name passed
        // with trailing blanks matches nothing. Of two devices with the same name the lower id
        // wins, and deviceId is left as it was when none matches.
        if (midiInGetDevCaps(id, &caps, sizeof caps) == MMSYSERR_NOERROR
            && std::strcmp(TrimmedName(caps.szPname).text, name) == 0) {
            deviceId = id;
            return TRUE;
        }
    }
    return FALSE;
}
