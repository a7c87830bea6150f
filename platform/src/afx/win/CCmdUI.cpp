// Command states of menu items and controls.
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <afx/CWnd.h>

#include <vector>

CCmdUI::CCmdUI() = default;

namespace {

// The item's state flags, for rewriting its text without losing them.
UINT MenuItemFlags(HMENU hMenu, UINT nIndex)
{
    UINT state = ::GetMenuState(hMenu, nIndex, MF_BYPOSITION);
    return state &
           (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HILITE | MF_DEFAULT);
}

bool IsButton(HWND hWnd)
{
    return (::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
}

} // namespace

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        // A pop-up's item that opens a sub-menu stands for the sub-menu's first command.
        if (m_pSubMenu)
            return;
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex,
                         MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        HWND hWnd = m_pOther->m_hWnd;
        // A control that loses its enabling while it has the focus hands the focus on first.
        if (!bOn && ::GetFocus() == hWnd) {
            HWND hParent = ::GetParent(hWnd);
            if (hParent)
                ::SendMessage(hParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        ::EnableWindow(hWnd, bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && IsButton(m_pOther->m_hWnd)) {
        ::SendMessage(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // A radio mark: the item checks with the round mark, alone in a group of one.
        if (bOn)
            ::CheckMenuRadioItem(m_pMenu->m_hMenu, m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        else
            ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (!lpszText)
        lpszText = L"";
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        UINT flags = MenuItemFlags(m_pMenu->m_hMenu, m_nIndex);
        ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | flags, m_nID, lpszText);
    } else if (m_pOther) {
        int n = ::GetWindowTextLength(m_pOther->m_hWnd);
        std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, L'\0');
        ::GetWindowText(m_pOther->m_hWnd, buffer.data(), n + 1);
        // Setting the same text again would only make the control flicker.
        if (std::wstring(buffer.data()) != lpszText)
            ::SetWindowText(m_pOther->m_hWnd, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

void AfxUpdatePopupMenu(CCmdTarget* pTarget, HMENU hPopup, HMENU hMenuBar, BOOL bAutoMenuEnable)
{
    CCmdUI state;
    state.m_pMenu = CMenu::FromHandle(hPopup);
    if (hMenuBar) {
        int n = ::GetMenuItemCount(hMenuBar);
        for (int i = 0; i < n; ++i) {
            if (::GetSubMenu(hMenuBar, i) == hPopup) {
                state.m_pParentMenu = CMenu::FromHandle(hMenuBar);
                break;
            }
        }
    }
    state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(hPopup));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = ::GetMenuItemID(hPopup, static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            HMENU hSub = ::GetSubMenu(hPopup, static_cast<int>(state.m_nIndex));
            if (!hSub)
                continue;
            state.m_pSubMenu = CMenu::FromHandle(hSub);
            state.m_nID = ::GetMenuItemID(hSub, 0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(pTarget, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have taken items out: go on after the ones that remain of it.
        UINT nCount = static_cast<UINT>(::GetMenuItemCount(hPopup));
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount &&
                   ::GetMenuItemID(hPopup, static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}
