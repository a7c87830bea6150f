#pragma once
// A carrier bar: one button per toolbar of a group (CCLSubSet), each opening that toolbar's palette.
// Its buttons have the commands first id + the item's position; a second carrier (its emulator, the
// copy on a group tab) shows the same sub-set with the same commands. The window text is the group.

#include <ctrlkit/CCLToolBarIE.h>

#include <afx/CToolTipCtrl.h>

class CCLSubSet;

class CCLToolBarCarrier : public CCLToolBarIE
{
    DECLARE_DYNAMIC(CCLToolBarCarrier)
public:
    CCLToolBarCarrier();
    ~CCLToolBarCarrier() override;

    BOOL SetSubSet(CCLSubSet* pSubSet, DWORD nFirstID);
    void ClearSubSet();
    CCLSubSet* GetSubSet() const { return m_pSubSet; }
    DWORD GetFirstID() const { return m_nFirstID; }
    CToolTipCtrl& GetTips() { return m_wndToolTip; }
    CCLToolBarCarrier* GetToolBarEmulator() const { return m_pEmulator; }
    BOOL SetToolBarEmulator(CCLToolBarCarrier* pCopy);

    BOOL EnableToolBar(const wchar_t* lpszName, BOOL bEnable);
    BOOL HideToolBar(const wchar_t* lpszName, BOOL bHide);
    BOOL EnableToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton, BOOL bEnable);
    BOOL HideToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton, BOOL bHide);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void UpdateTipRects();
    void RemoveTips();
    // The button flag of every button of that name ("@b@Empty@", "@b@Separator@": all of them).
    BOOL SetButtonFlag(const wchar_t* lpszToolBar, const wchar_t* lpszButton, bool visible, BYTE value);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    CCLSubSet* m_pSubSet;
    DWORD m_nFirstID;
    CToolTipCtrl m_wndToolTip;
    CCLToolBarCarrier* m_pEmulator;
};
