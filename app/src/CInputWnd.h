#pragma once
// The object window of the edit view: one formula area per cell of the chosen option, stacked, loaded
// from the document's cells and stored back into them, with the formula commands (styles, sizes,
// zoom, options, moving between areas).

#include "CObjectWnd.h"

#include <common/CDSRArray.h>

class CEquarionObject;

// The zoom of new formula areas in per cent (200 at start); re-read from "Settings"/"input-scale" each
// time an input window is made.
extern int InputScale;

class CInputWnd : public CObjectWnd
{
    DECLARE_DYNCREATE(CInputWnd)
public:
    CInputWnd();
    ~CInputWnd() override;

    // The five zooms of the input window, in the order of their commands.
    static constexpr int kZoomCount = 5;
    static const int kZooms[kZoomCount];

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    UINT GetUISchema() override;
    void GetIdleMessage(CString& text) override;
    void DrawContent(CDC* pDC) override;
    void PrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void BeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void EndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void SetFilter(int nFilter) override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The formulas of the areas into their cells; the cells into the areas.
    void Store();
    void Load();
    BOOL IsAreaModified() const;
    void ShowAreas(BOOL bShow);
    void LayoutAreas();
    void ActivateArea(int index);

    int GetAreaCount() const { return static_cast<int>(m_areas.size()); }
    CEquarionObject* GetArea(int index) const;
    int GetCurrentAreaIndex() const { return m_nCurrent; }
    // The current area when it has a window; null otherwise.
    CEquarionObject* GetCurrentArea() const;
    // The area whose formula window is the window or holds it; -1 for none.
    int AreaOfWindow(HWND hWnd) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    afx_msg void OnOptionActivated();
    afx_msg void OnOptionDeactivated();
    afx_msg void OnOptionChanged();
    afx_msg void OnZoom(UINT nID);
    afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);
    afx_msg void OnZoomCycle();
    afx_msg void OnEnabled(CCmdUI* pCmdUI);
    afx_msg void OnViewNesting();
    afx_msg void OnUpdateViewNesting(CCmdUI* pCmdUI);
    afx_msg void OnViewReadOnly();
    afx_msg void OnUpdateViewReadOnly(CCmdUI* pCmdUI);
    afx_msg void OnLineSpacing();
    afx_msg void OnViewOptions();
    afx_msg void OnStyle(UINT nID);
    afx_msg void OnUpdateStyle(CCmdUI* pCmdUI);
    afx_msg void OnStyleOther();
    afx_msg void OnUpdateStyleOther(CCmdUI* pCmdUI);
    afx_msg void OnStyleDefine();
    afx_msg void OnSizeLevel(UINT nID);
    afx_msg void OnUpdateSizeLevel(CCmdUI* pCmdUI);
    afx_msg void OnSizeOther();
    afx_msg void OnSizeSmaller();
    afx_msg void OnUpdateSizeSmaller(CCmdUI* pCmdUI);
    afx_msg void OnSizeLarger();
    afx_msg void OnUpdateSizeLarger(CCmdUI* pCmdUI);
    afx_msg void OnSizeDefine();
    afx_msg void OnTranslation(UINT nID);
    afx_msg void OnUpdateTranslation(CCmdUI* pCmdUI);
    afx_msg void OnInsertImage();
    afx_msg void OnInputNext();
    afx_msg void OnUpdateInputNext(CCmdUI* pCmdUI);
    afx_msg void OnInputSwitch();
    afx_msg void OnUpdateInputSwitch(CCmdUI* pCmdUI);
    afx_msg void OnInputPrevious();
    afx_msg void OnUpdateInputPrevious(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomPane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStylePane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSizePane(CCmdUI* pCmdUI);

    void DeleteAreas(int from);
    void SetZoomOfAreas(int percent);
    void RepaintAreas();
    // Sets or clears the complete mark of the current option tab by the areas' contents.
    void MarkCurrentOption();

    CDSRArray<CEquarionObject*> m_areas;
    int m_nCurrent = -1;

    DECLARE_MESSAGE_MAP()
};
