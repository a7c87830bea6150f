/*
 * Evaluates an integer expression while parsing it, with one method per precedence level: each
 * calls the next tighter level for its operands and folds them from left to right, down to
 * ParseUnary, which reads numbers, identifiers and parentheses. The position is a reference to the
 * caller's, so after a call the caller goes on at the first token not consumed. Nothing is skipped
 * by value: both sides of && and || and both branches of ?: are computed, so an error in either
 * one throws.
 */
#include "Expression.h"

#include "RcError.h"

#include <platform/textcodec.h>

#include <climits>

namespace rc {

namespace {

// Operators and parentheses nest at most this deep: each level is a call.
constexpr int kMaxNesting = 256;

} // namespace

Expression::Expression(const std::vector<Token>& tokens, size_t& pos,
                       std::function<long long(const Token&)> identifier)
    : m_tokens(tokens), m_pos(pos), m_identifier(std::move(identifier))
{
}

const Token& Expression::Peek() const
{
    // Stands for everything past the last token, so that the methods can look at the next token
    // without a bounds check.
    static const Token end;
    return m_pos < m_tokens.size() ? m_tokens[m_pos] : end;
}

bool Expression::IsPunct(const wchar_t* p) const
{
    const Token& t = Peek();
    return t.kind == TokenKind::Punct && t.text == p;
}

void Expression::Fail(const std::string& message) const
{
    const Token& t = Peek();
    // The end token carries no place, so the error is reported at the last token read.
    if (t.kind == TokenKind::End && m_pos > 0) {
        const Token& last = m_tokens[m_pos - 1];
        throw RcError(last.file ? *last.file : std::string(), last.line, message);
    }
    throw RcError(t.file ? *t.file : std::string(), t.line, message);
}

// Checks before counting, because a constructor that throws gets no destructor call to take the
// level back. Each pair of parentheses uses two levels, one in Parse and one in ParseUnary.
Expression::Level::Level(Expression& e) : m_expression(e)
{
    if (m_expression.m_depth >= kMaxNesting)
        m_expression.Fail("expression nested too deeply");
    ++m_expression.m_depth;
}

Expression::Level::~Level()
{
    --m_expression.m_depth;
}

void Expression::FailAt(size_t at, const std::string& message) const
{
    const Token& t = m_tokens[at];
    throw RcError(t.file ? *t.file : std::string(), t.line, message);
}

// Calling itself for both branches makes ?: group to the right: 0 ? 1 : 0 ? 2 : 3 gives 3.
long long Expression::Parse()
{
    Level level(*this);
    long long value = LogicalOr();
    if (IsPunct(L"?")) {
        ++m_pos;
        long long a = Parse();
        if (!IsPunct(L":"))
            Fail("expected ':' in a conditional expression");
        ++m_pos;
        long long b = Parse();
        return value ? a : b;
    }
    return value;
}

long long Expression::LogicalOr()
{
    long long v = LogicalAnd();
    while (IsPunct(L"||")) {
        ++m_pos;
        // Read into a variable first: a call placed behind C++'s own || would not run when v is
        // already true, and its tokens would stay unconsumed.
        long long r = LogicalAnd();
        v = (v || r) ? 1 : 0;
    }
    return v;
}

long long Expression::LogicalAnd()
{
    long long v = BitOr();
    while (IsPunct(L"&&")) {
        ++m_pos;
        long long r = BitOr();
        v = (v && r) ? 1 : 0;
    }
    return v;
}

long long Expression::BitOr()
{
    long long v = ParseXor();
    while (IsPunct(L"|")) {
        ++m_pos;
        v |= ParseXor();
    }
    return v;
}

long long Expression::ParseXor()
{
    long long v = BitAnd();
    while (IsPunct(L"^")) {
        ++m_pos;
        v ^= BitAnd();
    }
    return v;
}

long long Expression::BitAnd()
{
    long long v = Equality();
    while (IsPunct(L"&")) {
        ++m_pos;
        v &= Equality();
    }
    return v;
}

long long Expression::Equality()
{
    long long v = Relational();
    while (IsPunct(L"==") || IsPunct(L"!=")) {
        bool eq = IsPunct(L"==");
        ++m_pos;
        long long r = Relational();
        v = eq ? (v == r) : (v != r);
    }
    return v;
}

long long Expression::Relational()
{
    long long v = Shift();
    while (IsPunct(L"<") || IsPunct(L">") || IsPunct(L"<=") || IsPunct(L">=")) {
        std::wstring op = Peek().text;
        ++m_pos;
        long long r = Shift();
        v = op == L"<" ? v < r : op == L">" ? v > r : op == L"<=" ? v <= r : v >= r;
    }
    return v;
}

long long Expression::Shift()
{
    long long v = Additive();
    while (IsPunct(L"<<") || IsPunct(L">>")) {
        bool left = IsPunct(L"<<");
        ++m_pos;
        long long r = Additive();
        if (r < 0 || r > 63)
            Fail("shift count out of range");
        // Shifting as unsigned keeps a left shift of a negative value defined; bits pushed out at
        // the top are dropped without an error, and 1 << 63 gives LLONG_MIN.
        v = left ? static_cast<long long>(static_cast<unsigned long long>(v) << r) : v >> r;
    }
    return v;
}

long long Expression::Additive()
{
    long long v = Multiplicative();
    while (IsPunct(L"+") || IsPunct(L"-")) {
        bool plus = IsPunct(L"+");
        // Remembered for the error, because m_pos is past the right operand by the time an
        // overflow shows.
        const size_t op = m_pos++;
        long long r = Multiplicative();
        if (plus ? __builtin_add_overflow(v, r, &v) : __builtin_sub_overflow(v, r, &v))
            FailAt(op, "arithmetic overflow");
    }
    return v;
}

long long Expression::Multiplicative()
{
    long long v = ParseUnary();
    while (IsPunct(L"*") || IsPunct(L"/") || IsPunct(L"%")) {
        std::wstring op = Peek().text;
        const size_t at = m_pos++;
        long long r = ParseUnary();
        if (op != L"*" && r == 0)
            Fail("division by zero");
        if (op == L"*") {
            if (__builtin_mul_overflow(v, r, &v))
                FailAt(at, "arithmetic overflow");
            continue;
        }
        // The one quotient that does not fit: 2^63 is one above LLONG_MAX, and C++ leaves both the
        // division and the remainder undefined here.
        if (v == LLONG_MIN && r == -1)
            FailAt(at, "arithmetic overflow");
        v = op == L"/" ? v / r : v % r;
    }
    return v;
}

long long Expression::ParseUnary()
{
    Level level(*this);
    const Token& t = Peek();
    if (t.kind == TokenKind::Punct) {
        if (t.text == L"-") {
            const size_t at = m_pos++;
            const long long v = ParseUnary();
            // LLONG_MIN has no positive counterpart; it can arrive here as (1 << 63).
            if (v == LLONG_MIN)
                FailAt(at, "arithmetic overflow");
            return -v;
        }
        if (t.text == L"+") {
            ++m_pos;
            return ParseUnary();
        }
        if (t.text == L"~") {
            ++m_pos;
            return ~ParseUnary();
        }
        if (t.text == L"!") {
            ++m_pos;
            return ParseUnary() ? 0 : 1;
        }
        if (t.text == L"(") {
            ++m_pos;
            long long v = Parse();
            if (!IsPunct(L")"))
                Fail("expected ')'");
            ++m_pos;
            return v;
        }
    }
    if (t.kind == TokenKind::Number) {
        ++m_pos;
        return t.number;
    }
    if (t.kind == TokenKind::Identifier) {
        ++m_pos;
        return m_identifier(t);
    }
    if (t.kind == TokenKind::End)
        Fail("expected a number");
    Fail("expected a number, found '" + platform::Utf8FromWide(t.text) + "'");
}

} // namespace rc
