/*
 * A scrolling window that draws through an off-screen bitmap, plus the OLE drop target that passes
 * drag events on to it. The content size times the scale gives the scroll ranges, and the scroll
 * bars themselves hold the current position. Bar messages, the wheel and dragging near an edge all
 * become a pixel offset for OnScrollBy, which clamps it and moves the bars. After that the window
 * either shifts the pixels it already has and draws the uncovered strips, or invalidates itself
 * for a full paint. The drawing objects live from WM_CREATE to WM_DESTROY, the drop target from
 * WM_NCCREATE to WM_NCDESTROY.
 */
#include <ctrlkit/CCLScrollWindow.h>

#include <afx/CClientDC.h>
#include <afx/CRgn.h>
#include <afx/CScrollBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

// ---- CCLOleDropTarget ------------------------------------------------------------------------------

// An empty map leaves the map's own class alias unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
// clang-format off
BEGIN_MESSAGE_MAP(CCLOleDropTarget, COleDropTarget)
END_MESSAGE_MAP()
// clang-format on
#pragma GCC diagnostic pop

namespace {

// Checks the runtime class before the cast, so a null pointer or another kind of window gives null
// and each caller answers with its neutral value.
CCLScrollWindow* AsScrollWindow(CWnd* pWnd)
{
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CCLScrollWindow)))
        return static_cast<CCLScrollWindow*>(pWnd);
    return nullptr;
}

} // namespace

DROPEFFECT CCLOleDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                         CPoint point)
{
    CCLScrollWindow* wnd = AsScrollWindow(pWnd);
    return wnd ? wnd->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CCLOleDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                        CPoint point)
{
    CCLScrollWindow* wnd = AsScrollWindow(pWnd);
    return wnd ? wnd->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CCLOleDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CCLScrollWindow* wnd = AsScrollWindow(pWnd);
    return wnd ? wnd->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CCLOleDropTarget::OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                      DROPEFFECT dropList, CPoint point)
{
    CCLScrollWindow* wnd = AsScrollWindow(pWnd);
    // -1 tells MFC that the extended drop was not handled, so it goes on to OnDrop.
    return wnd ? wnd->OnDropEx(pDataObject, dropDefault, dropList, point) : static_cast<DROPEFFECT>(-1);
}

void CCLOleDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (CCLScrollWindow* wnd = AsScrollWindow(pWnd))
        wnd->OnDragLeave();
}

DROPEFFECT CCLOleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    CCLScrollWindow* wnd = AsScrollWindow(pWnd);
    if (!wnd)
        return DROPEFFECT_NONE;
    DROPEFFECT asked = wnd->OnDragScroll(dwKeyState, point);
    if (asked != DROPEFFECT_SCROLL)
        return asked;

    CRect client;
    wnd->GetClientRect(&client);
    CRect inset = client;
    inset.InflateRect(-nScrollInset, -nScrollInset);
    // Scrolling starts in the band between the client edge and the inset. With a client 200 wide
    // and an inset of 11, x from 0 to 10 scrolls left and 189 to 199 scrolls right.
    if (client.PtInRect(point) && !inset.PtInRect(point)) {
        // The low byte is the horizontal code, the high byte the vertical one, and 0xFF means no
        // movement on that axis. The left edge alone gives 0xFF00, the right edge alone 0xFF01,
        // the top left corner 0x0000.
        UINT code = 0;
        if (point.x < inset.left)
            code = SB_LINEUP;
        else if (point.x >= inset.right)
            code = SB_LINEDOWN;
        else
            code = 0xFF;
        if (point.y < inset.top)
            code |= SB_LINEUP << 8;
        else if (point.y >= inset.bottom)
            code |= SB_LINEDOWN << 8;
        else
            code |= 0xFF << 8;
        // This first call only asks whether there is room to move. At the end of the range it
        // returns FALSE, and the drag goes back to the window below.
        if (code != 0xFFFF && wnd->OnScroll(code, 0, FALSE)) {
            // m_nTimerID holds the code of the scroll in progress, or 0xFFFF for none. A change of
            // direction starts the waiting time again.
            if (code != m_nTimerID) {
                m_dwLastTick = ::GetTickCount();
                m_nScrollDelay = nScrollDelay;
            }
            // The first step waits nScrollDelay, the later ones nScrollInterval. The unsigned
            // difference stays right when the tick count wraps.
            if (::GetTickCount() - m_dwLastTick > m_nScrollDelay) {
                wnd->OnScroll(code, 0, TRUE);
                m_dwLastTick = ::GetTickCount();
                m_nScrollDelay = nScrollInterval;
            }
            // Passing from dragging to scrolling: the window no longer has the drag.
            if (m_nTimerID == 0xFFFF)
                wnd->OnDragLeave();
            m_nTimerID = code;
            DROPEFFECT effect = DROPEFFECT_MOVE;
            // The effect follows the usual keys: Ctrl and Shift link, Ctrl alone copies, anything
            // else moves.
            if ((dwKeyState & MK_CONTROL) && (dwKeyState & MK_SHIFT))
                effect = DROPEFFECT_LINK;
            else if (dwKeyState & MK_CONTROL)
                effect = DROPEFFECT_COPY;
            return DROPEFFECT_SCROLL | effect;
        }
    }
    if (m_nTimerID == 0xFFFF)
        return DROPEFFECT_NONE;
    // Back from scrolling to dragging: the window has the drag again.
    COleDataObject data;
    // FALSE leaves the data object's reference with the drop target, so the local wrapper does not
    // release it when it goes out of scope.
    data.Attach(m_lpDataObject, FALSE);
    wnd->OnDragEnter(&data, dwKeyState, point);
    m_nTimerID = 0xFFFF;
    return DROPEFFECT_NONE;
}

