// printf-style wide formatting with the platform's meaning of the conversions; numbers always in the
// C locale.

#include <platform/textcodec.h>
#include <platform/wcrt.h>

#include "CLocaleScope.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace platform::wfmt {
namespace {

// Widths and precisions beyond this are taken as this, so that a wild '*' argument cannot ask for
// gigabytes.
constexpr int kMaxField = 1 << 24;

// The length modifier decides how many bits of an integer count, and for %s and %c whether the
// text is wide.
enum class Length
{
    // No modifier: integers have 32 bits, and the case of the letter decides for text.
    None,
    Char,     // hh
    Short,    // h
    Long,     // l: 32 bits, as on the platform
    LongLong, // ll, I64, q, j
    Size,     // z, t, I: pointer size
    Int32,    // I32
    // L: only changes how a floating argument is fetched from a va_list.
    LongDouble,
    Wide // w
};

// One conversion as Run parses it. A width or precision of -1 means that none was given, which
// differs from 0: %f prints six decimals, %.0f none. A conversion of 0 means that the format ended
// early.
struct Spec
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    wchar_t conversion = 0;
};

// What %s is to print. At most one of the pointers is set, and with neither the output is (null).
// A length of npos means that the text ends at its null.
struct Text
{
    const wchar_t* wide = nullptr;
    const char* narrow = nullptr;
    std::size_t length = std::wstring_view::npos;
};

// Where the arguments come from: a typed list, or a va_list read by the format's sizes.
class ArgSource
{
public:
    virtual ~ArgSource() = default;
    // Each call uses up one argument, so the calls must follow the order of the format: width,
    // precision, value.
    virtual long long Signed(Length length) = 0;
    virtual unsigned long long Unsigned(Length length) = 0;
    virtual double Floating(Length length) = 0;
    virtual Text String(bool wide) = 0;
    virtual const void* Pointer() = 0;
};

// Reads arguments that carry their own type, so one that does not match its conversion is
// converted where that is possible. It keeps only a pointer to the caller's array, which must
// outlive it.
class ListSource : public ArgSource
{
public:
    ListSource(const FormatArg* args, std::size_t count) : m_args(args), m_count(count) {}

    long long Signed(Length) override
    {
        const FormatArg a = Next();
        switch (a.kind) {
        case FormatArg::Kind::Signed:
            return a.i;
        case FormatArg::Kind::Unsigned:
            // The cast keeps all 64 bits, so that Unsigned can turn the value back without loss.
            return static_cast<long long>(a.u);
        case FormatArg::Kind::Floating:
            // The fraction is dropped: 2.9 given for %d prints 2.
            return static_cast<long long>(a.d);
        case FormatArg::Kind::Pointer:
        case FormatArg::Kind::WideText:
        case FormatArg::Kind::NarrowText:
            return static_cast<long long>(reinterpret_cast<std::intptr_t>(a.p));
        default:
            return 0;
        }
    }
    unsigned long long Unsigned(Length length) override
    {
        return static_cast<unsigned long long>(Signed(length));
    }
    double Floating(Length) override
    {
        const FormatArg a = Next();
        switch (a.kind) {
        case FormatArg::Kind::Floating:
            return a.d;
        case FormatArg::Kind::Signed:
            // An integer is accepted for %f, so 3 prints as 3.000000; text and pointers count as
            // 0.
            return static_cast<double>(a.i);
        case FormatArg::Kind::Unsigned:
            return static_cast<double>(a.u);
        default:
            return 0.0;
        }
    }
    Text String(bool wide) override
    {
        // The argument's own type decides, so that narrow text given for %s still reads right.
        const FormatArg a = Next();
        Text t;
        switch (a.kind) {
        case FormatArg::Kind::WideText:
            t.wide = a.ws;
            t.length = a.ws ? a.length : std::wstring_view::npos;
            break;
        case FormatArg::Kind::NarrowText:
            t.narrow = a.ns;
            t.length = a.ns ? a.length : std::wstring_view::npos;
            break;
        case FormatArg::Kind::Pointer:
            // A bare pointer does not say what it points to, so here the format decides.
            if (wide)
                t.wide = static_cast<const wchar_t*>(a.p);
            else
                t.narrow = static_cast<const char*>(a.p);
            break;
        default:
            break; // a number is no text: "(null)"
        }
        return t;
    }
    const void* Pointer() override
    {
        const FormatArg a = Next();
        switch (a.kind) {
        case FormatArg::Kind::Signed:
            return reinterpret_cast<const void*>(static_cast<std::intptr_t>(a.i));
        case FormatArg::Kind::Unsigned:
            return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.u));
        case FormatArg::Kind::Pointer:
        case FormatArg::Kind::WideText:
        case FormatArg::Kind::NarrowText:
            return a.p;
        default:
            return nullptr;
        }
    }

