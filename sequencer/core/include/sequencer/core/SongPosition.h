#pragma once
// Bars and beats of the song: the position of a clock and the clock of a position, found with the
// song's meters and resolution.

#include "engine/BarBeatTick.h"
#include "engine/MeterCursor.h"

#include <cstdint>

class Song;

// The position of a clock, and the clock of a position, with the song's meters and resolution. A song
// whose meter list is missing or being written counts in 4/4 from its start.
[[nodiscard]] BarBeatTick SongPositionOf(Song& song, uint32_t clock);
[[nodiscard]] uint32_t SongClockOf(Song& song, const BarBeatTick& position);
