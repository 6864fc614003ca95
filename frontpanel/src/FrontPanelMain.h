#pragma once
// The front panel's run from start to end: the message queue, the control library and its version,
// the program-wide objects, the one-instance rule, the rack built from `units`, and the message
// loop with the rack's accelerators. WinMain's exit code.

#include "RackApp.h"

int RunFrontPanel(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand, const UnitFactory& units);
