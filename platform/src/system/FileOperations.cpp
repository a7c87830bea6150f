/*
 * Deletes, moves and copies files, turning paths into native ones first and leaving the reason for
 * a failure in the last error. A move tries a rename; if the two paths lie on different file
 * systems and the flags allow it, it goes through CopyFileNative and then deletes the source.
 * Deleting and moving look at the path with lstat, so they judge a symbolic link itself and not
 * what it points to.
 */
#include "FileCopy.h"
#include "PathErrors.h"
#include "WritePermission.h"

#include <platform/system.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::system;

namespace {

// Renames without replacing; false with errno set on failure (EEXIST when the target exists).
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    // The kernel checks for the target and renames in one step, so a file created since the
    // caller's check is not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot rename exclusively: the caller has checked that the target is absent.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The folders of both names reach the disk, so that a power cut after the move finds the file under
// its new name.
void SyncFolders(const std::string& from, const std::string& to)
{
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".".
    const auto folderOf = [](const std::string& path) {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    };
    // The target's folder goes first, so that the new name is on disk before the old name's
    // removal is forced there.
    const std::string folders[2] = {folderOf(to), folderOf(from)};
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && folders[1] == folders[0])
            break;
        const int fd = ::open(folders[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Best effort: the move has already happened, so a folder that cannot be opened or synced
        // does not make it fail.
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

} // namespace

BOOL DeleteFile(LPCWSTR path)
{
    std::string native;
    if (!NativeArgument(path, native))
        return FALSE;
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0)
        return FailForPath(errno, native);
    // Unix lets a read-only file be unlinked if its folder is writable, so the refusal has to be
    // made here.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && WriteDenied(st)))
        return Fail(ERROR_ACCESS_DENIED);
    if (::unlink(native.c_str()) != 0)
        return FailForPath(errno, native);
    return TRUE;
}

BOOL MoveFileEx(LPCWSTR existing, LPCWSTR target, DWORD flags)
{
    std::string from, to;
    if (!NativeArgument(existing, from) || !NativeArgument(target, to))
        return FALSE;
    struct stat fromStat;
    if (::lstat(from.c_str(), &fromStat) != 0)
        return FailForPath(errno, from);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;

    struct stat toStat;
    if (::lstat(to.c_str(), &toStat) == 0) {
        // Comes before the replace test, so this rename needs no MOVEFILE_REPLACE_EXISTING.
        if (toStat.st_dev == fromStat.st_dev && toStat.st_ino == fromStat.st_ino) {
            // The same file under another spelling: a plain rename.
            if (::rename(from.c_str(), to.c_str()) != 0)
                return FailForPath(errno, to);
            return TRUE;
        }
        if (!replace)
            return Fail(ERROR_ALREADY_EXISTS);
        // rename would replace an empty folder with another folder; this check refuses that, and
        // read-only files as well.
        if (S_ISDIR(toStat.st_mode) || S_ISDIR(fromStat.st_mode) ||
            (S_ISREG(toStat.st_mode) && WriteDenied(toStat)))
            return Fail(ERROR_ACCESS_DENIED);
    }

    const bool moved = replace ? ::rename(from.c_str(), to.c_str()) == 0 : RenameNoReplace(from, to);
    if (moved) {
        if (flags & MOVEFILE_WRITE_THROUGH)
            SyncFolders(from, to);
        return TRUE;
    }
    // The target appeared after the lstat above and RenameNoReplace noticed it.
    if (errno == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS);
    // lstat found the source, so ENOENT is put down to the target's path, and FailForPath then
    // looks at the target's parent.
    if (errno != EXDEV)
        return FailForPath(errno, errno == ENOENT ? to : from);

    // Folders, links and special files are not copied across file systems.
    if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(fromStat.st_mode))
        return Fail(ERROR_NOT_SAME_DEVICE);
    const DWORD copied = CopyFileNative(from, to, !replace);
    // A move reports an existing target as ERROR_ALREADY_EXISTS on both routes, while CopyFile
    // passes ERROR_FILE_EXISTS through.
    if (copied != ERROR_SUCCESS)
        return Fail(copied == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : copied);
    if (::unlink(from.c_str()) != 0) {
        // Without a replaced target, leave things as they were rather than with two copies.
        const int err = errno;
        // After a replacing copy the old target is gone, so the new one stays and both names hold
        // the contents.
        if (!replace)
            ::unlink(to.c_str());
        return FailForPath(err, from);
    }
    return TRUE;
}

BOOL MoveFile(LPCWSTR existing, LPCWSTR target)
{
    return MoveFileEx(existing, target, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCWSTR existing, LPCWSTR target, BOOL failIfExists)
{
    std::string from, to;
    if (!NativeArgument(existing, from) || !NativeArgument(target, to))
        return FALSE;
    const DWORD result = CopyFileNative(from, to, failIfExists != FALSE);
    if (result != ERROR_SUCCESS)
        return Fail(result);
    return TRUE;
}
