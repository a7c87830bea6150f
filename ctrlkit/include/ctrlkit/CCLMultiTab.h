#pragma once
// A child window with tab strips along its sides; the area the strips leave free shows the page
// window of the active item. The window lays the strips out, paints them, feeds them the mouse, runs
// the hover and auto-repeat timers and passes focus, messages and commands on to the active page.

#include <ctrlkit/CCLAdvancedTab.h>

#include <afx/CWnd.h>
#include <platform/gdiobjects.h>

class CCLMultiTab : public CWnd
{
    DECLARE_DYNAMIC(CCLMultiTab)
public:
    CCLMultiTab();
    ~CCLMultiTab() override;

    // Called by the strips. A subclass may return FALSE from OnItemDeactivate to keep the current item.
    virtual BOOL OnItemDeactivate(CCLAdvancedTabItem* pItem);
    virtual BOOL OnItemActivate(CCLAdvancedTabItem* pItem);
    virtual BOOL OnItemChanged();
    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void RecalcLayout();
    virtual int MouseMove(UINT nFlags, const CPoint& point);
    virtual int MouseDown(UINT nFlags, const CPoint& point);
    virtual int MouseUp(UINT nFlags, const CPoint& point);
    virtual int Scroll();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CCLAdvancedTab* AddTab(UINT nID, DWORD dwStyle);
    void DelTab(DWORD index);
    void DelAllTabs();
    CCLAdvancedTab* GetTab(DWORD index) const;
    DWORD GetTabCount() const { return static_cast<DWORD>(m_arrTabs.GetSize()); }

    int SelectItem(CCLAdvancedTab* pTab, UINT nID);
    int SelectItem(CCLAdvancedTab* pTab, DWORD index, int dir);
    CCLAdvancedTabItem* GetSelectedItem() const { return m_pActiveItem; }
    void GetClientRectEx(CRect& rect) const { rect = m_rectClientEx; }
    void UpdateWndPos();
    // A strip is deleting the item: the window stops pointing at it (its page stays where it is).
    void ForgetItem(const CCLAdvancedTabItem* pItem);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The pressed scroll items are forgotten and the repeat timers stopped.
    void CancelPress();
    void KillTimerId(UINT_PTR& nTimer);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CArray<CCLAdvancedTab*, CCLAdvancedTab*> m_arrTabs;
    CCLAdvancedTabItem* m_pActiveItem = nullptr;
    CRect m_rectClientEx;
    UINT_PTR m_nTimerHover = static_cast<UINT_PTR>(-1);
    UINT_PTR m_nTimerDelay = static_cast<UINT_PTR>(-1);
    UINT_PTR m_nTimerRepeat = static_cast<UINT_PTR>(-1);
    LOGFONT m_lfFont;
    // Set while the window gives the capture back itself at the end of a press.
    BOOL m_bReleasing = FALSE;
};
