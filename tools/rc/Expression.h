#pragma once
// Integer expressions of scripts and #if lines, with C's operators and precedence. Stops before the
// first token that cannot continue the expression (a comma, END, a keyword).

#include "Token.h"

#include <functional>
#include <vector>

namespace rc {

class Expression
{
public:
    // `identifier` gives the value of an identifier that is not an operator (or throws).
    Expression(const std::vector<Token>& tokens, size_t& pos,
               std::function<long long(const Token&)> identifier);

    long long Parse();    // the whole expression
    long long ParseXor(); // one operand of '|' (for style lists with NOT)
    long long ParseUnary();

private:
    // One level of nesting for as long as it lives; too many fail.
    class Level
    {
    public:
        explicit Level(Expression& e);
        ~Level();

    private:
        Expression& m_expression;
    };

    long long LogicalOr();
    long long LogicalAnd();
    long long BitOr();
    long long BitAnd();
    long long Equality();
    long long Relational();
    long long Shift();
    long long Additive();
    long long Multiplicative();
    bool IsPunct(const wchar_t* p) const;
    const Token& Peek() const;
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(size_t at, const std::string& message) const; // at the token at m_pos == at

    const std::vector<Token>& m_tokens;
    size_t& m_pos;
    std::function<long long(const Token&)> m_identifier;
    int m_depth = 0;
};

} // namespace rc
