#pragma once
// Number forms of the template dump, as printf writes them in the C locale, whatever the process
// locale is.

#include <string>

namespace ZevereDump {

// "%ld"
std::wstring decimal(long value);
// "%2ld": at least two characters, blanks in front.
std::wstring decimal2(long value);
// "%f": six digits after a full stop.
std::wstring fixed6(double value);
// "0x%x"
std::wstring hex(unsigned long value);
// A double's integral part as a 32-bit number, as the dump's whole-number fields show it.
long integralPart(double value);

// "<label><value>\r\n"
void line(std::wstring& out, const wchar_t* label, const std::wstring& value);

} // namespace ZevereDump
