// The blocking HTTP client: a handle table of sessions, connections and requests, and one plain socket
// per request, waited on with poll so that every wait has its time-out.
#include "HttpReply.h"
#include "ProxySetting.h"

#include <platform/system.h>
#include <platform/textcodec.h>
#include <platform/winhttp.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using platform::http::ProxySetting;
using platform::http::ReplyParser;
using Clock = std::chrono::steady_clock;

// How often a blocked call looks whether its request was closed meanwhile.
constexpr int kCancelSliceMs = 50;
constexpr size_t kReadChunk = 64 * 1024;

// Limits in milliseconds, where 0 means no limit. A new connection copies them from its session
// and a new request from its connection, so a later change to a parent does not reach children
// that already exist.
struct Timeouts
{
    int resolve = 0;
    int connect = 60000;
    int send = 30000;
    int receive = 30000;
};

enum class Kind
{
    Session,
    Connection,
    Request,
};

// The base of what a handle can refer to. A session is a plain Object; connections and requests
// add their own members.
struct Object
{
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    // Fixed at construction, so it can be read without taking the lock.
    const Kind kind;
    std::mutex lock; // guards the members below and serialises calls on one handle
    Timeouts timeouts;
    std::string agent;
    ProxySetting proxy;
};

struct Connection : Object
{
    Connection() : Object(Kind::Connection) {}
    std::string host;
    int port = INTERNET_DEFAULT_HTTP_PORT;
};

// One exchange at a time: the send call opens the socket and makes the parser, and the receive,
// query and read calls then work on both. Each call holds a shared reference while it runs, so
// closing the handle does not pull the socket from under it; the destructor closes it once the
// last reference is gone.
struct Request : Object
{
    Request() : Object(Kind::Request) {}
    ~Request() override
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A successful send moves Opened to Sent, and a complete reply head moves Sent to Received.
    // The parser exists in the last two phases, which is why the calls that use it check the phase
    // first.
    enum class Phase
    {
        Opened,
        Sent,
        Received,
    };
    std::string host;
    int port = INTERNET_DEFAULT_HTTP_PORT;
    std::string verb;
    std::string target; // the path and query
    std::string version;
    std::string fixedHeaders; // from the open call: Accept, Referer, cache control
    // Atomic because WinHttpCloseHandle sets it without the request's lock, which a blocked call
    // is holding.
    std::atomic<bool> closed{false};
    // -1 while there is no socket. After a failed exchange the descriptor stays here until the
    // next send or the destructor closes it.
    int fd = -1;
    Phase phase = Phase::Opened;
    std::unique_ptr<ReplyParser> parser;
    std::vector<char> chunk;
};

