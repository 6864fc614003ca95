#pragma once
// Host key codes to virtual-key codes.

#include "platform/Types.h"

#include <cstdint>

namespace platform::display {

// The virtual key of an SDL key: by what the key types where that names one (letters follow the
// layout, as the programs expect), else by where it sits on the keyboard, so that every key that
// types something has one. 0 for keys without a name.
[[nodiscard]] UINT VirtualKeyFor(int32_t sdlKeycode, int sdlScancode);

} // namespace platform::display
