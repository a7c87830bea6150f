#include <platform/gdiinterop.h>

#include "DeviceContext.h"

namespace platform {

void* BeginNativePaint(HDC hdc)
{
    gdi::DeviceContext* dc = gdi::DcOf(hdc);
    if (!dc || !dc->CanDraw())
        return nullptr;
    // A low-depth bitmap is painted on a true-colour copy: bring the copy up to date for the whole pair.
    dc->BeginDraw();
    // Sets the clip the DC keeps pending and the transform from device coordinates to the pixels.
    QPainter* painter = dc->Painter();
    if (!painter) {
        dc->EndDraw();
        return nullptr;
    }
    painter->save();
    painter->setWorldTransform(dc->LogicalToDevice() * painter->worldTransform());
    return painter;
}

void EndNativePaint(HDC hdc, void* painter)
{
    gdi::DeviceContext* dc = gdi::DcOf(hdc);
    if (!dc || !painter)
        return;
    static_cast<QPainter*>(painter)->restore();
    // Whatever the painter went through, the next GDI call sets the DC's clip again.
    dc->ClipChanged();
    dc->EndDraw();
}

} // namespace platform
