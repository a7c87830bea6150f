/*
 * Finds the running program's path through /proc/self/exe and hands it out as wide text; the
 * module argument is not read.
 */
#include <platform/paths.h>
#include <platform/system.h>

#include <string>
#include <unistd.h>

DWORD GetModuleFileName(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (!fileName && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string native(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", native.data(), native.size());
    if (length <= 0) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    // readlink writes no terminator, so its return value sets the length.
    native.resize(static_cast<std::size_t>(length));
    const std::wstring path = platform::WidePath(native);
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Strictly less, to leave room for the terminator: 10 characters need a size of 11.
    if (path.size() < size) {
        path.copy(fileName, path.size());
        fileName[path.size()] = L'\0';
        return static_cast<DWORD>(path.size());
    }
    // Too small a buffer gets the first size - 1 characters, and a return value equal to size
    // tells of the cut.
    path.copy(fileName, size - 1);
    fileName[size - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
