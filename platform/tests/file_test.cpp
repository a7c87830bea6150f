/*
 * Runs CFile against real files in a temporary folder and CMemFile against memory blocks,
 * comparing each result with what the system itself reports. The disk tests name a file twice:
 * Native for the plain system calls and streams, Wide for CFile, both built on m_dir. CFile does
 * the work, then Slurp, Exists or fcntl checks the outcome from outside the class. Expected
 * failures arrive as exceptions thrown by pointer, so a handler checks the cause and then calls
 * Delete. The CMemFile tests have no folder and instead follow who owns the buffer after Attach
 * and Detach.
 */
#include <afx/CFile.h>
#include <afx/CMemFile.h>

#include <platform/paths.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened also gives an empty string, so comparing with "" does not prove
// that the file exists.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is flushed and closed by its destructor, so the
// bytes can be read by others once this returns.
void Spit(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder per test, removed afterwards.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/quiltra-file-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // The owner's rights on the folder are restored first, because rm cannot empty a folder it may
    // not write to.
    void TearDown() override
    {
        ::chmod(m_dir.c_str(), 0700);
        const std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    std::string Native(const std::string& name) const { return m_dir + "/" + name; }
    CString Wide(const std::string& name) const { return CString(platform::WidePath(Native(name)).c_str()); }
    // True for directories as well as files, since stat answers for both.
    bool Exists(const std::string& name) const
    {
        struct stat st;
        return ::stat(Native(name).c_str(), &st) == 0;
    }

    // Absolute path without a trailing slash; empty until mkdtemp has succeeded.
    std::string m_dir;
};

TEST_F(FileTest, WritesAndReadsBack)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(Wide("a.bin"), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite));
        file.Write("hello, world", 12);
        EXPECT_EQ(file.GetPosition(), 12u);
        EXPECT_EQ(file.GetLength(), 12u);
        file.Close();
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    EXPECT_EQ(Slurp(Native("a.bin")), "hello, world");

    // This constructor reports a failed open by throwing, where Open returns a false result.
    CFile file(Wide("a.bin"), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    char buffer[32] = {};
    // Takes 5 of the 12 bytes, which leaves 7 for the next read.
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // The rest, short of what was asked; then nothing at the end.
    EXPECT_EQ(file.Read(buffer, 32), 7u);
    EXPECT_EQ(std::string(buffer, 7), ", world");
    EXPECT_EQ(file.Read(buffer, 32), 0u);
}

