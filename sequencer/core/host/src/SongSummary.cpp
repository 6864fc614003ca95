/*
 * Reads a song into plain values and prints them as text. Summarize walks the track table, lets
 * CollectTrack gather each used track's events, sorts the notes, and adds the tempo, meter and key
 * entries. The two formatters work on the summary alone and need no song or engine.
 */
#include "sequencer/host/SongSummary.h"

#include "sequencer/core/KeyList.h"
#include "sequencer/core/MeterList.h"
#include "sequencer/core/SequencerList.h"
#include "sequencer/core/TempoMap.h"
#include "sequencer/core/TrackEventList.h"
#include "sequencer/core/TrackTable.h"

#include "engine/EngineImports.h"
#include "engine/Song.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace {

// Reads the list under a shared lock. If the cursor cannot be attached, the track adds no events
// or notes, though Summarize has already counted it.
void CollectTrack(SongSummary& summary, int16_t index, EventList& list)
{
    EventCursor cursor;
    if (EngCursorAttach(&cursor, &list, kLockShared) != 0)
        return;
    SeekFirst(cursor);
    while (!OnEndMarker(cursor)) {
        const Event& event = *cursor.current;
        ++summary.events;
        // The high four bits tell the kind and the low four the channel: 0x93 is a note on channel
        // 3. The event carries its duration in extra, so no note-off has to be matched.
        if ((event.status & 0xF0u) == 0x90u) {
            summary.notes.push_back(SummaryNote { index, static_cast<uint8_t>(event.status & 0x0Fu), event.data1,
                event.data2, CursorClock(cursor), event.extra });
        }
        // A failed step ends the loop but still reaches the detach below, which every attached
        // cursor needs.
        if (!StepForward(cursor))
            break;
    }
    DetachCursor(cursor, 0);
}

} // namespace

SongSummary Summarize(Song& song)
{
    SongSummary summary;
    summary.ppq = song.ppq;
    // Must come before the length is read, which could otherwise be out of date.
    song.ComputeLength();
    summary.length = song.length;
    if (const TrackTable* tracks = song.tracks) {
        // highest is an index and not a count, so it is included; gaps and unused tracks below it
        // are skipped.
        for (int16_t i = 0; i <= tracks->highest; ++i) {
            const Track* track = tracks->At(i);
            if (!track || !track->IsUsed())
                continue;
            ++summary.tracks;
            if (track->events)
                CollectTrack(summary, i, *track->events);
        }
    }
    // All six fields are compared, so notes tie only when they are equal and the order does not
    // depend on how the tracks store them.
    std::stable_sort(summary.notes.begin(), summary.notes.end(), [](const SummaryNote& a, const SummaryNote& b) {
        return std::tie(a.start, a.track, a.note, a.channel, a.velocity, a.duration)
            < std::tie(b.start, b.track, b.note, b.channel, b.velocity, b.duration);
    });
    if (const TempoMap* map = song.tempoMap) {
        // Stops one short to leave out the end entry: a count of 3 gives two tempos, a count of 0
        // or 1 none.
        for (uint16_t i = 0; i + 1 < map->count; ++i)
            summary.tempos.push_back(SummaryTempo { map->entries[i].clock, map->entries[i].tempo });
    }
    summary.meters = song.meterList ? CountEvents(*song.meterList) : 0;
    summary.keys = song.keyList ? CountEvents(*song.keyList) : 0;
    return summary;
}

std::string FormatInfo(const SongSummary& summary)
{
    std::ostringstream out;
    out << "ppq: " << summary.ppq << '\n'
        << "tracks: " << summary.tracks << '\n'
        << "events: " << summary.events << '\n'
        << "notes: " << summary.notes.size() << '\n'
        << "length: " << summary.length << '\n'
        << "tempos: " << summary.tempos.size() << '\n'
        << "meters: " << summary.meters << '\n'
        << "keys: " << summary.keys << '\n';
    return out.str();
}

std::string FormatNotes(const SongSummary& summary)
{
    std::ostringstream out;
    for (const SummaryNote& note : summary.notes) {
        // The byte fields are widened to int because a stream prints a uint8_t as a character:
        // note 60 would come out as "<". A quarter at 96 clocks may read "0 0 60 100 0 96".
        out << note.track << ' ' << int { note.channel } << ' ' << int { note.note } << ' ' << int { note.velocity }
            << ' ' << note.start << ' ' << note.duration << '\n';
    }
    for (const SummaryTempo& tempo : summary.tempos)
        out << "tempo " << tempo.clock << ' ' << tempo.microseconds << '\n';
    return out.str();
}
