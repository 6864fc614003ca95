#pragma once
// What the sound card's mixer lines make of the desktop's output: gains the software synthesizer
// and the wave output apply on top of their own device volumes. Read by the audio thread.

namespace platform::mm {

void SetCardGain(float synthLeft, float synthRight, float waveLeft, float waveRight);
[[nodiscard]] float CardSynthGain(bool right);
[[nodiscard]] float CardWaveGain(bool right);

} // namespace platform::mm
