// The framework's exceptions, their texts and the bookkeeping behind the CATCH macros.

#include <afx/CException.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The address the last CException::operator new handed out on this thread: the constructor that runs
// next at that address belongs to a heap exception.
thread_local void* lastHeapException = nullptr;

// The exceptions held by the CATCH blocks running on this thread, innermost last. An entry is null when
// its exception left with a throw or was freed inside the block.
thread_local std::vector<CException*> caughtExceptions;
// The number of those blocks; trivially destructible, so exceptions destroyed after the thread's
// vector (static ones at exit) can still ask.
thread_local int catchDepth = 0;

} // namespace

// Builds exceptions that are thrown as heap pointers, turns their causes into readable text and
// frees them when the handling block ends. A throw allocates through the class's own operator new,
// which leaves the address for the constructor to recognise, so Delete can later tell a heap
// object from a local one. A CatchScope pushes its exception on a per-thread stack and calls
// Delete on it at exit, unless the entry was cleared meanwhile. The destructor clears entries too,
// so an exception freed early is not freed again. Scopes must end in the reverse order of their
// start.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void* CException::operator new(std::size_t nSize)
{
    void* p = ::operator new(nSize);
    lastHeapException = p;
    return p;
}

void CException::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

// The comparison holds for derived classes as long as their CException part begins at the start of
// the allocation. A local or static object has a different address and gets m_bOnHeap false, so
// Delete leaves it alone.
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_bOnHeap(this == lastHeapException)
{
    // The marker is good for one construction. Left set, it could match an object built later in
    // other storage at the same address, and Delete would then free memory that operator new did
    // not hand out for it.
    if (m_bOnHeap) {
        lastHeapException = nullptr;
    }
}

CException::~CException()
{
    quiltra_afx::Forget(this);
}

// Frees the object only when it came from operator new and m_bAutoDelete is set; otherwise the
// call does nothing. After a call that frees it, the pointer must not be used.
void CException::Delete()
{
    if (m_bOnHeap && m_bAutoDelete) {
        delete this;
    }
}

// Truncates the text to the buffer and terminates what it writes. TRUE means at least one
// character was copied, even if the text was cut. With nMaxError 5, "Out of memory." becomes "Out
// " plus the terminator and the result is TRUE; with nMaxError 1 only the terminator fits and the
// result is FALSE.
BOOL CException::CopyErrorMessage(const wchar_t* text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr) {
        *pnHelpContext = 0;
    }
    if (lpszError == nullptr || nMaxError == 0) {
        return FALSE;
    }
    std::size_t length = text ? std::wcslen(text) : 0;
    if (length > nMaxError - 1) {
        length = nMaxError - 1;
    }
    if (length != 0) {
        std::wmemcpy(lpszError, text, length);
    }
    lpszError[length] = L'\0';
    return length != 0 ? TRUE : FALSE;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // Passing no text still empties the caller's buffer and zeroes the help context.
    CopyErrorMessage(nullptr, lpszError, nMaxError, pnHelpContext);
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyErrorMessage(L"Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyErrorMessage(L"An unsupported operation was attempted.", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyErrorMessage(L"An invalid argument was encountered.", lpszError, nMaxError, pnHelpContext);
}

// ---- CFileException ----

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

