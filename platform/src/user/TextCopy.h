#pragma once
// Copies a window's or class's text into a caller's buffer the way the text calls do.

#include "platform/Types.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

// At most size - 1 characters and a NUL; returns the characters copied (0 for no buffer).
inline int CopyText(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

} // namespace platform
