// Control bars: layout against the frame, idle updates, painting, dragging and fly-by prompts.
#include <afx/CClientDC.h>
#include <afx/CControlBar.h>
#include <afx/CDC.h>
#include <afx/CDockBar.h>
#include <afx/CDockContext.h>
#include <afx/CFrameWnd.h>
#include <afx/afxres.h>

#include <platform/sysmetrics.h>

#include <algorithm>

// Gives a window the behaviour of a bar attached to a frame: it takes a strip of the frame's
// client area, draws borders and a gripper, and starts drags. WM_SIZEPARENT brings the rectangle
// still free, and OnSizeParent cuts this bar's share out of it. Show and hide requests wait in
// m_nStateFlags until an applying layout pass or an idle update carries them out. OnCreate enters
// the bar in its frame's list, and OnDestroy or the destructor takes it out again. Mouse presses
// go to the dock context, while mouse moves drive the prompts in the frame's message line.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_NCHITTEST()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {

// Checks whether the mouse has left a bar whose item prompt shows.
constexpr UINT_PTR kFlyByTimer = 0xE000;
// In milliseconds, so a prompt can outlast the mouse's stay on the bar by about a tenth of a
// second.
constexpr UINT kFlyByInterval = 100;
// Space CalcInsideRect reserves along the bar. DrawGripper's two lines, each 3 pixels wide and
// starting 2 pixels in, end exactly at 8.
constexpr int kGripperSize = 8;

} // namespace

CControlBar::CControlBar() = default;

// After a normal window destruction OnDestroy has already cleared both pointers, so the two
// removals are skipped and only the dock context is left to free.
CControlBar::~CControlBar()
{
    // A bar deleted before its window leaves its frame's lists now: its OnDestroy will not run any more.
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
    m_pDockBar = nullptr;
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    delete m_pDockContext;
    m_pDockContext = nullptr;
}

// Changes the CBRS_ bits kept in m_dwStyle, not the window's own style. A change of borders or
// gripper only asks for a repaint here; the bar's rectangle stays as it is until a layout pass
// measures it again.
void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle)
        return;
    // The XOR below leaves just the bits that differ, so a change to alignment or fly-by bits
    // alone repaints nothing.
    DWORD old = m_dwStyle;
    m_dwStyle = dwStyle;
    // Borders and grippers change the size the bar needs.
    if (m_hWnd && ((old ^ dwStyle) & (CBRS_BORDER_ANY | CBRS_GRIPPER)))
        Invalidate();
}

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar && m_pDockBar->m_bFloating;
}

// Answers for the state the bar is about to have, not the one on screen: a pending hide counts as
// hidden and a pending show as visible. Dock bars rely on this when they measure rows before the
// change is applied.
BOOL CControlBar::IsVisible() const
{
    if (m_nStateFlags & delayHide)
        return FALSE;
    if ((m_nStateFlags & delayShow) || (m_hWnd && (GetStyle() & WS_VISIBLE)))
        return TRUE;
    return FALSE;
}

// The dock site comes first because the parent frame of a floating bar is its small floating
// frame, not the frame it docks to.
CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite)
        return m_pDockSite;
    return GetParentFrame();
}

// The dock context exists just as long as at least one side is allowed. Passing no side deletes
// it, and OnLButtonDown and OnLButtonDblClk then fall back to the plain window behaviour.
void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    if (m_dwDockStyle & CBRS_ALIGN_ANY) {
        if (!m_pDockContext)
            m_pDockContext = new CDockContext(this);
        m_pDockContext->m_dwDockStyle = m_dwDockStyle;
        // A site already set is kept, so calling this again while the bar floats does not redirect
        // it.
        if (!m_pDockContext->m_pDockSite)
            m_pDockContext->m_pDockSite = GetDockingFrame();
    } else {
        delete m_pDockContext;
        m_pDockContext = nullptr;
    }
}

// Records a wish without touching the window, so several changes can be shown in one layout pass.
// RecalcDelayShow carries it out.
void CControlBar::DelayShow(BOOL bShow)
{
    // The last request wins. Hiding a visible bar and then showing it again before the next layout
    // leaves neither flag set, and the window never flickers.
    m_nStateFlags &= ~(delayHide | delayShow);
    bool visible = m_hWnd && (GetStyle() & WS_VISIBLE);
    if (bShow && !visible)
        m_nStateFlags |= delayShow;
    else if (!bShow && visible)
        m_nStateFlags |= delayHide;
}

