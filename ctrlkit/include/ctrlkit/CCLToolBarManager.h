#pragma once
// Turns a palette toolbar set into one docked carrier bar per group and runs the popup palette: a
// carrier button opens its toolbar's palette beside it, a palette button records the pick in the set
// (current toolbar id, current button index) and sends WM_COMMAND 0xFF80 (lParam 0) to the carriers'
// owner, and any outside click, key, focus or activation change closes the palette. The palette never
// takes the activation or the keyboard focus.
//
// Command numbers: carrier i has the control id 0xE87F + i; carrier buttons lie in 0xE900 to 0xE97F,
// each carrier's right after the previous one's; palette buttons 0xE980 + k. A set larger than a range
// shows what fits; nothing takes a number of the next range.
//
// The owner routes 0xE900-0xE97F to OnSelectToolBar / OnUpdateSelectToolBar, 0xE980-0xE9FF to
// OnSelectButton / OnUpdateSelectButton, asks GetMessageString first for prompts and calls
// OnHidePopup(const MSG*) from its PreTranslateMessage. Copies share the carriers and sub-sets; the
// owner calls ClearQKToolBarSet before the manager goes.

#include <platform/CString.h>
#include <platform/wintypes.h>

#include <common/CDSRArray.h>

class CCLSubSet;
class CCLToolBarCarrier;
class CCLWndPopup4ToolBar;
class CCmdUI;
class CMenu;
class CWnd;
class QKToolBarSet;

#define CTRLKIT_ID_CARRIER_BAR_FIRST 0xE87F
#define CTRLKIT_ID_CARRIER_BAR_LAST 0xE8FF
#define CTRLKIT_ID_CARRIER_FIRST 0xE900
#define CTRLKIT_ID_CARRIER_LAST 0xE97F
#define CTRLKIT_ID_PALETTE_PICKED 0xFF80

class CCLToolBarManager
{
public:
    CCLToolBarManager();
    ~CCLToolBarManager();
    CCLToolBarManager(const CCLToolBarManager&) = default;
    CCLToolBarManager& operator=(const CCLToolBarManager&) = default;

    // With parent and owner: the popup and one carrier per group (style and control style as for a
    // toolbar), docked when the parent is a frame. FALSE when a window cannot be made.
    BOOL SetQKToolBarSet(CWnd* pParent, CWnd* pOwner, DWORD dwCtrlStyle, DWORD dwStyle, QKToolBarSet* pSet,
                         const wchar_t* lpszImagesFolder);
    void ClearQKToolBarSet();
    void DeleteQKToolBarGroup(const wchar_t* lpszGroup);

    QKToolBarSet* GetQKToolBarSet() const { return m_pSet; }
    DWORD GetSubSetCount() const { return static_cast<DWORD>(m_subSets.size()); }
    CCLSubSet* GetSubSet(DWORD i) const { return m_subSets[i]; }
    CCLSubSet* GetSubSet(const wchar_t* lpszGroup) const;
    CCLToolBarCarrier* GetToolBar(DWORD i) const { return m_carriers[i]; }
    CCLWndPopup4ToolBar* GetPopup() const { return m_pPopup; }
    // The palette's state: the pressed carrier, the toolbar shown, the pressed command; -1 when closed.
    int GetPressedCarrier() const { return m_nCarrier; }
    int GetShownToolBar() const { return m_nToolBar; }
    int GetPressedCommand() const { return m_nCommand; }
    BOOL IsPopupOpen() const;

    BOOL HideToolBar(const wchar_t* lpszToolBar, BOOL bHide);
    BOOL EnableToolBar(const wchar_t* lpszToolBar, BOOL bEnable);
    BOOL HideToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton, BOOL bHide);
    BOOL EnableToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton, BOOL bEnable);

    void OnSelectToolBar(UINT nID);
    void OnUpdateSelectToolBar(CCmdUI* pCmdUI);
    void OnSelectButton(UINT nID);
    void OnUpdateSelectButton(CCmdUI* pCmdUI);
    // pt in client coordinates of hwnd; a null window closes unless nothing is open.
    void OnHidePopup(HWND hwnd, POINT* pt);
    void OnHidePopup(const MSG* pMsg);

    void GetMessageString(UINT nID, CString& rMessage) const;
    void UpdateToolBarMenuList(CMenu* pMenu);

private:
    // The carrier whose button range holds the id, or -1.
    int FindCarrier(UINT nID) const;
    CCLToolBarCarrier* Anchor() const;
    void StartWatching();
    void StopWatching();
    static LRESULT CALLBACK WatchProc(int code, WPARAM wParam, LPARAM lParam);

    QKToolBarSet* m_pSet;
    CCLWndPopup4ToolBar* m_pPopup;
    CDSRArray<CCLToolBarCarrier*> m_carriers;
    CDSRArray<CCLSubSet*> m_subSets;
    int m_nCarrier;
    int m_nToolBar;
    int m_nCommand;
};
