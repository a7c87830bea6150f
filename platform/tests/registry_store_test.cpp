// The files behind the registry calls: their text, damaged files, several writers, failed writes.

#include <platform/SettingsLocation.h>
#include <platform/paths.h>
#include <platform/registry.h>

#include "support/ScopedSettingsFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Opens the key at path below parent with full access, making whatever is missing on the way. A
// failure is recorded by EXPECT and the test carries on, with a null handle if the call set none.
// The caller closes the handle.
HKEY CreateKey(HKEY parent, const wchar_t* path)
{
    HKEY key = nullptr;
    const LONG rc = RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    EXPECT_EQ(rc, ERROR_SUCCESS);
    return key;
}

LONG SetText(HKEY key, const std::wstring& name, const std::wstring& text)
{
    // The size is given in bytes and counts the terminator, so "abc" is stored as 4 *
    // sizeof(TCHAR) bytes.
    return RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(TCHAR)));
}

LONG SetNumber(HKEY key, const std::wstring& name, DWORD number)
{
    return RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                         sizeof number);
}

// The number stored under name, or -1 when there is none (or it is not a number).
long long GetNumber(HKEY key, const std::wstring& name)
{
    // The result is wider than a DWORD, so the largest number, 4294967295, stays distinct from the
    // -1 that means "none".
    DWORD type = 0;
    DWORD number = 0;
    // Goes in as the room available and comes back as the stored size. The check against sizeof
    // number therefore turns away a REG_DWORD that was stored with, say, two bytes.
    DWORD size = sizeof number;
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof number)
        return -1;
    return number;
}

// The text stored under name; nullopt-like empty flag when there is none.
bool GetText(HKEY key, const std::wstring& name, std::wstring& text)
{
    DWORD type = 0;
    // The first call has no buffer and only asks for the kind and the size; the second one fetches
    // the text.
    DWORD size = 0;
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // One character more than the stored bytes fill, all zero, so the text ends properly even if
    // it was stored without a terminator. A size that is no multiple of sizeof(wchar_t) also fits,
    // since the division rounds down and the extra character takes up the rest.
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    // Copying through c_str() stops at the first null, which drops the terminator and the spare
    // character from the result.
    text = buffer.c_str();
    return true;
}

// Returns the bytes unchanged. A file that is missing or cannot be opened gives an empty string,
// not a failure.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file without going through the store, which may still hold the old content.
// Tests therefore call ReadAgainFromDisk() after it. The stream is closed on return, so the bytes
// can be read by then.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Also false when a folder on the way cannot be searched, so the folders' permissions must be back
// in place before a false result means "no such file".
bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folders
// and no settings left by another.
class SettingsStore : public testing::Test
{
protected:
    // Forgets everything read so far, so the next call reads the files again.
    void ReadAgainFromDisk() { platform::SetSettingsFolders(folders.UserFolder(), folders.MachineFolder()); }

    // Runs body in a child process and returns its exit status (0 = all well).
    template <typename Body> static int InChild(Body body)
    {
        // The child is a copy of this process, with its open handles and whatever the store has
        // read so far. It leaves through _exit, which runs no destructors; otherwise the child
        // would also destroy the folders member and clear away files that the parent still needs.
        // Failed expectations in the child would not reach the parent, so bodies report by number.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives 100 plus the signal number, for example 111 for signal
        // 11. That stays clear of the codes up to 10 that the bodies in these tests return.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

    // Made before the test body runs and destroyed after it, so the temporary folders are in force
    // for the whole test.
    ScopedSettingsFolders folders;
};

} // namespace

