#pragma once
// The thru echo: MIDI input sent on to the thru port with the thru's channel and transpose, and the
// notes it leaves sounding kept in the configuration's pool so that they can be ended later.
// Interrupt time.

#include "engine/EngineShared.h"

#include <cstdint>

class ThruConfig;

namespace engine {

void EchoThru(EngineShared& shared, ThruConfig& thru, uint8_t status, uint8_t data1, uint8_t data2);
// Remembers the note-on's note-off in the first free word of the pool; with none free, the oldest
// word in round-robin order is ended now and gives its place. A configuration without a pool holds
// nothing.
void ThruHoldNote(EngineShared& shared, ThruConfig& thru, uint8_t status, uint8_t note);
// Forgets the first held note equal to the note-off.
void ThruReleaseNote(ThruConfig& thru, uint8_t status, uint8_t note);

} // namespace engine