private:
    // Past the last argument this yields a default FormatArg and never reads beyond the array.
    FormatArg Next() { return m_next < m_count ? m_args[m_next++] : FormatArg(); }

    const FormatArg* m_args;
    std::size_t m_count;
    std::size_t m_next = 0;
};

// Reads a va_list, which carries no types: the format alone decides what is fetched, so it must
// match what the caller passed.
class VaSource : public ArgSource
{
public:
    // Works on a copy, so that the caller's list keeps its place; the destructor's va_end belongs
    // to this va_copy.
    explicit VaSource(va_list args) { va_copy(m_args, args); }
    ~VaSource() override { va_end(m_args); }

    long long Signed(Length length) override
    {
        if (IsWide(length))
            return va_arg(m_args, long long);
        // Char and short arguments are promoted to int when passed, so they are fetched as int
        // too. So is %ld, which means that a 64-bit value needs ll, I64 or another wide modifier.
        return va_arg(m_args, int);
    }
    unsigned long long Unsigned(Length length) override
    {
        if (IsWide(length))
            return va_arg(m_args, unsigned long long);
        return va_arg(m_args, unsigned int);
    }
    double Floating(Length length) override
    {
        // A long double is passed differently from a double, so it must be fetched as one before
        // it is narrowed.
        if (length == Length::LongDouble)
            return static_cast<double>(va_arg(m_args, long double));
        return va_arg(m_args, double);
    }
    Text String(bool wide) override
    {
        Text t;
        if (wide)
            t.wide = va_arg(m_args, const wchar_t*);
        else
            t.narrow = va_arg(m_args, const char*);
        return t;
    }
    const void* Pointer() override { return va_arg(m_args, const void*); }

private:
    static bool IsWide(Length length) { return length == Length::LongLong || length == Length::Size; }

    va_list m_args;
};

void Pad(std::wstring& out, int count, wchar_t ch)
{
    // A count of 0 or less adds nothing, so a field longer than its width is put out whole.
    if (count > 0)
        out.append(static_cast<std::size_t>(count), ch);
}

// Places a converted field into its width.
void EmitField(std::wstring& out, const Spec& spec, std::wstring_view field, bool zeroPadAllowed)
{
    // Width 5 and a field of 3 give a fill of 2; without a width the result is negative, and Pad
    // adds nothing.
    const int fill = spec.width - static_cast<int>(field.size());
    if (spec.left) {
        out.append(field);
        Pad(out, fill, L' ');
    } else {
        // Zeros only go in front; with the minus flag the other branch has already filled with
        // blanks on the right.
        Pad(out, fill, spec.zero && zeroPadAllowed ? L'0' : L' ');
        out.append(field);
    }
}