TEST_F(SettingsStore, TheFileIsPlainTextWithOneLinePerKeyAndValue)
{
    // Settings is made before Empty but is expected after it, because keys are written by name.
    // The values below keep the order in which they were set.
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Co\\Quiltra\\Settings");
    // The quotes and the percent sign would be ambiguous inside a quoted text, so they are written
    // as % and two hex digits: " becomes %22 and % becomes %25.
    ASSERT_EQ(SetText(key, L"last-template-id", L"T-1 \"100%\""), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(key, L"show-new-at-startup", 1), ERROR_SUCCESS);
    // Four bytes become eight hex digits without separators, leading zeros included: 007FA0FF.
    const BYTE time[4] = {0x00, 0x7F, 0xA0, 0xFF};
    ASSERT_EQ(RegSetValueEx(key, L"check4updates-time", 0, REG_BINARY, time, sizeof time), ERROR_SUCCESS);
    // A key without values must still get its line, or it would be gone after the next reading.
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, L"Software\\Co\\Empty"));

    const std::string text = ReadFile(platform::UserSettingsFile());
    const std::string expected = "[Software\\Co\\Empty]\n"
                                 "[Software\\Co\\Quiltra\\Settings]\n"
                                 "\"last-template-id\" = text:\"T-1 %22100%25%22\"\n"
                                 "\"show-new-at-startup\" = number:1\n"
                                 "\"check4updates-time\" = binary:007FA0FF\n";
    // Without this check a shorter text would make the unsigned subtraction below wrap around, and
    // substr would throw instead of showing the difference.
    ASSERT_GE(text.size(), expected.size());
    // Only the end of the file is compared. What comes before it is left open, except that the
    // file has to begin with a # character.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << text;
    EXPECT_EQ(text[0], '#');
    RegCloseKey(key);
}

TEST_F(SettingsStore, AFileCutShortReadsAsEveryValueBeforeTheCut)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Cut");
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        // Seven digits make a cut inside the number look like a smaller, valid number.
        // "number:10000" left over from 1000003 must not be read as 10000, so the reader has to
        // insist on the line's end.
        ASSERT_EQ(SetNumber(key, L"n" + std::to_wstring(i), 1000000 + i), ERROR_SUCCESS);
        ASSERT_EQ(SetText(key, L"t" + std::to_wstring(i), L"text number " + std::to_wstring(i)),
                  ERROR_SUCCESS);
    }
    // The intact bytes are kept in memory, because each round below overwrites the file with a
    // shorter beginning of them.
    const std::string path = platform::UserSettingsFile();
    const std::string whole = ReadFile(path);

    // Cut at every length: a value is there, exactly, if and only if its whole line is.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        WriteFile(path, whole.substr(0, cut));
        ReadAgainFromDisk();
        HKEY reopened = nullptr;
        // find gives the position of the bracket and the newline follows it. With the bracket at
        // 50 the newline is at 51, and it is only in the file when at least 52 bytes are kept,
        // that is when cut > 51.
        const bool keyIntact = whole.find("]\n") != std::string::npos && cut > whole.find("]\n") + 1;
        // A damaged or even empty file is no read error: the key is simply not found.
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Cut", 0, KEY_READ, &reopened),
                  keyIntact ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND)
            << "cut at " << cut;
        if (!keyIntact)
            continue;
        for (int i = 0; i < count; ++i) {
            // The closing quote is part of the search text, so that looking for n1 does not stop
            // at n10 or n11.
            const std::string number = "\"n" + std::to_string(i) + "\"";
            const std::string text = "\"t" + std::to_string(i) + "\"";
            // The outer find gives the position of the newline that ends this value's line. The
            // line is whole when that position is below cut, the number of bytes kept.
            const bool numberIntact = whole.find('\n', whole.find(number)) < cut;
            const bool textIntact = whole.find('\n', whole.find(text)) < cut;
            EXPECT_EQ(GetNumber(reopened, L"n" + std::to_wstring(i)), numberIntact ? 1000000 + i : -1)
                << "cut at " << cut;
            std::wstring got;
            ASSERT_EQ(GetText(reopened, L"t" + std::to_wstring(i), got), textIntact) << "cut at " << cut;
            if (textIntact) {
                EXPECT_EQ(got, L"text number " + std::to_wstring(i));
            }
        }
        RegCloseKey(reopened);
    }

    // Cut in the middle of the last line; the store goes on from what is left.
    const std::size_t half = whole.find("\"n6\"") + 5;
    WriteFile(path, whole.substr(0, half));
    ReadAgainFromDisk();
    // Writes through the handle opened before the damage. The new value has to get a line of its
    // own; glued to the remains of n6 it would be lost with them at the next reading.
    ASSERT_EQ(SetNumber(key, L"after", 7), ERROR_SUCCESS);
    // Makes the checks below look at what was written to the file, not at what the store
    // remembers.
    ReadAgainFromDisk();
    EXPECT_EQ(GetNumber(key, L"n5"), 1000005);
    EXPECT_EQ(GetNumber(key, L"n6"), -1);
    EXPECT_EQ(GetNumber(key, L"after"), 7);
    RegCloseKey(key);
}

