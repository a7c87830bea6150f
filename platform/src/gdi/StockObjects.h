#pragma once
// The stock objects: created on first use, never deleted.

#include "GdiObject.h"

namespace platform::gdi {

class GdiBitmap;

GdiObject* StockObject(int index);
// A new 1 x 1 monochrome bitmap for a fresh memory DC (each DC has its own, as an image takes only
// one painter); it cannot be deleted by DeleteObject.
GdiBitmap* NewDefaultBitmap();

} // namespace platform::gdi
