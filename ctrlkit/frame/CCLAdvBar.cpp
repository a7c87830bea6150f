// The side bar: sizes against its frame, the splitter drag, the cursor over the strip and the size kept
// in the profile.
#include <ctrlkit/CCLAdvBar.h>
#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include "CCLTracker.h"

#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/sysmetrics.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CCLAdvBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(CCLAdvBar, CControlBar)
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()
// clang-format on

namespace {

const wchar_t kWindowText[] = L"CTRLKIT: Advanced Control Bar";

bool IsDockSide(UINT nID)
{
    return nID == AFX_IDW_DOCKBAR_TOP || nID == AFX_IDW_DOCKBAR_LEFT || nID == AFX_IDW_DOCKBAR_RIGHT ||
           nID == AFX_IDW_DOCKBAR_BOTTOM;
}

bool IsVertSide(UINT nID)
{
    return nID == AFX_IDW_DOCKBAR_LEFT || nID == AFX_IDW_DOCKBAR_RIGHT;
}

// The dock id the parent window has, 0 for a parent that is no dock bar.
UINT DockIDOf(HWND hParent)
{
    if (!hParent)
        return 0;
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hParent));
    return IsDockSide(nID) || nID == AFX_IDW_DOCKBAR_FLOAT ? nID : 0;
}

} // namespace

CCLAdvBar::CCLAdvBar()
    : m_sizeBar(171, 401), m_nParentID(0), m_bTracking(FALSE), m_ptLast(0, 0), m_rectTracker(0, 0, 0, 0)
{
}

CCLAdvBar::~CCLAdvBar() = default;

BOOL CCLAdvBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ctrlkitData.hcurArrow, ctrlkitData.hbrBtnFace, nullptr);
    m_dwStyle = dwStyle & CBRS_ALL;
    return CWnd::Create(lpszClass, kWindowText, dwStyle & ~CBRS_ALL, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CCLAdvBar::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CControlBar::PreCreateWindow(cs);
}

// ---- Sizes ---------------------------------------------------------------------------------------------

BOOL CCLAdvBar::IsDockedNow() const
{
    // Asked while a layout places the bar, before it has heard where it went: the parent tells.
    HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return hParent && static_cast<UINT>(::GetDlgCtrlID(hParent)) != AFX_IDW_DOCKBAR_FLOAT;
}

CSize CCLAdvBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (!IsDockedNow())
        return m_sizeBar;
    CRect rect;
    GetParent()->GetClientRect(&rect);
    rect.InflateRect(ctrlkitData.cxBorder2, ctrlkitData.cyBorder2);
    return bHorz ? CSize(rect.Width(), DockedDepth(TRUE)) : CSize(DockedDepth(FALSE), rect.Height());
}

CSize CCLAdvBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    if (!IsDockedNow()) {
        if (nLength > 0) {
            if (dwMode & LM_LENGTHY)
                m_sizeBar.cy = nLength;
            else
                m_sizeBar.cx = nLength;
        }
        return m_sizeBar;
    }
    CRect rect;
    GetParent()->GetWindowRect(&rect);
    rect.InflateRect(ctrlkitData.cxBorder2, ctrlkitData.cyBorder2);
    return (dwMode & LM_HORZ) ? CSize(rect.Width(), DockedDepth(TRUE))
                              : CSize(DockedDepth(FALSE), rect.Height());
}

int CCLAdvBar::GetDepthLimit(BOOL bVert) const
{
    // The frame is the dock bar's parent, or the parent itself when that is no dock bar (an emulator).
    HWND hHost = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (hHost && DockIDOf(hHost))
        hHost = ::GetParent(hHost);
    RECT rect{};
    if (hHost)
        ::GetClientRect(hHost, &rect);
    const int extent = bVert ? rect.right - rect.left : rect.bottom - rect.top;
    return std::max(extent, static_cast<int>(ctrlkitData.cxSplitter));
}

int CCLAdvBar::DockedDepth(BOOL bHorz) const
{
    // A frame made smaller than the bar still shows the bar's splitter strip.
    return std::min(static_cast<int>(bHorz ? m_sizeBar.cy : m_sizeBar.cx), GetDepthLimit(!bHorz));
}

