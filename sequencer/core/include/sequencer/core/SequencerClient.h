#pragma once
// The program's engine client block, as the sequencer's core reaches it: the main window that song
// notices go to and message boxes slow down for, the instance whose strings the boxes show, and the
// song. Set once at start-up, before anything else of the core runs.

#include "platform/Types.h"

struct EngineClient;

void SetSequencerClient(EngineClient* client);
// Null before start-up has set it.
[[nodiscard]] EngineClient* SequencerClient();
// The client's main window; 0 while there is none.
[[nodiscard]] HWND MainWindow();
