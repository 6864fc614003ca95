/*
 * Lets a master program control the sequencer through a registered window message. Attach must
 * succeed first; it stores the master's window and reply mode and announces the main window.
 * OnMessage answers simple queries directly and hands the other commands to Deferred after
 * replying, with the outcome following in a second message if the mode asks for it. Transport
 * commands go out as button messages to the main window, so they take the same path as the user's
 * clicks. In the other direction, Notify carries status, recorded takes and record requests to the
 * master.
 */
#include "sequencer/app/SlaveLink.h"

#include "sequencer/app/ChannelActivity.h"
#include "sequencer/app/ChannelMoves.h"
#include "sequencer/app/CommandLine.h"
#include "sequencer/app/SequencerObjects.h"
#include "sequencer/app/SongDocument.h"
#include "sequencer/app/SongTime.h"
#include "sequencer/app/TransportIds.h"
#include "sequencer/app/mixer/MixerWindow.h"

#include "engine/Song.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/Track.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/EngineImports.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Multimedia.h"
#include "platform/Strings.h"
#include "platform/Windows.h"

#include <algorithm>
#include <cstring>

namespace {


// The deferred commands' results.
constexpr LRESULT kOpenLoaded = 1;
constexpr LRESULT kOpenCancelled = 2;
constexpr LRESULT kCloseCancelled = 2;

uint16_t TransportFlags()
{
    return TheSong().transport.flags;
}

// Imitates a button's WM_COMMAND, with the notification code in the high word and no control
// handle.
void SendButton(HWND mainWindow, WPARAM id, WORD code)
{
    SendMessage(mainWindow, WM_COMMAND, id, MAKELPARAM(0, code));
}

uint8_t RecordChannel()
{
    WORD mask = 0;
    if (!MapperChannels(mask))
        return 0;
    // The lowest channel in the mask wins: 0x0208 gives channel 3.
    for (uint8_t channel = 0; channel < 16; ++channel) {
        if (mask & (1u << channel))
            return channel;
    }
    // An empty mask names no channel: the first one is as good as any.
    return 0;
}

// Moves track 1 to the channel, taking its channel's settings along when the new one is free.
void MoveFirstTrackToChannel(TrackTable& table, uint8_t channel)
{
    // Track 1 has index 0 and must exist here.
    const Track* track = table.At(0);
    if (track->channel == channel)
        return;
    MoveTrackSetup(table, 0, track->port, channel);
    SongChange change = MakeSongChange(0, CHG_TRACK_SETUP);
    NotifySongChange(change);
}

bool EndsWithTmp(LPCSTR path)
{
    const size_t length = std::strlen(path);
    return length >= 3 && lstrcmpi(path + length - 3, "tmp") == 0;
}

} // namespace

// Several flags can be set together, so the order of the tests decides: a song that is both
// playing and recording is reported as recording.
uint16_t SlaveStatusCode(uint16_t flags)
{
    if (flags & TS_RECORDING)
        return RAKS_RECORDING;
    if (flags & TS_STANDBY)
        return RAKS_STANDBY;
    if (flags & TS_PAUSED)
        return RAKS_PAUSED;
    if (flags & TS_AT_END)
        return RAKS_ENDED;
    if (flags & TS_PLAYING)
        return RAKS_PLAYING;
    return RAKS_STOPPED;
}

BOOL SlaveLink::Attach(HWND mainWindow, LPCSTR commandLine)
{
    const HWND master = SlaveMasterWindow(commandLine);
    if (!master || !mainWindow)
        return FALSE;
    m_active = 1;
    m_master = master;
    m_replyMode = SlaveReplyMode(commandLine);
    m_shown = 0;
    m_closing = 0;
    // Must come before the first Notify, which sends nothing without a message number and a
    // master.
    m_message = RegisterWindowMessage(kSlaveMessageName);
    Notify(RAKN_HELLO, MAKELPARAM(mainWindow.value, 0));
    return TRUE;
}

