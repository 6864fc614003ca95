#pragma once
// Lets a test answer message boxes: every box is recorded and answered by the responder.

#include "platform/Types.h"

#include <functional>
#include <string>

namespace platform::testing {

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style = 0;
    HTASK task;
};

using MessageBoxResponder = std::function<int(const MessageBoxCall&)>;

// A responder's answer that leaves the box to the user: it waits for the mouse and the keyboard
// as on a display.
inline constexpr int kAnswerByInput = -2;

// Null restores the default (print and answer the default button).
void SetMessageBoxResponder(MessageBoxResponder responder);

} // namespace platform::testing
