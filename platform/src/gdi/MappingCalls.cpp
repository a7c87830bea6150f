// Mapping calls: mapping modes, window and viewport origins and extents, world transforms.

#include "DcAccess.h"
#include "DeviceContext.h"

#include <platform/gdidc.h>

#include <utility>

using namespace platform::gdi;

namespace {

// Both types treat a point as a row vector (x' = m11*x + m21*y + dx), so the members map straight
// across and products keep their order.
QTransform FromXform(const XFORM& x)
{
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

// QTransform holds doubles and XFORM floats, so a transform read back may differ slightly from the
// one in the DC.
XFORM ToXform(const QTransform& t)
{
    return XFORM{static_cast<FLOAT>(t.m11()), static_cast<FLOAT>(t.m12()), static_cast<FLOAT>(t.m21()),
                 static_cast<FLOAT>(t.m22()), static_cast<FLOAT>(t.dx()),  static_cast<FLOAT>(t.dy())};
}

// A logical rectangle as device pixels (a polygon when the transform turns it).

} // namespace

// Returns the previous mode. 0 means failure, for an unknown DC or a mode outside MM_TEXT to
// MM_ANISOTROPIC, and leaves the DC as it was.
int SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = dc->State().mapMode;
    dc->State().mapMode = mode;
    // MM_ANISOTROPIC keeps the extents the previous mode left, as a starting point for the caller.
    // The new mode is stored first because the reset takes no argument and can learn it just from
    // the state.
    if (mode != MM_ANISOTROPIC)
        dc->ResetExtentsForMode();
    return previous;
}
int GetMapMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.mapMode; });
}

namespace {

// Serves window and viewport origins alike through the member pointer. From origin (10,20), a
// relative call with (5,-5) reports (10,20) as previous and stores (15,15); an absolute call
// stores (5,-5).
BOOL SetOrigin(HDC hdc, QPoint DcState::*member, int x, int y, LPPOINT previous, bool relative)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        QPoint& origin = s.*member;
        // Must come before the assignment, because origin refers to the stored value itself.
        if (previous)
            *previous = POINT{origin.x(), origin.y()};
        origin = relative ? origin + QPoint(x, y) : QPoint(x, y);
        return TRUE;
    });
}

BOOL GetOrigin(HDC hdc, QPoint DcState::*member, LPPOINT origin)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        if (!origin)
            return FALSE;
        *origin = POINT{(s.*member).x(), (s.*member).y()};
        return TRUE;
    });
}

// Shared by the window and viewport extents. The previous extent is written before the mode and
// zero checks, so the caller gets it even when nothing changes or the call returns FALSE.
BOOL SetExtent(HDC hdc, QSize DcState::*member, int x, int y, LPSIZE previous)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    QSize& extent = dc->State().*member;
    if (previous)
        *previous = SIZE{extent.width(), extent.height()};
    const int mode = dc->State().mapMode;
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return TRUE; // fixed by the mapping mode
    // A zero extent would make the page scale zero or a division by zero. Negative extents are
    // accepted and flip the axis.
    if (x == 0 || y == 0)
        return FALSE;
    extent = QSize(x, y);
    dc->ApplyIsotropic();
    return TRUE;
}

BOOL GetExtent(HDC hdc, QSize DcState::*member, LPSIZE extent)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        if (!extent)
            return FALSE;
        *extent = SIZE{(s.*member).width(), (s.*member).height()};
        return TRUE;
    });
}

