#pragma once
// The state of one user-interface item for a command (a menu item, a control, later a toolbar button or
// a status pane), set by the update handler that the command route finds for it.

#include <platform/wintypes.h>

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;           // the item's position in m_pMenu
    CMenu* m_pMenu = nullptr;    // the pop-up of a menu item, or null
    CMenu* m_pSubMenu = nullptr; // the pop-up opened by the item (its command is the pop-up's first item)
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr; // a control or bar, or null
    UINT m_nIndexMax = 0;     // the number of items of m_pMenu (changes when items are inserted)
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // The handler leaves the item to the next target of the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes CN_UPDATE_COMMAND_UI for the item through pTarget; with no handler found the item is
    // disabled when bDisableIfNoHndler (commands below 0xF000 only) and it has no handler for the command.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Reads what an update handler asked for without touching any item (the route uses it to refuse disabled
// commands).
class CTestCmdUI : public CCmdUI
{
public:
    BOOL m_bEnabled = TRUE;
    int m_nCheck = -1;
    void Enable(BOOL bOn = TRUE) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetRadio(BOOL bOn = TRUE) override { m_nCheck = bOn ? 1 : 0; }
    void SetText(LPCTSTR) override {}
};

// Updates the items of a pop-up menu that is about to open: each item is routed through pTarget (an item
// that opens a sub-menu by the sub-menu's first command, never greyed for want of a handler); with
// bAutoMenuEnable, commands below 0xF000 without a handler are greyed. Items inserted or removed by an
// update handler (a list that replaces its placeholder) are allowed for. hMenuBar: the menu bar the
// pop-up hangs from, if any.
void AfxUpdatePopupMenu(CCmdTarget* pTarget, HMENU hPopup, HMENU hMenuBar, BOOL bAutoMenuEnable);
