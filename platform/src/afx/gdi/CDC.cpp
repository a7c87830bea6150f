// CDC: the two DCs, the handle map and the members over the drawing layer's calls.

#include "HandleMap.h"

#include <afx/CDC.h>
#include <platform/gdiregion.h>
#include <platform/images.h>

#include <cstdlib>
#include <vector>

using platform::afx::HandleMap;

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// Clears both handles of a wrapper that does not own its DC. The destructor deletes whatever m_hDC
// still holds, so without this step destroying a temporary wrapper would delete a DC that belongs
// to someone else.
void ReleaseTemporary(CDC* dc)
{
    dc->m_hDC = nullptr;
    dc->m_hAttribDC = nullptr;
}

// The calling thread's map of DC handles to CDC objects. Code that only looks up or removes
// entries passes false, so that no map is made just to find it empty, and has to accept a null
// result.
HandleMap<CDC>* Map(bool create)
{
    return platform::afx::ThreadHandleMap<CDC, &ReleaseTemporary>(create);
}

// Factory for wrappers around a DC that no CDC has attached. It writes the handles directly
// instead of calling Attach, because Attach would enter the wrapper in the map as the permanent
// owner.
CDC* MakeTemporary(const void* handle)
{
    auto* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = static_cast<HDC>(const_cast<void*>(handle));
    return dc;
}

// Lets callers pass an optional CDC: null turns into a null HDC instead of being dereferenced.
HDC OutputOf(const CDC* pDC)
{
    return pDC ? pDC->m_hDC : nullptr;
}

HGDIOBJ HandleOf(const CGdiObject* pObject)
{
    return pObject ? pObject->m_hObject : nullptr;
}

// The same null handling for brushes, with the conversion operator applied only to a real object.
HBRUSH BrushOf(const CBrush* pBrush)
{
    return pBrush ? static_cast<HBRUSH>(*pBrush) : nullptr;
}

// A state setter: the output DC first when it is apart, then the attribute DC, whose answer counts.
template <class Result, class Call> Result ToBoth(const CDC& dc, Result failed, Call call)
{
    // Returned unchanged when the CDC holds neither handle, so each setter passes the value its
    // own API uses for failure.
    Result result = failed;
    // The comparison keeps the call from running twice on one DC. This matters for relative
    // operations: with a shared handle, offsetting the origin by 5 must move it by 5, not by 10.
    if (dc.m_hDC && dc.m_hDC != dc.m_hAttribDC) {
        result = call(dc.m_hDC);
    }
    // Running second, this call overwrites the first result, and also any "previous" value that
    // the lambda captured by reference. With separate DCs the caller thus sees the attribute DC's
    // old state.
    if (dc.m_hAttribDC) {
        result = call(dc.m_hAttribDC);
    }
    return result;
}

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c)
{
    if (c == 0) {
        return -1;
    }
    // Widened before multiplying, since the product of two ints can exceed 32 bits: 100000 *
    // 100000 is already too large for an int.
    long long product = static_cast<long long>(a) * b;
    // The sign is set aside so that rounding works on magnitudes and goes away from zero on both
    // sides.
    const bool negative = (product < 0) != (c < 0);
    // Adding half the divisor before the integer division does the rounding: 5 * 1 / 2 gives (5 +
    // 1) / 2 = 3, and -5 * 1 / 2 gives -3.
    long long magnitude = (std::llabs(product) + std::llabs(static_cast<long long>(c)) / 2) /
                          std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

// ---- Handles ------------------------------------------------------------------------------------------

CDC::~CDC()
{
    // Detach runs as the argument, so the map entry and both members are gone before the DC itself
    // is deleted. Only the output DC is deleted; a separate attribute DC is left to its owner.
    if (m_hDC) {
        ::DeleteDC(Detach());
    }
}

// MakeTemporary supplies a wrapper when the map has none for the handle. Such a wrapper lasts only
// until the temporaries are cleared, so callers should not store the pointer.
CDC* CDC::FromHandle(HDC hDC)
{
    HandleMap<CDC>* map = Map(true);
    return map ? map->FromHandle(hDC, MakeTemporary) : nullptr;
}

void CDC::DeleteTempMap()
{
    // Asks without creating: a thread that never wrapped a DC has nothing to clear.
    if (HandleMap<CDC>* map = Map(false)) {
        map->DeleteTemporary();
    }
}

BOOL CDC::Attach(HDC hDC)
{
    // Refuses a null handle, and refuses to replace a DC already held, which would otherwise lose
    // its owner and leave a stale map entry behind.
    if (!hDC || m_hDC) {
        return FALSE;
    }
    m_hDC = hDC;
    if (HandleMap<CDC>* map = Map(true)) {
        map->SetPermanent(m_hDC, this);
    }
    // From here both members name the same DC, so ToBoth makes one call and the drawing methods
    // skip their attribute DC updates. They part only when SetAttribDC or SetOutputDC is called
    // later.
    SetAttribDC(m_hDC);
    return TRUE;
}

HDC CDC::Detach()
{
    // Kept in a local because the member is cleared below, while both the map removal and the
    // caller still need the value.
    HDC hDC = m_hDC;
    if (hDC) {
        // The entry has to go while the handle is still known. Left behind, it would lead later
        // lookups of that handle to an object that no longer holds it.
        if (HandleMap<CDC>* map = Map(false)) {
            map->RemovePermanent(hDC, this);
        }
    }
    ReleaseAttribDC();
    ReleaseOutputDC();
    return hDC;
}

// Changes only where state is read from and mirrored to. The map is not involved, and ownership
// does not pass: neither Detach nor the destructor deletes this handle, so whoever supplied it
// stays responsible for it.
void CDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
}

