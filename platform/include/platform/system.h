#pragma once
// The platform's system services: time, threads, the thread's last error, the temporary folder, the
// program's own path and the file-system calls. Paths are wide text and may use '\' or '/' as the
// directory separator. Every failure records the platform's error code in the calling thread's last
// error.

#include <platform/wintypes.h>

#include <cstdint>

// Error codes the file-system calls report, beyond those of wintypes.h.
#ifndef ERROR_INVALID_FUNCTION
#define ERROR_INVALID_FUNCTION 1L
#endif
#ifndef ERROR_TOO_MANY_OPEN_FILES
#define ERROR_TOO_MANY_OPEN_FILES 4L
#endif
#ifndef ERROR_CURRENT_DIRECTORY
#define ERROR_CURRENT_DIRECTORY 16L
#endif
#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_WRITE_PROTECT
#define ERROR_WRITE_PROTECT 19L
#endif
#ifndef ERROR_GEN_FAILURE
#define ERROR_GEN_FAILURE 31L
#endif
#ifndef ERROR_SHARING_VIOLATION
#define ERROR_SHARING_VIOLATION 32L
#endif
#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112L
#endif
#ifndef ERROR_INVALID_NAME
#define ERROR_INVALID_NAME 123L
#endif
#ifndef ERROR_DIR_NOT_EMPTY
#define ERROR_DIR_NOT_EMPTY 145L
#endif
#ifndef ERROR_BUSY
#define ERROR_BUSY 170L
#endif
#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206L
#endif
#ifndef ERROR_DIRECTORY
#define ERROR_DIRECTORY 267L
#endif
#ifndef ERROR_CANT_RESOLVE_FILENAME
#define ERROR_CANT_RESOLVE_FILENAME 1921L
#endif

// ---- Last error -------------------------------------------------------------------------------------

// Per thread; a new thread starts with ERROR_SUCCESS.
DWORD GetLastError();
void SetLastError(DWORD error);

namespace platform {
// The platform's error code for an errno value of a failed system call.
DWORD ErrorFromErrno(int err);
} // namespace platform

// ---- Arithmetic -------------------------------------------------------------------------------------

// number * numerator / denominator with a 64-bit intermediate, rounded to the nearest integer (halves
// away from zero). -1 when the denominator is 0 or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);

// ---- Time -------------------------------------------------------------------------------------------

// Milliseconds since the system started; the 32-bit count wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
void GetSystemTimeAsFileTime(FILETIME* time);

// A file time with the top bit set fails with ERROR_INVALID_PARAMETER, as does a
// system time with a field out of range; the day of the week is ignored on input and filled on output.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
// Between UTC and the local zone, with the offset (daylight saving included) in force at that instant.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime);

// The run-time library's time record: seconds since 1970-01-01 UTC, milliseconds, minutes west of UTC
// of the local standard time, and whether daylight saving time is in force.
struct __timeb64
{
    __int64 time;
    unsigned short millitm;
    short timezone;
    short dstflag;
};
void _ftime64(struct __timeb64* timeBuffer);

// ---- Threads and process ----------------------------------------------------------------------------

// Starts a detached thread running start(arg); stackSize 0 takes the default. Returns a value other
// than 0 and (uintptr_t)-1 on success, (uintptr_t)-1 on failure.
std::uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* arg);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();

#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
// A handle of a process that runs now (of any user); null with ERROR_INVALID_PARAMETER when no process
// of that number runs. The handle only tells that the process was there; CloseHandle frees it.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
// Frees a handle of OpenProcess; FALSE with ERROR_INVALID_HANDLE for anything else.
BOOL CloseHandle(HANDLE handle);

// ---- Temporary files and the program's path ---------------------------------------------------------

// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'. Returns the length copied without the
// terminator, or, when the buffer is too small, the size needed with the terminator (nothing copied).
DWORD GetTempPath(DWORD bufferLength, LPWSTR buffer);

// Builds "<path>/<up to 3 prefix characters><hex digits>.tmp" into out (MAX_PATH characters). With
// unique 0 a new empty file of that name is created, trying numbers until one is free; otherwise only
// the name is built from unique. Returns the number used, 0 on failure.
UINT GetTempFileName(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR out);

// The running program's full path (every module handle names the program: it is one module here).
// A buffer too small receives the truncated, terminated path; the result is then size and the last
// error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size);

// ---- Files and folders ------------------------------------------------------------------------------

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFF))

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

struct SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// A file is read-only when the write permission that applies to this user is missing.
DWORD GetFileAttributes(LPCWSTR path);
// FILE_ATTRIBUTE_READONLY removes the write permission of a file, its absence gives the owner's back;
// other attributes have no counterpart here and are ignored.
BOOL SetFileAttributes(LPCWSTR path, DWORD attributes);

// A read-only file is not deleted (ERROR_ACCESS_DENIED), nor is a folder.
BOOL DeleteFile(LPCWSTR path);
// Without MOVEFILE_REPLACE_EXISTING an existing target fails with ERROR_ALREADY_EXISTS; a read-only
// target is never replaced. MOVEFILE_COPY_ALLOWED moves a file to another file system by copying it.
// MOVEFILE_WRITE_THROUGH returns once the renamed entry is on the disk (the folders are synced).
BOOL MoveFileEx(LPCWSTR existing, LPCWSTR target, DWORD flags);
BOOL MoveFile(LPCWSTR existing, LPCWSTR target);
// Copies contents, permissions and modification time. An existing target is replaced as a whole or
// left as it was; with failIfExists it fails with ERROR_FILE_EXISTS.
BOOL CopyFile(LPCWSTR existing, LPCWSTR target, BOOL failIfExists);
BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCWSTR path);
