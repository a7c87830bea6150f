#pragma once
// The platform's standard icons (IDI_...), drawn once at the system icon size and shared.

#include <platform/wintypes.h>

namespace platform::images {

// Null for a number that is not a standard icon.
HICON StandardIcon(WORD id);

} // namespace platform::images
