/*
 * Appends values to a growing byte vector, low byte first whatever the host's byte order, and can
 * overwrite a word written earlier.
 */
#include "ByteWriter.h"

#include <cassert>

namespace rescomp {

void ByteWriter::U16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value)
{
    // The low word goes first, so 0x12345678 is stored as 78 56 34 12.
    U16(static_cast<uint16_t>(value & 0xFFFF));
    U16(static_cast<uint16_t>(value >> 16));
}

void ByteWriter::Text(std::string_view text)
{
    for (char c : text)
        m_bytes.push_back(static_cast<uint8_t>(c));
}

void ByteWriter::CString(std::string_view text)
{
    Text(text);
    m_bytes.push_back(0);
}

void ByteWriter::AlignTo4()
{
    while (m_bytes.size() % 4 != 0)
        m_bytes.push_back(0);
}

void ByteWriter::PatchU16(size_t offset, uint16_t value)
{
    // Patching never grows the image: both bytes must exist already, so the highest valid offset
    // is Size() - 2.
    assert(offset + 1 < m_bytes.size());
    m_bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    m_bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace rescomp
