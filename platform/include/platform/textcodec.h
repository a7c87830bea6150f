#pragma once
// Conversions between wide text (wchar_t, one code point per unit here) and the byte encodings that
// leave the process: the 8-bit code page (Windows-1252, fixed), UTF-16 and UTF-8.

#include <platform/wintypes.h>

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

namespace platform {

// Windows-1252. Every byte decodes; characters the code page lacks encode as '?'.
std::string AnsiFromWide(std::wstring_view text);
std::wstring WideFromAnsi(std::string_view bytes);

// UTF-16: characters above U+FFFF become surrogate pairs; an unpaired surrogate decodes to U+FFFD.
std::u16string Utf16FromWide(std::wstring_view text);
std::wstring WideFromUtf16(std::u16string_view text);

// UTF-16 as little-endian bytes, as documents and archives store it. A trailing odd byte decodes to
// U+FFFD.
std::string Utf16LEBytesFromWide(std::wstring_view text);
std::wstring WideFromUtf16LEBytes(std::string_view bytes);

// UTF-8 for the operating system and Qt. Malformed input decodes to U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view bytes);

} // namespace platform

// The platform calls. Code pages: CP_ACP, CP_THREAD_ACP and 1252 mean Windows-1252; CP_UTF8.
// A zero output size asks for the size needed; a source length of -1 means zero-terminated and the
// terminator is converted and counted. Failure returns 0 and sets the last error.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, LPWSTR wideChar,
                        int cchWideChar);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCSTR defaultChar, LPBOOL usedDefaultChar);