void SlaveLink::NotifyReady()
{
    if (m_active)
        Notify(RAKN_READY, 0);
}

LRESULT SlaveLink::Notify(uint8_t code, LPARAM lParam, uint8_t slot)
{
    if (!m_master || !m_message)
        return 0;
    // SendMessage waits for the master to handle the message, so data passed by pointer need only
    // last for the call.
    return SendMessage(m_master, m_message, SlaveWParam(code, slot), lParam);
}

LRESULT SlaveLink::OnMessage(HWND mainWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_active || message != m_message)
        return 0;
    const uint8_t code = SlaveCode(wParam);
    if (!IsWindowEnabled(mainWindow)) {
        // A box of ours is up: nothing is done. Quitting must not be reported as done, or the master
        // forgets a slave that goes on running.
        return code == RAK_QUIT ? 0 : 1;
    }
    uint32_t value = RAKR_PENDING;
    switch (code) {
    case RAK_FORWARD:
    case RAK_REWIND:
        // Read before the button is sent, so the master gets the state from before the winding.
        value = SlaveStatusCode(TransportFlags());
        SendButton(mainWindow, code == RAK_FORWARD ? IDC_FORWARD : IDC_REWIND, LOWORD(lParam));
        break;
    case RAK_GETPOSITION:
        return SlaveResult16(static_cast<int16_t>(PositionSeconds()));
    case RAK_GETSTATE:
        return SlaveStatusCode(TransportFlags());
    case RAK_QUERYASYNC:
        value = m_replyMode == RAKM_ASYNC2 ? RAKR_ASYNC2 : RAKR_PENDING;
        break;
    default:
        break;
    }
    if (value != RAKR_PENDING && value != RAKR_ASYNC2)
        return value;

    // Releases the waiting master before work that may take long or ask the user something. Data
    // that lParam points to, such as the path for RAK_OPEN, is read after this and must outlive
    // the reply.
    ReplyMessage(static_cast<LRESULT>(value));
    const LRESULT result = Deferred(mainWindow, code, lParam);
    // A synchronous master gets no second message. In the second asynchronous mode RAK_QUERYASYNC
    // is already answered by its reply value, so it is left out too.
    const bool completes = m_replyMode != RAKM_SYNC && !(code == RAK_QUERYASYNC && m_replyMode == RAKM_ASYNC2);
    if (completes)
        Notify(RAKN_DONE, result, m_replyMode == RAKM_ASYNC2 ? SlaveSlot(wParam) : 0);
    return static_cast<LRESULT>(value);
}

LRESULT SlaveLink::Deferred(HWND mainWindow, uint8_t code, LPARAM lParam)
{
    switch (code) {
    case RAK_QUIT:
        return Quit(mainWindow);
    case RAK_PLAY:
        // Marks a start for SendStatus, which then reports RAKS_STARTED once in place of the real
        // state.
        if (!(TransportFlags() & TS_STANDBY))
            m_started ^= 1;
        SendButton(mainWindow, IDC_PLAY, CN_RELEASED);
        return SlaveStatusCode(TransportFlags());
    case RAK_STOP:
        return Stop(mainWindow);
    case RAK_PAUSE:
        SendButton(mainWindow, IDC_PAUSE, CN_RELEASED);
        return RAKS_PAUSED;
    case RAK_RECORD:
        return Record(mainWindow);
    case RAK_OPEN:
        return Open(reinterpret_cast<LPCSTR>(lParam));
    case RAK_SAVE:
        return Objects().document->Save() == DOC_OK ? 1 : 0;
    case RAK_SHOW:
        return Show(mainWindow);
    case RAK_CLOSEFILE:
        return CloseFile();
    case RAK_QUERYASYNC:
        return 1;
    default:
        return static_cast<LRESULT>(RAKR_PENDING);
    }
}

