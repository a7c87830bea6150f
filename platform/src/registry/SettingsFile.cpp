/*
 * Keeps a parsed copy of one settings file in step with the disk and writes changes back to it.
 * Refresh compares the file's identity with the cached one and goes on to ReadFile when they
 * differ or the caller wants the bytes compared. Update holds a lock, refreshes, lets the callback
 * edit a copy of the tree and passes the formatted text to WriteFile. The cached tree, its text
 * and the identity are replaced only after the read or write behind them has succeeded. System
 * errors stay errno values until ErrorFromErrno turns them into result codes.
 */
#include "SettingsFile.h"

#include "SettingsTextFormat.h"

#include <platform/registry.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings {

namespace {

// The fallback tells the caller's step: reading passes ERROR_CANTREAD, writing ERROR_CANTWRITE,
// and making the folder ERROR_PATH_NOT_FOUND.
LONG ErrorFromErrno(int error, LONG otherwise)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    default:
        return otherwise;
    }
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Returns close's result because a write error may show up only here. Setting m_fd to -1 keeps
    // the destructor from closing the same number twice.
    int Close()
    {
        int result = 0;
        if (m_fd >= 0)
            result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// "/etc/a.txt" gives "/etc", "/a" gives "/" and a bare "a" gives ".". Both "/" and "." are their
// own parent, which is what ends the recursion in MakeFolders.
std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and any missing parents.
int MakeFolders(const std::string& folder, mode_t mode)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const std::string parent = ParentFolder(folder);
    if (parent != folder) {
        if (const int error = MakeFolders(parent, mode))
            return error;
    }
    // Another process may make the folder between the stat and this call, so EEXIST counts as
    // success.
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from the count already done.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Two missing files compare equal, because StatFile leaves the other members at zero for them.
bool SettingsFile::Identity::operator==(const Identity& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

// m_folder is worked out from m_path, as path has been moved from by then; this needs m_path to be
// declared before m_folder.
SettingsFile::SettingsFile(std::string path, bool privateToUser)
    : m_path(std::move(path)), m_folder(ParentFolder(m_path)), m_private(privateToUser)
{
}

LONG SettingsFile::StatFile(const std::string& path, Identity& identity)
{
    identity = Identity{};
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // A missing file or folder is no error here: the identity goes back with exists still
        // false.
        if (errno == ENOENT || errno == ENOTDIR)
            return ERROR_SUCCESS;
        return ErrorFromErrno(errno, ERROR_CANTREAD);
    }
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    identity.changed = st.st_ctim;
    return ERROR_SUCCESS;
}

void SettingsFile::SetEmpty(const Identity& seen)
{
    m_root = SettingsKey();
    m_text.clear();
    m_identity = seen;
    m_loaded = true;
}

LONG SettingsFile::Refresh(bool checkContent)
{
    Identity seen;
    if (const LONG rc = StatFile(m_path, seen))
        return rc;
    if (m_loaded && seen == m_identity && !checkContent)
        return ERROR_SUCCESS;
    if (!seen.exists) {
        SetEmpty(seen);
        return ERROR_SUCCESS;
    }
    return ReadFile(seen);
}

LONG SettingsFile::ReadFile(const Identity& seen)
{
    // Non-blocking, so that something other than a plain file in its place cannot hang the program.
    FileDescriptor fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        // The file may vanish between the stat in Refresh and this open; that too is an empty
        // store.
        if (errno == ENOENT) {
            SetEmpty(Identity{});
            return ERROR_SUCCESS;
        }
        return ErrorFromErrno(errno, ERROR_CANTREAD);
    }
    struct stat st;
    // Checks the opened descriptor rather than the path, so the type and times belong to the very
    // file being read.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ERROR_CANTREAD;
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ErrorFromErrno(errno, ERROR_CANTREAD);
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // When only the times or the inode changed, the parsed tree is kept and just the identity
    // moves on.
    if (!m_loaded || text != m_text) {
        m_root = ParseSettingsText(text);
        m_text = std::move(text);
    }
    // The identity of what was read, not of what stat saw before: a writer may have replaced it between.
    m_identity = seen;
    m_identity.device = st.st_dev;
    m_identity.inode = st.st_ino;
    m_identity.size = st.st_size;
    m_identity.modified = st.st_mtim;
    m_identity.changed = st.st_ctim;
    m_loaded = true;
    return ERROR_SUCCESS;
}

