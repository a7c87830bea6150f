/*
 * Copies window text into a string; a null handle, as GetDlgItem returns for a missing control,
 * gives an empty one.
 */
#include "DialogText.h"

#include <platform/dialogs.h>
#include <platform/window.h>

#include <vector>

std::wstring WindowText(HWND hwnd)
{
    if (!hwnd)
        return std::wstring();
    const int length = ::GetWindowTextLength(hwnd);
    // One extra place for the terminating null.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowText(hwnd, buffer.data(), length + 1);
    return std::wstring(buffer.data());
}

std::wstring ControlText(HWND dialog, int id)
{
    return WindowText(::GetDlgItem(dialog, id));
}