// ---- CCLScrollWindow -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCLScrollWindow, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLScrollWindow, CWnd)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_WM_ERASEBKGND()
ON_WM_NCCREATE()
ON_WM_NCDESTROY()
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CCLScrollWindow::CCLScrollWindow()
    : m_nScrollMapMode(MM_TEXT), m_sizeTotal(0, 0), m_sizeScaled(0, 0), m_sizePage(0, 0), m_sizeLine(0, 0),
      m_dScale(1.0), m_bUpdatingBars(FALSE), m_clrBk(ctrlkitData.clrWindow), m_pMemDC(nullptr),
      m_pMemBitmap(nullptr), m_pDropTarget(nullptr), m_nPageMode(0), m_nWheelRest(0), m_bBufferValid(FALSE),
      m_ptBuffer(0, 0), m_sizeBuffer(0, 0), m_clrBuffer(0), m_pScrollBitmap(nullptr)
{
}

// OnDestroy and OnNcDestroy null what they delete, so nothing is freed twice here.
CCLScrollWindow::~CCLScrollWindow()
{
    delete m_pMemDC;
    delete m_pMemBitmap;
    delete m_pDropTarget;
    delete m_pScrollBitmap;
}

// The page and line arguments are ignored; UpdateScrollDim derives both. The scaled size is cut to
// whole pixels: 333 at a scale of 1.5 gives 499. Without a window the sizes are just stored, and
// the first WM_SIZE sets up the bars.
void CCLScrollWindow::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE&, const SIZE&)
{
    const int oldMapMode = m_nScrollMapMode;
    // New sizes may come with new content: the next scroll draws everything.
    m_bBufferValid = FALSE;
    m_nScrollMapMode = nMapMode;
    m_sizeTotal = sizeTotal;
    m_sizeScaled.cx = static_cast<int>(static_cast<double>(m_sizeTotal.cx) * m_dScale);
    m_sizeScaled.cy = static_cast<int>(static_cast<double>(m_sizeTotal.cy) * m_dScale);
    UpdateScrollDim();
    if (!GetSafeHwnd())
        return;
    // Clears the guard so that UpdateBars does not turn this call away.
    m_bUpdatingBars = FALSE;
    UpdateBars();
    if (oldMapMode != m_nScrollMapMode)
        Invalidate(TRUE);
}

