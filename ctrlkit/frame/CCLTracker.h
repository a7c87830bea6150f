#pragma once
// The drag line the splitting windows and the sizing bars draw while dragged: inverted in a halftone on
// the screen, so that drawing it twice takes it away again.

#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/CWnd.h>

namespace ctrlkit_frame {

// `rect` is in the window's client coordinates.
inline void InvertTracker(const CWnd& wnd, const CRect& rect)
{
    CRect screen = rect;
    wnd.ClientToScreen(&screen);
    HDC hdc = ::GetDC(nullptr);
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    CBrush* pOld = dc.SelectObject(CDC::GetHalftoneBrush());
    dc.PatBlt(screen.left, screen.top, screen.Width(), screen.Height(), PATINVERT);
    dc.SelectObject(pOld);
    dc.Detach();
    ::ReleaseDC(nullptr, hdc);
}

} // namespace ctrlkit_frame
