// Clipping calls: clip regions in device coordinates, clip rectangles in logical ones.

#include "DeviceContext.h"
#include "GdiRegion.h"

#include <platform/gdidc.h>
#include <platform/gdiregion.h>

using namespace platform::gdi;

namespace {

// Edits the clip held in a DC's state and answers clip queries. That clip is optional: while it is
// unset, calls that combine regions start from the DC's visible region. Each successful edit ends
// in ClipKind, which calls ClipChanged before it classifies the effective clip, so the returned
// kind describes the new state. Region handles are combined as they are, while rectangles first go
// through DeviceArea.
int ClipKind(DeviceContext* dc)
{
    dc->ClipChanged();
    return RegionKind(dc->EffectiveClip());
}

} // namespace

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
        // A null handle is accepted only with RGN_COPY, where it removes the clip. A stale handle,
        // or null with another mode, fails and leaves the clip alone.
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
        // Returns before the assignment below, so an unknown mode keeps the old clip.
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
    dc->State().clip = current & dc->DeviceArea(RECT{left, top, right, bottom});
    return ClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    const QRegion current = dc->State().clip ? *dc->State().clip : dc->VisibleRegion();
    dc->State().clip = current - dc->DeviceArea(RECT{left, top, right, bottom});
    return ClipKind(dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return ERROR;
    if (dc->State().clip) {
        // Mapping both points and subtracting cancels the origin and leaves only the scale. If
        // ToDevice doubles and adds 10, dx = 5 gives 20 - 10 = 10 pixels.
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
    // QRect's bottomRight is the last pixel inside, but RECT wants the edge after it: x from 0 to
    // 9 gives right = 10. The min and max below keep the result ordered when the mapping flips an
    // axis.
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
    // With no clip set, the caller's region stays untouched; the visible region is not offered in
    // its place.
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
    return dc->EffectiveClip().intersects(dc->DeviceArea(*rect)) ? TRUE : FALSE;
}
