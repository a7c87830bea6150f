// The user's proxy as the environment gives it to programs here.
#include <platform/memory.h>
#include <platform/system.h>
#include <platform/textcodec.h>
#include <platform/winhttp.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The lower-case name wins, and an empty value counts as unset, so an empty http_proxy still falls
// through to HTTP_PROXY. With neither set the result is an empty string, since a std::string
// cannot be built from null.
std::string Variable(const char* lower, const char* upper)
{
    const char* value = std::getenv(lower);
    if (!value || !*value)
        value = std::getenv(upper);
    return value ? value : "";
}

// Null stands for "nothing configured". Otherwise the text is a GlobalAlloc block that belongs to
// whoever receives the config, to be released with GlobalFree.
LPWSTR GlobalString(const std::string& text)
{
    if (text.empty())
        return nullptr;
    std::wstring wide = platform::WideFromUtf8(text);
    // The extra character is the terminator, which c_str() supplies to the copy.
    const SIZE_T bytes = (wide.size() + 1) * sizeof(wchar_t);
    auto* out = static_cast<LPWSTR>(GlobalAlloc(GMEM_FIXED, bytes));
    if (out)
        std::memcpy(out, wide.c_str(), bytes);
    return out;
}

// "http://user@host:port/" becomes "host:port", the form a named-proxy session takes.
std::string ProxyEntry(std::string url)
{
    size_t scheme = url.find("://");
    if (scheme != std::string::npos)
        url.erase(0, scheme + 3);
    // The scheme has to be gone by now, or its own slashes would end the cut at "http:".
    url = url.substr(0, url.find('/'));
    // The last '@' counts, so "u:p@x@host:80" still becomes "host:80".
    size_t at = url.rfind('@');
    if (at != std::string::npos)
        url.erase(0, at + 1);
    return url;
}

// Runs of separators collapse: "a, b,,c" becomes "a;b;c".
std::string BypassList(const std::string& list)
{
    std::string out;
    std::string entry;
    auto flush = [&] {
        if (entry.empty())
            return;
        if (!out.empty())
            out += ';';
        out += entry;
        entry.clear();
    };
    for (char c : list) {
        if (c == ',' || c == ';' || c == ' ' || c == '\t')
            flush();
        else
            entry += c;
    }
    // The last entry has no separator after it to flush it.
    flush();
    return out;
}

} // namespace

BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config)
{
    if (!config) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    config->fAutoDetect = FALSE;
    config->lpszAutoConfigUrl = nullptr;
    config->lpszProxy = GlobalString(ProxyEntry(Variable("http_proxy", "HTTP_PROXY")));
    config->lpszProxyBypass = GlobalString(BypassList(Variable("no_proxy", "NO_PROXY")));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
