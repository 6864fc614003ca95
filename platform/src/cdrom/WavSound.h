#pragma once
// The PCM samples of a WAV file a disc's track names, checked before anything plays them.

#include "platform/Multimedia.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform::cdrom {

struct WavSound {
    PCMWAVEFORMAT format {};
    std::vector<uint8_t> samples;

    [[nodiscard]] size_t Frames() const { return samples.size() / format.wf.nBlockAlign; }
};

// Null for a file that is missing, unreadable, too large, or not 8- or 16-bit PCM in one or two
// channels.
[[nodiscard]] std::shared_ptr<const WavSound> ReadWavSound(const std::filesystem::path& path);

} // namespace platform::cdrom