void CDC::SetOutputDC(HDC hDC)
{
    // The map knows an attached CDC by its output DC.
    HandleMap<CDC>* map = Map(false);
    // True only if this very object is the permanent entry. A temporary wrapper, or a CDC with no
    // output DC, is not put in the map by changing its handle.
    const bool registered = map && m_hDC && map->LookupPermanent(m_hDC) == this;
    if (registered) {
        map->RemovePermanent(m_hDC, this);
    }
    m_hDC = hDC;
    // The entry moves to the new handle. With a null handle there is no key to register, so the
    // object simply stays out of the map.
    if (registered && m_hDC) {
        map->SetPermanent(m_hDC, this);
    }
}

void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}

// Only clears the member. The map entry is not touched, which is why Detach removes it before
// calling this; SetOutputDC(nullptr) is the call that also unregisters.
void CDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // Checked before creating, because Attach would refuse the new DC and nobody would then hold
    // it.
    if (m_hDC) {
        return FALSE;
    }
    HDC hDC = ::CreateCompatibleDC(OutputOf(pDC));
    if (!hDC) {
        return FALSE;
    }
    return Attach(hDC);
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) {
        return FALSE;
    }
    // Detach empties the object first, so the destructor will not delete the same DC again, even
    // if this call reports failure.
    return ::DeleteDC(Detach());
}

CBrush* CDC::GetHalftoneBrush()
{
    // Built on the first call and shared by all later ones, so callers must not delete the brush.
    // The bitmap is needed only while the pattern brush is being created and is released straight
    // after.
    static CBrush* brush = [] {
        auto* made = new CBrush; // never deleted: it outlives every DC that may still hold it
        WORD pattern[8];
        for (int i = 0; i < 8; ++i) {
            // Even rows get 0x5555 and odd rows 0xAAAA, whose set bits are shifted by one.
            // Together they form a checkerboard with every second pixel set. One WORD per row is
            // used because the rows of such a bitmap are aligned to 16 bits, though only 8 pixels
            // are wide.
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        }
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        if (bitmap) {
            // Not through Attach: a process-wide brush belongs to no thread's handle map.
            made->m_hObject = reinterpret_cast<HGDIOBJ>(::CreatePatternBrush(bitmap));
            ::DeleteObject(bitmap);
        }
        return made;
    }();
    return brush;
}

// ---- State --------------------------------------------------------------------------------------------

int CDC::SaveDC()
{
    // Stays 0, the API's failure value, when there is no attribute DC to save and no separate
    // output DC is saved.
    int level = 0;
    if (m_hAttribDC) {
        level = ::SaveDC(m_hAttribDC);
    }
    if (m_hDC && m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0) {
        level = -1; // the two stacks may be at different levels: only "the last" restores both
    }
    return level;
}

// Accepts a level from SaveDC, including the -1 it returns for separate DCs, which makes each DC
// go back to its own latest save.
BOOL CDC::RestoreDC(int nSavedDC)
{
    BOOL restored = TRUE;
    if (m_hDC && m_hDC != m_hAttribDC) {
        restored = ::RestoreDC(m_hDC, nSavedDC);
    }
    if (m_hAttribDC) {
        // The call stands left of && so that it runs even if the output DC failed; the other way
        // round, a failure there would leave the attribute DC unrestored. The result is TRUE only
        // if neither call failed.
        restored = ::RestoreDC(m_hAttribDC, nSavedDC) && restored;
    }
    return restored;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    // Questions about the device go to the attribute DC, as do most of the state getters below.
    // Drawing goes to the output DC.
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

DWORD CDC::SetLayout(DWORD dwLayout)
{
    // GDI_ERROR is the failure value here because 0 is a valid layout, the plain left-to-right
    // one.
    return ToBoth(*this, static_cast<DWORD>(GDI_ERROR), [&](HDC h) { return ::SetLayout(h, dwLayout); });
}

DWORD CDC::GetLayout() const
{
    return ::GetLayout(m_hAttribDC);
}

// ---- Objects ------------------------------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (!hObject) {
        return nullptr;
    }
    // A bitmap can be selected into one DC only: the output DC.
    if (::GetObjectType(hObject) == OBJ_BITMAP) {
        // The attribute DC is not given the bitmap, so the previous object returned here comes
        // from the output DC.
        return m_hDC ? ::SelectObject(m_hDC, hObject) : nullptr;
    }
    // Pens, brushes and fonts go into both DCs, so that text measured on the attribute DC uses the
    // same font that the output DC draws with.
    return ToBoth(*this, HGDIOBJ{}, [&](HDC h) { return ::SelectObject(h, hObject); });
}

