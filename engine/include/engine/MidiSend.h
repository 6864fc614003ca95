#pragma once
// Sending a short message on one of the engine's output ports, as the tick, the input's thru echo
// and the transport do: only to a port with an open handle, recording the time of the last output.
// Interrupt time.

#include "engine/EngineShared.h"
#include "engine/TrackPlayer.h"

#include <cstdint>

namespace engine {

// True when the port is open and the message went out.
bool SendOnPort(EngineShared& shared, uint16_t port, uint32_t message);
// A held or collected message goes out only with a MIDI status.
bool SendOnPort(EngineShared& shared, const PlayerMessage& message);
// A note the thru echo holds, as its pool keeps it (the note-off status in the low byte, the note in
// the high one), ended with a note-off of velocity 0.
void SendHeldNoteOff(EngineShared& shared, uint16_t port, uint16_t heldNote);
// Sends the player's held note-off and every note-off it still owes, now, and leaves it idle; a held
// message of another kind is dropped.
void DrainPlayer(EngineShared& shared, TrackPlayer& player);

} // namespace engine
