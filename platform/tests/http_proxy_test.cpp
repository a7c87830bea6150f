// Requests through a named proxy, and the user's proxy as the environment gives it.
#include "http_fixture.h"
#include "support/LoopbackServer.h"

#include <platform/memory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Checks how WinHTTP requests travel when a proxy is involved, with loopback servers playing the
// proxy and the origin. The fetching tests fill a FetchOptions, run Fetch and then read the
// requests a server recorded, because this fixed reply is the same from either server and cannot
// show which route was taken. Proxy settings taken from environment variables belong to the whole
// process, so ScopedVariable sets them for one scope and restores them afterwards.
const char kEmpty[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// Cuts the text at the first CRLF. Without a CRLF, find returns npos and the whole text comes
// back.
std::string RequestLine(const std::string& request)
{
    return request.substr(0, request.find("\r\n"));
}

TEST(HttpProxyTest, NamedProxyGetsTheAbsoluteUri)
{
    LoopbackServer proxy(LoopbackServer::Reply(kEmpty));
    const std::wstring name = L"127.0.0.1:" + std::to_wstring(proxy.Port());
    // The origin is never contacted: the proxy answers for it.
    for (const std::wstring& list :
         {name, L"http=" + name, L"http://" + name + L"/", L"https=other:1;" + name}) {
        // The options hold bare pointers into list and name, so both strings must outlive the
        // Fetch call.
        FetchOptions options;
        options.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        options.proxy = list.c_str();
        options.host = L"puzzles.example";
        options.path = L"/list?page=2";
        Fetched got = Fetch(8080, options);
        ASSERT_TRUE(got.complete) << got.error;
        EXPECT_EQ(got.body, "ok");
    }
    // The requests are checked after the loop, since the four spellings of the proxy must give
    // identical requests. In the last one the https entry must not be picked for a plain http
    // request.
    for (const std::string& request : proxy.Requests()) {
        EXPECT_EQ(RequestLine(request), "GET http://puzzles.example:8080/list?page=2 HTTP/1.1");
        EXPECT_NE(request.find("\r\nHost: puzzles.example:8080\r\n"), std::string::npos);
    }
    // Without this count the loop above would also pass with no recorded request at all.
    EXPECT_EQ(proxy.Requests().size(), 4u);
}

TEST(HttpProxyTest, BypassedHostsAreReachedDirectly)
{
    LoopbackServer proxy(LoopbackServer::Reply(kEmpty));
    LoopbackServer origin(LoopbackServer::Reply(kEmpty));
    const std::wstring name = L"127.0.0.1:" + std::to_wstring(proxy.Port());
    struct Case
    {
        LPCWSTR bypass;
        LPCWSTR host;
        bool direct;
    };
    for (const Case& c :
         {Case{L"127.0.0.*", L"127.0.0.1", true}, Case{L"<local>", L"localhost", true},
          Case{L"<local>", L"127.0.0.1", false}, Case{L"*.example; 127.0.0.1", L"127.0.0.1", true},
          Case{L"10.*", L"127.0.0.1", false}}) {
        FetchOptions options;
        options.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        options.proxy = name.c_str();
        options.bypass = c.bypass;
        options.host = c.host;
        // The origin keeps its requests across cases, so each case counts only what it added.
        const size_t before = origin.Requests().size();
        Fetched got = Fetch(origin.Port(), options);
        ASSERT_TRUE(got.complete) << got.error;
        EXPECT_EQ(origin.Requests().size() - before, c.direct ? 1u : 0u) << c.bypass << " " << c.host;
    }
    // A direct request carries just the path, not the absolute URI a proxy gets.
    for (const std::string& request : origin.Requests())
        EXPECT_EQ(RequestLine(request), "GET / HTTP/1.1");
}

TEST(HttpProxyTest, NamedProxyNeedsAName)
{
    // The cast gives the braced list a single element type, as nullptr alone would not match the
    // literals. The ftp entry is well formed but offers nothing for http or https.
    for (LPCWSTR name : {static_cast<LPCWSTR>(nullptr), L"", L"ftp=host:21", L"host:notaport"}) {
        EXPECT_EQ(WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NAMED_PROXY, name, nullptr, 0), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

// Sets or clears the proxy variables for one test and puts the old values back.
class ScopedVariable
{
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; the
    // tests pass literals.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> m_old;
};

// Takes over a string the API allocated, copies it and frees it. Null becomes a marker text so
// that it can be compared like other results.
std::wstring Take(LPWSTR text)
{
    if (!text)
        return L"<null>";
    std::wstring out = text;
    EXPECT_EQ(GlobalFree(text), nullptr);
    return out;
}

TEST(HttpProxyTest, UserProxyComesFromTheEnvironment)
{
    struct Case
    {
        const char* lower;
        const char* upper;
        const char* noProxy;
        const wchar_t* proxy;
        const wchar_t* bypass;
    };
    // The first case loses scheme, user and slash, and its commas become semicolons. The third
    // shows the lower-case variable winning, the fourth a bypass list reported without a proxy.
    for (const Case& c : {
             Case{"http://user@proxy.lan:3128/", nullptr, "localhost,.lan, 10.0.0.1", L"proxy.lan:3128",
                  L"localhost;.lan;10.0.0.1"},
             Case{nullptr, "HTTP://upper:8080", nullptr, L"upper:8080", L"<null>"},
             Case{"lower:1", "upper:2", nullptr, L"lower:1", L"<null>"},
             Case{nullptr, nullptr, "only.bypass", L"<null>", L"only.bypass"},
             Case{nullptr, nullptr, nullptr, L"<null>", L"<null>"},
         }) {
        ScopedVariable lower("http_proxy", c.lower), upper("HTTP_PROXY", c.upper),
            bypass("no_proxy", c.noProxy), bypassUpper("NO_PROXY", nullptr);
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config;
        // Filling the struct with junk means the checks below pass only if the call writes those
        // fields itself.
        std::memset(&config, 0xA5, sizeof config);
        ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&config));
        EXPECT_FALSE(config.fAutoDetect);
        EXPECT_EQ(config.lpszAutoConfigUrl, nullptr);
        EXPECT_EQ(Take(config.lpszProxy), c.proxy);
        EXPECT_EQ(Take(config.lpszProxyBypass), c.bypass);
    }
}

TEST(HttpProxyTest, UserProxyDrivesANamedProxySession)
{
    LoopbackServer proxy(LoopbackServer::Reply(kEmpty));
    const std::string url = "http://127.0.0.1:" + std::to_string(proxy.Port()) + "/";
    ScopedVariable lower("http_proxy", url.c_str()), bypass("no_proxy", nullptr), upper("NO_PROXY", nullptr);
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
    ASSERT_TRUE(WinHttpGetIEProxyConfigForCurrentUser(&config));
    ASSERT_NE(config.lpszProxy, nullptr);
    FetchOptions options;
    options.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    options.proxy = config.lpszProxy;
    options.bypass = config.lpszProxyBypass;
    // The request should go to the proxy, so this name needs no address here. The default port 80
    // is left out of the expected URI.
    options.host = L"updates.example";
    EXPECT_TRUE(Fetch(INTERNET_DEFAULT_HTTP_PORT, options).complete);
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(RequestLine(proxy.Requests()[0]), "GET http://updates.example/ HTTP/1.1");
    // Freed only after the fetch, because the options point at these strings.
    GlobalFree(config.lpszProxy);
    GlobalFree(config.lpszProxyBypass);
}

TEST(HttpProxyTest, DefaultAccessIgnoresTheEnvironment)
{
    LoopbackServer origin(LoopbackServer::Reply(kEmpty));
    // Both variables name port 1 rather than the origin's port, so the request recorded by the
    // origin shows that they were not followed.
    ScopedVariable lower("http_proxy", "http://127.0.0.1:1/"), upper("HTTP_PROXY", "http://127.0.0.1:1/");
    FetchOptions options;
    options.accessType = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
    EXPECT_TRUE(Fetch(origin.Port(), options).complete);
    EXPECT_EQ(origin.Requests().size(), 1u);
}

} // namespace
