#pragma once
// What a song that was read must satisfy beyond having been read without a fault: the fuzzer checks
// these on every file that loads, so a file that loads with wrong contents is found too.

#include <cstdint>
#include <tuple>
#include <vector>

class Song;

// One message the song sends when it plays, or one tempo change.
struct PlayedMessage {
    uint32_t clock = 0;
    int16_t track = -1; // -1 for a tempo change
    int8_t transpose = 0;
    uint8_t status = 0; // on the channel it goes out on; 0 for a tempo change
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t tempo = 0;

    auto operator<=>(const PlayedMessage&) const = default;
};

// Everything the song plays, in a fixed order: each note as its note-on and note-off, every other
// message of the tracks, and the tempo map's entries. Two songs that give the same sound the same,
// however their notes were paired with their note-offs.
[[nodiscard]] std::vector<PlayedMessage> PlayedMessages(Song& song);

// Whether a track without a channel holds messages on several channels. An own song file cannot hold
// such a track: read again, its messages' channels give it one. Only a crafted file that names another
// track after its channel messages makes one.
[[nodiscard]] bool HasTrackOnSeveralChannels(Song& song);

// Whether a track holds an event later than the song's length, which is computed here.
[[nodiscard]] bool HasEventPastTheEnd(Song& song);