// The lock covers both the map and the counter and is held just for the lookup or change itself,
// not during network waits or while an object's lock is held.
struct HandleTable
{
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> live;
    // Handles are never reused, so a stale one cannot reach a newer object.
    std::uintptr_t next = 0x10000;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

// The table takes a shared reference, which lasts until WinHttpCloseHandle removes the entry. The
// identifiers run 0x10000, 0x10008 and so on, so a valid handle is not null.
HINTERNET Register(std::shared_ptr<Object> object)
{
    std::lock_guard<std::mutex> g(Table().lock);
    std::uintptr_t id = Table().next;
    Table().next += 8;
    Table().live.emplace(id, std::move(object));
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HINTERNET>(id);
}

// The returned reference keeps the object alive even if another thread closes the handle right
// afterwards.
std::shared_ptr<Object> Find(HINTERNET handle)
{
    std::lock_guard<std::mutex> g(Table().lock);
    auto it = Table().live.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == Table().live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

// The static cast is sound only because the kind was compared first. An unknown handle and a
// handle of the wrong kind end with different errors.
template <class T> std::shared_ptr<T> FindAs(HINTERNET handle, Kind kind)
{
    std::shared_ptr<Object> object = Find(handle);
    if (!object)
        return nullptr;
    if (object->kind != kind) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL Succeed()
{
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Header bytes are ISO-8859-1: one byte, one character.
std::wstring WideFromLatin1(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    // Going through unsigned char keeps the byte 0xE9 as character 0xE9; a signed char would be
    // sign-extended into a different value.
    for (char c : bytes)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::string Utf8(LPCWSTR text)
{
    return text ? platform::Utf8FromWide(text) : std::string();
}

// The request target as sent: UTF-8, with spaces, controls and non-ASCII bytes escaped.
std::string EscapeTarget(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // The percent sign passes unchanged, so a path that is already escaped is not escaped
        // twice. "/a b" becomes "/a%20b".
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    // An empty path becomes "/" and "a" becomes "/a"; a leading '*' is kept for requests about the
    // server as a whole.
    if (out.empty() || (out[0] != '/' && out[0] != '*'))
        out.insert(out.begin(), '/');
    return out;
}

// An IPv6 literal needs brackets to keep its colons apart from the port: "::1" with 8080 gives
// "[::1]:8080". The default port is left out.
std::string HostPort(const std::string& host, int port)
{
    std::string out = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != INTERNET_DEFAULT_HTTP_PORT)
        out += ":" + std::to_string(port);
    return out;
}

// The end time is fixed at construction, on a clock that does not jump when the system time is
// set. One Deadline shared by several waits bounds their sum, while a new one for each wait bounds
// them singly. Zero or less means no limit.
class Deadline
{
public:
    explicit Deadline(int ms) : m_infinite(ms <= 0), m_at(Clock::now() + std::chrono::milliseconds(ms)) {}
    bool Infinite() const { return m_infinite; }
    int Remaining() const
    {
        if (m_infinite)
            return -1;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_at - Clock::now()).count();
        // A passed deadline is clamped to 0, so it cannot be mistaken for the -1 that means no
        // limit.
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    bool m_infinite;
    Clock::time_point m_at;
};

// Waits for the socket; ERROR_SUCCESS when ready, else the error to end the call with.
DWORD Wait(const Request& request, int fd, short events, const Deadline& deadline)
{
    for (;;) {
        if (request.closed)
            return ERROR_WINHTTP_OPERATION_CANCELLED;
        int left = deadline.Remaining();
        if (!deadline.Infinite() && left == 0)
            return ERROR_WINHTTP_TIMEOUT;
        // Short slices let the closed flag be noticed soon. With 120 ms left the polls last 50, 50
        // and about 20 ms.
        int slice = deadline.Infinite() || left > kCancelSliceMs ? kCancelSliceMs : left;
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, slice);
        // An error or hang-up on the socket also counts as ready; the socket call that follows
        // reports what happened.
        if (n > 0)
            return ERROR_SUCCESS;
        // A signal just starts another round, and as the deadline is an absolute time the
        // interruption does not extend it.
        if (n < 0 && errno != EINTR)
            return ERROR_WINHTTP_CONNECTION_ERROR;
    }
}

// Shared by the caller and the lookup thread, each holding a reference. Whichever lets go last
// frees the address list, including when the caller has stopped waiting before the lookup ended.
struct Resolved
{
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    int status = 0;
    addrinfo* list = nullptr;
    ~Resolved()
    {
        if (list)
            ::freeaddrinfo(list);
    }
};

// Name resolution has no time-out of its own; with one set it runs beside the caller, who stops
// waiting when it passes.
DWORD Resolve(const std::string& host, int port, int timeoutMs, std::shared_ptr<Resolved>& out)
{
    auto state = std::make_shared<Resolved>();
    std::string service = std::to_string(port);
    // Everything is captured by value because the detached thread can outlive this call and its
    // arguments.
    auto work = [state, host, service] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        std::lock_guard<std::mutex> g(state->lock);
        state->status = status;
        state->list = list;
        state->finished = true;
        state->done.notify_all();
    };
    if (timeoutMs <= 0) {
        work();
    } else {
        std::thread(work).detach();
        std::unique_lock<std::mutex> g(state->lock);
        // The predicate covers both a spurious wake-up and a lookup that finished before the wait
        // began.
        if (!state->done.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return state->finished; }))
            return ERROR_WINHTTP_TIMEOUT;
    }
    if (state->status != 0 || !state->list)
        return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    // The caller receives the whole state rather than the bare list, since the list lives only as
    // long as the state does.
    out = state;
    return ERROR_SUCCESS;
}

