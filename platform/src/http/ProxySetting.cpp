/*
 * Turns a proxy list and a bypass list into one ProxySetting and decides host by host whether that
 * proxy is used. ParseProxy settles on the first well-formed entry that serves http, passing over
 * the others, and stores the bypass patterns in lower case. Applies lowers the target in the same
 * way, because Matches itself compares case-sensitively.
 */
#include "ProxySetting.h"

#include <cctype>

namespace platform::http {

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Empty parts are dropped, so neighbouring separators yield nothing.
std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (std::string_view(separators).find(c) != std::string_view::npos) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// '*' stands for any run of characters.
bool Matches(const char* pattern, const char* text)
{
    if (*pattern == '\0')
        return *text == '\0';
    // The star either ends here, or swallows one character and stays in the pattern.
    if (*pattern == '*')
        return Matches(pattern + 1, text) || (*text && Matches(pattern, text + 1));
    return *text && *pattern == *text && Matches(pattern + 1, text + 1);
}

} // namespace

bool ParseProxy(const std::string& proxyList, const std::string& bypassList, ProxySetting& out)
{
    // Clears whatever the caller's object held, so a false return leaves the defaults.
    out = ProxySetting();
    for (std::string entry : Split(proxyList, "; \t\r\n")) {
        size_t equals = entry.find('=');
        // "https=p:8443" is skipped, while "http=p:8080" goes on as "p:8080".
        if (equals != std::string::npos) {
            if (Lower(entry.substr(0, equals)) != "http")
                continue;
            entry.erase(0, equals + 1);
        }
        size_t scheme = entry.find("://");
        if (scheme != std::string::npos) {
            if (Lower(entry.substr(0, scheme)) != "http")
                continue;
            entry.erase(0, scheme + 3);
        }
        entry = entry.substr(0, entry.find('/'));
        size_t at = entry.rfind('@');
        if (at != std::string::npos)
            entry.erase(0, at + 1);
        std::string host = entry;
        int port = 80;
        size_t colon = entry.rfind(':');
        // A ']' after the last colon means the colon is inside an IPv6 literal: "[::1]" keeps port
        // 80, "[::1]:3128" is split.
        if (colon != std::string::npos && entry.find(']', colon) == std::string::npos) {
            std::string digits = entry.substr(colon + 1);
            // At most five digits reach std::stoi, so it cannot throw for range; the check after
            // it rejects 0 and 65536 upwards.
            if (digits.empty() || digits.size() > 5 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            port = std::stoi(digits);
            if (port <= 0 || port > 65535)
                continue;
            host = entry.substr(0, colon);
        }
        if (host.size() > 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        if (host.empty())
            continue;
        out.use = true;
        out.host = host;
        out.port = port;
        break;
    }
    if (!out.use)
        return false;
    for (const std::string& pattern : Split(bypassList, ";, \t\r\n"))
        out.bypass.push_back(Lower(pattern));
    return true;
}

bool ProxySetting::Applies(const std::string& target) const
{
    if (!use)
        return false;
    const std::string host = Lower(target);
    for (const std::string& pattern : bypass) {
        // This entry covers names without a dot, such as "intranet".
        if (pattern == "<local>") {
            if (host.find('.') == std::string::npos)
                return false;
        } else if (Matches(pattern.c_str(), host.c_str())) {
            return false;
        }
    }
    return true;
}

} // namespace platform::http