void CFileException::SetCause(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
{
    m_cause = cause;
    m_lOsError = lOsError;
    m_strFileName = lpszArchiveName;
}

// Folds many errno values into a few causes, which is why the exceptions also carry the number
// itself in m_lOsError. For example EEXIST, which CFile::Rename reports for an existing target,
// becomes accessDenied. Values without a case become genericException.
int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // System error codes are errno values here, so both conversions share one table.
    return ErrnoToException(static_cast<int>(lOsError));
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    throw new CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    const CString name =
        m_strFileName.IsEmpty() ? CString(L"an unnamed file") : L"\"" + m_strFileName + L"\"";
    CString text;
    switch (m_cause) {
    case none:
        text = L"No error occurred.";
        break;
    case fileNotFound:
        text.Format(L"%s was not found.", name.GetString());
        break;
    case badPath:
        text.Format(L"%s contains an invalid path.", name.GetString());
        break;
    case tooManyOpenFiles:
        text.Format(L"%s could not be opened because there are too many open files.", name.GetString());
        break;
    case accessDenied:
        text.Format(L"Access to %s was denied.", name.GetString());
        break;
    case invalidFile:
        text.Format(L"An invalid file handle was used with %s.", name.GetString());
        break;
    case removeCurrentDir:
        text.Format(L"%s could not be removed because it is the current directory.", name.GetString());
        break;
    case directoryFull:
        text.Format(L"%s could not be created because the directory is full.", name.GetString());
        break;
    case badSeek:
        text.Format(L"Seek failed on %s.", name.GetString());
        break;
    case hardIO:
        text.Format(L"A hardware input/output error was reported while accessing %s.", name.GetString());
        break;
    case sharingViolation:
        text.Format(L"A sharing violation occurred while accessing %s.", name.GetString());
        break;
    case lockViolation:
        text.Format(L"A locking violation occurred while accessing %s.", name.GetString());
        break;
    case diskFull:
        text.Format(L"The disk is full while accessing %s.", name.GetString());
        break;
    case endOfFile:
        text.Format(L"An attempt was made to access %s past its end.", name.GetString());
        break;
    default:
        text.Format(L"An unexpected error occurred while accessing %s.", name.GetString());
        break;
    }
    // Zero and negative codes get no system text. With ENOENT, the sentence "... was not found."
    // is followed by "(No such file or directory)"; %S takes the narrow string from strerror into
    // the wide format.
    if (m_lOsError > 0 && m_cause != none) {
        text.AppendFormat(L" (%S)", std::strerror(static_cast<int>(m_lOsError)));
    }
    return CopyErrorMessage(text.GetString(), lpszError, nMaxError, pnHelpContext);
}

// ---- CArchiveException ----

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    const CString name =
        m_strFileName.IsEmpty() ? CString(L"an unnamed file") : L"\"" + m_strFileName + L"\"";
    CString text;
    switch (m_cause) {
    case none:
        text = L"No error occurred.";
        break;
    case readOnly:
        text.Format(L"Tried to write to %s, which is open for reading only.", name.GetString());
        break;
    case endOfFile:
        text.Format(L"Reached the end of %s unexpectedly.", name.GetString());
        break;
    case writeOnly:
        text.Format(L"Tried to read from %s, which is open for writing only.", name.GetString());
        break;
    case badIndex:
        text.Format(L"%s has a bad format.", name.GetString());
        break;
    case badClass:
        text.Format(L"%s contains an unexpected object.", name.GetString());
        break;
    case badSchema:
        text.Format(L"%s contains an object of an incorrect version.", name.GetString());
        break;
    default:
        text.Format(L"An unexpected error occurred while accessing %s.", name.GetString());
        break;
    }
    return CopyErrorMessage(text.GetString(), lpszError, nMaxError, pnHelpContext);
}

// ---- Throw helpers ----

void AfxThrowMemoryException()
{
    // Throws a pointer, so the handler becomes responsible for calling Delete, directly or through
    // a CatchScope.
    throw new CMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

// ---- CATCH bookkeeping ----

namespace quiltra_afx {

CatchScope::CatchScope(CException* e)
{
    // The push comes before the count, so if push_back throws the two still agree.
    caughtExceptions.push_back(e);
    ++catchDepth;
}

CatchScope::~CatchScope()
{
    // The entry is popped before Delete runs, because Delete can reach Forget through the
    // destructor, and that walks the same vector. An outer scope holding the same pointer, as
    // after a nested rethrow, has its entry cleared in that walk and so does not free the object
    // twice.
    CException* e = caughtExceptions.back();
    caughtExceptions.pop_back();
    --catchDepth;
    if (e != nullptr) {
        e->Delete();
    }
}

// Lets the innermost block end without freeing its exception; entries of outer blocks stay as they
// are.
void KeepCurrent()
{
    if (catchDepth != 0) {
        caughtExceptions.back() = nullptr;
    }
}

void Keep(CException* e)
{
    Forget(e);
}

void Forget(CException* e)
{
    if (catchDepth == 0) {
        return;
    }
    // The loop does not stop at the first match, since nested scopes may list the same pointer
    // more than once.
    for (CException*& held : caughtExceptions) {
        if (held == e) {
            held = nullptr;
        }
    }
}

} // namespace quiltra_afx
