/*
 * Adds constructors, operators and geometry to three plain structs without adding data, so an
 * object can stand wherever the struct, or a pointer to it, is expected. Sizes and points combine
 * component by component; a rectangle moves when a point or size is added or subtracted, and grows
 * or shrinks when the operand is a rectangle pointer. The operators of CSize and CPoint that need
 * a later class complete are only declared in the class and defined at the end. Much of the
 * rectangle work goes to the platform's functions of the same names, called with :: because the
 * members hide them.
 */
#pragma once
// CPoint, CSize and CRect: the framework's value types over POINT, SIZE and RECT, with the rectangle
// rules of platform/rect.h (left and top inside, right and bottom outside).

#include <platform/rect.h>
#include <platform/wintypes.h>

class CPoint;
class CRect;

class CSize : public SIZE
{
public:
    CSize() noexcept : SIZE{0, 0} {}
    CSize(int initCX, int initCY) noexcept : SIZE{initCX, initCY} {}
    CSize(SIZE initSize) noexcept : SIZE(initSize) {}
    // Explicit, like the DWORD form below, so that a point never turns into a size unasked; that
    // keeps overloads taking a POINT or a SIZE apart.
    explicit CSize(POINT initPt) noexcept : SIZE{initPt.x, initPt.y} {}
    // The low word is cx, the high word cy, both signed.
    explicit CSize(DWORD dwSize) noexcept
        : SIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))}
    {
    }

    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    // Two of a kind match exactly, so the comparison is not ambiguous with its reversed form.
    bool operator==(const CSize& size) const noexcept { return *this == static_cast<const SIZE&>(size); }
    bool operator!=(const CSize& size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept
    {
        cx -= size.cx;
        cy -= size.cy;
    }
    void SetSize(int CX, int CY) noexcept
    {
        cx = CX;
        cy = CY;
    }

    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    CPoint operator+(POINT point) const noexcept;
    // Component by component, with a point as the result: size (10, 10) less point (3, 4) gives
    // (7, 6).
    CPoint operator-(POINT point) const noexcept;
    CRect operator+(const RECT* lpRect) const noexcept;
    CRect operator-(const RECT* lpRect) const noexcept;
};

