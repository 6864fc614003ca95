/*
 * Appends numbers, tags and channel messages to a growing byte buffer, in big-endian or
 * little-endian order as the caller picks. The patch methods overwrite four bytes already written,
 * for values known only later.
 */
#include "sequencer/songfile/SmfWriter.h"

#include <cassert>

void SmfWriter::PutBE16(uint16_t value)
{
    PutByte(static_cast<uint8_t>(value >> 8));
    PutByte(static_cast<uint8_t>(value));
}

void SmfWriter::PutBE32(uint32_t value)
{
    PutBE16(static_cast<uint16_t>(value >> 16));
    PutBE16(static_cast<uint16_t>(value));
}

void SmfWriter::PutLE32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        PutByte(static_cast<uint8_t>(value >> shift));
}

void SmfWriter::PutTag(const char* tag)
{
    for (int i = 0; i < 4; ++i)
        PutByte(static_cast<uint8_t>(tag[i]));
}

// Seven bits go in each byte, highest group first, with the top bit set on all but the last. 480
// gives 0x83 0x60, and 0 still gives one byte.
void SmfWriter::PutVarLen(uint32_t value)
{
    int shift = 28;
    while (shift > 0 && (value >> shift) == 0)
        shift -= 7;
    for (; shift > 0; shift -= 7)
        PutByte(static_cast<uint8_t>(0x80u | ((value >> shift) & 0x7Fu)));
    PutByte(static_cast<uint8_t>(value & 0x7Fu));
}

void SmfWriter::PutChannelEvent(uint32_t delta, const uint8_t* message)
{
    PutVarLen(delta);
    PutByte(message[0]);
    PutByte(message[1]);
    const uint8_t kind = message[0] & 0xF0u;
    // Program change and channel pressure have one data byte, so message[2] is not read for them.
    if (kind != 0xC0 && kind != 0xD0)
        PutByte(message[2]);
}

void SmfWriter::PatchBE32(size_t offset, uint32_t value)
{
    assert(offset + 4 <= m_bytes.size());
    for (size_t i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void SmfWriter::PatchLE32(size_t offset, uint32_t value)
{
    assert(offset + 4 <= m_bytes.size());
    for (size_t i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
