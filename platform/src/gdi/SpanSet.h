#pragma once
// The pixels a shape covers, as sorted, merged runs per row, so that a pixel drawn twice by one
// shape (a polygon's shared corners, a wide pen's overlaps) is changed once.

#include "platform/Types.h"

#include <map>
#include <vector>

namespace platform::gdi {

class SpanSet {
public:
    struct Span {
        int left;
        int right; // excluded
    };

    void Add(int y, int left, int right);
    void AddRect(const RECT& rect);
    void Add(const SpanSet& other);
    void Subtract(const SpanSet& other);
    void Offset(int dx, int dy);
    [[nodiscard]] bool IsEmpty() const { return m_rows.empty(); }
    [[nodiscard]] bool Contains(int x, int y) const;
    [[nodiscard]] const std::map<int, std::vector<Span>>& Rows() const { return m_rows; }

private:
    std::map<int, std::vector<Span>> m_rows;
};

} // namespace platform::gdi
