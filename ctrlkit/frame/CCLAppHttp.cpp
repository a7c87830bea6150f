// HTTP GET of the application base: one document fetched with a blocking GET on the calling thread.
#include <ctrlkit/CCLApp.h>

#include <platform/memory.h>
#include <platform/textcodec.h>
#include <platform/winhttp.h>

#include <string>
#include <vector>

namespace {

// The user's proxy record, its strings freed and the record cleared when it goes.
struct ProxyConfig
{
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    ProxyConfig()
    {
        if (!::WinHttpGetIEProxyConfigForCurrentUser(&config))
            config = WINHTTP_CURRENT_USER_IE_PROXY_CONFIG{};
    }
    ~ProxyConfig()
    {
        for (LPWSTR* p : {&config.lpszAutoConfigUrl, &config.lpszProxy, &config.lpszProxyBypass}) {
            if (*p)
                ::GlobalFree(reinterpret_cast<HGLOBAL>(*p));
            *p = nullptr;
        }
    }
};

struct Handle
{
    HINTERNET h = nullptr;
    ~Handle()
    {
        if (h)
            ::WinHttpCloseHandle(h);
    }
};

} // namespace

BOOL CCLApp::HttpGET(const CString& host, const CString& path, CString& text)
{
    DWORD status = 0;
    return HttpGET(host, path, text, &status);
}

BOOL CCLApp::HttpGET(const CString& host, const CString& path, CString& text, DWORD* pStatus,
                     unsigned short port)
{
    text.Empty();
    if (pStatus)
        *pStatus = 0;
    ProxyConfig proxy;
    bool named = proxy.config.lpszProxy && *proxy.config.lpszProxy;
    // The handles close in the order request, connection, session: the reverse of their making.
    Handle session, connection, request;
    session.h = ::WinHttpOpen(L"WinHTTP/1.0",
                              named ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                              named ? proxy.config.lpszProxy : WINHTTP_NO_PROXY_NAME,
                              named ? proxy.config.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session.h)
        return FALSE;
    // A server that never answers must not hold the worker for ever.
    ::WinHttpSetTimeouts(session.h, 0, static_cast<int>(kHttpConnectTimeout),
                         static_cast<int>(kHttpReceiveTimeout), static_cast<int>(kHttpReceiveTimeout));
    connection.h = ::WinHttpConnect(session.h, host, port, 0);
    if (!connection.h)
        return FALSE;
    request.h = ::WinHttpOpenRequest(connection.h, L"GET", path, nullptr, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    if (!request.h)
        return FALSE;
    if (!::WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                              0) ||
        !::WinHttpReceiveResponse(request.h, nullptr))
        return FALSE;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!::WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr,
                               &status, &size, nullptr))
        return FALSE;
    if (pStatus)
        *pStatus = status;
    // The body of an error page is not the document asked for.
    if (status != 200)
        return FALSE;
    std::string body;
    for (;;) {
        DWORD available = 0;
        if (!::WinHttpQueryDataAvailable(request.h, &available))
            return FALSE;
        if (available == 0)
            break;
        if (body.size() + available > kHttpBodyLimit)
            return FALSE;
        std::vector<char> buffer(available);
        DWORD read = 0;
        if (!::WinHttpReadData(request.h, buffer.data(), available, &read))
            return FALSE;
        body.append(buffer.data(), read);
    }
    // Converted once, so a character of the code page split between two reads stays whole.
    text = platform::WideFromAnsi(body).c_str();
    return TRUE;
}
