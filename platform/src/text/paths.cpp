/*
 * Converts wide paths to UTF-8 with forward slashes and UTF-8 paths back to wide text, leaving
 * separators unchanged.
 */
#include <platform/paths.h>
#include <platform/textcodec.h>

#include <algorithm>

namespace platform {

std::string NativePath(std::wstring_view path)
{
    std::string out = Utf8FromWide(path);
    // Multi-byte UTF-8 characters hold only bytes above 0x7F, so no part of one can match a
    // backslash.
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::wstring WidePath(std::string_view path)
{
    return WideFromUtf8(path);
}

} // namespace platform
