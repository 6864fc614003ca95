#pragma once
// The module description of a program file in the old executable layout: the first name of the
// non-resident name table that the "NE" header points at, behind an "MZ" header.

#include "platform/Types.h"

namespace dozla {

constexpr int MDERR_OPEN = 258;   // the file could not be opened
constexpr int MDERR_READ = 259;   // a seek or read failed or came short
constexpr int MDERR_FORMAT = 262; // no "MZ" or no "NE" signature
constexpr int MDERR_HEADER = 263; // new-header offset out of range, or not for Windows
constexpr int MDERR_WINVER = 264; // needs a Windows version below 3.0 or above the running one
constexpr int MDERR_NODESC = 265; // no non-resident name table

// 0 with the description in `buffer` (terminated; left empty when it does not fit), or the first
// MDERR_ code met. The file is found as OpenFile finds it.
[[nodiscard]] int ReadModuleDescription(LPCSTR fileName, LPSTR buffer, int bufferSize);

} // namespace dozla
