// Plain GETs against a loopback server: the reply framings, statuses and headers, the bounds and the
// failures a program has to tell apart.
#include "http_fixture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

struct ReplyCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    std::string reply;
    DWORD status;
    std::string body;
};

class HttpReplyTest : public testing::TestWithParam<ReplyCase>
{
};

// Completion is asserted first because a fetch that broke off may still hold a status and part of
// a body, and comparing those would hide the error code that explains the failure.
TEST_P(HttpReplyTest, BodyArrivesWhole)
{
    LoopbackServer server(LoopbackServer::Reply(GetParam().reply));
    Fetched got = Fetch(server.Port());
    ASSERT_TRUE(got.complete) << "error " << got.error;
    EXPECT_EQ(got.status, GetParam().status);
    EXPECT_EQ(got.body, GetParam().body);
}

// Each row pairs raw reply bytes with what the client must make of them. In Chunked, size 5 gives
// "hello", size 1 with an ignored extension gives a space and hex A gives ten digits, so 16 bytes
// arrive and the trailer stays out of the body. LengthStopsTheBody takes three of the six bytes
// sent. ReadToClose has no length, so the end of the connection ends the body. InterimReplySkipped
// must report the 201 that follows the 100, not the 100 itself.
INSTANTIATE_TEST_SUITE_P(
    Framings, HttpReplyTest,
    testing::Values(
        ReplyCase{"ContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nhello world", 200,
                  "hello world"},
        ReplyCase{"LengthStopsTheBody", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", 200, "abc"},
        ReplyCase{"Chunked",
                  "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1;ext=1\r\n \r\n"
                  "A\r\n0123456789\r\n0\r\nX-Trailer: t\r\n\r\n",
                  200, "hello 0123456789"},
        ReplyCase{
            "ChunkedWinsOverLength",
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
            200, "abc"},
        ReplyCase{"ReadToClose", "HTTP/1.0 200 OK\r\n\r\nuntil the end", 200, "until the end"},
        ReplyCase{"NotFoundStillHasABody", "HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing", 404,
                  "missing"},
        ReplyCase{"EmptyBody", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, ""},
        ReplyCase{"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", 204, ""},
        ReplyCase{"InterimReplySkipped",
                  "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", 201,
                  "ok"},
        ReplyCase{"BareLineFeeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi", 200, "hi"}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

struct BadCase
{
    const char* name;
    std::string reply;
    bool headersArrive; // the failure comes with the body, not with the headers
    DWORD error;
};

class HttpBadReplyTest : public testing::TestWithParam<BadCase>
{
};

// Tells a reply refused at its headers from one that fails in its body: sending works in both, but
// received is true only for the second. The error is the one Fetch saved from the step that
// failed.
TEST_P(HttpBadReplyTest, EndsWithTheError)
{
    LoopbackServer server(LoopbackServer::Reply(GetParam().reply));
    Fetched got = Fetch(server.Port());
    EXPECT_TRUE(got.sent);
    EXPECT_EQ(got.received, GetParam().headersArrive);
    EXPECT_FALSE(got.complete);
    EXPECT_EQ(got.error, GetParam().error);
}

// The first nine rows fail while the headers are read, the last five in the body. A malformed body
// gives the invalid response error: ChunkWithoutItsEnd declares 2 bytes, so after "ab" the client
// finds "cd" where the line end belongs, and the size in ChunkSizeOverflows is 2 to the power 64,
// one more than 64 bits can hold. A body that merely stops early gives the connection error
// instead, as when BodyCutShort delivers 4 of its 10 bytes.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpBadReplyTest,
    testing::Values(
        BadCase{"NoStatusCode", "HTTP/1.1 OK\r\n\r\n", false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"NotHttp", "SSH-2.0-banner\r\n\r\n", false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"TwoDigitStatus", "HTTP/1.1 20 OK\r\n\r\n", false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"HeaderWithoutColon", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"LengthNotANumber", "HTTP/1.1 200 OK\r\nContent-Length: 12a\r\n\r\n", false,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"LengthsDisagree", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
                false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"HeaderBlockTooLarge",
                "HTTP/1.1 200 OK\r\n" + std::string(70000, 'x').insert(0, "X-Pad: ") + "\r\n\r\n", false,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"ClosedBeforeReplying", "", false, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"HeadersCutShort", "HTTP/1.1 200 OK\r\nContent-", false,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"ChunkSizeNotHex",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n", true,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"ChunkSizeOverflows",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000\r\nab\r\n", true,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"ChunkWithoutItsEnd",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n0\r\n\r\n", true,
                ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
        BadCase{"BodyCutShort", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd", true,
                ERROR_WINHTTP_CONNECTION_ERROR},
        BadCase{"ChunkedCutShort", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\nabcd", true,
                ERROR_WINHTTP_CONNECTION_ERROR}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Checks the bytes that reach the server rather than the reply. The space in the path must arrive
// as %20 while the question mark and the query stay as they are.
TEST(HttpGetTest, SendsTheRequestLineAndHeaders)
{
    LoopbackServer server(LoopbackServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    FetchOptions options;
    options.host = L"localhost";
    options.path = L"/puzzles/list two?x=1";
    ASSERT_TRUE(Fetch(server.Port(), options).complete);
    // Guards the index below, and also shows that one fetch makes exactly one request.
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(request.rfind("GET /puzzles/list%20two?x=1 HTTP/1.1\r\n", 0), 0u) << request;
    // The port belongs in the Host header because the server does not listen on the default HTTP
    // port.
    EXPECT_NE(request.find("\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("\r\nUser-Agent: QuiltraTest/1.0\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos);
}

TEST(HttpGetTest, OpenRequestOptionsBecomeHeaders)
{
    LoopbackServer server(LoopbackServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    HINTERNET session = WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    HINTERNET connect = WinHttpConnect(session, L"127.0.0.1", server.Port(), 0);
    // The list has no count, so the closing null is what ends it. Both types are expected in one
    // Accept header, joined by a comma.
    LPCWSTR types[] = {L"text/xml", L"text/plain", nullptr};
    HINTERNET request = WinHttpOpenRequest(connect, nullptr, L"/a", L"HTTP/1.0", L"http://example.test/",
                                           types, WINHTTP_FLAG_REFRESH);
    ASSERT_TRUE(request);
    const wchar_t extra[] = L"X-One: 1\r\nX-Two: 2\r\n";
    // The special length makes the call measure the extra headers up to their terminating zero.
    ASSERT_TRUE(WinHttpSendRequest(request, extra, WINHTTP_ADDREQ_LENGTH_ZERO_TERMINATED, nullptr, 0, 0, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(request, nullptr));
    const std::string sent = server.Requests().at(0);
    // Most of these start with a line break so that they match a whole header line and not the
    // tail of another one. The request line has nothing before it and goes without.
    for (const char* line : {"GET /a HTTP/1.0\r\n", "\r\nAccept: text/xml, text/plain\r\n",
                             "\r\nReferer: http://example.test/\r\n", "\r\nPragma: no-cache\r\n",
                             "\r\nX-One: 1\r\nX-Two: 2\r\n"})
        EXPECT_NE(sent.find(line), std::string::npos) << line << " in " << sent;
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connect);
    WinHttpCloseHandle(session);
}

// Gives each test a request whose headers have arrived and whose body is still unread. The reply
// repeats one header with two values and has a reason phrase of several words, for the queries to
// pick apart.
class HttpHeadersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<LoopbackServer>(LoopbackServer::Reply(
            "HTTP/1.1 404 Not Found Here\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n"
            "Set-Thing: a\r\nSet-Thing: b\r\n\r\nnope"));
        m_session = WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
        m_connect = WinHttpConnect(m_session, L"127.0.0.1", m_server->Port(), 0);
        m_request = WinHttpOpenRequest(m_connect, L"GET", L"/", nullptr, nullptr, nullptr, 0);
        // A fatal failure here skips the test body, but TearDown still runs. The handles start as
        // null for that case, and closing null is refused with an error rather than being harmful.
        ASSERT_TRUE(WinHttpSendRequest(m_request, nullptr, 0, nullptr, 0, 0, 0));
        ASSERT_TRUE(WinHttpReceiveResponse(m_request, nullptr));
    }
    void TearDown() override
    {
        WinHttpCloseHandle(m_request);
        WinHttpCloseHandle(m_connect);
        WinHttpCloseHandle(m_session);
    }
    // Returns the header as text, or the error code in angle brackets, so that a test can compare
    // a failure in the same way as a value. Without an index the query gives the first match.
    std::wstring Text(DWORD level, LPCWSTR name = nullptr, DWORD* index = nullptr)
    {
        wchar_t buffer[256];
        // Sizes are in bytes, both going in and coming out. On success the size leaves out the
        // terminator, so dividing it by the character size gives the exact length of the string.
        DWORD size = sizeof buffer;
        if (!WinHttpQueryHeaders(m_request, level, name, buffer, &size, index))
            return L"<" + std::to_wstring(GetLastError()) + L">";
        EXPECT_EQ(size % sizeof(wchar_t), 0u);
        return std::wstring(buffer, size / sizeof(wchar_t));
    }

    // Held by pointer because the server is built in SetUp. It is destroyed after TearDown, so the
    // client's handles are closed while the server still exists.
    std::unique_ptr<LoopbackServer> m_server;
    HINTERNET m_session = nullptr, m_connect = nullptr, m_request = nullptr;
};

// Asks for the same fields as numbers and as text. The lower case "set-thing" must find
// "Set-Thing", since header names ignore case.
TEST_F(HttpHeadersTest, StatusAndNamedHeaders)
{
    DWORD status = 0, size = sizeof status;
    ASSERT_TRUE(WinHttpQueryHeaders(m_request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr,
                                    &status, &size, nullptr));
    EXPECT_EQ(status, 404u);
    EXPECT_EQ(size, sizeof(DWORD));
    DWORD length = 0;
    // The query overwrites the size, so it is set again before each use.
    size = sizeof length;
    ASSERT_TRUE(WinHttpQueryHeaders(m_request, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                                    nullptr, &length, &size, nullptr));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(Text(WINHTTP_QUERY_STATUS_CODE), L"404");
    EXPECT_EQ(Text(WINHTTP_QUERY_STATUS_TEXT), L"Not Found Here");
    EXPECT_EQ(Text(WINHTTP_QUERY_CONTENT_TYPE), L"text/plain");
    EXPECT_EQ(Text(WINHTTP_QUERY_CUSTOM, L"set-thing"), L"a");
    EXPECT_EQ(Text(WINHTTP_QUERY_CUSTOM, L"X-Absent"),
              L"<" + std::to_wstring(ERROR_WINHTTP_HEADER_NOT_FOUND) + L">");
    // The status line takes 27 characters and its line break 2, so 32 characters reach three
    // letters into the next header. This shows that the raw block starts with the status line and
    // keeps the line breaks.
    EXPECT_EQ(Text(WINHTTP_QUERY_RAW_HEADERS_CRLF).substr(0, 32), L"HTTP/1.1 404 Not Found Here\r\nCon");

    // Header queries must not use up any of the body, so it can still be read whole after all of
    // them.
    char body[16];
    DWORD read = 0;
    ASSERT_TRUE(WinHttpReadData(m_request, body, sizeof body, &read));
    EXPECT_EQ(std::string(body, read), "nope");
}

// The index goes in as the match to look for and comes back as the next one to try. It runs from 0
// to 1 to 2, and with only two such headers the third query finds nothing.
TEST_F(HttpHeadersTest, RepeatedHeadersByIndex)
{
    DWORD index = 0;
    EXPECT_EQ(Text(WINHTTP_QUERY_CUSTOM, L"Set-Thing", &index), L"a");
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(Text(WINHTTP_QUERY_CUSTOM, L"Set-Thing", &index), L"b");
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(Text(WINHTTP_QUERY_CUSTOM, L"Set-Thing", &index),
              L"<" + std::to_wstring(ERROR_WINHTTP_HEADER_NOT_FOUND) + L">");
}

// A query that fails for lack of room must still report the size to allocate. For text that
// includes the terminator, so the ten characters of "text/plain" need room for eleven, unlike the
// size reported on success.
TEST_F(HttpHeadersTest, ShortBufferGivesTheSizeNeeded)
{
    DWORD size = 0;
    EXPECT_FALSE(
        WinHttpQueryHeaders(m_request, WINHTTP_QUERY_CONTENT_TYPE, nullptr, nullptr, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, (std::wstring(L"text/plain").size() + 1) * sizeof(wchar_t));
    DWORD number = 0;
    // Two bytes cannot hold a DWORD, so the number query fails in the same way and gives the full
    // size.
    size = 2;
    EXPECT_FALSE(WinHttpQueryHeaders(m_request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                     nullptr, &number, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, sizeof(DWORD));
}

// Reads the body by asking first how much is there, instead of offering a fixed buffer as Fetch
// does. The five bytes may come in one part or several; the loop accepts either.
TEST(HttpGetTest, QueryDataAvailableCountsWhatCanBeRead)
{
    LoopbackServer server(LoopbackServer::Reply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde"));
    HINTERNET session = WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    HINTERNET connect = WinHttpConnect(session, L"127.0.0.1", server.Port(), 0);
    HINTERNET request = WinHttpOpenRequest(connect, L"GET", L"/", nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0));
    ASSERT_TRUE(WinHttpReceiveResponse(request, nullptr));
    std::string body;
    for (;;) {
        DWORD available = 0;
        ASSERT_TRUE(WinHttpQueryDataAvailable(request, &available));
        // Success with zero available means the end of the body; a failure would have stopped the
        // test at the assertion above.
        if (available == 0)
            break;
        std::string part(available, '\0');
        DWORD read = 0;
        ASSERT_TRUE(WinHttpReadData(request, part.data(), available, &read));
        // The part was sized from the announced count, so a shorter read would leave zero bytes at
        // its end and spoil the joined body.
        EXPECT_EQ(read, available);
        body += part;
    }
    EXPECT_EQ(body, "abcde");
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connect);
    WinHttpCloseHandle(session);
}

TEST(HttpGetTest, StalledServerTimesOutWithinTheReceiveTimeout)
{
    // One server stalls before the headers, the other in the middle of the body.
    for (const char* sent : {"", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart"}) {
        std::string bytes = sent;
        // The handler keeps its own copy of the bytes, and the connection stays open without
        // further data, so the client sees silence rather than a close.
        LoopbackServer server([bytes](LoopbackServer::Peer& peer, const std::string&) {
            peer.Send(bytes);
            peer.Stall();
        });
        FetchOptions options;
        options.receiveTimeout = 300;
        auto start = std::chrono::steady_clock::now();
        Fetched got = Fetch(server.Port(), options);
        auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(got.error, static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT)) << sent;
        // When headers were sent, receiving works and the timeout comes from the body read;
        // otherwise receiving itself times out.
        EXPECT_EQ(got.received, !bytes.empty());
        // The lower bound sits 20 ms under the 300 ms timeout to allow for coarse timers. The
        // upper one leaves 1.5 seconds for a slow machine, yet stays well below the default of 5
        // seconds in FetchOptions.
        EXPECT_GE(elapsed, std::chrono::milliseconds(280));
        EXPECT_LT(elapsed, std::chrono::milliseconds(300 + 1500));
    }
}

// The client must stop by itself when a body does not end, whichever framing is used: none, a huge
// length or chunks. The caller still gets every byte up to the limit, then an error in place of a
// normal end.
TEST(HttpGetTest, EndlessBodyIsCutAtTheBound)
{
    const std::string block(64 * 1024, 'q');
    // Hex 10000 is 65536, the size of the block, so each piece is one well-formed chunk and can be
    // repeated without a final chunk.
    std::string chunk = "10000\r\n" + block + "\r\n";
    struct Endless
    {
        const char* head;
        std::string piece;
    };
    for (const Endless& endless : {Endless{"HTTP/1.1 200 OK\r\n\r\n", block},
                                   Endless{"HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n", block},
                                   Endless{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", chunk}}) {
        // Capturing by reference works because the server is local to this round of the loop and
        // is gone before the next element is taken.
        LoopbackServer server([&endless](LoopbackServer::Peer& peer, const std::string&) {
            if (!peer.Send(endless.head))
                return;
            // The stream stops only when the server is shutting down or a send fails, so the
            // client has to set the limit.
            while (!peer.Stopping() && peer.Send(endless.piece)) {
            }
        });
        Fetched got = Fetch(server.Port());
        EXPECT_TRUE(got.received) << endless.head;
        EXPECT_FALSE(got.complete);
        EXPECT_EQ(got.error, static_cast<DWORD>(ERROR_WINHTTP_INVALID_SERVER_RESPONSE));
        EXPECT_EQ(got.body.size(), WINHTTP_MAX_RESPONSE_BODY_BYTES);
    }
}

// With nothing listening the failure belongs to the send step, because opening the connect and
// request handles does not yet contact the server.
TEST(HttpGetTest, ClosedPortCannotConnect)
{
    Fetched got = Fetch(LoopbackServer::ClosedPort());
    EXPECT_FALSE(got.sent);
    EXPECT_EQ(got.error, static_cast<DWORD>(ERROR_WINHTTP_CANNOT_CONNECT));
}

} // namespace
