#pragma once
// An icon behind an HICON: its picture with straight alpha (transparent parts have alpha 0), the hot
// spot for cursors, and whether it is shared (loaded once, never destroyed).

#include <platform/wintypes.h>

#include <QImage>
#include <QPoint>

namespace platform::images {

struct IconObject
{
    QImage image; // ARGB32
    bool cursor = false;
    QPoint hotSpot;
    bool shared = false;
};

HICON RegisterIcon(IconObject* icon);
// Null for a handle that is not a live icon.
IconObject* LookupIcon(HICON icon);
bool ForgetIcon(HICON icon);

// The picture of an RT_ICON / RT_CURSOR resource's image bytes (cursor bytes begin with the hot spot).
bool DecodeIconImage(const BYTE* bits, size_t size, bool cursor, QImage& image, QPoint& hotSpot);

} // namespace platform::images
