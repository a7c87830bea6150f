#pragma once
// A session's named proxy and the hosts that bypass it.

#include <string>
#include <vector>

namespace platform::http {

struct ProxySetting
{
    bool use = false;
    std::string host;
    int port = 80;
    std::vector<std::string> bypass; // patterns, lower case

    // Whether a request to this host goes through the proxy.
    bool Applies(const std::string& host) const;
};

// From a proxy list ("host[:port]", "http=host:port", "http://host:port/", entries split by ';' or
// white space) and a bypass list (split by ';', ',' or white space). False when no entry serves http.
bool ParseProxy(const std::string& proxyList, const std::string& bypassList, ProxySetting& out);

} // namespace platform::http