// Common path of the typed overloads. It unwraps the object, treats regions apart, lets the handle
// overload do the selecting and wraps the previous handle again. A null object, or one without a
// handle, selects nothing and returns null.
CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    HGDIOBJ hObject = HandleOf(pObject);
    if (!hObject) {
        return nullptr;
    }
    // A region becomes the clip region and has no previous object.
    if (::GetObjectType(hObject) == OBJ_REGION) {
        auto region = reinterpret_cast<HRGN>(hObject);
        // The region type that SelectClipRgn reports is dropped, since this overload can return
        // only an object pointer. Callers that need it use the CRgn overload.
        ToBoth(*this, static_cast<int>(ERROR), [&](HDC h) { return ::SelectClipRgn(h, region); });
        return nullptr;
    }
    return CGdiObject::FromHandle(SelectObject(hObject));
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // The cast to CGdiObject* picks the general overload; without it this method would call
    // itself. The downcast gives null when the previous object's wrapper is not a CPen.
    return DYNAMIC_DOWNCAST(CPen, SelectObject(static_cast<CGdiObject*>(pPen)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return DYNAMIC_DOWNCAST(CBrush, SelectObject(static_cast<CGdiObject*>(pBrush)));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return DYNAMIC_DOWNCAST(CFont, SelectObject(static_cast<CGdiObject*>(pFont)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return DYNAMIC_DOWNCAST(CBitmap, SelectObject(static_cast<CGdiObject*>(pBitmap)));
}

// Returns the kind of the resulting clip region rather than an object, unlike the other overloads.
int CDC::SelectObject(CRgn* pRgn)
{
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    // Uses the handle overload, so a stock object reaches both DCs. The previous object comes back
    // as a wrapper that may be temporary.
    return hObject ? CGdiObject::FromHandle(SelectObject(hObject)) : nullptr;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    // The lambda below dereferences pPalette, so null has to be turned away first.
    if (!pPalette) {
        return nullptr;
    }
    HPALETTE previous =
        ToBoth(*this, HPALETTE{}, [&](HDC h) { return ::SelectPalette(h, *pPalette, bForceBackground); });
    return CPalette::FromHandle(previous);
}

UINT CDC::RealizePalette()
{
    // Works on the output DC alone, since that is where the colours are shown.
    return ::RealizePalette(m_hDC);
}

CPen* CDC::GetCurrentPen() const
{
    // The GetCurrent methods ask the output DC. For bitmaps this is essential, because
    // SelectObject never puts one into a separate attribute DC.
    return CPen::FromHandle(reinterpret_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle(reinterpret_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
}

// ---- Colours and modes --------------------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    // CLR_INVALID marks failure because 0 is a real colour, black.
    return ToBoth(*this, static_cast<COLORREF>(CLR_INVALID),
                  [&](HDC h) { return ::SetTextColor(h, crColor); });
}

COLORREF CDC::GetTextColor() const
{
    // Reads the attribute DC, the same one whose old value SetTextColor returns, so a getter and
    // its setter agree even when the DCs differ.
    return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return ToBoth(*this, static_cast<COLORREF>(CLR_INVALID), [&](HDC h) { return ::SetBkColor(h, crColor); });
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}

int CDC::SetBkMode(int nBkMode)
{
    // 0 can mean failure here because the valid background modes start at 1.
    return ToBoth(*this, 0, [&](HDC h) { return ::SetBkMode(h, nBkMode); });
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

int CDC::SetROP2(int nDrawMode)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetROP2(h, nDrawMode); });
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hAttribDC);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetStretchBltMode(h, nStretchMode); });
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetPolyFillMode(h, nPolyFillMode); });
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetArcDirection(int nArcDirection)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetArcDirection(h, nArcDirection); });
}

int CDC::GetArcDirection() const
{
    return ::GetArcDirection(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    // Here 0 is a valid setting, left and top alignment, so failure needs GDI_ERROR.
    return ToBoth(*this, static_cast<UINT>(GDI_ERROR), [&](HDC h) { return ::SetTextAlign(h, nFlags); });
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetTextCharacterExtra(h, nCharExtra); });
}

int CDC::GetTextCharacterExtra() const
{
    return ::GetTextCharacterExtra(m_hAttribDC);
}

COLORREF CDC::SetDCBrushColor(COLORREF crColor)
{
    return ToBoth(*this, static_cast<COLORREF>(CLR_INVALID),
                  [&](HDC h) { return ::SetDCBrushColor(h, crColor); });
}