TEST_F(SettingsStore, GarbageInTheFileLeavesTheIntactLinesReadable)
{
    std::string noise;
    // The fixed seed yields the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i)
        noise.push_back(static_cast<char>(random()));

    struct Case
    {
        const char* what;
        std::string file;
    };
    // Also the text that the loop searches for in each case to decide whether the key must be
    // found.
    const std::string good = "[Software\\Good]\n\"kept\" = number:42\n";
    // The last case puts one fault on each broken line. 4294967296 is one more than a DWORD holds,
    // ABC has half a byte too many or too few, G is no hex digit, \xC3 needs a continuation byte
    // that \x28 is not, and \xC0\xAF spells a slash in more bytes than UTF-8 allows. The doubled
    // backslash leaves a key level without a name, and the value below that line must be dropped
    // with it, not added to Software\Good.
    const std::vector<Case> cases = {
        {"random bytes", noise},
        {"random bytes, then a good key", noise + "\n" + good},
        {"nothing but nulls", std::string(5000, '\0')},
        {"a good key, then random bytes", good + noise},
        {"a very long line", good + std::string(1 << 20, 'x')},
        {"broken lines among good ones", "\"orphan\" = number:1\n" + good +
                                             "\"bad escape\" = text:\"%G1\"\n"
                                             "\"bad code\" = text:\"%{}\"\n"
                                             "\"too big\" = number:4294967296\n"
                                             "\"negative\" = number:-1\n"
                                             "\"odd hex\" = binary:ABC\n"
                                             "\"no kind\" = 12\n"
                                             "\"unknown kind\" = float:1.5\n"
                                             "\"open quote\" = text:\"abc\n"
                                             "\"bad utf8\" = text:\"\xC3\x28\"\n"
                                             "\"overlong\" = text:\"\xC0\xAF\"\n"
                                             "\"no equals\" number:5\n"
                                             "\"kept too\" = text:\"yes\"\n"
                                             "[Software\\\\Bad]\n"
                                             "\"under a bad key\" = number:9\n"
                                             "[Software\\Good]\n"
                                             "\"last\" = number:3\n"},
    };
    const std::string path = platform::UserSettingsFile();
    for (const Case& c : cases) {
        WriteFile(path, c.file);
        ReadAgainFromDisk();
        HKEY key = nullptr;
        // False for the pure noise and the nulls, true for the other four cases. It selects both
        // the expected result of opening and the expected value of "kept".
        const bool hasGood = c.file.find(good) != std::string::npos;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Good", 0, KEY_ALL_ACCESS, &key),
                  hasGood ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND)
            << c.what;
        if (!hasGood) {
            // Where nothing usable is in the file, the key is made anew, which shows that garbage
            // does not block creation either.
            key = CreateKey(HKEY_CURRENT_USER, L"Software\\Good");
        } else {
            EXPECT_EQ(GetNumber(key, L"kept"), 42) << c.what;
        }
        // Writing works and keeps what was intact.
        ASSERT_EQ(SetNumber(key, L"new", 5), ERROR_SUCCESS) << c.what;
        // The handle stays open across this call, and the following reads through it must find the
        // values in the rewritten file.
        ReadAgainFromDisk();
        EXPECT_EQ(GetNumber(key, L"new"), 5) << c.what;
        EXPECT_EQ(GetNumber(key, L"kept"), hasGood ? 42 : -1) << c.what;
        RegCloseKey(key);
    }

    // The broken lines of the last case: only the sound ones were read.
    WriteFile(path, cases.back().file);
    ReadAgainFromDisk();
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Good");
    std::wstring text;
    EXPECT_TRUE(GetText(key, L"kept too", text));
    EXPECT_EQ(text, L"yes");
    EXPECT_EQ(GetNumber(key, L"last"), 3);
    // The count catches a broken line that was read under some other name, which asking for the
    // known names would miss. The three are "kept", "kept too" and "last".
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 3u);
    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &root), ERROR_SUCCESS);
    // Good is the only key allowed below Software. A second one would mean that the line with the
    // doubled backslash was accepted.
    DWORD subKeys = 0;
    RegQueryInfoKey(root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
    EXPECT_EQ(subKeys, 1u);
    RegCloseKey(root);
    RegCloseKey(key);
}

