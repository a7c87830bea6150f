// CFile on POSIX descriptors. The handle holds the descriptor number.

#include <afx/CFile.h>

#include <platform/paths.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Implements file access on top of POSIX calls, turning failures into a CFileException or, in
// Open, into a filled-in error object and FALSE. Open stores a descriptor as the handle and
// records the full path; reads, writes and seeks then share the position the kernel keeps for that
// descriptor, and Close or Abort returns the object to the closed state. A closed object yields
// descriptor -1, so a system call on it fails with EBADF and is reported as invalidFile. The
// destructor closes a descriptor that came from Open, while one handed in as a handle is left to
// the caller.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

HANDLE HandleFromDescriptor(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    // This object is local; the copy that is thrown is allocated with new so that a handler's
    // Delete can free it.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error)) {
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
    }
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        Abort();
    }
}

int CFile::Descriptor() const
{
    return m_hFile == hFileNull ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(m_hFile));
}

void CFile::ThrowLastError(int nErrno) const
{
    if (nErrno == EBADF && m_hFile != hFileNull) {
        // An open file used against its mode (writing a file opened for reading) is refused access.
        throw new CFileException(CFileException::accessDenied, nErrno, m_strFileName);
    }
    CFileException::ThrowErrno(nErrno, m_strFileName);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A handle already held is closed first, so a failed Open leaves the object closed rather than
    // on its former file.
    if (m_hFile != hFileNull) {
        Abort();
    }
    const CString name(lpszFileName ? lpszFileName : L"");
    auto fail = [&](int cause, int nErrno) {
        if (pError != nullptr) {
            pError->SetCause(cause, nErrno, name);
        }
        return FALSE;
    };
    if (name.IsEmpty()) {
        return fail(CFileException::fileNotFound, ENOENT);
    }

    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        return fail(CFileException::genericException, EINVAL);
    }
    // Truncation happens only together with modeCreate: modeCreate alone empties an existing file,
    // while adding modeNoTruncate keeps its contents.
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) {
            flags |= O_TRUNC;
        }
    }

    const std::string path = platform::NativePath(name.View());
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int nErrno = errno;
        return fail(CFileException::ErrnoToException(nErrno), nErrno);
    }
    // A directory opens for reading on this system, but it is not a file.
    struct stat st;
    // The check looks at the opened descriptor, not at the path again. The descriptor has to be
    // closed here because m_hFile does not hold it yet.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, EISDIR);
    }

    m_hFile = HandleFromDescriptor(fd);
    m_bCloseOnDelete = TRUE;
    SetFilePath(name);
    return TRUE;
}

// Keeps reading until the count is met or the file ends, so a short result means end of file.
// Asking for 100 bytes with 60 left gets 60 from one read, 0 from the next, and returns 60. An
// error after part of the data throws, and the partial count is lost.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0) {
        return 0;
    }
    if (lpBuf == nullptr) {
        AfxThrowInvalidArgException();
    }
    const int fd = Descriptor();
    UINT done = 0;
    while (done < nCount) {
        const ssize_t n = ::read(fd, static_cast<char*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowLastError(errno);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<UINT>(n);
    }
    return done;
}

