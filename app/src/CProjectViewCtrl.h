#pragma once
// A view that carries project tab strips along its edges and leaves the rest of its client area (the
// free area) to a child window. The strips are drawn double-buffered, only outside the free area, and
// get the mouse and the hover, delay and repeat timers from here.

#include "CProjectBar.h"

#include <afx/CArray.h>
#include <afx/CView.h>
#include <platform/wingdi.h>

class CProjectViewCtrl : public CView
{
    DECLARE_DYNCREATE(CProjectViewCtrl)
public:
    CProjectViewCtrl();
    ~CProjectViewCtrl() override;

    // Appends a strip with its four scroll buttons.
    CProjectBar* AddBar(const wchar_t* name, HWND owner, DWORD style);
    void DeleteBars();
    void DeleteBar(int index);
    CProjectBar* GetBar(int index) const;
    int GetBarCount() const { return static_cast<int>(m_bars.GetSize()); }
    // Repaint on 1, lay out again on 2; the strip's result.
    int SelectItem(int bar, int index, int direction);
    int SelectItemById(int bar, const wchar_t* id);
    const CRect& GetFreeRect() const { return m_rectFree; }
    const LOGFONT& GetMenuLogFont() const { return m_logFont; }

    virtual void RecalcLayout();
    // Each reports 0 nothing, 1 repaint, 2 laid out again.
    virtual int OnBarsMouseMove(CPoint point, BOOL leftDown);
    virtual int OnBarsLButtonDown(CPoint point);
    virtual int OnBarsLButtonUp(CPoint point);
    virtual int OnBarsRepeat();

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    enum
    {
        timerHover = 1,
        timerDelay = 2,
        timerRepeat = 3
    };
    BOOL IsTimerRunning(int timer) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCaptureChanged(CWnd* pWnd);

    void StartTimer(int timer);
    void StopTimer(int timer);
    CPoint CursorPoint() const;
    void PressFinished();

    CRect m_rectFree;
    CArray<CProjectBar*, CProjectBar*> m_bars;
    int m_nTimers[3] = {-1, -1, -1}; // hover, delay, repeat
    COLORREF m_clrBackground = 0x364DA7;
    LOGFONT m_logFont = {};

private:
    bool m_bReleasing = false; // our own ReleaseCapture: the press is not lost

    DECLARE_MESSAGE_MAP()
};
