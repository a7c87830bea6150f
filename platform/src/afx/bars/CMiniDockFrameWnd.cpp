// The floating frames of bars.
#include <afx/CDockContext.h>
#include <afx/CMiniDockFrameWnd.h>
#include <afx/afxres.h>

#include <platform/window.h>

// Wraps a dock bar in a small popup frame that follows the size, title and visibility of the bars
// inside it. RecalcLayout normally works outward, from the bars' layout to the dock bar and then
// to the frame; while an edge is being dragged it works inward and fits the first bar to the
// frame. The two directions are told apart by m_nSizingSide, which OnSizing sets together with the
// length and mode asked for, and which OnExitSizeMove clears after committing them to the bar.
// Both windows come from Create, and RecalcLayout does nothing until they exist.
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
ON_WM_CLOSE()
ON_WM_SIZING()
ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

// Create and CalcFloatingRect both take the style from here, so the rectangle worked out
// beforehand uses the same edges as the real window.
DWORD CMiniDockFrameWnd::FloatingFrameStyle(DWORD dwBarStyle)
{
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // Only bars that can change their shape get edges to drag.
    if (dwBarStyle & CBRS_SIZE_DYNAMIC)
        style |= WS_THICKFRAME;
    return style;
}

// The rectangle goes in as the client area wanted and comes out as the outer window, with its left
// and top moved outward.
void CMiniDockFrameWnd::CalcFloatingRect(CRect& rect, DWORD dwBarStyle)
{
    ::AdjustWindowRectEx(&rect, FloatingFrameStyle(dwBarStyle), FALSE, WS_EX_TOOLWINDOW);
}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    // A parent that is not a CFrameWnd leaves the dock site null. The frame can still be created,
    // but OnClose then hides no bars.
    auto* pSite = dynamic_cast<CFrameWnd*>(pParent);
    m_wndDockBar.m_pDockSite = pSite;
    if (!CMiniFrameWnd::CreateEx(WS_EX_TOOLWINDOW, nullptr, L"", FloatingFrameStyle(dwBarStyle),
                                 CRect(0, 0, 0, 0), pParent, 0))
        return FALSE;
    // Only a style that is vertical and not horizontal gives a left-aligned dock bar; a style with
    // both orientations, or neither, counts as horizontal.
    DWORD align = (dwBarStyle & CBRS_ORIENT_VERT) && !(dwBarStyle & CBRS_ORIENT_HORZ) ? CBRS_ALIGN_LEFT
                                                                                      : CBRS_ALIGN_TOP;
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | align, AFX_IDW_DOCKBAR_FLOAT)) {
        // A frame without its dock bar is of no use, so the window already created is taken down
        // before failure is reported.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// The array may contain null entries, which are skipped; the result is null when no bar is left,
// so callers check it.
CControlBar* CMiniDockFrameWnd::FirstBar() const
{
    for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (m_wndDockBar.m_arrBars[i])
            return static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i]);
    return nullptr;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    // Moving windows and setting the title send messages that can lead back here; the flag stops
    // that recursion.
    if (!m_hWnd || !m_wndDockBar.m_hWnd || m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    if (CControlBar* pBar = FirstBar()) {
        CString text, caption;
        pBar->GetWindowText(text);
        GetWindowText(caption);
        // The title is set only when it differs, which spares the caption a repaint on each
        // layout.
        if (std::wstring(text) != std::wstring(caption))
            SetWindowText(text);
    }
    BOOL horz = (m_wndDockBar.m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    if (m_nSizingSide) {
        // While an edge is dragged the bar fills what the edge leaves.
        CRect client;
        GetClientRect(&client);
        m_wndDockBar.SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        if (CControlBar* pBar = FirstBar())
            pBar->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_wndDockBar.m_bLayoutQuery = FALSE;
        CSize size = m_wndDockBar.CalcFixedLayout(FALSE, horz);
        m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rect(0, 0, size.cx, size.cy);
        ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The frame's edges may take more than the estimate: make up the difference.
        CRect client, window;
        GetClientRect(&client);
        // If the layout wants a client width of 200 and the frame came out 210 wide with a client
        // width of 196, the new outer width is 210 + 200 - 196 = 214.
        if (client.Size() != size) {
            GetWindowRect(&window);
            SetWindowPos(nullptr, 0, 0, window.Width() + size.cx - client.Width(),
                         window.Height() + size.cy - client.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    m_bInRecalcLayout = FALSE;
    // A frame whose bars are all hidden hides with them.
    bool show = m_wndDockBar.GetDockedVisibleCount() > 0;
    // ShowWindow is called only on a change, and SW_SHOWNA shows the frame without taking the
    // activation from the window the user works in.
    if (show != static_cast<bool>(IsWindowVisible()))
        ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

// The base class is not called, so closing does not destroy the frame window.
void CMiniDockFrameWnd::OnClose()
{
    // Closing a floating frame hides its bars; they stay where they are for the next time.
    CFrameWnd* pSite = m_wndDockBar.m_pDockSite;
    for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (auto* pBar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i]); pBar && pSite)
            pSite->ShowControlBar(pBar, FALSE, FALSE);
}

void CMiniDockFrameWnd::OnSizing(UINT nSide, LPRECT lpRect)
{
    CControlBar* pBar = FirstBar();
    if (!pBar || !(pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)) {
        CMiniFrameWnd::OnSizing(nSide, lpRect);
        return;
    }
    // The edges as they are now: the window less its client area.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // A window of 210 by 140 with a client area of 200 by 110 gives edges of 10 and 30. They are
    // taken off the proposed rectangle to get the room for the bar and added back to the size the
    // bar chooses.
    CRect frame(0, 0, window.Width() - client.Width(), window.Height() - client.Height());
    int clientW = (lpRect->right - lpRect->left) - frame.Width();
    int clientH = (lpRect->bottom - lpRect->top) - frame.Height();
    // Dragging the top or bottom edge asks for a height; any other edge for a width.
    bool lengthY = nSide == WMSZ_TOP || nSide == WMSZ_BOTTOM;
    m_nSizingSide = nSide;
    // Corners count as a width, so the height under the pointer is ignored for them and follows
    // from the bar's layout.
    m_nSizingLength = lengthY ? clientH : clientW;
    m_dwSizingMode = LM_HORZ | (lengthY ? LM_LENGTHY : 0);
    // No LM_COMMIT here: the bar is only asked what size it would take, and the drag can still go
    // on.
    CSize size = pBar->CalcDynamicLayout(m_nSizingLength, m_dwSizingMode);
    int w = size.cx + frame.Width(), h = size.cy + frame.Height();
    // The edge under the pointer moves and the opposite one stays put. With the right edge at 500
    // and a width of 210, dragging the left edge puts it at 290.
    if (nSide == WMSZ_LEFT || nSide == WMSZ_TOPLEFT || nSide == WMSZ_BOTTOMLEFT)
        lpRect->left = lpRect->right - w;
    else
        lpRect->right = lpRect->left + w;
    if (nSide == WMSZ_TOP || nSide == WMSZ_TOPLEFT || nSide == WMSZ_TOPRIGHT)
        lpRect->top = lpRect->bottom - h;
    else
        lpRect->bottom = lpRect->top + h;
}

LRESULT CMiniDockFrameWnd::OnExitSizeMove(WPARAM, LPARAM)
{
    // A plain move also ends with this message, but it leaves the side at 0, so nothing is
    // committed.
    if (m_nSizingSide) {
        if (CControlBar* pBar = FirstBar())
            pBar->CalcDynamicLayout(m_nSizingLength, m_dwSizingMode | LM_COMMIT);
        // The side has to be cleared before RecalcLayout; otherwise the layout would again fit the
        // bar to the frame instead of the frame to the committed bar.
        m_nSizingSide = 0;
        RecalcLayout();
    }
    return Default();
}

int CMiniDockFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    return CMiniFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}
