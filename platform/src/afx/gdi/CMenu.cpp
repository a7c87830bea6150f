// CMenu: the menu calls of the window layer and the menu handle map.

#include "HandleMap.h"

#include <afx/CBitmap.h>
#include <afx/CMenu.h>
#include <platform/resources.h>

#include <vector>

using platform::afx::HandleMap;

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// Clears the handle so that the wrapper's destructor does not destroy a menu it never owned.
void ReleaseTemporary(CMenu* menu)
{
    menu->m_hMenu = nullptr;
}

// One map per thread; with create false a thread that has none yet gets null, which the lookup and
// cleanup callers check for.
HandleMap<CMenu>* Map(bool create)
{
    return platform::afx::ThreadHandleMap<CMenu, &ReleaseTemporary>(create);
}

CMenu* MakeTemporary(const void* handle)
{
    auto* menu = new CMenu;
    // Written straight to the field, since Attach would register the wrapper as permanent.
    menu->m_hMenu = static_cast<HMENU>(const_cast<void*>(handle));
    return menu;
}

// A bitmap item carries its bitmap where a text item carries its text.
LPCTSTR BitmapItem(const CBitmap* pBmp)
{
    // The handle travels in the text parameter and is not a string; MF_BITMAP tells the menu call
    // how to read it.
    return reinterpret_cast<LPCTSTR>(pBmp ? pBmp->m_hObject : nullptr);
}

// Null stands for no bitmap, which SetMenuItemBitmaps accepts for either state.
HBITMAP BitmapOf(const CBitmap* pBmp)
{
    return pBmp ? static_cast<HBITMAP>(*pBmp) : nullptr;
}

} // namespace

// Destroys the menu still attached, submenus included. A menu handed to a window, which destroys
// it itself, should be detached first.
CMenu::~CMenu()
{
    DestroyMenu();
}

// May return a temporary wrapper, so the pointer should not be stored past the next DeleteTempMap.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    HandleMap<CMenu>* map = Map(true);
    return map ? map->FromHandle(hMenu, MakeTemporary) : nullptr;
}

// Gives null rather than a temporary when no CMenu on this thread is attached to the handle.
CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    HandleMap<CMenu>* map = Map(false);
    return map && hMenu ? map->LookupPermanent(hMenu) : nullptr;
}

void CMenu::DeleteTempMap()
{
    if (HandleMap<CMenu>* map = Map(false)) {
        map->DeleteTemporary();
    }
}

// Takes ownership and registers the wrapper. A second Attach without a Detach between fails and
// keeps the first menu.
BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu || m_hMenu) {
        return FALSE;
    }
    m_hMenu = hMenu;
    if (HandleMap<CMenu>* map = Map(true)) {
        map->SetPermanent(hMenu, this);
    }
    return TRUE;
}

// After this the caller owns the menu and the wrapper can be used for another one. On an empty
// wrapper it returns null.
HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu) {
        if (HandleMap<CMenu>* map = Map(false)) {
            map->RemovePermanent(hMenu, this);
        }
    }
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    // Tested before the system call so that a refused attach cannot strand a new menu.
    if (m_hMenu) {
        return FALSE;
    }
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu) {
        return FALSE;
    }
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    if (m_hMenu || !lpszResourceName) {
        return FALSE;
    }
    // Searches for the module that contains this menu, which need not be the executable.
    HINSTANCE instance = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenu(instance, lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    // Turns the number into a resource name pointer; an ID of 0 becomes null and is refused by the
    // string overload.
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    if (m_hMenu) {
        return FALSE;
    }
    return Attach(::LoadMenuIndirect(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) {
        return FALSE;
    }
    // The map entry goes before the menu does, so a reused handle value cannot lead back to this
    // wrapper.
    return ::DestroyMenu(Detach());
}

// Also destroys a submenu the item opens, so wrappers holding that submenu's handle become stale.
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

// Unlike DeleteMenu, this leaves the item's submenu alive; the caller has to keep its handle and
// destroy it or attach it elsewhere.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

// With MF_POPUP in nFlags, nIDNewItem is a submenu handle instead of a command ID, and the submenu
// is then destroyed along with this menu.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    // The flag is added here, so callers need not pass it. The menu stores the bitmap handle
    // without owning it, so the bitmap has to outlive the item.
    return ::AppendMenu(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, BitmapItem(pBmp));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, BitmapItem(pBmp));
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    // Replaces the whole item, so state not repeated in nFlags is lost; a submenu that the old
    // item opened is destroyed.
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, BitmapItem(pBmp));
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    // The system call takes fByPos before the structure, the reverse of this method's order.
    return ::InsertMenuItem(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) const
{
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

// With both bitmaps null the item returns to the standard check mark. The bitmaps stay the
// caller's and have to live as long as the item uses them.
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                               const CBitmap* pBmpChecked)
{
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, BitmapOf(pBmpUnchecked), BitmapOf(pBmpChecked));
}

// The parent still owns the submenu; the wrapper comes through the handle map, so the limits of
// FromHandle apply to it.
CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Emptied up front, so a missing item or one without text leaves an empty string instead of
    // old content.
    rString.Empty();
    // A null buffer makes the call report the length without the terminator.
    const int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0) {
        return 0;
    }
    // One extra element holds the terminator: a text of 5 characters needs a buffer of 6.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetMenuString(m_hMenu, nIDItem, buffer.data(), length + 1, nFlags);
    // Uses the count actually copied, so the terminator does not become part of the string.
    rString.SetString(buffer.data(), copied);
    return copied;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    // Returns the previous check state; for a missing item the -1 becomes 0xFFFFFFFF, so test for
    // that value and not for a negative one.
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // As with CheckMenuItem, the previous state comes back, or 0xFFFFFFFF if there is no such
    // item.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

// Passing -1 as uItem clears the default item.
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, static_cast<UINT>(fByPos));
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const
{
    // The system call expects the by-position flag before the search flags, so the arguments swap
    // places. No default item gives 0xFFFFFFFF.
    return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(fByPos), gmdiFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, HWND hWndOwner, LPCRECT lpRect)
{
    // With TPM_RETURNCMD in nFlags the result is the chosen command ID, or 0 for no choice, so do
    // not compare it with TRUE.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, hWndOwner, lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, HWND hWndOwner, LPTPMPARAMS lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, hWndOwner, lptpm);
}

// Does nothing, so the item size in the structure stays as it was passed in.
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
