#pragma once
// The control library's version as its version resource gives it, and whether the sequencer can
// work with it.

#include "rack/ModuleVersion.h"

#include "platform/Types.h"

#include <cstdint>

inline constexpr UINT IDS_FADRO_TOO_OLD = 11448;
inline constexpr uint16_t kFadroNeededMajor = 1;
inline constexpr uint16_t kFadroNeededMinor = 12;

[[nodiscard]] bool FadroVersionAcceptable(LibraryVersion version);
