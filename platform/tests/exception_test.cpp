/*
 * Checks who frees a framework exception and what it reports. Exceptions are thrown as pointers,
 * so a plain C++ catch block has to call Delete itself, while the TRY/CATCH macros free the caught
 * object when their block ends, unless it is thrown on. A counter raised in a test class's
 * destructor makes each of these moments visible, and a fixture sets it back to zero before its
 * tests. The other tests cover the classes the throw helpers use, the mapping of errno values to
 * causes, and the message texts.
 */
#include <afx/CException.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>
#include <string>

namespace {

// Counts destructions, so that tests see when Delete() and the CATCH blocks free an exception.
int destroyed = 0;

// The destructor is virtual, so the count also rises when the object is freed through a CException
// pointer, as Delete and the macros do.
class CCountedException : public CException
{
public:
    explicit CCountedException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
    ~CCountedException() override { ++destroyed; }
};

// The counter is shared by the whole program, so tests that compare it with fixed numbers must
// start from zero.
class CountedTest : public ::testing::Test
{
protected:
    void SetUp() override { destroyed = 0; }
};

using ExceptionDelete = CountedTest;

TEST_F(ExceptionDelete, FreesHeapExceptions)
{
    CException* e = new CCountedException;
    e->Delete();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ExceptionDelete, LeavesStackExceptionsAlone)
{
    {
        // Auto-delete is on by default here as well, yet Delete must not free an object that is
        // not on the heap. The count rises once, when the scope ends.
        CCountedException onStack;
        onStack.Delete();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ExceptionDelete, LeavesExceptionsWithoutAutoDeleteAlone)
{
    // With FALSE, Delete does nothing and the memory stays with the creator, which is why the test
    // deletes the object itself.
    CCountedException* e = new CCountedException(FALSE);
    e->Delete();
    EXPECT_EQ(destroyed, 0);
    delete e;
    EXPECT_EQ(destroyed, 1);
}

TEST(Exceptions, ThrownAsPointersAndCaughtAsTheBase)
{
    try {
        AfxThrowFileException(CFileException::diskFull, ENOSPC, L"/tmp/out.cts");
        FAIL() << "nothing thrown";
    } catch (CException* e) {
        // The class is confirmed before the static_cast, which does no check of its own.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        CFileException* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(fe->m_cause, CFileException::diskFull);
        EXPECT_EQ(fe->m_lOsError, ENOSPC);
        EXPECT_EQ(fe->m_strFileName, L"/tmp/out.cts");
        e->Delete();
    }
}

TEST(Exceptions, ThrowHelpersThrowTheirClasses)
{
    struct Case
    {
        // Lambdas without captures convert to plain function pointers, so helpers with different
        // parameters fit into one table.
        void (*thrower)();
        CRuntimeClass* cls;
    } cases[] = {
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {[] { AfxThrowArchiveException(CArchiveException::endOfFile, L"a"); },
         RUNTIME_CLASS(CArchiveException)},
        {[] { CFileException::ThrowErrno(ENOENT, L"x"); }, RUNTIME_CLASS(CFileException)},
        {[] { CFileException::ThrowOsError(EACCES, L"x"); }, RUNTIME_CLASS(CFileException)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        try {
            c.thrower();
            ADD_FAILURE() << "nothing thrown";
        } catch (CException* e) {
            // The exact class is compared here, since IsKindOf would accept a base class too.
            EXPECT_EQ(e->GetRuntimeClass(), c.cls);
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
            e->Delete();
        }
    }
}

TEST(Exceptions, ThrowErrnoMapsTheCause)
{
    try {
        CFileException::ThrowErrno(EACCES, L"locked.cts");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        EXPECT_EQ(e->m_lOsError, EACCES);
        EXPECT_EQ(e->m_strFileName, L"locked.cts");
        e->Delete();
    }
}

TEST(Exceptions, ErrnoMapsToTheFrameworkCauses)
{
    struct Case
    {
        int err;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EISDIR, CFileException::accessDenied},
        {EEXIST, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {EBUSY, CFileException::sharingViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EINVAL, CFileException::genericException},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(CFileException::ErrnoToException(c.err), c.cause);
        // The two mappings must agree for the whole table, zero included.
        EXPECT_EQ(CFileException::OsErrorToException(c.err), c.cause);
    }
    // The documented values callers compare against.
    EXPECT_EQ(CFileException::fileNotFound, 2);
    EXPECT_EQ(CFileException::accessDenied, 5);
    EXPECT_EQ(CFileException::diskFull, 13);
    EXPECT_EQ(CFileException::endOfFile, 14);
    EXPECT_EQ(CArchiveException::readOnly, 2);
    EXPECT_EQ(CArchiveException::endOfFile, 3);
    EXPECT_EQ(CArchiveException::writeOnly, 4);
    EXPECT_EQ(CArchiveException::badSchema, 7);
}

TEST(ExceptionMessage, FileExceptionNamesTheFileAndTheCause)
{
    CFileException e(CFileException::fileNotFound, ENOENT, L"/data/qtemplate.cts");
    wchar_t buffer[256];
    // Starts at a value other than 0, so the check below proves that the call wrote it.
    UINT help = 99;
    ASSERT_TRUE(e.GetErrorMessage(buffer, 256, &help));
    const std::wstring text = buffer;
    EXPECT_NE(text.find(L"/data/qtemplate.cts"), std::wstring::npos) << text.c_str();
    EXPECT_NE(text.find(L"not found"), std::wstring::npos);
    EXPECT_EQ(help, 0u);
}

TEST(ExceptionMessage, EachArchiveCauseHasItsOwnText)
{
    // The cause serves as the index; badSchema is 7, so eight places are enough.
    std::wstring seen[8];
    for (int cause = CArchiveException::none; cause <= CArchiveException::badSchema; ++cause) {
        CArchiveException e(cause, L"x.cts");
        wchar_t buffer[256];
        EXPECT_TRUE(e.GetErrorMessage(buffer, 256));
        seen[cause] = buffer;
        // Comparing with all earlier causes covers each pair once.
        for (int earlier = 0; earlier < cause; ++earlier) {
            EXPECT_NE(seen[earlier], seen[cause]);
        }
    }
}

TEST(ExceptionMessage, TruncatesToTheBuffer)
{
    CMemoryException e;
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    // A size of 5 leaves room for four characters and the terminator, so the text is cut to "Out "
    // and indexes 0 to 4 are written. The mark at index 5 must survive.
    EXPECT_TRUE(e.GetErrorMessage(buffer, 5));
    EXPECT_STREQ(buffer, L"Out ");
    EXPECT_EQ(buffer[5], L'#');
}

TEST(ExceptionMessage, BaseExceptionHasNoText)
{
    CException e;
    // Filled beforehand, so the check shows that a failed call still empties the buffer.
    wchar_t buffer[16] = L"garbage";
    EXPECT_FALSE(e.GetErrorMessage(buffer, 16));
    EXPECT_EQ(buffer[0], L'\0');
}

// ---- The TRY/CATCH macros ----

using CatchMacros = CountedTest;

TEST_F(CatchMacros, FreeTheExceptionAtTheEndOfTheBlock)
{
    bool caught = false;
    TRY
    {
        THROW(new CCountedException);
    }
    CATCH(CException, e)
    {
        caught = true;
        // Inside the block the exception must still be alive; the macro that closes the block
        // frees it.
        EXPECT_EQ(destroyed, 0);
    }
    END_CATCH
    EXPECT_TRUE(caught);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CatchMacros, AndCatchTakesTheMatchingClause)
{
    // AND_CATCH_ALL would match as well, so a result of 2 also shows that the first matching
    // clause wins.
    int clause = 0;
    TRY
    {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    CATCH(CFileException, e)
    {
        clause = 1;
    }
    AND_CATCH(CArchiveException, e)
    {
        clause = 2;
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
    }
    AND_CATCH_ALL(e)
    {
        clause = 3;
    }
    END_CATCH_ALL
    EXPECT_EQ(clause, 2);
}

TEST_F(CatchMacros, ThrowLastPassesTheSameExceptionOn)
{
    CException* inner = nullptr;
    CException* outer = nullptr;
    // clang-format off
    TRY
    {
        TRY
        {
            THROW(new CCountedException);
        }
        CATCH_ALL(e)
        {
            inner = e;
            // Leaves the inner block with the same object, which that block must then not free;
            // the outer block frees it, so the count ends at 1.
            THROW_LAST();
        }
        END_CATCH_ALL
    }
    CATCH_ALL(e)
    {
        outer = e;
        EXPECT_EQ(destroyed, 0);
    }
    END_CATCH_ALL
    // clang-format on
    EXPECT_EQ(inner, outer);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CatchMacros, ThrowingTheCaughtPointerAgainKeepsIt)
{
    CException* outer = nullptr;
    try {
        TRY
        {
            THROW(new CCountedException);
        }
        CATCH(CException, e)
        {
            THROW(e);
        }
        END_CATCH
    } catch (CException* e) {
        // The outer handler is plain C++, so the test must free the exception here. A count of 0
        // first shows that throwing the caught pointer again kept the inner block from freeing it.
        outer = e;
        EXPECT_EQ(destroyed, 0);
        e->Delete();
    }
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CatchMacros, DeleteInsideTheBlockFreesOnce)
{
    TRY
    {
        THROW(new CCountedException);
    }
    CATCH(CException, e)
    {
        // The end of the block must notice that the object is already gone; a second release would
        // raise the count to 2.
        e->Delete();
    }
    END_CATCH
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CatchMacros, ANewExceptionFromTheBlockFreesTheCaughtOne)
{
    try {
        TRY
        {
            THROW(new CCountedException);
        }
        CATCH(CException, e)
        {
            AfxThrowNotSupportedException();
        }
        END_CATCH
    } catch (CNotSupportedException* e) {
        // The caught exception was freed as the new one left the block. The new one is not a
        // counted class, so deleting it leaves the count at 1.
        EXPECT_EQ(destroyed, 1);
        e->Delete();
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
