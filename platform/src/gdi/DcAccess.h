#pragma once
// Reading and changing one field of a DC's state through its handle.

#include "DeviceContext.h"

namespace platform::gdi {

// Calls `set` with the state of the DC behind `hdc` and returns its result, or `failure` for an
// unknown handle.
template <class T, class Setter> T Exchange(HDC hdc, T failure, Setter&& set)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc)
        return failure;
    return set(dc->State());
}

} // namespace platform::gdi
