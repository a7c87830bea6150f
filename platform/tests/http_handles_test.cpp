// Handles: closed in any order, refused once closed or when of the wrong kind, calls in the wrong
// order, and a close from another thread ending a blocked call.
#include "http_fixture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <thread>

namespace {

const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody";

// The request is opened from the connect handle, and that one from the session. Nothing here
// closes them, so each test has to do it.
struct Chain
{
    HINTERNET session, connect, request;
};

// Opens all three handles without checking them or contacting the server; the connection is made
// when the request is sent. A test that needs to know the opens worked must check the result
// itself.
Chain Open(unsigned short port)
{
    Chain c{};
    c.session = WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    c.connect = WinHttpConnect(c.session, L"127.0.0.1", port, 0);
    c.request = WinHttpOpenRequest(c.connect, L"GET", L"/", nullptr, nullptr, nullptr, 0);
    return c;
}

// Closes the session and the connect handle in both orders while the request is open, then runs a
// full exchange on that request. Each round opens a fresh chain, because the previous one is used
// up.
TEST(HttpHandlesTest, ClosedInAnyOrder)
{
    LoopbackServer server(LoopbackServer::Reply(kReply));
    std::array<int, 3> order{0, 1, 2};
    do {
        Chain c = Open(server.Port());
        ASSERT_TRUE(c.session && c.connect && c.request);
        // Closing the parents first leaves the request usable.
        for (int which : order) {
            // The request is left out here and closed after the exchange, since it is needed to
            // send and receive.
            if (which == 2)
                continue;
            ASSERT_TRUE(WinHttpCloseHandle(which == 0 ? c.session : c.connect));
        }
        ASSERT_TRUE(WinHttpSendRequest(c.request, nullptr, 0, nullptr, 0, 0, 0));
        ASSERT_TRUE(WinHttpReceiveResponse(c.request, nullptr));
        ASSERT_TRUE(WinHttpCloseHandle(c.request));
        // The variables keep their old values after the close, so this is a second close of each
        // handle. No new handle is opened in between, so an old value cannot have come to stand
        // for a live one.
        HINTERNET all[] = {c.session, c.connect, c.request};
        for (HINTERNET h : all) {
            EXPECT_FALSE(WinHttpCloseHandle(h));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// Works from the request up to the session and closes one level at a time. The parents are still
// open at each check, so a refusal can only come from the closed handle itself.
TEST(HttpHandlesTest, ClosedHandleIsRefused)
{
    LoopbackServer server(LoopbackServer::Reply(kReply));
    Chain c = Open(server.Port());
    ASSERT_TRUE(WinHttpCloseHandle(c.request));
    DWORD n = 0;
    char buffer[8];
    EXPECT_FALSE(WinHttpSendRequest(c.request, nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WinHttpReadData(c.request, buffer, sizeof buffer, &n));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WinHttpSetTimeouts(c.request, 0, 0, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(WinHttpCloseHandle(c.connect));
    EXPECT_EQ(WinHttpOpenRequest(c.connect, L"GET", L"/", nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(WinHttpCloseHandle(c.session));
    EXPECT_EQ(WinHttpConnect(c.session, L"127.0.0.1", 80, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WinHttpCloseHandle(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Walks one request through its states and makes the calls that do not fit each one. Receiving
// needs a send first, reading and querying need a received reply, and a reply can be received only
// once.
TEST(HttpHandlesTest, WrongKindAndWrongOrder)
{
    LoopbackServer server(LoopbackServer::Reply(kReply));
    Chain c = Open(server.Port());
    // The handle is open but of another kind, which gives a different error from a closed one.
    EXPECT_EQ(WinHttpConnect(c.connect, L"127.0.0.1", 80, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE));
    EXPECT_FALSE(WinHttpSendRequest(c.session, nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE));

    char buffer[8];
    DWORD n = 0, size = sizeof n;
    EXPECT_FALSE(WinHttpReceiveResponse(c.request, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));
    ASSERT_TRUE(WinHttpSendRequest(c.request, nullptr, 0, nullptr, 0, 0, 0));
    EXPECT_FALSE(WinHttpReadData(c.request, buffer, sizeof buffer, &n));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));
    EXPECT_FALSE(WinHttpQueryHeaders(c.request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                     nullptr, &n, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));
    ASSERT_TRUE(WinHttpReceiveResponse(c.request, nullptr));
    EXPECT_FALSE(WinHttpReceiveResponse(c.request, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE));
    // The refused calls must leave the request intact, so the body can still be read in full.
    ASSERT_TRUE(WinHttpReadData(c.request, buffer, sizeof buffer, &n));
    EXPECT_EQ(std::string(buffer, n), "body");
    WinHttpCloseHandle(c.request);
    WinHttpCloseHandle(c.connect);
    WinHttpCloseHandle(c.session);

    EXPECT_EQ(WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WinHttpOpen(L"Agent", 2, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Limits set on the session must reach a request opened later, even though the request is never
// given any of its own.
TEST(HttpHandlesTest, TimeoutsPassFromSessionToLaterRequests)
{
    LoopbackServer server([](LoopbackServer::Peer& peer, const std::string&) { peer.Stall(); });
    HINTERNET session = WinHttpOpen(L"Agent", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
    // A receive limit of -2 is refused as a bad parameter.
    EXPECT_FALSE(WinHttpSetTimeouts(session, 0, 0, 0, -2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Set before the connect and request handles are opened, as those are the ones meant to
    // inherit it. The last value, 200 ms, is the receive limit that the stalled server runs into.
    ASSERT_TRUE(WinHttpSetTimeouts(session, 0, 1000, 1000, 200));
    HINTERNET connect = WinHttpConnect(session, L"127.0.0.1", server.Port(), 0);
    HINTERNET request = WinHttpOpenRequest(connect, L"GET", L"/", nullptr, nullptr, nullptr, 0);
    ASSERT_TRUE(WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WinHttpReceiveResponse(request, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT));
    // The 1.5 seconds on top of the 200 ms allow for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200 + 1500));
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connect);
    WinHttpCloseHandle(session);
}

TEST(HttpHandlesTest, ClosingTheRequestEndsABlockedCall)
{
    LoopbackServer server([](LoopbackServer::Peer& peer, const std::string&) { peer.Stall(); });
    Chain c = Open(server.Port());
    ASSERT_TRUE(WinHttpSetTimeouts(c.request, 0, 0, 0, 0)); // no limit: only the close can end it
    ASSERT_TRUE(WinHttpSendRequest(c.request, nullptr, 0, nullptr, 0, 0, 0));
    // The async policy forces a real second thread; a deferred call would not start until its
    // result was asked for. The future is declared after the chain, so it is destroyed first and
    // the captured reference stays valid.
    auto blocked = std::async(std::launch::async, [&] {
        BOOL ok = WinHttpReceiveResponse(c.request, nullptr);
        // The last error is kept per thread, so it has to be read here and handed back with the
        // result.
        return std::make_pair(ok, GetLastError());
    });
    // Still waiting after 200 ms shows that the call is blocked, so the close below is what ends
    // it.
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    ASSERT_TRUE(WinHttpCloseHandle(c.request));
    // Waits with a limit before get(), which would otherwise block for as long as the call does.
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    auto [ok, error] = blocked.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_WINHTTP_OPERATION_CANCELLED));
    WinHttpCloseHandle(c.connect);
    WinHttpCloseHandle(c.session);
}

TEST(HttpHandlesTest, ThreadsFetchAtOnce)
{
    // The server answers one connection at a time; the clients queue up behind it.
    LoopbackServer server(LoopbackServer::Reply(kReply));
    std::vector<std::future<Fetched>> fetches;
    // All eight start before any result is collected, so they overlap. The ones at the back of the
    // queue must get their reply within the default receive timeout of Fetch.
    for (int i = 0; i < 8; ++i)
        fetches.push_back(std::async(std::launch::async, [&] { return Fetch(server.Port()); }));
    for (auto& f : fetches) {
        Fetched got = f.get();
        EXPECT_TRUE(got.complete) << got.error;
        EXPECT_EQ(got.body, "body");
    }
    // Counted after every future has been collected, when no fetch is still running.
    EXPECT_EQ(server.Requests().size(), 8u);
}

} // namespace
