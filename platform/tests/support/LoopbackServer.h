#pragma once
// A small blocking HTTP server on 127.0.0.1 with a port the system picks, for the client tests. Each
// connection's request head is read and recorded, then the test's script writes the reply.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer
{
public:
    class Peer
    {
    public:
        explicit Peer(int fd, LoopbackServer& server) : m_fd(fd), m_server(server) {}
        // False once the client has gone.
        bool Send(const std::string& bytes);
        // Waits until the server stops, the way a stalled server does.
        void Stall();
        bool Stopping() const { return m_server.m_stopping; }

    private:
        int m_fd;
        LoopbackServer& m_server;
    };
    // Gets the request head (up to and with the blank line).
    using Script = std::function<void(Peer& peer, const std::string& request)>;

    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    unsigned short Port() const { return m_port; }
    std::vector<std::string> Requests();

    // A loopback port that nothing listens on (bound for a moment, then closed).
    static unsigned short ClosedPort();
    // A server that sends these bytes and closes.
    static Script Reply(std::string bytes);

private:
    void Run();

    Script m_script;
    int m_listener = -1;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::condition_variable m_stopped;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
