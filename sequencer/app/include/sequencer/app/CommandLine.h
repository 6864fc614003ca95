#pragma once
// What the sequencer's command line says: a song to open, or a slave start under a master window
// with the reply mode its switches choose.

#include "platform/Types.h"

#include <cstdint>

// Longer than the switch alone and starting with "/Slave:" (case counts).
[[nodiscard]] bool IsSlaveCommandLine(LPCSTR commandLine);
// The decimal number right after "/Slave:", up to the first non-digit, as a 16-bit handle; 0 when
// the line is no slave line or the number is missing.
[[nodiscard]] HWND SlaveMasterWindow(LPCSTR commandLine);
// The last of "/Async" and "/Async2" on the line (case counts) picks RAKM_ASYNC or RAKM_ASYNC2;
// RAKM_SYNC without either.
[[nodiscard]] uint16_t SlaveReplyMode(LPCSTR commandLine);
