#pragma once
// Every type the engine's exports name, for the engine itself and for the code that imports them.

#include "engine/EngineShared.h"
#include "engine/Event.h"
#include "engine/EventCursor.h"
#include "platform/Types.h"

struct EngineClient;
class TrackPlayState;
struct PendingNoteOff;

// WM_COMMAND id with which the engine asks the sequencer's main window to stop the transport, and the
// lParams that say why.
constexpr WPARAM kEngStopCommand = 701;
constexpr LPARAM kEngStopPoolDry = MAKELPARAM(0xFFFF, 0xFFFF); // posted from interrupt time
constexpr LPARAM kEngStopRefillFailed = MAKELPARAM(0x0000, 0xFFFF); // sent by a refill while recording
