// Sizes between HIMETRIC (0.01 mm) and the units of a DC.

#include "DeviceContext.h"

#include <platform/olepicture.h>

#include <cmath>
#include <cstdlib>

using namespace platform::gdi;

namespace {

LONG Scale(LONG value, double numerator, double denominator)
{
    return static_cast<LONG>(std::lround(value * numerator / denominator));
}

// Device pixels per logical unit along each axis, as the mapping mode's extents give them.
void PageScale(const DeviceContext& dc, double& x, double& y)
{
    const DcState& s = dc.State();
    x = std::abs(double(s.viewportExt.width())) / std::abs(double(s.windowExt.width()));
    y = std::abs(double(s.viewportExt.height())) / std::abs(double(s.windowExt.height()));
}

} // namespace

BOOL HIMETRICtoDP(HDC hdc, LPSIZE size)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !size)
        return FALSE;
    size->cx = Scale(size->cx, dc->LogPixels(), 2540.0);
    size->cy = Scale(size->cy, dc->LogPixels(), 2540.0);
    return TRUE;
}

BOOL DPtoHIMETRIC(HDC hdc, LPSIZE size)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !size)
        return FALSE;
    size->cx = Scale(size->cx, 2540.0, dc->LogPixels());
    size->cy = Scale(size->cy, 2540.0, dc->LogPixels());
    return TRUE;
}

BOOL HIMETRICtoLP(HDC hdc, LPSIZE size)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !size)
        return FALSE;
    double x = 1, y = 1;
    PageScale(*dc, x, y);
    // Straight from HIMETRIC, so that one rounding is all.
    size->cx = Scale(size->cx, dc->LogPixels(), 2540.0 * x);
    size->cy = Scale(size->cy, dc->LogPixels(), 2540.0 * y);
    return TRUE;
}

BOOL LPtoHIMETRIC(HDC hdc, LPSIZE size)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !size)
        return FALSE;
    double x = 1, y = 1;
    PageScale(*dc, x, y);
    size->cx = Scale(size->cx, 2540.0 * x, dc->LogPixels());
    size->cy = Scale(size->cy, 2540.0 * y, dc->LogPixels());
    return TRUE;
}
