// The rectangle helpers of the programs' API.

#include "platform/Rects.h"

#include "gdi/RectMath.h"

#include <algorithm>

using platform::gdi::IsEmptyRect;

void SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (rect)
        *rect = RECT { left, top, right, bottom };
}

void SetRectEmpty(RECT* rect)
{
    if (rect)
        *rect = RECT {};
}

void CopyRect(RECT* destination, const RECT* source)
{
    if (destination && source)
        *destination = *source;
}

void InflateRect(RECT* rect, int dx, int dy)
{
    // Each side moves by the full amount: with dx 2, left 10 and right 20 become 8 and 22, so the
    // width grows from 10 to 14. Negative amounts shrink it.
    if (rect)
        *rect = RECT { rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy };
}

void OffsetRect(RECT* rect, int dx, int dy)
{
    if (rect)
        *rect = platform::gdi::OffsetBy(*rect, dx, dy);
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    *result = platform::gdi::Intersection(*a, *b);
    return !IsEmptyRect(*result);
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    // An empty rectangle is left out, since its coordinates would otherwise stretch the union. Two
    // empty ones give all zeros.
    if (IsEmptyRect(*a))
        *result = IsEmptyRect(*b) ? RECT {} : *b;
    else if (IsEmptyRect(*b))
        *result = *a;
    else
        *result = RECT { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom) };
    return !IsEmptyRect(*result);
}

BOOL SubtractRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    // Works on a copy and writes the result last, so the result may be the same rectangle as
    // either operand.
    RECT r = *a;
    RECT overlap = platform::gdi::Intersection(*a, *b);
    // A part is cut off only when the overlap spans the full width or height and touches an edge,
    // because only then is the rest a rectangle. Taking (0,0,10,4) from (0,0,10,10) leaves
    // (0,4,10,10). A corner or a middle band leaves the first rectangle whole, and a complete
    // cover leaves it empty.
    if (!IsEmptyRect(overlap)) {
        bool fullWidth = overlap.left == a->left && overlap.right == a->right;
        bool fullHeight = overlap.top == a->top && overlap.bottom == a->bottom;
        if (fullWidth && overlap.top == a->top)
            r.top = overlap.bottom;
        else if (fullWidth && overlap.bottom == a->bottom)
            r.bottom = overlap.top;
        else if (fullHeight && overlap.left == a->left)
            r.left = overlap.right;
        else if (fullHeight && overlap.right == a->right)
            r.right = overlap.left;
    }
    *result = IsEmptyRect(r) ? RECT {} : r;
    return !IsEmptyRect(*result);
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares coordinates, so two empty rectangles with different corners are unequal, and so are
    // two null pointers.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null pointer counts as empty.
    return !rect || IsEmptyRect(*rect);
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && platform::gdi::RectContains(*rect, point.x, point.y);
}
