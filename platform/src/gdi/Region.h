#pragma once
// A set of pixels made of non-overlapping rectangles, kept in y-x bands so that equal sets have equal
// rectangle lists: update regions, visible regions and clipping all use it. Rectangles exclude their
// right and bottom edges.

#include "gdi/RectMath.h"

#include <vector>

namespace platform::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    [[nodiscard]] bool IsEmpty() const { return m_rects.empty(); }
    // The smallest rectangle holding every pixel; all zero when empty.
    [[nodiscard]] RECT Bounds() const;
    [[nodiscard]] bool Contains(POINT point) const;
    [[nodiscard]] bool Intersects(const RECT& rect) const;
    // Top to bottom, left to right within a band.
    [[nodiscard]] const std::vector<RECT>& Rects() const { return m_rects; }

    void Union(const Region& other);
    void Intersect(const Region& other);
    void Subtract(const Region& other);
    void Xor(const Region& other);
    void Union(const RECT& rect) { Union(Region(rect)); }
    void Intersect(const RECT& rect) { Intersect(Region(rect)); }
    void Subtract(const RECT& rect) { Subtract(Region(rect)); }
    void Offset(int dx, int dy);
    void Clear() { m_rects.clear(); }

    // Same pixels (the banded form makes this a plain comparison).
    friend bool operator==(const Region& a, const Region& b);

private:
    enum class Op { Union, Intersect, Subtract, Xor };
    void Combine(const Region& other, Op op);

    std::vector<RECT> m_rects;
};

} // namespace platform::gdi
