#pragma once
// Number parsing and file-text helpers.

#include <platform/CString.h>
#include <platform/wintypes.h>

#include <cstddef>
#include <string>

// A decimal number, optionally signed, with an optional fraction and exponent ("12", "-3.5", ".5",
// "1e-3"); blanks around it are allowed. The C locale always: a decimal comma is no number. Gives -1
// for an empty text, a null pointer, any other text, and a value outside the range of a double.
double _qatof(const wchar_t* text);
// A whole decimal number within -2147483648 .. 2147483647, optionally signed, blanks around it allowed;
// -1 for anything else (fractions, exponents, hexadecimal and empty texts included).
long _qatol(const wchar_t* text);

// File bytes to text: UTF-16LE after the signature FF FE (the signature is not part of the text; an odd
// last byte gives U+FFFD), otherwise the 8-bit code page (Windows-1252), every byte. Gives 1 for
// UTF-16, 0 for the code page, -1 for null data with a size (the text is then empty).
int data_to_str(const void* data, std::size_t size, CString& text);
int data_to_str(const void* data, std::size_t size, std::wstring& text);

// The UTF-16 little-endian signature, the two bytes FF FE.
#define QK_UTF16_SIGN_LENGTH 2
const BYTE* get_utf16_sign();
