#pragma once
// A compile error at a place in a script; the driver prints it as file:line: message.

#include <stdexcept>
#include <string>

namespace rc {

class RcError : public std::runtime_error
{
public:
    RcError(std::string file, int line, const std::string& message)
        : std::runtime_error(message), m_file(std::move(file)), m_line(line)
    {
    }
    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

} // namespace rc
