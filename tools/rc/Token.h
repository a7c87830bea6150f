#pragma once
// One token of a resource script after preprocessing, with where it came from.

#include <memory>
#include <string>

namespace rc {

enum class TokenKind
{
    Identifier,
    Number,
    String,
    Punct,
    End,
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::wstring text; // identifier or punctuation; for strings the decoded value
    long long number = 0;
    bool longNumber = false; // a number written with an L suffix (a DWORD in raw data)
    bool wideString = false; // L"..."
    bool spaceBefore = true; // white space (or the start of the line) before the token
    std::shared_ptr<const std::string> file;
    int line = 0;
};

} // namespace rc