// Runs snprintf for one numeric conversion; the caller holds the C locale.
template <class T>
std::wstring PrintNumber(const Spec& spec, const char* lengthModifier, char conversion, T value)
{
    // Rebuilds the conversion as narrow text, such as %08.3f for zero, width 8 and precision 3.
    // The length modifier comes from the caller, because it must fit T and not what the original
    // format said.
    std::string f = "%";
    if (spec.left)
        f += '-';
    if (spec.plus)
        f += '+';
    if (spec.space)
        f += ' ';
    if (spec.alt)
        f += '#';
    if (spec.zero)
        f += '0';
    if (spec.width >= 0)
        f += std::to_string(spec.width);
    if (spec.precision >= 0)
        f += '.' + std::to_string(spec.precision);
    f += lengthModifier;
    f += conversion;

    char small[128];
    const int n = std::snprintf(small, sizeof small, f.c_str(), value);
    // A failed conversion prints nothing, and the rest of the format goes on.
    if (n < 0)
        return {};
    std::string text;
    // n leaves out the null, so 127 characters are the most that fit. For 200 the first call has
    // only measured, and the second prints into 201 bytes.
    if (static_cast<std::size_t>(n) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(n));
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::snprintf(big.data(), big.size(), f.c_str(), value);
        text.assign(big.data(), static_cast<std::size_t>(n));
    }
    return std::wstring(text.begin(), text.end()); // ASCII only
}

// Cuts the value to the size the modifier names. This matters above all for ListSource, which
// delivers 64 bits whatever the modifier: 4294967297 prints as 1 with %d, and 300 as 44 with %hhd.
long long TruncateSigned(long long v, Length length)
{
    switch (length) {
    case Length::Char:
        return static_cast<signed char>(v);
    case Length::Short:
        return static_cast<short>(v);
    case Length::LongLong:
    case Length::Size:
        return v;
    default:
        return static_cast<std::int32_t>(v);
    }
}

// The same for unsigned values: -1 from a list arrives with all 64 bits set and prints as
// 4294967295 with %u and as ff with %hhx.
unsigned long long TruncateUnsigned(unsigned long long v, Length length)
{
    switch (length) {
    case Length::Char:
        return static_cast<unsigned char>(v);
    case Length::Short:
        return static_cast<unsigned short>(v);
    case Length::LongLong:
    case Length::Size:
        return v;
    default:
        return static_cast<std::uint32_t>(v);
    }
}

// Whether %s/%c of this spec reads wide text.
bool ReadsWide(const Spec& spec)
{
    const bool upper = spec.conversion == L'S' || spec.conversion == L'C';
    // A modifier outranks the letter: %hs is narrow and %lS is wide. Without one, %s and %c are
    // wide, %S and %C narrow.
    if (spec.length == Length::Short)
        return false;
    if (spec.length == Length::Long || spec.length == Length::Wide)
        return true;
    return !upper;
}

void EmitString(std::wstring& out, const Spec& spec, ArgSource& args)
{
    const Text t = args.String(ReadsWide(spec));
    const std::size_t limit = spec.precision >= 0 ? static_cast<std::size_t>(spec.precision) : SIZE_MAX;
    // Must live as long as field, which is a view into it when the text is narrow.
    std::wstring narrowed;
    std::wstring_view field;
    if (t.wide != nullptr) {
        // The search for the null stops at the limit, so text printed with a precision need not
        // end in a null.
        const std::size_t n =
            t.length != std::wstring_view::npos ? std::min(t.length, limit) : wcsnlen(t.wide, limit);
        field = std::wstring_view(t.wide, n);
    } else if (t.narrow != nullptr) {
        const std::size_t n =
            t.length != std::wstring_view::npos ? std::min(t.length, limit) : strnlen(t.narrow, limit);
        // The precision counts bytes of the narrow text, so it is applied before the conversion.
        narrowed = platform::WideFromAnsi(std::string_view(t.narrow, n));
        field = narrowed;
    } else {
        // The precision cuts the substitute as well: %.3s prints (nu.
        field = std::wstring_view(L"(null)").substr(0, std::min<std::size_t>(6, limit));
    }
    EmitField(out, spec, field, true);
}

