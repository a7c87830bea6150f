// HTTP GET of the application base against a server the test starts on the loopback address.

#include "../../platform/tests/support/LoopbackServer.h"

#include <ctrlkit/CCLApp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The base's GET is for the derived application; the test is one.
class FetchingApp : public CCLApp
{
public:
    // Reorders its arguments for HttpGET, where the port comes last. The host is fixed, so the
    // port alone tells one test server from another.
    BOOL Fetch(unsigned short port, const wchar_t* path, CString& text, DWORD* pStatus)
    {
        return HttpGET(L"127.0.0.1", path, text, pStatus, port);
    }
};

struct Reply
{
    const char* name;
    std::string bytes;
    BOOL ok;
    // Expected even when ok is FALSE: a 404 still reports 404 while its body is withheld.
    DWORD status;
    std::wstring text;
};

TEST(HttpGet, RepliesGiveTheirBodyOnlyWhenTheyAreTheDocument)
{
    // In the chunked row two chunks of 3 bytes join into 6 characters, and the single byte F6
    // comes out as U+00F6, so this body is not read as UTF-8, where a lone F6 would be malformed.
    std::vector<Reply> replies = {
        {"plain", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n3 9 1 2026\n", TRUE, 200, L"3 9 1 2026\n"},
        {"empty", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", TRUE, 200, L""},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nK\xf6n\r\n3\r\nig!\r\n0\r\n\r\n", TRUE,
         200, L"K\u00f6nig!"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n<h1>404</h1>", FALSE, 404, L""},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", FALSE, 500, L""},
    };
    FetchingApp app;
    for (const auto& r : replies) {
        LoopbackServer server(LoopbackServer::Reply(r.bytes));
        // Text and status start with values no row expects, so an output left unwritten fails the
        // comparison.
        CString text = L"left over";
        DWORD status = 1;
        EXPECT_EQ(app.Fetch(server.Port(), L"/vdata/update_qx.php?uid=1&product=2&ver=3", text, &status),
                  r.ok)
            << r.name;
        EXPECT_EQ(status, r.status) << r.name;
        EXPECT_EQ(std::wstring(text), r.text) << r.name;
        // Stops the test here because the next checks index element 0.
        ASSERT_EQ(server.Requests().size(), 1u) << r.name;
        // rfind with start position 0 can match at the beginning alone, which makes this a prefix
        // test of the request line.
        EXPECT_EQ(
            server.Requests()[0].rfind("GET /vdata/update_qx.php?uid=1&product=2&ver=3 HTTP/1.1\r\n", 0), 0u)
            << r.name;
        EXPECT_NE(server.Requests()[0].find("User-Agent: WinHTTP/1.0\r\n"), std::string::npos) << r.name;
    }
}

TEST(HttpGet, AHugeBodyIsRefused)
{
    // Ten bytes over the limit, with a truthful Content-Length, so size is the one thing wrong
    // with the reply.
    std::string body(CCLApp::kHttpBodyLimit + 10, 'x');
    LoopbackServer server(LoopbackServer::Reply(
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    FetchingApp app;
    CString text;
    DWORD status = 0;
    EXPECT_FALSE(app.Fetch(server.Port(), L"/", text, &status));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(HttpGet, NoServerGivesFailureAndNoText)
{
    FetchingApp app;
    CString text = L"old";
    // With no reply there is no status code, and the 7 must be overwritten with 0.
    DWORD status = 7;
    EXPECT_FALSE(app.Fetch(LoopbackServer::ClosedPort(), L"/", text, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