// Multiplies before dividing, in 64 bits, so that the product does not overflow an int and small
// ratios survive: 200 * 3 / 4 gives 150, while 3 / 4 first would give 0. A result that truncates
// to 0, such as 1 * 1 / 2, is refused by SetExtent in the two scalable modes.
BOOL ScaleExtent(HDC hdc, QSize DcState::*member, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    const QSize extent = dc->State().*member;
    return SetExtent(hdc, member, static_cast<int>(static_cast<long long>(extent.width()) * xNum / xDenom),
                     static_cast<int>(static_cast<long long>(extent.height()) * yNum / yDenom), previous);
}

} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetOrigin(hdc, &DcState::windowOrg, x, y, previous, false);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin)
{
    return GetOrigin(hdc, &DcState::windowOrg, origin);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    return SetOrigin(hdc, &DcState::windowOrg, dx, dy, previous, true);
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous)
{
    return SetExtent(hdc, &DcState::windowExt, x, y, previous);
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE extent)
{
    return GetExtent(hdc, &DcState::windowExt, extent);
}
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous)
{
    return ScaleExtent(hdc, &DcState::windowExt, xNum, xDenom, yNum, yDenom, previous);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return SetOrigin(hdc, &DcState::viewportOrg, x, y, previous, false);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin)
{
    return GetOrigin(hdc, &DcState::viewportOrg, origin);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous)
{
    return SetOrigin(hdc, &DcState::viewportOrg, dx, dy, previous, true);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous)
{
    return SetExtent(hdc, &DcState::viewportExt, x, y, previous);
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE extent)
{
    return GetExtent(hdc, &DcState::viewportExt, extent);
}
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous)
{
    return ScaleExtent(hdc, &DcState::viewportExt, xNum, xDenom, yNum, yDenom, previous);
}

// Converts the points in place. A null array is accepted when count is zero or less, and the call
// then succeeds without doing anything.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = dc->ToDevice(QPoint(points[i].x, points[i].y));
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    DeviceContext* dc = DcOf(hdc);
    // Without an inverse there is no way back to logical units. Checking before the loop leaves
    // the caller's points untouched on failure.
    if (!dc || (!points && count > 0) || !dc->LogicalToDevice().isInvertible())
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = dc->ToLogical(QPoint(points[i].x, points[i].y));
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

// Returns the previous graphics mode, or 0 on failure.
int SetGraphicsMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED))
        return 0;
    // A world transform belongs to GM_ADVANCED, so the caller has to reset it with MWT_IDENTITY
    // before going back to GM_COMPATIBLE.
    if (mode == GM_COMPATIBLE && !dc->State().world.isIdentity())
        return 0;
    return std::exchange(dc->State().graphicsMode, mode);
}
int GetGraphicsMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.graphicsMode; });
}

// Replaces the world transform as a whole, and just in GM_ADVANCED; ModifyWorldTransform combines
// with the current one instead.
BOOL SetWorldTransform(HDC hdc, const XFORM* xform)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !xform || dc->State().graphicsMode != GM_ADVANCED)
        return FALSE;
    const QTransform t = FromXform(*xform);
    // A singular matrix, such as one with all four eM factors zero, would leave DPtoLP nothing to
    // invert.
    if (!t.isInvertible())
        return FALSE;
    dc->State().world = t;
    return TRUE;
}

// Works in either graphics mode, unlike the calls that change the transform.
BOOL GetWorldTransform(HDC hdc, LPXFORM xform)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !xform)
        return FALSE;
    *xform = ToXform(dc->State().world);
    return TRUE;
}

// The side of the multiplication decides which transform acts first. With a world that doubles x
// and a new transform that adds 10, x = 5 becomes (5 + 10) * 2 = 30 for MWT_LEFTMULTIPLY and 5 * 2
// + 10 = 20 for MWT_RIGHTMULTIPLY.
BOOL ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || dc->State().graphicsMode != GM_ADVANCED)
        return FALSE;
    QTransform& world = dc->State().world;
    switch (mode) {
    // Ignores xform, so null is fine here.
    case MWT_IDENTITY:
        world.reset();
        return TRUE;
    case MWT_LEFTMULTIPLY:
        if (!xform)
            return FALSE;
        world = FromXform(*xform) * world; // the new transform acts first
        return TRUE;
    case MWT_RIGHTMULTIPLY:
        if (!xform)
            return FALSE;
        world = world * FromXform(*xform);
        return TRUE;
    default:
        return FALSE;
    }
}

// Needs no DC. The result acts like first followed by second, and it may be the same XFORM as
// either input, because the product is finished before it is written.
BOOL CombineTransform(LPXFORM result, const XFORM* first, const XFORM* second)
{
    if (!result || !first || !second)
        return FALSE;
    *result = ToXform(FromXform(*first) * FromXform(*second));
    return TRUE;
}
