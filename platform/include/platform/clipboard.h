#pragma once
// The clipboard, shared with other programs through the window system's clipboard; the global memory
// handles that carry its data are declared in memory.h.
//
// Text travels as plain text; a format registered by name travels under the MIME type
// "application/x-quiltra-format." followed by the name (percent-encoded), so that programs that
// register the same name exchange its bytes. CF_TEXT (Windows-1252) and CF_UNICODETEXT are made from
// each other when only one was set.

#include <platform/memory.h>
#include <platform/wintypes.h>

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
