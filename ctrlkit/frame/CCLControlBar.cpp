// The control bar with its own gripper and tool tips.
#include <ctrlkit/CCLControlBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/afxres.h>

IMPLEMENT_DYNAMIC(CCLControlBar, CToolBar)

// clang-format off
BEGIN_MESSAGE_MAP(CCLControlBar, CToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CCLControlBar::CCLControlBar() : m_bShowGripper(TRUE), m_bFlatGripper(FALSE), m_pToolTip(nullptr) {}

// After OnDestroy the pointer is null and this delete does nothing; it matters only for a tool tip
// still held at that point.
CCLControlBar::~CCLControlBar()
{
    delete m_pToolTip;
}

void CCLControlBar::SetGripper(BOOL bShow, BOOL bFlat)
{
    m_bShowGripper = bShow;
    m_bFlatGripper = bFlat;
}

// The result is always odd. With a caption of 22 and a size of 16 the half is 3 and stays 3; with
// a size of 18 it is 2 and becomes 3. A size larger than the caption gives a negative offset: 15
// and 18 give -2, then -1.
int CCLControlBar::CenterOffset(int nSize)
{
    // The shift rounds towards minus infinity; an even half moves one pixel further.
    const int h = (ctrlkitData.cySmCaption - nSize) >> 1;
    return (h & 1) ? h : h + 1;
}

// ---- Docking side --------------------------------------------------------------------------------------

UINT CCLControlBar::GetDockID() const
{
    // The side is read from the parent's control ID on each call, so a bar moved to another dock
    // bar answers correctly at once. Without a window or a parent the ID is 0, which matches no
    // side.
    HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return hParent ? static_cast<UINT>(::GetDlgCtrlID(hParent)) : 0;
}

BOOL CCLControlBar::IsTopDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_TOP;
}

BOOL CCLControlBar::IsBottomDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CCLControlBar::IsLeftDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_LEFT;
}

BOOL CCLControlBar::IsRightDocked() const
{
    return GetDockID() == AFX_IDW_DOCKBAR_RIGHT;
}

BOOL CCLControlBar::IsHorzDocked() const
{
    return IsTopDocked() || IsBottomDocked();
}

BOOL CCLControlBar::IsVertDocked() const
{
    return IsLeftDocked() || IsRightDocked();
}

// Floating means docked on none of the four sides, so a bar whose window does not exist yet also
// counts as floating.
BOOL CCLControlBar::IsFloating() const
{
    return !IsHorzDocked() && !IsVertDocked();
}

// ---- Geometry ------------------------------------------------------------------------------------------

void CCLControlBar::GetBarClientRect(RECT* rect)
{
    GetClientRect(rect);
    if (IsFloating())
        return;
    if (IsHorzDocked()) {
        // Leaves the gripper's strip out of the usable area: with a caption height of 20, a client
        // area 200 wide starts at 20 and keeps 180.
        rect->left += ctrlkitData.cySmCaption;
    } else {
        rect->top += ctrlkitData.cySmCaption;
        rect->bottom -= ctrlkitData.cyDlgFrame;
    }
}

// Gives a full-height strip near the left edge for a horizontal bar, otherwise a full-width strip
// near the top. A floating bar would get the second form, so the drawing code tests IsFloating
// first. CCLFixControlBar shortens this result to make room for its close button.
CRect CCLControlBar::GetGripperRect()
{
    CRect rect;
    GetClientRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    if (IsHorzDocked()) {
        rect.left = CenterOffset(ctrlkitData.cxSmSize);
        rect.right = rect.left + ctrlkitData.cxSmSize;
    } else {
        rect.top = CenterOffset(ctrlkitData.cySmSize);
        rect.bottom = rect.top + ctrlkitData.cySmSize;
    }
    return rect;
}

// ---- Drawing -------------------------------------------------------------------------------------------

