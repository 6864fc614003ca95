#pragma once
// The metronome's click on the PC speaker: timer channel 2 set to the click's pitch and the speaker
// gated on, then gated off again. Interrupt time; the port accesses run with interrupts masked.

#include "engine/EngineShared.h"

namespace engine {

// Starts the downbeat's or an ordinary beat's click at the configuration's pitch.
void StartClick(MetronomeState& metronome, bool downbeat);
// Gates the speaker off.
void EndClick(MetronomeState& metronome);

} // namespace engine
