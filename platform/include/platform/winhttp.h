#pragma once
// HTTP client calls for plain requests: a session, a connection to one server and requests on it,
// answered in order (send, receive the response, query headers, read the body). Every call blocks the
// calling thread (meant for a worker thread); asynchronous sessions are not offered. Plain HTTP only.
//
// Handles are thread-safe: they live in one table, and a closed handle is refused with
// ERROR_INVALID_HANDLE. A request keeps what it needs of its connection and session, so handles may be
// closed in any order; closing a request wakes a call blocked on it in another thread.
//
// Bounds: a response's status line and headers (with any interim 1xx responses and chunk trailers)
// may take at most WINHTTP_MAX_RESPONSE_HEADER_BYTES; its body at most WINHTTP_MAX_RESPONSE_BODY_BYTES.
// Beyond either, and on a reply that does not parse, the call fails with
// ERROR_WINHTTP_INVALID_SERVER_RESPONSE (the body bytes within the bound stay readable first).

#include <platform/wintypes.h>

typedef LPVOID HINTERNET;
typedef WORD INTERNET_PORT;

#define WINHTTP_MAX_RESPONSE_HEADER_BYTES (64u * 1024u)
#define WINHTTP_MAX_RESPONSE_BODY_BYTES (16u * 1024u * 1024u)

#define INTERNET_DEFAULT_PORT 0
#define INTERNET_DEFAULT_HTTP_PORT 80

// The default proxy is the machine's configured one, which here is none: a program that wants the
// user's proxy reads WinHttpGetIEProxyConfigForCurrentUser and opens a named-proxy session with it.
#define WINHTTP_ACCESS_TYPE_DEFAULT_PROXY 0
#define WINHTTP_ACCESS_TYPE_NO_PROXY 1
#define WINHTTP_ACCESS_TYPE_NAMED_PROXY 3
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4

#define WINHTTP_NO_PROXY_NAME nullptr
#define WINHTTP_NO_PROXY_BYPASS nullptr
#define WINHTTP_NO_REFERER nullptr
#define WINHTTP_DEFAULT_ACCEPT_TYPES nullptr
#define WINHTTP_NO_ADDITIONAL_HEADERS nullptr
#define WINHTTP_NO_REQUEST_DATA nullptr
#define WINHTTP_HEADER_NAME_BY_INDEX nullptr
#define WINHTTP_NO_OUTPUT_BUFFER nullptr
#define WINHTTP_NO_HEADER_INDEX nullptr

// WinHttpOpen: refused, as calls here block.
#define WINHTTP_FLAG_ASYNC 0x10000000
// WinHttpOpenRequest: ask caches on the way not to answer from a stored copy.
#define WINHTTP_FLAG_REFRESH 0x00000100

// WinHttpAddRequestHeaders-style length meaning "up to the terminating zero".
#define WINHTTP_ADDREQ_LENGTH_ZERO_TERMINATED (static_cast<DWORD>(-1L))

// WinHttpQueryHeaders levels and modifier.
#define WINHTTP_QUERY_CONTENT_TYPE 1
#define WINHTTP_QUERY_CONTENT_LENGTH 5
#define WINHTTP_QUERY_STATUS_CODE 19
#define WINHTTP_QUERY_STATUS_TEXT 20
#define WINHTTP_QUERY_RAW_HEADERS_CRLF 22
#define WINHTTP_QUERY_CUSTOM 65535
#define WINHTTP_QUERY_FLAG_NUMBER 0x20000000

#define ERROR_WINHTTP_TIMEOUT 12002L
#define ERROR_WINHTTP_INTERNAL_ERROR 12004L
#define ERROR_WINHTTP_NAME_NOT_RESOLVED 12007L
#define ERROR_WINHTTP_OPERATION_CANCELLED 12017L
#define ERROR_WINHTTP_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_WINHTTP_INCORRECT_HANDLE_STATE 12019L
#define ERROR_WINHTTP_CANNOT_CONNECT 12029L
#define ERROR_WINHTTP_CONNECTION_ERROR 12030L
#define ERROR_WINHTTP_HEADER_NOT_FOUND 12150L
#define ERROR_WINHTTP_INVALID_SERVER_RESPONSE 12152L

struct WINHTTP_CURRENT_USER_IE_PROXY_CONFIG
{
    BOOL fAutoDetect;
    LPWSTR lpszAutoConfigUrl;
    LPWSTR lpszProxy;
    LPWSTR lpszProxyBypass;
};

// The user's proxy from the environment: lpszProxy from http_proxy (or HTTP_PROXY) as "host:port",
// lpszProxyBypass from no_proxy (or NO_PROXY) with its entries joined by ';'. Each string is global
// memory the caller frees with GlobalFree; an unset variable gives null. No automatic configuration.
BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config);

// A session. With WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxyName is "host[:port]" (or "http=host:port",
// entries split by ';' or spaces) and proxyBypass a list of host patterns ('*' wildcards, "<local>"
// for names without a dot) reached directly.
HINTERNET WinHttpOpen(LPCWSTR agent, DWORD accessType, LPCWSTR proxyName, LPCWSTR proxyBypass, DWORD flags);
// Names the server; nothing is resolved or connected until a request is sent. Port 0 is 80.
HINTERNET WinHttpConnect(HINTERNET session, LPCWSTR serverName, INTERNET_PORT port, DWORD reserved);
// verb null is GET, version null HTTP/1.1; acceptTypes is a null-terminated array or null.
HINTERNET WinHttpOpenRequest(HINTERNET connect, LPCWSTR verb, LPCWSTR objectName, LPCWSTR version,
                             LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags);
// Resolves, connects (one connection per request, "Connection: close") and sends the request with
// the extra header lines (CRLF separated; length in characters or WINHTTP_ADDREQ_LENGTH_ZERO_TERMINATED)
// and optional body bytes.
BOOL WinHttpSendRequest(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                        DWORD optionalLength, DWORD totalLength, DWORD_PTR context);
// Reads the status line and the headers, skipping interim 1xx responses.
BOOL WinHttpReceiveResponse(HINTERNET request, LPVOID reserved);
// The body bytes that can be read without waiting (waiting for some when none are buffered); 0 at
// the end of the body.
BOOL WinHttpQueryDataAvailable(HINTERNET request, LPDWORD available);
// Reads body bytes, content-length, chunked or up to the close alike; *read is 0 at the end.
BOOL WinHttpReadData(HINTERNET request, LPVOID buffer, DWORD toRead, LPDWORD read);
// Strings come as wide text with *bufferLength in bytes (without the zero on success; the needed size
// with the zero and ERROR_INSUFFICIENT_BUFFER when short). With WINHTTP_QUERY_FLAG_NUMBER the buffer is
// a DWORD. index (optional) picks the occurrence of a repeated header and receives the next one.
BOOL WinHttpQueryHeaders(HINTERNET request, DWORD infoLevel, LPCWSTR name, LPVOID buffer,
                         LPDWORD bufferLength, LPDWORD index);
// Milliseconds, each 0 (or -1) for no limit. Defaults: resolve none, connect 60000, send and receive
// 30000. On a session or connection they pass to the requests opened after; on a request they apply to
// its later calls. The receive time-out bounds each wait for bytes from the server.
BOOL WinHttpSetTimeouts(HINTERNET handle, int resolveTimeout, int connectTimeout, int sendTimeout,
                        int receiveTimeout);
BOOL WinHttpCloseHandle(HINTERNET handle);
