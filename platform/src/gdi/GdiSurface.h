#pragma once
// Platform-internal bridge between the window layer (and later the draw engine and printing) and the
// device contexts of the drawing layer. Includes Qt; only .cpp files of platform/ include it.

#include <platform/wintypes.h>

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>

namespace platform::gdi {

// A device context that paints into `target`. Device coordinate (0,0) lies at `deviceOrigin` in the
// target, and nothing outside `clip` (target coordinates) is ever touched, whatever the DC's own clip
// region says. The target must outlive the DC. Release it with ReleaseSurfaceDC.
HDC CreateSurfaceDC(QImage* target, QPoint deviceOrigin, const QRegion& clip);

// Ends painting and frees the DC; objects selected into it stay alive (the caller owns them).
void ReleaseSurfaceDC(HDC hdc);

// The painter behind a DC, for back ends that draw directly. Its transform maps the DC's device
// coordinates to the target and its clip is the DC's effective clip; a caller that changes either
// restores them before the next GDI call on the DC. Null for an unknown DC.
QPainter* PainterOf(HDC hdc);

} // namespace platform::gdi
