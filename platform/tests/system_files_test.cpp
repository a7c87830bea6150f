/*
 * Checks the Windows file calls of the platform layer against a real POSIX file system. A test
 * gets a fresh temporary folder, prepares files there through standard C++ and POSIX calls, runs
 * the Windows call on a wide path and then usually looks at the outcome from the native side, so
 * the layer is not judged by its own answers alone. Paths go in with forward slashes or
 * backslashes, and a failing call is judged by the last error it leaves. SystemMove runs a table
 * of replace rules on top of the same fixture.
 */
#include <platform/paths.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Owns one temporary folder per test. The helpers take names relative to it, and the folder goes
// with its contents in TearDown.
class SystemFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the folder's name
        // is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "quiltra-sysfiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // Give write permission back so that everything can be removed.
        std::error_code ec;
        // The error_code overloads keep a failed clean-up step from throwing out of TearDown.
        for (auto& entry : fs::recursive_directory_iterator(m_dir, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    // An empty name gives the folder with a trailing slash, since path's operator/ adds the
    // separator: Wide("") ends in "/". The tests that append a file name to Wide("") rely on this.
    std::string Native(const std::string& name) const { return (m_dir / name).string(); }
    std::wstring Wide(const std::string& name) const { return platform::WidePath(Native(name)); }
    // The same path written with backslashes.
    std::wstring Backslashed(const std::string& name) const
    {
        std::wstring w = Wide(name);
        for (wchar_t& ch : w) {
            if (ch == L'/')
                ch = L'\\';
        }
        return w;
    }

    // Creates the file or replaces its content. The stream is a temporary, so it is flushed and
    // closed when the statement ends, before the call under test opens the file.
    void Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(Native(name), std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Does not follow links, so a link whose target is gone still counts as existing.
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(Native(name))); }
    // Names of the direct entries only, without their folders. Directory iteration has no fixed
    // order, so they are sorted to compare with a literal list.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

// The last error after a call that must fail.
template <class F> DWORD Failure(F call)
{
    // Cleared first, so that a code left by an earlier call cannot pass for the one this call
    // sets.
    SetLastError(0);
    EXPECT_FALSE(call());
    return GetLastError();
}

// Sets an environment variable for one scope, or removes it when `value` is null, and restores the
// earlier state at the end. m_had tells a variable that was unset from one that was set but empty.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied before the change, because setenv may invalidate the pointer getenv returned.
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

} // namespace

TEST_F(SystemFiles, TempPathHonoursTmpdirAndEndsWithASeparator)
{
    {
        ScopedEnv tmpdir("TMPDIR", m_dir.c_str());
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetTempPath(MAX_PATH, buffer);
        const std::wstring expected = platform::WidePath(m_dir.string()) + L"/";
        EXPECT_EQ(std::wstring(buffer), expected);
        // On success the length leaves out the terminator; the failing call below returns one
        // more, as it counts it.
        EXPECT_EQ(length, expected.size());

        // Too small: the size needed, terminator included, and nothing copied.
        wchar_t small[4] = L"abc";
        EXPECT_EQ(GetTempPath(4, small), expected.size() + 1);
        EXPECT_EQ(std::wstring(small), L"abc");
    }
    {
        ScopedEnv tmpdir("TMPDIR", nullptr);
        wchar_t buffer[MAX_PATH];
        // Without TMPDIR the folder is "/tmp/", five characters with its closing slash.
        EXPECT_EQ(GetTempPath(MAX_PATH, buffer), 5u);
        EXPECT_EQ(std::wstring(buffer), L"/tmp/");
    }
}

