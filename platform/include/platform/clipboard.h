#pragma once
// The clipboard, shared with other programs through the window system's clipboard, and the global
// memory handles that carry its data.
//
// Text travels as plain text; a format registered by name travels under the MIME type
// "application/x-quiltra-format." followed by the name (percent-encoded), so that programs that
// register the same name exchange its bytes. CF_TEXT (Windows-1252) and CF_UNICODETEXT are made from
// each other when only one was set.

#include <platform/wintypes.h>

// ---- Global memory ---------------------------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A handle and the pointer GlobalLock gives are the same address (GlobalReAlloc may give a new block).
// Null on failure.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null when the handle is not a live block (and the last error is ERROR_INVALID_HANDLE).
LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked; FALSE (error NO_ERROR) when the last lock went.
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
// Null on success; the handle itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL memory);
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
HGLOBAL GlobalHandle(LPCVOID pointer);
UINT GlobalFlags(HGLOBAL memory);

// ---- Formats ---------------------------------------------------------------------------------------------

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17

// Registered formats get numbers from 0xC000; the same name (case ignored) gives the same number.
UINT RegisterClipboardFormat(LPCWSTR name);
int GetClipboardFormatName(UINT format, LPWSTR buffer, int maxCount);

// ---- The clipboard ---------------------------------------------------------------------------------------

// One window at a time has the clipboard open; FALSE when another one has.
BOOL OpenClipboard(HWND owner);
// Publishes what was set since EmptyClipboard to the window system's clipboard.
BOOL CloseClipboard();
// Frees the data, makes the opening window the owner (the old owner gets WM_DESTROYCLIPBOARD).
BOOL EmptyClipboard();
// The clipboard takes the global block (the caller must not free it). A null block promises the
// format: GetClipboardData then asks the owner for it with WM_RENDERFORMAT. Only while open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The data of the format, owned by the clipboard (valid until it changes); null when absent or when the
// clipboard is not open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The formats in order: 0 starts, 0 at the end.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
