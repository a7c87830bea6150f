// The dialog item calls: texts and numbers of controls known by their ids (the buttons' checks are
// with the buttons).
#include <platform/dialogs.h>
#include <platform/winuser.h>

#include <climits>
#include <cwctype>
#include <string>

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text)
{
    // A missing control gives a null handle, which is reported as FALSE, so no message is sent to
    // it.
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<BOOL>(SendMessage(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // The caller gets an empty string even when the control is missing, as long as the buffer
        // has room for the terminator.
        if (buffer && maxCount > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(
        SendMessage(item, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same 32 bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed and
    // "4294967295" when not.
    std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

// Accepts spaces, one sign, digits and spaces, and nothing else: " +12 " gives 12, "12a" fails.
// Failure returns 0, so only `translated` tells it from a real 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return 0;
    int n = GetWindowTextLength(item);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowText(item, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        if (text[i] == L'-') {
            if (!isSigned)
                return 0;
            negative = true;
        }
        ++i;
    }
    if (i >= text.size() || !std::iswdigit(text[i]))
        return 0;
    unsigned long long v = 0;
    for (; i < text.size() && std::iswdigit(text[i]); ++i) {
        v = v * 10 + static_cast<unsigned>(text[i] - L'0');
        // Checked after each digit, so `v` is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow 64 bits.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    if (i != text.size())
        return 0;
    if (isSigned) {
        // Widened before negating, so -2147483648 passes the range check while 2147483648 is
        // refused.
        long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
        if (s > INT_MAX || s < INT_MIN)
            return 0;
        if (translated)
            *translated = TRUE;
        return static_cast<UINT>(static_cast<int>(s));
    }
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(v);
}
