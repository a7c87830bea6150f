// Which built-in style each character of a token takes, for the editor's style commands and for the
// styles of characters typed in.

#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqOperatorDictionary.h>
#include <eqlib/EqlibStartup.h>

#include <cwctype>

namespace {

long StyleOf(wchar_t c, const std::wstring& tag, size_t letters)
{
    if (tag == L"mtext" || tag == L"ms")
        return EQ_STYLE_TEXT;
    if (c >= L'0' && c <= L'9')
        return EQ_STYLE_NUMBER;
    if (c >= 0x391 && c <= 0x3A9)
        return EQ_STYLE_GREEK_CAPITAL;
    if (c >= 0x3B1 && c <= 0x3D6)
        return EQ_STYLE_GREEK;
    if (std::iswalpha(c))
        return letters > 1 ? EQ_STYLE_FUNCTION : EQ_STYLE_VARIABLE;
    if (c == L'.' || c == L',')
        return tag == L"mn" ? EQ_STYLE_NUMBER : EQ_STYLE_SYMBOL;
    return EQ_STYLE_SYMBOL;
}

} // namespace

std::vector<std::pair<std::wstring, long>> Eqlib_SplitStyles(const wchar_t* tag, const wchar_t* text,
                                                             long style, const EqAttributeList*)
{
    std::vector<std::pair<std::wstring, long>> runs;
    // The operator dictionary is the table the symbols are told by; make sure it is ready.
    (void)getOperatorEntryByName(L"+", EQ_FORM_INFIX);
    if (!text || !*text)
        return runs;
    const std::wstring t(tag ? tag : L"");
    const std::wstring s(text);
    size_t letters = 0;
    for (wchar_t c : s)
        if (std::iswalpha(c) && !(c >= 0x391 && c <= 0x3D6))
            ++letters;
    std::wstring run;
    long current = -2;
    for (wchar_t c : s) {
        const long k = style >= 0 ? style : StyleOf(c, t, letters);
        if (k != current && !run.empty()) {
            runs.emplace_back(run, current);
            run.clear();
        }
        current = k;
        run.push_back(c);
    }
    if (!run.empty())
        runs.emplace_back(run, current);
    return runs;
}
