#pragma once
// A MIDI file turned into what the sequencer device plays: its channel messages merged from every
// track in time order, with their times in milliseconds from the tempo map, and the song's length.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::mci {

struct TimedMessage {
    uint32_t ms = 0;
    DWORD message = 0; // a short message: status in the low byte
};

struct MidiFileSong {
    std::vector<TimedMessage> messages;
    uint32_t lengthMs = 0; // to the last track's end
};

// A Standard MIDI File (format 0, 1 or 2) or a RIFF "RMID" file holding one; nullopt when the bytes
// are not such a file or any length in them runs past its end. System exclusive and meta events
// other than tempo are not played.
[[nodiscard]] std::optional<MidiFileSong> ReadMidiFileSong(std::span<const uint8_t> bytes);

} // namespace platform::mci
