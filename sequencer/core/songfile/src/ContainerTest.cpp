#include "sequencer/songfile/ContainerTest.h"

#include "sequencer/songfile/SongFileCodes.h"

#include <cstring>

namespace {

constexpr uint16_t kTagBytes = 4;

bool TagIs(const char (&tag)[kTagBytes], const char* expected)
{
    return std::memcmp(tag, expected, kTagBytes) == 0;
}

bool ReadLittleEndian32(BufReader& reader, uint32_t& value)
{
    uint8_t bytes[4] = {};
    if (reader.Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
        | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

// Skips a chunk's data with its pad byte; false when it runs past the end of the file.
bool SkipChunk(BufReader& reader, uint32_t size)
{
    const uint64_t padded = static_cast<uint64_t>(size) + (size & 1u);
    return padded <= reader.Remaining() && reader.Skip(static_cast<uint32_t>(padded));
}

// Walks the RIFF chunks up to the RMID form, the form type being found as a chunk id, then the chunks
// after it (a LIST chunk, say) up to the "data" chunk, whose size is never checked. Sizes are unsigned
// and a chunk that runs past the end of the file ends the walk, so no size can send the walk backwards
// or keep it going.
bool EnterRiffMidi(BufReader& reader)
{
    uint32_t riffSize = 0;
    if (!ReadLittleEndian32(reader, riffSize))
        return false;
    uint64_t count = 0;
    bool inForm = false;
    while (inForm || count <= riffSize) {
        char id[kTagBytes] = {};
        if (reader.Read(id, kTagBytes) != kTagBytes)
            return false;
        if (!inForm && TagIs(id, "RMID")) {
            inForm = true;
            continue;
        }
        uint32_t size = 0;
        if (!ReadLittleEndian32(reader, size))
            return false;
        if (inForm && TagIs(id, "data"))
            return true;
        if (!SkipChunk(reader, size))
            return false;
        count += 2 * kTagBytes + static_cast<uint64_t>(size) + (size & 1u);
    }
    return false;
}

} // namespace

ContainerKind RunContainerTest(BufReader& reader, uint8_t& format)
{
    format = kFormatTesting;
    char tag[kTagBytes] = {};
    if (reader.Read(tag, kTagBytes) != kTagBytes)
        return ContainerKind::UnknownType;
    if (TagIs(tag, "RIFF")) {
        if (!EnterRiffMidi(reader))
            return ContainerKind::NoMidiData;
        format = kFormatRiff;
        if (reader.Read(tag, kTagBytes) != kTagBytes)
            return ContainerKind::UnknownType;
    }
    if (!TagIs(tag, "MThd")) {
        format = kFormatTesting;
        return ContainerKind::UnknownType;
    }
    reader.Seek(-static_cast<int32_t>(kTagBytes));
    if (format != kFormatRiff)
        format = kFormatStandard;
    return ContainerKind::Midi;
}
