#pragma once
// The control library's version as its version resource gives it, and whether the sequencer can
// work with it.

#include "platform/Types.h"

#include <cstdint>

inline constexpr UINT IDS_FADRO_TOO_OLD = 11448;
inline constexpr uint16_t kFadroNeededMajor = 1;
inline constexpr uint16_t kFadroNeededMinor = 12;

struct LibraryVersion {
    uint16_t major = 1;
    uint16_t minor = 0;
};

// The high and low words of the file version's most significant double word; 1.0 when the
// resource cannot be read.
[[nodiscard]] LibraryVersion ModuleVersion(HINSTANCE module);
[[nodiscard]] bool FadroVersionAcceptable(LibraryVersion version);
