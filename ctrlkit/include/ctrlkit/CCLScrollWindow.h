#pragma once
// A child window that shows a drawing larger than its client area with scroll bars, at a scale factor,
// painted through a back buffer, with hooks for drag and drop. Positions and sizes are device pixels; the
// drawing is not offset by the scroll position, OnDraw reads the position itself. Classes compiled
// outside the library derive from it, so the order of the fields and of the virtual operations is fixed.

#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/COleDataObject.h>
#include <afx/COleDropTarget.h>
#include <afx/CPrintInfo.h>
#include <afx/CWnd.h>

class CCLScrollWindow;

// Forwards the drag events to the CCLScrollWindow it is registered for and scrolls it while a drag
// rests near an edge, when the window asks for that.
class CCLOleDropTarget : public COleDropTarget
{
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CCLScrollWindow : public CWnd
{
    DECLARE_DYNAMIC(CCLScrollWindow)
public:
    CCLScrollWindow();
    ~CCLScrollWindow() override;

    // The page and line arguments are ignored: the window derives its steps itself.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine);
    void SetScale(double dScale);
    double GetScale() const { return m_dScale; }
    CSize GetTotalSize() const { return m_sizeTotal; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT pt);
    // The bars' nPage: the visible client extent, not the page step.
    CSize GetScrollPage() const;
    // Takes effect at the next paint.
    COLORREF SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBk; }

    virtual BOOL DoMouseWheel(UINT nFlags, short zDelta, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // DROPEFFECT_SCROLL asks the drop target for its auto-scroll.
    virtual DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDropEx(COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnScale(double dScale);
    // Horizontal code in the low byte, vertical in the high byte (0xFF: none).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    // rcClient: the client rectangle in pDC's logical coordinates.
    virtual void OnDraw(CDC* pDC, CRect& rcClient) = 0;

    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;

protected:
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);
    BOOL GetTrueClientSize(CSize& size, CSize& sizeSb);
    void GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove,
                           BOOL bInsideClient);
    void GetScrollBarSizes(CSize& sizeSb);
    void UpdateBars();
    void UpdateScrollDim();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcDestroy();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_nScrollMapMode;
    CSize m_sizeTotal;
    CSize m_sizeScaled;
    CSize m_sizePage;
    CSize m_sizeLine;
    double m_dScale;
    BOOL m_bUpdatingBars;
    COLORREF m_clrBk;
    CDC* m_pMemDC;
    CBitmap* m_pMemBitmap;
    CCLOleDropTarget* m_pDropTarget;

protected:
    int m_nPageMode; // 0: a tenth of the scaled size; 1: the client size

private:
    // Wheel movement not yet worth a whole line, so small wheel steps add up.
    int m_nWheelRest;
    // What the back buffer holds after a paint: the whole client area drawn at this position, size and
    // background. A scroll by less than the client area moves those pixels and draws only the strips it
    // uncovers; the second bitmap takes the moved pixels.
    BOOL m_bBufferValid;
    CPoint m_ptBuffer;
    CSize m_sizeBuffer;
    COLORREF m_clrBuffer;
    CBitmap* m_pScrollBitmap;
    BOOL IsBarUsable(int nBar) const;
    // Paints a scroll at once from the back buffer; FALSE when the whole area has to be drawn again.
    BOOL RepaintScrolled();
    // After a scroll: from the back buffer when it can, else through a full repaint.
    void RepaintAfterScroll();
};
