#pragma once
// The rectangle and point helpers of the window layer. A rectangle includes its left and top edges and
// excludes its right and bottom ones; an empty rectangle has no width or no height.

#include <platform/wintypes.h>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// FALSE and an empty result when the rectangles do not overlap.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// `a` less `b` when that is still a rectangle; otherwise `a`.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);
