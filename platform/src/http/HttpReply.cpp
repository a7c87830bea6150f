/*
 * Parses an HTTP reply that arrives in pieces of any size. Feed runs a state machine over each
 * piece: status line, header lines, then a body that ends by length, by chunks or when the
 * connection closes. What a piece leaves unfinished is kept in members, so the next call can go on
 * in the middle of a line or chunk. Body bytes collect in a buffer that Take empties in between.
 * The connection's end has to be reported through Finish, since some bodies have no other end.
 */
#include "HttpReply.h"

#include <platform/winhttp.h>

#include <algorithm>
#include <cstring>

namespace platform::http {

namespace {

// A chunk-size line carries a hex number and perhaps extensions; nothing sane needs more.
constexpr size_t kMaxChunkLine = 4096;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsTokenChar(char c)
{
    // Where char is signed, bytes from 128 up are negative and fail the first comparison; where it
    // is unsigned they fail the second. Zero must be caught here too, as strchr would find the
    // terminator of its own list.
    if (c <= 32 || c >= 127)
        return false;
    return !std::strchr("()<>@,;:\\\"/[]?={}", c);
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

ReplyParser::ReplyParser(bool headRequest, size_t maxHeaderBytes, size_t maxBodyBytes)
    : m_headRequest(headRequest), m_maxHeader(maxHeaderBytes), m_maxBody(maxBodyBytes)
{
}

void ReplyParser::Fail(DWORD error)
{
    // The first error stays, and a finished reply cannot fail any more.
    if (m_state == State::Failed || m_state == State::Done)
        return;
    m_state = State::Failed;
    m_error = error;
}

// Returns true with a whole line, without its line end, and moves p past it. Until a newline
// comes, the bytes wait in m_line and the result is false; it is also false after a failure, so
// m_state tells the two apart. The limit counts the waiting part, the new part and the newline.
bool ReplyParser::TakeLine(const char*& p, const char* end, size_t limit, std::string& line)
{
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    if (m_line.size() + static_cast<size_t>(stop - p) + (nl ? 1 : 0) > limit) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return false;
    }
    m_line.append(p, stop);
    if (!nl) {
        p = end;
        return false;
    }
    p = nl + 1;
    line.swap(m_line);
    m_line.clear();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void ReplyParser::OnStatusLine(const std::string& line)
{
    // HTTP/<d>.<d> <3 digits>[ <reason>]
    std::string_view s(line);
    // The length test comes first so that the fixed positions exist. In HTTP/1.1 200 OK the status
    // is at 9 to 11 and the reason starts at 13; a line that ends after the digits gives an empty
    // reason.
    if (s.size() < 12 || s.substr(0, 5) != "HTTP/" || !IsDigit(s[5]) || s[6] != '.' || !IsDigit(s[7]) ||
        s[8] != ' ' || !IsDigit(s[9]) || !IsDigit(s[10]) || !IsDigit(s[11]) ||
        (s.size() > 12 && s[12] != ' ')) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    int status = (s[9] - '0') * 100 + (s[10] - '0') * 10 + (s[11] - '0');
    if (status < 100) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    m_head.status = status;
    m_head.version.assign(s.substr(0, 8));
    m_head.reason.assign(s.size() > 13 ? s.substr(13) : std::string_view());
    m_head.headers.clear();
    m_head.raw = line + "\r\n";
    m_state = State::Headers;
}

void ReplyParser::OnHeaderLine(const std::string& line)
{
    if (line.empty()) {
        m_head.raw += "\r\n";
        // Interim replies (100 Continue and the like) go by; the real one follows.
        if (m_head.status < 200 && m_head.status != 101) {
            m_state = State::StatusLine;
            return;
        }
        StartBody();
        // StartBody may have refused the length headers, and then the head does not count as done.
        m_headDone = m_state != State::Failed;
        return;
    }
    if (line[0] == ' ' || line[0] == '\t') {
        // A folded line continues the previous value.
        if (m_head.headers.empty()) {
            Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
            return;
        }
        std::string_view more = Trim(line);
        std::string& value = m_head.headers.back().second;
        if (!more.empty()) {
            if (!value.empty())
                value += ' ';
            value.append(more);
        }
        m_head.raw += line + "\r\n";
        return;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    for (size_t i = 0; i < colon; ++i) {
        // A space is not a token character, so a name with a space before its colon is refused and
        // not trimmed.
        if (!IsTokenChar(line[i])) {
            Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
            return;
        }
    }
    m_head.headers.emplace_back(line.substr(0, colon),
                                std::string(Trim(std::string_view(line).substr(colon + 1))));
    m_head.raw += line + "\r\n";
}

const std::string* ReplyParser::Header(std::string_view name) const
{
    for (const auto& [key, value] : m_head.headers)
        if (SameName(key, name))
            return &value;
    return nullptr;
}

void ReplyParser::StartBody()
{
    const int status = m_head.status;
    // These replies have no body whatever their headers say, so the parser must not wait for one.
    // Of the statuses below 200 only 101 gets here.
    if (m_headRequest || status == 204 || status == 304 || status < 200) {
        m_state = State::Done;
        return;
    }
    // Transfer-Encoding wins over Content-Length; chunked must be the last coding applied.
    std::string codings;
    for (const auto& [key, value] : m_head.headers) {
        if (SameName(key, "Transfer-Encoding")) {
            if (!codings.empty())
                codings += ',';
            codings += value;
        }
    }
    if (!codings.empty()) {
        std::string_view all(codings);
        size_t comma = all.rfind(',');
        // Several headers count as one list: gzip and chunked join to gzip,chunked, whose last
        // item is chunked. With any other last coding the end of the connection marks the end of
        // the body.
        std::string_view last = Trim(comma == std::string_view::npos ? all : all.substr(comma + 1));
        if (!SameName(last, "chunked")) {
            m_toClose = true;
            m_state = State::Body;
            return;
        }
        m_state = State::ChunkSize;
        return;
    }
    bool haveLength = false;
    ULONGLONG length = 0;
    for (const auto& [key, value] : m_head.headers) {
        if (!SameName(key, "Content-Length"))
            continue;
        // Eighteen decimal digits fit in 64 bits, so stoull cannot overflow. Repeated headers must
        // agree, since two different lengths would leave the end of the body uncertain.
        if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), IsDigit)) {
            Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
            return;
        }
        ULONGLONG n = std::stoull(value);
        if (haveLength && n != length) {
            Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
            return;
        }
        haveLength = true;
        length = n;
    }
    m_toClose = !haveLength;
    m_left = length;
    m_state = haveLength && length == 0 ? State::Done : State::Body;
}

void ReplyParser::OnChunkSizeLine(const std::string& line)
{
    std::string_view s(line);
    size_t semi = s.find(';');
    std::string_view digits = Trim(semi == std::string_view::npos ? s : s.substr(0, semi));
    // Fifteen hex digits already pass any bound; more would overflow.
    if (digits.empty() || digits.size() > 15) {
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
        return;
    }
    ULONGLONG size = 0;
    for (char c : digits) {
        int v = HexValue(c);
        if (v < 0) {
            Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
            return;
        }
        // For 1A;name=x this gives 1 * 16 + 10 = 26; the extension was cut off above.
        size = size * 16 + static_cast<ULONGLONG>(v);
    }
    if (size == 0) {
        m_state = State::Trailers;
        return;
    }
    m_left = size;
    m_state = State::ChunkData;
}

void ReplyParser::Deliver(const char* data, size_t size)
{
    // Bytes within the bound stay readable; the one past it ends the reply.
    size_t room = m_bodyTotal < m_maxBody ? static_cast<size_t>(m_maxBody - m_bodyTotal) : 0;
    size_t n = std::min(size, room);
    // Starting afresh once all is taken keeps the buffer from growing with the whole reply.
    // m_bodyTotal is not reset, so the bound covers everything received: with a bound of 10 and 8
    // bytes in, 5 more add 2 and fail the reply.
    if (m_bodyTaken == m_body.size()) {
        m_body.clear();
        m_bodyTaken = 0;
    }
    m_body.append(data, n);
    m_bodyTotal += n;
    if (n < size)
        Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
}

void ReplyParser::Feed(const char* data, size_t size)
{
    const char* p = data;
    const char* end = data + size;
    std::string line;
    while (p < end) {
        switch (m_state) {
        case State::StatusLine:
        case State::Headers:
        case State::Trailers: {
            size_t before = m_line.size();
            const char* start = p;
            // m_headBytes already includes the part waiting in m_line, and TakeLine counts that
            // part again, so it is added back. With a bound of 100, 30 used and 10 of them
            // waiting, 70 are left and the limit is 80. Interim replies and trailers draw on the
            // same bound.
            size_t budget = m_headBytes < m_maxHeader ? m_maxHeader - m_headBytes : 0;
            bool whole = TakeLine(p, end, budget + before, line);
            if (m_state == State::Failed)
                return;
            m_headBytes += static_cast<size_t>(p - start);
            if (!whole)
                break;
            if (m_state == State::StatusLine) {
                // Blank lines before a status line are tolerated.
                if (!line.empty())
                    OnStatusLine(line);
            } else if (m_state == State::Headers) {
                OnHeaderLine(line);
            } else if (line.empty()) {
                m_state = State::Done;
            }
            break;
        }
        case State::Body: {
            size_t n = static_cast<size_t>(end - p);
            if (!m_toClose && m_left < n)
                n = static_cast<size_t>(m_left);
            Deliver(p, n);
            p += n;
            if (!m_toClose) {
                m_left -= n;
                // Deliver may have failed the reply, and the state test keeps Done from
                // overwriting that.
                if (m_left == 0 && m_state == State::Body)
                    m_state = State::Done;
            }
            break;
        }
        case State::ChunkSize: {
            if (TakeLine(p, end, kMaxChunkLine, line))
                OnChunkSizeLine(line);
            break;
        }
        case State::ChunkData: {
            size_t n = static_cast<size_t>(end - p);
            if (m_left < n)
                n = static_cast<size_t>(m_left);
            Deliver(p, n);
            p += n;
            m_left -= n;
            if (m_left == 0 && m_state == State::ChunkData)
                m_state = State::ChunkDataEnd;
            break;
        }
        case State::ChunkDataEnd:
            // Two bytes leave room for CR LF or a lone LF, so stray data after a chunk fails by
            // its third byte.
            if (TakeLine(p, end, 2, line)) {
                if (!line.empty())
                    Fail(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
                else
                    m_state = State::ChunkSize;
            }
            break;
        case State::Done:
        case State::Failed:
            return;
        }
    }
}

void ReplyParser::Finish()
{
    // A chunked body whose last blank line never came is still whole.
    if ((m_state == State::Body && m_toClose) || (m_state == State::Trailers && m_line.empty())) {
        m_state = State::Done;
        return;
    }
    // Fail does nothing once the reply is done, so Finish may follow a complete one. With 7 of 10
    // announced bytes in, this gives the connection error; a break inside the head gives the
    // invalid response.
    Fail(HeadComplete() ? ERROR_WINHTTP_CONNECTION_ERROR : ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
}

// Zero means that nothing is waiting right now, not that the reply has ended.
size_t ReplyParser::Take(void* buffer, size_t size)
{
    size_t n = std::min(size, Buffered());
    if (n)
        std::memcpy(buffer, m_body.data() + m_bodyTaken, n);
    m_bodyTaken += n;
    if (m_bodyTaken == m_body.size()) {
        m_body.clear();
        m_bodyTaken = 0;
    }
    return n;
}

} // namespace platform::http
