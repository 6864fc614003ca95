#pragma once
// What a song holds, as the song tool prints it: its notes in a fixed order, its tempo changes and
// the counts of its tracks, events and conductor entries.

#include <cstdint>
#include <string>
#include <vector>

class Song;

struct SummaryNote {
    int16_t track = 0;
    uint8_t channel = 0; // of the stored message, 0 to 15
    uint8_t note = 0;
    uint8_t velocity = 0;
    uint32_t start = 0; // clocks
    uint16_t duration = 0; // clocks

    bool operator==(const SummaryNote&) const = default;
};

struct SummaryTempo {
    uint32_t clock = 0;
    uint32_t microseconds = 0; // per quarter note, as stored
    bool operator==(const SummaryTempo&) const = default;
};

struct SongSummary {
    uint16_t ppq = 0;
    uint32_t tracks = 0; // tracks in use
    uint32_t events = 0; // in the tracks' lists
    uint32_t length = 0; // clocks, ending on a bar line
    uint32_t meters = 0;
    uint32_t keys = 0;
    std::vector<SummaryNote> notes; // by start, then track, then note
    std::vector<SummaryTempo> tempos; // the map's entries without its end entry
};

// Computes the song's length on the way.
[[nodiscard]] SongSummary Summarize(Song& song);

// "name: value" lines of the counts, after the result and kind lines the caller prints.
[[nodiscard]] std::string FormatInfo(const SongSummary& summary);
// One "track channel note velocity start duration" line per note, then one "tempo clock microseconds"
// line per tempo entry.
[[nodiscard]] std::string FormatNotes(const SongSummary& summary);
