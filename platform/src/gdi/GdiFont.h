/*
 * Keeps a LOGFONT behind a font handle, zero-filled until a creator sets it.
 */
#pragma once

#include "GdiObject.h"

#include <platform/gdiobjects.h>

namespace platform::gdi {

class GdiFont : public GdiObject
{
public:
    GdiFont() : GdiObject(ObjectKind::Font) {}
    LOGFONT logFont{};
};

} // namespace platform::gdi
