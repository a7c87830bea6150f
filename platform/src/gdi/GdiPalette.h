/*
 * Holds a palette's colour entries behind a handle; the vector's size is the entry count.
 */
#pragma once

#include "GdiObject.h"

#include <platform/gdiobjects.h>

#include <vector>

namespace platform::gdi {

class GdiPalette : public GdiObject
{
public:
    GdiPalette() : GdiObject(ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

} // namespace platform::gdi