void CCLControlBar::DrawGripper(CDC* pDC)
{
    if (IsFloating() || !m_bShowGripper)
        return;
    const CRect rect = GetGripperRect();
    if (m_bFlatGripper) {
        pDC->FillSolidRect(&rect, ctrlkitData.clrActiveCaption);
        return;
    }
    pDC->FillSolidRect(&rect, ctrlkitData.clrBtnFace);
    const COLORREF hilite = ctrlkitData.clrBtnHilite;
    const COLORREF shadow = ctrlkitData.clrBtnShadow;
    const int line = ctrlkitData.cxGripperLine;
    if (IsHorzDocked()) {
        // The middle is rounded up to an even pixel and two raised bars are set around it, one
        // border width apart. For a strip from 3 to 19 the middle 11 becomes 12; with a border of
        // 1 and a line of 3 the bars span 8 to 11 and 12 to 15.
        int m = (rect.left + rect.right) >> 1;
        if (m & 1)
            ++m;
        const int step = ctrlkitData.cxBorder + line;
        CRect box(m - step, rect.top, m - ctrlkitData.cxBorder, rect.bottom);
        pDC->Draw3dRect(&box, hilite, shadow);
        box.OffsetRect(step, 0);
        pDC->Draw3dRect(&box, hilite, shadow);
    } else {
        int m = (rect.top + rect.bottom) >> 1;
        if (m & 1)
            ++m;
        const int step = ctrlkitData.cyBorder + line;
        CRect box(rect.left, m - step, rect.right, m - ctrlkitData.cyBorder);
        pDC->Draw3dRect(&box, hilite, shadow);
        box.OffsetRect(0, step);
        pDC->Draw3dRect(&box, hilite, shadow);
    }
}

void CCLControlBar::OnPaint()
{
    // The gripper is all the bar paints; what it carries paints itself.
    CPaintDC dc(this);
    DrawGripper(&dc);
}

BOOL CCLControlBar::OnEraseBkgnd(CDC* pDC)
{
    // The gripper paints its own strip; erasing it first would make it flicker. A gripper that is not
    // drawn (floating, or hidden) is erased like the rest.
    const int nSaved = pDC->SaveDC();
    if (!IsFloating() && m_bShowGripper) {
        CRect rect = GetGripperRect();
        // The excluded area starts one pixel in, so the strip's left column and top row are still
        // erased with the background.
        rect.left += 1;
        rect.top += 1;
        pDC->ExcludeClipRect(&rect);
    }
    const BOOL bResult = CToolBar::OnEraseBkgnd(pDC);
    // Lifts the clip exclusion again, so that it does not outlast this call in a device context
    // the caller owns.
    pDC->RestoreDC(nSaved);
    return bResult;
}

// ---- Creation and messages -----------------------------------------------------------------------------

BOOL CCLControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the bar's own erasing and painting off its child controls and overlapping siblings.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CToolBar::PreCreateWindow(cs);
}

int CCLControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The bar draws a gripper of its own.
    SetBarStyle(GetBarStyle() & ~CBRS_GRIPPER);
    // The tool tip must exist once this returns 0, because CCLFixControlBar adds its button to it
    // straight afterwards. On failure the pointer is reset to null, so neither OnDestroy nor the
    // destructor frees it twice.
    m_pToolTip = new CToolTipCtrl;
    if (!m_pToolTip->Create(this)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
        return -1;
    }
    m_pToolTip->Activate(TRUE);
    return 0;
}

void CCLControlBar::OnDestroy()
{
    CToolBar::OnDestroy();
    if (m_pToolTip) {
        m_pToolTip->DestroyWindow();
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
}

BOOL CCLControlBar::PreTranslateMessage(MSG* pMsg)
{
    // The tool tip sees mouse messages only by this relay, before they are dispatched; the window
    // test covers messages that arrive while it has none.
    if (m_pToolTip && m_pToolTip->m_hWnd)
        m_pToolTip->RelayEvent(pMsg);
    return CToolBar::PreTranslateMessage(pMsg);
}
