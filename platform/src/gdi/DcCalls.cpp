// Device context calls: creation, state, colours and modes, mapping, world transforms, clipping.

#include "DeviceContext.h"
#include "GdiRegion.h"

#include <platform/gdidc.h>
#include <platform/gdiregion.h>
#include <platform/sysmetrics.h>

#include <QPolygon>

#include <cmath>
#include <utility>

using namespace platform::gdi;

namespace {

template <class T, class Setter> T Exchange(HDC hdc, T failure, Setter&& set)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return failure;
    return set(dc->State());
}

QTransform FromXform(const XFORM& x)
{
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

XFORM ToXform(const QTransform& t)
{
    return XFORM{static_cast<FLOAT>(t.m11()), static_cast<FLOAT>(t.m12()), static_cast<FLOAT>(t.m21()),
                 static_cast<FLOAT>(t.m22()), static_cast<FLOAT>(t.dx()),  static_cast<FLOAT>(t.dy())};
}

// A logical rectangle as device pixels (a polygon when the transform turns it).
QRegion LogicalRectRegion(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    QRect device;
    if (dc.ToDeviceRect(RECT{left, top, right, bottom}, device))
        return device.isValid() ? QRegion(device) : QRegion();
    const QPolygonF polygon =
        dc.LogicalToDevice().map(QPolygonF(QRectF(left, top, right - left, bottom - top)));
    return QRegion(polygon.toPolygon());
}

int ClipKind(DeviceContext* dc)
{
    dc->ClipChanged();
    return RegionKind(dc->EffectiveClip());
}

} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !DcOf(hdc))
        return nullptr;
    auto* dc = new DeviceContext(DeviceContext::Target::Memory);
    RegisterObject(dc);
    return HandleOf<HDC>(dc);
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || dc->TargetKind() != DeviceContext::Target::Memory)
        return FALSE;
    return DestroyObject(dc, true) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int savedLevel)
{
    DeviceContext* dc = DcOf(hdc);
    return dc && dc->Restore(savedLevel) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return 0;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const int dpi = dc->LogPixels();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return static_cast<int>(std::lround(width * 25.4 / dpi));
    case VERTSIZE:
        return static_cast<int>(std::lround(height * 25.4 / dpi));
    case HORZRES:
    case DESKTOPHORZRES:
        return width;
    case VERTRES:
    case DESKTOPVERTRES:
        return height;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case VREFRESH:
        return 60;
    case SHADEBLENDCAPS:
        return 3; // constant and per-pixel alpha
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID,
                              [&](DcState& s) { return std::exchange(s.textColor, color & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC hdc)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID,
                              [&](DcState& s) { return std::exchange(s.bkColor, color & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC hdc)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange<int>(hdc, 0, [&](DcState& s) { return std::exchange(s.bkMode, mode); });
}
int GetBkMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.bkMode; });
}
int SetROP2(HDC hdc, int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return Exchange<int>(hdc, 0, [&](DcState& s) { return std::exchange(s.rop2, mode); });
}
int GetROP2(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.rop2; });
}
int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange<int>(hdc, 0, [&](DcState& s) { return std::exchange(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.stretchMode; });
}
int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return Exchange<int>(hdc, 0, [&](DcState& s) { return std::exchange(s.polyFillMode, mode); });
}
int GetPolyFillMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.polyFillMode; });
}
int SetArcDirection(HDC hdc, int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    return Exchange<int>(hdc, 0, [&](DcState& s) { return std::exchange(s.arcDirection, direction); });
}
int GetArcDirection(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.arcDirection; });
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF color)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID,
                              [&](DcState& s) { return std::exchange(s.dcBrushColor, color & 0xFFFFFF); });
}
COLORREF GetDCBrushColor(HDC hdc)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID, [](DcState& s) { return s.dcBrushColor; });
}
COLORREF SetDCPenColor(HDC hdc, COLORREF color)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID,
                              [&](DcState& s) { return std::exchange(s.dcPenColor, color & 0xFFFFFF); });
}
COLORREF GetDCPenColor(HDC hdc)
{
    return Exchange<COLORREF>(hdc, CLR_INVALID, [](DcState& s) { return s.dcPenColor; });
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        if (previous)
            *previous = POINT{s.brushOrg.x(), s.brushOrg.y()};
        s.brushOrg = QPoint(x, y);
        return TRUE;
    });
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        if (origin)
            *origin = POINT{s.brushOrg.x(), s.brushOrg.y()};
        return TRUE;
    });
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        if (!position)
            return FALSE;
        *position = POINT{s.position.x(), s.position.y()};
        return TRUE;
    });
}
DWORD SetLayout(HDC hdc, DWORD layout)
{
    return Exchange<DWORD>(hdc, 0xFFFFFFFFu, [&](DcState& s) { return std::exchange(s.layout, layout); });
}
DWORD GetLayout(HDC hdc)
{
    return Exchange<DWORD>(hdc, 0xFFFFFFFFu, [](DcState& s) { return s.layout; });
}

int SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = dc->State().mapMode;
    dc->State().mapMode = mode;
    if (mode != MM_ANISOTROPIC)
        dc->ResetExtentsForMode();
    return previous;
}
int GetMapMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.mapMode; });
}

namespace {

BOOL SetOrigin(HDC hdc, QPoint DcState::*member, int x, int y, LPPOINT previous, bool relative)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        QPoint& origin = s.*member;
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
    if (!dc || (!points && count > 0) || !dc->LogicalToDevice().isInvertible())
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = dc->ToLogical(QPoint(points[i].x, points[i].y));
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

int SetGraphicsMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED))
        return 0;
    if (mode == GM_COMPATIBLE && !dc->State().world.isIdentity())
        return 0;
    return std::exchange(dc->State().graphicsMode, mode);
}
int GetGraphicsMode(HDC hdc)
{
    return Exchange<int>(hdc, 0, [](DcState& s) { return s.graphicsMode; });
}

BOOL SetWorldTransform(HDC hdc, const XFORM* xform)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !xform || dc->State().graphicsMode != GM_ADVANCED)
        return FALSE;
    const QTransform t = FromXform(*xform);
    if (!t.isInvertible())
        return FALSE;
    dc->State().world = t;
    return TRUE;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM xform)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !xform)
        return FALSE;
    *xform = ToXform(dc->State().world);
    return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* xform, DWORD mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || dc->State().graphicsMode != GM_ADVANCED)
        return FALSE;
    QTransform& world = dc->State().world;
    switch (mode) {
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

BOOL CombineTransform(LPXFORM result, const XFORM* first, const XFORM* second)
{
    if (!result || !first || !second)
        return FALSE;
    *result = ToXform(FromXform(*first) * FromXform(*second));
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN regionHandle, int mode)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    auto* region = Lookup<GdiRegion>(regionHandle);
    if (!region) {
        if (regionHandle || mode != RGN_COPY)
            return ERROR;
        dc->State().clip.reset();
        return ClipKind(dc);
    }
    const QRegion current = dc->State().clip ? *dc->State().clip : dc->VisibleRegion();
    QRegion result;
    switch (mode) {
    case RGN_COPY:
        result = region->region;
        break;
    case RGN_AND:
        result = current & region->region;
        break;
    case RGN_OR:
        result = current | region->region;
        break;
    case RGN_XOR:
        result = current ^ region->region;
        break;
    case RGN_DIFF:
        result = current - region->region;
        break;
    default:
        return ERROR;
    }
    dc->State().clip = result;
    return ClipKind(dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    const QRegion current = dc->State().clip ? *dc->State().clip : dc->VisibleRegion();
    dc->State().clip = current & LogicalRectRegion(*dc, left, top, right, bottom);
    return ClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    const QRegion current = dc->State().clip ? *dc->State().clip : dc->VisibleRegion();
    dc->State().clip = current - LogicalRectRegion(*dc, left, top, right, bottom);
    return ClipKind(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    if (dc->State().clip) {
        const QPoint offset = dc->ToDevice(QPoint(dx, dy)) - dc->ToDevice(QPoint(0, 0));
        dc->State().clip->translate(offset);
    }
    return ClipKind(dc);
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect)
        return ERROR;
    const QRegion clip = dc->EffectiveClip();
    const QRect box = clip.boundingRect();
    if (clip.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QPoint a = dc->ToLogical(box.topLeft());
    const QPoint b = dc->ToLogical(box.bottomRight() + QPoint(1, 1));
    *rect =
        RECT{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
    return RegionKind(clip);
}

int GetClipRgn(HDC hdc, HRGN regionHandle)
{
    DeviceContext* dc = DcOf(hdc);
    auto* region = Lookup<GdiRegion>(regionHandle);
    if (!dc || !region)
        return -1;
    if (!dc->State().clip)
        return 0;
    region->region = *dc->State().clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    return dc->EffectiveClip().contains(dc->ToDevice(QPoint(x, y))) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect)
        return FALSE;
    return dc->EffectiveClip().intersects(
               LogicalRectRegion(*dc, rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}
