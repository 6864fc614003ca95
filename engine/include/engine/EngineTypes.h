#pragma once
// Every type the engine's exports name, for the engine itself and for the code that imports them.

#include "engine/EngineShared.h"
#include "engine/Event.h"
#include "engine/EventCursor.h"
#include "platform/Types.h"

struct EngineClient;
class TrackPlayState;
struct PendingNoteOff;

// WM_COMMAND id with which the engine asks the sequencer's main window to stop the transport.
constexpr WPARAM kEngStopCommand = 701;
