#include "sequencer/transport/TakeRecording.h"

#include "sequencer/core/SequencerClient.h"
#include "sequencer/core/SongChange.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineClient.h"
#include "engine/EngineImports.h"
#include "engine/RecordBuffer.h"
#include "engine/Song.h"
#include "platform/Resources.h"

namespace {

constexpr int kNameSize = 32;

// The take goes to the armed track, made when it is missing; a null take leaves it without events.
// False, the take destroyed, when the track cannot be made.
bool GiveTake(TrackTable& tracks, int16_t index, TrackEventList* take)
{
    if (!tracks.At(index) && !tracks.NewTrack(index, false)) {
        delete take;
        return false;
    }
    Track& track = *tracks.At(index);
    delete track.events;
    track.events = take;
    if (!track.name || !*track.name) {
        char name[kNameSize] = "";
        LoadString(SequencerClient()->instance, IDS_NEW_TRACK_NAME, name, kNameSize);
        tracks.SetName(index, name, false);
    }
    return true;
}

} // namespace

void BeginRecording(Song& song, uint32_t startClock)
{
    EngineShared& shared = EngShared();
    shared.engRecordSong = &song;
    shared.engRecordStart = startClock;
    delete shared.engRecordBuffer;
    shared.engRecordBuffer = RecordBuffer::Create(startClock);
    shared.engRecordTrack = song.tracks ? song.tracks->FindRecordTrack(-1) : int16_t { -1 };
}

void EndRecording(uint32_t position)
{
    EngineShared& shared = EngShared();
    RecordBuffer* buffer = shared.engRecordBuffer;
    // The end clock is the clock before the stop; at position 0 it wraps to "the buffer's clock".
    const uint32_t end = position - 1;
    const uint32_t start = buffer ? buffer->start : shared.engRecordStart;
    TrackEventList* take = buffer ? buffer->Finish(end) : nullptr;
    TrackTable* tracks = shared.engRecordSong ? shared.engRecordSong->tracks : nullptr;
    const int16_t index = shared.engRecordTrack;
    if (end < start || !tracks || index < 0) {
        delete take;
    } else if (GiveTake(*tracks, index, take)) {
        SongChange change = MakeSongChange(index, CHG_ALL);
        change.fromClock = start;
        change.toClock = end;
        NotifySongChange(change);
    }
    delete buffer;
    shared.engRecordBuffer = nullptr;
    shared.engRecordTrack = -1;
}
