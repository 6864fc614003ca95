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

// Walks the RIFF chunks up to the RMID form; the form type is found as a chunk id, and the "data"
// tag standing in its size is passed over with the data chunk's size, which is never checked.
// Sizes are unsigned and a chunk that runs past the end of the file ends the walk, so no size can
// send the walk backwards or keep it going.
bool EnterRiffMidi(BufReader& reader)
{
    uint32_t riffSize = 0;
    if (!ReadLittleEndian32(reader, riffSize))
        return false;
    uint64_t count = 0;
    while (count <= riffSize) {
        char id[kTagBytes] = {};
        uint32_t value = 0;
        if (reader.Read(id, kTagBytes) != kTagBytes || !ReadLittleEndian32(reader, value))
            return false;
        count += 2 * kTagBytes;
        if (TagIs(id, "RMID"))
            return reader.Skip(kTagBytes);
        const uint64_t padded = static_cast<uint64_t>(value) + (value & 1u);
        if (padded > reader.Remaining())
            return false;
        if (!reader.Skip(static_cast<uint32_t>(padded)))
            return false;
        count += padded;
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
