#pragma once
// The reply side of HTTP/1.1 as a push parser: bytes in as they arrive, the head and the decoded body
// out. Kept apart from the sockets so that it can be fed arbitrary bytes.

#include <platform/wintypes.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

struct ReplyHead
{
    int status = 0;
    std::string version; // "HTTP/1.1"
    std::string reason;
    std::vector<std::pair<std::string, std::string>> headers; // in order, names as sent
    std::string raw;                                          // status line and headers, CRLF ends
};

class ReplyParser
{
public:
    ReplyParser(bool headRequest, size_t maxHeaderBytes, size_t maxBodyBytes);

    // Consumes all of the bytes (those after the end of the reply are ignored).
    void Feed(const char* data, size_t size);
    // The server closed the connection.
    void Finish();

    bool HeadComplete() const { return m_headDone; }
    bool Done() const { return m_state == State::Done; }
    // Zero while the reply parses; otherwise the platform error it ends with.
    DWORD Error() const { return m_error; }

    const ReplyHead& Head() const { return m_head; }
    // Decoded body bytes not taken yet.
    size_t Buffered() const { return m_body.size() - m_bodyTaken; }
    size_t Take(void* buffer, size_t size);

    // The value of the first header of that name (case-insensitive), or null.
    const std::string* Header(std::string_view name) const;

private:
    enum class State
    {
        StatusLine,
        Headers,
        Body, // Content-Length or up to the close
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailers,
        Done,
        Failed,
    };

    bool TakeLine(const char*& p, const char* end, size_t limit, std::string& line);
    void OnStatusLine(const std::string& line);
    void OnHeaderLine(const std::string& line);
    void StartBody();
    void OnChunkSizeLine(const std::string& line);
    void Deliver(const char* data, size_t size);
    void Fail(DWORD error);

    bool m_headRequest;
    size_t m_maxHeader;
    size_t m_maxBody;

    State m_state = State::StatusLine;
    DWORD m_error = 0;
    ReplyHead m_head;
    std::string m_line;     // a line being gathered
    size_t m_headBytes = 0; // header bytes so far, interim replies and trailers included
    bool m_headDone = false;
    bool m_toClose = false; // the body ends with the connection
    ULONGLONG m_left = 0;   // bytes left of the body or of the current chunk
    ULONGLONG m_bodyTotal = 0;
    std::string m_body;
    size_t m_bodyTaken = 0;
};

} // namespace platform::http
