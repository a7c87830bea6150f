/*
 * Prepares path arguments and turns failed calls into last-error codes. Callers first pass the
 * path through NativeArgument, then hand errno and the native path to ErrorForPath or FailForPath.
 */
#include "PathErrors.h"

#include <platform/paths.h>
#include <platform/system.h>

#include <cerrno>
#include <sys/stat.h>

namespace platform::system {

namespace {

// Trailing slashes go first, so "/a/b/" asks about "/a" and not "/a/b"; "/a" asks about "/".
bool ParentIsFolder(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.find_last_of('/');
    if (slash == std::string::npos)
        return true; // relative to the current folder, which exists
    const std::string parent = slash == 0 ? std::string("/") : trimmed.substr(0, slash);
    struct stat st;
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// On failure the error is already recorded and native is unchanged, so callers just return.
bool NativeArgument(LPCWSTR path, std::string& native)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    native = platform::NativePath(path);
    return true;
}

// Takes errno as an argument because the stat in ParentIsFolder may overwrite it. The parent is
// examined after the failure, as it stands then.
DWORD ErrorForPath(int err, const std::string& nativePath)
{
    if (err == ENOENT)
        return ParentIsFolder(nativePath) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    return platform::ErrorFromErrno(err);
}

BOOL FailForPath(int err, const std::string& nativePath)
{
    SetLastError(ErrorForPath(err, nativePath));
    return FALSE;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

} // namespace platform::system
