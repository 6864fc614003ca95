/*
 * Reads numbers, byte runs and NUL-terminated text from a span through one cursor, m_position. A
 * read first checks that its bytes are there, then moves the cursor past exactly what it took; a
 * failed read leaves the cursor where it was. Returned spans and string views point into the
 * original bytes, so they last only as long as those do.
 */
#include "kernel/resources/ByteReader.h"

namespace platform {

std::optional<uint8_t> ByteReader::U8()
{
    if (Remaining() < 1)
        return std::nullopt;
    return m_bytes[m_position++];
}

std::optional<uint16_t> ByteReader::U16()
{
    if (Remaining() < 2)
        return std::nullopt;
    const auto value = static_cast<uint16_t>(m_bytes[m_position] | (m_bytes[m_position + 1] << 8));
    m_position += 2;
    return value;
}

std::optional<uint32_t> ByteReader::U32()
{
    if (Remaining() < 4)
        return std::nullopt;
    // Bytes 78 56 34 12 give low 0x5678 and high 0x1234, so the result is 0x12345678.
    const uint32_t low
        = static_cast<uint32_t>(m_bytes[m_position]) | (static_cast<uint32_t>(m_bytes[m_position + 1]) << 8);
    const uint32_t high
        = static_cast<uint32_t>(m_bytes[m_position + 2]) | (static_cast<uint32_t>(m_bytes[m_position + 3]) << 8);
    m_position += 4;
    return low | (high << 16);
}

std::optional<std::span<const uint8_t>> ByteReader::Bytes(size_t count)
{
    if (Remaining() < count)
        return std::nullopt;
    const std::span<const uint8_t> bytes = m_bytes.subspan(m_position, count);
    m_position += count;
    return bytes;
}

std::optional<std::string_view> ByteReader::CString()
{
    for (size_t end = m_position; end < m_bytes.size(); ++end) {
        if (m_bytes[end] != 0)
            continue;
        const std::string_view text(reinterpret_cast<const char*>(m_bytes.data() + m_position), end - m_position);
        m_position = end + 1;
        return text;
    }
    return std::nullopt;
}

bool ByteReader::Seek(size_t position)
{
    // A position equal to the size is accepted as the end; anything larger would make the
    // subtraction in Remaining() wrap.
    if (position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}

} // namespace platform
