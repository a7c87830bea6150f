// The multi-tab window: strips laid out along its sides, painted through a back buffer, mouse and
// timers fed to them, and the active item's page shown in the free area.
#include <ctrlkit/CCLMultiTab.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/CFont.h>

#include <platform/sysmetrics.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CCLMultiTab, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLMultiTab, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CAPTURECHANGED()
    ON_WM_TIMER()
    ON_MESSAGE(WM_PAINT, OnPaint)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Hover polls the cursor every 40 ms. Delay waits 500 ms after a press that asks for repeats, then
// hands over to repeat, which scrolls every 100 ms.
constexpr UINT_PTR kTimerHover = 1;
constexpr UINT_PTR kTimerDelay = 2;
constexpr UINT_PTR kTimerRepeat = 3;
// Marks a timer member as not running. KillTimerId() tests for it, so stopping a timer twice does
// no harm.
constexpr UINT_PTR kNoTimer = static_cast<UINT_PTR>(-1);

// A strip takes part in the mouse when it is shown and does not ignore the mouse.
bool TakesMouse(const CCLAdvancedTab* pTab)
{
    return (pTab->GetTabStyle() & CLTAB_SHOWN) && !(pTab->GetTabStyle() & CLTAB_NOMOUSE);
}

// Timer and capture messages carry no mouse position, so the current one is fetched and converted
// to client coordinates.
CPoint CursorIn(const CWnd* pWnd)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    pWnd->ScreenToClient(&pt);
    return pt;
}

} // namespace

CCLMultiTab::CCLMultiTab()
{
    // A zeroed LOGFONT still gives a usable default font, should OnCreate() fail to read the
    // system's menu font.
    std::memset(&m_lfFont, 0, sizeof(m_lfFont));
}

CCLMultiTab::~CCLMultiTab()
{
    DelAllTabs();
}

