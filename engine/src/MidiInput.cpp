// The MIDI input side of the engine: the handler behind the input entry, the pairing of note-offs in a
// recording, and the input handles' positions. Recording and thru build on the first two; until they
// exist no input is recorded or echoed, so those return at once.

#include "EngineApi.h"

#include "EngineState.h"

using namespace engine;

extern "C" void EngMidiInProc(HDRVR, UINT, ULONG_PTR, ULONG_PTR, ULONG_PTR)
{
}

// No recording holds a pending note.
extern "C" int16_t EngPairNoteOff(RecordBuffer*, const uint8_t*)
{
    return 0;
}

extern "C" uint16_t EngMidiInIndex(HMIDIIN input)
{
    const EngineShared& shared = g_shared;
    for (uint16_t i = 0; shared.engInHandles && i < shared.engInCount; ++i) {
        if (shared.engInHandles[i] == input)
            return i;
    }
    return 0;
}
