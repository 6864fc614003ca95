// Compiled into the engine library and into the sequencer's transport.

#include "engine/MidiSend.h"

#include "engine/PlayerSteps.h"

#include "platform/Multimedia.h"
#include "platform/Tasks.h"

namespace engine {

bool SendOnPort(EngineShared& shared, uint16_t port, uint32_t message)
{
    if (!shared.engOutPorts || port >= shared.engOutPortCount || !shared.engOutPorts[port])
        return false;
    shared.engLastOutTime = GetTickCount();
    midiOutShortMsg(shared.engOutPorts[port], message);
    return true;
}

// A message without a status bit, such as an empty one, is refused before the port is looked at.
bool SendOnPort(EngineShared& shared, const PlayerMessage& message)
{
    return IsMidiStatus(message.status) && SendOnPort(shared, message.port, PackMessage(message));
}

void SendHeldNoteOff(EngineShared& shared, uint16_t port, uint16_t heldNote)
{
    // The slot's layout already is a short message; its third byte is 0, so the note-off goes out
    // with velocity 0.
    SendOnPort(shared, port, heldNote);
}

void DrainPlayer(EngineShared& shared, TrackPlayer& player)
{
    // A nonzero countdown marks the held message as unsent, so NextNoteOff hands out a held
    // note-off before it turns to the chain.
    player.countdown = 1;
    while (player.state != kPlayerIdle && NextNoteOff(player) != kPlayerIdle)
        SendOnPort(shared, player.message);
}

} // namespace engine
