#pragma once
// Colours of mathcolor and mathbackground: #rgb, #rrggbb and the usual colour names.

#include <platform/wintypes.h>

namespace eqlayout {

// False (and color untouched) for a text that is no colour, "transparent" included.
bool ParseColor(const wchar_t* text, COLORREF& color);

} // namespace eqlayout
