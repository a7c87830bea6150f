// The edit control's way to the clipboard: Unicode text in a global block.
#include "ControlCommon.h"

#include <platform/clipboard.h>

#include <cstring>

namespace platform::controls {

// Copies text to and from the clipboard as null-terminated UTF-16, closing the clipboard on each
// path that opened it. Failure gives false or an empty string.
bool PutClipboardText(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    bool done = false;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        auto* out = static_cast<wchar_t*>(GlobalLock(block));
        std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        // On success the system owns the block, so it is freed here only on failure.
        done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        if (!done)
            GlobalFree(block);
    }
    CloseClipboard();
    return done;
}

std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* in = static_cast<const wchar_t*>(GlobalLock(block))) {
            // The block's size bounds the search for the terminator, which another program may
            // have left out.
            size_t room = GlobalSize(block) / sizeof(wchar_t);
            text.assign(in, wcsnlen(in, room));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace platform::controls
