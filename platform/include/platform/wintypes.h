/*
 * Gives the rest of the code the Windows data model on whatever host compiles it, in layers that
 * each use the one before: scalar names, then pointers and handles, then plain records, then
 * macros. The macros pack two halves into one message parameter or colour and take them out again,
 * so the packing and unpacking macros must agree on bit positions. Message parameters are as wide
 * as a pointer, while the packed values fill their low 32 bits. The assertions stop the build if a
 * basic type or record changes size.
 */
#pragma once
// The platform's fixed-width types, handles and value records. LONG and DWORD stay 32 bits on a
// 64-bit machine because file formats and message parameters depend on it.

#include <cstddef>
#include <cstdint>

typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef wchar_t WCHAR;
typedef wchar_t TCHAR;
// A 32-bit integer, not bool: it can hold values other than 0 and 1, so test it against FALSE or
// for non-zero, not for equality with TRUE.
typedef std::int32_t BOOL;
typedef BYTE BOOLEAN;
typedef float FLOAT;
typedef double DOUBLE;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef long long __int64;
typedef unsigned long long DWORD64;
// The types from here to LRESULT follow the pointer width, so a message parameter or result can
// carry a pointer. Storing one in a LONG or DWORD would cut off its upper half on a 64-bit
// machine.
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR SSIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
// Signed, because success and failure are told apart by the sign alone.
typedef LONG HRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef DWORD LCID;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPTSTR;
typedef const wchar_t* LPCTSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef _T
// Text is wide throughout. The L is pasted onto the argument as written, so the argument has to be
// a literal: a macro name would be pasted unexpanded.
#define _T(x) L##x
#define _TEXT(x) L##x
#define TEXT(x) L##x
#endif

// Handles are opaque pointers to distinct incomplete types, so that they do not mix by accident.
#define QUILTRA_DECLARE_HANDLE(name) \
    struct name##__;                  \
    typedef struct name##__* name
// Being void*, it accepts the typed handles below without a cast, but turning it back into one of
// them needs a cast.
typedef void* HANDLE;
QUILTRA_DECLARE_HANDLE(HWND);
QUILTRA_DECLARE_HANDLE(HINSTANCE);
QUILTRA_DECLARE_HANDLE(HKEY);
QUILTRA_DECLARE_HANDLE(HDC);
QUILTRA_DECLARE_HANDLE(HGDIOBJ);
QUILTRA_DECLARE_HANDLE(HPEN);
QUILTRA_DECLARE_HANDLE(HBRUSH);
QUILTRA_DECLARE_HANDLE(HFONT);
QUILTRA_DECLARE_HANDLE(HBITMAP);
QUILTRA_DECLARE_HANDLE(HRGN);
QUILTRA_DECLARE_HANDLE(HPALETTE);
QUILTRA_DECLARE_HANDLE(HICON);
QUILTRA_DECLARE_HANDLE(HMENU);
QUILTRA_DECLARE_HANDLE(HACCEL);
QUILTRA_DECLARE_HANDLE(HRSRC);
QUILTRA_DECLARE_HANDLE(HIMAGELIST);
QUILTRA_DECLARE_HANDLE(HDROP);
QUILTRA_DECLARE_HANDLE(HENHMETAFILE);
QUILTRA_DECLARE_HANDLE(HMETAFILE);
QUILTRA_DECLARE_HANDLE(HMONITOR);
// The same type as HICON, so the compiler accepts either where the other is expected; HMODULE and
// HINSTANCE are paired in the same way.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;

// All bits set, hence not null: a test for null does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
struct POINTL {
    LONG x;
    LONG y;
};
// Coordinates of 16 bits, the size of the halves packed into an LPARAM.
struct POINTS {
    SHORT x;
    SHORT y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;
// By Windows convention right and bottom lie just outside the area, so the width is right - left:
// 10 to 30 is 20 wide.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// One 64-bit count split in halves. The record is aligned for a DWORD, so join the halves by
// shifting rather than by casting its address to a 64-bit pointer.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

static_assert(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(WORD) == 2 && sizeof(BYTE) == 1);
static_assert(sizeof(LONGLONG) == 8 && sizeof(ULONGLONG) == 8);
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);

// Word and colour helpers.
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
// Each half is cut to 16 bits before joining, so a negative low half cannot spill into the high
// one: MAKELONG(-2, 5) is 0x0005FFFE.
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// The step through DWORD keeps the upper 32 bits zero on a 64-bit machine. Widening the signed
// LONG directly would fill them with ones whenever the high half is 0x8000 or more.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// The cast to short brings the sign back: a low word of 0xFFFE gives -2, where LOWORD alone would
// give 65534. Coordinates left of or above the origin depend on this.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// COLORREF: red in the lowest byte, then green, then blue.
#define RGB(r, g, b) \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
// RGB(18, 52, 86) is 0x00563412; its low word 0x3412 shifted down by 8 leaves 0x34, which is 52.
#define GetGValue(rgb) (LOBYTE(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_FAIL (static_cast<HRESULT>(0x80004005L))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057L))
#define E_OUTOFMEMORY (static_cast<HRESULT>(0x8007000EL))
// S_FALSE is 1 and so counts as success; code that must tell it from S_OK has to compare the value
// itself.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L
