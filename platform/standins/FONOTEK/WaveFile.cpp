/*
 * Turns wave files into clips and back, and measures how loud a stretch of a clip is. Reading
 * loads the whole file, then ParseWave walks its chunks and hands out a clip only once format and
 * samples have passed, so a failed read leaves the caller's clip untouched. Writing builds the
 * complete file in memory first. The byte helpers fix the little-endian order of the format,
 * whatever the alignment of the data.
 */
#include "WaveFile.h"

#include "platform/Files.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace fonotek {

namespace {

    constexpr size_t kRiffHeader = 12;
    constexpr size_t kChunkHeader = 8;
    constexpr size_t kPcmFormatBytes = 16;
    constexpr int kLevelScale = 10;
    constexpr int kFullScale = 32767;
    static_assert(kWaveHeaderBytes == kRiffHeader + kChunkHeader + kPcmFormatBytes + kChunkHeader);

    uint32_t Read32(const uint8_t* p)
    {
        // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would
        // run into the sign bit.
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
            | static_cast<uint32_t>(p[3]) << 24;
    }

    uint16_t Read16(const uint8_t* p)
    {
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }

    void Put32(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    void Put16(std::vector<uint8_t>& out, uint16_t value)
    {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }

    // Later code relies on these checks: ParseWave divides by the block size, and PeakLevels has
    // room for two channels. Stereo at 16 bits and 22050 Hz must state 4-byte blocks and 88200
    // bytes a second.
    bool FormatUsable(const PCMWAVEFORMAT& f)
    {
        const WORD bits = f.wBitsPerSample;
        return f.wf.wFormatTag == WAVE_FORMAT_PCM && (f.wf.nChannels == 1 || f.wf.nChannels == 2)
            && (bits == 8 || bits == 16) && f.wf.nSamplesPerSec > 0 && f.wf.nBlockAlign == f.wf.nChannels * bits / 8
            && f.wf.nAvgBytesPerSec == uint64_t { f.wf.nSamplesPerSec } * f.wf.nBlockAlign; // no 32-bit wrap
    }

} // namespace

bool ParseWave(std::span<const uint8_t> bytes, WaveClip& clip)
{
    if (bytes.size() < kRiffHeader || std::memcmp(bytes.data(), "RIFF", 4) != 0
        || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    WaveClip read;
    size_t at = kRiffHeader;
    while (bytes.size() - at >= kChunkHeader) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = Read32(chunk + 4);
        const size_t body = at + kChunkHeader;
        // Compared with what is left instead of adding the size to the offset, a sum that could
        // wrap where size_t has 32 bits.
        if (size > bytes.size() - body)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A longer format chunk is accepted and its extra bytes are skipped.
            if (size < kPcmFormatBytes)
                return false;
            const uint8_t* f = bytes.data() + body;
            read.format.wf.wFormatTag = Read16(f);
            read.format.wf.nChannels = Read16(f + 2);
            read.format.wf.nSamplesPerSec = Read32(f + 4);
            read.format.wf.nAvgBytesPerSec = Read32(f + 8);
            read.format.wf.nBlockAlign = Read16(f + 12);
            read.format.wBitsPerSample = Read16(f + 14);
            if (!FormatUsable(read.format))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples cannot be cut to whole blocks before the block size is known, so the
            // format has to come first.
            if (!haveFormat)
                return false;
            const size_t usable = size - size % read.format.wf.nBlockAlign;
            read.data.assign(bytes.data() + body, bytes.data() + body + usable);
            // The first data chunk ends the walk; chunks after it are not looked at.
            clip = std::move(read);
            return true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
        // An odd last chunk without its pad byte puts the offset one past the end, where the
        // subtraction in the loop condition would wrap.
        if (at > bytes.size())
            return false;
    }
    return false;
}

bool ReadWaveFile(LPCSTR path, WaveClip& clip)
{
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    // Seeking to the end gives the length; an error is negative and fails the test for a size
    // above zero.
    const LONG size = _llseek(file, 0, 2);
    bool ok = size > 0 && static_cast<size_t>(size) <= kMaxWaveFileBytes && _llseek(file, 0, 0) == 0;
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // _lread counts in 16 bits; a file past 64 KB would come in short.
        ok = _hread(file, bytes.data(), size) == size;
    }
    _lclose(file);
    return ok && ParseWave(bytes, clip);
}

std::vector<uint8_t> WaveFileBytes(const WaveClip& clip)
{
    std::vector<uint8_t> out { 'R', 'I', 'F', 'F' };
    const auto dataBytes = static_cast<uint32_t>(clip.data.size());
    // Counts everything after this field, pad byte included: 101 data bytes give 4 + 8 + 16 + 8 +
    // 101 + 1 = 138. The data chunk's own size stays 101.
    Put32(out, 4 + kChunkHeader + kPcmFormatBytes + kChunkHeader + dataBytes + (dataBytes & 1));
    out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    Put32(out, kPcmFormatBytes);
    Put16(out, clip.format.wf.wFormatTag);
    Put16(out, clip.format.wf.nChannels);
    Put32(out, clip.format.wf.nSamplesPerSec);
    Put32(out, clip.format.wf.nAvgBytesPerSec);
    Put16(out, clip.format.wf.nBlockAlign);
    Put16(out, clip.format.wBitsPerSample);
    out.insert(out.end(), { 'd', 'a', 't', 'a' });
    Put32(out, dataBytes);
    out.insert(out.end(), clip.data.begin(), clip.data.end());
    if (dataBytes & 1)
        out.push_back(0);
    return out;
}

bool WriteWaveFile(LPCSTR path, const WaveClip& clip)
{
    // The new file takes the old one's place only once written whole: a full disk loses neither the
    // recording it would replace nor leaves part of the new one.
    const std::vector<uint8_t> bytes = WaveFileBytes(clip);
    return platform::ReplaceDosFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void PeakLevels(const WaveClip& clip, size_t from, size_t to, int16_t& left, int16_t& right)
{
    left = right = 0;
    const size_t block = clip.format.wf.nBlockAlign;
    if (block == 0)
        return;
    to = std::min(to, clip.data.size());
    const bool wide = clip.format.wBitsPerSample == 16;
    const size_t width = wide ? 2 : 1;
    int peak[2] = { 0, 0 };
    // Starts at the frame that contains `from` and reads whole frames only; an empty range leaves
    // both levels at 0.
    for (size_t at = from - from % block; at + block <= to; at += block) {
        for (size_t channel = 0; channel < clip.format.wf.nChannels; ++channel) {
            const uint8_t* p = clip.data.data() + at + channel * width;
            // 8-bit samples are unsigned around 128, so they are centred and then shifted to the
            // 16-bit scale: 192 becomes 64 << 8 = 16384.
            const int sample = wide ? std::abs(static_cast<int16_t>(Read16(p))) : std::abs(p[0] - 128) << 8;
            peak[channel] = std::max(peak[channel], sample);
        }
    }
    // A mono clip shows the same level on both sides.
    if (clip.format.wf.nChannels == 1)
        peak[1] = peak[0];
    // The division rounds down: a peak of 16384 gives 5, while 3276 still gives 0.
    left = static_cast<int16_t>(std::min(peak[0] * kLevelScale / kFullScale, kLevelScale));
    right = static_cast<int16_t>(std::min(peak[1] * kLevelScale / kFullScale, kLevelScale));
}

} // namespace fonotek
