#pragma once
// The characters a key press gives: what the display's text input reported for it, else what the
// key gives on the US keyboard layout from the key state of the messages taken so far (Shift and Caps
// Lock, and Ctrl, which turns letters into their control codes).

#include "platform/Messages.h"

#include <string>

namespace platform {

class InputRouter;

// The character code, or -1 for a key without one.
[[nodiscard]] int CharacterOfKey(WPARAM virtualKey, const InputRouter& input);

// The characters of the key press `msg` (WM_KEYDOWN or WM_SYSKEYDOWN), ANSI, none for a key that
// types nothing.
[[nodiscard]] std::string CharactersOfPress(const MSG& msg, const InputRouter& input);

} // namespace platform