// Returns the window style as it will be once the pending request is done. With bApply FALSE
// nothing changes, which lets a measuring pass count a bar that is not shown yet.
DWORD CControlBar::RecalcDelayShow(BOOL bApply)
{
    DWORD style = GetStyle();
    UINT swp = 0;
    if ((m_nStateFlags & delayShow) && !(style & WS_VISIBLE)) {
        style |= WS_VISIBLE;
        swp = SWP_SHOWWINDOW;
    } else if ((m_nStateFlags & delayHide) && (style & WS_VISIBLE)) {
        style &= ~WS_VISIBLE;
        swp = SWP_HIDEWINDOW;
    }
    if (bApply) {
        // Cleared before SetWindowPos, because that call sends messages at once and code run by
        // them must not find the request still pending.
        m_nStateFlags &= ~(delayShow | delayHide);
        if (swp)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return style;
}

// ---- Layout --------------------------------------------------------------------------------------------

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Only the borders; bars with contents add theirs.
    CRect inside(0, 0, 0, 0);
    // Insetting an empty rectangle turns it inside out, and the negated extents are the space the
    // borders need. With top and bottom borders of 2 and no other margins, the rectangle runs from
    // 2 to -2, its height is -4 and size.cy becomes 4.
    CalcInsideRect(inside, bHorz);
    CSize size(-inside.Width(), -inside.Height());
    // 32767 stands for as long as possible; OnSizeParent cuts it down to the room there is.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode)
{
    return CalcFixedLayout(nMode & LM_STRETCH, nMode & LM_HORZ);
}

// Shrinks rect to the area left for contents. CalcFixedLayout derives the bar's size from the same
// insets, so measuring and placing contents agree.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    DWORD style = m_dwStyle;
    if (style & CBRS_BORDER_LEFT)
        rect.left += 2;
    if (style & CBRS_BORDER_TOP)
        rect.top += 2;
    if (style & CBRS_BORDER_RIGHT)
        rect.right -= 2;
    if (style & CBRS_BORDER_BOTTOM)
        rect.bottom -= 2;
    // A floating bar gets no gripper space, matching DrawGripper, which draws none for it.
    bool floating = m_pDockBar && m_pDockBar->m_bFloating;
    if ((style & CBRS_GRIPPER) && !floating) {
        if (bHorz)
            rect.left += kGripperSize;
        else
            rect.top += kGripperSize;
    }
    // The four margins are named for a horizontal bar and turn with it: on a vertical bar the left
    // margin applies at the top and the top margin at the left.
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.right -= m_cxRightBorder;
        rect.top += m_cyTopBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.right -= m_cyBottomBorder;
        rect.top += m_cxLeftBorder;
        rect.bottom -= m_cxRightBorder;
    }
}

