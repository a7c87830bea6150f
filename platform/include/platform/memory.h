#pragma once
// Global and local memory handles: blocks with a size and a lock count, known by a table of live
// blocks so that a stale handle is refused rather than followed. Local memory shares the global
// blocks: a local handle is a global one (LocalSize and GlobalSize agree on it), as on the 32-bit
// platform, where the two heaps are one.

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

// ---- Local memory ----------------------------------------------------------------------------------------

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_VALID_FLAGS 0x0F72
#define LMEM_INVALID_HANDLE 0x8000
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND (LMEM_MOVEABLE)
#define NONZEROLPTR (LMEM_FIXED)

// As their global counterparts, on the same blocks. LocalFlags gives the lock count and
// LMEM_DISCARDABLE, or LMEM_INVALID_HANDLE.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
LPVOID LocalLock(HLOCAL memory);
BOOL LocalUnlock(HLOCAL memory);
SIZE_T LocalSize(HLOCAL memory);
HLOCAL LocalFree(HLOCAL memory);
HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags);
HLOCAL LocalHandle(LPCVOID pointer);
UINT LocalFlags(HLOCAL memory);
