#pragma once
// One desktop-wide pool of 16-bit handle values, so that a handle of any kind is unique while it
// lives and a freed value is not handed out again soon (IsWindow on a dead window must fail).

#include "platform/Types.h"

#include <cstddef>

namespace platform {

// Returns 0 when every value is in use.
[[nodiscard]] WORD AllocateHandleValue();
void ReleaseHandleValue(WORD value);
[[nodiscard]] size_t HandleValuesInUse();

} // namespace platform
