#pragma once
// The block the sequencer registers with the engine at start-up and never frees: through it the engine
// reaches the main window, the target of every message it sends, and the song with its transport
// flags, ppq, metronome and thru configuration and tempo offset.

#include "engine/Song.h"
#include "platform/Types.h"

struct EngineClient {
    HWND mainWindow;
    HINSTANCE instance;
    Song song;
};
