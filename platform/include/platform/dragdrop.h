#pragma once
// Files dropped onto a window: a window that accepts files (WS_EX_ACCEPTFILES, set by DragAcceptFiles)
// gets WM_DROPFILES posted with an HDROP when files from another program are dropped on it or on a child
// that does not accept them itself. The receiver reads the drop and frees it with DragFinish.

#include <platform/wintypes.h>

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF gives the number of files; a null buffer the length of file `index` (characters,
// without the terminator); otherwise the characters copied.
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT maxCount);
// The drop point in client coordinates of the window that got WM_DROPFILES; FALSE when it fell outside
// the client area.
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);
