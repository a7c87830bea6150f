/*
 * Plain arithmetic on RECTs whose right and bottom edges lie outside the area, so a rectangle is
 * empty once right <= left or bottom <= top. Null pointers give FALSE, except in IsRectEmpty,
 * which counts null as empty. The combining functions finish reading their sources before they
 * write, so the destination may be one of the sources.
 */
#include <platform/rect.h>

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

// Compares coordinates, not areas: two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Negative amounts shrink. A width of 10 with dx = -6 ends up inverted, which IsRectEmpty reports
// as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // Rectangles that only touch do not intersect: 0..10 and 10..20 give left = right = 10.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // An empty source is left out, or (0,0,0,0) would stretch the union to the origin.
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT overlap;
    if (IntersectRect(&overlap, a, b)) {
        // The result must be one rectangle, so something is cut only where the overlap spans a
        // full side. (0,0,100,50) minus (0,0,100,20) gives (0,20,100,50); minus the middle band
        // (0,10,100,20) it stays whole.
        bool fullWidth = overlap.left <= a->left && overlap.right >= a->right;
        bool fullHeight = overlap.top <= a->top && overlap.bottom >= a->bottom;
        if (fullWidth && fullHeight) {
            SetRectEmpty(dst);
            return FALSE;
        }
        if (fullWidth) {
            if (overlap.top <= a->top)
                r.top = overlap.bottom;
            else if (overlap.bottom >= a->bottom)
                r.bottom = overlap.top;
        } else if (fullHeight) {
            if (overlap.left <= a->left)
                r.left = overlap.right;
            else if (overlap.right >= a->right)
                r.right = overlap.left;
        }
    }
    *dst = r;
    return IsRectEmpty(&r) ? FALSE : TRUE;
}