// A partial write goes on from where it stopped. If a later part fails, the bytes before it have
// already been written when the exception leaves.
void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) {
        return;
    }
    if (lpBuf == nullptr) {
        AfxThrowInvalidArgException();
    }
    const int fd = Descriptor();
    UINT done = 0;
    while (done < nCount) {
        const ssize_t n = ::write(fd, static_cast<const char*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowLastError(errno);
        }
        // Taking zero bytes for a non-empty request could repeat for ever, so it is reported as a
        // full disk.
        if (n == 0) {
            ThrowLastError(ENOSPC);
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    int whence;
    switch (nFrom) {
    case begin:
        whence = SEEK_SET;
        break;
    case current:
        whence = SEEK_CUR;
        break;
    case end:
        whence = SEEK_END;
        break;
    default:
        AfxThrowInvalidArgException();
    }
    const off_t pos = ::lseek(Descriptor(), static_cast<off_t>(lOff), whence);
    if (pos < 0) {
        const int nErrno = errno;
        if (nErrno == EINVAL) {
            // A position before the start of the file.
            throw new CFileException(CFileException::badSeek, nErrno, m_strFileName);
        }
        ThrowLastError(nErrno);
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (::fstat(Descriptor(), &st) != 0) {
        ThrowLastError(errno);
    }
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // Checked before the cast below, because a larger value does not fit in the signed off_t.
    if (dwNewLen > static_cast<ULONGLONG>(std::numeric_limits<off_t>::max())) {
        throw new CFileException(CFileException::genericException, EINVAL, m_strFileName);
    }
    int rc;
    do {
        rc = ::ftruncate(Descriptor(), static_cast<off_t>(dwNewLen));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int nErrno = errno;
        if (nErrno == EINVAL && m_hFile != hFileNull) {
            // This system's answer for a file that is not open for writing.
            throw new CFileException(CFileException::accessDenied, nErrno, m_strFileName);
        }
        ThrowLastError(nErrno);
    }
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = ::lseek(Descriptor(), 0, SEEK_CUR);
    if (pos < 0) {
        ThrowLastError(errno);
    }
    return static_cast<ULONGLONG>(pos);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull) {
        return;
    }
    // EINVAL and EROFS mean that this descriptor does not support synchronising, so they count as
    // success.
    if (::fdatasync(Descriptor()) != 0 && errno != EINVAL && errno != EROFS) {
        ThrowLastError(errno);
    }
}

void CFile::Close()
{
    if (m_hFile == hFileNull) {
        return;
    }
    // The object is marked closed before the system call, so an exception from a failed close
    // leaves nothing for the destructor to close again.
    const int fd = Descriptor();
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // The descriptor is gone whatever close reports; EINTR must not be retried.
    if (::close(fd) != 0 && errno != EINTR) {
        const int nErrno = errno;
        // The name is copied because the member is emptied before the throw and the exception
        // still has to carry it.
        const CString name = m_strFileName;
        m_strFileName.Empty();
        CFileException::ThrowErrno(nErrno, name);
    }
    m_strFileName.Empty();
}

void CFile::Abort()
{
    if (m_hFile != hFileNull) {
        ::close(Descriptor());
        m_hFile = hFileNull;
    }
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

CString CFile::GetFileName() const
{
    // Walks back to the last separator: "/tmp/report.txt" stops at i = 5 and gives "report.txt". A
    // path ending in a separator gives an empty name.
    int i = m_strFileName.GetLength();
    while (i > 0 && !IsSeparator(m_strFileName[i - 1])) {
        --i;
    }
    return m_strFileName.Mid(i);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // A dot at position 0 belongs to the name: ".profile" stays whole, while "a.tar.gz" loses only
    // ".gz".
    return dot > 0 ? name.Left(dot) : name;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    CString path(lpszNewName ? lpszNewName : L"");
    // The full path, as the framework keeps it; relative names are taken from the current directory.
    if (!path.IsEmpty() && !IsSeparator(path[0])) {
        // With these arguments getcwd allocates the buffer itself, hence the free below. If it
        // fails, the relative name is stored unchanged.
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd != nullptr) {
            CString dir(platform::WidePath(cwd).c_str());
            std::free(cwd);
            if (!dir.IsEmpty() && !IsSeparator(dir[dir.GetLength() - 1])) {
                dir += L'/';
            }
            path = dir + path;
        }
    }
    m_strFileName = path;
}

// A symbolic link to a directory is removed like a file, since lstat looks at the link itself.
void CFile::Remove(LPCTSTR lpszFileName)
{
    const CString name(lpszFileName ? lpszFileName : L"");
    const std::string path = platform::NativePath(name.View());
    struct stat st;
    // Removing takes files only; a directory is refused as the platform refuses it.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        throw new CFileException(CFileException::accessDenied, EISDIR, name);
    }
    if (::unlink(path.c_str()) != 0) {
        CFileException::ThrowErrno(errno, name);
    }
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    const CString oldName(lpszOldName ? lpszOldName : L"");
    const CString newName(lpszNewName ? lpszNewName : L"");
    const std::string oldPath = platform::NativePath(oldName.View());
    const std::string newPath = platform::NativePath(newName.View());
    // An existing target is never replaced.
    if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    int nErrno = errno;
    if (nErrno == EINVAL || nErrno == ENOSYS) {
        // A file system without the no-replace form.
        struct stat st;
        // An entry of any kind under the new name counts, even a dangling link; EEXIST then
        // becomes accessDenied, as it does when renameat2 reports it.
        if (::lstat(newPath.c_str(), &st) == 0) {
            nErrno = EEXIST;
        } else if (::rename(oldPath.c_str(), newPath.c_str()) == 0) {
            return;
        } else {
            nErrno = errno;
        }
    }
    CFileException::ThrowErrno(nErrno, oldName);
}
