// The run-time library's files on wide paths: _wfopen in text and binary modes with the C library's
// calls on the stream, _wstat64 and the time texts.

#include <platform/textcodec.h>
#include <platform/wcrt.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own that holds an empty folder "sub". The functions
// under test get their paths from WindowsPath, while WriteBytes and ReadBytes use binary standard
// streams, so file contents are prepared and checked without the code being tested.
class WcrtFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quiltra-wcrt-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directory(m_dir / "sub");
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code error;
        fs::remove_all(m_dir, error);
    }

    // The folder as the program writes paths: wide, with '\' separators.
    std::wstring WindowsPath(const std::wstring& relative) const
    {
        std::wstring path = platform::WideFromUtf8(m_dir.string()) + L"\\" + relative;
        // Turns the separators of the temporary folder as well, so that the whole path has only
        // '\': /tmp/d with sub\notes.txt becomes \tmp\d\sub\notes.txt.
        for (wchar_t& c : path) {
            if (c == L'/')
                c = L'\\';
        }
        return path;
    }
    void WriteBytes(const std::string& relative, const std::string& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a test opens it.
        std::ofstream(m_dir / relative, std::ios::binary) << bytes;
    }
    std::string ReadBytes(const std::string& relative) const
    {
        std::ifstream in(m_dir / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

TEST_F(WcrtFiles, TextWrittenThroughABackslashPathReadsBackLineByLine)
{
    const std::wstring path = WindowsPath(L"sub\\notes.txt");
    FILE* out = _wfopen(path.c_str(), L"w");
    ASSERT_NE(out, nullptr) << std::strerror(errno);
    EXPECT_GE(fputws(L"first line\n", out), 0);
    EXPECT_GE(fputws(L"second line\n", out), 0); // a stream is wide or narrow from its first call on
    // Closing flushes the buffer; until then ReadBytes might not see the lines.
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_EQ(ReadBytes("sub/notes.txt"), "first line\nsecond line\n") << "LF is written as given";

    FILE* in = _wfopen(path.c_str(), L"rt");
    ASSERT_NE(in, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "first line\n");
    // Ten characters and the LF.
    EXPECT_EQ(std::ftell(in), 11);
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "second line\n");
    // The end-of-file flag is set only by a read that meets the end, so this third read must come
    // before feof.
    EXPECT_EQ(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_TRUE(std::feof(in));
    // fgets has made this stream narrow for good, so the wide reads need a newly opened one.
    std::fclose(in);

    // The wide calls on the same file.
    in = _wfopen(path.c_str(), L"r");
    ASSERT_NE(in, nullptr);
    wchar_t wide[64];
    ASSERT_NE(fgetws(wide, 64, in), nullptr);
    EXPECT_STREQ(wide, L"first line\n");
    ASSERT_NE(fgetws(wide, 64, in), nullptr);
    EXPECT_STREQ(wide, L"second line\n");
    std::fclose(in);

    // Appending keeps what is there.
    out = _wfopen(path.c_str(), L"a");
    ASSERT_NE(out, nullptr);
    fputws(L"third\n", out);
    std::fclose(out);
    EXPECT_EQ(ReadBytes("sub/notes.txt"), "first line\nsecond line\nthird\n");
}

TEST_F(WcrtFiles, TextModeReadsCrLfAsLfAndStopsAtCtrlZ)
{
    // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
    // the 'a' of "after" would become part of it.
    WriteBytes("dos.txt", "one\r\ntwo\r\nlone\rcr\r\n\x1A"
                          "after the end\r\n");
    const std::wstring path = WindowsPath(L"dos.txt");

    FILE* text = _wfopen(path.c_str(), L"r");
    ASSERT_NE(text, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
    EXPECT_STREQ(line, "one\n");
    // Kept for the seek further down, which must land at the start of "two" even though the CR
    // before it was dropped.
    const long second = std::ftell(text);
    ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
    EXPECT_STREQ(line, "two\n");
    ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
    EXPECT_STREQ(line, "lone\rcr\n") << "a CR alone stays";
    EXPECT_EQ(std::fgets(line, sizeof line, text), nullptr) << "Ctrl+Z ends the text";
    // Positions count the translated text.
    ASSERT_EQ(std::fseek(text, 0, SEEK_END), 0);
    // "one\n" and "two\n" are 4 each and "lone\rcr\n" is 8, which makes 16. Dropped CRs, the
    // Ctrl+Z and what follows it do not count.
    EXPECT_EQ(std::ftell(text), 16);
    ASSERT_EQ(std::fseek(text, second, SEEK_SET), 0);
    ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
    EXPECT_STREQ(line, "two\n");
    std::fclose(text);

    FILE* binary = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(binary, nullptr);
    ASSERT_NE(std::fgets(line, sizeof line, binary), nullptr);
    EXPECT_STREQ(line, "one\r\n");
    EXPECT_EQ(std::ftell(binary), 5);
    ASSERT_EQ(std::fseek(binary, 0, SEEK_END), 0);
    // The raw file: 5 + 5 + 9 bytes for the three lines, 1 for the Ctrl+Z and 15 for the text
    // after it.
    EXPECT_EQ(std::ftell(binary), 35);
    std::fclose(binary);
    EXPECT_EQ(ReadBytes("dos.txt").size(), 35u) << "reading leaves the file alone";
}

TEST_F(WcrtFiles, BinaryModesKeepEveryByte)
{
    const std::wstring path = WindowsPath(L"data.bin");
    FILE* out = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    // Holds what text mode would change or stop at, a CR LF pair and a Ctrl+Z, and also a zero
    // byte. As a list of characters it has no terminator, so sizeof is exactly 6.
    const char bytes[] = {'a', '\r', '\n', 0, '\x1A', 'z'};
    EXPECT_EQ(std::fwrite(bytes, 1, sizeof bytes, out), sizeof bytes);
    std::fclose(out);
    FILE* in = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(in, nullptr);
    char back[16];
    // Asks for more than the file holds, so a count of 6 also shows that nothing was added.
    EXPECT_EQ(std::fread(back, 1, sizeof back, in), sizeof bytes);
    EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
    std::fclose(in);

    // Reading and writing, and the exclusive creation.
    FILE* both = _wfopen(path.c_str(), L"r+b");
    ASSERT_NE(both, nullptr);
    // Offset 5 is the final 'z'. "r+b" overwrites it in place and does not empty the file first.
    std::fseek(both, 5, SEEK_SET);
    std::fputc('Z', both);
    std::fclose(both);
    EXPECT_EQ(ReadBytes("data.bin").back(), 'Z');
    errno = 0;
    // 'x' demands that the file be new, and this one exists from the steps above.
    EXPECT_EQ(_wfopen(path.c_str(), L"wbx"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    FILE* fresh = nullptr;
    // Here 'x' comes before 'b' and above after it: the order of the two must not matter. This
    // variant returns the error code and hands the stream back through its first argument.
    EXPECT_EQ(_wfopen_s(&fresh, WindowsPath(L"fresh.bin").c_str(), L"wxb"), 0);
    ASSERT_NE(fresh, nullptr);
    std::fclose(fresh);
}

TEST_F(WcrtFiles, WidePathsBeyondAscii)
{
    const std::wstring path = WindowsPath(L"caf\u00e9 \u20ac.txt");
    FILE* out = _wfopen(path.c_str(), L"wt");
    ASSERT_NE(out, nullptr);
    std::fputs("x", out);
    std::fclose(out);
    // Looks the file up by its UTF-8 name, so the wide path must have been encoded that way on
    // disk, not merely reopened under the same wrong name.
    EXPECT_TRUE(fs::exists(m_dir / fs::path(u8"caf\u00e9 \u20ac.txt")));
}

TEST_F(WcrtFiles, FailuresSetErrno)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* mode;
        int error;
    };
    // These strings need names because the table below keeps only pointers into them; temporaries
    // would be gone before the loop runs.
    const std::wstring missing = WindowsPath(L"missing.txt");
    const std::wstring inMissingFolder = WindowsPath(L"nowhere\\file.txt");
    const std::wstring folder = WindowsPath(L"sub");
    const std::wstring file = WindowsPath(L"plain.txt");
    const std::wstring belowFile = file + L"\\below";
    WriteBytes("plain.txt", "x");
    // Two results differ from plain POSIX errors: a folder gives EACCES where opening it for
    // writing would report EISDIR, and a path below a plain file gives ENOENT instead of ENOTDIR.
    // The bad modes use a file that exists, so EINVAL can come only from the mode. Among them are
    // 'b' together with 't', a repeated '+', and 'x' without 'w'.
    const Case cases[] = {
        {missing.c_str(), L"r", ENOENT},
        {inMissingFolder.c_str(), L"w", ENOENT},
        {folder.c_str(), L"r", EACCES},
        {folder.c_str(), L"w", EACCES},
        {belowFile.c_str(), L"r", ENOENT},
        {file.c_str(), L"q", EINVAL},
        {file.c_str(), L"rw", EINVAL},
        {file.c_str(), L"rbt", EINVAL},
        {file.c_str(), L"r++", EINVAL},
        {file.c_str(), L"rx", EINVAL},
        {file.c_str(), L"r, ccs=UTF-8", EINVAL},
        {file.c_str(), L"rD", EINVAL},
        {file.c_str(), L"", EINVAL},
        {file.c_str(), nullptr, EINVAL},
        {L"", L"r", EINVAL},
        {nullptr, L"r", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.path ? platform::Utf8FromWide(c.path) : "(null)") << " "
                                        << (c.mode ? platform::Utf8FromWide(c.mode) : "(null)"));
        // Successful calls do not reset errno, so a value from the previous case could pass for
        // this one.
        errno = 0;
        FILE* f = _wfopen(c.path, c.mode);
        EXPECT_EQ(f, nullptr);
        if (f)
            std::fclose(f);
        EXPECT_EQ(errno, c.error);
    }
    // The hints of the platform's run-time library are accepted.
    FILE* hinted = _wfopen(file.c_str(), L"rbSN");
    ASSERT_NE(hinted, nullptr);
    std::fclose(hinted);
    // A marker that is never dereferenced. It shows that a failed _wfopen_s sets the stream to
    // null and does not leave the old value.
    FILE* untouched = reinterpret_cast<FILE*>(1);
    EXPECT_EQ(_wfopen_s(&untouched, missing.c_str(), L"r"), ENOENT);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(WcrtFiles, StatGivesSizeTypeAndTimes)
{
    WriteBytes("sized.txt", std::string(1234, 'x'));
    // 2001-09-09 01:46:40 UTC.
    const utimbuf times{999999999, 1000000000};
    // utimbuf lists the access time first. The two times differ by a second, so a mix-up between
    // them would show.
    ASSERT_EQ(utime((m_dir / "sized.txt").c_str(), &times), 0);
    struct _stat64 st;
    // Fills the structure with a pattern so that a field left unwritten does not pass as a
    // plausible zero.
    std::memset(&st, 0xAB, sizeof st);
    ASSERT_EQ(_wstat64(WindowsPath(L"sized.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1234);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_NE(st.st_mode & _S_IREAD, 0);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(st.st_atime, 999999999);
    EXPECT_EQ(st.st_ctime, st.st_mtime) << "no creation time: the modification time stands in";

    ASSERT_EQ(_wstat64(WindowsPath(L"sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);

    errno = 0;
    EXPECT_EQ(_wstat64(WindowsPath(L"missing").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    // A path that goes on below a plain file counts as missing, as it does for _wfopen.
    EXPECT_EQ(_wstat64(WindowsPath(L"sized.txt\\below").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(_wstat64(nullptr, &st), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_wstat64(WindowsPath(L"sized.txt").c_str(), nullptr), -1);
}

// The texts show local time, so each test runs with TZ set to UTC and the old setting is put back
// afterwards for other tests in the process. tzset must follow each change for the C library to
// take it up.
class WcrtTimeText : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Remembers whether TZ existed at all, since an empty TZ and an unset one do not mean the
        // same.
        m_hadTz = tz != nullptr;
        // Copied at once, because the setenv call below may invalidate the pointer from getenv.
        if (tz)
            m_savedTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_savedTz;
};

TEST_F(WcrtTimeText, TheRuntimesFormWithTwoDigitDays)
{
    __time64_t t = 1000000000;
    // The day is padded with a zero, where the C library's ctime would write a space and a 9.
    EXPECT_STREQ(_wctime64(&t), L"Sun Sep 09 01:46:40 2001\n");
    EXPECT_STREQ(_ctime64(&t), "Sun Sep 09 01:46:40 2001\n");
    t = 315626635; // 1980-01-02 02:03:55
    EXPECT_STREQ(_wctime64(&t), L"Wed Jan 02 02:03:55 1980\n");
    const time_t narrow = 0;
    EXPECT_STREQ(_wctime(&narrow), L"Thu Jan 01 00:00:00 1970\n");
    t = 32535215999LL;
    EXPECT_STREQ(_wctime64(&t), L"Wed Dec 31 23:59:59 3000\n");

    // The values just outside the range: one second before 1970, and the second after the last one
    // of the year 3000, which was accepted above.
    for (__time64_t bad : {static_cast<__time64_t>(-1), static_cast<__time64_t>(32535216000LL)}) {
        errno = 0;
        EXPECT_EQ(_wctime64(&bad), nullptr) << bad;
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_EQ(_wctime64(nullptr), nullptr);

    __time64_t now = 0;
    const __time64_t returned = _time64(&now);
    EXPECT_EQ(returned, now);
    // The clock is read twice, so a small difference is allowed.
    EXPECT_LE(std::llabs(static_cast<long long>(now - std::time(nullptr))), 2);
}

} // namespace
