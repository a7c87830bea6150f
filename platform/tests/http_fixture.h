/*
 * Runs a blocking WinHTTP GET and returns the outcome as plain data, so a test can check it
 * without holding handles. Each step runs only if the one before it worked, and the flags in the
 * result show how far the request got. A body that breaks off keeps the bytes read so far.
 */
#pragma once
// One plain GET from start to end, and what each step gave.

#include <platform/system.h>
#include <platform/winhttp.h>

#include <string>

struct Fetched
{
    bool sent = false;
    bool received = false;
    bool complete = false; // the body was read to its end
    DWORD error = 0;       // of the step that failed
    DWORD status = 0;
    std::string body;
};

struct FetchOptions
{
    int receiveTimeout = 5000;
    DWORD accessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
    LPCWSTR proxy = WINHTTP_NO_PROXY_NAME;
    LPCWSTR bypass = WINHTTP_NO_PROXY_BYPASS;
    LPCWSTR host = L"127.0.0.1";
    LPCWSTR path = L"/";
};

inline Fetched Fetch(unsigned short port, const FetchOptions& options = {})
{
    Fetched out;
    HINTERNET session = WinHttpOpen(L"QuiltraTest/1.0", options.accessType, options.proxy, options.bypass, 0);
    HINTERNET connect = session ? WinHttpConnect(session, options.host, port, 0) : nullptr;
    HINTERNET request = connect ? WinHttpOpenRequest(connect, L"GET", options.path, nullptr,
                                                     WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0)
                                : nullptr;
    // A null handle skips the later opens, so the last error still belongs to the open that
    // failed.
    if (!request) {
        out.error = GetLastError();
    } else {
        // The order is resolve, connect, send, receive; 0 puts no limit on resolving.
        WinHttpSetTimeouts(request, 0, 5000, 5000, options.receiveTimeout);
        out.sent =
            WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0);
        out.received = out.sent && WinHttpReceiveResponse(request, nullptr);
        if (out.received) {
            DWORD size = sizeof out.status;
            WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &out.status, &size, WINHTTP_NO_HEADER_INDEX);
            for (;;) {
                char buffer[8192];
                DWORD read = 0;
                // A failed read leaves complete false, while success with zero bytes marks the
                // end.
                if (!WinHttpReadData(request, buffer, sizeof buffer, &read))
                    break;
                if (read == 0) {
                    out.complete = true;
                    break;
                }
                out.body.append(buffer, read);
            }
        }
        // Read before the handles are closed, since those calls may change the last error.
        if (!out.complete)
            out.error = GetLastError();
    }
    if (request)
        WinHttpCloseHandle(request);
    if (connect)
        WinHttpCloseHandle(connect);
    if (session)
        WinHttpCloseHandle(session);
    return out;
}
