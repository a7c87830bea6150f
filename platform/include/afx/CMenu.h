#pragma once
// CMenu: the framework's wrapper of a menu handle, with its handle map and the owner-draw hooks.
//
// A CMenu owns the menu it holds: its destructor destroys it (DestroyMenu, with its pop-ups), unless
// Detach took the handle back first. FromHandle returns the permanent CMenu that Attach (or a Create or
// Load call) registered for a handle, else a temporary one of the calling thread, freed by
// DeleteTempMap, which never destroys its menu. FromHandlePermanent finds permanent CMenus only: it is
// how a window's owner-draw dispatch finds the CMenu whose MeasureItem and DrawItem to call.

#include <afx/CObject.h>
#include <platform/CString.h>
#include <platform/menus.h>

class CBitmap;

class CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)
public:
    HMENU m_hMenu = nullptr;

    CMenu() = default;
    ~CMenu() override;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    BOOL operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }
    BOOL operator!=(const CMenu& menu) const { return m_hMenu != menu.m_hMenu; }

    // The permanent CMenu of the handle, else a temporary one. Null for a null handle.
    static CMenu* FromHandle(HMENU hMenu);
    // The permanent CMenu of the handle, or null when there is none.
    static CMenu* FromHandlePermanent(HMENU hMenu);
    // Frees the calling thread's temporary CMenus (their menus stay).
    static void DeleteTempMap();

    // Takes ownership of the menu. FALSE for a null handle or when this CMenu already holds one.
    BOOL Attach(HMENU hMenu);
    // Gives the handle back without destroying the menu.
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // The menu resource, found through the framework's resource chain (AfxFindResourceHandle).
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenuIndirect(const void* lpMenuTemplate);
    BOOL DestroyMenu();

    // ---- Items ---------------------------------------------------------------------------------------

    // DeleteMenu destroys an item's pop-up; RemoveMenu leaves it alive (and its CMenu, if any, valid).
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // Text items (MF_STRING), separators, owner-drawn items (lpszNewItem is then the item data) and
    // pop-ups (nIDNewItem is then the HMENU); the CBitmap forms make MF_BITMAP items.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) const;
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                            const CBitmap* pBmpChecked);

    // ---- Queries -------------------------------------------------------------------------------------

    // The pop-up at the position as its CMenu (permanent when it has one, else temporary), or null.
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuItemCount() const;
    // (UINT)-1 for a pop-up item or a bad position.
    UINT GetMenuItemID(int nPos) const;
    // The MF_ state bits, with the item count in the high byte for a pop-up; (UINT)-1 when missing.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // The item's text; the length copied (without the terminator), 0 when missing.
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

    // ---- States --------------------------------------------------------------------------------------

    // The previous check state (MF_CHECKED or MF_UNCHECKED), (UINT)-1 for a missing item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    // The previous state (MF_ENABLED, or MF_GRAYED / MF_DISABLED bits), (UINT)-1 for a missing item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // (UINT)-1 removes the default item.
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    // (UINT)-1 when there is none.
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;

    // ---- Tracking ------------------------------------------------------------------------------------

    // Runs the menu loop for this pop-up at the screen point, owned by hWndOwner. With TPM_RETURNCMD
    // the result is the chosen command (0 for none); otherwise TRUE when the menu could be shown, and
    // the chosen command is posted to the owner as WM_COMMAND.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, HWND hWndOwner, LPCRECT lpRect = nullptr);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, HWND hWndOwner, LPTPMPARAMS lptpm);

    // ---- Owner drawing -------------------------------------------------------------------------------

    // Called for this menu's MF_OWNERDRAW items by the owner window's dispatch; both do nothing here.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
};