// Takes this bar's strip from the free rectangle and leaves the rest for the bars asked after it,
// so the order of the calls decides which bar lies further out. With hDWP null it only measures:
// the rectangle and total size are updated, but no window moves.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD style = RecalcDelayShow(lpLayout->hDWP != nullptr);
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // A floating or unaligned bar takes no room from the frame, nor does one that is hidden or
    // about to be.
    if (!(style & WS_VISIBLE) || !align || (m_dwStyle & CBRS_FLOATING))
        return 0;
    bool horz = (align & CBRS_ORIENT_HORZ) != 0;
    CRect rect(lpLayout->rect);
    CSize avail = rect.Size();
    // Both fields are input for a size calculation that takes no rectangle:
    // CDockBar::CalcFixedLayout wraps its rows to m_rectLayout and moves its bars unless
    // m_bLayoutQuery is set. They must be set before the size is asked for.
    m_rectLayout = rect;
    m_bLayoutQuery = lpLayout->hDWP == nullptr;
    CSize size;
    if (m_dwStyle & CBRS_SIZE_DYNAMIC) {
        DWORD mode = (lpLayout->bStretch ? LM_STRETCH : 0) | (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
        size = CalcDynamicLayout(-1, mode);
    } else {
        size = CalcFixedLayout(lpLayout->bStretch, horz);
    }
    m_bLayoutQuery = FALSE;
    // Keeps a bar within the space left. A stretched width of 32767 in a 600 pixel wide area
    // becomes 600, and a negative size becomes 0.
    size.cx = std::max(0, std::min(size.cx, avail.cx));
    size.cy = std::max(0, std::min(size.cy, avail.cy));
    if (horz) {
        // Stacked bars add up across their direction, while along it the longest one counts. Two
        // top bars of 300x28 and 200x26 give a total of 300x54.
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (!lpLayout->bStretch)
            rect.right = rect.left + size.cx;
        // The bar sits against its own edge and that edge of the free area moves inward. With free
        // area 0 to 400 and a height of 28, a top bar covers 0 to 28 and leaves 28 to 400; a
        // bottom bar covers 372 to 400.
        if (align & CBRS_ALIGN_TOP) {
            rect.bottom = rect.top + size.cy;
            lpLayout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (!lpLayout->bStretch)
            rect.bottom = rect.top + size.cy;
        if (align & CBRS_ALIGN_LEFT) {
            rect.right = rect.left + size.cx;
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    if (lpLayout->hDWP)
        AfxRepositionWindow(lpLayout, m_hWnd, &rect);
    return 0;
}

// ---- Creation ------------------------------------------------------------------------------------------

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // CS_DBLCLKS is needed for OnLButtonDblClk: without it Windows sends no double-click messages.
    // The + 1 is the Windows convention for passing a system colour as a class brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // Overlapping siblings while bars move would paint over each other.
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // A dock site set beforehand is kept. Otherwise the parent becomes the site, provided it is a
    // frame; a bar inside another kind of window gets none.
    if (!m_pDockSite) {
        CWnd* pParent = FromHandlePermanent(::GetParent(m_hWnd));
        if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            m_pDockSite = static_cast<CFrameWnd*>(pParent);
    }
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    return 0;
}

// Unties the bar while its window still exists. Clearing the pointers here also stops the
// destructor from removing the bar a second time.
void CControlBar::OnDestroy()
{
    KillTimer(kFlyByTimer);
    if (m_pDockBar) {
        m_pDockBar->RemoveControlBar(this);
        m_pDockBar = nullptr;
    }
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    // The context outlives the window, so it must not keep the old frame. StartDrag and
    // ToggleDocking look the site up again when it is null.
    if (m_pDockContext)
        m_pDockContext->m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

// This is the last call for the window, so an auto-deleting bar may free itself here; nothing may
// touch the object afterwards.
void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

// ---- Idle, painting and hit testing --------------------------------------------------------------------

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    RecalcDelayShow(TRUE);
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CFrameWnd* pTarget = nullptr;
    // An owner that is a frame takes precedence as the command target. The handle may belong to a
    // window without a permanent object, hence the null check.
    if (m_hWndOwner) {
        CWnd* pOwner = FromHandlePermanent(m_hWndOwner);
        if (pOwner && pOwner->IsFrameWnd())
            pTarget = static_cast<CFrameWnd*>(pOwner);
    }
    if (!pTarget)
        pTarget = GetDockingFrame();
    if (pTarget)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CControlBar::OnNcHitTest(CPoint)
{
    // Bars are all client: the mouse always reaches them (and their drag).
    return HTCLIENT;
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

// The order matters: DrawBorders shrinks rect by each border it draws, and the gripper is then
// placed inside what remains.
void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

// In each pair the shadow is the upper or left line. Each side drawn takes 2 pixels off rect, the
// same amount CalcInsideRect takes, and later sides are drawn in the reduced rectangle so that the
// corners are not painted twice.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    DWORD style = m_dwStyle;
    // Each border is an etched pair of lines: the shadow outside the highlight.
    if (style & CBRS_BORDER_TOP) {
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
        pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, hilite);
        rect.top += 2;
    }
    if (style & CBRS_BORDER_BOTTOM) {
        pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, hilite);
        rect.bottom -= 2;
    }
    if (style & CBRS_BORDER_LEFT) {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
        pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), hilite);
        rect.left += 2;
    }
    if (style & CBRS_BORDER_RIGHT) {
        pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), shadow);
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), hilite);
        rect.right -= 2;
    }
}

// The lines run across the bar's direction at its start. For a horizontal bar at left 0 they cover
// x from 2 to 5 and from 5 to 8.
void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating())
        return;
    COLORREF hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_ORIENT_HORZ) {
        // Two raised lines across the start of a horizontal bar.
        CRect line(rect.left + 2, rect.top + 2, rect.left + 5, rect.bottom - 2);
        pDC->Draw3dRect(&line, hilite, shadow);
        line.OffsetRect(3, 0);
        pDC->Draw3dRect(&line, hilite, shadow);
    } else {
        CRect line(rect.left + 2, rect.top + 2, rect.right - 2, rect.top + 5);
        pDC->Draw3dRect(&line, hilite, shadow);
        line.OffsetRect(0, 3);
        pDC->Draw3dRect(&line, hilite, shadow);
    }
}

