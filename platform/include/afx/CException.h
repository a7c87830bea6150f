#pragma once
// The framework's exceptions. They are thrown as pointers (throw new CFileException(...)), caught as
// CException* and freed with Delete(), which leaves exceptions that do not live on the heap alone.

#include <afx/CObject.h>
#include <platform/CString.h>

#include <cstddef>

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    ~CException() override;

    // Frees a heap exception made with auto-delete; does nothing for one on the stack or in static
    // storage.
    void Delete();

    // Fills lpszError (nMaxError characters, terminator included) with a text for the user; FALSE when
    // there is no text. The help context, when asked for, is 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

protected:
    // Copies text into the caller's buffer as GetErrorMessage promises.
    static BOOL CopyErrorMessage(const wchar_t* text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext);

    BOOL m_bAutoDelete;

private:
    bool m_bOnHeap;
};

// Exceptions that carry nothing but their kind.
class CSimpleException : public CException
{
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
};

class CMemoryException : public CSimpleException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CSimpleException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CInvalidArgException : public CSimpleException
{
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };

    // m_lOsError is the operating system's error number (errno on this system), -1 when there is none.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);

    void SetCause(int cause, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    // The cause for an operating system error number (errno here).
    static int OsErrorToException(LONG lOsError);
    static int ErrnoToException(int nErrno);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

// The exception macros. An exception caught by CATCH is freed at the end of its block unless the block
// throws it on (THROW_LAST, or THROW with the same pointer) or frees it itself with Delete().
namespace quiltra_afx {
class CatchScope
{
public:
    explicit CatchScope(CException* e);
    ~CatchScope();
    CatchScope(const CatchScope&) = delete;
    CatchScope& operator=(const CatchScope&) = delete;
};
// The caught exception of the innermost CATCH block leaves with the throw.
void KeepCurrent();
// e leaves with the throw when a CATCH block holds it.
void Keep(CException* e);
// Forgets e in every CATCH block that holds it (it is being freed).
void Forget(CException* e);
template <class T> T* Throwing(T* e)
{
    Keep(e);
    return e;
}
} // namespace quiltra_afx

#define TRY try {
#define CATCH(class_name, e)                                                                                 \
    }                                                                                                        \
    catch (class_name * e)                                                                                   \
    {                                                                                                        \
        ::quiltra_afx::CatchScope quiltraCatchScope_(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw ::quiltra_afx::Throwing(e)
#define THROW_LAST()                                                                                         \
    do {                                                                                                     \
        ::quiltra_afx::KeepCurrent();                                                                        \
        throw;                                                                                               \
    } while (false)
