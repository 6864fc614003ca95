/*
 * Converts song clocks to real time through the tempo map, and splits real time into hours,
 * minutes and seconds. The clock queries share one lookup of the governing entry and have fixed
 * answers for a song without a map.
 */
#include "sequencer/app/SongTime.h"

#include "engine/Song.h"
#include "sequencer/core/TempoMap.h"

namespace {

constexpr double kHour = 3600000000.0;
constexpr double kMinute = 60000000.0;
constexpr double kSecond = 1000000.0;

// The entry that governs the clock: the last one at or before it, never the end mark. Null for a
// song without a map.
const TempoEntry* GoverningEntry(const Song& song, uint32_t clock)
{
    const TempoMap* map = song.tempoMap;
    if (!map || map->count == 0)
        return nullptr;
    uint16_t index = 0;
    // Stopping at index + 2 keeps the end mark out. With entries at 0, 960 and an end mark at
    // 5000, clock 960 and clock 6000 both give the second entry.
    while (index + 2 < map->count && map->entries[index + 1].clock <= clock)
        ++index;
    return &map->entries[index];
}

} // namespace

uint32_t GoverningTempoClock(const Song& song, uint32_t clock)
{
    const TempoEntry* entry = GoverningEntry(song, clock);
    return entry ? entry->clock : 0;
}

uint32_t TempoAtClock(const Song& song, uint32_t clock)
{
    const TempoEntry* entry = GoverningEntry(song, clock);
    return entry ? entry->tempo : kDefaultTempo;
}

double ClockToMicroseconds(const Song& song, uint32_t clock)
{
    const TempoEntry* found = GoverningEntry(song, clock);
    if (!found)
        return 0.0;
    const TempoEntry& entry = *found;
    const double ppq = song.ppq != 0 ? song.ppq : 1;
    // Adds the time since the entry to the entry's own time. With 480 clocks per quarter and a
    // converted tempo of 500000, 240 clocks past the entry add 250000 microseconds.
    return entry.realTime + static_cast<double>(clock - entry.clock) * ConvertTempo(song, entry.tempo) / ppq;
}

// Negative time counts as zero and fractions of a second are dropped: 3725900000 gives 1, 2 and 5.
SongTime SplitMicroseconds(double microseconds)
{
    if (microseconds < 0)
        microseconds = 0;
    SongTime time;
    time.hours = static_cast<uint32_t>(microseconds / kHour);
    double rest = microseconds - time.hours * kHour;
    time.minutes = static_cast<uint32_t>(rest / kMinute);
    rest -= time.minutes * kMinute;
    time.seconds = static_cast<uint32_t>(rest / kSecond);
    return time;
}
