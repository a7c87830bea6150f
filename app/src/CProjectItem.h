#pragma once
// One tab of a project tab strip, or one of the strip's four scroll buttons.

#include <afx/CRect.h>
#include <platform/CString.h>
#include <platform/wintypes.h>

class DOZ_ZevereBasicObject;

// Item flags.
constexpr DWORD PROJECTITEM_DISABLED = 1;
constexpr DWORD PROJECTITEM_HOT = 2;
constexpr DWORD PROJECTITEM_CURRENT = 4;
constexpr DWORD PROJECTITEM_SHOWN = 8;
constexpr DWORD PROJECTITEM_COMPLETE = 16;

class CProjectItem
{
public:
    int m_nImage = -1; // index into the strip's image list, -1 none
    CString m_strId;   // a template object's id, or the name of a scroll button
    DWORD m_dwFlags = PROJECTITEM_SHOWN;
    CString m_strName;                          // the text on the tab
    HWND m_hWnd = nullptr;                      // the window that belongs to the tab, or null
    DOZ_ZevereBasicObject* m_pObject = nullptr; // not owned
    CRect m_rect;                               // view client coordinates, set by the layout

    bool Has(DWORD bits) const { return (m_dwFlags & bits) != 0; }
};
