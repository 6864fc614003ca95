/*
 * Turns transport commands and song edits into engine state and MIDI output. TransportCommand
 * dispatches starts, stops, track changes and the thru and metronome switches, and StopTransport
 * takes down what StartTransport built, leaving the song stopped or paused. ApplyTrackChange reads
 * a change mask and copies the affected property from the track into its player's play state,
 * which is what sounds during a run, so an edit to the track alone is not heard. These copies are
 * made under EngLock.
 */
#include "sequencer/transport/TransportCommands.h"

#include "TransportRun.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TakeRecording.h"
#include "sequencer/transport/TransportStart.h"

#include "engine/ClockTempo.h"
#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "engine/MetronomeConfig.h"
#include "engine/MidiSend.h"
#include "engine/PlayerSteps.h"
#include "engine/Song.h"
#include "engine/Speaker.h"
#include "engine/ThruConfig.h"
#include "engine/TrackPlayState.h"

namespace {

constexpr uint16_t kChannelCount = 16;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kPitchBend = 0xE0;
// Goes out as the high seven bits with a low byte of 0: 0x40 << 7 is 8192, the middle of the 0 to
// 16383 bend range.
constexpr uint8_t kBendCentre = 0x40;
// The controllers MidiPanic sets to 0, in this order: all notes off, modulation, breath, sustain,
// portamento, reset all controllers.
constexpr uint8_t kPanicControllers[] = { 123, 1, 2, 64, 65, 121 };
constexpr uint8_t kVolumeController = 7;
constexpr uint8_t kPanController = 10;
constexpr uint32_t kSetupRideAlongBits = 0x03000000;
constexpr int8_t kKeepThruChannel = -1;

Song& ClientSong()
{
    return SequencerClient()->song;
}

Track* TrackAt(int16_t index)
{
    const Song& song = ClientSong();
    return song.tracks ? song.tracks->At(index) : nullptr;
}

// A negative index is caught before the cast, which would turn -1 into track 65535. Null also when
// the track has no player in this run.
TrackPlayer* PlayerOf(int16_t track)
{
    return track < 0 ? nullptr : engine::FindPlayer(EngShared(), static_cast<uint16_t>(track));
}

void SilenceClick()
{
    MetronomeState& metronome = EngShared().engMetronome;
    if (metronome.speakerOn)
        engine::EndClick(metronome);
}

void SetMetronome(uint16_t on)
{
    MetronomeState& metronome = EngShared().engMetronome;
    if (!metronome.config)
        return; // no transport has run yet
    // A click that is sounding is ended first, so switching off takes effect at once and not at
    // the click's natural end.
    if (!on)
        SilenceClick();
    metronome.config->enabled = on;
}

// The thru echo follows the track: its transpose, port and channel.
void FollowWithThru(ThruConfig& thru, int16_t index)
{
    // The echo is off while its fields change, so nothing is echoed with a mix of old and new
    // routing. The flush comes before the new values are stored, and the caller's on or off
    // setting is put back last.
    const uint16_t enabled = thru.enabled;
    thru.enabled = 0;
    FlushThruNotes(thru);
    const Track* track = TrackAt(index);
    thru.followedTrack = static_cast<uint16_t>(index);
    thru.transpose = track ? track->transpose : 0;
    thru.port = track ? track->port : 0;
    thru.channel = track && track->channel != kNoChannel ? static_cast<int8_t>(track->channel) : kKeepThruChannel;
    thru.enabled = enabled;
}

// The play state takes the property under the engine lock; from its next event on it applies.
template <class Copy> TrackPlayer* CopyToPlayState(int16_t index, Copy copy)
{
    // Null tells the caller that nothing was copied. The track may be gone while its player still
    // exists, so each copy function must accept a null track.
    TrackPlayer* player = PlayerOf(index);
    if (!player || !player->playState)
        return nullptr;
    EngLock(1);
    copy(*player->playState, TrackAt(index));
    EngLock(0);
    return player;
}

// A track that started silent because its port or channel could not sound joins in once it can.
void CatchUpIfIdle(TrackPlayer* player, int16_t index)
{
    const Track* track = TrackAt(index);
    if (player && player->state == kPlayerIdle && track && (track->flags & TRK_AUDIBLE))
        ChaseTrack(index);
}

bool IsChannelState(uint8_t status)
{
    // Control change, program change, channel pressure and pitch bend. Notes and key pressure
    // (0x80 to 0xAF) fall below the range, system messages above it.
    return status >= 0xB0 && status <= 0xEF;
}

void SendControl(uint16_t port, uint8_t status, uint8_t data1, uint8_t data2)
{
    Event event;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    // The status already carries its channel, so -1 keeps SendTrackMessage from replacing it.
    SendTrackMessage(event, port, -1);
}

} // namespace