TEST_F(SettingsStore, SomethingOtherThanAFileInItsPlaceIsAnErrorNotAHang)
{
    const std::string path = platform::UserSettingsFile();
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and here
    // nobody does. The store has to notice what it is dealing with before it waits for data.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_CANTREAD);
    // Creating must fail in the same way. Taking the unreadable file for an empty store would lead
    // to a write that puts a new file in its place.
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, L"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_CANTREAD);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "must not be replaced by an empty store";
}

TEST_F(SettingsStore, TwoHandlesWritingOneAfterTheOtherKeepBothValues)
{
    HKEY first = CreateKey(HKEY_CURRENT_USER, L"Software\\Two");
    // The same key spelled in another case, opened a second time. Each call gives a handle of its
    // own, and each is closed separately.
    HKEY second = CreateKey(HKEY_CURRENT_USER, L"software\\two");
    ASSERT_NE(first, second);
    ASSERT_EQ(SetNumber(first, L"a", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetNumber(second, L"b", 2), ERROR_SUCCESS);
    // This write through the first handle follows one through the second. If each handle kept its
    // own copy of the values, "b" would be overwritten here.
    ASSERT_EQ(SetNumber(first, L"c", 3), ERROR_SUCCESS);
    for (HKEY key : {first, second}) {
        EXPECT_EQ(GetNumber(key, L"a"), 1);
        EXPECT_EQ(GetNumber(key, L"b"), 2);
        EXPECT_EQ(GetNumber(key, L"c"), 3);
    }
    // The checks above could be met from memory; the ones below need all three values in the file.
    ReadAgainFromDisk();
    EXPECT_EQ(GetNumber(first, L"a"), 1);
    EXPECT_EQ(GetNumber(first, L"b"), 2);
    EXPECT_EQ(GetNumber(first, L"c"), 3);
    RegCloseKey(first);
    RegCloseKey(second);
}

TEST_F(SettingsStore, AnotherProcessWritingBetweenOurWritesLosesNothing)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Shared");
    ASSERT_EQ(SetNumber(key, L"parent-before", 1), ERROR_SUCCESS);

    // The child starts with the parent's cached content and its open handle.
    ASSERT_EQ(InChild([&] {
                  // Exit code 1 means the child's write failed, 2 that its write lost the parent's
                  // value. What the child changes in memory stays in the child, so the parent can
                  // learn of the new value only from the file.
                  if (SetNumber(key, L"child", 2) != ERROR_SUCCESS)
                      return 1;
                  return GetNumber(key, L"parent-before") == 1 ? 0 : 2;
              }),
              0);

    // The parent's next write, with content read before the child wrote, keeps the child's value.
    ASSERT_EQ(SetNumber(key, L"parent-after", 3), ERROR_SUCCESS);
    EXPECT_EQ(GetNumber(key, L"child"), 2);

    // And a reader sees the latest file without reopening anything.
    ASSERT_EQ(InChild([&] { return SetNumber(key, L"child", 4) == ERROR_SUCCESS ? 0 : 1; }), 0);
    EXPECT_EQ(GetNumber(key, L"child"), 4);

    // After four writes from two processes the file itself must hold the latest state of all three
    // values.
    ReadAgainFromDisk();
    EXPECT_EQ(GetNumber(key, L"parent-before"), 1);
    EXPECT_EQ(GetNumber(key, L"child"), 4);
    EXPECT_EQ(GetNumber(key, L"parent-after"), 3);
    RegCloseKey(key);
}