COLORREF CDC::GetDCBrushColor() const
{
    return ::GetDCBrushColor(m_hAttribDC);
}

COLORREF CDC::SetDCPenColor(COLORREF crColor)
{
    return ToBoth(*this, static_cast<COLORREF>(CLR_INVALID),
                  [&](HDC h) { return ::SetDCPenColor(h, crColor); });
}

COLORREF CDC::GetDCPenColor() const
{
    return ::GetDCPenColor(m_hAttribDC);
}

// Goes to the output DC alone, since the origin only shifts brush patterns as they are painted.
// GetBrushOrg reads the same DC, so the pair stays consistent.
CPoint CDC::SetBrushOrg(int x, int y)
{
    CPoint previous;
    ::SetBrushOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

CPoint CDC::GetBrushOrg() const
{
    CPoint origin;
    ::GetBrushOrgEx(m_hDC, &origin);
    return origin;
}

// Answers from the attribute DC. It is right only because MoveTo, LineTo and the other methods
// that move the position also update that DC.
CPoint CDC::GetCurrentPosition() const
{
    CPoint position;
    ::GetCurrentPositionEx(m_hAttribDC, &position);
    return position;
}

// ---- Mapping ------------------------------------------------------------------------------------------

int CDC::SetMapMode(int nMapMode)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetMapMode(h, nMapMode); });
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint previous;
    // Both calls write to the same variable, so with separate DCs the origin returned is the
    // attribute DC's. The other origin and extent setters work the same way.
    ToBoth(*this, FALSE, [&](HDC h) { return ::SetViewportOrgEx(h, x, y, &previous); });
    return previous;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    CPoint previous;
    // A relative change: each DC moves from its own current origin, so two DCs that started apart
    // stay apart.
    ToBoth(*this, FALSE, [&](HDC h) { return ::OffsetViewportOrgEx(h, nWidth, nHeight, &previous); });
    return previous;
}

CPoint CDC::GetViewportOrg() const
{
    CPoint origin;
    ::GetViewportOrgEx(m_hAttribDC, &origin);
    return origin;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize previous;
    ToBoth(*this, FALSE, [&](HDC h) { return ::SetViewportExtEx(h, cx, cy, &previous); });
    return previous;
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    CSize previous;
    ToBoth(*this, FALSE,
           [&](HDC h) { return ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, &previous); });
    return previous;
}

CSize CDC::GetViewportExt() const
{
    CSize extent;
    ::GetViewportExtEx(m_hAttribDC, &extent);
    return extent;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint previous;
    ToBoth(*this, FALSE, [&](HDC h) { return ::SetWindowOrgEx(h, x, y, &previous); });
    return previous;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    CPoint previous;
    ToBoth(*this, FALSE, [&](HDC h) { return ::OffsetWindowOrgEx(h, nWidth, nHeight, &previous); });
    return previous;
}

CPoint CDC::GetWindowOrg() const
{
    CPoint origin;
    ::GetWindowOrgEx(m_hAttribDC, &origin);
    return origin;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize previous;
    ToBoth(*this, FALSE, [&](HDC h) { return ::SetWindowExtEx(h, cx, cy, &previous); });
    return previous;
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    CSize previous;
    ToBoth(*this, FALSE, [&](HDC h) { return ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, &previous); });
    return previous;
}

CSize CDC::GetWindowExt() const
{
    CSize extent;
    ::GetWindowExtEx(m_hAttribDC, &extent);
    return extent;
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}

