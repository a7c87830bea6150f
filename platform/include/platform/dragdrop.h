#pragma once
// Files dropped onto a window: a window that accepts files (WS_EX_ACCEPTFILES, set by DragAcceptFiles)
// gets WM_DROPFILES posted with an HDROP when files from another program are dropped on it or on a child
// that neither accepts them itself nor is a drop target (oledragdrop.h). The receiver reads the drop and
// frees it with DragFinish.

#include <platform/wintypes.h>

// The block behind an HDROP, and the data of CF_HDROP: this header, then from pFiles on the names, each
// terminated, and an empty name. pt is in client coordinates of the receiver (fNC: outside its client
// area); fWide: the names are wide text.
struct DROPFILES
{
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};
typedef DROPFILES* LPDROPFILES;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF gives the number of files; a null buffer the length of file `index` (characters,
// without the terminator); otherwise the characters copied.
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT maxCount);
// The drop point in client coordinates of the window that got WM_DROPFILES; FALSE when it fell outside
// the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);