// ---- Profile -------------------------------------------------------------------------------------------

namespace {

CString SectionOf(CWinApp* pApp, UINT nID)
{
    CString section;
    section.Format(L"%s-AdvBar%d", pApp->m_pszProfileName ? pApp->m_pszProfileName : L"", nID);
    return section;
}

// A stored depth is used only when the bar could show it: no less than the splitter strip, no more
// than the screen.
int Checked(int value, int fallback, int screen)
{
    return value >= ctrlkitData.cxSplitter && value <= std::max(screen, ctrlkitData.cxSplitter) ? value
                                                                                                : fallback;
}

} // namespace

void CCLAdvBar::LoadAdvBarState(CWinApp* pApp)
{
    if (!pApp)
        return;
    const CString section = SectionOf(pApp, m_hWnd ? static_cast<UINT>(GetDlgCtrlID()) : 0);
    const int cx = static_cast<int>(pApp->GetProfileInt(section, L"cx", m_sizeBar.cx));
    const int cy = static_cast<int>(pApp->GetProfileInt(section, L"cy", m_sizeBar.cy));
    m_sizeBar.cx = Checked(cx, m_sizeBar.cx, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    m_sizeBar.cy = Checked(cy, m_sizeBar.cy, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

void CCLAdvBar::SaveAdvBarState(CWinApp* pApp)
{
    if (!pApp || !m_hWnd)
        return;
    const CString section = SectionOf(pApp, static_cast<UINT>(GetDlgCtrlID()));
    pApp->WriteProfileInt(section, L"cx", m_sizeBar.cx);
    pApp->WriteProfileInt(section, L"cy", m_sizeBar.cy);
}

// ---- Commands and painting -----------------------------------------------------------------------------

void CCLAdvBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CCLAdvBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
}

// ---- Splitter ------------------------------------------------------------------------------------------

void CCLAdvBar::GetSplitterRect(CRect& rect)
{
    GetClientRect(&rect);
    const int w = ctrlkitData.cxSplitter;
    switch (m_nParentID) {
    case AFX_IDW_DOCKBAR_TOP:
        rect.top = rect.bottom - w;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rect.left = rect.right - w;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        rect.right = rect.left + w;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rect.bottom = rect.top + w;
        break;
    default:
        break;
    }
}

void CCLAdvBar::InvertTracker(const CRect& rect)
{
    ctrlkit_frame::InvertTracker(*this, rect);
}

BOOL CCLAdvBar::StartTracking(const CPoint& point)
{
    if (m_bTracking)
        return TRUE;
    if (!IsDockSide(m_nParentID))
        return FALSE;
    CRect strip;
    GetSplitterRect(strip);
    if (!strip.PtInRect(point))
        return FALSE;
    // The depth the bar shows, should the frame have become smaller than the bar.
    if (IsVertSide(m_nParentID))
        m_sizeBar.cx = DockedDepth(FALSE);
    else
        m_sizeBar.cy = DockedDepth(TRUE);
    m_ptLast = point;
    m_bTracking = TRUE;
    SetCapture();
    m_rectTracker = strip;
    InvertTracker(m_rectTracker);
    return m_bTracking;
}

BOOL CCLAdvBar::MoveTracking(const CPoint& point)
{
    if (!m_bTracking)
        return FALSE;
    InvertTracker(m_rectTracker);
    const bool vert = IsVertSide(m_nParentID);
    // Along the depth axis, growing away from the frame's edge the bar sits on.
    const int sign = (m_nParentID == AFX_IDW_DOCKBAR_RIGHT || m_nParentID == AFX_IDW_DOCKBAR_BOTTOM) ? -1 : 1;
    const int delta = vert ? point.x - m_ptLast.x : point.y - m_ptLast.y;
    LONG& depth = vert ? m_sizeBar.cx : m_sizeBar.cy;
    // The depth stays within the frame and keeps the strip to drag it back by.
    const int limit = GetDepthLimit(vert);
    const int wanted = std::clamp(static_cast<int>(depth) + sign * delta, ctrlkitData.cxSplitter, limit);
    // What the mouse moved beyond the limits is not taken: it has to come back first.
    const int moved = sign * (wanted - static_cast<int>(depth));
    depth = wanted;
    if (vert) {
        m_rectTracker.OffsetRect(moved, 0);
        m_ptLast.x += moved;
        m_ptLast.y = point.y;
    } else {
        m_rectTracker.OffsetRect(0, moved);
        m_ptLast.y += moved;
        m_ptLast.x = point.x;
    }
    InvertTracker(m_rectTracker);
    return m_bTracking;
}

void CCLAdvBar::EndTracking()
{
    m_bTracking = FALSE;
    InvertTracker(m_rectTracker);
}

BOOL CCLAdvBar::StopTracking(const CPoint&)
{
    if (!m_bTracking)
        return FALSE;
    EndTracking();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    DelayRecalcLayout();
    return m_bTracking;
}

void CCLAdvBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!StartTracking(point))
        CControlBar::OnLButtonDown(nFlags, point);
}

void CCLAdvBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking)
        MoveTracking(point);
    else
        CControlBar::OnMouseMove(nFlags, point);
}

void CCLAdvBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
        StopTracking(point);
    CControlBar::OnLButtonUp(nFlags, point);
}

void CCLAdvBar::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse (a menu, a dialog, a task switch): no tracker is left behind on the
    // screen, and the size reached so far is laid out.
    if (m_bTracking && (!pWnd || pWnd->m_hWnd != m_hWnd)) {
        EndTracking();
        DelayRecalcLayout();
    }
    CControlBar::OnCaptureChanged(pWnd);
}

BOOL CCLAdvBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bTracking)
        return TRUE;
    if (nHitTest == HTCLIENT && IsDockSide(m_nParentID)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        CRect strip;
        GetSplitterRect(strip);
        if (strip.PtInRect(pt)) {
            ::SetCursor(IsVertSide(m_nParentID) ? ctrlkitData.hcurSplitColumn : ctrlkitData.hcurSplitRow);
            return TRUE;
        }
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CCLAdvBar::OnNcHitTest(CPoint point)
{
    return CWnd::OnNcHitTest(point);
}

// ---- Layout --------------------------------------------------------------------------------------------

void CCLAdvBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CControlBar::OnWindowPosChanged(lpwndpos);
    DelayRecalcLayout();
}

void CCLAdvBar::DelayRecalcLayout()
{
    if (!m_hWnd)
        return;
    CWnd* pParent = GetParent();
    m_nParentID = pParent ? static_cast<UINT>(pParent->GetDlgCtrlID()) : 0;
    if (m_nParentID == AFX_IDW_DOCKBAR_FLOAT)
        return;
    for (CWnd* pWnd = pParent; pWnd; pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            static_cast<CFrameWnd*>(pWnd)->DelayRecalcLayout(TRUE);
            return;
        }
        if (pWnd->IsKindOf(RUNTIME_CLASS(CCLFrameEmulator))) {
            // An emulator has no dock bars: the bar's alignment tells its side.
            switch (m_dwStyle & CBRS_ALIGN_ANY) {
            case CBRS_ALIGN_LEFT:
                m_nParentID = AFX_IDW_DOCKBAR_LEFT;
                break;
            case CBRS_ALIGN_TOP:
                m_nParentID = AFX_IDW_DOCKBAR_TOP;
                break;
            case CBRS_ALIGN_RIGHT:
                m_nParentID = AFX_IDW_DOCKBAR_RIGHT;
                break;
            case CBRS_ALIGN_BOTTOM:
                m_nParentID = AFX_IDW_DOCKBAR_BOTTOM;
                break;
            default:
                m_nParentID = AFX_IDW_DOCKBAR_FLOAT;
                return;
            }
            // The layout moves the bar, which asks again from here: that second request is the
            // layout's own doing and is left out.
            static bool s_bInLayout = false;
            if (s_bInLayout)
                return;
            s_bInLayout = true;
            static_cast<CCLFrameEmulator*>(pWnd)->RecalcLayout();
            s_bInLayout = false;
            return;
        }
    }
}