// Treats the rectangle as two points, left/top and right/bottom, which works because RECT is laid
// out as four LONGs in that order. In a mapping where y grows upwards the result can have top
// greater than bottom; it is not normalized here.
void CDC::DPtoLP(LPRECT lpRect) const
{
    ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// A size has no position, so only the ratio of the window extent to the viewport extent counts and
// the origins play no part.
void CDC::DPtoLP(LPSIZE lpSize) const
{
    const CSize window = GetWindowExt();
    const CSize viewport = GetViewportExt();
    // With a window extent of 100 and a viewport extent of 200, 10 device units become 10 * 100 /
    // 200 = 5 logical units. The absolute extents keep the sign of the size even when an axis is
    // flipped.
    lpSize->cx = MulDiv(lpSize->cx, std::abs(window.cx), std::abs(viewport.cx));
    lpSize->cy = MulDiv(lpSize->cy, std::abs(window.cy), std::abs(viewport.cy));
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}

// Maps the two corners in place, as the DPtoLP overload for rectangles does in the other
// direction.
void CDC::LPtoDP(LPRECT lpRect) const
{
    ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    const CSize window = GetWindowExt();
    const CSize viewport = GetViewportExt();
    // The inverse ratio of DPtoLP: with the same extents of 100 and 200, 5 logical units become 10
    // device units. Because of rounding, a round trip need not return exactly the starting value.
    lpSize->cx = MulDiv(lpSize->cx, std::abs(viewport.cx), std::abs(window.cx));
    lpSize->cy = MulDiv(lpSize->cy, std::abs(viewport.cy), std::abs(window.cy));
}

int CDC::SetGraphicsMode(int iMode)
{
    return ToBoth(*this, 0, [&](HDC h) { return ::SetGraphicsMode(h, iMode); });
}

int CDC::GetGraphicsMode() const
{
    return ::GetGraphicsMode(m_hAttribDC);
}

// The DCs must be in advanced graphics mode first, through SetGraphicsMode, or the API refuses a
// world transform.
BOOL CDC::SetWorldTransform(const XFORM* pXform)
{
    return ToBoth(*this, FALSE, [&](HDC h) { return ::SetWorldTransform(h, pXform); });
}

BOOL CDC::ModifyWorldTransform(const XFORM* pXform, DWORD iMode)
{
    return ToBoth(*this, FALSE, [&](HDC h) { return ::ModifyWorldTransform(h, pXform, iMode); });
}

BOOL CDC::GetWorldTransform(XFORM* pXform) const
{
    return ::GetWorldTransform(m_hAttribDC, pXform);
}

// ---- Clipping -----------------------------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A null CRgn is meaningful: it removes the clip region, so the whole surface can be drawn on
    // again.
    HRGN region = pRgn ? static_cast<HRGN>(*pRgn) : nullptr;
    return ToBoth(*this, static_cast<int>(ERROR), [&](HDC h) { return ::SelectClipRgn(h, region); });
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // Here a null region is accepted only with RGN_COPY, where it resets the clipping; the
    // combining modes need a real one.
    HRGN region = pRgn ? static_cast<HRGN>(*pRgn) : nullptr;
    return ToBoth(*this, static_cast<int>(ERROR),
                  [&](HDC h) { return ::ExtSelectClipRgn(h, region, nMode); });
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    // The coordinates are logical, and each DC maps them by its own settings. The returned region
    // kind is the attribute DC's if there is one.
    return ToBoth(*this, static_cast<int>(ERROR),
                  [&](HDC h) { return ::IntersectClipRect(h, x1, y1, x2, y2); });
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    return ToBoth(*this, static_cast<int>(ERROR),
                  [&](HDC h) { return ::ExcludeClipRect(h, x1, y1, x2, y2); });
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::OffsetClipRgn(int x, int y)
{
    return ToBoth(*this, static_cast<int>(ERROR), [&](HDC h) { return ::OffsetClipRgn(h, x, y); });
}

int CDC::OffsetClipRgn(SIZE size)
{
    return OffsetClipRgn(size.cx, size.cy);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    // Clip queries go to the output DC, because its clip region decides what actually gets
    // painted.
    return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::PtVisible(POINT point) const
{
    return PtVisible(point.x, point.y);
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    return ::RectVisible(m_hDC, lpRect);
}

// ---- Lines and shapes ---------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    CPoint previous;
    // The position moves in both DCs, which keeps GetCurrentPosition correct and gives LineTo its
    // starting point on the output DC.
    ToBoth(*this, FALSE, [&](HDC h) { return ::MoveToEx(h, x, y, &previous); });
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC's current position follows the line.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    }
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
               ptEnd.y);
}

// Draws from the current position to the start of the arc and along it, then leaves the position
// at the arc's end.
BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const BOOL drawn = ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        // The end point lies on the ellipse and is computed by the drawing call, since x4, y4
        // gives only a direction. It is therefore read back from the output DC and copied over.
        POINT position;
        ::GetCurrentPositionEx(m_hDC, &position);
        ::MoveToEx(m_hAttribDC, position.x, position.y, nullptr);
    }
    return drawn;
}

BOOL CDC::ArcTo(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return ArcTo(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                 ptEnd.y);
}

BOOL CDC::AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle)
{
    const BOOL drawn = ::AngleArc(m_hDC, x, y, static_cast<DWORD>(nRadius), fStartAngle, fSweepAngle);
    // As in ArcTo, the final position follows from the angles and the radius, so it is taken from
    // the output DC rather than worked out again.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        POINT position;
        ::GetCurrentPositionEx(m_hDC, &position);
        ::MoveToEx(m_hAttribDC, position.x, position.y, nullptr);
    }
    return drawn;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    return ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
    const BOOL drawn = ::PolylineTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    // The line ends at the last point, so no query is needed. The count is tested because nCount -
    // 1 would otherwise index before the array.
    if (drawn && nCount > 0 && m_hAttribDC && m_hAttribDC != m_hDC) {
        ::MoveToEx(m_hAttribDC, lpPoints[nCount - 1].x, lpPoints[nCount - 1].y, nullptr);
    }
    return drawn;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    // The counts array splits one flat list of points: counts of 3 and 2 take the first three
    // points for one line and the next two for another. lpPoints must hold at least their sum.
    return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, static_cast<DWORD>(nCount));
}

BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount)
{
    return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount));
}