TEST_F(SettingsStore, ProcessesAndThreadsWritingAtOnceLoseNothing)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Busy");
    const int perWriter = 40;
    // Counts failed writes and values that do not read back, so each round can add up to two.
    // Every writer uses its own prefix, so no other writer ever changes the number that is read
    // back here.
    const auto writeSeries = [key](const std::wstring& prefix) {
        int failures = 0;
        for (int i = 0; i < perWriter; ++i) {
            failures += SetNumber(key, prefix + std::to_wstring(i), i) != ERROR_SUCCESS;
            failures += GetNumber(key, prefix + std::to_wstring(i)) != i;
        }
        return failures;
    };

    // The fork comes before the threads are started. A forked child gets only the calling thread,
    // so a lock held by another thread at that moment would stay locked in the child for good.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(writeSeries(L"child-") == 0 ? 0 : 1);
    // Each thread writes only its own element, and the elements are read after the joins, so they
    // need no lock.
    int threadFailures[3] = {};
    std::vector<std::thread> threads;
    // The thread number is captured by value, since the loop variable changes and ends while the
    // threads run.
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(
            [&, t] { threadFailures[t] = writeSeries(L"thread" + std::to_wstring(t) + L"-"); });
    for (std::thread& thread : threads)
        thread.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int failures : threadFailures)
        EXPECT_EQ(failures, 0);

    ReadAgainFromDisk();
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // One child and three threads with 40 values each make 160. A write based on outdated content
    // would drop someone else's value and leave fewer.
    EXPECT_EQ(values, 4u * perWriter);
    for (int i = 0; i < perWriter; ++i)
        EXPECT_EQ(GetNumber(key, L"child-" + std::to_wstring(i)), i);
    RegCloseKey(key);
}

TEST_F(SettingsStore, ReadersAndWritersOnSeveralThreadsAtOnce)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Threads");
    ASSERT_EQ(SetText(key, L"shared", L"the same text all along"), ERROR_SUCCESS);
    // Cleared by the main thread while the readers test it, hence atomic; the same holds for
    // badReads, which four threads count up.
    std::atomic<bool> writing{true};
    std::atomic<int> badReads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            // Every read re-checks the file, which the writers keep replacing.
            while (writing) {
                std::wstring text;
                // The text never changes while the threads run, so a missing or different one
                // means that a reader caught the store halfway through a write.
                if (!GetText(key, L"shared", text) || text != L"the same text all along")
                    ++badReads;
                HKEY own = nullptr;
                if (RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Threads", 0, KEY_READ, &own) != ERROR_SUCCESS)
                    ++badReads;
                RegCloseKey(own);
            }
        });
    }
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t) {
        // The results of the writes are not looked at here; the loop at the end finds each value
        // that did not arrive.
        writers.emplace_back([&, t] {
            for (int i = 0; i < 60; ++i)
                SetNumber(key, L"w" + std::to_wstring(t) + L"-" + std::to_wstring(i), i);
        });
    }
    for (std::thread& thread : writers)
        thread.join();
    // Must come after the writers' joins, so that reading goes on for as long as there is writing,
    // and before the readers' joins, which would otherwise never return.
    writing = false;
    for (std::thread& thread : readers)
        thread.join();
    EXPECT_EQ(badReads, 0);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(GetNumber(key, L"w" + std::to_wstring(t) + L"-" + std::to_wstring(i)), i);
    RegCloseKey(key);
}

