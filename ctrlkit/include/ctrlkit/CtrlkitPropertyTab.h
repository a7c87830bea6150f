#pragma once
// A tab control that hosts modeless dialog pages like a property sheet inside a window: one tab per
// visible page, the selected page over the display area, pages hidden and shown again by template id,
// an optional list control as a second page selector, Ctrl+Tab (Ctrl+Page Up/Down) through the pages
// and Tab into, through and out of them, and OnSetActive/OnKillActive for property pages. The owner
// adds the page objects before the control is created and keeps them; the control makes and destroys
// their windows.

#include <afx/CDialog.h>
#include <afx/CListCtrl.h>
#include <afx/CTabCtrl.h>
#include <common/CDSRArray.h>

struct NMLISTVIEW;

class CtrlkitPropertyTab : public CTabCtrl
{
    DECLARE_DYNAMIC(CtrlkitPropertyTab)
public:
    static constexpr UINT kNone = 0xFFFFFFFF;

    CtrlkitPropertyTab();
    ~CtrlkitPropertyTab() override;

    // Before Create: the page's window is made from nIDTemplate when the control is created.
    BOOL AddPage(CDialog* pPage, UINT nIDTemplate, UINT nVisible = TRUE);
    // Takes effect at the next UpdateVisible.
    BOOL SetVisible(UINT nIDTemplate, UINT nVisible);
    BOOL UpdateVisible();

    // Indexes count the visible pages only.
    UINT GetPageCount() const { return static_cast<UINT>(m_VisiblePages.size()); }
    CDialog* GetPage(UINT nIndex) const;
    CDialog* GetSelectedPage() const { return GetPage(m_nSelectedPage); }
    UINT GetSelectedPageNo() const { return m_nSelectedPage; }
    UINT GetPageNo(CDialog* pPage) const;
    BOOL SelectPageNo(UINT nIndex);
    BOOL SelectPage(CDialog* pPage) { return SelectPageNo(GetPageNo(pPage)); }
    // For the owner to pass on the list selector's LVN_ITEMCHANGED.
    BOOL SelectPage(NMLISTVIEW* pNMListView);

    BOOL SetListCtrl(CListCtrl* pListCtrl);
    CListCtrl* GetListCtrl() const { return m_pListCtrl; }
    void SetHideTabs(BOOL bHide) { m_bHideTabs = bHide; }
    BOOL IsHideTabs() const { return m_bHideTabs; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL CreatePages();
    BOOL DestroyPages();
    BOOL ShowPage(UINT nIndex);
    BOOL HidePage(UINT nIndex);
    BOOL SetActivePage(UINT nIndex);
    BOOL KillActivePage(UINT nIndex);
    BOOL UpdateVisible(UINT nIndex);
    CWnd* GetFirstDlgTabItem(CDialog* pPage) const;
    CWnd* GetLastDlgTabItem(CDialog* pPage) const;

    // The display area, or the whole client area with hidden tabs.
    CRect PageRect() const;
    // Ctrl+Tab and its kin: the next page (Shift: the previous), wrapping.
    void StepPage(BOOL bBack);
    // A Tab inside the selected page that would wrap round it leaves the page instead; TRUE when the
    // move was handled here.
    BOOL LeavePage(BOOL bBack);
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nSelectedPage;
    BOOL m_bHideTabs;
    CListCtrl* m_pListCtrl;
    BOOL m_bBusy;
    UINT_PTR m_nTimerID;
    CDSRBaseVector<CDialog*> m_Pages;
    CDSRBaseVector<UINT> m_PageIDs;
    CDSRBaseVector<UINT> m_Visible;
    CDSRBaseVector<CDialog*> m_VisiblePages;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
