#include "sequencer/songfile/SmfReader.h"

#include "sequencer/songfile/SongFileCodes.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 6;
constexpr int kMaxVarLenBytes = 5;
// A division with its top bit set counts frames of a time code, not parts of a quarter note.
constexpr uint16_t kTimeCodeDivision = 0x8000;

struct Quotient {
    uint64_t quotient;
    uint32_t remainder; // below the divisor
};

Quotient Divide(uint64_t dividend, uint16_t divisor)
{
    return { dividend / divisor, static_cast<uint32_t>(dividend % divisor) };
}

// The factor that turns a division by the divisor into multiplications; 0 for a divisor of 1, which
// has none in 64 bits.
uint64_t ReciprocalOf(uint16_t divisor)
{
    return divisor > 1 ? UINT64_MAX / divisor + 1 : 0;
}

// Exact for every dividend of 32 bits, and several times cheaper than a division instruction, which
// every event with a delta would otherwise take.
Quotient DivideByReciprocal(uint32_t dividend, uint64_t reciprocal, uint16_t divisor)
{
    using Wide = unsigned __int128;
    const uint64_t fraction = reciprocal * dividend;
    return { static_cast<uint64_t>((static_cast<Wide>(reciprocal) * dividend) >> 64),
        static_cast<uint32_t>((static_cast<Wide>(fraction) * divisor) >> 64) };
}

} // namespace

SmfReader::SmfReader(BufReader& reader, uint16_t songPpq)
    : m_reader(reader)
    , m_songPpq(songPpq)
{
}

uint16_t SmfReader::GetBE16()
{
    const uint8_t high = GetByte();
    return static_cast<uint16_t>(high << 8 | GetByte());
}

uint32_t SmfReader::GetBE32()
{
    const uint16_t high = GetBE16();
    return static_cast<uint32_t>(high) << 16 | GetBE16();
}

uint32_t SmfReader::GetLongVarLen(uint32_t high)
{
    uint64_t value = high;
    for (int i = 2; i < kMaxVarLenBytes; ++i) {
        const uint8_t byte = GetByte();
        value = value << 7 | (byte & 0x7Fu);
        if ((byte & 0x80u) == 0)
            return value <= UINT32_MAX ? static_cast<uint32_t>(value) : Malformed();
    }
    return Malformed();
}

uint32_t SmfReader::Malformed()
{
    m_unreadable = true;
    return 0;
}

void SmfReader::SkipBytes(uint32_t count)
{
    if (!m_reader.Skip(count))
        m_unreadable = true;
}

void SmfReader::GetText(uint32_t length)
{
    const uint32_t kept = length < kTextLimit ? length : kTextLimit;
    for (uint32_t i = 0; i < kept; ++i)
        m_text[i] = static_cast<char>(GetByte());
    m_text[kept] = '\0';
    SkipBytes(length - kept);
}

uint16_t SmfReader::ReadFile()
{
    if (!m_reader.IsOpen())
        return READ_FAILED;
    uint16_t result = ReadHeader();
    for (uint16_t chunk = 0; result == READ_OK && chunk < m_chunks; ++chunk)
        result = ReadTrack();
    return result;
}

uint16_t SmfReader::ReadHeader()
{
    m_chunkStart = m_reader.Position();
    char id[4];
    for (char& c : id)
        c = static_cast<char>(GetByte());
    if (std::memcmp(id, "MThd", sizeof id) != 0)
        return READ_BAD_CHUNK;
    const uint32_t length = GetBE32();
    m_format = GetBE16();
    m_chunks = GetBE16();
    m_division = GetBE16();
    m_reciprocal = ReciprocalOf(m_division);
    // A header too short for its own fields, a division of 0 that no delta can be rescaled from, or
    // one in time-code frames, which no tempo turns into the song's clocks exactly, is not a header
    // of a file this reader can place in time.
    if (length < kHeaderBytes || m_division == 0 || (m_division & kTimeCodeDivision) != 0)
        return READ_BAD_CHUNK;
    SkipBytes(length - kHeaderBytes);
    return m_unreadable ? READ_BAD_CHUNK : READ_OK;
}

uint16_t SmfReader::ReadTrack()
{
    char id[4];
    for (char& c : id)
        c = static_cast<char>(GetByte());
    if (m_unreadable || std::memcmp(id, "MTrk", sizeof id) != 0)
        return READ_BAD_CHUNK;
    const uint32_t length = GetBE32();
    if (m_unreadable)
        return READ_BAD_CHUNK;
    m_chunkStart = m_reader.Position();
    m_clock = 0;
    m_remainder = 0;
    m_runningStatus = 0;
    uint16_t result = READ_OK;
    while (result == READ_OK && Consumed() < length) {
        result = ReadEvent();
        if (m_unreadable)
            return READ_BAD_CHUNK;
    }
    return result;
}

uint16_t SmfReader::ReadEvent()
{
    const uint32_t fileDelta = GetVarLen();
    uint8_t byte = GetByte();
    if (m_unreadable)
        return READ_BAD_CHUNK;
    // In 64 bits, so that no delta of 32 bits times the resolution wraps.
    uint64_t delta = fileDelta;
    if (m_division != m_songPpq && fileDelta != 0) {
        const uint64_t scaled = m_remainder + delta * m_songPpq;
        const Quotient rescaled = scaled <= UINT32_MAX && m_reciprocal != 0
            ? DivideByReciprocal(static_cast<uint32_t>(scaled), m_reciprocal, m_division)
            : Divide(scaled, m_division);
        delta = rescaled.quotient;
        m_remainder = rescaled.remainder;
    }
    if (delta > kLastSongClock - m_clock)
        return READ_BAD_CHUNK;
    m_clock += static_cast<uint32_t>(delta);
    if ((byte >= 0x80 && byte <= 0xEF) || byte == kStatusMeta) {
        m_runningStatus = byte;
        byte = GetByte();
    }
    if (m_runningStatus == kStatusMeta || byte >= 0xF0)
        return OnMeta(byte);
    // A data byte with no status before it in the chunk belongs to no message.
    if (m_runningStatus == 0)
        return READ_BAD_CHUNK;
    return OnChannel(byte);
}

uint16_t SmfReader::OnMeta(uint8_t)
{
    SkipBytes(GetVarLen());
    return READ_OK;
}

uint16_t SmfReader::OnChannel(uint8_t)
{
    if (HasSecondDataByte(static_cast<uint8_t>(m_runningStatus)))
        static_cast<void>(GetByte());
    return READ_OK;
}