BOOL CCLMultiTab::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR cls = AfxRegisterWndClass(0, ctrlkitData.hcurArrow, ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
    return CWnd::Create(cls, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CCLMultiTab::PreCreateWindow(CREATESTRUCT& cs)
{
    // Clipping the children keeps painting of this window off the page windows that lie inside it.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

// ---- Strips -----------------------------------------------------------------------------------------

CCLAdvancedTab* CCLMultiTab::AddTab(UINT nID, DWORD dwStyle)
{
    // The strip belongs to this window from here on; DelTab() or DelAllTabs() deletes it. The
    // layout is not recalculated here, so the new strip has no place until the next
    // RecalcLayout().
    auto* pTab = new CCLAdvancedTab(nID, dwStyle, this);
    m_arrTabs.Add(pTab);
    return pTab;
}

void CCLMultiTab::DelTab(DWORD index)
{
    if (index >= GetTabCount())
        return;
    CCLAdvancedTab* pTab = m_arrTabs[index];
    // The strip leaves the array before it is deleted, so nothing that runs during the delete can
    // find it there.
    m_arrTabs.RemoveAt(index);
    delete pTab;
    // Cleared without asking which strip held the item, because the pointer may refer to an item
    // that went with the strip.
    m_pActiveItem = nullptr;
}

// Works from the last strip to the first, so no removal shifts the strips still to come. A second
// call finds an empty array, which lets both OnDestroy() and the destructor use it.
void CCLMultiTab::DelAllTabs()
{
    while (m_arrTabs.GetSize() > 0) {
        CCLAdvancedTab* pTab = m_arrTabs[m_arrTabs.GetSize() - 1];
        m_arrTabs.RemoveAt(m_arrTabs.GetSize() - 1);
        delete pTab;
    }
    m_pActiveItem = nullptr;
}

CCLAdvancedTab* CCLMultiTab::GetTab(DWORD index) const
{
    return index < GetTabCount() ? m_arrTabs[index] : nullptr;
}

// Drops the pointer without touching the item's page, unlike OnItemDeactivate(), which also hides
// it. Any other item leaves the active one as it is.
void CCLMultiTab::ForgetItem(const CCLAdvancedTabItem* pItem)
{
    if (pItem && m_pActiveItem == pItem)
        m_pActiveItem = nullptr;
}

int CCLMultiTab::SelectItem(CCLAdvancedTab* pTab, UINT nID)
{
    return pTab ? pTab->SelectItem(nID) : 0;
}

int CCLMultiTab::SelectItem(CCLAdvancedTab* pTab, DWORD index, int dir)
{
    return pTab ? pTab->DoItem(index, dir) : 0;
}

// Only the first strip whose selected item has a live page window gets its page placed, because
// all pages share the one free area.
void CCLMultiTab::UpdateWndPos()
{
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i) {
        CCLAdvancedTabItem* pItem = m_arrTabs[i]->GetSelectedItem();
        if (pItem && pItem->pWnd && pItem->pWnd->GetSafeHwnd()) {
            pItem->pWnd->SetWindowPos(nullptr, m_rectClientEx.left, m_rectClientEx.top,
                                      m_rectClientEx.Width(), m_rectClientEx.Height(),
                                      SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
            return;
        }
    }
}

// ---- Calls from the strips ----------------------------------------------------------------------------

BOOL CCLMultiTab::OnItemDeactivate(CCLAdvancedTabItem* pItem)
{
    // Hiding changes neither size, position nor z-order; OnItemActivate() sets the rectangle again
    // when the page comes back.
    if (pItem && pItem->pWnd && pItem->pWnd->GetSafeHwnd())
        pItem->pWnd->SetWindowPos(
            nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
    // Only the item itself is forgotten: another strip's active page must still be hidden when the
    // next item comes.
    if (m_pActiveItem == pItem)
        m_pActiveItem = nullptr;
    return TRUE;
}

BOOL CCLMultiTab::OnItemActivate(CCLAdvancedTabItem* pItem)
{
    // With pages on several strips, the page of another strip's item goes, so two never overlap.
    if (m_pActiveItem && m_pActiveItem != pItem && m_pActiveItem->pWnd &&
        m_pActiveItem->pWnd->GetSafeHwnd() && (!pItem || m_pActiveItem->pWnd != pItem->pWnd))
        m_pActiveItem->pWnd->SetWindowPos(
            nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOOWNERZORDER);
    // The page takes the free area found by the last RecalcLayout(). If both items share one page
    // window, it was not hidden above and is merely placed again.
    if (pItem && pItem->pWnd && pItem->pWnd->GetSafeHwnd())
        pItem->pWnd->SetWindowPos(nullptr, m_rectClientEx.left, m_rectClientEx.top, m_rectClientEx.Width(),
                                  m_rectClientEx.Height(), SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    // A null item is accepted and leaves no active item, after the former page has been hidden.
    m_pActiveItem = pItem;
    return TRUE;
}

// Focus is taken by this window first; OnSetFocus() then passes it on to the active page, if there
// is one.
BOOL CCLMultiTab::OnItemChanged()
{
    if (GetSafeHwnd())
        SetFocus();
    return TRUE;
}

// ---- Layout -----------------------------------------------------------------------------------------

void CCLMultiTab::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    // The free area starts as the whole client area and shrinks with each shown strip, so the
    // order of the strips decides who gets the corners. In a 400 by 300 client, a top strip ending
    // at 24 and then a left strip ending at 80 leave the area from (80, 24) to (400, 300).
    GetClientRect(&m_rectClientEx);
    CClientDC dc(this);
    CFont font;
    font.CreateFontIndirect(&m_lfFont);
    // OnPaint() builds its font from the same m_lfFont, so text measured on this DC matches the
    // text drawn later.
    CFont* pOld = dc.SelectObject(&font);
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i) {
        CCLAdvancedTab* pTab = m_arrTabs[i];
        const DWORD style = pTab->GetTabStyle();
        if (!(style & CLTAB_SHOWN))
            continue;
        pTab->RecalcLayout(&dc, m_rectClientEx);
        const CRect r = pTab->GetTabRect();
        if (style & CLTAB_TOP)
            m_rectClientEx.top = r.bottom;
        else if (style & CLTAB_BOTTOM)
            m_rectClientEx.bottom = r.top;
        else if (style & CLTAB_RIGHT)
            m_rectClientEx.right = r.left;
        else
            m_rectClientEx.left = r.right;
    }
    // The font must be deselected before it is destroyed, which happens ahead of the DC because it
    // was declared later.
    dc.SelectObject(pOld);
    // The pages can follow only now, when every shown strip has taken its part of the free area.
    UpdateWndPos();
    Invalidate();
}

// ---- Mouse ------------------------------------------------------------------------------------------

int CCLMultiTab::MouseMove(UINT nFlags, const CPoint& point)
{
    // Each move restarts the 40 ms wait. The timer then notices a cursor that has left the window,
    // for which no further move message arrives.
    KillTimer(kTimerHover);
    m_nTimerHover = SetTimer(kTimerHover, 40);
    // The first strip that answers nonzero ends the search, and the strips after it do not see
    // this move. A nonzero result makes the callers repaint.
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i)
        if (TakesMouse(m_arrTabs[i]) && m_arrTabs[i]->MouseMove(nFlags, point))
            return 1;
    return 0;
}

int CCLMultiTab::MouseDown(UINT nFlags, const CPoint& point)
{
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i) {
        if (!TakesMouse(m_arrTabs[i]))
            continue;
        if (int result = m_arrTabs[i]->MouseDown(nFlags, point)) {
            // A result of 2 asks for a new layout and starts the wait before repeated scrolling.
            // Other nonzero results only end the search and are passed to the caller.
            if (result == 2) {
                RecalcLayout();
                m_nTimerDelay = SetTimer(kTimerDelay, 500);
            }
            return result;
        }
    }
    return 0;
}

int CCLMultiTab::MouseUp(UINT nFlags, const CPoint& point)
{
    // The repeat timers stop before the strips are asked, so they end even if no strip takes the
    // release.
    KillTimerId(m_nTimerDelay);
    KillTimerId(m_nTimerRepeat);
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i) {
        if (!TakesMouse(m_arrTabs[i]))
            continue;
        if (int result = m_arrTabs[i]->MouseUp(nFlags, point)) {
            if (result == 2)
                RecalcLayout();
            return result;
        }
    }
    return 0;
}

