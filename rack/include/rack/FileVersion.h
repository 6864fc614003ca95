#pragma once
// The file version a module's version resource gives, as the programs test their control library.

#include "platform/Types.h"

// The fixed information's dwFileVersionMS (major in the high word, minor in the low word) of the
// named file; 1.0 when any step of reading it fails.
[[nodiscard]] DWORD FileVersionOf(LPCSTR fileName);
inline constexpr DWORD kUnreadableFileVersion = 0x00010000;
