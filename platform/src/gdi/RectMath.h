#pragma once
// Small rectangle arithmetic shared by the drawing code; rectangles exclude right and bottom.

#include "platform/Types.h"

#include <algorithm>

namespace platform::gdi {

[[nodiscard]] inline bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

[[nodiscard]] inline RECT Intersection(const RECT& a, const RECT& b)
{
    RECT r { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    return IsEmptyRect(r) ? RECT {} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
[[nodiscard]] inline RECT Bounding(const RECT& a, const RECT& b)
{
    if (IsEmptyRect(a))
        return b;
    if (IsEmptyRect(b))
        return a;
    return RECT { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

[[nodiscard]] inline RECT OffsetBy(const RECT& r, int dx, int dy)
{
    return RECT { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

// Puts left <= right and top <= bottom.
[[nodiscard]] inline RECT Normalized(const RECT& r)
{
    return RECT { std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
        std::max(r.top, r.bottom) };
}

[[nodiscard]] inline bool RectContains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace platform::gdi