TEST_F(SettingsStore, AWriteIntoAReadOnlyFolderFailsAndLeavesTheOldFile)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Locked");
    ASSERT_EQ(SetNumber(key, L"old", 1), ERROR_SUCCESS);
    const std::string path = platform::UserSettingsFile();
    const std::string before = ReadFile(path);
    const std::string folder = platform::NativePath(folders.UserFolder());

    // Permissions do not stop the superuser, so then the write runs as an ordinary user.
    const bool superuser = ::geteuid() == 0;
    // The folder that contains the user folder. It must be open to others for searching, or the
    // ordinary user in the child could not even reach the settings file and would fail for the
    // wrong reason.
    const std::string base = folder.substr(0, folder.rfind('/'));
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
    // Reading and searching stay allowed, but no file in the folder can be made, renamed or
    // removed. The settings file itself is made readable for everyone below.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const int result = InChild([&] {
        // The group goes first: once the user is changed, the process may no longer change its
        // group. Doing this in the child leaves the parent its rights, which it needs to restore
        // the folder.
        if (superuser && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 10;
        if (SetNumber(key, L"new", 2) != ERROR_ACCESS_DENIED)
            return 1;
        // Making a key and deleting a value change the file just as setting a value does, so they
        // must be refused with the same code.
        HKEY sub = nullptr;
        if (RegCreateKeyEx(key, L"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) !=
            ERROR_ACCESS_DENIED)
            return 2;
        if (RegDeleteValue(key, L"old") != ERROR_ACCESS_DENIED)
            return 3;
        // Opening what exists writes nothing, so it still works.
        DWORD disposition = 0;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Locked", 0, nullptr, 0, KEY_READ, nullptr, &sub,
                           &disposition) != ERROR_SUCCESS ||
            disposition != REG_OPENED_EXISTING_KEY)
            return 5;
        RegCloseKey(sub);
        // What failed is not pretended to be there; what was there still is.
        if (GetNumber(key, L"new") != -1 || GetNumber(key, L"old") != 1)
            return 4;
        return 0;
    });
    ::chmod(folder.c_str(), 0700);
    // The number tells which step in the child went wrong; 10 means that it could not become an
    // ordinary user.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), before);
    // The failed write must not leave a partly written file beside the old one.
    EXPECT_FALSE(Exists(path + ".new"));
    EXPECT_EQ(GetNumber(key, L"old"), 1);
    RegCloseKey(key);
}

