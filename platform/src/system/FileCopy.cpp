/*
 * Copies one file through descriptors, by one of two routes. With failIfExists the target is
 * created exclusively and written in place; otherwise a temporary file is written and renamed over
 * it. Both routes run CopyContents, FinishTarget and an explicit Close in that order, stop at the
 * first error and remove what they created. Errors stay errno values until they are turned into
 * the platform's codes on return.
 */
#include "FileCopy.h"

#include "PathErrors.h"
#include "WritePermission.h"

#include <platform/system.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::system {

namespace {

// Sole owner of a descriptor, closing it on each early return. Copying is deleted because two
// owners would close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return m_fd; }
    // Returns close's result, which can carry a late write error. The number is forgotten even on
    // failure, so a second call does nothing and returns 0.
    int Close()
    {
        const int rc = m_fd >= 0 ? ::close(m_fd) : 0;
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

// Returns 0 or the errno of the failed read or write.
int CopyContents(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        ssize_t done = 0;
        // write may take less than it was given: after 40000 of 65536 bytes the next round sends
        // the remaining 25536.
        while (done < got) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// Must run after the contents are written, since writing would move the modification time again
// and can clear set-user-ID bits. The fsync comes last so that the data is on disk before the copy
// counts as done.
int FinishTarget(int to, const struct stat& source)
{
    if (::fchmod(to, source.st_mode & 07777) != 0)
        return errno;
    const timespec times[2] = {source.st_atim, source.st_mtim};
    ::futimens(to, times); // a time that cannot be kept does not spoil the copy
    if (::fsync(to) != 0)
        return errno;
    return 0;
}

} // namespace

DWORD CopyFileNative(const std::string& source, const std::string& target, bool failIfExists)
{
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.Get() < 0)
        return ErrorForPath(errno, source);
    struct stat sourceStat;
    if (::fstat(from.Get(), &sourceStat) != 0)
        return platform::ErrorFromErrno(errno);
    // A folder opens for reading without error, so it is turned away here.
    if (S_ISDIR(sourceStat.st_mode))
        return ERROR_ACCESS_DENIED;

    struct stat targetStat;
    const bool targetExists = ::stat(target.c_str(), &targetStat) == 0;
    if (targetExists) {
        if (failIfExists)
            return ERROR_FILE_EXISTS;
        if (S_ISDIR(targetStat.st_mode) || WriteDenied(targetStat))
            return ERROR_ACCESS_DENIED;
        // Same device and inode: both paths lead to one file, by a link or another spelling.
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            return ERROR_SHARING_VIOLATION;
    }

    if (failIfExists) {
        // O_EXCL catches a target created since the stat above. Mode 0600 keeps the contents
        // private until FinishTarget applies the source's bits.
        FileDescriptor to(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (to.Get() < 0)
            return errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForPath(errno, target);
        int err = CopyContents(from.Get(), to.Get());
        if (err == 0)
            err = FinishTarget(to.Get(), sourceStat);
        // The destructor would drop the result of close, so it is called here while the copy can
        // still be reported as failed.
        if (err == 0 && to.Close() != 0)
            err = errno;
        if (err != 0) {
            ::unlink(target.c_str());
            return platform::ErrorFromErrno(err);
        }
        return ERROR_SUCCESS;
    }

    // A new file beside the target, renamed over it once complete.
    std::string temporary = target + ".XXXXXX";
    // The temporary lies in the target's folder because rename cannot cross file systems. mkstemp
    // fills in the X's in place, so the string then holds the real name.
    FileDescriptor to(::mkstemp(temporary.data()));
    if (to.Get() < 0)
        return ErrorForPath(errno, target);
    int err = CopyContents(from.Get(), to.Get());
    if (err == 0)
        err = FinishTarget(to.Get(), sourceStat);
    if (err == 0 && to.Close() != 0)
        err = errno;
    if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return platform::ErrorFromErrno(err);
    }
    return ERROR_SUCCESS;
}

} // namespace platform::system
