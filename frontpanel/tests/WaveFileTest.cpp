// The wave engine's wave files: what it reads, what it refuses, and its peak levels.

#include "WaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Builds an 8000 Hz PCM clip whose derived fields agree: 2 channels of 16 bits give a block of 4
// bytes and 32000 bytes a second. The samples are given as raw bytes, low byte first.
fonotek::WaveClip Clip(WORD channels, WORD bits, std::vector<uint8_t> data)
{
    fonotek::WaveClip clip;
    clip.format.wf.wFormatTag = WAVE_FORMAT_PCM;
    clip.format.wf.nChannels = channels;
    clip.format.wf.nSamplesPerSec = 8000;
    clip.format.wBitsPerSample = bits;
    clip.format.wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    clip.format.wf.nAvgBytesPerSec = 8000u * clip.format.wf.nBlockAlign;
    clip.data = std::move(data);
    return clip;
}

TEST(WaveFileTest, AWrittenFileReadsBackTheSame)
{
    const fonotek::WaveClip clip = Clip(2, 16, { 1, 2, 3, 4, 5, 6, 7, 8 });
    fonotek::WaveClip read;
    ASSERT_TRUE(fonotek::ParseWave(fonotek::WaveFileBytes(clip), read));
    EXPECT_EQ(read.data, clip.data);
    EXPECT_EQ(read.format.wf.nAvgBytesPerSec, 32000u);
}

struct BadCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

TEST(WaveFileTest, MalformedFilesAreRefused)
{
    // The cases below rely on this file's layout: the fmt chunk starts at offset 12, the data
    // chunk at 36 with its size at 40, and the samples at 44.
    const std::vector<uint8_t> good = fonotek::WaveFileBytes(Clip(1, 8, { 1, 2, 3 }));
    const BadCase cases[] = {
        { "empty", [](auto& b) { b.clear(); } },
        { "not RIFF", [](auto& b) { b[0] = 'X'; } },
        { "not WAVE", [](auto& b) { b[8] = 'X'; } },
        { "data before fmt", [](auto& b) { std::copy_n("data", 4, b.begin() + 12); } },
        { "fmt too short", [](auto& b) { b[16] = 8; } },
        { "not PCM", [](auto& b) { b[20] = 3; } },
        { "three channels", [](auto& b) { b[22] = 3; } },
        { "24 bits", [](auto& b) { b[34] = 24; } },
        { "wrong byte rate", [](auto& b) { b[28] ^= 1; } },
        { "rate times block size wraps to the byte rate in 32 bits", [](auto& b) {
             // The channel count and block size are changed together so that they still agree. The
             // only thing left to refuse is the rate: 2^31 times 2 is 0 in 32 bits, matching the
             // stored 0, so the check needs a wider product.
             b[22] = 2; // stereo 8-bit: a block of 2
             b[32] = 2;
             const uint8_t rate[] = { 0x00, 0x00, 0x00, 0x80 }; // 2^31 samples a second
             std::copy_n(rate, 4, b.begin() + 24);
             std::fill_n(b.begin() + 28, 4, 0); // 2^32 bytes a second, as 0
         } },
        { "data longer than the file", [](auto& b) { b[40] = 200; } },
        { "truncated", [](auto& b) { b.resize(30); } },
        { "no data chunk", [](auto& b) { b.resize(36); } },
    };
    for (const BadCase& c : cases) {
        // Each case spoils a fresh copy, so one case's damage cannot cause the next one's refusal.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        fonotek::WaveClip clip;
        EXPECT_FALSE(fonotek::ParseWave(bytes, clip)) << c.what;
    }
}

TEST(WaveFileTest, AnOddChunkIsPaddedAndAPartialFrameDropped)
{
    std::vector<uint8_t> bytes = fonotek::WaveFileBytes(Clip(2, 16, { 1, 2, 3, 4 }));
    // A 3-byte chunk with its pad byte before "data", and a data chunk holding a frame and a half.
    const std::vector<uint8_t> extra = { 'L', 'I', 'S', 'T', 3, 0, 0, 0, 9, 9, 9, 0 };
    bytes.insert(bytes.begin() + 36, extra.begin(), extra.end());
    // The 12 extra bytes moved the data chunk from 36 to 48, and its size follows the 4-byte id.
    // Six bytes are one and a half frames of 4.
    bytes[48 + 4] = 6;
    // Adds the two bytes the new size claims; without them the chunk would be longer than the file
    // and be refused.
    bytes.insert(bytes.end(), { 5, 6 });
    fonotek::WaveClip clip;
    ASSERT_TRUE(fonotek::ParseWave(bytes, clip));
    EXPECT_EQ(clip.data, (std::vector<uint8_t> { 1, 2, 3, 4 }));
}

TEST(WaveFileTest, PeaksAreScaledToTen)
{
    // Read as interleaved 16-bit samples, the left channel is 32767 and -32767 and the right is
    // 16384 and 0. Half of full scale gives 5, and the negative peak counts by its size.
    const fonotek::WaveClip loud = Clip(2, 16, { 0xFF, 0x7F, 0x00, 0x40, 0x01, 0x80, 0x00, 0x00 });
    int16_t left = 0, right = 0;
    fonotek::PeakLevels(loud, 0, loud.data.size(), left, right);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 5);
    const fonotek::WaveClip quiet = Clip(1, 8, { 128, 128, 128 });
    // In 8-bit samples 128 is silence. The length of 100 runs past the 3 bytes of data, and both
    // outputs, still 10 and 5, must be overwritten even for a mono clip.
    fonotek::PeakLevels(quiet, 0, 100, left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
}

} // namespace
