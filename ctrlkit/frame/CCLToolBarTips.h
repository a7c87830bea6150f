#pragma once
// The tips of the two palette bars (the carrier and the pop-up): both keep one tool per button, keyed by
// the button's command, and feed the tip control the mouse moves the bar receives.

#include <afx/CToolBar.h>
#include <afx/CToolTipCtrl.h>
#include <platform/system.h>

namespace ctrlkit_frame {

// After a layout change the tools follow their buttons.
inline void UpdateTipRects(CToolBar& bar, CToolTipCtrl& tips)
{
    if (!tips.m_hWnd)
        return;
    for (int i = 0, n = bar.GetCount(); i < n; ++i) {
        const UINT id = bar.GetItemID(i);
        if (!id)
            continue;
        CRect rect;
        bar.GetItemRect(i, &rect);
        tips.SetToolRect(&bar, id, &rect);
    }
}

inline void RelayToTips(CToolTipCtrl& tips, MSG* pMsg)
{
    if (tips.m_hWnd)
        tips.RelayEvent(pMsg);
}

// A mouse move the bar handled itself, as the message the tips would have seen.
inline void RelayMouseMove(CWnd& bar, CToolTipCtrl& tips, UINT nFlags, CPoint point)
{
    if (!tips.m_hWnd)
        return;
    MSG msg{};
    msg.hwnd = bar.m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = nFlags;
    msg.lParam = MAKELPARAM(point.x, point.y);
    msg.time = ::GetTickCount();
    RelayToTips(tips, &msg);
}

} // namespace ctrlkit_frame