// Scales again from the unscaled total, so rounding does not build up over several changes. The
// mapping mode goes back to MM_TEXT, and OnScale runs once the new sizes are in place.
void CCLScrollWindow::SetScale(double dScale)
{
    if (dScale == m_dScale)
        return;
    m_dScale = dScale;
    SetScrollSizes(MM_TEXT, m_sizeTotal, m_sizePage, m_sizeLine);
    OnScale(dScale);
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

CPoint CCLScrollWindow::GetScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

// Clamps to what the bars allow now, so their range must be set for a position to take. It
// invalidates the window even when the position stays the same.
void CCLScrollWindow::ScrollToPosition(POINT pt)
{
    pt.x = std::clamp(static_cast<int>(pt.x), 0, std::max(0, GetScrollLimit(SB_HORZ)));
    pt.y = std::clamp(static_cast<int>(pt.y), 0, std::max(0, GetScrollLimit(SB_VERT)));
    SetScrollPos(SB_HORZ, pt.x, TRUE);
    SetScrollPos(SB_VERT, pt.y, TRUE);
    Invalidate(TRUE);
}

// Reads back the page sizes that UpdateBars gave the bars. The structures start zeroed, so a bar
// without information reports 0.
CSize CCLScrollWindow::GetScrollPage() const
{
    SCROLLINFO h = {};
    h.cbSize = sizeof(h);
    SCROLLINFO v = h;
    GetScrollInfo(SB_HORZ, &h, SIF_PAGE);
    GetScrollInfo(SB_VERT, &v, SIF_PAGE);
    return CSize(static_cast<int>(h.nPage), static_cast<int>(v.nPage));
}

// Does not repaint. The colour shows with the next paint, and a scroll before that sees that
// m_clrBuffer differs and asks for a full one.
COLORREF CCLScrollWindow::SetBkColor(COLORREF clr)
{
    const COLORREF old = m_clrBk;
    m_clrBk = clr;
    return old;
}

BOOL CCLScrollWindow::IsBarUsable(int nBar) const
{
    CScrollBar* bar = GetScrollBarCtrl(nBar);
    if (bar && bar->IsWindowEnabled())
        return TRUE;
    return (GetStyle() & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// Returns TRUE only if the position changed. The vertical bar has priority; the horizontal one
// gets the wheel when there is no usable vertical bar.
BOOL CCLScrollWindow::DoMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    const BOOL vert = IsBarUsable(SB_VERT);
    if (!vert && !IsBarUsable(SB_HORZ))
        return FALSE;
    // Stays at 1 if the system setting cannot be read.
    UINT lines = 1;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int page = vert ? m_sizePage.cy : m_sizePage.cx;
    const int line = vert ? m_sizeLine.cy : m_sizeLine.cx;

    // A turn back after part of a step starts afresh.
    if ((m_nWheelRest > 0 && zDelta < 0) || (m_nWheelRest < 0 && zDelta > 0))
        m_nWheelRest = 0;
    int move = 0;
    // In page mode each full WHEEL_DELTA moves one page, and the remainder waits for the next
    // message.
    if (lines == WHEEL_PAGESCROLL) {
        m_nWheelRest += zDelta;
        const int pages = m_nWheelRest / WHEEL_DELTA;
        m_nWheelRest -= pages * WHEEL_DELTA;
        move = -pages * page;
    } else {
        // Counted in delta times lines, so that small deltas and few lines still add up to whole lines.
        const int perLine = static_cast<int>(std::min<UINT>(lines, 1000));
        // A setting of 0 lines turns wheel scrolling off. The cap of 1000 keeps the product with a
        // 16-bit delta well inside an int.
        if (perLine == 0)
            return FALSE;
        // With 3 lines per notch, a delta of 40 adds 120, which is exactly one step with no rest.
        // A delta of -120 gives -3 steps, so the position grows by three lines.
        m_nWheelRest += zDelta * perLine;
        const int steps = m_nWheelRest / WHEEL_DELTA;
        m_nWheelRest -= steps * WHEEL_DELTA;
        // One message moves a page at most. As a line is normally a tenth of a page, a setting of
        // 20 lines is cut to 10.
        move = std::clamp(-steps * line, -page, page);
    }
    // Less than one step has come together so far; m_nWheelRest keeps it for the next message.
    if (move == 0)
        return FALSE;
    const BOOL scrolled = OnScrollBy(vert ? CSize(0, move) : CSize(move, 0), TRUE);
    if (scrolled)
        RepaintAfterScroll();
    return scrolled;
}

// The drag handlers here refuse everything. A derived window overrides them to take part in a
// drag.
void CCLScrollWindow::OnDragLeave() {}

DROPEFFECT CCLScrollWindow::OnDragEnter(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT CCLScrollWindow::OnDragOver(COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

// An override that returns DROPEFFECT_SCROLL turns on the edge scrolling in
// CCLOleDropTarget::OnDragScroll; any other value is passed back as it is.
DROPEFFECT CCLScrollWindow::OnDragScroll(DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL CCLScrollWindow::OnDrop(COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT CCLScrollWindow::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return static_cast<DROPEFFECT>(-1);
}

void CCLScrollWindow::OnPrepareDC(CDC* pDC, CPrintInfo*)
{
    // One logical unit per pixel from the client's corner, whatever the scroll position.
    pDC->SetMapMode(MM_ANISOTROPIC);
    // Equal window and viewport extents make the ratio 1:1. The origin does not follow the scroll,
    // so OnDraw has to subtract GetScrollPosition itself.
    pDC->SetWindowExt(32767, 32767);
    pDC->SetViewportExt(32767, 32767);
    pDC->SetViewportOrg(0, 0);
}

void CCLScrollWindow::OnPrint(CDC*, CPrintInfo*) {}
void CCLScrollWindow::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CCLScrollWindow::OnEndPrinting(CDC*, CPrintInfo*) {}
void CCLScrollWindow::OnScale(double) {}

// Turns one code per axis into a target position, then into an offset for OnScrollBy. The position
// argument is not used. With bDoScroll FALSE nothing moves, and the result tells whether it could.
BOOL CCLScrollWindow::OnScroll(UINT nScrollCode, UINT, BOOL bDoScroll)
{
    auto target = [this](UINT code, int nBar) {
        const int p = GetScrollPos(nBar);
        const bool horz = nBar == SB_HORZ;
        switch (code) {
        case SB_LINEUP:
            return p - (horz ? m_sizeLine.cx : m_sizeLine.cy);
        case SB_LINEDOWN:
            return p + (horz ? m_sizeLine.cx : m_sizeLine.cy);
        case SB_PAGEUP:
            return p - (horz ? m_sizePage.cx : m_sizePage.cy);
        case SB_PAGEDOWN:
            return p + (horz ? m_sizePage.cx : m_sizePage.cy);
        case SB_THUMBTRACK: {
            // The full track position: the 16-bit one in the message cannot reach past 32767.
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            if (GetScrollInfo(nBar, &si, SIF_TRACKPOS))
                return si.nTrackPos;
            return p;
        }
        case SB_TOP:
            return 0;
        // Larger than any range; OnScrollBy cuts it to the limit. From position 700 the offset is
        // 2147482947.
        case SB_BOTTOM:
            return INT_MAX;
        // Covers 0xFF for an axis at rest, and also SB_THUMBPOSITION and SB_ENDSCROLL, since
        // tracking has already moved the bar.
        default:
            return p;
        }
    };
    const int x = GetScrollPos(SB_HORZ);
    const int y = GetScrollPos(SB_VERT);
    const int newX = target(LOBYTE(nScrollCode), SB_HORZ);
    const int newY = target(HIBYTE(nScrollCode), SB_VERT);
    // Differences in 64 bits: SB_BOTTOM's INT_MAX less a position must not wrap.
    const auto dx =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(newX) - x, INT_MIN, INT_MAX));
    const auto dy =
        static_cast<int>(std::clamp<long long>(static_cast<long long>(newY) - y, INT_MIN, INT_MAX));
    const BOOL result = OnScrollBy(CSize(dx, dy), bDoScroll);
    if (result && bDoScroll)
        RepaintAfterScroll();
    return result;
}

// Moves the bars but leaves the repaint to the caller. The result tells whether the clamped
// position differs from the present one, so a scroll at the end of the range gives FALSE.
BOOL CCLScrollWindow::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD style = GetStyle();
    CScrollBar* vert = GetScrollBarCtrl(SB_VERT);
    // An axis without a usable bar must not move. If there is a bar control, its enabled state
    // decides and the window style does not count.
    if ((vert && !vert->IsWindowEnabled()) || (!vert && !(style & WS_VSCROLL)))
        sizeScroll.cy = 0;
    CScrollBar* horz = GetScrollBarCtrl(SB_HORZ);
    if ((horz && !horz->IsWindowEnabled()) || (!horz && !(style & WS_HSCROLL)))
        sizeScroll.cx = 0;

    auto moved = [this](int nBar, int delta) {
        // The sum needs 64 bits too, because the offset can be close to INT_MAX.
        const long long pos = static_cast<long long>(GetScrollPos(nBar)) + delta;
        return static_cast<int>(std::clamp<long long>(pos, 0, std::max(0, GetScrollLimit(nBar))));
    };
    const int xOrig = GetScrollPos(SB_HORZ);
    const int yOrig = GetScrollPos(SB_VERT);
    const int x = moved(SB_HORZ, sizeScroll.cx);
    const int y = moved(SB_VERT, sizeScroll.cy);
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (!bDoScroll)
        return TRUE;
    if (x != xOrig)
        SetScrollPos(SB_HORZ, x, TRUE);
    if (y != yOrig)
        SetScrollPos(SB_VERT, y, TRUE);
    return TRUE;
}

// With adjustOutside the bars are added around the given rectangle: content that is taller widens
// it by a vertical bar, content that is wider makes it higher by a horizontal one. Otherwise the
// normal frame is added, without the client edge.
void CCLScrollWindow::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    if (nAdjustType == adjustOutside) {
        ::AdjustWindowRectEx(lpClientRect, 0, FALSE, GetExStyle());
        CSize sizeSb;
        GetScrollBarSizes(sizeSb);
        if (m_sizeScaled.cy > lpClientRect->bottom - lpClientRect->top)
            lpClientRect->right += sizeSb.cx;
        if (m_sizeScaled.cx > lpClientRect->right - lpClientRect->left)
            lpClientRect->bottom += sizeSb.cy;
        return;
    }
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle() & ~WS_EX_CLIENTEDGE);
}

