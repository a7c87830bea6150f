// The frame's side of its control bars: dock bars, docking and floating, showing and hiding, the View
// menu's bar commands and the saved arrangement.
#include <afx/CDockBar.h>
#include <afx/CDockContext.h>
#include <afx/CDockState.h>
#include <afx/CFrameWnd.h>
#include <afx/CMiniDockFrameWnd.h>
#include <afx/afxres.h>

#include <platform/sysmetrics.h>

#include <algorithm>
#include <vector>

namespace {

// The dock bars in the order a bar without a place looks for one.
const struct
{
    UINT nID;
    // One side per entry, tested with & against a style that may allow several. Searches stop at
    // the first match, so the table's order decides between sides.
    DWORD dwAlign;
} kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// How far beyond an empty side a tracking rectangle still docks there.
constexpr int kCatchBand = 6;

std::vector<CControlBar*> BarsOf(const CPtrList& list)
{
    // The copy lets callers create, move or destroy bars while they loop, since the frame's list
    // may change under them. The pointers are borrowed, not owned.
    std::vector<CControlBar*> bars;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        bars.push_back(static_cast<CControlBar*>(list.GetNext(pos)));
    return bars;
}

CDockBar* AsDockBar(CControlBar* pBar)
{
    // Null passes through, so the result of GetControlBar can be given here unchecked.
    return pBar && pBar->IsDockBar() ? static_cast<CDockBar*>(pBar) : nullptr;
}

DWORD AllowedSides(const CControlBar* pBar)
{
    // A bar with no docking styles of its own is held to the side it is aligned to now: one made
    // with CBRS_ALIGN_TOP may go to the top alone.
    return pBar->m_dwDockStyle ? pBar->m_dwDockStyle & CBRS_ALIGN_ANY : pBar->m_dwStyle & CBRS_ALIGN_ANY;
}

} // namespace

// ---- The bars ------------------------------------------------------------------------------------------

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // A bar is listed once however often it is added, so loops over the list do not handle it
    // twice.
    if (!m_listControlBars.Find(pBar))
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    if (POSITION pos = m_listControlBars.Find(pBar))
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // An ID of 0 never names a bar; the saved arrangement uses 0 to mark the end of a row.
    if (nID == 0)
        return nullptr;
    for (CControlBar* pBar : BarsOf(m_listControlBars))
        if (pBar->m_hWnd && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    for (const auto& side : kDockBars) {
        // A side that already has its dock bar is skipped, so a later call adds the missing sides.
        // Sides left out of a later call keep the dock bars they have.
        if (!(dwDockStyle & side.dwAlign) || GetControlBar(side.nID))
            continue;
        auto* pDockBar = new CDockBar;
        pDockBar->m_bAutoDelete = TRUE;
        if (!pDockBar->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | side.dwAlign, side.nID))
            delete pDockBar;
    }
}

void CFrameWnd::DestroyDockBars()
{
    std::vector<CDockBar*> dockBars;
    for (CControlBar* pBar : BarsOf(m_listControlBars))
        if (CDockBar* pDockBar = AsDockBar(pBar))
            dockBars.push_back(pDockBar);
    for (CDockBar* pDockBar : dockBars) {
        if (!pDockBar->m_hWnd)
            continue;
        // A floating dock bar sits in a small frame of its own. Destroying that frame takes the
        // bar along, while destroying just the bar would leave an empty frame behind.
        if (pDockBar->m_bFloating) {
            if (CWnd* pFrame = pDockBar->GetParent())
                pFrame->DestroyWindow();
        } else {
            pDockBar->DestroyWindow();
        }
    }
}

// ---- Docking and floating ------------------------------------------------------------------------------

DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar)
{
    // The rectangle is in screen coordinates, like the areas it is compared with. The answer is
    // the alignment of the first side it overlaps, or 0 for none.
    for (const auto& side : kDockBars) {
        if (!(dwDockStyle & side.dwAlign))
            continue;
        CDockBar* pDockBar = AsDockBar(GetControlBar(side.nID));
        // Hidden and floating dock bars are no targets, even where their rectangle would match.
        if (!pDockBar || pDockBar->m_bFloating || !pDockBar->IsWindowVisible())
            continue;
        CRect area;
        pDockBar->GetWindowRect(&area);
        // An empty side still catches a rectangle brought to its edge.
        if (side.dwAlign & CBRS_ORIENT_HORZ) {
            // An empty top bar at height 60 has no area to hit. Grown by 6 both ways it reaches
            // from 54 to 66, and a rectangle dragged near the edge can overlap it.
            if (area.Height() < kCatchBand)
                area.InflateRect(0, kCatchBand);
        } else if (area.Width() < kCatchBand) {
            area.InflateRect(kCatchBand, 0);
        }
        CRect common;
        if (common.IntersectRect(area, rect)) {
            if (ppDockBar)
                *ppDockBar = pDockBar;
            return side.dwAlign;
        }
    }
    return 0;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (!pBar)
        return;
    // The place is looked for by ID first, then by the rectangle, then as the first side the bar
    // allows. An ID that has no dock bar also ends at that last choice.
    CDockBar* pDockBar = nullptr;
    if (nDockBarID)
        pDockBar = AsDockBar(GetControlBar(nDockBarID));
    else if (lpRect)
        CanDock(CRect(lpRect), AllowedSides(pBar), &pDockBar);
    if (!pDockBar) {
        // If no allowed side has a dock bar the pointer stays null, and the call below then leaves
        // the bar where it is.
        DWORD allowed = AllowedSides(pBar);
        for (const auto& side : kDockBars)
            if ((allowed & side.dwAlign) && (pDockBar = AsDockBar(GetControlBar(side.nID))) != nullptr)
                break;
    }
    DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (!pBar || !pDockBar)
        return;
    CDockContext* pContext = pBar->m_pDockContext;
    // The floating position has to be noted before the move, because afterwards the bar is no
    // longer in that frame and its corner cannot be read from it.
    if (pContext && pBar->IsFloating()) {
        CRect rect;
        pBar->m_pDockBar->GetParent()->GetWindowRect(&rect);
        pContext->m_ptMRUFloatPos = rect.TopLeft();
        pContext->m_bHasMRUFloatPos = TRUE;
        pContext->m_dwMRUFloatStyle = pBar->m_pDockBar->m_dwStyle & CBRS_ALIGN_ANY;
    }
    pDockBar->DockControlBar(pBar, lpRect);
    RecalcLayout();
    if (pContext) {
        pContext->m_uMRUDockID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
        // Read after RecalcLayout, since the bar has its final docked rectangle only then.
        pBar->GetWindowRect(&pContext->m_rectMRUDockPos);
    }
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar)
        return;
    // Keeps just the side bits of the style. With none given the bar floats horizontally, as if it
    // were at the top.
    dwStyle &= CBRS_ALIGN_ANY;
    if (!dwStyle)
        dwStyle = CBRS_ALIGN_TOP;
    CDockContext* pContext = pBar->m_pDockContext;
    CMiniDockFrameWnd* pFrame = nullptr;
    // The present floating frame is kept when the bar is alone in it and its direction does not
    // change. Top and bottom both count as horizontal, so going from top to left makes a new
    // frame.
    if (pBar->IsFloating() && pBar->m_pDockBar->GetDockedCount() == 1 &&
        ((pBar->m_pDockBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0) == ((dwStyle & CBRS_ORIENT_HORZ) != 0))
        pFrame = dynamic_cast<CMiniDockFrameWnd*>(pBar->m_pDockBar->GetParent());
    if (!pFrame) {
        // Remembers the docked place before the bar leaves it, so that the context can send it
        // back there.
        if (pContext && pBar->m_pDockBar && !pBar->IsFloating()) {
            pContext->m_uMRUDockID = static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID());
            pBar->GetWindowRect(&pContext->m_rectMRUDockPos);
        }
        pFrame = new CMiniDockFrameWnd;
        if (!pFrame->Create(this, (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | dwStyle)) {
            // A frame whose window was made deletes itself with it.
            if (!pFrame->m_hWnd && !::IsWindow(pFrame->m_hWnd))
                delete pFrame;
            return;
        }
        // Docking the bar in the new frame's own dock bar is what takes it out of its old place.
        pFrame->m_wndDockBar.DockControlBar(pBar);
    }
    // Only the corner is set here; the frame's own layout on the next line gives it its size.
    pFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout();
    if (pContext) {
        pContext->m_ptMRUFloatPos = point;
        pContext->m_bHasMRUFloatPos = TRUE;
        pContext->m_dwMRUFloatStyle = dwStyle;
    }
    // The main frame is laid out last, to close the gap the bar may have left.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    // A delayed change is just noted on the bar, and the layout waits for the idle pass, so
    // several changes in a row cost one layout.
    if (bDelay) {
        pBar->DelayShow(bShow);
        DelayRecalcLayout();
        return;
    }
    // Drops a delayed request still waiting, which would otherwise undo this immediate change at
    // the next idle pass.
    pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcFloatingLayout()
{
    for (CControlBar* pBar : BarsOf(m_listControlBars)) {
        CDockBar* pDockBar = AsDockBar(pBar);
        if (!pDockBar || !pDockBar->m_bFloating || !pDockBar->m_hWnd)
            continue;
        // A floating frame is itself a CFrameWnd, so it has its own layout guard and is not
        // blocked by the main frame's.
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pDockBar->GetParent()))
            pFrame->RecalcLayout();
    }
}

