/*
 * Builds a run of the transport from a stopped song and sets it going. StartTransport opens
 * devices, clears the armed track for a recording, makes and places the tempo and meter cursors,
 * creates the players, chases them to the start position and finally sets the clock and the
 * playing flag. Each step relies on the earlier ones, and a failure frees the cursors made so far
 * and returns 0. The chase runs in two halves: CollectChaseState gathers events into a table
 * shared by the whole file, and NextChaseEvent hands them out until it is empty.
 */
#include "sequencer/transport/TransportStart.h"

#include "ChaseTable.h"
#include "TransportRun.h"
#include "sequencer/core/MessageBoxes.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/SettingsStore.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/SongPosition.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"
#include "sequencer/transport/MidiDevices.h"
#include "sequencer/transport/TakeRecording.h"
#include "sequencer/transport/TransportCommands.h"

#include "engine/ClockTempo.h"
#include "engine/EngineImports.h"
#include "engine/MetronomeConfig.h"
#include "engine/PlayerSteps.h"
#include "engine/Song.h"
#include "engine/Speaker.h"
#include "engine/TrackPlayState.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Multimedia.h"

#include <memory>

namespace {

constexpr uint32_t kNoFurtherMeter = 0x7FFFFFFF;
constexpr uint32_t kLeadMs = 20; // the clock starts this much after the start, giving it its lead
constexpr uint16_t kAllChannels = 0xFFFF;

// Created by the first collection, gone once every item has been handed out.
std::unique_ptr<ChaseTable> g_chaseTable;

// Drops the record request along with the song, so a failed recording does not turn the next plain
// play into one. The 0 is StartTransport's result for failure.
uint16_t GiveUp(EngineShared& shared)
{
    shared.engSong = nullptr;
    shared.engRecordRequested = 0;
    return 0;
}

uint16_t GiveUpWithCursors(EngineShared& shared, Song& song)
{
    FreeCursors(shared, song);
    return GiveUp(shared);
}

bool ActiveWindowIsOurs()
{
    const HWND active = GetActiveWindow();
    return active && GetWindowTask(active) == GetCurrentTask();
}

// The devices the start needs; false, after telling the user why, when they cannot be had.
bool OpenDevicesForStart(const EngineShared& shared)
{
    const uint16_t open = shared.engDeviceFlags & (DEV_MIDIIN | DEV_MIDIOUT);
    uint16_t flags = 0;
    // With neither direction open, an output is asked for in every case, and an input too when
    // this program has the active window or the setting reads 0.
    if (open == 0) {
        flags = OD_MIDIOUT | OD_REPORT_OUT;
        if (ActiveWindowIsOurs() || ReadSettingInt(CFG_MIDI_IS_WAVE, 0) == 0)
            flags |= OD_MIDIIN;
    }
    // A recording needs an input even when an output is already open, and a failure to get one is
    // then reported.
    if (shared.engRecordRequested && !(open & DEV_MIDIIN))
        flags |= OD_MIDIIN | OD_REPORT_IN;
    // Everything needed is already open.
    if (flags == 0)
        return true;
    const uint16_t result = OpenDevices(flags);
    const HWND owner = MainWindow();
    if ((result & (ODR_INPUT_NONE | ODR_INPUT_FAILED))
        && MessageBoxId(owner, IDS_MIDI_NOT_RESPONDING, MB_YESNO | MB_ICONQUESTION, 0) == IDYES)
        SendMessage(owner, WM_COMMAND, IDM_MIDI_INPUT, 0);
    // A missing output is reported in preference to a missing input, so at most one of these two
    // boxes appears.
    if (result & ODR_NO_OUTPUT)
        MessageBoxId(owner, IDS_NO_MIDI_OUT_DEVICES, MB_ICONEXCLAMATION, 0);
    else if (result & ODR_NO_INPUT)
        MessageBoxId(owner, IDS_NO_MIDI_IN_DEVICES, MB_ICONEXCLAMATION, 0);
    // Any problem flag cancels this start, even if the user answered yes above; play has to be
    // asked for again.
    return result == 0;
}

// The armed track gets a clean start: its events go, and so does every later track on its channel
// (on any port). A recording always starts at the song's beginning.
bool PrepareRecordTrack(Song& song)
{
    TrackTable& tracks = *song.tracks;
    const int16_t armed = tracks.FindRecordTrack(-1);
    // An armed index may have no track behind it yet; it is made here.
    if (armed < 0 || (!tracks.At(armed) && !tracks.NewTrack(armed, false))) {
        MessageBoxId(MainWindow(), IDS_NEED_RECORD_CHANNEL, MB_ICONEXCLAMATION, 0);
        return false;
    }
    Track& track = *tracks.At(armed);
    delete track.events;
    // Without events the armed track gets no player from MakePlayers, so the old take is not heard
    // during the recording.
    track.events = nullptr;
    const uint8_t channel = track.channel;
    for (int16_t later = tracks.FindOnChannel(0, channel, armed); later >= 0;
         later = tracks.FindOnChannel(0, channel, later))
        tracks.DeleteTrack(later, true);
    // Must happen before the cursors and players are placed, as they read this clock.
    song.transport.clock = 0;
    return true;
}

bool MakeCursors(EngineShared& shared, Song& song)
{
    auto* tempo = NewInEngineHeap<TempoCursor>();
    // Deleting accepts null, so one branch serves both a failed allocation and a song without a
    // tempo map.
    if (!tempo || !song.tempoMap) {
        DeleteFromEngineHeap(tempo);
        OutOfMemoryBox(MainWindow());
        return false;
    }
    tempo->SetEntry(song.tempoMap->AddCursor(tempo), song);
    // Shared before the meter cursor is tried, so that FreeCursors finds it if the rest fails.
    shared.engTempoCursor = tempo;
    auto* meter = NewInEngineHeap<MeterCursor>();
    if (!meter || !song.meterList) {
        DeleteFromEngineHeap(meter);
        OutOfMemoryBox(MainWindow());
        return false;
    }
    shared.engMeterCursor = meter;
    return meter->Attach(*song.meterList, kLockShared) == 0;
}

// The cursors stand on what governs the position, the bar and beat follow, and each cursor is moved
// on to the change the clock meets next.
void PlaceCursors(EngineShared& shared, Song& song)
{
    const uint32_t position = song.transport.clock;
    TempoCursor& tempo = *shared.engTempoCursor;
    MeterCursor& meter = *shared.engMeterCursor;
    // Tempo, position and beat lengths are taken while the cursors stand on what governs the
    // position; the steps forward below would give those of the next change.
    song.transport.tempo = tempo.Seek(position, song);
    meter.Seek(position);
    *song.transport.position = PositionOfClock(meter.meter, song.ppq, position);
    shared.engBeatsPerBar = meter.meter.clicks;
    shared.engClocksPerBeat = static_cast<uint16_t>(
        LengthsOf(song.ppq, meter.meter.numerator, meter.meter.power, meter.meter.clicks).click);
    // Reload fetches the meter stepped onto, whose clock becomes the next change. When there is
    // none, the cursor goes back to the last meter.
    if (StepForward(meter)) {
        meter.Reload();
        shared.engNextMeterTime = meter.meter.clock;
    } else {
        EngCursorPrev(&meter);
        shared.engNextMeterTime = kNoFurtherMeter;
    }
    // An entry at kEndClock has no successor, so the cursor stays on it.
    if (tempo.entry->clock == kEndClock) {
        shared.engNextTempoTime = kEndClock;
        return;
    }
    tempo.SetEntry(tempo.entry + 1, song);
    shared.engNextTempoTime = tempo.clock;
}

// A player for every track with events, its play state on the track's list. False when memory ran
// short; what was made is freed again.
bool MakePlayers(EngineShared& shared, Song& song)
{
    const TrackTable& tracks = *song.tracks;
    uint16_t count = 0;
    // The same test as in the second loop, so that the array has exactly one slot for each player
    // made.
    for (int16_t i = 0; i <= tracks.highest; ++i)
        count = static_cast<uint16_t>(count + (tracks.At(i) && tracks.At(i)->events ? 1 : 0));
    // A song without events still starts, with no players; an empty song can then be recorded
    // into.
    if (count == 0)
        return true;
    shared.engPlayers = EngineNewArray<TrackPlayer*>(count);
    if (!shared.engPlayers)
        return false;
    shared.engPlayerCount = count;
    uint16_t made = 0;
    for (int16_t i = 0; i <= tracks.highest; ++i) {
        const Track* track = tracks.At(i);
        if (!track || !track->events)
            continue;
        TrackPlayer* player = EngineNewArray<TrackPlayer>(1);
        if (!player) {
            OutOfMemoryBox(MainWindow());
            FreePlayers(shared);
            return false;
        }
        shared.engPlayers[made++] = player;
        player->track = static_cast<uint16_t>(i);
        player->lastDue = song.transport.clock;
        player->playState = TrackPlayState::Create();
        // The player stays without a play state, and ChasePlayers will make it idle. The run goes
        // on with the other tracks.
        if (!player->playState)
            continue;
        TrackPlayState& state = *player->playState;
        state.transpose = track->transpose;
        state.port = track->port;
        state.channel = track->channel;
        state.Attach(track->events, 0);
        player->state = kPlayerPlaying;
    }
    return true;
}

// A player that cannot sound, or whose track is muted, stays idle without its list until an unmute
// catches it up.
void Silence(TrackPlayer& player)
{
    // Set before the play state is checked, so a player without one is idle as well.
    player.state = kPlayerIdle;
    if (!player.playState)
        return;
    TrackPlayState& state = *player.playState;
    if (state.cursor.list)
        DetachCursor(state.cursor, 1);
    else if (state.list)
        (void)EngCursorAttach(&state.cursor, state.list, kLockShared);
}

WORD MapperChannels()
{
    MIDIOUTCAPS caps {};
    // Bit n of the mask stands for channel n, so channel 9 is 0x0200. If the mapper cannot be
    // asked, no channel is ruled out.
    return midiOutGetDevCaps(MIDI_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR ? caps.wChannelMask : kAllChannels;
}

// Each track's set-up, then the state it would be in at the position.
void ChasePlayers(EngineShared& shared, Song& song)
{
    const WORD channels = MapperChannels();
    // All set-ups go out before the first chase. Mixed into one loop, the stored volume of a later
    // track on a shared channel would overwrite the volume chased for an earlier one.
    for (uint16_t i = 0; i < shared.engPlayerCount; ++i)
        SendTrackSetup(
            static_cast<int16_t>(shared.engPlayers[i]->track), LOWORD(CHG_TRACK_SETUP), HIWORD(CHG_TRACK_SETUP), song);
    for (uint16_t i = 0; i < shared.engPlayerCount; ++i) {
        TrackPlayer& player = *shared.engPlayers[i];
        const Track* track = song.tracks->At(static_cast<int16_t>(player.track));
        TrackPlayState* state = player.playState;
        // With a mask of 0x01FF, a track on channel 9 is silenced because 1 << 9 is not in it. A
        // track that keeps its events' own channels is not tested against the mask.
        const bool sounds = state && track && (track->flags & TRK_AUDIBLE) && PortIsOpen(shared, state->port)
            && (state->channel == kKeepChannel || (channels & (1u << (state->channel & 0x0F))));
        if (!sounds) {
            Silence(player);
            continue;
        }
        // Starts from clock 0, since nothing of this run has been sent yet, and the table is
        // emptied before the next player uses it.
        CollectChaseState(*state, song.transport.clock, 0);
        SendChasedState(shared);
    }
    for (uint16_t i = 0; i < shared.engPlayerCount; ++i) {
        // Runs after all chasing, when the cursors of the sounding players stand at the position.
        if (shared.engPlayers[i]->state != kPlayerIdle)
            engine::PrepareNextMessage(*shared.engPlayers[i]);
    }
}

void StartClock(EngineShared& shared, Song& song)
{
    MetronomeState& metronome = shared.engMetronome;
    // A pointer into the song, so the metronome sees later flag changes without being told.
    metronome.flags = &song.transport.flags;
    metronome.config = song.metronome;
    ClockState& clock = shared.engClock;
    clock.ppq = song.ppq;
    // A quarter of ppq: 480 gives 120, with any remainder dropped.
    clock.quarterPpq = static_cast<uint16_t>(song.ppq / 4);
    engine::SetClockTempo(clock, song.transport.tempo);
    clock.accumulator = 0;
    clock.clockCount = 0;
    clock.quarterCount = 0;
    clock.lastTimeMs = timeGetTime() + kLeadMs;
}

} // namespace

uint16_t StartTransport(Song& song)
{
    EngineShared& shared = EngShared();
    shared.engSong = &song;
    // Play during a run counts as success and leaves the run untouched.
    if (song.transport.Runs())
        return 1;
    if (!OpenDevicesForStart(shared) || !song.tracks)
        return GiveUp(shared);
    // Comes before the cursors and players because it moves the song to clock 0 and removes
    // tracks.
    if (shared.engRecordRequested && !PrepareRecordTrack(song))
        return GiveUp(shared);
    if (!MakeCursors(shared, song))
        return GiveUpWithCursors(shared, song);
    PlaceCursors(shared, song);
    if (!MakePlayers(shared, song))
        return GiveUpWithCursors(shared, song);
    ChasePlayers(shared, song);

    // Gathered in a local and stored only after the clock is set, so the song is not marked as
    // playing while parts of the run are missing.
    uint16_t flags = TS_PLAYING;
    if (shared.engRecordRequested) {
        // Finds engRecordTrack, which the next line needs. The 0 matches the clock
        // PrepareRecordTrack has set.
        BeginRecording(song, 0);
        EngTrackStop(static_cast<uint16_t>(shared.engRecordTrack));
        flags |= TS_RECORDING;
    }
    StartClock(shared, song);
    song.transport.flags = flags;

    const BarBeatTick& position = *song.transport.position;
    MetronomeState& metronome = shared.engMetronome;
    // A start on a beat sounds its click here; the second argument tells whether it is the first
    // beat of the bar.
    if (position.clock == 0 && metronome.config && (metronome.speakerOn || metronome.config->enabled))
        engine::StartClick(metronome, position.beat == 1);
    SendMessage(MainWindow(), UM_TRANSPORT, UMT_START, reinterpret_cast<LPARAM>(song.transport.position));
    return 1;
}

void CollectChaseState(TrackPlayState& state, uint32_t upToClock, uint32_t fromClock)
{
    // If memory is short the table stays null, but the cursor is still walked to the position, so
    // playing begins in the right place without the chased state.
    if (!g_chaseTable)
        g_chaseTable.reset(new (std::nothrow) ChaseTable());
    EventCursor& cursor = state.cursor;
    if (!cursor.list)
        return;
    // A seek can stop on the marker closing a block. The event wanted is then the first one of the
    // following block.
    if (EngCursorSeek(&cursor, fromClock) == 0 && OnEndMarker(cursor) && cursor.block->next) {
        cursor.block = cursor.block->next;
        cursor.current = cursor.block->events;
    }
    engine::LoadEventUnderCursor(state);
    // The reference sees each newly loaded event. Going up to 480, an event at 479 is taken and
    // one at 480 stays in state.next, to be played and not chased.
    for (const TimedEvent& next = state.next; next.time < upToClock; engine::LoadFollowingEvent(state)) {
        const bool channelState = next.status >= 0xB0 && next.status <= 0xEF;
        // Statuses below 0x80 are gathered too. Notes are passed over, so a chase does not sound
        // the ones already gone by.
        if (g_chaseTable && (channelState || next.status < 0x80))
            g_chaseTable->Collect(next);
    }
    engine::ScheduleNoteOff(state);
}

uint8_t NextChaseEvent(uint8_t* message)
{
    TimedEvent event;
    // Returning 1 also discards the table, so the next collection starts with an empty one.
    if (!g_chaseTable || !g_chaseTable->Next(event)) {
        g_chaseTable.reset();
        return 1;
    }
    message[0] = event.status;
    message[1] = event.data1;
    message[2] = event.data2;
    message[3] = event.data3;
    // The buffer must hold five bytes; of extra, the low byte is kept, so 0x1234 gives 0x34.
    message[4] = static_cast<uint8_t>(event.extra);
    return 0;
}
