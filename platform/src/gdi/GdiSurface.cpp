/*
 * Puts a QImage behind an HDC, so that code holding just the handle can draw into it.
 * CreateSurfaceDC registers and attaches the context, PainterOf hands out its painter, and
 * ReleaseSurfaceDC destroys it but leaves other kinds of DC alone.
 */
#include "GdiSurface.h"

#include "DeviceContext.h"

namespace platform::gdi {

HDC CreateSurfaceDC(QImage* target, QPoint deviceOrigin, const QRegion& clip)
{
    if (!target || target->isNull())
        return nullptr;
    auto* dc = new DeviceContext(DeviceContext::Target::Surface);
    RegisterObject(dc);
    dc->Attach(target, deviceOrigin, clip);
    return HandleOf<HDC>(dc);
}

void ReleaseSurfaceDC(HDC hdc)
{
    auto* dc = Lookup<DeviceContext>(hdc);
    if (dc && dc->TargetKind() == DeviceContext::Target::Surface)
        DestroyObject(dc);
}

QPainter* PainterOf(HDC hdc)
{
    auto* dc = Lookup<DeviceContext>(hdc);
    return dc ? dc->Painter() : nullptr;
}

} // namespace platform::gdi