uint16_t TransportCommand(uint16_t command, uint16_t value, SongChange* change)
{
    // The low byte alone selects the command. The result is 0 except for play and record, which
    // hand back StartTransport's 1 for a running transport or 0 for a failed start.
    switch (LOBYTE(command)) {
    case TC_RECORD:
        // Must be set before the start, which reads it to open an input, clear the armed track and
        // begin the recording.
        EngShared().engRecordRequested = 1;
        [[fallthrough]];
    case TC_PLAY:
        return StartTransport(ClientSong());
    case TC_STOP:
        StopTransport(0);
        break;
    case TC_PAUSE:
        StopTransport(1);
        break;
    case TC_TRACK_CHANGE:
        if (change)
            ApplyTrackChange(*change);
        break;
    case TC_THRU:
        if (ThruConfig* thru = SongThru())
            thru->enabled = value;
        break;
    case TC_METRONOME:
        SetMetronome(value);
        break;
    default: // TC_INIT, TC_EXIT and unknown codes
        break;
    }
    return 0;
}

void RouteTrackChange(SongChange& change)
{
    TransportCommand(TC_TRACK_CHANGE, 0, &change);
}

void StopTransport(uint16_t pause)
{
    EngineShared& shared = EngShared();
    Song* song = shared.engSong;
    // With no song, or none of these flags set, there is nothing to take down. A second stop ends
    // here too, because the first one clears engSong.
    if (!song || !(song->transport.flags & (TS_PLAYING | TS_STOPPING | TS_CLOCK_ONLY)))
        return;
    uint16_t& flags = song->transport.flags;
    // From here the tick leaves the song alone.
    flags = static_cast<uint16_t>((flags & ~kStopClearedFlags) | TS_STOPPING);
    SilenceClick();
    // Draining needs the players and their play states, so it comes before FreePlayers; the panic
    // that follows catches whatever still sounds.
    for (uint16_t i = 0; i < shared.engPlayerCount; ++i)
        engine::DrainPlayer(shared, *shared.engPlayers[i]);
    MidiPanic();
    FreePlayers(shared);
    // Kept in a local because the request is cleared further down, while the pause flags still
    // depend on it. EndRecording takes the clock as it stood at the stop.
    const bool recorded = shared.engRecordRequested != 0;
    if (recorded)
        EndRecording(song->transport.clock);
    FreeCursors(shared, *song);
    if (pause)
        flags |= recorded ? TS_PAUSED | TS_STANDBY : TS_PAUSED;
    else
        flags |= TS_STOPPED;
    // TS_STOPPING goes last, once players, cursors and take are dealt with, so the song is marked
    // as stopping for the whole teardown.
    flags = static_cast<uint16_t>(flags & ~TS_STOPPING);
    shared.engRecordRequested = 0;
    shared.engSong = nullptr;
}

void MidiPanic()
{
    EngineShared& shared = EngShared();
    // Port 0 stands for all the outputs here: when it is closed, no port gets anything.
    if (!PortIsOpen(shared, 0))
        return;
    // The controller is the outer loop, so every channel of every port gets all notes off before
    // the first one gets modulation 0. Two ports make 6 * 2 * 16 = 192 messages, and the bends
    // below add 32.
    for (const uint8_t controller : kPanicControllers) {
        for (uint16_t port = 0; port < shared.engOutPortCount; ++port) {
            for (uint8_t channel = 0; channel < kChannelCount; ++channel)
                SendControl(port, static_cast<uint8_t>(kControlChange | channel), controller, 0);
        }
    }
    for (uint16_t port = 0; port < shared.engOutPortCount; ++port) {
        for (uint8_t channel = 0; channel < kChannelCount; ++channel)
            SendControl(port, static_cast<uint8_t>(kPitchBend | channel), 0, kBendCentre);
    }
}

void ApplyTrackChange(const SongChange& change)
{
    EngineShared& shared = EngShared();
    // Tempo belongs to the song, not to a track, so it is handled before the track index is looked
    // at, and only during a run.
    if ((change.mask & CHG_TEMPO) && shared.engSong)
        engine::SetClockTempo(shared.engClock, shared.engSong->transport.tempo);
    const int16_t index = change.track;
    // A change with no track has nothing further to apply.
    if (index == -1)
        return;
    const Track* track = TrackAt(index);
    ThruConfig* thru = SongThru();
    // Arming a track makes the thru echo follow it. Any other change refreshes the echo only when
    // it concerns the track already followed.
    const bool armed = (change.mask & CHG_RECORD) && track && (track->flags & TRK_RECORD);
    if (thru && (armed || static_cast<uint16_t>(index) == thru->followedTrack))
        FollowWithThru(*thru, index);
    if (change.mask & CHG_TRANSPOSE)
        SetPlayingTranspose(index);
    // A deleted track counts as muted and is stopped.
    if (change.mask & CHG_AUDIBLE) {
        if (track && (track->flags & TRK_AUDIBLE))
            ChaseTrack(index);
        else
            EngTrackStop(static_cast<uint16_t>(index));
    }
    if (change.mask & CHG_PORT)
        SetPlayingPort(index);
    if (change.mask & CHG_CHANNEL)
        SetPlayingChannel(index);
    // Set-up is sent whether or not a song is playing, as long as an output is open. The mask
    // travels as two 16-bit halves, which SendTrackSetup joins again.
    if ((change.mask & (CHG_PROGRAM | CHG_VOLUME | CHG_PAN | kSetupRideAlongBits))
        && (shared.engDeviceFlags & DEV_MIDIOUT))
        SendTrackSetup(index, LOWORD(change.mask), HIWORD(change.mask), ClientSong());
}

