#pragma once
// The base of the windows that cover a project view's free area, one per view of the template: it knows
// its view object, the number of options and pages below it, its filter and the main frame, opens the
// drop-down menus of the tool-bar buttons and the filter menu, and declares what the project view and
// the main frame ask of any object window.

#include <afx/CWnd.h>
#include <platform/CString.h>

class CDC;
class CProjectBar;
class CProjectView;
class CZevereDoc;
class CMainFrame;
class CPrintInfo;
class DOZ_ZevereBasicObject;

class CObjectWnd : public CWnd
{
    DECLARE_DYNCREATE(CObjectWnd)
public:
    CObjectWnd();
    ~CObjectWnd() override;

    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // 0 base, 1 input, 2 output.
    virtual UINT GetUISchema();

    // The project view the window covers, its option strip and its document; null when it has none.
    CProjectView* GetProjectView() const;
    CProjectBar* GetOptionBar() const;
    CZevereDoc* GetZevereDocument() const;
    virtual void GetIdleMessage(CString& text);
    virtual void DrawContent(CDC* pDC);
    virtual void PrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void BeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void EndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void SetFilter(int nFilter);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    DOZ_ZevereBasicObject* GetViewObject() const { return m_pViewObject; }
    void SetViewObject(DOZ_ZevereBasicObject* view) { m_pViewObject = view; }
    int GetOptionCount() const { return m_nOptions; }
    void SetOptionCount(int n) { m_nOptions = n; }
    int GetPageCount() const { return m_nPages; }
    void SetPageCount(int n) { m_nPages = n; }
    int GetFilter() const { return m_nFilter; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }

    // The entries of a filter text, split at ';' (an empty text has none, a trailing ';' adds none).
    static int CountFilterEntries(const CString& text);
    // Entry i of the text; empty outside.
    static CString FilterEntry(const CString& text, int index);
    // Stores the index and applies it.
    void ChangeFilter(int nFilter);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnToolBarDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNextFilter();
    afx_msg void OnUpdateNextFilter(CCmdUI* pCmdUI);
    afx_msg void OnFilter(UINT nID);
    afx_msg void OnUpdateFilter(CCmdUI* pCmdUI);

    void TrackMainMenuPopup(const wchar_t* title, CPoint corner);
    void TrackTemplateMenu(CPoint corner);
    void TrackFilterMenu(CPoint corner);
    CString FilterText() const;

    DOZ_ZevereBasicObject* m_pViewObject = nullptr;
    int m_nOptions = 0;
    int m_nPages = 0;
    int m_nFilter = 0;
    COLORREF m_clrBackground;
    CMainFrame* m_pMainFrame = nullptr;

    DECLARE_MESSAGE_MAP()
};
