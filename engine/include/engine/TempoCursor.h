#pragma once
// The tempo map's entries as the engine's clock reads them at interrupt time, and the cursor it walks
// them with. The sequencer core keeps the map and defines the cursor's operations.

#include <cstdint>

class Song;

struct TempoEntry {
    uint32_t clock = 0;
    uint32_t tempo = 0; // microseconds per quarter as stored, before the tempo offset
    double realTime = 0.0; // microseconds at which the entry begins
};

static_assert(sizeof(TempoEntry) == 16);

inline constexpr uint32_t kEndClock = 0xFFFFFFFF;
inline constexpr double kEndRealTime = 1.797693e308;
// Entries live in one block of a 16-bit byte size.
inline constexpr uint16_t kMaxTempoEntries = 0xFFFF / sizeof(TempoEntry);

// A position in the map: the entry that governs a clock, with that entry's clock and its tempo after
// the tempo offset.
class TempoCursor {
public:
    uint32_t clock = 0;
    uint32_t tempo = 0;
    TempoEntry* entry = nullptr;

    // Stands on the entry and caches its clock and converted tempo.
    void SetEntry(TempoEntry* newEntry, const Song& song);
    // Moves to the last entry at or before the clock; returns its converted tempo.
    uint32_t Seek(uint32_t toClock, const Song& song);
};
