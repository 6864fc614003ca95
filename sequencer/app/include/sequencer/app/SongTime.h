#pragma once
// A song position as the displays and the slave link show it: real time through the tempo map, the
// tempo offset and the resolution, split into hours, minutes and seconds.

#include <cstdint>

class Song;

struct SongTime {
    uint32_t hours = 0;
    uint32_t minutes = 0; // within the hour
    uint32_t seconds = 0;
};

[[nodiscard]] double ClockToMicroseconds(const Song& song, uint32_t clock);
// The tempo map's entry that governs the clock: its clock, and its stored tempo (before the offset;
// the default tempo for a song without a map).
[[nodiscard]] uint32_t GoverningTempoClock(const Song& song, uint32_t clock);
[[nodiscard]] uint32_t TempoAtClock(const Song& song, uint32_t clock);
[[nodiscard]] SongTime SplitMicroseconds(double microseconds);
[[nodiscard]] inline SongTime SongTimeAt(const Song& song, uint32_t clock)
{
    return SplitMicroseconds(ClockToMicroseconds(song, clock));
}
