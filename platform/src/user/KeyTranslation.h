#pragma once
// The character a key gives on the US keyboard layout, from the key state of the messages taken so
// far: Shift and Caps Lock, and Ctrl, which turns letters into their control codes.

#include "platform/Types.h"

namespace platform {

class InputRouter;

// The character code, or -1 for a key without one.
[[nodiscard]] int CharacterOfKey(WPARAM virtualKey, const InputRouter& input);

} // namespace platform