void EmitChar(std::wstring& out, const Spec& spec, ArgSource& args)
{
    // A character is passed as an int, so it is fetched like a plain integer.
    const long long v = args.Signed(Length::None);
    wchar_t ch;
    if (ReadsWide(spec)) {
        ch = static_cast<wchar_t>(v);
    } else {
        const char b = static_cast<char>(v);
        ch = platform::WideFromAnsi(std::string_view(&b, 1))[0];
    }
    // The view has a fixed length of 1, so a null character goes into the output too.
    EmitField(out, spec, std::wstring_view(&ch, 1), true);
}

void EmitPointer(std::wstring& out, const Spec& spec, ArgSource& args)
{
    // The platform writes a pointer as all its hex digits, upper case, without a prefix.
    const void* p = args.Pointer();
    wchar_t digits[2 * sizeof(void*) + 1];
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(p);
    const int n = 2 * static_cast<int>(sizeof(void*));
    // Fills from the right, the lowest four bits first, and does not stop at zero. With 8-byte
    // pointers 0x1234 becomes 0000000000001234.
    for (int i = n - 1; i >= 0; --i) {
        digits[i] = L"0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    }
    // The zero flag is ignored here, so a larger width is filled with blanks.
    EmitField(out, spec, std::wstring_view(digits, static_cast<std::size_t>(n)), false);
}

int ReadCount(const wchar_t*& p)
{
    long long v = 0;
    while (*p >= L'0' && *p <= L'9') {
        // Stops adding once the limit is reached but still skips the digits. v is below 16777216
        // before each step, so it cannot overflow.
        if (v < kMaxField)
            v = v * 10 + (*p - L'0');
        ++p;
    }
    return static_cast<int>(std::min<long long>(v, kMaxField));
}

// Copies plain text in runs and handles each percent sign in the order flags, width, precision,
// length, conversion. Both sources go through here, so a change to the parsing affects Format and
// FormatV alike. A null format gives empty text.
std::wstring Run(const wchar_t* format, ArgSource& args)
{
    std::wstring out;
    if (format == nullptr)
        return out;
    // Held until the return, since each PrintNumber call below relies on the C locale for its
    // decimal point.
    text::CLocaleScope cLocale;
    const wchar_t* p = format;
    while (*p != 0) {
        if (*p != L'%') {
            const wchar_t* run = p;
            while (*p != 0 && *p != L'%')
                ++p;
            out.append(run, static_cast<std::size_t>(p - run));
            continue;
        }
        // Remembers the percent sign, so that an unknown conversion can be copied out unchanged.
        const wchar_t* start = p++;
        if (*p == L'%') {
            out.push_back(L'%');
            ++p;
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. A leading 0 is taken here, so %08d has the zero
        // flag and width 8.
        for (;; ++p) {
            if (*p == L'-')
                spec.left = true;
            else if (*p == L'+')
                spec.plus = true;
            else if (*p == L' ')
                spec.space = true;
            else if (*p == L'#')
                spec.alt = true;
            else if (*p == L'0')
                spec.zero = true;
            else
                break;
        }
        if (*p == L'*') {
            ++p;
            long long w = args.Signed(Length::None);
            // A negative width means left alignment: -8 acts like the minus flag with width 8. In
            // a long long even the smallest int can be negated.
            if (w < 0) {
                spec.left = true;
                w = -w;
            }
            spec.width = static_cast<int>(std::min<long long>(w, kMaxField));
        } else if (*p >= L'0' && *p <= L'9') {
            spec.width = ReadCount(p);
        }
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                ++p;
                const long long prec = args.Signed(Length::None);
                // A negative precision counts as not given.
                spec.precision = prec < 0 ? -1 : static_cast<int>(std::min<long long>(prec, kMaxField));
            } else {
                spec.precision = ReadCount(p);
            }
        }
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            spec.length = Length::LongLong;
            p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            spec.length = Length::Int32;
            p += 3;
        } else if (*p == L'I') {
            spec.length = Length::Size;
            ++p;
        } else if (p[0] == L'h' && p[1] == L'h') {
            spec.length = Length::Char;
            p += 2;
        } else if (*p == L'h') {
            spec.length = Length::Short;
            ++p;
        } else if (p[0] == L'l' && p[1] == L'l') {
            spec.length = Length::LongLong;
            p += 2;
        } else if (*p == L'l') {
            spec.length = Length::Long;
            ++p;
        } else if (*p == L'q' || *p == L'j') {
            spec.length = Length::LongLong;
            ++p;
        } else if (*p == L'z' || *p == L't') {
            spec.length = Length::Size;
            ++p;
        } else if (*p == L'L') {
            spec.length = Length::LongDouble;
            ++p;
        } else if (*p == L'w') {
            spec.length = Length::Wide;
            ++p;
        }
        spec.conversion = *p;
        // At the end of the format p stays on the null, so that the loop ends; the default case
        // then copies the unfinished conversion.
        if (*p != 0)
            ++p;
        switch (spec.conversion) {
        case L'd':
        case L'i': {
            const long long v = TruncateSigned(args.Signed(spec.length), spec.length);
            // PrintNumber has already applied width and flags, so an empty Spec keeps EmitField
            // from padding again. The modifier is ll because v is a long long by now, whatever the
            // format said.
            EmitField(out, Spec{}, PrintNumber(spec, "ll", 'd', v), false);
            break;
        }
        case L'u':
        case L'x':
        case L'X':
        case L'o': {
            const unsigned long long v = TruncateUnsigned(args.Unsigned(spec.length), spec.length);
            EmitField(out, Spec{}, PrintNumber(spec, "ll", static_cast<char>(spec.conversion), v), false);
            break;
        }
        case L'e':
        case L'E':
        case L'f':
        case L'F':
        case L'g':
        case L'G':
        case L'a':
        case L'A': {
            const double v = args.Floating(spec.length);
            EmitField(out, Spec{}, PrintNumber(spec, "", static_cast<char>(spec.conversion), v), false);
            break;
        }
        case L's':
        case L'S':
            EmitString(out, spec, args);
            break;
        case L'c':
        case L'C':
            EmitChar(out, spec, args);
            break;
        case L'p':
            EmitPointer(out, spec, args);
            break;
        case L'n':
            // Writing through an argument is not supported; the argument is skipped.
            args.Pointer();
            break;
        // Arguments taken for a star in width or precision stay used up.
        default:
            // Not a conversion: keep the text as written.
            out.append(start, static_cast<std::size_t>(p - start));
            break;
        }
    }
    return out;
}

} // namespace

