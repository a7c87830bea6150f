// Every test program that starts the program would otherwise ask the build's server on the network:
// before main, the update check is pointed at a loopback port that nobody listens on.
#include "LoopbackServer.h"

#include "CUpdateCheck.h"

#include <string>

namespace {

const bool kLoopbackOnly = [] {
    const std::wstring server = L"127.0.0.1:" + std::to_wstring(LoopbackServer::ClosedPort());
    CUpdateCheck::SetDefaultServer(server.c_str());
    return true;
}();

} // namespace
