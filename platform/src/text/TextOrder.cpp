#include "TextOrder.h"
#include "CaseMapping.h"
#include "Unicode.h"

#include <algorithm>
#include <cstdint>

namespace platform::text {
namespace {

// Our wide text holds code points. In UTF-16 a character above U+FFFF starts with a surrogate
// (D800-DBFF), so it sorts before U+E000-U+FFFF: lift that range above all code points.
std::uint32_t OrderKey(wchar_t ch)
{
    const char32_t c = CodePoint(ch);
    return c >= 0xE000 && c <= 0xFFFF ? c + 0x200000 : c;
}

} // namespace

int CompareTexts(std::wstring_view a, std::wstring_view b, bool ignoreCase) noexcept
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t ca = ignoreCase ? ToLower(a[i]) : a[i];
        const wchar_t cb = ignoreCase ? ToLower(b[i]) : b[i];
        if (ca != cb)
            return OrderKey(ca) < OrderKey(cb) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace platform::text
