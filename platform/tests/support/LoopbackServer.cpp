/*
 * Runs a scripted server on one background thread. The constructor opens the listening socket and
 * starts Run, which accepts a connection, reads the request head, records it and hands the
 * connection to the script. The request list is shared with the test's thread under m_lock, and
 * the same lock with m_stopped lets the destructor wake a script waiting in Stall.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

int ListenOnLoopback(unsigned short& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose a free port; getsockname below finds out which.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

bool LoopbackServer::Peer::Send(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // A send may take part of the data, so the loop goes on from what was accepted.
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the test process.
        ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void LoopbackServer::Peer::Stall()
{
    std::unique_lock<std::mutex> g(m_server.m_lock);
    m_server.m_stopped.wait(g, [this] { return m_server.m_stopping.load(); });
}

LoopbackServer::LoopbackServer(Script script) : m_script(std::move(script))
{
    // The socket listens before the constructor returns, so a client can connect at once, even
    // before the thread reaches accept.
    m_listener = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        // Setting the flag under the lock keeps Stall from testing it, missing the notification
        // and then sleeping for good.
        std::lock_guard<std::mutex> g(m_lock);
        m_stopping = true;
    }
    m_stopped.notify_all();
    // Run uses the listener until it returns, so the join must come before the close.
    m_thread.join();
    ::close(m_listener);
}

std::vector<std::string> LoopbackServer::Requests()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_requests;
}

unsigned short LoopbackServer::ClosedPort()
{
    unsigned short port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

LoopbackServer::Script LoopbackServer::Reply(std::string bytes)
{
    return [bytes](Peer& peer, const std::string&) { peer.Send(bytes); };
}

void LoopbackServer::Run()
{
    // Connections are served one after the other; the tests need no more.
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        // The wait ends after 20 ms so that m_stopping is looked at regularly even when nobody
        // connects.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::string request;
        char buffer[4096];
        // Reading stops at the blank line or once 1 MiB has been gathered; a closed connection or
        // a stop also ends it, and the script then gets what has arrived.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 1 << 20) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 20) <= 0) {
                if (m_stopping)
                    break;
                continue;
            }
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            // The request is recorded before the script replies, so a client that has its answer
            // will find its request in Requests().
            std::lock_guard<std::mutex> g(m_lock);
            m_requests.push_back(request);
        }
        Peer peer(fd, *this);
        m_script(peer, request);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
}
