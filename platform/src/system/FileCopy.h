#pragma once
// Copying one file to another path, shared by CopyFile and by moves between file systems.

#include <platform/wintypes.h>

#include <string>

namespace platform::system {

// Copies contents, permissions and modification time. An existing target is replaced as a whole (a new
// file renamed over it) or, on failure, left as it was. Returns ERROR_SUCCESS or the platform's error.
DWORD CopyFileNative(const std::string& source, const std::string& target, bool failIfExists);

} // namespace platform::system
