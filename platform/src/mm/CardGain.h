#pragma once
// What the sound card's mixer lines make of the desktop's output: gains the software synthesizer
// and the wave output apply on top of their own device volumes, and the gain of the CD drive's audio
// input, read by the audio thread; the gain its record input gives what the wave input hears; and
// the ids its driver gives the wave output and the name it gives the first MIDI output.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace platform::mm {

void SetCardGain(float synthLeft, float synthRight, float waveLeft, float waveRight);
[[nodiscard]] float CardSynthGain(bool right);
[[nodiscard]] float CardWaveGain(bool right);

// The card's input a wave stream is heard through: the wave output's, or the CD drive's audio.
enum class CardLine { Wave, Cd };
void SetCardCdGain(float left, float right);
[[nodiscard]] float CardLineGain(CardLine line, bool right);

// The record input's gain, 1 and up a side. Applying it scales interleaved PCM samples (8-bit
// unsigned or 16-bit signed) in place, held to their range; it may run at interrupt time.
void SetCardRecordGain(float left, float right);
void ApplyCardRecordGain(std::span<uint8_t> bytes, WORD channels, WORD bitsPerSample);

// The manufacturer and product ids the card's driver gives the wave output; none: the device's own.
void SetCardWaveIds(std::optional<std::pair<WORD, WORD>> ids);
[[nodiscard]] std::optional<std::pair<WORD, WORD>> CardWaveIds();

// The name the card gives the first MIDI output, its synthesizer; empty: the device's own.
void SetCardSynthName(std::string name);
[[nodiscard]] const std::string& CardSynthName();

} // namespace platform::mm
