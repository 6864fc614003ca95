// The tick behind the timer entry: clock by clock, the players send what falls due, the meter and
// the metronome follow the bars and beats, the clock follows the tempo map and the position moves on
// until the song's end.

#include "EngineApi.h"

#include "DueClocks.h"
#include "EngineState.h"
#include "Slots.h"
#include "engine/ClockTempo.h"
#include "engine/EngineClient.h"
#include "engine/MeterCursor.h"
#include "engine/MetronomeConfig.h"
#include "engine/MidiSend.h"
#include "engine/PlayerSteps.h"
#include "engine/Song.h"
#include "engine/Speaker.h"
#include "engine/TempoCursor.h"
#include "engine/TempoOffset.h"
#include "platform/Messages.h"

using namespace engine;

namespace {

constexpr uint32_t kNoFurtherMeter = 0x7FFFFFFF;
// The Stop command's lParam at the song's end: the button's release.
const LPARAM kStopAtEnd = MAKELPARAM(0, 4);

void ServePlayers(EngineShared& shared)
{
    for (uint16_t i = 0; i < shared.engPlayerCount; ++i) {
        TrackPlayer* player = shared.engPlayers[i];
        if (!player || player->state != kPlayerPlaying)
            continue;
        while (player->countdown == 0 && player->state == kPlayerPlaying) {
            SendOnPort(shared, player->message);
            PrepareNextMessage(*player);
        }
        if (player->state == kPlayerPlaying)
            --player->countdown;
    }
}

// To the next meter event, over the end markers of blocks that others follow.
bool StepToNextMeter(EventCursor& cursor)
{
    do {
        if (StepForward(cursor) != 0)
            return false;
    } while (OnEndMarker(cursor));
    return true;
}

void FollowMeter(EngineShared& shared, const Song& song)
{
    MeterCursor* cursor = shared.engMeterCursor;
    if (!cursor || !cursor->current || song.transport.clock < shared.engNextMeterTime)
        return;
    const MeterValues& meter = cursor->meter;
    shared.engBeatsPerBar = meter.clicks;
    shared.engClocksPerBeat
        = static_cast<uint16_t>(LengthsOf(song.ppq, meter.numerator, meter.power, meter.clicks).click);
    if (!StepToNextMeter(*cursor)) {
        EngCursorPrev(cursor);
        shared.engNextMeterTime = kNoFurtherMeter;
        return;
    }
    cursor->meter = MeterOfEvent(*cursor->current, CursorTime(*cursor));
    shared.engNextMeterTime = cursor->meter.clock;
}

void ClickMetronome(EngineShared& shared, Song& song)
{
    MetronomeState& metronome = shared.engMetronome;
    BarBeatTick& position = *song.transport.position;
    position.clock = static_cast<uint16_t>(position.clock + 1);
    if (position.clock == shared.engClocksPerBeat) {
        position.clock = 0;
        position.beat = static_cast<uint8_t>(position.beat + 1);
        const bool downbeat = position.beat >= shared.engBeatsPerBar + 1;
        if (downbeat) {
            position.beat = 1;
            position.bar = static_cast<uint16_t>(position.bar + 1);
        }
        if (metronome.config && (metronome.speakerOn || metronome.config->enabled))
            StartClick(metronome, downbeat);
    }
    if (!metronome.speakerOn)
        return;
    const MetronomeConfig& config = *metronome.config;
    if (position.clock >= (position.beat == 1 ? config.downbeatLength : config.beatLength))
        EndClick(metronome);
}

void FollowTempo(EngineShared& shared, Song& song)
{
    TempoCursor* cursor = shared.engTempoCursor;
    if (!cursor || song.transport.clock < shared.engNextTempoTime)
        return;
    song.transport.tempo = cursor->tempo;
    if (song.transport.followTempoMap)
        SetClockTempo(shared.engClock, cursor->tempo);
    if (cursor->entry->clock == kEndClock)
        return;
    ++cursor->entry;
    cursor->clock = cursor->entry->clock;
    // The only call from interrupt time into the sequencer's code.
    cursor->tempo = song.tempoOffset ? song.tempoOffset->Convert(cursor->entry->tempo) : cursor->entry->tempo;
    shared.engNextTempoTime = cursor->clock;
}

// False once the song's end is passed: the transport is then stopping and the main window asked to
// stop it.
bool AdvancePosition(Song& song)
{
    TransportState& transport = song.transport;
    const uint32_t before = transport.clock++;
    if (transport.end == kNoEnd || before < transport.end)
        return true;
    transport.flags = static_cast<uint16_t>((transport.flags & ~kStopClearedFlags) | TS_STOPPING | TS_AT_END);
    if (const EngineClient* client = Client())
        PostMessage(client->mainWindow, WM_COMMAND, kEngStopCommand, kStopAtEnd);
    return false;
}

} // namespace

extern "C" void EngTimerProc(UINT, UINT, ULONG_PTR, ULONG_PTR, ULONG_PTR)
{
    EngineShared& shared = g_shared;
    if (shared.engLockCount)
        return; // the next tick counts the time this one leaves
    ++shared.engInCallback;
    Song* song = shared.engSong;
    if (song && song->transport.Runs()) {
        const uint16_t due = CountDueClocks(shared.engClock);
        for (uint16_t i = 0; i < due && (song->transport.flags & TS_PLAYING); ++i) {
            ServePlayers(shared);
            FollowMeter(shared, *song);
            ClickMetronome(shared, *song);
            FollowTempo(shared, *song);
            if (!AdvancePosition(*song))
                break;
        }
    }
    --shared.engInCallback;
}
