#pragma once
// The engine's exported functions as the engine itself calls them: directly, under their own names.
// Only the export table makes them reachable from outside, by ordinal.

#include "engine/EngineExports.h"
#include "platform/Tasks.h"

#define ENGINE_DECLARE(ordinal, name, result, parameters, arguments) extern "C" result name parameters;
ENGINE_EXPORTS(ENGINE_DECLARE, ENGINE_EXPORT_SKIP)
#undef ENGINE_DECLARE

QOR_PUBLIC int LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
QOR_PUBLIC int WEP(int exitType);
// Test support: ends the library's state and starts it again as a fresh load would.
QOR_PUBLIC void EngTestReset();