// Fills the L-shaped rest of the client area in two pieces that do not overlap. With a client of
// 500 by 400 and content of 300 by 200 these are (300,0)-(500,400) and (0,200)-(300,400). The
// scroll position can be left out, since an axis with space to spare stands at 0.
void CCLScrollWindow::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    CRect client;
    GetClientRect(&client);
    CRect right = client;
    right.left = m_sizeScaled.cx;
    if (!right.IsRectEmpty())
        pDC->FillRect(&right, pBrush);
    CRect below = client;
    below.right = m_sizeScaled.cx;
    below.top = m_sizeScaled.cy;
    if (!below.IsRectEmpty())
        pDC->FillRect(&below, pBrush);
}

// Gives the width of a vertical bar in cx and the height of a horizontal one in cy. An axis served
// by a bar control counts as 0, as it takes no space from this window's client area.
void CCLScrollWindow::GetScrollBarSizes(CSize& sizeSb)
{
    sizeSb.cx = sizeSb.cy = 0;
    const DWORD style = GetStyle();
    if (!GetScrollBarCtrl(SB_VERT)) {
        sizeSb.cx = ::GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_BORDER)
            sizeSb.cx -= ::GetSystemMetrics(SM_CXBORDER);
    }
    if (!GetScrollBarCtrl(SB_HORZ)) {
        sizeSb.cy = ::GetSystemMetrics(SM_CYHSCROLL);
        if (style & WS_BORDER)
            sizeSb.cy -= ::GetSystemMetrics(SM_CYBORDER);
    }
}

