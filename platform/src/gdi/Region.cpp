/*
 * Keeps a pixel set as a list of rectangles and does set arithmetic on it. The four set operations
 * go through Combine, which cuts both operands into horizontal bands, decides interval by interval
 * what stays and rebuilds the list. Because Combine drops empty bands and joins pieces that meet,
 * equality and emptiness can be read straight from the list. Code that changes m_rects must keep
 * that form.
 */
#include "gdi/Region.h"

#include <algorithm>

namespace platform::gdi {

namespace {

struct Span {
    int left;
    int right;
    bool operator==(const Span&) const = default;
};

// The spans of a banded rectangle list covering the whole band [top, bottom).
std::vector<Span> SpansIn(const std::vector<RECT>& rects, int top, int bottom)
{
    // Combine cuts at each top and bottom edge, so a rectangle covers a band wholly or not at all.
    std::vector<Span> spans;
    for (const RECT& r : rects)
        if (r.top <= top && r.bottom >= bottom)
            spans.push_back({ r.left, r.right });
    return spans;
}

bool Inside(const std::vector<Span>& spans, int x)
{
    return std::any_of(spans.begin(), spans.end(), [x](const Span& s) { return x >= s.left && x < s.right; });
}

} // namespace

Region::Region(const RECT& rect)
{
    // An empty rectangle must not be stored, because IsEmpty looks only at whether the list has
    // entries.
    if (!IsEmptyRect(rect))
        m_rects.push_back(rect);
}

RECT Region::Bounds() const
{
    // Bounding ignores the empty starting box, so the point (0, 0) is not pulled into the result.
    RECT box {};
    for (const RECT& r : m_rects)
        box = Bounding(box, r);
    return box;
}

bool Region::Contains(POINT point) const
{
    return std::any_of(
        m_rects.begin(), m_rects.end(), [point](const RECT& r) { return RectContains(r, point.x, point.y); });
}

bool Region::Intersects(const RECT& rect) const
{
    return std::any_of(
        m_rects.begin(), m_rects.end(), [&rect](const RECT& r) { return !IsEmptyRect(Intersection(r, rect)); });
}

void Region::Union(const Region& other) { Combine(other, Op::Union); }
void Region::Intersect(const Region& other) { Combine(other, Op::Intersect); }
void Region::Subtract(const Region& other) { Combine(other, Op::Subtract); }
void Region::Xor(const Region& other) { Combine(other, Op::Xor); }

void Region::Offset(int dx, int dy)
{
    // Moving each rectangle by the same amount keeps the order and the banding.
    for (RECT& r : m_rects)
        r = OffsetBy(r, dx, dy);
}

bool operator==(const Region& a, const Region& b)
{
    return std::equal(a.m_rects.begin(), a.m_rects.end(), b.m_rects.begin(), b.m_rects.end(),
        [](const RECT& x, const RECT& y) {
            return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
        });
}

// Sweeps the bands both regions break the plane into; in each band the spans are combined by
// sweeping their edges, and a band equal to the one above it is merged into it.
void Region::Combine(const Region& other, Op op)
{
    // Uniting (0, 0, 10, 10) with (5, 5, 15, 15) gives the edges 0, 5, 10, 15 and the rectangles
    // (0, 0, 10, 5), (0, 5, 15, 10) and (5, 10, 15, 15).
    std::vector<int> ys;
    const std::vector<RECT>& mine = m_rects;
    for (const std::vector<RECT>* list : { &mine, &other.m_rects })
        for (const RECT& r : *list) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // Built apart from m_rects, which is still read for each band and may also be the list of
    // `other`.
    std::vector<RECT> result;
    std::vector<Span> previous;
    size_t previousStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int top = ys[i];
        const int bottom = ys[i + 1];
        const std::vector<Span> a = SpansIn(m_rects, top, bottom);
        const std::vector<Span> b = SpansIn(other.m_rects, top, bottom);
        std::vector<int> xs;
        for (const std::vector<Span>* spans : { &a, &b })
            for (const Span& s : *spans) {
                xs.push_back(s.left);
                xs.push_back(s.right);
            }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

        std::vector<Span> band;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            // No edge lies between xs[k] and xs[k + 1], so testing the left end settles the whole
            // interval.
            const bool inA = Inside(a, xs[k]);
            const bool inB = Inside(b, xs[k]);
            bool in = false;
            switch (op) {
            case Op::Union:
                in = inA || inB;
                break;
            case Op::Intersect:
                in = inA && inB;
                break;
            case Op::Subtract:
                in = inA && !inB;
                break;
            case Op::Xor:
                in = inA != inB;
                break;
            }
            if (!in)
                continue;
            // Pieces that meet are joined; without this, equal sets could have different lists.
            if (!band.empty() && band.back().right == xs[k])
                band.back().right = xs[k + 1];
            else
                band.push_back({ xs[k], xs[k + 1] });
        }
        if (band.empty()) {
            // A gap ends the run, so a later equal band is not stretched across it.
            previous.clear();
            continue;
        }
        const bool touchesPrevious = !previous.empty() && result[previousStart].bottom == top;
        if (touchesPrevious && band == previous) {
            // The band above can hold several rectangles; they start at previousStart and all grow
            // down together.
            for (size_t k = previousStart; k < result.size(); ++k)
                result[k].bottom = bottom;
            continue;
        }
        previousStart = result.size();
        for (const Span& s : band)
            result.push_back(RECT { s.left, top, s.right, bottom });
        previous = std::move(band);
    }
    m_rects = std::move(result);
}

} // namespace platform::gdi