// Each block works on the file as the block before left it: 10 bytes, then 12, then the same 12
// with two overwritten, then none. The CFile is destroyed at the end of its block, so Slurp sees a
// closed file.
TEST_F(FileTest, OpenModesCreateTruncateOrKeep)
{
    Spit(Native("f.txt"), "0123456789");
    {
        CFile file;
        ASSERT_TRUE(
            file.Open(Wide("f.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(file.GetLength(), 10u);
        // An opened file starts at position 0 even when its content is kept, so appending needs
        // this seek. The next block writes without it and overwrites "01" with "xy".
        file.SeekToEnd();
        file.Write("AB", 2);
    }
    EXPECT_EQ(Slurp(Native("f.txt")), "0123456789AB");
    {
        CFile file;
        ASSERT_TRUE(file.Open(Wide("f.txt"), CFile::modeReadWrite));
        file.Write("xy", 2);
    }
    EXPECT_EQ(Slurp(Native("f.txt")), "xy23456789AB");
    {
        CFile file;
        ASSERT_TRUE(file.Open(Wide("f.txt"), CFile::modeCreate | CFile::modeWrite));
        // The old content is gone as soon as Open returns, before anything is written.
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(Slurp(Native("f.txt")), "");
    {
        CFile file;
        ASSERT_TRUE(file.Open(Wide("new.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    }
    EXPECT_TRUE(Exists("new.txt"));
}

TEST_F(FileTest, BackslashesSeparateDirectories)
{
    ASSERT_EQ(::mkdir(Native("sub").c_str(), 0700), 0);
    // Mixes both separators: the folder part keeps its slashes and the rest uses backslashes.
    // GetFilePath must return this text as given, and the title loses just the last extension, so
    // name.tar.cts becomes name.tar.
    const CString path = CString(platform::WidePath(m_dir).c_str()) + L"\\sub\\name.tar.cts";
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_TRUE(Exists("sub/name.tar.cts"));
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetFileName(), L"name.tar.cts");
    EXPECT_EQ(file.GetFileTitle(), L"name.tar");
}

TEST_F(FileTest, RelativeNamesKeepTheirFullPath)
{
    // With a null buffer the C library allocates the result by malloc, hence the free below.
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    CFile file;
    // The result is stored and checked after the working folder is restored. That folder belongs
    // to the whole process, and an assertion that returned here would leave later tests inside a
    // folder that TearDown deletes.
    const BOOL opened = file.Open(L"rel.txt", CFile::modeCreate | CFile::modeWrite);
    const CString path = file.GetFilePath();
    file.Close();
    ASSERT_EQ(::chdir(cwd), 0);
    std::free(cwd);
    ASSERT_TRUE(opened);
    EXPECT_EQ(path, Wide("rel.txt"));
}

// One row of the table below: what to open and how, and the two error values expected in the
// exception.
struct OpenFailure
{
    const char* what;
    std::string name; // below the test folder
    UINT flags;
    // Compared with m_cause, the portable reason.
    int cause;
    // Compared with m_lOsError, which carries the errno value.
    int err;
};

TEST_F(FileTest, OpenFailuresFillTheException)
{
    ASSERT_EQ(::mkdir(Native("dir").c_str(), 0700), 0);
    Spit(Native("plain"), "x");
    // A missing folder counts as fileNotFound because the system answers ENOENT for it too;
    // badPath belongs to ENOTDIR. The system lets a directory be opened for reading, so EISDIR in
    // that row has to come from a check in CFile.
    const OpenFailure cases[] = {
        {"missing file", "missing.cts", CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {"missing folder", "nowhere/x.cts", CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound, ENOENT},
        {"file used as a folder", "plain/x.cts", CFile::modeRead, CFileException::badPath, ENOTDIR},
        {"directory for reading", "dir", CFile::modeRead, CFileException::accessDenied, EISDIR},
        {"directory for writing", "dir", CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied,
         EISDIR},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.what);
        CFile file;
        // Made anew for each case, so values left by an earlier failure cannot satisfy the checks.
        CFileException error;
        EXPECT_FALSE(file.Open(Wide(c.name), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.err);
        EXPECT_EQ(error.m_strFileName, Wide(c.name));
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        // Without an exception object the failure is only the result.
        EXPECT_FALSE(file.Open(Wide(c.name), c.flags));
    }
}

TEST_F(FileTest, OpenFailsWhenAccessIsDenied)
{
    std::string path;
    if (::geteuid() != 0) {
        Spit(Native("locked"), "secret");
        // Mode 0 shuts out the owner as well. TearDown can still delete the file, because that
        // depends on the rights of the folder.
        ASSERT_EQ(::chmod(Native("locked").c_str(), 0), 0);
        path = Native("locked");
    } else {
        // Permissions do not stop the superuser; this kernel file refuses writing to everybody.
        path = "/sys/kernel/notes";
        if (::access(path.c_str(), F_OK) != 0) {
            GTEST_SKIP() << "no file here that denies access";
        }
    }
    CFile file;
    CFileException error;
    // Must match the branch taken above: the locked file refuses reading, while the kernel file
    // can be read and refuses writing.
    const UINT flags = ::geteuid() != 0 ? UINT(CFile::modeRead) : UINT(CFile::modeWrite);
    ASSERT_FALSE(file.Open(CString(platform::WidePath(path).c_str()), flags, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(error.m_lOsError, EACCES);
}

TEST_F(FileTest, ThrowingConstructorReportsTheFailure)
{
    try {
        CFile file(Wide("missing.cts"), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_strFileName, Wide("missing.cts"));
        // The exception is caught as a pointer, so leaving the handler does not release it; Delete
        // does.
        e->Delete();
    }
}

TEST_F(FileTest, SeekFromEachOrigin)
{
    // Each digit equals its own offset, so the character read shows where the position was.
    Spit(Native("s.bin"), "0123456789");
    CFile file(Wide("s.bin"), CFile::modeRead);
    char ch = 0;
    EXPECT_EQ(file.Seek(3, CFile::begin), 3u);
    file.Read(&ch, 1);
    EXPECT_EQ(ch, '3');
    // The read moved the position from 3 to 4, so two further on is 6.
    EXPECT_EQ(file.Seek(2, CFile::current), 6u);
    file.Read(&ch, 1);
    EXPECT_EQ(ch, '6');
    // One before the end of 10 bytes is offset 9, the last digit.
    EXPECT_EQ(file.Seek(-1, CFile::end), 9u);
    file.Read(&ch, 1);
    EXPECT_EQ(ch, '9');
    EXPECT_EQ(file.SeekToEnd(), 10u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    // Past the end is a position; before the start is an error.
    EXPECT_EQ(file.Seek(20, CFile::begin), 20u);
    EXPECT_EQ(file.Read(&ch, 1), 0u);
    try {
        file.Seek(-1, CFile::begin);
        FAIL() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST_F(FileTest, SetLengthGrowsAndTruncates)
{
    CFile file(Wide("l.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abcdef", 6);
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    file.Flush();
    file.Close();
    // The explicit length is needed because the literal contains zero bytes; without it the string
    // would stop after "abc". Growing from 3 to 5 must add zeros and not bring back "de".
    EXPECT_EQ(Slurp(Native("l.bin")), std::string("abc\0\0", 5));
}

TEST_F(FileTest, WritingAFullDiskThrowsDiskFull)
{
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    CFile file;
    // This device answers every write with ENOSPC, so the case needs no disk that is really full.
    ASSERT_TRUE(file.Open(L"/dev/full", CFile::modeWrite));
    try {
        // The error has to come out of Write itself; if it were held back until Close, the next
        // line would fail the test.
        file.Write("data", 4);
        FAIL() << "wrote to a full disk";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_lOsError, ENOSPC);
        EXPECT_EQ(e->m_strFileName, L"/dev/full");
        e->Delete();
    }
}

TEST_F(FileTest, UsingAFileAgainstItsModeIsDenied)
{
    Spit(Native("r.bin"), "abc");
    CFile file(Wide("r.bin"), CFile::modeRead);
    try {
        // The system reports EBADF for a write to a read-only descriptor, not EACCES, so
        // accessDenied is CFile's own reading of the situation.
        file.Write("x", 1);
        FAIL() << "wrote to a file opened for reading";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    try {
        file.SetLength(1);
        FAIL() << "truncated a file opened for reading";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    EXPECT_EQ(Slurp(Native("r.bin")), "abc");
}

TEST_F(FileTest, CloseAbortAndDestructionRelease)
{
    CFile file(Wide("c.bin"), CFile::modeCreate | CFile::modeWrite);
    file.Write("1", 1);
    file.Close();
    file.Close(); // nothing left to close
    file.Abort();
    // The same object is opened again, so Close must leave it reusable.
    ASSERT_TRUE(file.Open(Wide("c.bin"), CFile::modeRead));
    // The handle is the descriptor number stored in a pointer. It is copied before Abort, which
    // resets m_hFile.
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(file.m_hFile));
    file.Abort();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    // fcntl fails on a number that is not open. The check holds as long as nothing opens a file in
    // between, since the system hands out the lowest free number again.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);

    // Declared outside the block so that the number outlives the object whose destructor closes
    // it.
    int fd2;
    {
        CFile scoped(Wide("c.bin"), CFile::modeRead);
        fd2 = static_cast<int>(reinterpret_cast<std::intptr_t>(scoped.m_hFile));
        EXPECT_NE(::fcntl(fd2, F_GETFD), -1);
    }
    EXPECT_EQ(::fcntl(fd2, F_GETFD), -1);
}

TEST_F(FileTest, ReadingAClosedFileThrows)
{
    CFile file;
    char ch;
    try {
        file.Read(&ch, 1);
        FAIL() << "read from a closed file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::invalidFile);
        e->Delete();
    }
}

TEST_F(FileTest, RemoveDeletesFilesAndReportsFailures)
{
    Spit(Native("gone"), "x");
    CFile::Remove(Wide("gone"));
    EXPECT_FALSE(Exists("gone"));

    ASSERT_EQ(::mkdir(Native("dir").c_str(), 0700), 0);
    struct Case
    {
        // Serves as the file name and as the trace label.
        std::string name;
        int cause;
    } cases[] = {{"gone", CFileException::fileNotFound}, {"dir", CFileException::accessDenied}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CFile::Remove(Wide(c.name));
            // Unlike FAIL, this does not return from the test, so the remaining case still runs.
            ADD_FAILURE() << "removed";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, c.cause);
            EXPECT_EQ(e->m_strFileName, Wide(c.name));
            e->Delete();
        }
    }
    EXPECT_TRUE(Exists("dir"));
}

TEST_F(FileTest, RenameMovesButNeverReplaces)
{
    Spit(Native("old"), "1");
    CFile::Rename(Wide("old"), Wide("new"));
    EXPECT_FALSE(Exists("old"));
    EXPECT_EQ(Slurp(Native("new")), "1");

    Spit(Native("other"), "2");
    try {
        // The system's plain rename would silently replace the target, so the refusal with EEXIST
        // has to be arranged by CFile::Rename. Both files must keep their content.
        CFile::Rename(Wide("other"), Wide("new"));
        FAIL() << "replaced an existing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        EXPECT_EQ(e->m_lOsError, EEXIST);
        e->Delete();
    }
    EXPECT_EQ(Slurp(Native("new")), "1");
    EXPECT_EQ(Slurp(Native("other")), "2");

    try {
        CFile::Rename(Wide("missing"), Wide("somewhere"));
        FAIL() << "renamed a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        // The exception names the source, not the target.
        EXPECT_EQ(e->m_strFileName, Wide("missing"));
        e->Delete();
    }
}

// ---- CMemFile ----

TEST(MemFile, GrowsByItsStepAndReadsBack)
{
    // The block grows in steps of 16 bytes, so one write can need several: 40 bytes take 3 steps,
    // and 100 bytes take 7, or 112 bytes.
    CMemFile file(16);
    std::string data;
    for (int i = 0; i < 100; ++i) {
        data.push_back(static_cast<char>('a' + i % 26));
    }
    file.Write(data.data(), 40);
    file.Write(data.data() + 40, 60);
    EXPECT_EQ(file.GetLength(), 100u);
    EXPECT_EQ(file.GetPosition(), 100u);
    file.SeekToBegin();
    // Larger than the content, so that the count returned, 100, shows where the data ends.
    std::string back(120, '\0');
    EXPECT_EQ(file.Read(back.data(), 120), 100u);
    back.resize(100);
    EXPECT_EQ(back, data);
    EXPECT_EQ(file.Read(back.data(), 1), 0u);
    // Detach hands the block to the caller, who releases it with free, and leaves the file empty.
    BYTE* buffer = file.Detach();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::memcmp(buffer, data.data(), 100), 0);
    std::free(buffer);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, SeekPastTheEndThenWriteFillsWithZeros)
{
    CMemFile file;
    file.Write("ab", 2);
    EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
    EXPECT_EQ(file.GetLength(), 2u);
    char ch;
    EXPECT_EQ(file.Read(&ch, 1), 0u);
    // Writing one byte at 6 makes the length 7 and fills offsets 2 to 5 with zeros. The seek alone
    // had changed the position but not the length.
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 7u);
    file.SeekToBegin();
    char back[7];
    ASSERT_EQ(file.Read(back, 7), 7u);
    EXPECT_EQ(std::string(back, 7), std::string("ab\0\0\0\0z", 7));
    EXPECT_EQ(file.Seek(-3, CFile::end), 4u);
    EXPECT_EQ(file.Seek(1, CFile::current), 5u);
    try {
        // From position 5 this would reach -1.
        file.Seek(-6, CFile::current);
        FAIL() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST(MemFile, AttachedFixedBufferIsTheContentAndDoesNotGrow)
{
    BYTE buffer[4] = {'w', 'x', 'y', 'z'};
    // Without a growth step the 4 bytes count as content, and the size is fixed.
    CMemFile file(buffer, 4);
    EXPECT_EQ(file.GetLength(), 4u);
    char back[4];
    EXPECT_EQ(file.Read(back, 4), 4u);
    EXPECT_EQ(std::string(back, 4), "wxyz");
    file.Seek(1, CFile::begin);
    file.Write("Q", 1);
    EXPECT_EQ(buffer[1], 'Q');
    try {
        // The position is 2 after the single byte, so 4 more would need 6 bytes where the array
        // has 4.
        file.Write("1234", 4);
        FAIL() << "grew a fixed buffer";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(file.Detach(), buffer);
}

TEST(MemFile, AttachedGrowingBufferStartsEmpty)
{
    // Comes from malloc because the file may have to enlarge it, and the result is released with
    // free.
    BYTE* start = static_cast<BYTE*>(std::malloc(8));
    CMemFile file;
    // With a growth step the 8 bytes are room to write in, not content, so the length starts at 0.
    file.Attach(start, 8, 8);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Ten bytes did not fit in 8, so the block may have moved; from here on this pointer counts,
    // not start.
    BYTE* buffer = file.Detach();
    EXPECT_EQ(std::memcmp(buffer, "0123456789", 10), 0);
    std::free(buffer);
}

TEST(MemFile, SetLengthMovesThePositionBack)
{
    CMemFile file(4);
    file.Write("abcdef", 6);
    file.SetLength(2);
    EXPECT_EQ(file.GetLength(), 2u);
    EXPECT_EQ(file.GetPosition(), 2u);
    // Growing again must give zeros, although "cde" stood in those places before the cut.
    file.SetLength(5);
    file.SeekToBegin();
    char back[5];
    ASSERT_EQ(file.Read(back, 5), 5u);
    EXPECT_EQ(std::string(back, 5), std::string("ab\0\0\0", 5));
}

} // namespace