// Gives the client size as if no bars were showing: 283 pixels beside a 17 pixel bar count as 300.
// The choice of bars therefore does not depend on which ones are visible now. FALSE means there is
// no room for bars.
BOOL CCLScrollWindow::GetTrueClientSize(CSize& size, CSize& sizeSb)
{
    CRect rect;
    GetClientRect(&rect);
    size.cx = rect.right;
    size.cy = rect.bottom;
    GetScrollBarSizes(sizeSb);
    // Give back the space of the window's own bars that show now.
    const DWORD style = GetStyle();
    if (sizeSb.cx != 0 && (style & WS_VSCROLL))
        size.cx += sizeSb.cx;
    if (sizeSb.cy != 0 && (style & WS_HSCROLL))
        size.cy += sizeSb.cy;
    return size.cx > sizeSb.cx && size.cy > sizeSb.cy;
}

// Each bar takes space that may make the other one necessary. Take content of 290 by 500, a client
// of 300 by 400 and bars of 17: the width fits at first (-10), the height does not (100), the
// vertical bar turns -10 into 7, and so the horizontal bar is needed as well and the vertical
// range becomes 117.
void CCLScrollWindow::GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove,
                                        BOOL bInsideClient)
{
    CSize sizeSb;
    GetScrollBarSizes(sizeSb);
    sizeRange = m_sizeScaled - sizeClient;
    ptMove = GetScrollPosition();
    BOOL needH = sizeRange.cx > 0;
    if (!needH)
        ptMove.x = 0;
    else if (bInsideClient)
        sizeRange.cy += sizeSb.cy;
    const BOOL needV = sizeRange.cy > 0;
    if (!needV)
        ptMove.y = 0;
    else if (bInsideClient)
        sizeRange.cx += sizeSb.cx;
    if (needV && !needH && sizeRange.cx > 0) {
        needH = TRUE;
        if (bInsideClient)
            sizeRange.cy += sizeSb.cy;
    }
    // Content that has shrunk pulls the position back to the new end of the range.
    if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx)
        ptMove.x = sizeRange.cx;
    if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy)
        ptMove.y = sizeRange.cy;
    // These are flags, not sizes: cx for the horizontal bar, cy for the vertical one.
    needSb.cx = needH;
    needSb.cy = needV;
}

