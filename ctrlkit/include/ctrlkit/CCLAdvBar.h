#pragma once
// A side bar: docked, it spans its side of the frame (or of a frame emulator) and its depth changes by
// dragging the splitter strip along its inner edge; floating, it keeps a free width and height. Its size
// is kept per bar in the profile, and controls placed on it are updated like a dialog bar's. Classes
// compiled outside the library derive from it, so the order of the fields and of the virtual operations
// is fixed.

#include <afx/CControlBar.h>
#include <afx/CRect.h>

class CWinApp;

class CCLAdvBar : public CControlBar
{
    DECLARE_DYNAMIC(CCLAdvBar)
public:
    CCLAdvBar();
    ~CCLAdvBar() override;

    using CWnd::Create;
    // The control-bar bits of dwStyle (CBRS_ALL) become the bar style, the rest the window style.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // The size under "%s-AdvBar%d" (profile name, bar id), values "cx" and "cy". A value that is absent
    // or out of range leaves the size as it is.
    void LoadAdvBarState(CWinApp* pApp);
    // Writes nothing before the window exists.
    void SaveAdvBarState(CWinApp* pApp);

    // The dock bar id of the side the bar is on (AFX_IDW_DOCKBAR_FLOAT floating, 0 before any layout).
    UINT GetParentID() const { return m_nParentID; }
    // The strip along the inner edge that drags the depth; the whole client area when floating.
    void GetSplitterRect(CRect& rect);
    // Each returns whether a splitter drag is in progress afterwards.
    BOOL StartTracking(const CPoint& point);
    BOOL MoveTracking(const CPoint& point);
    BOOL StopTracking(const CPoint& point);
    // Inverts a rectangle of the bar's client area on the screen; twice puts the screen back.
    void InvertTracker(const CRect& rect);
    // Finds the side the bar is on and asks its frame for a layout.
    void DelayRecalcLayout();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL IsDockedNow() const;
    // The greatest depth the bar's frame has room for across a vertical (left, right) or horizontal side.
    int GetDepthLimit(BOOL bVert) const;
    // The depth docked along a horizontal or vertical side, within the frame.
    int DockedDepth(BOOL bHorz) const;
    // Ends a drag: the tracker goes, the size reached so far stays.
    void EndTracking();

    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

    CSize m_sizeBar;
    UINT m_nParentID;
    BOOL m_bTracking;
    CPoint m_ptLast;
    CRect m_rectTracker;
};
