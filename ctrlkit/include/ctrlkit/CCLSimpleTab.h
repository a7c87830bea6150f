#pragma once
// A light tab strip: one row of text tabs along one side of the window (top, left, right or bottom,
// told by a dock bar id), each tab optionally tied to a child window shown in the rest of the client
// area while its tab is current. Text on a left or right strip is turned to run along it.

#include <afx/CToolTipCtrl.h>
#include <afx/CWnd.h>
#include <platform/CString.h>
#include <platform/gdiobjects.h>

#include <common/CDSRArray.h>

class CCLSimpleTabItem
{
public:
    CString m_strText;
    RECT m_rect{0, 0, 0, 0}; // client coordinates, from the layout
    BOOL m_bVisible = TRUE;
    UINT m_nData = 0;
    CWnd* m_pWnd = nullptr; // not owned
};

class CCLSimpleTab : public CWnd
{
    DECLARE_DYNAMIC(CCLSimpleTab)
public:
    CCLSimpleTab();
    ~CCLSimpleTab() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void RecalcLayout();
    virtual void OnSetCurItem(DWORD nItem);
    virtual void OnHideCurItem();
    virtual void OnShowCurItem();
    virtual void OnDraw(CDC* pDC);
    virtual void OnDraw_Flat(CDC* pDC);
    virtual void OnDraw_Modern(CDC* pDC);

    void AddItem(const wchar_t* lpszText, const wchar_t* lpszTip, CWnd* pWnd);
    void DelItems();
    DWORD GetItemCount() const { return static_cast<DWORD>(m_items.size()); }
    CString GetItemText(DWORD i) const { return m_items[i].m_strText; }
    CRect GetItemRect(DWORD i) const { return CRect(m_items[i].m_rect); }
    CWnd* GetItemWnd(DWORD i) const { return m_items[i].m_pWnd; }
    BOOL GetItemVisible(DWORD i) const { return m_items[i].m_bVisible; }
    UINT GetItemData(DWORD i) const { return m_items[i].m_nData; }
    void SetItemData(DWORD i, UINT nData) { m_items[i].m_nData = nData; }
    // -1 for none.
    DWORD GetCurItem() const { return m_nCurItem; }
    void SetCurItem(DWORD nItem) { OnSetCurItem(nItem); }
    void SetItemVisible(DWORD nItem, BOOL bVisible);

    void SetTabBorders(int left, int top, int right, int bottom);
    void SetClientBorders(int left, int top, int right, int bottom);
    void SetPadding(int left, int top, int right, int bottom);
    void SetLayout(UINT nSide, BOOL bRecalculate);
    UINT GetLayout() const { return m_nLayout; }
    // The window size that holds a content of `size` with the strip on that side.
    void GetEstimatedSize(UINT nSide, CSize& size);
    CRect GetClientArea() const { return m_rectClient; }
    int GetStripLength() const { return m_nStripLength; }
    int GetStripThickness() const { return m_nStripThickness; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    bool IsCurValid() const { return m_nCurItem < m_items.size(); }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nTabBorderLeft = 0, m_nTabBorderTop = 0, m_nTabBorderRight = 0, m_nTabBorderBottom = 0;
    int m_nClientBorderLeft = 0, m_nClientBorderTop = 0, m_nClientBorderRight = 0, m_nClientBorderBottom = 0;
    int m_nPaddingLeft, m_nPaddingTop, m_nPaddingRight, m_nPaddingBottom;
    UINT m_nLayout;
    int m_nStripLength = 0;
    int m_nStripThickness = 0;
    CRect m_rectClient;
    CDSRArray<CCLSimpleTabItem> m_items;
    DWORD m_nCurItem;
    CToolTipCtrl m_wndToolTip;
    LOGFONT m_lfTab;
};
