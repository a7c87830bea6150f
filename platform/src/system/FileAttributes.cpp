/*
 * Translates between attribute flags and Unix permission bits, carrying just the folder and
 * read-only states. Both calls follow symbolic links and report failures through the last error.
 */
#include "PathErrors.h"
#include "WritePermission.h"

#include <platform/system.h>

#include <cerrno>
#include <sys/stat.h>

using namespace platform::system;

DWORD GetFileAttributes(LPCWSTR path)
{
    std::string native;
    if (!NativeArgument(path, native))
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) {
        SetLastError(ErrorForPath(errno, native));
        return INVALID_FILE_ATTRIBUTES;
    }
    // Tested first, so a folder without write permission is still reported as a plain folder.
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    if (WriteDenied(st))
        return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributes(LPCWSTR path, DWORD attributes)
{
    std::string native;
    if (!NativeArgument(path, native))
        return FALSE;
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return FailForPath(errno, native);
    if (S_ISDIR(st.st_mode))
        return TRUE; // a folder's read-only attribute has no effect on the platform either
    const mode_t mode = st.st_mode & 07777;
    // Setting read-only turns 0644 into 0444; clearing it restores the owner's write bit alone,
    // 0444 to 0644.
    const mode_t wanted =
        (attributes & FILE_ATTRIBUTE_READONLY) ? mode & ~static_cast<mode_t>(0222) : mode | S_IWUSR;
    // chmod needs ownership, so a request that changes nothing succeeds without it.
    if (wanted != mode && ::chmod(native.c_str(), wanted) != 0)
        return FailForPath(errno, native);
    return TRUE;
}
