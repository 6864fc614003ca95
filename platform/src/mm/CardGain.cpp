/*
 * Keeps the card's gains, wave ids and synthesizer name as process-wide state, and scales recorded
 * PCM in place. The gains are atomics, so one thread can set them while another reads them without
 * a lock. The ids and the name are plain objects without that protection.
 */
#include "mm/CardGain.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::mm {

namespace {

// A gain a side, set on the CPU and read by the audio thread.
class SideGains {
public:
    void Set(float left, float right)
    {
        // The sides are stored separately, so a reader may briefly pair the new left with the old
        // right, but never sees a half-written value.
        m_sides[0].store(left, std::memory_order_relaxed);
        m_sides[1].store(right, std::memory_order_relaxed);
    }
    [[nodiscard]] float Of(bool right) const { return m_sides[right ? 1 : 0].load(std::memory_order_relaxed); }

private:
    std::atomic<float> m_sides[2] { 1.0f, 1.0f };
};

SideGains g_synth;
SideGains g_wave;
SideGains g_cd;
SideGains g_record;
std::optional<std::pair<WORD, WORD>> g_waveIds; // the CPU's holder only
std::string g_synthName; // the CPU's holder only

} // namespace

void SetCardGain(float synthLeft, float synthRight, float waveLeft, float waveRight)
{
    g_synth.Set(synthLeft, synthRight);
    g_wave.Set(waveLeft, waveRight);
}

float CardSynthGain(bool right) { return g_synth.Of(right); }
float CardWaveGain(bool right) { return g_wave.Of(right); }

void SetCardCdGain(float left, float right) { g_cd.Set(left, right); }

float CardLineGain(CardLine line, bool right)
{
    if (line == CardLine::Cd)
        return g_cd.Of(right);
    return CardWaveGain(right);
}

void SetCardRecordGain(float left, float right) { g_record.Set(left, right); }

void ApplyCardRecordGain(std::span<uint8_t> bytes, WORD channels, WORD bitsPerSample)
{
    // Loaded once, so a whole buffer gets the same pair even if the gain is changed meanwhile.
    const float gain[2] = { g_record.Of(false), g_record.Of(true) };
    // Left and right as they come: the recording stays byte for byte what was heard.
    if ((gain[0] == 1.0f && gain[1] == 1.0f) || channels == 0)
        return;
    const size_t width = bitsPerSample == 8 ? 1 : 2;
    // The bound leaves an odd last byte of 16-bit data untouched.
    for (size_t i = 0; i + width <= bytes.size(); i += width) {
        // In 16-bit stereo, byte 6 is sample 3, and 3 % 2 = 1 picks the right gain. Mono gives 0,
        // the left gain, as does a channel beyond the second.
        const float g = gain[(i / width) % channels == 1 ? 1 : 0];
        if (width == 1) {
            // Silence in 8-bit PCM is 0x80, so the distance from it is scaled: 0xC0 at gain 2
            // gives 128 + 128 = 256, held to 255.
            const long lifted = 0x80 + std::lround(static_cast<float>(bytes[i] - 0x80) * g);
            bytes[i] = static_cast<uint8_t>(std::clamp(lifted, 0L, 255L));
            continue;
        }
        const auto sample = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        // Clamped before narrowing: 20000 at gain 2 is 40000, which becomes 32767 instead of
        // wrapping to a negative sample.
        const auto lifted = static_cast<uint16_t>(std::clamp(std::lround(static_cast<float>(sample) * g), -32768L, 32767L));
        bytes[i] = static_cast<uint8_t>(lifted & 0xFF);
        bytes[i + 1] = static_cast<uint8_t>(lifted >> 8);
    }
}

void SetCardWaveIds(std::optional<std::pair<WORD, WORD>> ids) { g_waveIds = ids; }
std::optional<std::pair<WORD, WORD>> CardWaveIds() { return g_waveIds; }

void SetCardSynthName(std::string name) { g_synthName = std::move(name); }
const std::string& CardSynthName() { return g_synthName; }

} // namespace platform::mm
