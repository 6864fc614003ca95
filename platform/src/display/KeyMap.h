#pragma once
// Host key codes to virtual-key codes.

#include "platform/Types.h"

#include <cstdint>

namespace platform::display {

// The virtual key of an SDL key code, 0 for keys the programs cannot see.
[[nodiscard]] UINT VirtualKeyFor(int32_t sdlKeycode);

} // namespace platform::display
