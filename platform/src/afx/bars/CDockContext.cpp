// Dragging bars between the sides of a frame and floating frames.
#include <afx/CDC.h>
#include <afx/CDockBar.h>
#include <afx/CDockContext.h>
#include <afx/CFrameWnd.h>
#include <afx/CMiniDockFrameWnd.h>
#include <afx/afxres.h>

#include <platform/input.h>
#include <platform/sysmetrics.h>

#include <cstdlib>

namespace {

// Drags a control bar, or switches it between docked and floating on a double click. StartDrag
// prepares four candidate rectangles, docked and floating in both directions, and runs a message
// loop in which Move shifts them together. DrawTracker shows the one that applies by inverting the
// screen, so each frame drawn has to be inverted again before the bar really moves. OverDockBar
// decides between docking and floating both for the tracker and for EndDrag, which hands the
// result to the dock site.
CSize DockSize(CControlBar* pBar, BOOL bHorz)
{
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
        return pBar->CalcDynamicLayout(-1, bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    return pBar->CalcFixedLayout(FALSE, bHorz);
}

// Asks for the size outside a dock bar; a dynamic bar answers with its last used width.
CSize FloatSize(CControlBar* pBar, BOOL bHorz)
{
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
        return pBar->CalcDynamicLayout(-1, (bHorz ? LM_HORZ : 0) | LM_MRUWIDTH);
    return pBar->CalcFixedLayout(FALSE, bHorz);
}

// Keeps pt inside r by moving r along the axes pt is outside on.
void KeepPointInside(CRect& r, CPoint pt)
{
    // The jump puts the point at the middle. If r runs from 100 to 200 and pt.x is 300, r moves by
    // 150 to 250 to 350. This matters when the bar is picked up near its far end and the new shape
    // is shorter.
    if (pt.x < r.left || pt.x >= r.right)
        r.OffsetRect(pt.x - (r.left + r.Width() / 2), 0);
    if (pt.y < r.top || pt.y >= r.bottom)
        r.OffsetRect(0, pt.y - (r.top + r.Height() / 2));
}

// The thinner tracker marks a docking place and the thicker one a floating frame, so the user can
// tell the outcome before letting go.
const CSize kDockFrame(2, 2);  // the tracker over a dock bar
const CSize kFloatFrame(3, 3); // the tracker of a floating frame

} // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar->GetDockingFrame()) {}

// Builds the candidates from the bar's present place, each containing the mouse position so that
// the tracker starts under the mouse.
void CDockContext::InitRects(CPoint pt)
{
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    m_rectDragHorz = CRect(rect.TopLeft(), DockSize(m_pBar, TRUE));
    m_rectDragVert = CRect(rect.TopLeft(), DockSize(m_pBar, FALSE));
    KeepPointInside(m_rectDragHorz, pt);
    KeepPointInside(m_rectDragVert, pt);
    for (int i = 0; i < 2; ++i) {
        BOOL horz = i == 0;
        CRect frame(rect.TopLeft(), FloatSize(m_pBar, horz));
        // Grows the bar's size to that of the floating frame around it, so the tracker shows the
        // outer frame.
        CMiniDockFrameWnd::CalcFloatingRect(frame, m_pBar->m_dwStyle);
        if (m_pBar->IsFloating()) {
            // A floating bar's frame starts where it is.
            CRect now;
            m_pBar->GetParentFrame()->GetWindowRect(&now);
            frame.OffsetRect(now.TopLeft() - frame.TopLeft());
        }
        KeepPointInside(frame, pt);
        (horz ? m_rectFrameDragHorz : m_rectFrameDragVert) = frame;
    }
}

// Returns the dock bar the drag would land on, or null for floating, and leaves the side in
// m_dwOverDockStyle for callers to pick the matching rectangle. Horizontal sides are tried first
// and so win where both would fit.
CDockBar* CDockContext::OverDockBar()
{
    m_dwOverDockStyle = 0;
    // Holding Ctrl forces a floating frame even over a dock bar.
    if (m_bForceFrame || !m_pDockSite)
        return nullptr;
    CDockBar* pDockBar = nullptr;
    m_dwOverDockStyle = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & CBRS_ORIENT_HORZ, &pDockBar);
    if (!m_dwOverDockStyle)
        m_dwOverDockStyle = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & CBRS_ORIENT_VERT, &pDockBar);
    return m_dwOverDockStyle ? pDockBar : nullptr;
}

// Draws the frame for the present position in place of the last one, or with bRemove takes the
// last one away. It draws on the whole screen, as a drag may leave the frame window.
void CDockContext::DrawTracker(BOOL bRemove)
{
    HDC hdc = ::GetDC(nullptr);
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    if (bRemove) {
        // Inverting the last frame again puts the screen back.
        if (m_bHasLast)
            dc.DrawDragRect(&m_rectLast, m_sizeLast, nullptr, m_sizeLast);
        m_bHasLast = FALSE;
    } else {
        CRect rect;
        CSize size;
        if (OverDockBar()) {
            rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
            size = kDockFrame;
        } else {
            rect = (m_dwStyle & CBRS_ORIENT_VERT) ? m_rectFrameDragVert : m_rectFrameDragHorz;
            size = kFloatFrame;
        }
        // Passing the previous rectangle lets both frames be handled in one step; on the first
        // draw there is none.
        dc.DrawDragRect(&rect, size, m_bHasLast ? &m_rectLast : nullptr, m_sizeLast);
        m_rectLast = rect;
        m_sizeLast = size;
        m_bHasLast = TRUE;
    }
    // The handle came from GetDC, so it is detached to keep the CDC from deleting it and then
    // given back with ReleaseDC.
    dc.Detach();
    ::ReleaseDC(nullptr, hdc);
}