class CPoint : public POINT
{
public:
    CPoint() noexcept : POINT{0, 0} {}
    CPoint(int initX, int initY) noexcept : POINT{initX, initY} {}
    CPoint(POINT initPt) noexcept : POINT(initPt) {}
    explicit CPoint(SIZE initSize) noexcept : POINT{initSize.cx, initSize.cy} {}
    // The low word is x, the high word y, both signed (as a mouse message's lParam carries them).
    explicit CPoint(DWORD dwPoint) noexcept
        : POINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))}
    {
    }

    void Offset(int xOffset, int yOffset) noexcept
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept
    {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const noexcept { return !(*this == point); }
    bool operator==(const CPoint& point) const noexcept { return *this == static_cast<const POINT&>(point); }
    bool operator!=(const CPoint& point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    // The parameter is a plain SIZE, which has no unary minus, so each component is negated
    // separately.
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    // Two points add up to a point, but their difference below is a CSize: (5, 7) - (2, 3) gives
    // cx 3, cy 4.
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // The distance between two points.
    CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
    CRect operator+(const RECT* lpRect) const noexcept;
    CRect operator-(const RECT* lpRect) const noexcept;
};

class CRect : public RECT
{
public:
    // A plain RECT declared without an initializer holds indeterminate edges; this one starts as
    // the null rectangle.
    CRect() noexcept : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    CRect(const RECT& srcRect) noexcept : RECT(srcRect) {}
    // The pointer is read at once, so it must point to a rectangle. The edges are copied and the
    // pointer is not kept.
    CRect(LPCRECT lpSrcRect) noexcept : RECT(*lpSrcRect) {}
    // Point (10, 20) with size (30, 40) gives the edges 10, 20, 40, 60.
    CRect(POINT point, SIZE size) noexcept : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    // The corners are stored as given; call NormalizeRect if they may be the wrong way round.
    CRect(POINT topLeft, POINT bottomRight) noexcept
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}
    {
    }

    // Negative while left is greater than right, since nothing here reorders the edges.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // References into the rectangle: changing them moves its corners.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    // Relies on right and bottom lying next to each other in the order of a POINT's x and y, and
    // on CPoint adding nothing to POINT. The reference is valid only as long as the rectangle
    // lives.
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept
    {
        const LONG t = left;
        left = right;
        right = t;
    }

    // Lets the object be passed straight to platform calls. What a call writes through this
    // pointer changes the rectangle itself.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Empty: no width or no height (as IsRectEmpty). Null: all four edges 0.
    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    // Stricter than empty: {5, 5, 5, 5} is empty but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // {0, 0, 10, 10} holds (0, 0) and (9, 9) but not (10, 10). Normalize first, as reversed edges
    // contain no point.
    BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }

    void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept
    {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect); }

    // Inflating moves each edge outwards by its amount; deflating inwards.
    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) noexcept { ::InflateRect(this, size.cx, size.cy); }
    // The fields of lpRect are four separate amounts, not a position: {1, 2, 3, 4} turns {10, 10,
    // 20, 20} into {9, 8, 23, 24}.
    void InflateRect(LPCRECT lpRect) noexcept
    {
        InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    void InflateRect(int l, int t, int r, int b) noexcept
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops the edges from crossing: {0, 0, 10, 10} deflated by 6 gets left 6 and right 4,
    // a negative width.
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) noexcept { ::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) noexcept
    {
        DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    void DeflateRect(int l, int t, int r, int b) noexcept
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) noexcept { ::OffsetRect(this, point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { ::OffsetRect(this, size.cx, size.cy); }
    // Swaps the edges that are the wrong way round, so that width and height are not negative.
    void NormalizeRect() noexcept
    {
        // The two axes are checked independently: {10, 5, 0, 20} becomes {0, 5, 10, 20}, with top
        // and bottom untouched.
        if (left > right) {
            SwapLeftRight();
        }
        if (top > bottom) {
            const LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    // Moves the rectangle, keeping its size.
    void MoveToY(int y) noexcept
    {
        // Bottom has to be set first, while Height() can still use the old top. Moving top 10,
        // bottom 30 to y = 50 gives bottom 70, then top 50; with top set first, bottom would stay
        // at 30.
        bottom = Height() + y;
        top = y;
    }
    void MoveToX(int x) noexcept
    {
        // Right before left, for the same reason: Width() needs the old left.
        right = Width() + x;
        left = x;
    }
    void MoveToXY(int x, int y) noexcept
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

    // As the platform's calls: FALSE (and an empty rectangle for the intersection) when nothing is left.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept
    {
        return ::IntersectRect(this, lpRect1, lpRect2);
    }
    // The smallest rectangle around both; an empty source is ignored.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::UnionRect(this, lpRect1, lpRect2); }
    // The result has to be a rectangle, so the second one is cut off only where it spans the first
    // completely in one direction. {0, 0, 10, 10} less {5, 0, 10, 10} leaves {0, 0, 5, 10}; less
    // {5, 5, 10, 10} it stays whole.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept
    {
        return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
    }

    CRect& operator=(const RECT& srcRect) noexcept
    {
        ::CopyRect(this, &srcRect);
        return *this;
    }
    bool operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const noexcept { return !(*this == rect); }
    // The cast picks the RECT overload above; without it this operator would call itself
    // endlessly.
    bool operator==(const CRect& rect) const noexcept { return *this == static_cast<const RECT&>(rect); }
    bool operator!=(const CRect& rect) const noexcept { return !(*this == rect); }
    void operator+=(POINT point) noexcept { OffsetRect(point); }
    void operator+=(SIZE size) noexcept { OffsetRect(size); }
    // A rectangle operand resizes, where the point and size overloads above move.
    void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
    void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
    // This rectangle is both source and destination. Without an overlap it ends up empty.
    void operator&=(const RECT& rect) noexcept { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) noexcept { ::UnionRect(this, this, &rect); }

    CRect operator+(POINT point) const noexcept
    {
        // The work is done on a copy, so the left operand stays as it was; the operators below
        // follow the same pattern.
        CRect rect(*this);
        rect.OffsetRect(point);
        return rect;
    }
    CRect operator-(POINT point) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(-point.x, -point.y);
        return rect;
    }
    CRect operator+(SIZE size) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(size);
        return rect;
    }
    CRect operator-(SIZE size) const noexcept
    {
        CRect rect(*this);
        rect.OffsetRect(-size.cx, -size.cy);
        return rect;
    }
    CRect operator+(LPCRECT lpRect) const noexcept
    {
        CRect rect(*this);
        rect.InflateRect(lpRect);
        return rect;
    }
    CRect operator-(LPCRECT lpRect) const noexcept
    {
        CRect rect(*this);
        rect.DeflateRect(lpRect);
        return rect;
    }
    CRect operator&(const RECT& rect2) const noexcept
    {
        // The call's BOOL is not passed on; a caller tests the returned rectangle with IsRectEmpty
        // instead.
        CRect rect;
        ::IntersectRect(&rect, this, &rect2);
        return rect;
    }
    CRect operator|(const RECT& rect2) const noexcept
    {
        CRect rect;
        ::UnionRect(&rect, this, &rect2);
        return rect;
    }
};

// The casts in TopLeft and BottomRight, and passing these objects as plain structs, need identical
// sizes. A data member or virtual method added to one of the classes would fail here.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) &&
              sizeof(CRect) == sizeof(RECT));

inline CPoint CSize::operator+(POINT point) const noexcept
{
    return CPoint(cx + point.x, cy + point.y);
}
inline CPoint CSize::operator-(POINT point) const noexcept
{
    return CPoint(cx - point.x, cy - point.y);
}
inline CRect CSize::operator+(const RECT* lpRect) const noexcept
{
    // Copies *lpRect, then uses CRect's own operator, so the result is moved and not resized: {0,
    // 0, 10, 10} with size (5, 5) gives {5, 5, 15, 15}. lpRect must not be null.
    return CRect(lpRect) + *this;
}
inline CRect CSize::operator-(const RECT* lpRect) const noexcept
{
    // Despite the operand order, this is the rectangle moved back by the size.
    return CRect(lpRect) - *this;
}
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept
{
    return CRect(lpRect) + *this;
}
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept
{
    // As for CSize: the copied rectangle moves by the negated point.
    return CRect(lpRect) - *this;
}