// Returning TRUE tells Windows the background is done, so the class brush does not paint it again.
BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

HBRUSH CControlBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    // Controls on a bar sit on the bar's face colour, except the ones users type into.
    if (nCtlColor != CTLCOLOR_EDIT && nCtlColor != CTLCOLOR_LISTBOX) {
        pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
        pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        hbr = ::GetSysColorBrush(COLOR_BTNFACE);
    }
    return hbr;
}

int CControlBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // A floating bar does not take the activation from the frame it belongs to.
    if (IsFloating())
        return MA_NOACTIVATE;
    return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// ---- Mouse ---------------------------------------------------------------------------------------------

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Dock bars are control bars too but are not dragged themselves; the test sends their clicks
    // to the default handling.
    if (m_pDockContext && !IsDockBar()) {
        // The drag works in screen coordinates because it crosses windows.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pDockContext && !IsDockBar()) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_dwStyle & CBRS_FLYBY)
        SetFlyByStatus(FlyByHitTest(point));
    CWnd::OnMouseMove(nFlags, point);
}

// Returns FALSE after handling a move, so the control under the mouse still gets its message.
BOOL CControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Moves over the bar's own controls reach the controls; the bar sees them here for its prompts.
    if ((m_dwStyle & CBRS_FLYBY) && pMsg->message == WM_MOUSEMOVE && pMsg->hwnd != m_hWnd &&
        ::IsChild(m_hWnd, pMsg->hwnd)) {
        // The casts to short keep the sign: coordinates go negative when a control has captured
        // the mouse and it moves left of or above it.
        POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        ::MapWindowPoints(pMsg->hwnd, m_hWnd, &pt, 1);
        SetFlyByStatus(FlyByHitTest(CPoint(pt.x, pt.y)));
    }
    return FALSE;
}

// Returns a command ID, or -1 for no item. Items the bar draws itself are asked for first, then
// child controls.
INT_PTR CControlBar::FlyByHitTest(CPoint point) const
{
    INT_PTR nHit = OnToolHitTest(point, nullptr);
    if (nHit != -1)
        return nHit;
    HWND hChild = ::ChildWindowFromPoint(m_hWnd, point);
    // ChildWindowFromPoint also finds hidden children and returns the bar itself when no child is
    // there, so both cases are ruled out.
    if (hChild && hChild != m_hWnd && (::GetWindowLongPtr(hChild, GWL_STYLE) & WS_VISIBLE)) {
        int nID = ::GetDlgCtrlID(hChild);
        // Labels commonly carry the ID -1, which can also appear as 0xFFFF when cut to 16 bits;
        // they have no prompt.
        if (nID != 0 && nID != -1 && nID != 0xFFFF)
            return nID;
    }
    return -1;
}

// Shows the prompt for nHit in the frame, or the idle message for -1. The statusSet flag records
// that this bar's prompt is up and its timer runs.
void CControlBar::SetFlyByStatus(INT_PTR nHit)
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (!pFrame || !pFrame->m_hWnd)
        return;
    // A bar showing no prompt must not reset the message line, since the text there may come from
    // elsewhere.
    if (nHit == -1 && !(m_nStateFlags & statusSet))
        return;
    UINT nID = nHit == -1 ? AFX_IDS_IDLEMESSAGE : static_cast<UINT>(nHit);
    // Mouse moves arrive constantly, so the same ID is not sent again while it is the frame's last
    // message.
    if (pFrame->m_nIDLastMessage != nID || nHit == -1)
        pFrame->SendMessage(WM_SETMESSAGESTRING, nID);
    if (nHit == -1) {
        m_nStateFlags &= ~statusSet;
        KillTimer(kFlyByTimer);
    } else if (!(m_nStateFlags & statusSet)) {
        m_nStateFlags |= statusSet;
        SetTimer(kFlyByTimer, kFlyByInterval);
    }
}

// A bar gets no more mouse moves once the mouse is outside it, so leaving is found by polling.
// Being over a child control still counts as being on the bar.
void CControlBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFlyByTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    HWND hOver = ::WindowFromPoint(pt);
    if (hOver != m_hWnd && !::IsChild(m_hWnd, hOver))
        SetFlyByStatus(-1);
}