void CFrameWnd::SendToFloatingBars(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (CControlBar* pBar : BarsOf(m_listControlBars)) {
        CDockBar* pDockBar = AsDockBar(pBar);
        if (!pDockBar || !pDockBar->m_bFloating || !pDockBar->m_hWnd)
            continue;
        CWnd* pFrame = pDockBar->GetParent();
        // Bars in a hidden floating frame are passed over, since nobody can see their state.
        if (pFrame && pFrame->IsWindowVisible())
            pFrame->SendMessageToDescendants(message, wParam, lParam, TRUE, TRUE);
    }
}

// ---- The View menu -------------------------------------------------------------------------------------

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // FALSE lets the command go on to other handlers, as the ID does not belong to a bar of this
    // frame.
    if (!pBar)
        return FALSE;
    // The bar's own style bit is read, not IsWindowVisible, which would also say no when a parent
    // is hidden.
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

// ---- The saved arrangement -----------------------------------------------------------------------------

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    state.m_sizeScreen = CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    for (CControlBar* pBar : BarsOf(m_listControlBars)) {
        CDockBar* pDockBar = AsDockBar(pBar);
        // A floating frame is recorded by the bars in it.
        if ((pDockBar && pDockBar->m_bFloating) || !pBar->m_hWnd || pBar->GetDlgCtrlID() == 0)
            continue;
        auto* pInfo = new CControlBarInfo;
        pInfo->m_nBarID = static_cast<UINT>(pBar->GetDlgCtrlID());
        pInfo->m_bVisible = pBar->IsVisible();
        pInfo->m_bFloating = pBar->IsFloating();
        pInfo->m_bHorz = (pBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        pInfo->m_nMRUWidth = pBar->m_nMRUWidth;
        if (CDockContext* pContext = pBar->m_pDockContext) {
            pInfo->m_uMRUDockID = pContext->m_uMRUDockID;
            // First the remembered floating position; a bar that floats now has it replaced below
            // by the actual corner of its frame.
            if (pContext->m_bHasMRUFloatPos)
                pInfo->m_pointPos = pContext->m_ptMRUFloatPos;
        }
        if (pInfo->m_bFloating) {
            CRect rect;
            pBar->m_pDockBar->GetParent()->GetWindowRect(&rect);
            pInfo->m_pointPos = rect.TopLeft();
        } else if (pBar->m_pDockBar) {
            pInfo->m_uMRUDockID = static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID());
        }
        if (pDockBar) {
            pInfo->m_bDockBar = TRUE;
            // Element 0 is left out because SetDockState begins with a new row anyway. A null
            // pointer is stored as 0, so the elements null, A, B, null, C are saved as A, B, 0, C.
            for (INT_PTR i = 1; i < pDockBar->m_arrBars.GetSize(); ++i) {
                auto* pDocked = static_cast<CControlBar*>(pDockBar->m_arrBars[i]);
                pInfo->m_arrBarID.Add(pDocked ? static_cast<UINT>(pDocked->GetDlgCtrlID()) : 0);
            }
        }
        state.m_arrBarInfo.Add(pInfo);
    }
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    // Finds a bar's saved entry by ID, or null if the bar was not there when the state was saved.
    auto infoOf = [&state](UINT nID) -> const CControlBarInfo* {
        for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
            auto* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
            if (pInfo->m_nBarID == nID)
                return pInfo;
        }
        return nullptr;
    };
    // The rows of each side first, in their saved order.
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        auto* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        CDockBar* pDockBar = AsDockBar(GetControlBar(pInfo->m_nBarID));
        // Entries for ordinary bars wait for the later passes, and a side that has no dock bar now
        // is skipped.
        if (!pInfo->m_bDockBar || !pDockBar || pDockBar->m_bFloating)
            continue;
        // The saved IDs A, B, 0, C put A in a new row, B beside it and C in the next row.
        BOOL newRow = TRUE;
        for (INT_PTR k = 0; k < pInfo->m_arrBarID.GetSize(); ++k) {
            UINT nID = pInfo->m_arrBarID[k];
            if (nID == 0) {
                newRow = TRUE;
                continue;
            }
            CControlBar* pBar = GetControlBar(nID);
            const CControlBarInfo* pBarInfo = infoOf(nID);
            // A skipped bar leaves newRow as it is, so the next bar still starts the row that the
            // missing one would have started. Bars saved as floating are placed in the second
            // pass.
            if (!pBar || pBar->IsDockBar() || (pBarInfo && pBarInfo->m_bFloating))
                continue;
            pDockBar->AppendControlBar(pBar, newRow);
            newRow = FALSE;
        }
    }
    // Then the floating frames, put on the screen there is now.
    CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Positions are corrected only if the screen size has changed since saving; otherwise a frame
    // partly off the screen stays as the user left it.
    BOOL clamp = state.m_sizeScreen != screen;
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        auto* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        CControlBar* pBar = GetControlBar(pInfo->m_nBarID);
        if (!pBar || pInfo->m_bDockBar)
            continue;
        pBar->m_nMRUWidth = pInfo->m_nMRUWidth;
        if (CDockContext* pContext = pBar->m_pDockContext) {
            pContext->m_uMRUDockID = pInfo->m_uMRUDockID;
            // A position of (-1, -1) is read as none saved, so the context keeps what it had.
            if (pInfo->m_pointPos.x != -1 || pInfo->m_pointPos.y != -1) {
                pContext->m_ptMRUFloatPos = pInfo->m_pointPos;
                pContext->m_bHasMRUFloatPos = TRUE;
            }
        }
        if (!pInfo->m_bFloating)
            continue;
        FloatControlBar(pBar, pInfo->m_pointPos, pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        CWnd* pFrame = pBar->m_pDockBar ? pBar->m_pDockBar->GetParent() : nullptr;
        if (clamp && pFrame) {
            CRect rect;
            pFrame->GetWindowRect(&rect);
            CPoint pt = rect.TopLeft();
            // On a screen 1280 wide, a frame 200 wide saved at 1800 moves to 1080. For a frame
            // wider than the screen the limit is negative, and the outer max puts its left edge at
            // 0.
            pt.x = std::max<LONG>(0, std::min<LONG>(pt.x, screen.cx - rect.Width()));
            pt.y = std::max<LONG>(0, std::min<LONG>(pt.y, screen.cy - rect.Height()));
            pFrame->SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // FloatControlBar stored the saved point in the context, so the corrected one has to
            // replace it.
            if (pBar->m_pDockContext)
                pBar->m_pDockContext->m_ptMRUFloatPos = pt;
        }
    }
    // Last what shows.
    for (INT_PTR i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        auto* pInfo = static_cast<const CControlBarInfo*>(state.m_arrBarInfo[i]);
        CControlBar* pBar = GetControlBar(pInfo->m_nBarID);
        if (!pBar || pInfo->m_bDockBar)
            continue;
        pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        // Shown directly and not through ShowControlBar, which would lay out the frame once per
        // bar. The single layout at the end covers them together.
        pBar->ShowWindow(pInfo->m_bVisible ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const
{
    CDockState state;
    // Bars without a window are left out of the state, so this has to be called before the frame's
    // bars are destroyed.
    GetDockState(state);
    state.SaveState(lpszProfileName);
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName)
{
    CDockState state;
    state.LoadState(lpszProfileName);
    // Bars are matched by ID, so they must have been created, and docking enabled, before this
    // call. A state without entries moves no bar and just lays out the frame.
    SetDockState(state);
}