void CCLScrollWindow::UpdateBars()
{
    // Showing or hiding a bar sends WM_SIZE, which comes back here.
    if (m_bUpdatingBars)
        return;
    m_bUpdatingBars = TRUE;

    CSize sizeClient;
    CSize sizeSb;
    // Too small for bars: the position is kept and the bars are switched off, unless the client
    // area is empty. The guard must be cleared on this way out too, or later updates would be
    // ignored.
    if (!GetTrueClientSize(sizeClient, sizeSb)) {
        CRect rect;
        GetClientRect(&rect);
        if (rect.right > 0 && rect.bottom > 0)
            EnableScrollBarCtrl(SB_BOTH, FALSE);
        m_bUpdatingBars = FALSE;
        return;
    }
    CSize needSb;
    CSize sizeRange;
    CPoint ptMove;
    GetScrollBarState(sizeClient, needSb, sizeRange, ptMove, TRUE);
    // The horizontal bar costs height and the vertical one costs width.
    if (needSb.cx)
        sizeClient.cy -= sizeSb.cy;
    if (needSb.cy)
        sizeClient.cx -= sizeSb.cx;
    // This also invalidates the window, so an update that gets this far leads to a full paint.
    ScrollToPosition(ptMove);

    auto setBar = [this](int nBar, BOOL need, int scaled, int client, int range) {
        EnableScrollBarCtrl(nBar, need);
        if (!need)
            return;
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_PAGE | SIF_RANGE;
        info.nMin = 0;
        // The range is inclusive and the page counts within it. Content of 1000 in a client of 300
        // gives a maximum of 999 and a page of 300, so the last position is 700. The fallback has
        // no page and takes that limit directly.
        info.nMax = scaled - 1;
        info.nPage = static_cast<UINT>(std::max(0, client));
        if (!SetScrollInfo(nBar, &info, TRUE))
            SetScrollRange(nBar, 0, range, TRUE);
    };
    setBar(SB_HORZ, needSb.cx, m_sizeScaled.cx, sizeClient.cx, sizeRange.cx);
    setBar(SB_VERT, needSb.cy, m_sizeScaled.cy, sizeClient.cy, sizeRange.cy);
    m_bUpdatingBars = FALSE;
}

// Mode 0 takes a tenth of the content as a page, mode 1 the client area; other modes keep the
// values they find. A line is a tenth of a page. The minimum of 1 lets small content still scroll:
// 50 pixels give a page of 5 and a line of 1.
void CCLScrollWindow::UpdateScrollDim()
{
    if (m_nPageMode == 0) {
        m_sizePage.cx = m_sizeScaled.cx / 10;
        m_sizePage.cy = m_sizeScaled.cy / 10;
    } else if (m_nPageMode == 1) {
        CRect client(0, 0, 0, 0);
        if (GetSafeHwnd())
            GetClientRect(&client);
        m_sizePage.cx = client.Width();
        m_sizePage.cy = client.Height();
    } else {
        return;
    }
    m_sizePage.cx = std::max<LONG>(m_sizePage.cx, 1);
    m_sizePage.cy = std::max<LONG>(m_sizePage.cy, 1);
    m_sizeLine.cx = std::max<LONG>(m_sizePage.cx / 10, 1);
    m_sizeLine.cy = std::max<LONG>(m_sizePage.cy / 10, 1);
}

void CCLScrollWindow::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Comes before UpdateBars because the page may depend on the client size. A nested WM_SIZE
    // refreshes it too, although its call of UpdateBars returns at once.
    UpdateScrollDim();
    UpdateBars();
}

void CCLScrollWindow::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A bar control gets the first chance to handle its own message.
    if (pScrollBar && pScrollBar->SendChildNotifyLastMsg())
        return;
    // Both sides are null for the window's own bar. Messages from any other control are dropped.
    if (pScrollBar != GetScrollBarCtrl(SB_HORZ))
        return;
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos, TRUE);
}

void CCLScrollWindow::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar->SendChildNotifyLastMsg())
        return;
    if (pScrollBar != GetScrollBarCtrl(SB_VERT))
        return;
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos, TRUE);
}

BOOL CCLScrollWindow::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The result is ignored and the message counts as handled, so a wheel turn at the end of the
    // range does not go on to the parent.
    DoMouseWheel(nFlags, zDelta, pt);
    return TRUE;
}