// The rectangles shift by the distance since the last call, so they keep their position relative
// to the mouse.
void CDockContext::Move(CPoint pt)
{
    CSize offset = pt - m_ptLast;
    m_rectDragHorz.OffsetRect(offset);
    m_rectDragVert.OffsetRect(offset);
    m_rectFrameDragHorz.OffsetRect(offset);
    m_rectFrameDragVert.OffsetRect(offset);
    m_ptLast = pt;
    DrawTracker(FALSE);
}

// Returns only when the drag is over. pt is in screen coordinates, and a second call during a drag
// does nothing.
void CDockContext::StartDrag(CPoint pt)
{
    if (!m_pDockSite)
        m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite || m_bDragging)
        return;
    // The direction is fixed at the start, and both the tracker and EndDrag use it for the
    // floating shape.
    m_dwStyle = m_pBar->m_dwStyle;
    m_ptStart = m_ptLast = pt;
    m_bForceFrame = FALSE;
    m_bDragging = TRUE;
    m_bHasLast = FALSE;
    InitRects(pt);
    HWND hBar = m_pBar->m_hWnd;
    ::SetCapture(hBar);

    // The drag runs its own loop so that every message on the way, whichever window it is for, can end
    // or steer it.
    bool moved = false, cancel = false, done = false;
    int cxDrag = ::GetSystemMetrics(SM_CXDRAG), cyDrag = ::GetSystemMetrics(SM_CYDRAG);
    while (!done) {
        MSG msg;
        // WM_QUIT is posted again so that the outer message loop also ends, and the bar stays
        // where it was.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            cancel = true;
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: {
            CPoint p(msg.pt.x, msg.pt.y);
            // Small movements count as a click. With a drag width of 4, a shift of 4 pixels does
            // nothing and 5 starts the drag; once moved is set, coming back near the start no
            // longer matters.
            if (!moved && std::abs(p.x - m_ptStart.x) <= cxDrag && std::abs(p.y - m_ptStart.y) <= cyDrag)
                break;
            moved = true;
            m_bForceFrame = (msg.message == WM_MOUSEMOVE && (msg.wParam & MK_CONTROL)) ||
                            (::GetKeyState(VK_CONTROL) & 0x8000);
            Move(p);
            break;
        }
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            done = true;
            break;
        case WM_RBUTTONDOWN:
            cancel = done = true;
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            // Keys are taken here and not passed on. Escape acts on the press, and its release is
            // swallowed.
            if (msg.wParam == VK_ESCAPE) {
                if (msg.message == WM_KEYDOWN)
                    cancel = done = true;
            } else if (msg.wParam == VK_CONTROL) {
                // The mouse may be still when Ctrl changes, so the tracker is redrawn at once
                // instead of on the next move.
                m_bForceFrame = msg.message == WM_KEYDOWN;
                if (moved)
                    DrawTracker(FALSE);
            }
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            break;
        }
        // Messages dispatched above can destroy the bar or give the capture to another window;
        // either one ends the drag without moving the bar.
        if (!::IsWindow(hBar) || ::GetCapture() != hBar)
            cancel = done = true;
    }
    // The tracker goes before EndDrag, since windows moving underneath would spoil the pixels that
    // the second inversion restores.
    if (moved)
        DrawTracker(TRUE);
    if (::IsWindow(hBar) && ::GetCapture() == hBar)
        ::ReleaseCapture();
    m_bDragging = FALSE;
    // A plain click, a cancelled drag or a destroyed bar changes nothing.
    if (moved && !cancel && ::IsWindow(hBar))
        EndDrag();
}

// Asks OverDockBar afresh, so the Ctrl state and position at the moment of release decide.
void CDockContext::EndDrag()
{
    CDockBar* pDockBar = OverDockBar();
    if (pDockBar) {
        CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
        m_pDockSite->DockControlBar(m_pBar, pDockBar, &rect);
    } else {
        BOOL vert = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
        CRect rect = vert ? m_rectFrameDragVert : m_rectFrameDragHorz;
        m_pDockSite->FloatControlBar(m_pBar, rect.TopLeft(), vert ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP);
    }
}

void CDockContext::CancelDrag()
{
    DrawTracker(TRUE);
    if (::GetCapture() == m_pBar->m_hWnd)
        ::ReleaseCapture();
    m_bDragging = FALSE;
}

// Sends a floating bar back to its remembered dock place and a docked one to its remembered
// floating position.
void CDockContext::ToggleDocking()
{
    if (!m_pDockSite)
        m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite)
        return;
    if (m_pBar->IsFloating()) {
        UINT nID = m_uMRUDockID;
        CRect rect = m_rectMRUDockPos;
        // The remembered rectangle is used only together with a dock bar ID and when it is not
        // empty; otherwise null leaves the place within the side open.
        m_pDockSite->DockControlBar(m_pBar, nID, (nID && !rect.IsRectEmpty()) ? &rect : nullptr);
        return;
    }
    CPoint pt;
    // A bar with no remembered floating position floats where its docked window's top left corner
    // is now.
    if (m_bHasMRUFloatPos) {
        pt = m_ptMRUFloatPos;
    } else {
        CRect rect;
        m_pBar->GetWindowRect(&rect);
        pt = rect.TopLeft();
    }
    // With no remembered style the bar floats in horizontal form.
    m_pDockSite->FloatControlBar(m_pBar, pt, m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP);
}
