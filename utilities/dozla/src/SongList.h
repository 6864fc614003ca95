#pragma once
// The songs DOZLA plays: one MIDI file that repeats, or the entries of a MIDI play list, played
// round and round from a random first entry.

#include "platform/Types.h"

#include <cstdint>
#include <functional>

namespace dozla {

constexpr size_t kSongPathSize = 144; // 143 characters and the terminating zero

struct SongNode {
    char* item; // the path, whole
    SongNode* next;
};

struct SongList {
    SongNode* first = nullptr;
    SongNode* current = nullptr;
    uint16_t count = 0;
    uint16_t index = 0;
};

// Builds the list from the "Midi" setting: a value with the extension ".MID" (any case) is the one
// song; anything else names a play list, whose white-space separated names are the songs (a name
// that holds a blank between double quotes). A play list that cannot be opened or holds no name
// leaves the list empty. `random` chooses the first song (rand() seeded with the time when not
// given).
void LoadSongList(SongList& list, LPCSTR midiValue, const std::function<int()>& random = {});
// The next song's path; null for an empty list.
[[nodiscard]] LPCSTR NextSong(SongList& list);
void FreeSongList(SongList& list);

} // namespace dozla
