#pragma once
// One track of a running transport as the clock plays it: the message it holds until it falls due,
// the clocks left until then, and the play state that prepares its next event and owes its
// note-offs. The transport start builds one per track with events; the tick serves those in
// kPlayerPlaying.

#include <cstdint>

class TrackPlayState;

// A short message as a player holds it: the fourth byte names the output port, which the driver
// ignores when the message goes out as one 32-bit word.
struct PlayerMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t port = 0;
};

static_assert(sizeof(PlayerMessage) == 4);

// TrackPlayer::state
constexpr uint8_t kPlayerIdle = 0;
constexpr uint8_t kPlayerCatchingUp = 2; // window code is bringing it up to the position
constexpr uint8_t kPlayerPlaying = 3;

struct TrackPlayer {
    TrackPlayState* playState = nullptr; // null for a track whose play state could not be made
    uint32_t countdown = 0; // clocks until the held message is due
    PlayerMessage message; // the held message
    uint16_t track = 0; // index in the song's track table
    uint8_t state = kPlayerIdle;
    uint32_t lastDue = 0; // clock at which the previously sent message was due
    uint32_t heldDue = 0; // clock at which the held message is due
};

// The message as midiOutShortMsg takes it: status in the low byte, the port in the high one.
[[nodiscard]] inline uint32_t PackMessage(const PlayerMessage& message)
{
    return static_cast<uint32_t>(message.status) | static_cast<uint32_t>(message.data1) << 8
        | static_cast<uint32_t>(message.data2) << 16 | static_cast<uint32_t>(message.port) << 24;
}

inline bool IsMidiStatus(uint8_t status)
{
    return (status & 0x80u) != 0;
}
