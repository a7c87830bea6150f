// Owner-drawn menu items reach the CMenu object of their menu.
#include "ThreadState.h"

#include <afx/CMenu.h>
#include <afx/CWnd.h>

namespace {

// The first pop-up below hMenu (itself included) that holds the item and has an object.
CMenu* FindOwner(HMENU hMenu, UINT itemID, int depth = 0)
{
    if (!hMenu || depth > 8)
        return nullptr;
    int n = ::GetMenuItemCount(hMenu);
    bool holds = false;
    for (int i = 0; i < n; ++i) {
        if (::GetMenuItemID(hMenu, i) == itemID)
            holds = true;
    }
    if (holds) {
        if (CMenu* p = CMenu::FromHandlePermanent(hMenu))
            return p;
    }
    for (int i = 0; i < n; ++i) {
        if (CMenu* p = FindOwner(::GetSubMenu(hMenu, i), itemID, depth + 1))
            return p;
    }
    return nullptr;
}

} // namespace

BOOL AfxDispatchMenuDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // A menu item's record carries its menu in place of a window.
    CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
    if (!pMenu)
        return FALSE;
    pMenu->DrawItem(lpDrawItemStruct);
    return TRUE;
}

BOOL AfxDispatchMenuMeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Measuring names only the item: its menu is the pop-up opening now, or one in the window's menu.
    auto& st = platform::afx::CurrentThreadState();
    CMenu* pMenu = FindOwner(st.hMenuLastPopup, lpMeasureItemStruct->itemID);
    if (!pMenu && st.lastSentMsg.hwnd)
        pMenu = FindOwner(::GetMenu(st.lastSentMsg.hwnd), lpMeasureItemStruct->itemID);
    if (!pMenu)
        return FALSE;
    pMenu->MeasureItem(lpMeasureItemStruct);
    return TRUE;
}