BOOL CDC::PolyBezierTo(const POINT* lpPoints, int nCount)
{
    const BOOL drawn = ::PolyBezierTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    // The array ends with the end point of the last curve, not with a control point, so its last
    // element is the new position.
    if (drawn && nCount > 0 && m_hAttribDC && m_hAttribDC != m_hDC) {
        ::MoveToEx(m_hAttribDC, lpPoints[nCount - 1].x, lpPoints[nCount - 1].y, nullptr);
    }
    return drawn;
}

BOOL CDC::PolyDraw(const POINT* lpPoints, const BYTE* lpTypes, int nCount)
{
    const BOOL drawn = ::PolyDraw(m_hDC, lpPoints, lpTypes, nCount);
    // The last entry need not be the final position, since the type bytes can also close a figure,
    // so the position is read back instead of taken from lpPoints.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        POINT position;
        ::GetCurrentPositionEx(m_hDC, &position);
        ::MoveToEx(m_hAttribDC, position.x, position.y, nullptr);
    }
    return drawn;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return Pie(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
               ptEnd.y);
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Chord(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return Chord(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                 ptEnd.y);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    return ::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    // Each count describes one closed polygon. Where they overlap, the polygon fill mode decides
    // which areas are filled.
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

// ---- Fills, frames and the flat-3D helpers ------------------------------------------------------------

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, BrushOf(pBrush));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, BrushOf(pBrush));
}

void CDC::InvertRect(LPCRECT lpRect)
{
    ::InvertRect(m_hDC, lpRect);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    // The region is dereferenced for its handle, so a null one gives FALSE; a null brush is passed
    // on as a null handle.
    return pRgn ? ::FillRgn(m_hDC, *pRgn, BrushOf(pBrush)) : FALSE;
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    return pRgn ? ::FrameRgn(m_hDC, *pRgn, BrushOf(pBrush), nWidth, nHeight) : FALSE;
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    return pRgn ? ::InvertRgn(m_hDC, *pRgn) : FALSE;
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    return pRgn ? ::PaintRgn(m_hDC, *pRgn) : FALSE;
}

// Fills with the background colour by drawing an empty opaque text, so no brush has to be created,
// selected and deleted.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!lpRect) {
        return;
    }
    // A copy, so that normalizing does not change the caller's rectangle. Normalizing is needed
    // because Draw3dRect passes widths and heights of -1.
    CRect rect(lpRect);
    rect.NormalizeRect();
    const COLORREF previous = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    // Puts the old background colour back so the fill leaves no trace in the DC's state. After a
    // failed SetBkColor there is no valid colour to restore.
    if (previous != CLR_INVALID) {
        ::SetBkColor(m_hDC, previous);
    }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // A negative cx or cy extends to the left or upwards: x = 40 with cx = -1 covers column 39
    // once normalized.
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               clrTopLeft, clrBottomRight);
}

// Draws a frame one unit thick inside the rectangle, as four solid strips. The interior is not
// touched.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left strips stop one unit short, leaving the top right and bottom left corners
    // to the other colour. For x = 10, y = 20, cx = 30, cy = 40 the top strip covers x 10 to 38
    // and the left one y 20 to 58.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // The negative width places the strip just inside the edge: in the same example it covers
    // column 39, and the bottom strip below covers row 59. Both run the full length and meet in
    // the bottom right corner.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