void SetPlayingTranspose(int16_t track)
{
    CopyToPlayState(
        track, [](TrackPlayState& state, const Track* from) { state.transpose = from ? from->transpose : 0; });
}

void SetPlayingPort(int16_t track)
{
    CatchUpIfIdle(
        CopyToPlayState(track, [](TrackPlayState& state, const Track* from) { state.port = from ? from->port : 0; }),
        track);
}

void SetPlayingChannel(int16_t track)
{
    CatchUpIfIdle(
        CopyToPlayState(track,
            [](TrackPlayState& state, const Track* from) { state.channel = from ? from->channel : kKeepChannel; }),
        track);
}

// Brings a silent track into a running song: its cursor gets a list again, the controller state it
// missed is sent, and the player is moved to the current position before it is marked as playing.
void ChaseTrack(int16_t index)
{
    TrackPlayer* player = PlayerOf(index);
    const Track* track = TrackAt(index);
    // A track that already plays is left alone, so repeated unmute changes do not send its state
    // twice.
    if (!player || !player->playState || player->state == kPlayerPlaying || !track || !track->events)
        return;
    EngineShared& shared = EngShared();
    TrackPlayState& state = *player->playState;
    // Read once: the chase and the loop below must aim at the same clock even if the song moves on
    // meanwhile.
    const uint32_t position = ClientSong().transport.clock;
    EngLock(1);
    if (!state.cursor.list) {
        // Nothing held the list while the track was silent, so it may have been edited or replaced.
        state.list = track->events;
        (void)EngCursorAttach(&state.cursor, state.list, kLockShared);
    }
    player->heldDue = position;
    EngLock(0);
    // Collection begins at the player's last due time and not at 0, since what came before was
    // already sent.
    CollectChaseState(state, position, player->lastDue);
    SendChasedState(shared);
    EngLock(1);
    player->state = kPlayerCatchingUp;
    EngLock(0);
    // The held message went out before the track fell silent: the player starts from its next
    // event, as the start prepares it, and sends the controllers it passes before the position.
    do {
        player->lastDue = position;
        engine::PrepareNextMessage(*player);
        // With position 480, a controller due at 470 is sent, a note due at 475 is dropped, and an
        // event due at 480 ends the loop and stays held for normal playing.
        if (player->state != kPlayerIdle && player->heldDue < position && IsChannelState(player->message.status))
            engine::SendOnPort(shared, player->message);
    } while (player->state != kPlayerIdle && player->heldDue < position);
    EngLock(1);
    // A player found idle has nothing left to play and must not be set playing again.
    if (player->state != kPlayerIdle)
        player->state = kPlayerPlaying;
    EngLock(0);
}

void SendTrackMessage(const Event& event, uint16_t port, int16_t channel)
{
    uint8_t status = event.status;
    // The low four bits are replaced: status 0x93 on channel 5 becomes 0x95. System messages from
    // 0xF0 up have no channel there and pass unchanged.
    if (channel != -1 && status < 0xF0)
        status = static_cast<uint8_t>((status & 0xF0u) | (channel & 0x0F));
    // Events whose status is not a MIDI one are dropped without notice.
    if (IsMidiStatus(status))
        engine::SendOnPort(EngShared(), port, PackMessage(PlayerMessage { status, event.data1, event.data2, 0 }));
}

int16_t SendTrackSetup(int16_t index, uint16_t maskLow, uint16_t maskHigh, Song& song)
{
    const Track* track = song.tracks ? song.tracks->At(index) : nullptr;
    const uint16_t port = track ? track->port : 0;
    const uint8_t channel = track ? track->channel : kNoChannel;
    // Also covers a song without a track table, since the track is then null; the table can be
    // used freely below.
    if (channel == kNoChannel)
        return -1;
    const ChannelSetting* stored = song.tracks->SettingsOf(port, channel);
    const ChannelSetting setting = stored ? *stored : ChannelSetting {};
    const uint32_t mask = MAKELONG(maskLow, maskHigh);
    const auto status = [channel](uint8_t kind) { return static_cast<uint8_t>(kind | (channel & 0x0F)); };
    // A value goes out when its mask bit is set and the setting holds something. For channel 3,
    // program 10 is sent as 0xC3 10 and volume 100 as 0xB3 7 100.
    if ((mask & CHG_PROGRAM) && setting.program != kSettingNotSet)
        SendControl(port, status(0xC0), setting.program, 0);
    if ((mask & CHG_VOLUME) && setting.volume != kSettingNotSet)
        SendControl(port, status(kControlChange), kVolumeController, setting.volume);
    if ((mask & CHG_PAN) && setting.pan != kSettingNotSet)
        SendControl(port, status(kControlChange), kPanController, setting.pan);
    return 0;
}
