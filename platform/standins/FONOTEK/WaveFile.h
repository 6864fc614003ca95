#pragma once
// PCM wave files (RIFF "WAVE" with a "fmt " and a "data" chunk): read whole into memory, and
// written back.

#include "platform/Multimedia.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fonotek {

struct WaveClip {
    PCMWAVEFORMAT format {};
    std::vector<uint8_t> data;
};

// Larger files are refused.
inline constexpr size_t kMaxWaveFileBytes = 64u << 20;
// What WaveFileBytes writes before the samples.
inline constexpr size_t kWaveHeaderBytes = 44;

// False for anything but 8- or 16-bit PCM in one or two channels with every length in bounds.
[[nodiscard]] bool ParseWave(std::span<const uint8_t> bytes, WaveClip& clip);
[[nodiscard]] bool ReadWaveFile(LPCSTR path, WaveClip& clip);
[[nodiscard]] std::vector<uint8_t> WaveFileBytes(const WaveClip& clip);
// Replaces the file whole; when that fails, a file already there is left as it was and no other is.
[[nodiscard]] bool WriteWaveFile(LPCSTR path, const WaveClip& clip);

// The peak of each channel over the bytes [from, to), on a scale of 0 to 10.
void PeakLevels(const WaveClip& clip, size_t from, size_t to, int16_t& left, int16_t& right);

} // namespace fonotek