LRESULT CCLScrollWindow::OnPaintMessage(WPARAM wParam, LPARAM)
{
    CRect client;
    GetClientRect(&client);
    if (wParam) {
        // Drawn into a DC the caller prepared (a window drawn into another DC): no buffer, no fill.
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // The mapping needed by DPtoLP belongs to the attribute DC; the output DC serves if there
        // is none.
        CDC* attrib = CDC::FromHandle(dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC);
        attrib->DPtoLP(&client);
        OnDraw(dc, client);
        return 0;
    }
    CPaintDC paint(this);
    // Without the buffer objects (before WM_CREATE, after WM_DESTROY) the area is only validated.
    if (!m_pMemDC || !m_pMemBitmap)
        return 0;
    // Created at the first paint, which supplies a DC to be compatible with, and then kept.
    if (!m_pMemDC->GetSafeHdc())
        m_pMemDC->CreateCompatibleDC(&paint);
    OnPrepareDC(&paint, nullptr);
    // Both DCs need the same mapping, because BitBlt below uses one set of logical coordinates for
    // the two.
    OnPrepareDC(m_pMemDC, nullptr);

    CSize size(0, 0);
    if (m_pMemBitmap->GetSafeHandle()) {
        BITMAP bm = {};
        m_pMemBitmap->GetBitmap(&bm);
        size = CSize(bm.bmWidth, bm.bmHeight);
    }
    // Some slack, so that small resizes keep the buffer; it never shrinks.
    if (client.Width() > size.cx || client.Height() > size.cy) {
        // A client of 800 by 600 gets a bitmap of 820 by 620, which still serves at a width of
        // 815. Deleting the old one empties the handle, and that makes the next step create a new
        // bitmap.
        m_pMemBitmap->DeleteObject();
        size = CSize(client.Width() + 20, client.Height() + 20);
    }
    if (!m_pMemBitmap->GetSafeHandle())
        m_pMemBitmap->CreateCompatibleBitmap(&paint, size.cx, size.cy);

    CBitmap* old = m_pMemDC->SelectObject(m_pMemBitmap);
    CRect rect = client;
    m_pMemDC->DPtoLP(&rect);
    CBrush brush;
    brush.CreateSolidBrush(m_clrBk);
    m_pMemDC->FillRect(&rect, &brush);
    // Draws the whole client area; the paint DC clips the copy to the invalid part.
    OnDraw(m_pMemDC, rect);
    paint.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), m_pMemDC, rect.left, rect.top, SRCCOPY);
    // A bitmap can be selected into one memory DC at a time, and RepaintScrolled needs this one in
    // another.
    m_pMemDC->SelectObject(old);
    // The whole client area is in the buffer, whatever part of it this paint had to show.
    m_bBufferValid = TRUE;
    // RepaintScrolled compares these values to tell whether the buffer still matches the window.
    m_ptBuffer = GetScrollPosition();
    m_sizeBuffer = client.Size();
    m_clrBuffer = m_clrBk;
    return 0;
}

void CCLScrollWindow::RepaintAfterScroll()
{
    if (!RepaintScrolled())
        Invalidate(TRUE);
}

namespace {

// Undoes the hiding only if it succeeded, since Windows counts the hides. The fixed FALSE lets a
// failing step restore the caret and return in one statement.
BOOL RestoreCaret(HWND hWnd, BOOL bHidden)
{
    if (bHidden)
        ::ShowCaret(hWnd);
    return FALSE;
}

} // namespace

