/*
 * Checks the thread, process and error-code calls of the platform layer against what the POSIX
 * system reports itself. Threads started with _beginthread fill in a ThreadReport on the test's
 * stack and raise its flag last, and the test waits for that flag before reading the rest. Other
 * tests compare ids with getpid, the program path with /proc/self/exe, and process lookup with a
 * forked child that has ended.
 */
#include <platform/paths.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// What a thread saw, handed back to its test. Only `done` is atomic: it is stored after the plain
// fields, so a reader that has seen it true also sees them. lastErrorAtStart begins at 1, so the
// expected 0 must really have been written by the thread.
struct ThreadReport
{
    std::atomic<bool> done{false};
    DWORD threadId = 0;
    DWORD lastErrorAtStart = 1;
    DWORD lastErrorAfterSet = 0;
};

void ThreadBody(void* arg)
{
    auto* report = static_cast<ThreadReport*>(arg);
    report->threadId = GetCurrentThreadId();
    report->lastErrorAtStart = GetLastError();
    SetLastError(ERROR_ACCESS_DENIED);
    report->lastErrorAfterSet = GetLastError();
    report->done.store(true);
}

// Gives up after 5000 sleeps of at least a millisecond each, so a thread that never runs fails the
// test instead of hanging it.
bool WaitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 5000 && !flag.load(); ++i)
        Sleep(1);
    return flag.load();
}

} // namespace

TEST(SystemProcess, BeginThreadRunsTheFunctionWithItsArgument)
{
    // This thread's error differs from the one the new thread sets. A shared value would show up
    // either as a non-zero start there or as a changed value here.
    SetLastError(ERROR_FILE_NOT_FOUND);
    ThreadReport report;
    const std::uintptr_t handle = _beginthread(ThreadBody, 0, &report);
    ASSERT_NE(handle, static_cast<std::uintptr_t>(-1));
    EXPECT_NE(handle, 0u);
    ASSERT_TRUE(WaitFor(report.done));
    EXPECT_NE(report.threadId, GetCurrentThreadId());
    // The last error belongs to each thread.
    EXPECT_EQ(report.lastErrorAtStart, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(report.lastErrorAfterSet, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(SystemProcess, BeginThreadWithATinyStackStillStarts)
{
    ThreadReport report;
    // A one-byte stack cannot run anything, so the layer has to raise the size to one the system
    // accepts instead of passing on the refusal.
    ASSERT_NE(_beginthread(ThreadBody, 1, &report), static_cast<std::uintptr_t>(-1));
    EXPECT_TRUE(WaitFor(report.done));
}

TEST(SystemProcess, BeginThreadWithoutAFunctionFails)
{
    errno = 0;
    EXPECT_EQ(_beginthread(nullptr, 0, nullptr), static_cast<std::uintptr_t>(-1));
    EXPECT_EQ(errno, EINVAL);
}

TEST(SystemProcess, ProcessId)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    // On Linux the first thread's id equals the process id, so this holds only while the tests run
    // on the main thread.
    EXPECT_EQ(GetCurrentThreadId(), static_cast<DWORD>(getpid())) << "the main thread";
}

TEST(SystemProcess, ModuleFileNameIsTheRunningProgram)
{
    const std::wstring expected =
        platform::WidePath(std::filesystem::read_symlink("/proc/self/exe").string());
    ASSERT_GT(expected.size(), 5u);
    wchar_t buffer[MAX_PATH + 1];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, MAX_PATH), expected.size());
    EXPECT_EQ(std::wstring(buffer), expected);
    EXPECT_EQ(GetLastError(), 0u);
    // Ties the test to its program's name: renaming the executable needs a change here.
    EXPECT_NE(expected.find(L"platform_system_process"), std::wstring::npos);
}

TEST(SystemProcess, ModuleFileNameTruncatesIntoASmallBuffer)
{
    const std::wstring full = platform::WidePath(std::filesystem::read_symlink("/proc/self/exe").string());
    struct Case
    {
        DWORD size;
        DWORD result;
        std::wstring text;
        DWORD error;
    };
    const DWORD n = static_cast<DWORD>(full.size());
    // A result that does not fit is cut to size - 1 characters plus the terminator, and the buffer
    // size is returned. Size 5 gives four characters and returns 5. Size n also returns n, just as
    // the full fit with n + 1 does, so only the last error tells them apart.
    const Case cases[] = {
        {5, 5, full.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
        {n, n, full.substr(0, n - 1), ERROR_INSUFFICIENT_BUFFER}, // no room for the terminator
        {n + 1, n, full, 0},
        {1, 1, L"", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        // Four marker characters follow the size passed in; the first of them must survive the
        // call.
        std::wstring buffer(c.size + 4, L'#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileName(nullptr, buffer.data(), c.size), c.result) << c.size;
        EXPECT_EQ(std::wstring(buffer.c_str()), c.text) << c.size;
        EXPECT_EQ(buffer[c.size], L'#') << "nothing written past the buffer";
        EXPECT_EQ(GetLastError(), c.error) << c.size;
    }
    SetLastError(0);
    EXPECT_EQ(GetModuleFileName(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(SystemProcess, ErrnoValuesMapToThePlatformsCodes)
{
    const std::pair<int, DWORD> cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EROFS, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENOSPC, ERROR_DISK_FULL},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EIO, ERROR_GEN_FAILURE},
    };
    // Several errno values may share one code, as EACCES, EPERM and EROFS do, so the mapping
    // cannot be reversed.
    for (const auto& [err, expected] : cases)
        EXPECT_EQ(platform::ErrorFromErrno(err), expected) << err;
}

TEST(SystemProcess, OpenProcessTellsWhetherAProcessRuns)
{
    HANDLE self = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(CloseHandle(self));
    // The handle was closed just above, so a second close must be refused.
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(self));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A child that has ended and been waited for runs no more.
    const pid_t child = ::fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // its copied output buffers.
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Waiting matters: an ended child keeps its process id until its parent has collected it.
    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(child)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0), nullptr);
}
