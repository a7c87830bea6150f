#pragma once
// Two pane windows side by side or one above the other, with a splitter the user drags. One pane keeps
// a fixed size when the window is resized (the first with binding, else the second); the pane under
// the mouse becomes the current one, which gets the focus, the messages first and the commands.

#include <afx/CWnd.h>

#define CLSPLIT_VERT 0x1u
#define CLSPLIT_BINDING 0x2u

class CCLSplitWnd : public CWnd
{
    DECLARE_DYNCREATE(CCLSplitWnd)
public:
    CCLSplitWnd();
    ~CCLSplitWnd() override;

    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    DWORD GetVert() const { return m_dwFlags & CLSPLIT_VERT; }
    void SetVert(BOOL bVert);
    DWORD GetBinding() const { return m_dwFlags & CLSPLIT_BINDING; }
    void SetBinding(BOOL bBinding);
    // Index 0 or 1; any other index is ignored (NULL).
    CWnd* GetClientWnd(DWORD index) const;
    void SetClientWnd(DWORD index, CWnd* pWnd);
    DWORD GetCurrentWnd() const { return m_nCurrent; }
    long GetWidthHeight() const { return m_nFixedSize; }
    void SetWidthHeight(long size) { m_nFixedSize = size; }
    long GetSplitterXY() const { return m_nSplitter; }
    void SetSplitterXY(long width) { m_nSplitter = width; }
    BOOL IsTracking() const { return m_bTracking; }
    // Applies the settings: moves the panes and invalidates.
    void Reposition();
    void GetSplitterRect(CRect& rect) const;

protected:
    void SetCurrentWnd(DWORD index);
    void StartTracking(const CPoint& point);
    void MoveTracking(const CPoint& point);
    void StopTracking(const CPoint& point);
    // Ends a drag: tracker erased, confinement and capture freed; bApply keeps the size reached.
    void EndTracking(BOOL bApply);
    BOOL FindCurrentWnd();
    void InvertTracker(const CRect& rect);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    DWORD m_dwFlags = CLSPLIT_VERT | CLSPLIT_BINDING;
    long m_nSplitter = 3;
    long m_nFixedSize = 300;
    CPoint m_ptLast;
    CRect m_rectTracker;
    BOOL m_bTracking = FALSE;
    CWnd* m_pPanes[2] = {nullptr, nullptr};
    DWORD m_nCurrent = 0;
    // The fixed size when the drag began, for a drag that ends without being applied.
    long m_nStartSize = 300;
};
