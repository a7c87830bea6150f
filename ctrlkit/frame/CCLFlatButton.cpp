// The flat button: hover tracked by a short timer, press with the mouse captured, the command on a
// release inside, and its picture drawn flat, raised or sunken.
#include <ctrlkit/CCLFlatButton.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/afxmsg.h>

#include <platform/gdihelpers.h>
#include <platform/sysmetrics.h>

namespace {

constexpr UINT_PTR kHoverTimer = 1;
// Milliseconds between checks of the cursor, so a hover ends soon after the cursor leaves even
// though the button then gets no more mouse moves.
constexpr UINT kHoverInterval = 20;

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCLFlatButton, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEACTIVATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CCLFlatButton::CCLFlatButton()
    : m_bPressed(FALSE), m_bHover(FALSE), m_nFrameCtrlType(static_cast<UINT>(-1)),
      m_nFrameCtrlState(static_cast<UINT>(-1)), m_rcClient(0, 0, 0, 0)
{
}

CCLFlatButton::~CCLFlatButton() = default;

BOOL CCLFlatButton::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Windows takes a system colour in place of a class brush only as its index plus one.
    LPCTSTR lpszClass = AfxRegisterWndClass(
        0, ctrlkitData.hcurArrow, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), nullptr);
    return CWnd::Create(lpszClass, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CCLFlatButton::SetFrameControl(UINT nType, UINT nState)
{
    m_nFrameCtrlType = nType;
    m_nFrameCtrlState = nState;
    // May be called before the window exists; the stored values are then picked up by the first
    // paint.
    if (m_hWnd)
        Invalidate();
}

BOOL CCLFlatButton::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= 0x400B;
    return CWnd::PreCreateWindow(cs);
}

int CCLFlatButton::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ctrlkitData.hfontGui), TRUE);
    GetClientRect(&m_rcClient);
    return 0;
}

void CCLFlatButton::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Hit tests and drawing both use this stored rectangle, so it has to follow each change of
    // size.
    GetClientRect(&m_rcClient);
}

// ---- Mouse ---------------------------------------------------------------------------------------------

void CCLFlatButton::OnMouseMove(UINT nFlags, CPoint point)
{
    // Setting a timer with the same ID again restarts it, so repeated moves do not pile up timers.
    SetTimer(kHoverTimer, kHoverInterval, nullptr);
    TrackHover();
    CWnd::OnMouseMove(nFlags, point);
}

void CCLFlatButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoverTimer)
        TrackHover();
    else
        CWnd::OnTimer(nIDEvent);
}

void CCLFlatButton::TrackHover()
{
    // Asks for the cursor's real position instead of using a message's point, because the timer
    // calls this too and brings no point.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const BOOL bInside = m_rcClient.PtInRect(pt);
    // Repaints only on a change; otherwise the timer would redraw a hovered button every 20 ms.
    if (bInside != m_bHover) {
        m_bHover = bInside;
        Invalidate();
    }
    // Nothing to watch once the cursor has gone; the next move over the button starts it again.
    if (!bInside)
        KillTimer(kHoverTimer);
}

void CCLFlatButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bPressed = TRUE;
    m_bHover = m_rcClient.PtInRect(point);
    Invalidate();
    // With the mouse captured, the release reaches this button even when it happens outside.
    SetCapture();
}

void CCLFlatButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The press is saved and cleared before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED at once. OnCaptureChanged then finds no press to cancel, and the saved
    // value still decides whether this was a click.
    const BOOL bWasPressed = m_bPressed;
    m_bPressed = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bHover = m_rcClient.PtInRect(point);
    // A press that lost its capture on the way is no click.
    if (m_bHover && bWasPressed) {
        // Kept in a local because the command may delete this object, as
        // CCLFixControlBar::OnDestroy does with its button; after the send, no member may be read
        // until IsWindow has confirmed the window.
        HWND hWnd = m_hWnd;
        // A child window has no owner, so its command goes to the parent.
        HWND hTarget = ::GetWindow(m_hWnd, GW_OWNER);
        if (!hTarget)
            hTarget = ::GetParent(m_hWnd);
        if (hTarget)
            ::SendMessage(hTarget, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(hWnd));
        // The command may have destroyed the button with its bar.
        if (!::IsWindow(hWnd))
            return;
    }
    Invalidate();
}

void CCLFlatButton::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse while the button was held: the press ends without a command.
    if (m_bPressed && (!pWnd || pWnd->m_hWnd != m_hWnd)) {
        m_bPressed = FALSE;
        Invalidate();
    }
    CWnd::OnCaptureChanged(pWnd);
}

int CCLFlatButton::OnMouseActivate(CWnd*, UINT, UINT)
{
    // A click leaves the active window as it is, yet the button still receives the mouse message.
    return MA_NOACTIVATE;
}

// ---- Painting ------------------------------------------------------------------------------------------

void CCLFlatButton::DrawButton(CDC* pDC, UINT nState)
{
    CRect rect = m_rcClient;
    pDC->DrawFrameControl(&rect, m_nFrameCtrlType, nState);
    const COLORREF face = ctrlkitData.clrBtnFace;
    if (nState & (DFCS_FLAT | DFCS_INACTIVE))
        pDC->Draw3dRect(&rect, face, face);
    else if (nState & DFCS_PUSHED)
        pDC->Draw3dRect(&rect, ctrlkitData.clrBtnShadow, ctrlkitData.clrBtnHilite);
    else
        pDC->Draw3dRect(&rect, ctrlkitData.clrBtnHilite, ctrlkitData.clrBtnShadow);
    // Paints the ring one pixel inside the edge in the face colour, covering the inner edge of the
    // system's frame so that a single thin line remains.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, face, face);
}

void CCLFlatButton::OnPaint()
{
    CPaintDC dc(this);
    // Pressed with the cursor inside draws sunken, and neither pressed nor hovered draws flat.
    // Just one of the two, such as a held button with the cursor dragged off, draws raised. A
    // disabled button gets flat edges in any case, since DrawButton tests for that first.
    UINT nState = m_nFrameCtrlState;
    if (m_bPressed && m_bHover)
        nState |= DFCS_PUSHED;
    if (!m_bPressed && !m_bHover)
        nState |= DFCS_FLAT;
    if (!IsWindowEnabled())
        nState |= DFCS_INACTIVE;
    DrawButton(&dc, nState);
}

BOOL CCLFlatButton::OnEraseBkgnd(CDC* pDC)
{
    // Erases by drawing the resting picture instead of a blank background, whatever the press and
    // hover flags say; OnPaint then draws the current state over it.
    DrawButton(pDC, m_nFrameCtrlState | DFCS_FLAT | DFCS_INACTIVE);
    return TRUE;
}
