#pragma once
// The record a window fills when asked which tool sits under a point. Kept minimal and guarded, so that
// the tool-tip control's own header may define the same names first.

#include <platform/wintypes.h>

#ifndef TTF_IDISHWND
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTF_NOTBUTTON 0x80000000

typedef struct tagTOOLINFOW
{
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
} TTTOOLINFOW, TOOLINFOW, TOOLINFO, *LPTOOLINFOW, *LPTOOLINFO;
#endif
