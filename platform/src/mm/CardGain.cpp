#include "mm/CardGain.h"

#include <atomic>

namespace platform::mm {

namespace {

std::atomic<float> g_synth[2] { 1.0f, 1.0f };
std::atomic<float> g_wave[2] { 1.0f, 1.0f };
std::atomic<float> g_cd[2] { 1.0f, 1.0f };
std::optional<std::pair<WORD, WORD>> g_waveIds; // the CPU's holder only
std::string g_synthName; // the CPU's holder only

} // namespace

void SetCardGain(float synthLeft, float synthRight, float waveLeft, float waveRight)
{
    g_synth[0].store(synthLeft, std::memory_order_relaxed);
    g_synth[1].store(synthRight, std::memory_order_relaxed);
    g_wave[0].store(waveLeft, std::memory_order_relaxed);
    g_wave[1].store(waveRight, std::memory_order_relaxed);
}

float CardSynthGain(bool right) { return g_synth[right ? 1 : 0].load(std::memory_order_relaxed); }
float CardWaveGain(bool right) { return g_wave[right ? 1 : 0].load(std::memory_order_relaxed); }

void SetCardCdGain(float left, float right)
{
    g_cd[0].store(left, std::memory_order_relaxed);
    g_cd[1].store(right, std::memory_order_relaxed);
}

float CardLineGain(CardLine line, bool right)
{
    if (line == CardLine::Cd)
        return g_cd[right ? 1 : 0].load(std::memory_order_relaxed);
    return CardWaveGain(right);
}

void SetCardWaveIds(std::optional<std::pair<WORD, WORD>> ids) { g_waveIds = ids; }
std::optional<std::pair<WORD, WORD>> CardWaveIds() { return g_waveIds; }

void SetCardSynthName(std::string name) { g_synthName = std::move(name); }
const std::string& CardSynthName() { return g_synthName; }

} // namespace platform::mm
