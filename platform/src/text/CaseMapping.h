#pragma once
// Upper and lower case by the Unicode simple case mapping, the same for every user locale.

namespace platform::text {

wchar_t ToUpper(wchar_t ch);
wchar_t ToLower(wchar_t ch);
bool IsBlank(wchar_t ch);

} // namespace platform::text
