#pragma once
// The message-number filter of GetMessage and PeekMessage.

#include "platform/Types.h"

namespace platform {

// Both bounds 0 let every message through.
constexpr bool InMessageFilter(UINT message, UINT filterMin, UINT filterMax)
{
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

} // namespace platform