// Tries the resolved addresses in order until one accepts. The connect limit is shared by all of
// them: if the first uses 45 of 60 seconds, the next has 15. fdOut is set only on success, and
// descriptors of failed attempts are closed here.
DWORD Connect(Request& request, const std::string& host, int port, const Timeouts& timeouts, int& fdOut)
{
    std::shared_ptr<Resolved> resolved;
    if (DWORD error = Resolve(host, port, timeouts.resolve, resolved))
        return error;
    Deadline deadline(timeouts.connect);
    DWORD error = ERROR_WINHTTP_CANNOT_CONNECT;
    for (addrinfo* a = resolved->list; a; a = a->ai_next) {
        // Non-blocking, so that connect returns at once and Wait can apply the time-out and the
        // cancellation. The same mode carries over to the later sends and reads.
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            error = Wait(request, fd, POLLOUT, deadline);
            if (error == ERROR_SUCCESS) {
                // Being writable says only that the attempt is over; SO_ERROR tells whether it
                // succeeded.
                int soError = 0;
                socklen_t len = sizeof soError;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
                rc = soError == 0 ? 0 : -1;
                // Wait left ERROR_SUCCESS in here, which must not be what a refused connection
                // returns after the last address.
                error = ERROR_WINHTTP_CANNOT_CONNECT;
            }
        }
        if (rc == 0) {
            fdOut = fd;
            return ERROR_SUCCESS;
        }
        ::close(fd);
        // A time-out has used up the shared deadline and a cancellation concerns the whole
        // request, so the remaining addresses are not tried.
        if (error == ERROR_WINHTTP_TIMEOUT || error == ERROR_WINHTTP_OPERATION_CANCELLED)
            return error;
        error = ERROR_WINHTTP_CANNOT_CONNECT;
    }
    return error;
}

// The socket may accept only part of the bytes, so the loop goes on from where the last send
// stopped. The send limit applies to each wait for buffer space and not to the whole transfer; a
// slow peer that keeps reading does not run into it.
DWORD SendAll(Request& request, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which by default ends the process.
        ssize_t n = ::send(request.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (DWORD error = Wait(request, request.fd, POLLOUT, Deadline(request.timeouts.send)))
                return error;
            continue;
        }
        return ERROR_WINHTTP_CONNECTION_ERROR;
    }
    return ERROR_SUCCESS;
}

// Reads what the server sent next into the parser. Each wait is bounded by the receive time-out.
DWORD ReadSome(Request& request)
{
    if (DWORD error = Wait(request, request.fd, POLLIN, Deadline(request.timeouts.receive)))
        return error;
    request.chunk.resize(kReadChunk);
    // Zero bytes mean that the server closed the connection, and the parser is told, since that
    // may be the regular end of a body. An interrupted or empty read returns success with nothing
    // fed, so callers must loop on the parser's state.
    ssize_t n = ::recv(request.fd, request.chunk.data(), request.chunk.size(), 0);
    if (n > 0)
        request.parser->Feed(request.chunk.data(), static_cast<size_t>(n));
    else if (n == 0)
        request.parser->Finish();
    else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
        return ERROR_WINHTTP_CONNECTION_ERROR;
    return ERROR_SUCCESS;
}

// Until some body bytes are buffered, or the body ended.
DWORD FillBody(Request& request)
{
    ReplyParser& parser = *request.parser;
    // Buffered bytes are looked at before the error, so what was decoded ahead of a failure is
    // still handed out. On success with nothing buffered, the body has ended.
    while (parser.Buffered() == 0 && !parser.Done()) {
        if (parser.Error())
            return parser.Error();
        if (DWORD error = ReadSome(request))
            return error;
    }
    return ERROR_SUCCESS;
}

std::shared_ptr<Request> FindRequest(HINTERNET handle)
{
    return FindAs<Request>(handle, Kind::Request);
}

} // namespace

