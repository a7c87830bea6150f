#pragma once
// Start-up of the library: where its settings live, the program's folders, the saved option words,
// and the tables it prepares.

#include <eqlib/EqAttributeList.h>

#include <platform/CString.h>
#include <platform/wintypes.h>

#include <string>
#include <utility>
#include <vector>

// The settings are kept under HKEY_CURRENT_USER, key company\product\version\Equarion.
void Eqlib_SetRegInfo(const wchar_t* company, const wchar_t* product, const wchar_t* version);
CString Eqlib_GetRegKey();

// The application folder, ending with a separator: the folder above the program's bin folder (the
// program's own folder when that is not named bin). Data files are found by appending relative
// paths to it.
CString Eqlib_GetAppDir();
// The folder of the palette pictures, ending with a backslash.
CString Eqlib_GetImagesPath();

// The four saved option words (read with their defaults when nothing was saved).
DWORD Eqlib_GetTimes2Times();
void Eqlib_SetTimes2Times(DWORD value);
DWORD Eqlib_GetTranslator();
void Eqlib_SetTranslator(DWORD value);
DWORD Eqlib_GetOptionsValue();
void Eqlib_SetOptionsValue(DWORD value);
DWORD Eqlib_GetCheck4Updates();
void Eqlib_SetCheck4Updates(DWORD value);

// Splits the text of a token into runs of characters that take one style each (the built-in style
// indexes of the storage): letters of a one-letter identifier are variables, several letters a
// function name, Greek letters Greek, digits numbers, operators symbols, mtext text. runs and styles
// are filled in step; style, when not -1, gives every run that style. Gives the number of runs (0
// for an empty text: the call then only prepares the tables).
// The runs of a text, each with its style.
std::vector<std::pair<std::wstring, long>> Eqlib_SplitStyles(const wchar_t* tag, const wchar_t* text,
                                                             long style, const EqAttributeList* attributes);

// Any array of texts (std::wstring, CString) and of numbers (long, int, ...) will do.
template <class Text, class Number>
long getMathMLChar2Style(std::vector<Text>& runs, std::vector<Number>& styles, const wchar_t* tag,
                         const wchar_t* text, long style, const EqAttributeList* attributes)
{
    const auto split = Eqlib_SplitStyles(tag, text, style, attributes);
    for (const auto& [run, runStyle] : split) {
        runs.push_back(Text(run.c_str()));
        styles.push_back(static_cast<Number>(runStyle));
    }
    return static_cast<long>(split.size());
}
