#pragma once
// The byte side of writing a Standard MIDI File: big-endian numbers, variable-length quantities and
// channel messages, built in memory so that chunk and container lengths can be patched in once they
// are known. Running status is never used.

#include <cstddef>
#include <cstdint>
#include <vector>

class SmfWriter {
public:
    void PutByte(uint8_t byte)
    {
        m_bytes.push_back(byte);
        ++m_count;
    }
    void PutBE16(uint16_t value);
    void PutBE32(uint32_t value);
    void PutLE32(uint32_t value);
    // Four characters of a chunk or form tag.
    void PutTag(const char* tag);
    // Seven bits a byte, most significant group first, bit 7 set on all but the last byte: four bytes
    // up to 0x0FFFFFFF, five beyond, so that no clock is cut.
    void PutVarLen(uint32_t value);
    // The delta, the status byte and one data byte (0xC0 to 0xDF) or two.
    void PutChannelEvent(uint32_t delta, const uint8_t* message);

    // Offset of the next byte from the start of the output.
    [[nodiscard]] size_t Offset() const { return m_bytes.size(); }
    void PatchBE32(size_t offset, uint32_t value);
    void PatchLE32(size_t offset, uint32_t value);

    // Bytes put since the count was last reset: a chunk's length.
    [[nodiscard]] uint32_t Count() const { return m_count; }
    void ResetCount() { m_count = 0; }

    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_count = 0;
};