HINTERNET WinHttpOpen(LPCWSTR agent, DWORD accessType, LPCWSTR proxyName, LPCWSTR proxyBypass, DWORD flags)
{
    if (flags & WINHTTP_FLAG_ASYNC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto session = std::make_shared<Object>(Kind::Session);
    session->agent = Utf8(agent);
    // The first three types leave the session's proxy unset, so its requests connect directly. A
    // named proxy must contain a usable http entry, or the open fails.
    switch (accessType) {
    case WINHTTP_ACCESS_TYPE_DEFAULT_PROXY:
    case WINHTTP_ACCESS_TYPE_NO_PROXY:
    case WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY:
        break;
    case WINHTTP_ACCESS_TYPE_NAMED_PROXY:
        if (!platform::http::ParseProxy(Utf8(proxyName), Utf8(proxyBypass), session->proxy)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Register(session);
}

HINTERNET WinHttpConnect(HINTERNET sessionHandle, LPCWSTR serverName, INTERNET_PORT port, DWORD)
{
    auto session = FindAs<Object>(sessionHandle, Kind::Session);
    if (!session)
        return nullptr;
    if (!serverName || !*serverName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto connection = std::make_shared<Connection>();
    {
        // The connection gets its own copy of the settings, taken under the session's lock so that
        // a concurrent WinHttpSetTimeouts is not seen half done. It keeps no link to the session,
        // which may be closed first.
        std::lock_guard<std::mutex> g(session->lock);
        connection->timeouts = session->timeouts;
        connection->agent = session->agent;
        connection->proxy = session->proxy;
    }
    connection->host = platform::Utf8FromWide(serverName);
    connection->port = port == INTERNET_DEFAULT_PORT ? INTERNET_DEFAULT_HTTP_PORT : port;
    return Register(connection);
}

// Only prepares the request; nothing is sent yet. A missing verb becomes GET and a missing version
// HTTP/1.1.
HINTERNET WinHttpOpenRequest(HINTERNET connectHandle, LPCWSTR verb, LPCWSTR objectName, LPCWSTR version,
                             LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags)
{
    auto connection = FindAs<Connection>(connectHandle, Kind::Connection);
    if (!connection)
        return nullptr;
    auto request = std::make_shared<Request>();
    {
        std::lock_guard<std::mutex> g(connection->lock);
        request->timeouts = connection->timeouts;
        request->agent = connection->agent;
        request->proxy = connection->proxy;
        request->host = connection->host;
        request->port = connection->port;
    }
    request->verb = verb && *verb ? platform::Utf8FromWide(verb) : "GET";
    request->target = EscapeTarget(Utf8(objectName));
    request->version = version && *version ? platform::Utf8FromWide(version) : "HTTP/1.1";
    std::string accept;
    // The array ends with a null pointer. "text/html" and "text/plain" become the single line
    // "Accept: text/html, text/plain".
    for (LPCWSTR* type = acceptTypes; type && *type; ++type) {
        if (!accept.empty())
            accept += ", ";
        accept += platform::Utf8FromWide(*type);
    }
    if (!accept.empty())
        request->fixedHeaders += "Accept: " + accept + "\r\n";
    if (referrer && *referrer)
        request->fixedHeaders += "Referer: " + platform::Utf8FromWide(referrer) + "\r\n";
    if (flags & WINHTTP_FLAG_REFRESH)
        request->fixedHeaders += "Pragma: no-cache\r\nCache-Control: no-cache\r\n";
    return Register(request);
}

// Builds the head and the body as one string, connects to the server or its proxy and sends it all
// before returning. The reply is not read here. The request's lock is held throughout.
BOOL WinHttpSendRequest(HINTERNET handle, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                        DWORD optionalLength, DWORD totalLength, DWORD_PTR)
{
    auto request = FindRequest(handle);
    if (!request)
        return FALSE;
    std::lock_guard<std::mutex> g(request->lock);
    Request& r = *request;
    if (r.fd >= 0) {
        // Sending again starts over on a new connection.
        ::close(r.fd);
        r.fd = -1;
    }
    // Set back before anything can fail, so after a failed send the receive and read calls refuse
    // with a state error instead of using an old reply.
    r.phase = Request::Phase::Opened;
    r.parser.reset();

    const bool viaProxy = r.proxy.Applies(r.host);
    std::string text = r.verb + " ";
    text += viaProxy ? "http://" + HostPort(r.host, r.port) + r.target : r.target;
    text += " " + r.version + "\r\n";
    text += "Host: " + HostPort(r.host, r.port) + "\r\n";
    if (!r.agent.empty())
        text += "User-Agent: " + r.agent + "\r\n";
    text += r.fixedHeaders;
    // Each socket carries one exchange, so the server is asked to close after its reply.
    text += "Connection: close\r\n";
    if (headers) {
        std::wstring extra = headersLength == WINHTTP_ADDREQ_LENGTH_ZERO_TERMINATED
                                 ? std::wstring(headers)
                                 : std::wstring(headers, headersLength);
        std::string lines = platform::Utf8FromWide(extra);
        // Trailing line ends are removed and exactly one is put back. Left in place, an extra one
        // would form the empty line that ends the head, and later lines would be taken for the
        // body.
        while (!lines.empty() && (lines.back() == '\r' || lines.back() == '\n'))
            lines.pop_back();
        if (!lines.empty())
            text += lines + "\r\n";
    }
    DWORD bodyLength = totalLength > optionalLength ? totalLength : optionalLength;
    if (!optional)
        optionalLength = 0;
    // POST and PUT state a length of 0 even without a body, while a GET with nothing to send gets
    // no such line.
    if (bodyLength || r.verb == "POST" || r.verb == "PUT")
        text += "Content-Length: " + std::to_string(optional ? bodyLength : 0) + "\r\n";
    text += "\r\n";
    if (optionalLength)
        text.append(static_cast<const char*>(optional), optionalLength);

    const std::string& peer = viaProxy ? r.proxy.host : r.host;
    const int peerPort = viaProxy ? r.proxy.port : r.port;
    int fd = -1;
    if (DWORD error = Connect(r, peer, peerPort, r.timeouts, fd))
        return Fail(error);
    r.fd = fd;
    if (DWORD error = SendAll(r, text))
        return Fail(error);
    // A reply to HEAD can state a Content-Length with no body following, so the parser has to know
    // the verb.
    r.parser = std::make_unique<ReplyParser>(r.verb == "HEAD", WINHTTP_MAX_RESPONSE_HEADER_BYTES,
                                             WINHTTP_MAX_RESPONSE_BODY_BYTES);
    r.phase = Request::Phase::Sent;
    return Succeed();
}

BOOL WinHttpReceiveResponse(HINTERNET handle, LPVOID)
{
    auto request = FindRequest(handle);
    if (!request)
        return FALSE;
    std::lock_guard<std::mutex> g(request->lock);
    if (request->phase != Request::Phase::Sent)
        return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    ReplyParser& parser = *request->parser;
    // Body bytes that came in the same read as the head stay in the parser for the later read
    // calls. A parser error is tested before each read, as a failed parser would not complete the
    // head.
    while (!parser.HeadComplete()) {
        if (parser.Error())
            return Fail(parser.Error());
        if (DWORD error = ReadSome(*request))
            return Fail(error);
    }
    request->phase = Request::Phase::Received;
    return Succeed();
}

BOOL WinHttpQueryDataAvailable(HINTERNET handle, LPDWORD available)
{
    auto request = FindRequest(handle);
    if (!request)
        return FALSE;
    std::lock_guard<std::mutex> g(request->lock);
    if (request->phase != Request::Phase::Received)
        return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    // Waits until something is decoded, so an available count of 0 means the end of the body. The
    // count is what is buffered now, not what remains in total.
    if (DWORD error = FillBody(*request))
        return Fail(error);
    if (available)
        *available = static_cast<DWORD>(request->parser->Buffered());
    return Succeed();
}

// Returns as soon as some bytes are there, so fewer than asked for is normal and callers repeat
// the call. Success with 0 bytes read marks the end of the body, provided toRead was not 0.
BOOL WinHttpReadData(HINTERNET handle, LPVOID buffer, DWORD toRead, LPDWORD read)
{
    // Cleared first, so that each failing path reports 0 bytes.
    if (read)
        *read = 0;
    auto request = FindRequest(handle);
    if (!request)
        return FALSE;
    if (!buffer && toRead)
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> g(request->lock);
    if (request->phase != Request::Phase::Received)
        return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    // Asking for nothing returns at once instead of waiting on the network.
    if (toRead == 0)
        return Succeed();
    if (DWORD error = FillBody(*request))
        return Fail(error);
    size_t n = request->parser->Take(buffer, toRead);
    if (read)
        *read = static_cast<DWORD>(n);
    return Succeed();
}

// Gathers the values that fit the query, picks one by index, then hands it out as a number or as
// wide text.
BOOL WinHttpQueryHeaders(HINTERNET handle, DWORD infoLevel, LPCWSTR name, LPVOID buffer, LPDWORD bufferLength,
                         LPDWORD index)
{
    auto request = FindRequest(handle);
    if (!request)
        return FALSE;
    if (!bufferLength)
        return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> g(request->lock);
    if (request->phase != Request::Phase::Received)
        return Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    const platform::http::ReplyHead& head = request->parser->Head();

    std::vector<std::string> values;
    auto named = [&](std::string_view wanted) {
        for (const auto& [key, value] : head.headers) {
            if (key.size() != wanted.size())
                continue;
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(key[i])) ==
                       std::tolower(static_cast<unsigned char>(wanted[i]));
            if (same)
                values.push_back(value);
        }
    };
    // The low 16 bits select the item; modifiers such as the number flag lie above them.
    switch (infoLevel & 0xFFFF) {
    case WINHTTP_QUERY_STATUS_CODE:
        values.push_back(std::to_string(head.status));
        break;
    case WINHTTP_QUERY_STATUS_TEXT:
        values.push_back(head.reason);
        break;
    case WINHTTP_QUERY_RAW_HEADERS_CRLF:
        values.push_back(head.raw);
        break;
    case WINHTTP_QUERY_CONTENT_LENGTH:
        named("Content-Length");
        break;
    case WINHTTP_QUERY_CONTENT_TYPE:
        named("Content-Type");
        break;
    case WINHTTP_QUERY_CUSTOM:
        if (!name || !*name)
            return Fail(ERROR_INVALID_PARAMETER);
        named(platform::Utf8FromWide(name));
        break;
    default:
        return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
    }
    // The index steps through repeated headers. With two of the same name, 0 gives the first and
    // becomes 1, 1 gives the second, and 2 ends with "not found".
    const DWORD which = index ? *index : 0;
    if (which >= values.size())
        return Fail(ERROR_WINHTTP_HEADER_NOT_FOUND);
    const std::string& value = values[which];

    if (infoLevel & WINHTTP_QUERY_FLAG_NUMBER) {
        // Ten digits at most keep the conversion within 64 bits, and the comparison then holds it
        // to a DWORD: 4294967295 passes, 4294967296 does not.
        if (value.empty() || value.size() > 10 ||
            value.find_first_not_of("0123456789") != std::string::npos || std::stoull(value) > 0xFFFFFFFFull)
            return Fail(ERROR_INVALID_DATA);
        if (!buffer || *bufferLength < sizeof(DWORD)) {
            *bufferLength = sizeof(DWORD);
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        DWORD number = static_cast<DWORD>(std::stoul(value));
        std::memcpy(buffer, &number, sizeof number);
        *bufferLength = sizeof(DWORD);
    } else {
        std::wstring text = WideFromLatin1(value);
        // The size asked for includes the terminator, but the length reported on success does not.
        // With a four-byte wchar_t, "text/html" needs 40 bytes and reports 36.
        const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        if (!buffer || *bufferLength < needed) {
            *bufferLength = needed;
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        std::memcpy(buffer, text.c_str(), needed);
        *bufferLength = needed - sizeof(wchar_t);
    }
    // Moved on only after success, so a retry with a larger buffer gets the same header.
    if (index)
        *index = which + 1;
    return Succeed();
}

BOOL WinHttpSetTimeouts(HINTERNET handle, int resolveTimeout, int connectTimeout, int sendTimeout,
                        int receiveTimeout)
{
    // All four values are checked before any is stored, so a refused call changes nothing.
    if (resolveTimeout < -1 || connectTimeout < -1 || sendTimeout < -1 || receiveTimeout < -1)
        return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<Object> object = Find(handle);
    if (!object)
        return FALSE;
    // -1 says "no limit" as 0 does.
    auto ms = [](int value) { return value < 0 ? 0 : value; };
    // On a request with a call blocked on it, this waits for that call: the values are for later calls.
    std::lock_guard<std::mutex> g(object->lock);
    // Applies to this object and to children created from it afterwards.
    object->timeouts = {ms(resolveTimeout), ms(connectTimeout), ms(sendTimeout), ms(receiveTimeout)};
    return Succeed();
}

// The handle stops working at once, but the object lives on while a call still uses it.
// Connections and requests made from a closed parent keep working, as they hold copies of its
// settings.
BOOL WinHttpCloseHandle(HINTERNET handle)
{
    std::shared_ptr<Object> object;
    {
        std::lock_guard<std::mutex> g(Table().lock);
        auto it = Table().live.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == Table().live.end())
            return Fail(ERROR_INVALID_HANDLE);
        // Moved out so that the object, and possibly its socket, is destroyed after the table's
        // lock has been released.
        object = std::move(it->second);
        Table().live.erase(it);
    }
    // A call blocked on the request sees this and gives up; the socket goes with the last reference.
    if (object->kind == Kind::Request)
        static_cast<Request&>(*object).closed = true;
    return Succeed();
}
