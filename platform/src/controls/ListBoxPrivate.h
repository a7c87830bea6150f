#pragma once
// Private messages between a combo box and its drop-down list.

#include <platform/messages.h>

// To the combo box from its list: the mouse came up over the list (wParam TRUE: choose the item under
// it) or went down outside it (wParam FALSE: cancel).
#define CBX_LISTDONE (WM_USER + 0x7E01)
