// The two-pane split window: pane positions from the fixed size and the binding, the splitter drag
// with its inverted tracker, and the current pane that takes focus, messages and commands.
#include <ctrlkit/CCLSplitWnd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include "../frame/CCLTracker.h"

#include <afx/CBrush.h>
#include <afx/CDC.h>

#include <platform/input.h>
#include <platform/sysmetrics.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CCLSplitWnd, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLSplitWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()
// clang-format on

namespace {

// Panes are held as plain pointers, so both a null pointer and an object without a live window are
// ruled out before use.
bool HasWindow(const CWnd* pWnd)
{
    return pWnd && ::IsWindow(pWnd->GetSafeHwnd());
}

} // namespace

CCLSplitWnd::CCLSplitWnd() : m_ptLast(0, 0), m_rectTracker(0, 0, 0, 0) {}

CCLSplitWnd::~CCLSplitWnd() = default;

BOOL CCLSplitWnd::Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR cls = AfxRegisterWndClass(0, ctrlkitData.hcurArrow, ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
    return CWnd::CreateEx(0, cls, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CCLSplitWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Clipping the children keeps this window's own painting from running over the panes.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

// Set, the panes lie side by side with an upright splitter; clear, they are stacked. Only the flag
// changes here, so the panes stay put until Reposition runs.
void CCLSplitWnd::SetVert(BOOL bVert)
{
    m_dwFlags = bVert ? (m_dwFlags | CLSPLIT_VERT) : (m_dwFlags & ~CLSPLIT_VERT);
}

// Decides which pane the fixed size belongs to: the first (left or top) when set, the second when
// clear. The other pane takes what is left.
void CCLSplitWnd::SetBinding(BOOL bBinding)
{
    m_dwFlags = bBinding ? (m_dwFlags | CLSPLIT_BINDING) : (m_dwFlags & ~CLSPLIT_BINDING);
}

CWnd* CCLSplitWnd::GetClientWnd(DWORD index) const
{
    return index < 2 ? m_pPanes[index] : nullptr;
}

void CCLSplitWnd::SetClientWnd(DWORD index, CWnd* pWnd)
{
    // Stores the pointer and nothing more: the previous pane is not destroyed, and the new one is
    // neither reparented nor placed.
    if (index < 2)
        m_pPanes[index] = pWnd;
}

void CCLSplitWnd::SetCurrentWnd(DWORD index)
{
    if (index < 2)
        m_nCurrent = index;
}

// ---- Layout -----------------------------------------------------------------------------------------

void CCLSplitWnd::GetSplitterRect(CRect& rect) const
{
    CRect c(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&c);
    // In a client 300 wide with a fixed size of 100 and a splitter of 4, the splitter spans 100 to
    // 104 when bound and 196 to 200 when not. The fixed size is not limited here; EndTracking does
    // that.
    const long w = m_nSplitter, s = m_nFixedSize;
    const bool binding = GetBinding() != 0;
    if (GetVert())
        rect.SetRect(binding ? c.left + s : c.right - s - w, c.top, binding ? c.left + s + w : c.right - s,
                     c.bottom);
    else
        rect.SetRect(c.left, binding ? c.top + s : c.bottom - s - w, c.right,
                     binding ? c.top + s + w : c.bottom - s);
}

void CCLSplitWnd::Reposition()
{
    if (!GetSafeHwnd())
        return;
    CRect c;
    GetClientRect(&c);
    CRect split;
    GetSplitterRect(split);
    // Both panes start as the whole client area and are then cut back at the splitter, so they
    // keep its full extent in the other direction.
    CRect first = c, second = c;
    if (GetVert()) {
        first.right = split.left;
        second.left = split.right;
    } else {
        first.bottom = split.top;
        second.top = split.bottom;
    }
    const CRect* rects[2] = {&first, &second};
    for (int i = 0; i < 2; ++i)
        if (HasWindow(m_pPanes[i]))
            m_pPanes[i]->SetWindowPos(nullptr, rects[i]->left, rects[i]->top, rects[i]->Width(),
                                      rects[i]->Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Moving the panes does not repaint the splitter strip, so the window is invalidated as well.
    Invalidate();
}

// ---- Dragging ---------------------------------------------------------------------------------------

void CCLSplitWnd::InvertTracker(const CRect& rect)
{
    ctrlkit_frame::InvertTracker(*this, rect);
}

void CCLSplitWnd::StartTracking(const CPoint& point)
{
    CRect split;
    GetSplitterRect(split);
    if (m_bTracking || !split.PtInRect(point))
        return;
    m_ptLast = point;
    // Kept so that a cancelled drag can go back to it, since MoveTracking changes the fixed size
    // as it goes.
    m_nStartSize = m_nFixedSize;
    m_bTracking = TRUE;
    CRect client;
    GetClientRect(&client);
    // ClipCursor takes screen coordinates. It holds the pointer inside the client area until
    // EndTracking lifts the limit.
    ClientToScreen(&client);
    ::ClipCursor(&client);
    SetCapture();
    m_rectTracker = split;
    // The tracker is drawn by inverting, so drawing it again at the same place erases it. Each
    // later draw must be paired this way or a trace stays on screen.
    InvertTracker(m_rectTracker);
}

void CCLSplitWnd::MoveTracking(const CPoint& point)
{
    if (!m_bTracking)
        return;
    InvertTracker(m_rectTracker);
    const long d = GetVert() ? point.x - m_ptLast.x : point.y - m_ptLast.y;
    if (GetVert())
        m_rectTracker.OffsetRect(d, 0);
    else
        m_rectTracker.OffsetRect(0, d);
    // An unbound fixed pane lies on the far side, so it shrinks as the splitter moves towards it:
    // a move of 10 turns 200 into 190.
    m_nFixedSize += GetBinding() ? d : -d;
    // Each move is measured from the previous point, not from where the drag began.
    m_ptLast = point;
    InvertTracker(m_rectTracker);
}

void CCLSplitWnd::EndTracking(BOOL bApply)
{
    if (!m_bTracking)
        return;
    InvertTracker(m_rectTracker);
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and OnCaptureChanged would otherwise cancel the drag being applied.
    m_bTracking = FALSE;
    ::ClipCursor(nullptr);
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (!bApply) {
        // The panes were not moved during the drag, so restoring the number is enough.
        m_nFixedSize = m_nStartSize;
        return;
    }
    // Within the window: neither pane may end up with less than nothing.
    CRect client;
    GetClientRect(&client);
    const long extent = GetVert() ? client.Width() : client.Height();
    // With an extent of 300 and a splitter of 4 the range is 0 to 296. The inner max keeps the
    // upper bound from going below zero, which std::clamp requires.
    m_nFixedSize = std::clamp<long>(m_nFixedSize, 0, std::max<long>(extent - m_nSplitter, 0));
    Reposition();
}

void CCLSplitWnd::StopTracking(const CPoint&)
{
    EndTracking(TRUE);
}

// ---- Current pane -----------------------------------------------------------------------------------

BOOL CCLSplitWnd::FindCurrentWnd()
{
    CPoint pt;
    ::GetCursorPos(&pt);
    for (DWORD i = 0; i < 2; ++i) {
        if (!HasWindow(m_pPanes[i]))
            continue;
        CRect rect;
        m_pPanes[i]->GetWindowRect(&rect);
        if (!rect.PtInRect(pt))
            continue;
        // The current pane must be set before SetFocus, because OnSetFocus passes the focus on to
        // whichever pane is current.
        SetCurrentWnd(i);
        const HWND focus = ::GetFocus();
        // If the focus is already somewhere inside this window it is left alone, so a control
        // within a pane does not lose it.
        if (focus != m_hWnd && !::IsChild(m_hWnd, focus))
            SetFocus();
        return TRUE;
    }
    return FALSE;
}

BOOL CCLSplitWnd::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pPane = GetClientWnd(m_nCurrent);
    // The current pane sees the message before this window does, so its own key handling wins.
    if (HasWindow(pPane) && pPane->PreTranslateMessage(pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CCLSplitWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands go the other way round: this window is asked first and the pane gets only what was
    // not handled.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWnd* pPane = GetClientWnd(m_nCurrent);
    return HasWindow(pPane) && pPane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Messages ---------------------------------------------------------------------------------------

void CCLSplitWnd::OnSize(UINT, int, int)
{
    Default();
    Reposition();
}

BOOL CCLSplitWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect split;
    GetSplitterRect(split);
    if (pDC)
        pDC->FillSolidRect(&split, ctrlkitData.clrBtnFace);
    return TRUE;
}

BOOL CCLSplitWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Only the window's own client area counts here; messages that come up from a pane go to the
    // base class.
    if (pWnd == this && nHitTest == HTCLIENT && message == WM_MOUSEMOVE) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        CRect split;
        GetSplitterRect(split);
        if (split.PtInRect(pt)) {
            ::SetCursor(GetVert() ? ctrlkitData.hcurSplitColumn : ctrlkitData.hcurSplitRow);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCLSplitWnd::OnLButtonDown(UINT, CPoint point)
{
    StartTracking(point);
    Default();
}

void CCLSplitWnd::OnMouseMove(UINT, CPoint point)
{
    MoveTracking(point);
    Default();
}

void CCLSplitWnd::OnLButtonUp(UINT, CPoint point)
{
    StopTracking(point);
    Default();
}

void CCLSplitWnd::OnCaptureChanged(CWnd* pWnd)
{
    // The mouse went elsewhere mid-drag: the drag ends without moving the panes.
    if (pWnd != this && m_bTracking)
        EndTracking(FALSE);
    Default();
}

int CCLSplitWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    // A click in either pane makes that pane current before the default activation is worked out.
    FindCurrentWnd();
    return static_cast<int>(Default());
}

void CCLSplitWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    CWnd* pPane = GetClientWnd(m_nCurrent);
    if (HasWindow(pPane))
        pPane->SetFocus();
}