LRESULT SlaveLink::Quit(HWND mainWindow)
{
    // While this is set, OnClose lets the window close instead of hiding it. It is cleared
    // afterwards, so a refused quit brings back the hiding.
    m_closing = 1;
    const LRESULT allowed = SendMessage(mainWindow, WM_QUERYENDSESSION, 0, 0);
    if (allowed)
        DestroyWindow(mainWindow);
    m_closing = 0;
    return allowed ? 1 : 0;
}

LRESULT SlaveLink::Stop(HWND mainWindow)
{
    // Taken before the button is sent, because the flags afterwards describe the stopped
    // transport.
    const bool wasRecording = (TransportFlags() & TS_RECORDING) != 0;
    SendButton(mainWindow, IDC_STOP, CN_RELEASED);
    if (wasRecording)
        SaveTake();
    return SlaveStatusCode(TransportFlags());
}

LRESULT SlaveLink::Open(LPCSTR path)
{
    SongDocument& document = *Objects().document;
    switch (document.Open(path, false)) {
    case DOC_OK:
        // A missing file reloads the song that was open before: that is no success for the master.
        if (!path || std::strcmp(document.Path(), path) != 0)
            return 0;
        document.UpdateCaption();
        return kOpenLoaded;
    case DOC_CANCELLED:
        return kOpenCancelled;
    default:
        return 0;
    }
}

