// Counted strings: a 32-bit byte count, the text, a zero wchar_t; all in one allocation.
#include <platform/oleauto.h>

#include <cstring>
#include <cwchar>
#include <new>

namespace {

constexpr size_t kPrefix = sizeof(std::uint32_t);

BSTR Allocate(const void* bytes, UINT length)
{
    // The count is 32 bits and the whole block must stay addressable with it.
    if (length > 0xFFFFFFFFu - kPrefix - 2 * sizeof(wchar_t))
        return nullptr;
    // Room for the zero wchar_t after a byte length that is not a whole number of characters.
    const size_t units = (length + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1;
    auto* block = static_cast<BYTE*>(::operator new(kPrefix + units * sizeof(wchar_t), std::nothrow));
    if (!block)
        return nullptr;
    const std::uint32_t count = length;
    std::memcpy(block, &count, kPrefix);
    std::memset(block + kPrefix, 0, units * sizeof(wchar_t));
    if (bytes && length)
        std::memcpy(block + kPrefix, bytes, length);
    return reinterpret_cast<BSTR>(block + kPrefix);
}

std::uint32_t Count(BSTR text)
{
    std::uint32_t count;
    std::memcpy(&count, reinterpret_cast<BYTE*>(text) - kPrefix, kPrefix);
    return count;
}

} // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    if (length > 0xFFFFFFFFu / sizeof(wchar_t))
        return nullptr;
    return Allocate(text, static_cast<UINT>(length * sizeof(wchar_t)));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length)
{
    return Allocate(bytes, length);
}

void SysFreeString(BSTR text)
{
    if (text)
        ::operator delete(reinterpret_cast<BYTE*>(text) - kPrefix);
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length)
{
    if (!target)
        return FALSE;
    // The new copy is made first: text may point into the old string.
    BSTR copy = SysAllocStringLen(text, length);
    if (!copy)
        return FALSE;
    SysFreeString(*target);
    *target = copy;
    return TRUE;
}

INT SysReAllocString(BSTR* target, const OLECHAR* text)
{
    return SysReAllocStringLen(target, text, text ? static_cast<UINT>(std::wcslen(text)) : 0);
}

UINT SysStringLen(BSTR text)
{
    return text ? Count(text) / sizeof(wchar_t) : 0;
}

UINT SysStringByteLen(BSTR text)
{
    return text ? Count(text) : 0;
}
