#pragma once
// The bars along one side of a frame (or in one floating frame), kept in rows: m_arrBars starts with a
// null entry and a null entry ends each row. A row's bars share the row's thickness and sit one after
// the other along it; a row longer than the side wraps onto further lines.

#include <afx/CControlBar.h>
#include <afx/CPtrArray.h>

class CDockBar : public CControlBar
{
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    // A dock bar of the side nID (AFX_IDW_DOCKBAR_*) with its CBRS_ALIGN_* style.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }

    // Takes pBar in: at the row and place the screen rectangle lpRect falls on, or on a new last row.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Appends pBar to the row being built (bNewRow: starts a new row first); for restoring a state.
    void AppendControlBar(CControlBar* pBar, BOOL bNewRow);
    BOOL RemoveControlBar(CControlBar* pBar);
    int FindBar(CControlBar* pBar) const;
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    CControlBar* GetDockedControlBar(int nPos) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    void DoPaint(CDC* pDC) override;

    BOOL m_bFloating;
    CPtrArray m_arrBars;

protected:
    // Lays the bars out for a side length; positions them unless only measuring.
    CSize LayoutBars(BOOL bHorz, int nLength, BOOL bApply);
    // The array index to insert a bar at for a point in client coordinates; *pNewRow when it starts one.
    int InsertIndex(CPoint pt, BOOL bHorz, BOOL* pNewRow) const;
    void TidyRows();
};
