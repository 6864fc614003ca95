/*
 * Stores pixels as runs per row and adds, removes and shifts them. The runs of a row are sorted
 * and neither overlap nor touch, and a row without runs is not kept. The search in Add, the
 * cutting in Subtract and the plain map test in IsEmpty rely on this, so a change to m_rows must
 * preserve it.
 */
#include "gdi/SpanSet.h"

#include <algorithm>

namespace platform::gdi {

void SpanSet::Add(int y, int left, int right)
{
    // Leave before m_rows[y], which would create an empty row.
    if (right <= left)
        return;
    std::vector<Span>& row = m_rows[y];
    // The search also finds a run that ends exactly at `left`: adding [3, 5) to [0, 3) and [5, 8)
    // merges all into [0, 8).
    auto it = std::lower_bound(row.begin(), row.end(), left, [](const Span& s, int x) { return s.right < x; });
    // `it` is the first run that touches or follows the new one; merge every run it touches.
    auto last = it;
    while (last != row.end() && last->left <= right) {
        left = std::min(left, last->left);
        right = std::max(right, last->right);
        ++last;
    }
    it = row.erase(it, last);
    row.insert(it, Span { left, right });
}

void SpanSet::AddRect(const RECT& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        Add(y, rect.left, rect.right);
}

void SpanSet::Add(const SpanSet& other)
{
    for (const auto& [y, spans] : other.m_rows)
        for (const Span& s : spans)
            Add(y, s.left, s.right);
}

void SpanSet::Subtract(const SpanSet& other)
{
    for (const auto& [y, cut] : other.m_rows) {
        auto found = m_rows.find(y);
        if (found == m_rows.end())
            continue;
        std::vector<Span> kept;
        for (Span s : found->second) {
            // The cuts are sorted, so s.left moves right as each piece is settled: [0, 10) without
            // [2, 4) and [6, 7) leaves [0, 2), [4, 6) and [7, 10).
            for (const Span& c : cut) {
                if (c.right <= s.left || c.left >= s.right)
                    continue;
                if (c.left > s.left)
                    kept.push_back(Span { s.left, c.left });
                s.left = std::max(s.left, c.right);
                if (s.left >= s.right)
                    break;
            }
            if (s.left < s.right)
                kept.push_back(s);
        }
        if (kept.empty())
            m_rows.erase(found);
        else
            found->second = std::move(kept);
    }
}

void SpanSet::Offset(int dx, int dy)
{
    // Map keys cannot be changed in place, so the rows move to a new map; the shared dy keeps them
    // distinct.
    std::map<int, std::vector<Span>> moved;
    for (auto& [y, spans] : m_rows) {
        for (Span& s : spans) {
            s.left += dx;
            s.right += dx;
        }
        moved.emplace(y + dy, std::move(spans));
    }
    m_rows = std::move(moved);
}

bool SpanSet::Contains(int x, int y) const
{
    auto found = m_rows.find(y);
    if (found == m_rows.end())
        return false;
    return std::any_of(
        found->second.begin(), found->second.end(), [x](const Span& s) { return x >= s.left && x < s.right; });
}

} // namespace platform::gdi
