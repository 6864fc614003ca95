/*
 * Loads a whole RIFF file into memory and walks its chunks up to the first data chunk, handing
 * back the samples with their format, or null at the first thing that does not hold. The format
 * chunk has to come before the data, because its block align decides where the samples are cut.
 */
#include "cdrom/WavSound.h"

#include "kernel/resources/ByteReader.h"
#include "platform/WholeFile.h"

#include <span>
#include <string_view>

namespace platform::cdrom {

namespace {

    constexpr size_t kMaxWavBytes = 256u << 20;

    bool Tag(std::optional<std::span<const uint8_t>> bytes, std::string_view tag)
    {
        return bytes && std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) == tag;
    }

    // A refused chunk leaves `format` untouched. The align must equal the frame size, 2 * (16 / 8)
    // = 4 for 16-bit stereo, so it is never zero when WavSound::Frames() divides by it.
    bool ReadFormat(ByteReader chunk, PCMWAVEFORMAT& format)
    {
        auto tag = chunk.U16();
        auto channels = chunk.U16();
        auto rate = chunk.U32();
        auto avg = chunk.U32();
        auto align = chunk.U16();
        auto bits = chunk.U16();
        if (!tag || !channels || !rate || !avg || !align || !bits || *tag != WAVE_FORMAT_PCM || (*channels != 1 && *channels != 2) || (*bits != 8 && *bits != 16)
            || *rate < 1000 || *rate > 192000 || *align != *channels * (*bits / 8))
            return false;
        format.wf = WAVEFORMAT { *tag, *channels, *rate, *avg, *align };
        format.wBitsPerSample = *bits;
        return true;
    }

} // namespace

std::shared_ptr<const WavSound> ReadWavSound(const std::filesystem::path& path)
{
    WholeFile file = ReadWholeFile(path, kMaxWavBytes);
    if (file.status != WholeFile::Status::Read)
        return nullptr;
    ByteReader reader(std::span(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()));
    // The RIFF size only has to be there; its value is not compared with the file's.
    if (!Tag(reader.Bytes(4), "RIFF") || !reader.U32() || !Tag(reader.Bytes(4), "WAVE"))
        return nullptr;
    auto sound = std::make_shared<WavSound>();
    bool haveFormat = false;
    while (!reader.AtEnd()) {
        auto id = reader.Bytes(4);
        auto size = reader.U32();
        if (!size)
            return nullptr;
        auto body = reader.Bytes(*size);
        if (!body)
            return nullptr;
        if (Tag(id, "fmt ")) {
            haveFormat = ReadFormat(ByteReader(*body), sound->format);
            if (!haveFormat)
                return nullptr;
        } else if (Tag(id, "data")) {
            if (!haveFormat)
                return nullptr;
            sound->samples.assign(body->begin(), body->end());
            // Drops a partial last frame: 10 bytes at 4 a frame are 2 frames, so 8 bytes stay.
            sound->samples.resize(sound->Frames() * sound->format.wf.nBlockAlign);
            return sound;
        }
        if (*size % 2 && !reader.AtEnd() && !reader.U8()) // chunks are padded to even sizes
            return nullptr;
    }
    return nullptr;
}

} // namespace platform::cdrom
