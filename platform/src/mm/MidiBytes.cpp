/*
 * Unpacks a short MIDI message from a DWORD into its bytes, carrying the running status from one
 * Decode to the next. A decoder therefore has to see one stream's messages in order.
 */
#include "mm/MidiBytes.h"

namespace platform::mm {

size_t MidiDataBytes(uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    case 0xF0:
        return status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
    default:
        return 2;
    }
}

std::span<const uint8_t> ShortMessageDecoder::Decode(DWORD message)
{
    uint8_t first = LOBYTE(message);
    uint8_t status = first;
    size_t next = 1;
    if (first < 0x80) {
        if (!m_runningStatus)
            return {};
        status = m_runningStatus;
        // Data starts in the low byte here: after a 0x90 message, 0x00004540 decodes to 90 40 45.
        next = 0;
    } else if (first < 0xF0) {
        m_runningStatus = first;
    } else if (first < 0xF8) {
        m_runningStatus = 0; // system common messages end the running status; real-time ones do not
    }
    m_bytes[0] = status;
    size_t length = 1 + MidiDataBytes(status);
    for (size_t i = 1; i < length; ++i, ++next)
        m_bytes[i] = static_cast<uint8_t>((message >> (8 * next)) & 0x7F);
    // The span points into the decoder, so the next Decode overwrites it.
    return { m_bytes.data(), length };
}

} // namespace platform::mm
