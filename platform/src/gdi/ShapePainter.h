#pragma once
// Drawing of lines and shapes in device coordinates: exact 1-pixel outlines and rectangle fills by our
// own raster code, curves, wide pens and polygon fills through the painter.

#include "DeviceContext.h"

#include <QPainterPath>
#include <QPolygon>

namespace platform::gdi {

// Fills a device path with the DC's brush through its mix mode.
void FillDevicePath(DeviceContext& dc, const QPainterPath& path);
// Strokes a device path with the DC's pen (curves, wide pens).
void StrokeDevicePath(DeviceContext& dc, const QPainterPath& path);
// Draws the outline through `points` (device coordinates) with the DC's pen; 1-pixel pens draw each
// pixel once, so outlines drawn twice in XOR vanish.
void StrokeDevicePolyline(DeviceContext& dc, const QPolygon& points, bool closed);
// True when the pen draws 1-pixel outlines.
bool HasThinPen(const DeviceContext& dc);
bool HasVisiblePen(const DeviceContext& dc);

} // namespace platform::gdi
