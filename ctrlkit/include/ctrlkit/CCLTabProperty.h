#pragma once
// A tab control holding one property list: one tab per property page of the bar it shows, the list
// refilled with a page's parameters when its tab is chosen. Tab, Left and Right switch tabs; every other
// key goes to the list. Data exchange passes through to the parent, so a change saved in the list
// reaches the window that holds the tab property.

#include <ctrlkit/CCLListProperty.h>
#include <ctrlkit/CCLTabCtrl.h>

#include <string>

class QKVisualParameterBar;

class CCLTabProperty : public CCLTabCtrl
{
    DECLARE_DYNAMIC(CCLTabProperty)
public:
    CCLTabProperty();
    ~CCLTabProperty() override;

    // Saves the list's open editor, then shows the bar's pages as tabs and selects the page chosen
    // before (or the first).
    void SetParams(QKVisualParameterBar* pParams);
    void SelectPage(long page);
    long GetSelectedPage() const { return m_nSelectedPage; }

    QKVisualParameterBar* GetParams() const { return m_List.GetParams(); }
    QKVisualParameter& GetParam(std::wstring& key) { return m_List.GetParam(key); }
    long GetRowCount() const { return m_List.GetRowCount(); }
    long GetCurRow() const { return m_List.GetCurRow(); }
    std::wstring GetKey(long row) const { return m_List.GetKey(row); }
    CCLListProperty& GetList() { return m_List; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CCLListProperty m_List;
    long m_nSelectedPage;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};
