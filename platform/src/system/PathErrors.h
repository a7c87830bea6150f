#pragma once
// The path argument of the file calls and the platform's error for a failed call on a path, told apart the
// way the platform does: a missing file in an existing folder is ERROR_FILE_NOT_FOUND, a missing folder on
// the way ERROR_PATH_NOT_FOUND.

#include <platform/wintypes.h>

#include <string>

namespace platform::system {

// The system's form of a path argument; a null path fails with ERROR_INVALID_PARAMETER, an empty one
// with ERROR_PATH_NOT_FOUND (both recorded in the last error).
bool NativeArgument(LPCWSTR path, std::string& native);

DWORD ErrorForPath(int err, const std::string& nativePath);

// Records the error for the path in the last error; returns FALSE for the caller to pass on.
BOOL FailForPath(int err, const std::string& nativePath);
BOOL Fail(DWORD error);

} // namespace platform::system
