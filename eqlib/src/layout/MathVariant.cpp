/*
 * Replaces letters and digits by their styled code points, working from two constant tables.
 * ApplyMathVariant finds the row of the requested variant, and Map then converts the text one
 * character at a time, trying the exceptions first and the offset into a contiguous alphabet after
 * that. A character that no rule covers comes back unchanged, so mixed text passes through with
 * just its letters and digits styled.
 */
#include "layout/MathVariant.h"

namespace eqlayout {

namespace {

// Start codes of one variant's alphabets. Each row has both Latin cases, so Map tests just the
// digit and Greek starts for 0.
struct VariantTable
{
    const wchar_t* name;
    char32_t upper;  // A
    char32_t lower;  // a
    char32_t digit;  // 0, 0 when none
    char32_t gupper; // Greek capital alpha, 0 when none
    char32_t glower; // Greek small alpha
};

const VariantTable kTables[] = {
    {L"bold", 0x1D400, 0x1D41A, 0x1D7CE, 0x1D6A8, 0x1D6C2},
    {L"italic", 0x1D434, 0x1D44E, 0, 0x1D6E2, 0x1D6FC},
    {L"bold-italic", 0x1D468, 0x1D482, 0, 0x1D71C, 0x1D736},
    {L"script", 0x1D49C, 0x1D4B6, 0, 0, 0},
    {L"bold-script", 0x1D4D0, 0x1D4EA, 0, 0, 0},
    {L"fraktur", 0x1D504, 0x1D51E, 0, 0, 0},
    {L"double-struck", 0x1D538, 0x1D552, 0x1D7D8, 0, 0},
    {L"bold-fraktur", 0x1D56C, 0x1D586, 0, 0, 0},
    {L"sans-serif", 0x1D5A0, 0x1D5BA, 0x1D7E2, 0, 0},
    {L"bold-sans-serif", 0x1D5D4, 0x1D5EE, 0x1D7EC, 0x1D756, 0x1D770},
    {L"sans-serif-italic", 0x1D608, 0x1D622, 0, 0, 0},
    {L"sans-serif-bold-italic", 0x1D63C, 0x1D656, 0, 0x1D790, 0x1D7AA},
    {L"monospace", 0x1D670, 0x1D68A, 0x1D7F6, 0, 0},
};

// Letters that Unicode had encoded before the block; the block leaves holes for them.
struct Hole
{
    const wchar_t* variant;
    wchar_t letter;
    char32_t code;
};

const Hole kHoles[] = {
    {L"italic", L'h', 0x210E},        {L"script", L'B', 0x212C},        {L"script", L'E', 0x2130},
    {L"script", L'F', 0x2131},        {L"script", L'H', 0x210B},        {L"script", L'I', 0x2110},
    {L"script", L'L', 0x2112},        {L"script", L'M', 0x2133},        {L"script", L'R', 0x211B},
    {L"script", L'e', 0x212F},        {L"script", L'g', 0x210A},        {L"script", L'o', 0x2134},
    {L"fraktur", L'C', 0x212D},       {L"fraktur", L'H', 0x210C},       {L"fraktur", L'I', 0x2111},
    {L"fraktur", L'R', 0x211C},       {L"fraktur", L'Z', 0x2128},       {L"double-struck", L'C', 0x2102},
    {L"double-struck", L'H', 0x210D}, {L"double-struck", L'N', 0x2115}, {L"double-struck", L'P', 0x2119},
    {L"double-struck", L'Q', 0x211A}, {L"double-struck", L'R', 0x211D}, {L"double-struck", L'Z', 0x2124},
};

char32_t Map(const VariantTable& t, wchar_t c)
{
    // The exceptions must come before the offsets: italic h would otherwise become 0x1D44E + 7 =
    // 0x1D455, which is unassigned, instead of 0x210E.
    for (const Hole& h : kHoles)
        if (h.letter == c && t.name == std::wstring_view(h.variant))
            return h.code;
    if (c >= L'A' && c <= L'Z')
        return t.upper + (c - L'A');
    if (c >= L'a' && c <= L'z')
        return t.lower + (c - L'a');
    if (c >= L'0' && c <= L'9' && t.digit)
        return t.digit + (c - L'0');
    // Unicode has no capital at 0x3A2, but the styled alphabet keeps its place, so later letters
    // need no correction: bold capital sigma, 0x3A3, gives 0x1D6A8 + 0x12 = 0x1D6BA.
    if (c >= 0x391 && c <= 0x3A9 && t.gupper && c != 0x3A2)
        return t.gupper + (c - 0x391);
    if (c >= 0x3B1 && c <= 0x3C9 && t.glower)
        return t.glower + (c - 0x3B1);
    // Dotless i and j have styled forms in italic alone, outside the alphabets' runs.
    if (t.name == std::wstring_view(L"italic")) {
        if (c == 0x131)
            return 0x1D6A4;
        if (c == 0x237)
            return 0x1D6A5;
    }
    return c;
}

} // namespace

std::wstring ApplyMathVariant(std::wstring text, const std::wstring& variant)
{
    if (variant.empty() || variant == L"normal")
        return text;
    // Names must match exactly, case included.
    for (const VariantTable& t : kTables)
        if (variant == t.name) {
            for (wchar_t& c : text)
                c = static_cast<wchar_t>(Map(t, c));
            return text;
        }
    return text;
}

} // namespace eqlayout
