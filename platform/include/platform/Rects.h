#pragma once
// Rectangle and point helpers. A rectangle holds the points with left <= x < right and
// top <= y < bottom; it is empty when it holds none.

#include "platform/Types.h"

void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* destination, const RECT* source);
void InflateRect(RECT* rect, int dx, int dy);
void OffsetRect(RECT* rect, int dx, int dy);
// The overlap of a and b; FALSE (and an empty result) when they do not overlap.
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
// The smallest rectangle holding both; an empty one counts for nothing. FALSE when both are empty.
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);
// a less b when b covers a whole side of a; otherwise a. FALSE when the result is empty.
BOOL SubtractRect(RECT* result, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