LRESULT SlaveLink::Show(HWND mainWindow)
{
    if (!MixerHandle()) {
        if (!OpenMixerWindow(mainWindow))
            return 0;
        // A mixer opened during playback has missed the start message, so it gets one with the
        // current position.
        if (TransportFlags() & TS_PLAYING)
            SendMessage(MixerHandle(), UM_TRANSPORT, UMT_START, reinterpret_cast<LPARAM>(TheSong().transport.position));
    }
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    RECT client;
    GetClientRect(mainWindow, &client);
    // Showing a window whose size has not changed need not produce a WM_SIZE, so one is sent with
    // the current client size.
    SendMessage(mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    BringWindowToTop(mainWindow);
    m_shown = 1;
    return 1;
}

LRESULT SlaveLink::CloseFile()
{
    SongDocument& document = *Objects().document;
    char remembered[kDocumentPathSize];
    // Copied before the save question, since saving can give the document another path.
    lstrcpyn(remembered, document.Path(), sizeof remembered);
    const uint16_t answer = document.QuerySave(true);
    if (answer == QS_CANCELLED)
        return kCloseCancelled;
    // Only a take this link wrote is ours to delete; a user's own .TMP song stays.
    if (m_takePath[0] && EndsWithTmp(remembered) && lstrcmpi(remembered, m_takePath) == 0) {
        OFSTRUCT info;
        OpenFile(remembered, &info, OF_DELETE);
        m_takePath[0] = '\0';
    }
    if (answer == QS_SAVED)
        return reinterpret_cast<LRESULT>(document.Path());
    return 1;
}

LRESULT SlaveLink::Record(HWND mainWindow)
{
    // In standby the button is just passed on; the song and its tracks are not set up again.
    if (TransportFlags() & TS_STANDBY) {
        SendButton(mainWindow, IDC_RECORD, CN_RELEASED);
        return SlaveStatusCode(TransportFlags());
    }
    SongDocument& document = *Objects().document;
    if (document.QuerySave(false) == QS_CANCELLED)
        return SlaveStatusCode(TransportFlags());
    document.New(false);
    SendButton(mainWindow, IDC_RECORD, CN_RELEASED);
    // If the button did not bring standby, no track is created or armed.
    if (!(TransportFlags() & TS_STANDBY))
        return SlaveStatusCode(TransportFlags());
    Song& song = TheSong();
    const uint8_t channel = RecordChannel();
    TrackTable* table = song.tracks;
    if (table && (table->At(0) || table->NewTrack(0, false))) {
        MoveFirstTrackToChannel(*table, channel);
        // Looked up again because the move sends a change notification before control returns
        // here.
        if (table->At(0) || table->NewTrack(0, false)) {
            table->At(0)->flags |= TRK_RECORD;
            SongChange change = MakeSongChange(0, CHG_RECORD);
            NotifySongChange(change);
        }
    }
    // The setup above is not the user's work and must not raise a save question later.
    song.modified = 0;
    return SlaveStatusCode(TransportFlags());
}

void SlaveLink::SaveTake()
{
    if (!m_active)
        return;
    char name[kDocumentPathSize];
    // The number 0 makes Windows choose a unique name and create the file. The name ends in .TMP,
    // which is what CloseFile looks for before deleting a take.
    if (GetTempFileName(0, "ksm", 0, name) == 0)
        return;
    SongDocument& document = *Objects().document;
    const uint8_t format = document.format;
    document.format = 0;
    // A take that could not be written is not announced: the master would list a file without it.
    // The failed save puts the path back, and the format set before it goes back here.
    if (document.SaveAs(name) != DOC_OK) {
        document.format = format;
        return;
    }
    // Kept in the member for two uses: the master reads it during the notification, and CloseFile
    // later compares it with the open song.
    lstrcpy(m_takePath, name);
    Notify(RAKN_RECORDFILE, reinterpret_cast<LPARAM>(m_takePath));
}

// TRUE lets the close go on. With an active link the song is offered for saving, the windows are
// hidden and the program stays ready for the master.
BOOL SlaveLink::OnClose()
{
    if (!m_active || m_closing)
        return TRUE;
    if (Objects().document->QuerySave(false) == QS_CANCELLED)
        return FALSE;
    if (HWND main = MainWindow())
        ShowWindow(main, SW_HIDE);
    CloseMixerWindow();
    m_shown = 0;
    return FALSE;
}

BOOL SlaveLink::RequestRecord()
{
    if (!m_active)
        return TRUE;
    // Only an answer of 1 permits recording; without a link it is permitted at once.
    return Notify(RAKN_RECORDREQUEST, 0) == 1;
}

int32_t SlaveLink::PositionSeconds()
{
    Song& song = TheSong();
    const SongTime time = SongTimeAt(song, song.transport.clock);
    m_status.state = SlaveStatusCode(song.transport.flags);
    // Hours count in full: 1:02:03 gives 3600 + 120 + 3 = 3723.
    return static_cast<int32_t>(time.hours * 3600 + time.minutes * 60 + time.seconds);
}

void SlaveLink::UpdateStatus(HWND, WPARAM code, const BarBeatTick*)
{
    if (!m_active)
        return;
    if (code == UMT_STOP) {
        // The next playback starts counting afresh, not from the position where this one stopped.
        m_activity.Reset();
        SendStatus(nullptr);
        return;
    }
    const EngineShared& shared = EngShared();
    // Counted only while the first port is open.
    const WORD channels = (shared.engOutPorts && shared.engOutPortCount > 0 && shared.engOutPorts[0])
        ? MapperChannelsOrAll()
        : WORD(0);
    int16_t levels[kSlaveLevelCount] = {};
    // With an empty mask the counter still moves its position on but adds nothing. When too few
    // clocks have passed, the status goes out with all levels at zero.
    SendStatus(m_activity.Count(TheSong().tracks, TheSong().transport.clock, channels, levels) ? levels : nullptr);
}

void SlaveLink::SendStatus(const int16_t* levels)
{
    if (!m_active)
        return;
    Song& song = TheSong();
    const SongTime time = SongTimeAt(song, song.transport.clock);
    // The mark is used up here, so the following status shows the real transport state again.
    if (m_started) {
        m_started = 0;
        m_status.state = RAKS_STARTED;
    } else {
        m_status.state = SlaveStatusCode(song.transport.flags);
    }
    m_status.minutes = static_cast<uint16_t>(time.minutes);
    m_status.seconds = static_cast<uint16_t>(time.seconds);
    m_status.count = kSlaveLevelCount;
    for (uint16_t i = 0; i < kSlaveLevelCount; ++i)
        m_status.levels[i] = levels ? levels[i] : 0;
    Notify(RAKN_STATUS, reinterpret_cast<LPARAM>(&m_status));
}
