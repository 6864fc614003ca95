#pragma once
// Short MIDI messages as the output calls carry them: status in the low byte of a DWORD, then the
// data bytes; a low byte below 0x80 continues the running status.

#include "platform/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::mm {

// How many data bytes follow `status` in a short message.
[[nodiscard]] size_t MidiDataBytes(uint8_t status);

class ShortMessageDecoder {
public:
    // The message's bytes with its status; empty when there is no status to run on.
    [[nodiscard]] std::span<const uint8_t> Decode(DWORD message);

private:
    uint8_t m_runningStatus = 0;
    std::array<uint8_t, 3> m_bytes {};
};

} // namespace platform::mm
