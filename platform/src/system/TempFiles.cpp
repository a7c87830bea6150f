/*
 * Finds the folder for temporary files and builds names in it from up to three prefix characters,
 * a hex number and .tmp. TempFolder ends its result in a slash, and GetTempFileName adds one where
 * the caller's path has none, so TempName can simply join the parts. A number given by the caller
 * is only formatted into a name, while zero starts a search that also creates the file.
 */
#include "PathErrors.h"

#include <platform/paths.h>
#include <platform/system.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::wstring TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string native = dir && *dir ? dir : "/tmp";
    if (native.back() != '/')
        native += '/';
    return platform::WidePath(native);
}

std::wstring TempName(const std::wstring& folder, const std::wstring& prefix, unsigned number)
{
    wchar_t hex[8];
    std::swprintf(hex, sizeof hex / sizeof hex[0], L"%X", number);
    return folder + prefix + hex + L".tmp";
}

void CopyOut(const std::wstring& text, LPWSTR out)
{
    text.copy(out, text.size());
    out[text.size()] = L'\0';
}

} // namespace

DWORD GetTempPath(DWORD bufferLength, LPWSTR buffer)
{
    const std::wstring folder = TempFolder();
    // A short or null buffer yields the size needed with the null, a filled one the length without
    // it: 6 and 5 for /tmp/.
    if (!buffer || bufferLength < folder.size() + 1)
        return static_cast<DWORD>(folder.size() + 1);
    CopyOut(folder, buffer);
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileName(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR out)
{
    if (!path || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = path;
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    std::wstring head;
    for (int i = 0; prefix && i < 3 && prefix[i]; ++i)
        head += prefix[i];

    // Only the low 16 bits count, so 0x10000 becomes 0 and starts the search.
    unique &= 0xFFFFu;
    if (unique != 0) {
        const std::wstring name = TempName(folder, head, unique);
        // out comes without a size; this limit keeps the name and its null within MAX_PATH
        // characters.
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        CopyOut(name, out);
        return unique;
    }

    // Start somewhere different in every process and moment, then take the next free number.
    unsigned number = (GetTickCount() ^ (GetCurrentProcessId() << 4)) & 0xFFFFu;
    // 0xFFFF attempts try each number from 1 to 0xFFFF once, since 0 is stepped over.
    for (unsigned attempt = 0; attempt < 0xFFFFu; ++attempt, number = (number + 1) & 0xFFFFu) {
        if (number == 0)
            number = 1;
        const std::wstring name = TempName(folder, head, number);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        const std::string native = platform::NativePath(name);
        // Only the user may read a file that sits in a shared folder.
        const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            CopyOut(name, out);
            return number;
        }
        if (errno == EEXIST)
            continue;
        // Saved first, because later calls may change errno.
        const int err = errno;
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_DIRECTORY : platform::ErrorFromErrno(err));
        return 0;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
