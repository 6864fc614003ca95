/*
 * Turns the transport buttons into engine commands and keeps the song's transport flags, clock and
 * return position in step with them. Play, stop, pause and record each decide by the current flags
 * what a press means, then update the record look, the main window or the slave link as needed.
 * Standby is the armed state: Record() sets it, and the next Play() records instead of playing.
 * The slave link may be absent, so calls to it are guarded.
 */
#include "sequencer/app/TransportActions.h"

#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SlaveLink.h"
#include "sequencer/app/TransportIds.h"

#include "engine/Song.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/transport/TransportCommands.h"
#include "sequencer/transport/TransportStart.h"

#include "platform/MessageBox.h"
#include "platform/Messages.h"

namespace {

SlaveLink* Link()
{
    return Objects().slave;
}

void ToggleStarted()
{
    if (SlaveLink* link = Link())
        link->ToggleStarted();
}

void SendPlainStatus()
{
    if (SlaveLink* link = Link())
        link->SendStatus(nullptr);
}

} // namespace

void NotifyMainWindow(WPARAM code)
{
    if (HWND main = MainWindow())
        SendMessage(main, UM_TRANSPORT, code, reinterpret_cast<LPARAM>(TheSong().transport.position));
}

// Returns true for the four button ids even when the notification is ignored, so true means the id
// belongs here and not that something happened.
bool TransportActions::OnCommand(WPARAM id, WORD code, LPARAM lParam)
{
    switch (id) {
    case IDC_PLAY:
        if (code == CN_RELEASED)
            Play();
        return true;
    case IDC_STOP:
        if (code == CN_RELEASED || code == kCodeEngineStop)
            Stop(code, lParam);
        return true;
    case IDC_PAUSE:
        if (code == CN_RELEASED)
            Pause();
        return true;
    case IDC_RECORD:
        if (code == CN_RELEASED)
            Record();
        return true;
    default:
        return false;
    }
}

void TransportActions::ReturnToStart()
{
    Song& song = TheSong();
    song.transport.clock = song.transport.returnPosition;
    *song.transport.position = SongPositionOf(song, song.transport.clock);
}

void TransportActions::Play()
{
    Song& song = TheSong();
    TransportState& transport = song.transport;
    if (transport.flags & (TS_PLAYING | TS_CLOCK_ONLY))
        return;
    // Toggled before the start and toggled back below if the engine refuses, so a failed start
    // leaves the link as it was.
    ToggleStarted();
    // Resuming from pause keeps the earlier return position. After a start at clock 960 and a
    // pause at 1920, a later stop still goes back to 960.
    if (!(transport.flags & TS_PAUSED))
        transport.returnPosition = transport.clock;
    uint16_t started;
    if (transport.flags & TS_STANDBY) {
        // Recording runs without an end, while playing ends at the song's length.
        transport.end = kNoEnd;
        started = TransportCommand(TC_RECORD, 0, nullptr);
        if (started)
            UpdateRecordLook();
    } else {
        transport.end = song.length;
        started = TransportCommand(TC_PLAY, 0, nullptr);
    }
    if (!started)
        ToggleStarted();
}

void TransportActions::Stop(WORD code, LPARAM lParam)
{
    Song& song = TheSong();
    TransportState& transport = song.transport;
    // The engine itself asked for this stop. The low word of lParam tells the two reasons apart,
    // and the stop then goes on as usual.
    if (code == kCodeEngineStop) {
        MessageBoxId(MainWindow(), LOWORD(lParam) == 0xFFFF ? IDS_RECORD_PREEMPTED : IDS_RECORD_OUT_OF_MEMORY,
            MB_ICONEXCLAMATION, 0);
    }
    // A paused transport is stopped by setting the flags directly, without a command to the
    // engine.
    if (transport.flags & TS_PAUSED) {
        transport.flags = TS_STOPPED;
        UpdateRecordLook();
        ReturnToStart();
        NotifyMainWindow(UMT_STOP);
        SendPlainStatus();
        return;
    }
    TransportCommand(TC_STOP, 0, nullptr);
    // Winding leaves the song where it has got to, so only the displayed position is worked out
    // again from the clock. Playing and recording go back to the return position.
    if (transport.flags & (TS_FORWARDING | TS_REWINDING)) {
        resume = 0;
        *transport.position = SongPositionOf(song, transport.clock);
    } else {
        ReturnToStart();
    }
    NotifyMainWindow(UMT_STOP);
    if (HWND main = MainWindow())
        SendMessage(main, WM_ACTIVATEAPP, 0, 0);
    UpdateRecordLook();
}

void TransportActions::Pause()
{
    TransportState& transport = TheSong().transport;
    // A second press resumes. In standby, Play() starts recording.
    if (transport.flags & (TS_PAUSED | TS_STANDBY)) {
        Play();
        return;
    }
    TransportCommand(TC_PAUSE, 0, nullptr);
    // A paused recording becomes standby, so the next Play() or Pause() goes on recording instead
    // of playing.
    if (transport.flags & TS_RECORDING) {
        transport.flags = TS_PAUSED | TS_STANDBY;
        UpdateRecordLook();
    }
    NotifyMainWindow(UMT_STOP);
}

void TransportActions::Record()
{
    TransportState& transport = TheSong().transport;
    if (transport.flags & (TS_PLAYING | TS_CLOCK_ONLY))
        return;
    // The button is a toggle: a second press disarms.
    if (transport.flags & TS_STANDBY) {
        transport.flags = TS_STOPPED;
        UpdateRecordLook();
    } else {
        SlaveLink* link = Link();
        // The link can refuse the recording, and the state must then stay unchanged.
        if (link && !link->RequestRecord())
            return;
        transport.flags = TS_PAUSED | TS_STANDBY;
        UpdateRecordLook();
    }
    SendPlainStatus();
    RefreshStatusPane(UMT_START);
}
