#pragma once
// The number syntax of the kernel's conversions (_qatol, _qatof and the XML attributes).

namespace qkernel::util {

// Blanks around, an optional sign, decimal digits; within the 32-bit range of the platform's long.
bool ParseWholeNumber(const wchar_t* text, long& value);
// Blanks around, an optional sign, digits with an optional fraction (at least one digit in all), an
// optional exponent; finite. Always a full stop as decimal mark.
bool ParseRealNumber(const wchar_t* text, double& value);

} // namespace qkernel::util