TEST_F(SystemFiles, TempFileNameCreatesANewEmptyFileEachTime)
{
    const std::wstring folder = Wide("");
    wchar_t first[MAX_PATH], second[MAX_PATH];
    // Number 0 asks the call to find an unused number and create the file. The number it found is
    // returned, so 0 is left to mean failure.
    const UINT n1 = GetTempFileName(folder.c_str(), L"quiltra", 0, first);
    const UINT n2 = GetTempFileName(folder.c_str(), L"quiltra", 0, second);
    ASSERT_NE(n1, 0u);
    ASSERT_NE(n2, 0u);
    EXPECT_NE(n1, n2);
    EXPECT_NE(std::wstring(first), std::wstring(second));
    for (const auto& [name, number] :
         {std::pair{std::wstring(first), n1}, std::pair{std::wstring(second), n2}}) {
        const fs::path path(platform::NativePath(name));
        // Wide("") already ends in a slash; a second one added before the name would still name
        // the same folder.
        EXPECT_EQ(path.parent_path(), m_dir);
        wchar_t hex[16];
        swprintf(hex, 16, L"%X", number);
        // Only the first three characters of the prefix are used, followed by the number in
        // upper-case hex without leading zeros: "quiltra" and 0x1F would give "qui1F.tmp".
        EXPECT_EQ(path.filename().wstring(), std::wstring(L"qui") + hex + L".tmp");
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(fs::file_size(path), 0u);
    }
}

TEST_F(SystemFiles, TempFileNameWithANumberOnlyBuildsTheName)
{
    const std::wstring folder = Wide("sub\\"); // a trailing backslash is a separator already
    wchar_t name[MAX_PATH];
    // A number other than 0 is used as given and the disk is not touched, which is why the folder
    // "sub" need not exist. The two-letter prefix is not padded.
    EXPECT_EQ(GetTempFileName(folder.c_str(), L"ab", 0x1F, name), 0x1Fu);
    EXPECT_EQ(std::wstring(name), folder + L"ab1F.tmp");
    // 0x12345 & 0xFFFF is 0x2345. The empty prefix is accepted as well.
    EXPECT_EQ(GetTempFileName(Wide("").c_str(), L"", 0x12345, name), 0x2345u) << "16 bits of the number";
    EXPECT_TRUE(Names().empty()) << "nothing created";
}

