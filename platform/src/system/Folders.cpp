/*
 * Creates and removes single folders, with failures recorded in the last error.
 */
#include "PathErrors.h"

#include <platform/system.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::system;

BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    std::string native;
    if (!NativeArgument(path, native))
        return FALSE;
    // The process's umask narrows 0777. ENOENT from mkdir points to a missing folder on the way,
    // so no look at the parent is needed.
    if (::mkdir(native.c_str(), 0777) != 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::ErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectory(LPCWSTR path)
{
    std::string native;
    if (!NativeArgument(path, native))
        return FALSE;
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0)
        return FailForPath(errno, native);
    // lstat does not follow links, so a link to a folder also ends here.
    if (!S_ISDIR(st.st_mode))
        return Fail(ERROR_DIRECTORY);
    // Systems may report a filled folder either way; ErrorFromErrno would turn EEXIST into
    // ERROR_ALREADY_EXISTS.
    if (::rmdir(native.c_str()) != 0)
        return Fail(errno == EEXIST || errno == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY
                                                          : platform::ErrorFromErrno(errno));
    return TRUE;
}