FILETIME SettingsFile::LastWriteTime() const
{
    FILETIME time{0, 0};
    if (!m_identity.exists)
        return time;
    // 100-nanosecond steps since 1601-01-01.
    const long long ticks =
        (static_cast<long long>(m_identity.modified.tv_sec) + 11644473600LL) * 10000000LL +
        m_identity.modified.tv_nsec / 100;
    // The Unix epoch gives 116444736000000000 ticks, or 0x019DB1DED53E8000: low part 0xD53E8000,
    // high part 0x019DB1DE.
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return time;
}

LONG SettingsFile::Update(const Change& change)
{
    const mode_t folderMode = m_private ? 0700 : 0755;
    if (const int error = MakeFolders(m_folder, folderMode))
        return ErrorFromErrno(error, ERROR_PATH_NOT_FOUND);

    // Writers take turns on a lock file beside the store; the store itself is replaced, so it cannot
    // carry the lock. A lock file we may only read still locks.
    const std::string lockPath = m_path + ".lock";
    const mode_t fileMode = m_private ? 0600 : 0644;
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, fileMode);
    if (lockFd < 0) {
        // Kept because the second open overwrites errno; the first failure is the one reported.
        const int error = errno;
        lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd < 0)
            return ErrorFromErrno(error, ERROR_CANTWRITE);
    }
    // Held until Update returns by whichever path, since closing the descriptor releases the lock.
    FileDescriptor lock(lockFd);
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return ErrorFromErrno(errno, ERROR_CANTWRITE);
    }

    if (const LONG rc = Refresh(true))
        return rc;
    // Edits go to a copy, so an error from change or WriteFile leaves m_root as it was.
    SettingsKey edited = m_root;
    bool changed = false;
    if (const LONG rc = change(edited, changed))
        return rc;
    if (!changed)
        return ERROR_SUCCESS;
    std::string text = FormatSettingsText(edited);
    if (const LONG rc = WriteFile(text))
        return rc;

    m_root = std::move(edited);
    m_text = std::move(text);
    // Taken while the lock is still held, so the next Refresh knows our own write and need not
    // read it back. If the stat fails, exists is false and m_loaded with it, which makes the next
    // Refresh load afresh.
    StatFile(m_path, m_identity);
    m_loaded = m_identity.exists;
    return ERROR_SUCCESS;
}

LONG SettingsFile::WriteFile(const std::string& text)
{
    // One fixed name is enough because Update calls this under the lock; O_TRUNC clears what an
    // interrupted write left behind.
    const std::string newPath = m_path + ".new";
    const mode_t fileMode = m_private ? 0600 : 0644;
    FileDescriptor fd(::open(newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, fileMode));
    if (fd.Get() < 0)
        return ErrorFromErrno(errno, ERROR_CANTWRITE);
    // The data must be on disk before the rename, or a power cut could leave the real name on an
    // incomplete file.
    bool ok = WriteAll(fd.Get(), text) && ::fsync(fd.Get()) == 0;
    int error = ok ? 0 : errno;
    if (fd.Close() != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(newPath.c_str(), m_path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(newPath.c_str());
        return ErrorFromErrno(error, ERROR_CANTWRITE);
    }
    // The rename itself must reach the disk too.
    FileDescriptor folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is already in place, so a failure to flush the folder is not reported.
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
    return ERROR_SUCCESS;
}

} // namespace platform::settings