TEST_F(SystemFiles, TempFileNameFailsInAMissingFolder)
{
    wchar_t name[MAX_PATH] = L"";
    SetLastError(0);
    // With number 0 a file has to be created, so here the folder must exist, unlike in the test
    // above.
    EXPECT_EQ(GetTempFileName(Wide("missing").c_str(), L"tmp", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // A name that would not fit into MAX_PATH characters is refused, not cut.
    const std::wstring deep = Wide(std::string(MAX_PATH, 'd'));
    // The folder part alone is already longer than MAX_PATH. The length is reported as the cause,
    // not the missing folder.
    EXPECT_EQ(GetTempFileName(deep.c_str(), L"tmp", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
}

TEST_F(SystemFiles, AttributesOfFilesFoldersAndMissingPaths)
{
    Write("plain.txt", "x");
    Write("locked.txt", "x");
    ::chmod(Native("locked.txt").c_str(), 0444);
    ASSERT_TRUE(CreateDirectory(Wide("folder").c_str(), nullptr));

    // NORMAL stands alone: it is reported only when no other attribute applies, so the read-only
    // file and the folder give exactly their own flag.
    EXPECT_EQ(GetFileAttributes(Wide("plain.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(Wide("locked.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(Wide("folder").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributes(Backslashed("folder").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    SetLastError(0);
    // Two kinds of missing are told apart. If only the last part is absent the file is not found;
    // if a folder on the way is absent, or is a plain file as in "plain.txt/inside", the path is
    // not found.
    EXPECT_EQ(GetFileAttributes(Wide("missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes(Wide("nowhere/missing.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes(Wide("plain.txt/inside").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes(nullptr), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemFiles, SetFileAttributesTogglesTheWritePermission)
{
    Write("doc.txt", "x");
    ::chmod(Native("doc.txt").c_str(), 0664);
    // Read-only takes the write bit from owner, group and others: 0664 becomes 0444.
    ASSERT_TRUE(SetFileAttributes(Backslashed("doc.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    struct stat st;
    ASSERT_EQ(::stat(Native("doc.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(GetFileAttributes(Wide("doc.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

    // NORMAL gives write permission back to the owner alone, so the result is 0644 and not the
    // 0664 the file began with. The group's bit is not remembered.
    ASSERT_TRUE(SetFileAttributes(Wide("doc.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_EQ(::stat(Native("doc.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(GetFileAttributes(Wide("doc.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

    EXPECT_EQ(Failure([&] { return SetFileAttributes(Wide("missing").c_str(), FILE_ATTRIBUTE_NORMAL); }),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SystemFiles, DeleteFileKeepsReadOnlyFilesAndFolders)
{
    Write("a.txt", "a");
    Write("locked.txt", "b");
    ::chmod(Native("locked.txt").c_str(), 0444);
    ASSERT_TRUE(CreateDirectory(Wide("folder").c_str(), nullptr));

    // The second delete of the same name shows that the first one removed the file and that a
    // missing file is an error.
    EXPECT_TRUE(DeleteFile(Backslashed("a.txt").c_str()));
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_EQ(Failure([&] { return DeleteFile(Wide("a.txt").c_str()); }),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // POSIX decides on an unlink by the folder's permissions, not the file's, so a plain unlink
    // would succeed here. Windows refuses to delete a read-only file, and so must the layer.
    EXPECT_EQ(Failure([&] { return DeleteFile(Wide("locked.txt").c_str()); }),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists("locked.txt"));
    EXPECT_EQ(Failure([&] { return DeleteFile(Wide("folder").c_str()); }),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Exists("folder"));
    // An empty path counts as a path not found, not as an invalid parameter.
    EXPECT_EQ(Failure([&] { return DeleteFile(L""); }), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// One row of the move table. `name` becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores. `error` is compared only when `expected` is FALSE.
struct MoveCase
{
    const char* name;
    bool targetExists;
    DWORD flags;
    BOOL expected;
    DWORD error;
};

class SystemMove : public SystemFiles, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(SystemMove, ReplacesOnlyWhenAsked)
{
    const MoveCase& c = GetParam();
    // Source and target hold different text, so the content alone shows which of them survived.
    Write("from.txt", "new");
    if (c.targetExists)
        Write("to.txt", "old");
    SetLastError(0);
    EXPECT_EQ(MoveFileEx(Wide("from.txt").c_str(), Backslashed("to.txt").c_str(), c.flags), c.expected);
    if (c.expected) {
        EXPECT_FALSE(Exists("from.txt"));
        EXPECT_EQ(Read("to.txt"), "new");
    } else {
        // A refused move must leave both files as they were. This branch reads "old" from the
        // target, so a row that expects failure must also set targetExists.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(Read("from.txt"), "new");
        EXPECT_EQ(Read("to.txt"), "old");
    }
}

// MOVEFILE_COPY_ALLOWED concerns moves between file systems and gives no leave to replace, so an
// existing target still stops the move. The replace flag does no harm when there is nothing to
// replace.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemMove,
    ::testing::Values(MoveCase{"NewTarget", false, 0, TRUE, 0},
                      MoveCase{"NewTargetWithReplace", false, MOVEFILE_REPLACE_EXISTING, TRUE, 0},
                      MoveCase{"ExistingTarget", true, 0, FALSE, ERROR_ALREADY_EXISTS},
                      MoveCase{"ExistingTargetCopyAllowed", true, MOVEFILE_COPY_ALLOWED, FALSE,
                               ERROR_ALREADY_EXISTS},
                      MoveCase{"ExistingTargetReplaced", true, MOVEFILE_REPLACE_EXISTING, TRUE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemFiles, MoveFailuresNameTheirCause)
{
    Write("from.txt", "a");
    Write("locked.txt", "b");
    ::chmod(Native("locked.txt").c_str(), 0444);
    // A missing source and a missing target folder give different codes, so a caller can tell
    // which of the two paths was wrong.
    EXPECT_EQ(Failure([&] { return MoveFileEx(Wide("missing").c_str(), Wide("x").c_str(), 0); }),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Failure([&] { return MoveFile(Wide("from.txt").c_str(), Wide("nowhere/x").c_str()); }),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The replace flag does not extend to a read-only target. A bare POSIX rename would replace
    // it, since rename looks at the folder's permissions.
    EXPECT_EQ(Failure([&] {
                  return MoveFileEx(Wide("from.txt").c_str(), Wide("locked.txt").c_str(),
                                    MOVEFILE_REPLACE_EXISTING);
              }),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Read("locked.txt"), "b");
    EXPECT_EQ(Failure([&] { return MoveFileEx(Wide("from.txt").c_str(), nullptr, 0); }),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(Exists("from.txt"));
}

TEST_F(SystemFiles, MoveFileRenamesFolders)
{
    ASSERT_TRUE(CreateDirectory(Wide("old").c_str(), nullptr));
    // Written through the old name and read through the new one, so the folder must have moved
    // with its contents.
    Write("old/inside.txt", "x");
    EXPECT_TRUE(MoveFile(Backslashed("old").c_str(), Wide("new").c_str()));
    EXPECT_EQ(Read("new/inside.txt"), "x");
    EXPECT_FALSE(Exists("old"));
}

TEST_F(SystemFiles, CopyFileReplacesOnlyWhenAllowed)
{
    Write("source.txt", "content");
    Write("target.txt", "previous");
    // TRUE means fail if the target exists. The code is ERROR_FILE_EXISTS here, while a move onto
    // an existing file gives ERROR_ALREADY_EXISTS.
    EXPECT_EQ(Failure([&] { return CopyFile(Wide("source.txt").c_str(), Wide("target.txt").c_str(), TRUE); }),
              static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Read("target.txt"), "previous");

    EXPECT_TRUE(CopyFile(Backslashed("source.txt").c_str(), Wide("target.txt").c_str(), FALSE));
    EXPECT_EQ(Read("target.txt"), "content");
    // With no target present the same TRUE lets the copy through.
    EXPECT_TRUE(CopyFile(Wide("source.txt").c_str(), Wide("fresh.txt").c_str(), TRUE));
    EXPECT_EQ(Read("fresh.txt"), "content");
    EXPECT_EQ(Read("source.txt"), "content");
    // The exact list also catches a temporary file that a copy might leave beside its target.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.txt", "source.txt", "target.txt"})) << "no leftovers";
}

TEST_F(SystemFiles, CopyFileKeepsPermissionsAndTime)
{
    // Long enough that a copy stopping after a first small block would not compare equal.
    Write("source.txt", std::string(200000, 'q'));
    ::chmod(Native("source.txt").c_str(), 0444);
    // Access time first, modification time second; only the second is checked on the copy. It is
    // set after the write, which would otherwise move it to now.
    const timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Native("source.txt").c_str(), times, 0), 0);

    ASSERT_TRUE(CopyFile(Wide("source.txt").c_str(), Wide("copy.txt").c_str(), TRUE));
    EXPECT_EQ(Read("copy.txt"), std::string(200000, 'q'));
    // The source's 0444 carries over, so the copy is read-only too, and the last check of this
    // test uses it as its locked target.
    EXPECT_EQ(GetFileAttributes(Wide("copy.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    struct stat st;
    ASSERT_EQ(::stat(Native("copy.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);

    // A read-only target is not overwritten.
    EXPECT_EQ(Failure([&] { return CopyFile(Wide("source.txt").c_str(), Wide("copy.txt").c_str(), FALSE); }),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(SystemFiles, CopyFileFailures)
{
    Write("source.txt", "x");
    EXPECT_EQ(Failure([&] { return CopyFile(Wide("missing").c_str(), Wide("t").c_str(), FALSE); }),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The missing target folder is reported the same way whether or not replacing is allowed.
    EXPECT_EQ(Failure([&] { return CopyFile(Wide("source.txt").c_str(), Wide("nowhere/t").c_str(), FALSE); }),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Failure([&] { return CopyFile(Wide("source.txt").c_str(), Wide("nowhere/t").c_str(), TRUE); }),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Opening the target for writing would empty the source when both are the same file. The call
    // has to notice this first, and the content is read back to prove it.
    EXPECT_EQ(
        Failure([&] { return CopyFile(Wide("source.txt").c_str(), Wide("source.txt").c_str(), FALSE); }),
        static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Read("source.txt"), "x");
    // Failed copies must not leave an empty or partial target behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"source.txt"}));
}

TEST_F(SystemFiles, FoldersAreCreatedAndRemoved)
{
    EXPECT_TRUE(CreateDirectory(Wide("a").c_str(), nullptr));
    // The parent must exist already: "a" was made on the line before, while "x/y" below fails
    // because the call does not create "x".
    EXPECT_TRUE(CreateDirectory(Backslashed("a/b").c_str(), nullptr));
    EXPECT_TRUE(fs::is_directory(Native("a/b")));
    EXPECT_EQ(Failure([&] { return CreateDirectory(Wide("a").c_str(), nullptr); }),
              static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Failure([&] { return CreateDirectory(Wide("x/y").c_str(), nullptr); }),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    Write("a/file.txt", "x");
    // Folders are not removed with their contents; "a" holds both "b" and file.txt at this point.
    EXPECT_EQ(Failure([&] { return RemoveDirectory(Wide("a").c_str()); }),
              static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // A plain file exists but is no folder, which has a code of its own, apart from the one for a
    // missing name.
    EXPECT_EQ(Failure([&] { return RemoveDirectory(Wide("a/file.txt").c_str()); }),
              static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_EQ(Failure([&] { return RemoveDirectory(Wide("missing").c_str()); }),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectory(Backslashed("a/b").c_str()));
    EXPECT_FALSE(Exists("a/b"));
    EXPECT_TRUE(Exists("a"));
}

TEST_F(SystemFiles, NamesBeyondAsciiReachTheSystemAsUtf8)
{
    Write("source.txt", "x");
    const std::wstring target = Wide("") + L"caf\u00e9 \u03b1\u03b2.txt";
    ASSERT_TRUE(CopyFile(Wide("source.txt").c_str(), target.c_str(), TRUE));
    // The expected name is spelled in bytes: U+00E9 becomes C3 A9, and U+03B1 and U+03B2 become CE
    // B1 and CE B2. Looking it up natively shows what reached the disk.
    EXPECT_TRUE(Exists("caf\xc3\xa9 \xce\xb1\xce\xb2.txt"));
    EXPECT_EQ(GetFileAttributes(target.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(target.c_str()));
}

TEST_F(SystemFiles, MoveToAnotherFileSystemCopiesWhenAllowed)
{
    // /dev/shm is usually a memory file system, separate from the temporary folder. Where it is
    // absent, or is the same file system, the test is skipped.
    std::string pattern = "/dev/shm/quiltra-sysmove-XXXXXX";
    struct stat here, there;
    if (::stat(m_dir.c_str(), &here) != 0 || mkdtemp(pattern.data()) == nullptr)
        GTEST_SKIP() << "no second file system to move to";
    const fs::path other = pattern;
    // Equal device numbers mean that a plain rename would work and nothing would be tested. The
    // new folder is removed before the skip.
    if (::stat(other.c_str(), &there) != 0 || there.st_dev == here.st_dev) {
        fs::remove_all(other);
        GTEST_SKIP() << "no second file system to move to";
    }
    Write("from.txt", "travelling");
    const std::wstring target = platform::WidePath((other / "to.txt").string());
    // With no flags the move may only rename, and a rename cannot cross file systems.
    EXPECT_EQ(Failure([&] { return MoveFileEx(Wide("from.txt").c_str(), target.c_str(), 0); }),
              static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_TRUE(Exists("from.txt"));
    // MoveFile takes no flags, yet it crosses over, so it acts like MoveFileEx with
    // MOVEFILE_COPY_ALLOWED. The source must be gone afterwards, as a copy alone would leave it.
    EXPECT_TRUE(MoveFile(Wide("from.txt").c_str(), target.c_str()));
    EXPECT_FALSE(Exists("from.txt"));
    std::ifstream in(other / "to.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "travelling");
    // This folder lies outside m_dir, so TearDown does not reach it.
    fs::remove_all(other);
}
