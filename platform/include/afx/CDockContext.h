#pragma once
// Moving a bar with the mouse: a tracking rectangle drawn on the screen follows the mouse until the
// button comes up; the bar then docks on the side the rectangle touches or floats where it was dropped.
// Ctrl held keeps it floating; Escape or the right button cancels.

#include <afx/CRect.h>

class CControlBar;
class CDockBar;
class CFrameWnd;

class CDockContext
{
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext() = default;

    // Runs the drag from pt (screen coordinates) until the mouse button comes up or it is cancelled.
    virtual void StartDrag(CPoint pt);
    // A docked bar floats where it last floated; a floating bar docks where it last docked.
    virtual void ToggleDocking();
    BOOL IsTracking() const { return m_bDragging; }

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle = 0;     // the sides the bar may dock on
    DWORD m_dwOverDockStyle = 0; // the side the tracking rectangle is over now
    DWORD m_dwStyle = 0;         // the bar's style when the drag began
    BOOL m_bForceFrame = FALSE;  // Ctrl held: floating only
    BOOL m_bDragging = FALSE;
    CPoint m_ptStart;
    CPoint m_ptLast;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bHasLast = FALSE;
    CRect m_rectDragHorz;
    CRect m_rectDragVert;
    CRect m_rectFrameDragHorz;
    CRect m_rectFrameDragVert;

    // Where the bar last docked and floated, for ToggleDocking and the saved state.
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos{-1, -1};
    BOOL m_bHasMRUFloatPos = FALSE;

protected:
    void Move(CPoint pt);
    void EndDrag();
    void CancelDrag();
    // The dock bar the rectangles are over (none when floating is forced); sets m_dwOverDockStyle.
    CDockBar* OverDockBar();
    void DrawTracker(BOOL bRemove);
    void InitRects(CPoint pt);
};