// Moves a drag frame: erases the one drawn last and draws the new one, both by inversion. The
// caller must pass back the rectangle, size and brush of the previous call, or parts of the old
// frame stay on screen. A null lpRectLast means that nothing has been drawn yet.
void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    if (!lpRect || !m_hDC) {
        return;
    }
    if (!pBrush) {
        pBrush = GetHalftoneBrush();
    }
    // Without a brush of its own the old frame is taken to have been drawn with the current one,
    // which leads to the single combined update below.
    if (!pBrushLast) {
        pBrushLast = pBrush;
    }

    // The frame between a rectangle and the same one shrunk by the frame's size, as a region. Regions
    // are device coordinates, so the rectangles are mapped first.
    auto frameRegion = [this](LPCRECT outer, SIZE thickness, CRgn& frame) {
        CRect inside(outer);
        // For a rectangle 0,0,100,50 and a size of 2,2 the inner one becomes 2,2,98,48.
        inside.InflateRect(-thickness.cx, -thickness.cy);
        // Keeps the inner rectangle within the outer one. If the frame is thicker than the
        // rectangle allows, the inner one comes out empty and the whole rectangle counts as frame.
        inside.IntersectRect(inside, outer);
        CRect outside(outer);
        ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(static_cast<LPRECT>(outside)), 2);
        ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(static_cast<LPRECT>(inside)), 2);
        // Mapping can swap the edges when an axis is flipped, so both are put in order before
        // regions are made from them.
        outside.NormalizeRect();
        inside.NormalizeRect();
        CRgn outsideRegion, insideRegion;
        outsideRegion.CreateRectRgnIndirect(outside);
        insideRegion.CreateRectRgnIndirect(inside);
        // The inner region lies inside the outer one, so XOR leaves just the border between them.
        frame.CombineRgn(&outsideRegion, &insideRegion, RGN_XOR);
    };
    // Inverts the pixels of `region` (within the DC's own clipping) with the brush's pattern.
    auto invert = [this](CRgn& region, CBrush* brush) {
        // The clip region and the selected brush are changed below; restoring this level undoes
        // both at once, on every path.
        const int saved = ::SaveDC(m_hDC);
        // RGN_AND narrows the clipping already in force, so the frame cannot spill outside what
        // the caller allowed.
        const int kind = ::ExtSelectClipRgn(m_hDC, region, RGN_AND);
        // With nothing visible, or after an error, there is nothing to paint, and the code goes
        // straight to the restore.
        if (kind != NULLREGION && kind != ERROR) {
            CRect box;
            ::GetClipBox(m_hDC, &box);
            ::SelectObject(m_hDC, static_cast<HBRUSH>(*brush));
            ::PatBlt(m_hDC, box.left, box.top, box.Width(), box.Height(), PATINVERT);
        }
        ::RestoreDC(m_hDC, saved);
    };

    CRgn current;
    frameRegion(lpRect, size, current);
    if (!lpRectLast) {
        // First frame of a drag: there is no old one to erase.
        invert(current, pBrush);
        return;
    }
    CRgn last;
    frameRegion(lpRectLast, sizeLast, last);
    if (pBrush->m_hObject == pBrushLast->m_hObject) {
        // Inverting twice restores: only the pixels in one frame but not both change.
        CRgn update;
        // If the frame has not moved, the two regions cancel out, the update is empty and nothing
        // is painted. Pixels shared by both frames are left alone, which avoids flicker.
        update.CombineRgn(&last, &current, RGN_XOR);
        invert(update, pBrush);
    } else {
        // With different brushes the shared pixels do change, so the old frame is undone with the
        // brush that drew it before the new one goes on.
        invert(last, pBrushLast);
        invert(current, pBrush);
    }
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
    // The bitmap handle travels in the data argument, and DST_BITMAP tells the API how to read it.
    // The caller's nFlags should therefore carry only the state bits, not another image type.
    return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx,
                       size.cy, nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, pBitmap ? static_cast<HBITMAP>(*pBitmap) : nullptr, nFlags, BrushOf(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx,
                       size.cy, nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, hIcon, nFlags, BrushOf(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush)
{
    // The text length goes into the WPARAM, where 0 means that the string is null-terminated.
    // DST_PREFIXTEXT makes an ampersand underline the next character, while DST_TEXT draws it as
    // it is.
    return ::DrawState(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText),
                       static_cast<WPARAM>(nTextLen), pt.x, pt.y, size.cx, size.cy,
                       nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush)
{
    return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, BrushOf(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, HBRUSH hBrush)
{
    // For a complex image the API calls lpDrawProc to do the drawing and hands it lData unchanged.
    return ::DrawState(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy,
                       nFlags | DST_COMPLEX);
}

BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags,
                    CBrush* pBrush)
{
    return DrawState(pt, size, lpDrawProc, lData, nFlags, BrushOf(pBrush));
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::DrawIcon(POINT point, HICON hIcon)
{
    return DrawIcon(point.x, point.y, hIcon);
}

// ---- Pixels and block transfers -----------------------------------------------------------------------

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}

COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
    return SetPixel(point.x, point.y, crColor);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    return ::SetPixelV(m_hDC, x, y, crColor);
}

BOOL CDC::SetPixelV(POINT point, COLORREF crColor)
{
    return SetPixelV(point.x, point.y, crColor);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // Pixels are read from the source's output DC, the one that holds its bitmap. A null source
    // suits raster operations that use no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, OutputOf(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, OutputOf(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight,
                        dwRop);
}

BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop)
{
    return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, OutputOf(pSrcDC), xSrc, ySrc, maskBitmap, xMask, yMask,
                     dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                         int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, OutputOf(pSrcDC), xSrc, ySrc,
                            nSrcWidth, nSrcHeight, clrTransparent);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, OutputOf(pSrcDC), xSrc, ySrc, nSrcWidth,
                        nSrcHeight, blend);
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
{
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// ---- Paths --------------------------------------------------------------------------------------------

BOOL CDC::BeginPath()
{
    // Paths are built and used on the output DC only, since that is the DC the drawing calls
    // record into. BeginPath and EndPath must enclose those calls before the path can be stroked,
    // filled or made into a clip.
    return ::BeginPath(m_hDC);
}

BOOL CDC::EndPath()
{
    return ::EndPath(m_hDC);
}

BOOL CDC::AbortPath()
{
    return ::AbortPath(m_hDC);
}

BOOL CDC::CloseFigure()
{
    return ::CloseFigure(m_hDC);
}

BOOL CDC::StrokePath()
{
    return ::StrokePath(m_hDC);
}

BOOL CDC::FillPath()
{
    return ::FillPath(m_hDC);
}

BOOL CDC::StrokeAndFillPath()
{
    return ::StrokeAndFillPath(m_hDC);
}

BOOL CDC::FlattenPath()
{
    return ::FlattenPath(m_hDC);
}

BOOL CDC::WidenPath()
{
    return ::WidenPath(m_hDC);
}

BOOL CDC::SelectClipPath(int nMode)
{
    // The path belongs to the output DC; the attribute DC gets the same clip as a region.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        // Converting uses up the path, so the one region has to serve both DCs. It is in device
        // coordinates, as ExtSelectClipRgn expects.
        HRGN region = ::PathToRegion(m_hDC);
        // Without a finished path no region comes back, and neither DC's clipping has been changed
        // yet.
        if (!region) {
            return FALSE;
        }
        ::ExtSelectClipRgn(m_hAttribDC, region, nMode);
        // Only the output DC's outcome is reported. Each DC keeps its own copy of the region, so
        // it can be deleted right after.
        const BOOL selected = ::ExtSelectClipRgn(m_hDC, region, nMode) != ERROR;
        ::DeleteObject(region);
        return selected;
    }
    // With a single DC the API can use the path directly, with no region in between.
    return ::SelectClipPath(m_hDC, nMode);
}

int CDC::GetPath(LPPOINT lpPoints, LPBYTE lpTypes, int nCount) const
{
    return ::GetPath(m_hDC, lpPoints, lpTypes, nCount);
}

// ---- Text ---------------------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    // Passes the stored length, so characters after an embedded null are included.
    return TextOut(x, y, str.GetString(), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()),
                      lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin)
{
    const LONG extent =
        ::TabbedTextOut(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // The API packs the height into the high word and the width into the low word: 0x00140064
    // means 100 wide and 20 high. Each is limited to 16 bits.
    return CSize(LOWORD(extent), HIWORD(extent));
}

CSize CDC::TabbedTextOut(int x, int y, const CString& str, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin)
{
    return TabbedTextOut(x, y, str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions,
                         nTabOrigin);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    // DT_MODIFYSTRING would let the call write its shortened text into the buffer, which here
    // belongs to a const CString, so the flag is removed.
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat & ~static_cast<UINT>(DT_MODIFYSTRING));
}

int CDC::DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
    return ::DrawTextEx(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}

int CDC::DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
    // A copy, since the call takes a writable buffer.
    std::vector<wchar_t> text(str.GetString(), str.GetString() + str.GetLength() + 1);
    // The copy includes the terminator, but the length passed does not. The flag is removed here
    // too, since changes to the copy would never reach the caller.
    return DrawTextEx(text.data(), str.GetLength(), lpRect, nFormat & ~static_cast<UINT>(DT_MODIFYSTRING),
                      lpDTParams);
}

// Measures with the attribute DC, so layout follows the device whose metrics count.
// GetOutputTextExtent gives the size on the DC that is drawn to; the two can differ when the DCs
// do.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    CSize size;
    ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
{
    CSize size;
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions,
                               LPINT lpnTabStopPositions) const
{
    // Same packing as in TabbedTextOut, with the width in the low word and the height in the high
    // word.
    const DWORD extent =
        ::GetTabbedTextExtent(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
    return CSize(LOWORD(extent), HIWORD(extent));
}

CSize CDC::GetTabbedTextExtent(const CString& str, int nTabPositions, LPINT lpnTabStopPositions) const
{
    return GetTabbedTextExtent(str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions);
}

CSize CDC::GetOutputTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions,
                                     LPINT lpnTabStopPositions) const
{
    // The output DC's version, for tab layout that has to match what TabbedTextOut draws there.
    const DWORD extent = ::GetTabbedTextExtent(m_hDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
    return CSize(LOWORD(extent), HIWORD(extent));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetrics(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    // Describes the font as it is in the output DC, whereas GetTextMetrics answers for the
    // attribute DC.
    return ::GetTextMetrics(m_hDC, lpMetrics);
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    return ::GetTextFace(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const
{
    // LF_FACESIZE counts the terminator as well. Zeroing the buffer means that rString becomes
    // empty if the call writes nothing.
    wchar_t face[LF_FACESIZE] = {};
    const int length = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return length;
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    // Both ends of the range are included, so lpBuffer needs nLastChar - nFirstChar + 1 entries:
    // 26 for 'A' to 'Z'.
    return ::GetCharWidth(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    return ::GetCharWidth(m_hDC, nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::GetCharABCWidths(UINT nFirstChar, UINT nLastChar, ABC* lpabc) const
{
    // Needs one ABC entry per character of the inclusive range, and measures on the attribute DC.
    return ::GetCharABCWidths(m_hAttribDC, nFirstChar, nLastChar, lpabc);
}