// Moves the first strip that still can scroll. Zero tells OnTimer() that nothing moved, which ends
// the repeat.
int CCLMultiTab::Scroll()
{
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i) {
        if (m_arrTabs[i]->Scroll()) {
            RecalcLayout();
            return 1;
        }
    }
    return 0;
}

void CCLMultiTab::KillTimerId(UINT_PTR& nTimer)
{
    if (nTimer != kNoTimer) {
        // Without a window there is no timer left to stop, but the member is still reset.
        if (GetSafeHwnd())
            KillTimer(nTimer);
        nTimer = kNoTimer;
    }
}

void CCLMultiTab::CancelPress()
{
    KillTimerId(m_nTimerDelay);
    KillTimerId(m_nTimerRepeat);
    // All strips are told, including hidden ones and those that ignore the mouse, because a style
    // may have changed since the press.
    for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i)
        m_arrTabs[i]->CancelPress();
}

// ---- Routing ----------------------------------------------------------------------------------------

BOOL CCLMultiTab::PreTranslateMessage(MSG* pMsg)
{
    // The active page sees the message first, so its own keys win over the handling of this
    // window.
    if (m_pActiveItem && m_pActiveItem->pWnd && m_pActiveItem->pWnd->GetSafeHwnd() &&
        m_pActiveItem->pWnd->PreTranslateMessage(pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CCLMultiTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands go the other way round from messages: this window's handlers come first, and the
    // page gets what they leave.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pActiveItem && m_pActiveItem->pWnd &&
           m_pActiveItem->pWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Messages ---------------------------------------------------------------------------------------

int CCLMultiTab::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    NONCLIENTMETRICS ncm = {};
    // The structure grew by a padding field in later Windows versions, and the call depends on a
    // size the system knows, so the shorter one is used.
    ncm.cbSize = NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING;
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING, &ncm, 0))
        m_lfFont = ncm.lfMenuFont;
    return 0;
}

void CCLMultiTab::OnDestroy()
{
    // The strips go while the window handle still exists, so callbacks made during their deletion
    // can still use it.
    DelAllTabs();
    CWnd::OnDestroy();
}

void CCLMultiTab::OnSize(UINT, int, int)
{
    Default();
    RecalcLayout();
}

void CCLMultiTab::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (m_pActiveItem && m_pActiveItem->pWnd && m_pActiveItem->pWnd->GetSafeHwnd())
        m_pActiveItem->pWnd->SetFocus();
}

BOOL CCLMultiTab::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased avoids flicker; OnPaint() covers the strips' area from
    // its back buffer.
    return TRUE;
}

void CCLMultiTab::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    if (MouseMove(nFlags, point))
        Invalidate();
}

