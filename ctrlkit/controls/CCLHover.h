#pragma once
// The hover timer the drop-down controls share: while it runs, each tick asks whether the cursor is still
// over the control, repaints, and stops the timer once the cursor has left.

#include <afx/CWnd.h>

namespace ctrlkit_controls {

inline BOOL CursorOverWindow(const CWnd& wnd)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    wnd.GetWindowRect(&window);
    return window.PtInRect(cursor);
}

// The hot state is set before the repaint, which draws it.
template <class Repaint> void HoverTick(CWnd& wnd, UINT_PTR nTimer, BOOL& bHot, Repaint repaint)
{
    bHot = CursorOverWindow(wnd);
    repaint();
    if (!bHot)
        wnd.KillTimer(nTimer);
}

} // namespace ctrlkit_controls
