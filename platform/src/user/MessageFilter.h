#pragma once
// The message-number filter of GetMessage and PeekMessage, and the ranges of the input messages.

#include "platform/Messages.h"
#include "platform/Types.h"

namespace platform {

// Both bounds 0 let every message through.
constexpr bool InMessageFilter(UINT message, UINT filterMin, UINT filterMax)
{
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

constexpr bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

// A mouse or a keyboard message.
constexpr bool IsInputMessage(UINT message)
{
    return IsMouseMessage(message) || (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

} // namespace platform