void CCLMultiTab::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
    if (MouseDown(nFlags, point)) {
        // Capture is taken only when a strip accepted the press, and it brings the release here
        // even if the cursor has left the window.
        SetCapture();
        Invalidate();
    }
}

void CCLMultiTab::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Without the capture there is no press of ours to finish, so the strips are not asked.
    if (GetCapture() == this) {
        // The release comes first, so that losing the capture does not also cancel this press.
        m_bReleasing = TRUE;
        ::ReleaseCapture();
        m_bReleasing = FALSE;
        if (MouseUp(nFlags, point))
            Invalidate();
    }
    Default();
}

void CCLMultiTab::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (MouseDown(nFlags, point))
        Invalidate();
    Default();
}

void CCLMultiTab::OnCaptureChanged(CWnd*)
{
    // Losing the mouse in the middle of a press ends it: no more repeats, nothing stays pressed.
    if (!m_bReleasing)
        CancelPress();
    // The cursor may have moved elsewhere during the capture, so the hover state is refreshed from
    // its present position.
    if (MouseMove(0, CursorIn(this)))
        Invalidate();
    Default();
}

void CCLMultiTab::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerHover:
        // MouseMove() starts the hover timer again, so the polling goes on until a strip answers
        // nonzero. After that the next mouse move starts it anew.
        if (MouseMove(0, CursorIn(this))) {
            Invalidate();
            KillTimerId(m_nTimerHover);
        }
        break;
    // The delay fires once and gives way to the faster repeat timer. Holding the button thus
    // scrolls first after about 600 ms, and then every 100 ms.
    case kTimerDelay:
        KillTimerId(m_nTimerDelay);
        m_nTimerRepeat = SetTimer(kTimerRepeat, 100);
        break;
    case kTimerRepeat:
        if (!Scroll())
            KillTimerId(m_nTimerRepeat);
        Invalidate();
        break;
    default:
        break;
    }
    Default();
}

LRESULT CCLMultiTab::OnPaint(WPARAM wParam, LPARAM)
{
    CPaintDC* pPaint = nullptr;
    // A caller may pass a DC in wParam to have the window drawn there. Otherwise a CPaintDC is
    // made, even for an empty client area, because it validates the update region and so stops
    // further paint messages.
    CDC* pTarget = wParam ? CDC::FromHandle(reinterpret_cast<HDC>(wParam)) : nullptr;
    if (!pTarget) {
        pPaint = new CPaintDC(this);
        pTarget = pPaint;
    }
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0 && client.Height() > 0) {
        CDC memDC;
        memDC.CreateCompatibleDC(pTarget);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pTarget, client.Width(), client.Height());
        CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
        const int saved = memDC.SaveDC();
        // Strips cannot draw into the page area of the buffer, which is not copied to the target
        // either.
        memDC.ExcludeClipRect(&m_rectClientEx);
        memDC.PatBlt(0, 0, client.Width(), client.Height(), PATINVERT);
        CFont font;
        font.CreateFontIndirect(&m_lfFont);
        memDC.SelectObject(&font);
        for (INT_PTR i = 0; i < m_arrTabs.GetSize(); ++i)
            if (m_arrTabs[i]->GetTabStyle() & CLTAB_SHOWN)
                m_arrTabs[i]->Draw(&memDC);
        // Takes the clip region off and puts the former font back, so that the local font is no
        // longer selected when it is destroyed.
        memDC.RestoreDC(saved);
        const CRect& p = m_rectClientEx;
        // Four bands around the free area are copied: above, left, right and below. With a 400 by
        // 300 client and a free area from (80, 24) to (400, 300), they are 400 by 24, 80 by 276,
        // and two empty ones.
        pTarget->BitBlt(0, 0, client.Width(), p.top, &memDC, 0, 0, SRCCOPY);
        pTarget->BitBlt(0, p.top, p.left, p.Height(), &memDC, 0, p.top, SRCCOPY);
        pTarget->BitBlt(p.right, p.top, client.right - p.right, p.Height(), &memDC, p.right, p.top, SRCCOPY);
        pTarget->BitBlt(0, p.bottom, client.Width(), client.bottom - p.bottom, &memDC, 0, p.bottom, SRCCOPY);
        memDC.SelectObject(pOldBitmap);
    }
    // Ends the painting begun by CPaintDC; the pointer is null when the caller supplied the DC.
    delete pPaint;
    return 0;
}