TEST_F(SettingsStore, AWriteCutOffHalfWayFailsAndLeavesTheOldFile)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Full");
    ASSERT_EQ(SetNumber(key, L"old", 1), ERROR_SUCCESS);
    const std::string path = platform::UserSettingsFile();
    const std::string before = ReadFile(path);

    // A file size limit makes the new file's writing stop part of the way, as a full disk would.
    const int result = InChild([&] {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Room for the old content and 100 bytes more. The 5000 bytes set below take 10000 hex
        // digits in the file, so the new content cannot fit. The limit lasts as long as the
        // process, another reason to set it in a child.
        const rlimit limit{static_cast<rlim_t>(before.size() + 100),
                           static_cast<rlim_t>(before.size() + 100)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 10;
        const std::vector<BYTE> big(5000, 0xAB);
        if (RegSetValueEx(key, L"big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())) !=
            ERROR_DISK_FULL)
            return 1;
        if (GetNumber(key, L"old") != 1)
            return 2;
        // The refused value must not linger in memory, where it would seem stored until the next
        // start.
        DWORD size = 0;
        if (RegQueryValueEx(key, L"big", nullptr, nullptr, nullptr, &size) != ERROR_FILE_NOT_FOUND)
            return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(Exists(path + ".new"));
    RegCloseKey(key);
}

TEST_F(SettingsStore, MissingFoldersAreMadeOnTheFirstWrite)
{
    // Two levels are missing, so making only the last folder would not be enough. Both lie inside
    // the fixture's own folder.
    const std::wstring deeper = folders.UserFolder() + L"/not/yet";
    platform::SetSettingsFolders(deeper, folders.MachineFolder());
    HKEY key = nullptr;
    // A missing folder counts as an empty store: the key is not found, and that is no read error.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    key = CreateKey(HKEY_CURRENT_USER, L"Software\\Deep");
    ASSERT_EQ(SetNumber(key, L"x", 1), ERROR_SUCCESS);
    const std::string file = platform::UserSettingsFile();
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with".
    EXPECT_EQ(file.rfind(platform::NativePath(deeper) + "/", 0), 0u);
    EXPECT_TRUE(Exists(file));
    RegCloseKey(key);
}

TEST_F(SettingsStore, FoldersComeFromTheEnvironmentUnlessSet)
{
    const platform::SettingsFolders saved = platform::GetSettingsFolders();
    EXPECT_FALSE(saved.user.empty());
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldMachine = std::getenv("QUILTRA_MACHINE_CONFIG_DIR");
    // Copies are taken because changing the environment may invalidate the pointers that getenv
    // returned. Afterwards the pointers are only tested for null, to tell an unset variable from
    // an empty one.
    const std::string keepConfig = oldConfig ? oldConfig : "";
    const std::string keepMachine = oldMachine ? oldMachine : "";

    // Empty names withdraw the folders set by the fixture, and the environment decides again.
    platform::SetSettingsFolders(L"", L"");
    ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
    ::setenv("QUILTRA_MACHINE_CONFIG_DIR", "/some/machine", 1);
    // The paths are collected first and compared after everything is put back, so a failed check
    // cannot leave a changed environment to later tests.
    const std::string user = platform::UserSettingsFile();
    const std::string machine = platform::MachineSettingsFile();
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("QUILTRA_MACHINE_CONFIG_DIR");
    // With both variables unset, the user's file falls back to the home folder and the machine's
    // to /etc/xdg.
    const std::string homeUser = platform::UserSettingsFile();
    const std::string defaultMachine = platform::MachineSettingsFile();
    ::setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
    // A relative folder would depend on the current directory. The result must equal homeUser, as
    // if the variable were not set.
    const std::string relativeIgnored = platform::UserSettingsFile();

    if (oldConfig)
        ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    // No else branch is needed: this variable was removed above and not set again.
    if (oldMachine)
        ::setenv("QUILTRA_MACHINE_CONFIG_DIR", keepMachine.c_str(), 1);
    platform::SetSettingsFolders(saved.user, saved.machine);

    EXPECT_EQ(user.rfind("/some/config/quiltra/", 0), 0u) << user;
    EXPECT_EQ(machine.rfind("/some/machine/", 0), 0u) << machine;
    const char* home = std::getenv("HOME");
    // Stops here if HOME is unset, since building a std::string from a null pointer is undefined.
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(homeUser.rfind(std::string(home) + "/.config/quiltra/", 0), 0u) << homeUser;
    EXPECT_EQ(defaultMachine.rfind("/etc/xdg/quiltra/", 0), 0u) << defaultMachine;
    EXPECT_EQ(relativeIgnored, homeUser);
}

TEST(ScopedSettingsFoldersTest, PutsThePreviousFoldersBackAndRemovesItsOwn)
{
    // This test does not use the fixture, so these are the folders in force outside any
    // ScopedSettingsFolders made here.
    const platform::SettingsFolders before = platform::GetSettingsFolders();
    // Lives outside the block, so that the path can still be checked after the folders object is
    // gone.
    std::string inner;
    {
        ScopedSettingsFolders folders;
        inner = platform::NativePath(folders.UserFolder());
        EXPECT_EQ(platform::GetSettingsFolders().user, folders.UserFolder());
        EXPECT_EQ(platform::GetSettingsFolders().machine, folders.MachineFolder());
        EXPECT_NE(folders.UserFolder(), folders.MachineFolder());
        HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Scoped");
        // Puts a real file into the folder, so removing it afterwards means more than removing an
        // empty folder.
        ASSERT_EQ(SetNumber(key, L"x", 1), ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_EQ(::chmod(inner.c_str(), 0500), 0); // a test that leaves a folder read-only
    }
    EXPECT_EQ(platform::GetSettingsFolders().user, before.user);
    EXPECT_EQ(platform::GetSettingsFolders().machine, before.machine);
    EXPECT_FALSE(Exists(inner));
    // The containing folder has to disappear as well, not just the user folder in it.
    EXPECT_FALSE(Exists(inner.substr(0, inner.rfind('/'))));
}

TEST_F(SettingsStore, AKeyNestedTooDeeplyReadsAsADamagedLineAndWritingStillWorks)
{
    // The store keeps keys up to 512 levels deep; a deeper key line is damage, like any broken line.
    const auto keyLine = [](int depth) {
        std::string line = "[Software";
        for (int i = 1; i < depth; ++i)
            line += "\\k";
        return line + "]\n";
    };
    const std::string path = platform::UserSettingsFile();
    struct Case
    {
        int depth;
        bool kept;
    };
    // 512 is the last depth that is kept and 513 the first that is not. 40000 would exhaust the
    // stack of code that goes down one call per level without a limit.
    for (const Case c : {Case{512, true}, Case{513, false}, Case{40000, false}}) {
        SCOPED_TRACE(c.depth);
        WriteFile(path, "[Software\\Good]\n\"kept\" = number:42\n" + keyLine(c.depth) + "\"deep\" = number:7\n");
        ReadAgainFromDisk();
        // A first write at start-up must not bring the program down, whatever the file holds.
        const int status = InChild([] {
            HKEY key = nullptr;
            if (RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Good", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &key, nullptr) != ERROR_SUCCESS)
                return 1;
            const DWORD one = 1;
            const LONG rc = RegSetValueEx(key, L"started", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                                          sizeof one);
            RegCloseKey(key);
            return rc == ERROR_SUCCESS ? 0 : 2;
        });
        ASSERT_EQ(status, 0);
        ReadAgainFromDisk();
        HKEY good = CreateKey(HKEY_CURRENT_USER, L"Software\\Good");
        EXPECT_EQ(GetNumber(good, L"kept"), 42);
        EXPECT_EQ(GetNumber(good, L"started"), 1);
        RegCloseKey(good);
        HKEY software = CreateKey(HKEY_CURRENT_USER, L"Software");
        // Software holds Good and, if the deep line was accepted, also the first k: two keys or
        // one. A refused line must not leave its upper levels behind.
        DWORD subKeys = 0;
        RegQueryInfoKey(software, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
        EXPECT_EQ(subKeys, c.kept ? 2u : 1u);
        RegCloseKey(software);
        // What was kept is written back whole.
        EXPECT_EQ(ReadFile(path).find("\"deep\" = number:7") != std::string::npos, c.kept);
    }
    // Keys that deep cannot be made through the calls either, so the store never writes what it would drop.
    std::wstring tooDeep = L"Software";
    // Software plus 512 rounds makes 513 levels, one too many.
    for (int i = 1; i < 513; ++i)
        tooDeep += L"\\k";
    HKEY key = nullptr;
    EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, tooDeep.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    // Removes one backslash and one k, which leaves exactly 512 levels.
    tooDeep.resize(tooDeep.size() - 2);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, tooDeep.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(SettingsStore, ManyValuesAndKeysAreReadInLinearTime)
{
    // 100,000 values under one key and as many keys in reverse order. Read in linear time this takes a
    // fraction of a second; a reader that is quadratic in either needs minutes.
    const int count = 100000;
    // The text is built directly, because setting 100,000 values through the calls would measure
    // writing instead of reading.
    std::string text = "[Software\\Many]\n";
    for (int i = 0; i < count; ++i)
        text += "\"v" + std::to_string(i) + "\" = number:" + std::to_string(i) + "\n";
    // Counts down from 99999 to 0; the test comes before the decrement takes effect in the body,
    // so 0 is included.
    for (int i = count; i-- > 0;)
        text += "[Software\\Keys\\k" + std::to_string(i) + "]\n";
    WriteFile(platform::UserSettingsFile(), text);
    ReadAgainFromDisk();
    // Forgetting the old content reads nothing yet. The open below has to take in the whole file,
    // so the time covers the reading but not the writing of the file.
    const auto start = std::chrono::steady_clock::now();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Many", 0, KEY_READ, &key), ERROR_SUCCESS);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(GetNumber(key, L"v0"), 0);
    // The last value, asked for in another case: the lookup must still ignore case among this many
    // names.
    EXPECT_EQ(GetNumber(key, L"V99999"), 99999);
    RegCloseKey(key);
    HKEY keys = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Keys\\k31415", 0, KEY_READ, &keys), ERROR_SUCCESS);
    RegCloseKey(keys);
}

TEST_F(SettingsStore, AnEmptyBinaryValueReadsAsNoBytes)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, L"Software\\Empty");
    // C++ has no arrays of length zero, so there is one byte to point at. The size given to the
    // call is 0.
    const BYTE none[1] = {0};
    ASSERT_EQ(RegSetValueEx(key, L"nothing", 0, REG_BINARY, none, 0), ERROR_SUCCESS);
    // The first round asks the store as it stands after the write, the second after reading the
    // file again. An empty value must not turn into a missing one.
    for (bool again : {false, true}) {
        if (again)
            ReadAgainFromDisk();
        // The nines show whether the call touched the buffer; for a value without bytes it must
        // not.
        BYTE buffer[4] = {9, 9, 9, 9};
        DWORD type = 0, size = sizeof buffer;
        ASSERT_EQ(RegQueryValueEx(key, L"nothing", nullptr, &type, buffer, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(buffer[0], 9);
    }
    RegCloseKey(key);
}
