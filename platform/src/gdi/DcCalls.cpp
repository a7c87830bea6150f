// Device context calls: creation, saved states, capabilities, colours and modes.

#include "DcAccess.h"
#include "DeviceContext.h"

#include <platform/gdidc.h>
#include <platform/gdiregion.h>
#include <platform/sysmetrics.h>

#include <cmath>
#include <utility>

using namespace platform::gdi;

// Creates, deletes, saves and restores DCs, and reads or changes their attributes by handle.
// CreateCompatibleDC only checks that a non-null handle is known; the new DC is always a memory
// one, registered before its handle is returned. Attribute calls go through Exchange, which finds
// the state and supplies the failure value; most setters hand back the previous value, so a caller
// can restore it later. GetDeviceCaps answers from the page geometry for paged DCs and from the
// screen metrics for the others.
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
    // Window DCs go back through ReleaseDC; printer DCs end their document as they go.
    if (!dc || dc->TargetKind() == DeviceContext::Target::Surface)
        return FALSE;
    return DestroyObject(dc, true) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    // A level of 0 means failure here, as no DC was found to save.
    return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int savedLevel)
{
    DeviceContext* dc = DcOf(hdc);
    // The && binds tighter than the ?:, so TRUE needs both a known DC and a successful Restore.
    return dc && dc->Restore(savedLevel) ? TRUE : FALSE;
}

namespace {

// A printer: its page in device pixels at its own resolution, with square pixels.
int PrinterCaps(const DeviceContext& dc, int index)
{
    const PageGeometry& page = dc.Page();
    const int dpi = page.dpi;
    // Pixels over dpi gives inches, and 25.4 turns them into millimetres. Multiplying by 25.4
    // first keeps the division in floating point: 4800 pixels at 600 dpi is 203.2, rounded to 203.
    auto millimetres = [&](int pixels) { return static_cast<int>(std::lround(pixels * 25.4 / dpi)); };
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        return millimetres(page.printable.width());
    case VERTSIZE:
        return millimetres(page.printable.height());
    // The resolution covers the printable area only; the PHYSICAL values below describe the whole
    // sheet and where the printable area starts on it. Layout code needs both to place output
    // relative to the paper edge.
    case HORZRES:
        return page.printable.width();
    case VERTRES:
        return page.printable.height();
    case PHYSICALWIDTH:
        return page.paper.width();
    case PHYSICALHEIGHT:
        return page.paper.height();
    case PHYSICALOFFSETX:
        return page.printable.left();
    case PHYSICALOFFSETY:
        return page.printable.top();
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return dpi;
    case ASPECTXY:
        // Diagonal of a square pixel: 600 dpi gives 848.5, rounded to 849.
        return static_cast<int>(std::lround(dpi * std::sqrt(2.0)));
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case COLORRES:
        return 24;
    case SHADEBLENDCAPS:
        return 3; // constant and per-pixel alpha
    default:
        return 0;
    }
}

} // namespace

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return 0;
    // Paged DCs must leave here, since everything below measures the screen and not the page.
    if (dc->IsPaged())
        return PrinterCaps(*dc, index);
    // Window and memory DCs both report the full screen size, not that of their own window or
    // bitmap.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const int dpi = dc->LogPixels();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Physical size is derived from the DC's dpi, not measured: 1920 pixels at 96 dpi gives
        // 508 mm. It therefore shifts with LogPixels even when the screen size stays the same.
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
    // Diagonal that matches the two aspects of 36: 36 times the square root of 2 is 50.9, rounded
    // to 51.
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
    // The mask drops the top byte, so 0x02112233 is stored as 0x00112233. A colour stored this way
    // can't equal CLR_INVALID, which keeps the failure value distinct when it is read back.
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
    // The mode is checked before the handle is looked up, so a bad mode never reaches the state.
    // Both accepted modes are non-zero, which leaves 0 free to signal failure; the other mode
    // setters below follow the same pattern.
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
    // A range check is enough because the R2 codes are consecutive, from R2_BLACK to R2_WHITE.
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
    // The stretch modes are consecutive too, with BLACKONWHITE the lowest and HALFTONE the
    // highest.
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
        // The old origin has to be copied out before the assignment below overwrites it. Callers
        // that don't need it may pass null.
        if (previous)
            *previous = POINT{s.brushOrg.x(), s.brushOrg.y()};
        // Stored as given, without going through the DC's logical mapping.
        s.brushOrg = QPoint(x, y);
        return TRUE;
    });
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        // A null pointer is tolerated, so the call still returns TRUE for a known DC.
        if (origin)
            *origin = POINT{s.brushOrg.x(), s.brushOrg.y()};
        return TRUE;
    });
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position)
{
    return Exchange<BOOL>(hdc, FALSE, [&](DcState& s) {
        // Unlike GetBrushOrgEx, a null pointer makes this call fail.
        if (!position)
            return FALSE;
        *position = POINT{s.position.x(), s.position.y()};
        return TRUE;
    });
}
DWORD SetLayout(HDC hdc, DWORD layout)
{
    // Failure is 0xFFFFFFFF and not 0, because 0 is the ordinary left-to-right layout and a valid
    // previous value.
    return Exchange<DWORD>(hdc, 0xFFFFFFFFu, [&](DcState& s) { return std::exchange(s.layout, layout); });
}
DWORD GetLayout(HDC hdc)
{
    return Exchange<DWORD>(hdc, 0xFFFFFFFFu, [](DcState& s) { return s.layout; });
}
