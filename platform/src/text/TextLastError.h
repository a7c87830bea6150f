#pragma once
// Where the text calls report a failure: the platform's last error of the calling thread.

#include <platform/wintypes.h>

namespace platform::text {

void SetTextLastError(DWORD error);

} // namespace platform::text