std::wstring Format(const wchar_t* format, const FormatArg* args, std::size_t count)
{
    ListSource source(args, count);
    return Run(format, source);
}

std::wstring FormatV(const wchar_t* format, va_list args)
{
    // Lives through the whole run, so that its copy of the list is ended only after the last
    // argument is read.
    VaSource source(args);
    return Run(format, source);
}

// Copies formatted text into a fixed buffer and returns its length, or -1 if it does not fit. The
// two modes differ in what a full buffer looks like, so callers must know which one they asked
// for.
int CopyFormatted(wchar_t* buffer, std::size_t count, const std::wstring& text, bool truncate)
{
    const std::size_t n = text.size();
    // The result is an int, so a longer text could not be reported.
    if (n > static_cast<std::size_t>(INT_MAX))
        return -1;
    if (truncate) {
        if (buffer == nullptr)
            return count == 0 ? static_cast<int>(n) : -1; // a size query
        const std::size_t copied = std::min(n, count);
        std::wmemcpy(buffer, text.data(), copied);
        // The null is written only if there is room. For hello, a count of 5 fills the buffer
        // without a null and returns 5, while a count of 4 leaves hell without a null and returns
        // -1.
        if (n < count)
            buffer[n] = 0;
        return n <= count ? static_cast<int>(n) : -1;
    }
    if (buffer == nullptr || count == 0)
        return -1;
    // Here the null must fit as well: hello with a count of 5 leaves an empty string and returns
    // -1, and a count of 6 returns 5.
    if (n + 1 > count) {
        buffer[0] = 0;
        return -1;
    }
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

} // namespace platform::wfmt