// Shows a new scroll position by reusing the buffer. Each FALSE comes before the bitmaps are
// swapped, so the buffer is still intact and the caller can fall back on a full paint.
BOOL CCLScrollWindow::RepaintScrolled()
{
    if (!m_bBufferValid || !m_pMemDC || !m_pMemDC->GetSafeHdc() || !m_pMemBitmap ||
        !m_pMemBitmap->GetSafeHandle() || !IsWindowVisible())
        return FALSE;
    // Anything else waiting to be painted (new content, an uncovered part) needs the full drawing.
    if (::GetUpdateRect(m_hWnd, nullptr, FALSE))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (client.Size() != m_sizeBuffer || m_clrBuffer != m_clrBk)
        return FALSE;
    const CPoint pos = GetScrollPosition();
    // Measured from the position the buffer was drawn at. A positive shift means a scroll to the
    // right or down.
    const CSize shift = pos - m_ptBuffer;
    // Nothing of the old picture would stay in view.
    if (std::abs(shift.cx) >= client.Width() || std::abs(shift.cy) >= client.Height())
        return FALSE;

    BITMAP bm = {};
    m_pMemBitmap->GetBitmap(&bm);
    CClientDC dcWnd(this);
    // A caret drawn over the window would be copied with the pixels; it goes while they move, as it
    // does for a paint.
    const BOOL bCaretHidden = ::HideCaret(m_hWnd);
    // The two bitmaps change places, so they must be the same size; a scratch bitmap left from an
    // earlier size is dropped.
    if (m_pScrollBitmap && m_pScrollBitmap->GetSafeHandle()) {
        BITMAP other = {};
        m_pScrollBitmap->GetBitmap(&other);
        if (other.bmWidth != bm.bmWidth || other.bmHeight != bm.bmHeight)
            m_pScrollBitmap->DeleteObject();
    }
    if (!m_pScrollBitmap)
        m_pScrollBitmap = new CBitmap;
    if (!m_pScrollBitmap->GetSafeHandle() &&
        !m_pScrollBitmap->CreateCompatibleBitmap(&dcWnd, bm.bmWidth, bm.bmHeight))
        return RestoreCaret(m_hWnd, bCaretHidden);

    // The pixels that stay in view move by the scroll, from one bitmap into the other (in device
    // pixels: two plain DCs).
    CRect moved = client;
    // For a client 300 high scrolled down by 40, the old picture lands at -40 to 260. Rows 0 to
    // 260 are kept, copied from 40 to 300, and the strip from 260 to 300 remains to be drawn.
    moved.OffsetRect(-shift.cx, -shift.cy);
    CRect kept;
    kept.IntersectRect(&client, &moved);
    {
        CDC from, to;
        if (!from.CreateCompatibleDC(&dcWnd) || !to.CreateCompatibleDC(&dcWnd))
            return RestoreCaret(m_hWnd, bCaretHidden);
        CBitmap* oldFrom = from.SelectObject(m_pMemBitmap);
        CBitmap* oldTo = to.SelectObject(m_pScrollBitmap);
        to.BitBlt(kept.left, kept.top, kept.Width(), kept.Height(), &from, kept.left + shift.cx,
                  kept.top + shift.cy, SRCCOPY);
        from.SelectObject(oldFrom);
        to.SelectObject(oldTo);
    }
    // m_pMemBitmap now holds the moved picture, and the former buffer becomes the scratch bitmap
    // for the next scroll.
    std::swap(m_pMemBitmap, m_pScrollBitmap);

    // Only the strips the scroll uncovered are drawn; the drawing is clipped to them.
    CRgn uncovered, stays;
    uncovered.CreateRectRgnIndirect(&client);
    stays.CreateRectRgnIndirect(&kept);
    // A scroll on both axes leaves an L-shaped region. Clip regions are in device pixels, so the
    // client rectangles are used unconverted.
    uncovered.CombineRgn(&uncovered, &stays, RGN_DIFF);
    CBitmap* old = m_pMemDC->SelectObject(m_pMemBitmap);
    OnPrepareDC(&dcWnd, nullptr);
    OnPrepareDC(m_pMemDC, nullptr);
    m_pMemDC->SelectClipRgn(&uncovered);
    CRect rect = client;
    m_pMemDC->DPtoLP(&rect);
    CBrush brush;
    brush.CreateSolidBrush(m_clrBk);
    m_pMemDC->FillRect(&rect, &brush);
    OnDraw(m_pMemDC, rect);
    // The memory DC is kept, so a clip left in it would also cut the next full paint.
    m_pMemDC->SelectClipRgn(nullptr);
    // The whole client area is copied, because the kept pixels have moved as well.
    dcWnd.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), m_pMemDC, rect.left, rect.top, SRCCOPY);
    m_pMemDC->SelectObject(old);
    if (bCaretHidden)
        ::ShowCaret(m_hWnd);
    // Size and colour were found equal above, so just the position has to be brought up to date.
    m_ptBuffer = pos;
    return TRUE;
}

// While the window is visible, only the area beside the content is filled; the paint brings the
// content with its background in one copy, which avoids flicker.
BOOL CCLScrollWindow::OnEraseBkgnd(CDC* pDC)
{
    CBrush brush;
    brush.CreateSolidBrush(m_clrBk);
    FillOutsideRect(pDC, &brush);
    if (!IsWindowVisible()) {
        CRect client;
        GetClientRect(&client);
        pDC->FillRect(&client, &brush);
    }
    return TRUE;
}

BOOL CCLScrollWindow::OnNcCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (!CWnd::OnNcCreate(lpCreateStruct))
        return FALSE;
    if (!m_pDropTarget) {
        m_pDropTarget = new CCLOleDropTarget;
        m_pDropTarget->Register(this); // a window without a target still works
    }
    return TRUE;
}

void CCLScrollWindow::OnNcDestroy()
{
    if (m_pDropTarget) {
        // The registration has to end while the window handle is still valid and before the object
        // is deleted.
        m_pDropTarget->Revoke();
        delete m_pDropTarget;
        m_pDropTarget = nullptr;
    }
    // Comes last: MFC detaches the handle here and may let a derived class delete the object.
    CWnd::OnNcDestroy();
}

// Makes the empty wrapper objects only; OnPaintMessage creates the DC and the bitmap behind them.
int CCLScrollWindow::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_pMemDC)
        m_pMemDC = new CDC;
    if (!m_pMemBitmap)
        m_pMemBitmap = new CBitmap;
    return 0;
}

// The nulled pointers make a late paint do no more than validate, and leave nothing for the
// destructor.
void CCLScrollWindow::OnDestroy()
{
    delete m_pMemDC;
    m_pMemDC = nullptr;
    delete m_pMemBitmap;
    m_pMemBitmap = nullptr;
    delete m_pScrollBitmap;
    m_pScrollBitmap = nullptr;
    m_bBufferValid = FALSE;
    CWnd::OnDestroy();
}
