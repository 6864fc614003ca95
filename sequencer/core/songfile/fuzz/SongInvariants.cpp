/*
 * Turns a loaded song into a sorted list of plain messages and answers two yes-or-no questions
 * about its tracks. The public functions walk the track table from 0 to its highest index, passing
 * over empty slots and tracks without an event list. Where single events matter, they are read
 * under a shared lock through one cursor loop, which stops early when its visitor returns false.
 */
#include "SongInvariants.h"

#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineImports.h"
#include "engine/Song.h"

#include <algorithm>

namespace {

constexpr uint8_t kNoteOffKind = 0x80;
constexpr uint8_t kNoteOnKind = 0x90;

// Calls visit with a cursor on each event of the track in order, while it answers true.
template <typename Visit>
void VisitEvents(const Track& track, Visit visit)
{
    EventCursor cursor;
    // If the cursor cannot attach, visit is not called and there is nothing to detach.
    if (EngCursorAttach(&cursor, track.events, kLockShared) != 0)
        return;
    SeekFirst(cursor);
    for (bool more = !OnEndMarker(cursor); more && visit(cursor); more = StepForward(cursor)) {
    }
    DetachCursor(cursor, 0);
}

void CollectTrack(std::vector<PlayedMessage>& played, int16_t index, const Track& track)
{
    VisitEvents(track, [&](EventCursor& cursor) {
        const Event& event = *cursor.current;
        // A track with a channel plays every message on it, as the writer writes them.
        const auto channel = static_cast<uint8_t>(track.channel != kNoChannel ? track.channel : event.status & 0x0Fu);
        const auto kind = static_cast<uint8_t>(event.status & 0xF0u);
        const uint32_t clock = CursorClock(cursor);
        PlayedMessage message { clock, index, track.transpose, static_cast<uint8_t>(kind | channel), event.data1,
            event.data2, 0 };
        played.push_back(message);
        if (kind == kNoteOnKind) {
            // A note of length 0 still lasts one clock, so its note-off sorts after its note-on:
            // from clock 96 it ends at 97, with length 48 at 144.
            message.clock = clock + std::max<uint32_t>(event.extra, 1);
            message.status = static_cast<uint8_t>(kNoteOffKind | channel);
            message.data2 = event.data3;
            played.push_back(message);
        }
        return true;
    });
}

bool MixesChannels(const Track& track)
{
    int first = -1;
    bool mixed = false;
    VisitEvents(track, [&](EventCursor& cursor) {
        const int channel = cursor.current->status & 0x0F;
        if (first < 0)
            first = channel;
        mixed = channel != first;
        return !mixed;
    });
    return mixed;
}

} // namespace

std::vector<PlayedMessage> PlayedMessages(Song& song)
{
    std::vector<PlayedMessage> played;
    for (int16_t i = 0; song.tracks && i <= song.tracks->highest; ++i) {
        const Track* track = song.tracks->At(i);
        if (track && track->events)
            CollectTrack(played, i, *track);
    }
    // The last entry of the tempo map is left out: with a count of 3, entries 0 and 1 are taken.
    for (uint16_t i = 0; song.tempoMap && i + 1 < song.tempoMap->count; ++i)
        played.push_back(PlayedMessage { song.tempoMap->entries[i].clock, -1, 0, 0, 0, 0, song.tempoMap->entries[i].tempo });
    // Sorting by all fields, clock first, lets two songs be compared element by element.
    std::sort(played.begin(), played.end());
    return played;
}

bool HasTrackOnSeveralChannels(Song& song)
{
    for (int16_t i = 0; song.tracks && i <= song.tracks->highest; ++i) {
        const Track* track = song.tracks->At(i);
        if (track && track->events && track->channel == kNoChannel && MixesChannels(*track))
            return true;
    }
    return false;
}

bool HasEventPastTheEnd(Song& song)
{
    // The length must be computed before the loop compares against it; an end exactly on it
    // passes.
    song.ComputeLength();
    for (int16_t i = 0; song.tracks && i <= song.tracks->highest; ++i) {
        const Track* track = song.tracks->At(i);
        if (track && track->events && track->events->End() > song.length)
            return true;
    }
    return false;
}
