#pragma once
// Direct drawing on a device context, for drawing back ends that paint with the toolkit beneath the
// platform instead of through GDI calls. The painter is handed out untyped so that this header stays
// free of the toolkit; back ends that include the toolkit cast it to QPainter*.

#include <platform/wintypes.h>

namespace platform {

// Starts direct drawing on `hdc` and returns the QPainter* behind it, or nullptr for an unknown DC or
// one without pixels. The DC's pending state is applied first: the painter's world transform maps the
// DC's logical coordinates to its pixels (mapping mode, window and viewport origins and extents, and
// the world transform of GM_ADVANCED) and its clip is the DC's clip region within the visible part of
// the device. The caller may change the painter freely, balancing its own save()s, until
// EndNativePaint puts the painter back as it was. In between, the DC and every DC over the same pixels
// (the other DCs of one window) take no GDI calls. The DC must outlive the pair. Pairs may nest.
void* BeginNativePaint(HDC hdc);

// Ends what BeginNativePaint(hdc) started and returned as `painter`: the painter gets back its state,
// and a bitmap of 8 bits or fewer selected into a memory DC receives the pixels drawn.
void EndNativePaint(HDC hdc, void* painter);

} // namespace platform
