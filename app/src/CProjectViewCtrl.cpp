/*
 * Arranges tab strips along the edges of a view, paints them without flicker and feeds them mouse
 * and timer events. The strips answer with 0, 1 or 2, and the callers turn that into nothing, a
 * repaint or a new layout. RecalcLayout cuts the strips off the client area and leaves the rest in
 * m_rectFree, which OnDraw keeps clear for a child window. A press taken by a strip holds the
 * mouse capture until release, while a delay timer and then a repeat timer drive repeated
 * scrolling.
 */
#include "CProjectViewCtrl.h"

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/CFont.h>
#include <afx/afxmsgmap.h>
#include <afx/afxres.h>
#include <platform/sysmetrics.h>
#include <platform/winuser.h>

IMPLEMENT_DYNCREATE(CProjectViewCtrl, CView)

BEGIN_MESSAGE_MAP(CProjectViewCtrl, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_CAPTURECHANGED()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// Milliseconds, in the order of the timer ids: id t uses entry t - 1.
constexpr UINT kTimerPeriods[3] = {40, 500, 100};

} // namespace

CProjectViewCtrl::CProjectViewCtrl() = default;

CProjectViewCtrl::~CProjectViewCtrl()
{
    // Covers a view that never had a window; after OnDestroy the list is already empty.
    DeleteBars();
}

BOOL CProjectViewCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    // WS_CLIPCHILDREN keeps this view's painting off its child windows, WS_CLIPSIBLINGS off
    // overlapping neighbours.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

int CProjectViewCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    NONCLIENTMETRICS metrics = {};
    // The size must be set before the call, which uses it to tell the structure's version. If the
    // call fails, m_logFont keeps its earlier value.
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_logFont = metrics.lfMenuFont;
    return 0;
}

void CProjectViewCtrl::OnDestroy()
{
    // Timers are stopped while the window handle still exists, since KillTimer needs it.
    for (int t = timerHover; t <= timerRepeat; ++t)
        StopTimer(t);
    DeleteBars();
    CView::OnDestroy();
}

BOOL CProjectViewCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased: OnDraw fills the area round the free rectangle itself, and
    // erasing first would flicker.
    return TRUE;
}

void CProjectViewCtrl::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CProjectViewCtrl::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    RecalcLayout();
}

// The list owns the strip, and the returned pointer is good until the strip is deleted. The
// buttons go in before any tab, which makes the first tab index 4. The order of the calls fixes
// both the strip's index and its turn in the layout.
CProjectBar* CProjectViewCtrl::AddBar(const wchar_t* name, HWND owner, DWORD style)
{
    auto* bar = new CProjectBar(name, style, owner);
    bar->AddScrollButtons();
    m_bars.Add(bar);
    return bar;
}

void CProjectViewCtrl::DeleteBars()
{
    for (INT_PTR i = 0; i < m_bars.GetSize(); ++i)
        delete m_bars[i];
    m_bars.RemoveAll();
}

void CProjectViewCtrl::DeleteBar(int index)
{
    if (index < 0 || index >= GetBarCount())
        return;
    delete m_bars[index];
    // Later strips move down by one index. No layout follows here; that is left to the caller.
    m_bars.RemoveAt(index);
}

CProjectBar* CProjectViewCtrl::GetBar(int index) const
{
    return index >= 0 && index < GetBarCount() ? m_bars[index] : nullptr;
}

int CProjectViewCtrl::SelectItem(int bar, int index, int direction)
{
    CProjectBar* strip = GetBar(bar);
    if (!strip)
        return 0;
    // The owner's handlers may add or delete other strips during this call, but must not delete
    // this one, which is still at work.
    const int result = strip->Select(index, direction);
    if (result == 2)
        RecalcLayout();
    else if (result == 1 && GetSafeHwnd())
        Invalidate(FALSE);
    return result;
}

int CProjectViewCtrl::SelectItemById(int bar, const wchar_t* id)
{
    CProjectBar* strip = GetBar(bar);
    if (!strip)
        return 0;
    const int result = strip->SelectById(id);
    if (result == 2)
        RecalcLayout();
    else if (result == 1 && GetSafeHwnd())
        Invalidate(FALSE);
    return result;
}

// Each strip is laid out in what the earlier ones left. In a client area of 800 x 600, a bottom
// strip 30 high leaves 800 x 570, and a right strip 40 wide after it leaves 760 x 570. Without a
// window m_rectFree stays as it was.
void CProjectViewCtrl::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    GetClientRect(&m_rectFree);
    CClientDC dc(this);
    CFont font;
    font.CreateFontIndirect(&m_logFont);
    CFont* old = dc.SelectObject(&font);
    for (int i = 0; i < GetBarCount(); ++i) {
        CProjectBar* bar = m_bars[i];
        bar->Layout(&dc, m_rectFree);
        // An inactive strip has an empty rectangle at the origin: it takes nothing from the free area.
        if (!bar->IsActive())
            continue;
        const CRect& r = bar->GetRect();
        const DWORD style = bar->GetStyle();
        if (style & PROJECTBAR_TOP)
            m_rectFree.top = r.bottom;
        else if (style & PROJECTBAR_BOTTOM)
            m_rectFree.bottom = r.top;
        else if (style & PROJECTBAR_RIGHT)
            m_rectFree.right = r.left;
        else
            m_rectFree.left = r.right;
    }
    // The font must leave the device context before it is destroyed at the end of the function.
    dc.SelectObject(old);
    Invalidate(FALSE);
}

void CProjectViewCtrl::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    // Made from pDC, because a new memory context holds a monochrome bitmap and would yield
    // another one.
    bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    // Neither the background fill nor a strip can now draw into the free area of the bitmap.
    memory.ExcludeClipRect(&m_rectFree);
    memory.FillSolidRect(&client, m_clrBackground);
    CFont font;
    font.CreateFontIndirect(&m_logFont);
    CFont* oldFont = memory.SelectObject(&font);
    for (int i = 0; i < GetBarCount(); ++i)
        m_bars[i]->Draw(&memory);
    memory.SelectObject(oldFont);
    // Only the bands round the free area: the object window there must not flicker.
    const CRect bands[4] = {
        CRect(client.left, client.top, client.right, m_rectFree.top),
        CRect(client.left, m_rectFree.top, m_rectFree.left, m_rectFree.bottom),
        CRect(m_rectFree.right, m_rectFree.top, client.right, m_rectFree.bottom),
        CRect(client.left, m_rectFree.bottom, client.right, client.bottom),
    };
    // Bands without width or height are skipped. With a free area of 760 x 570 at the origin of an
    // 800 x 600 client, the top and left bands vanish, leaving the right one, 40 x 570, and the
    // bottom one, 800 x 30.
    for (const CRect& band : bands)
        if (band.Width() > 0 && band.Height() > 0)
            pDC->BitBlt(band.left, band.top, band.Width(), band.Height(), &memory, band.left, band.top,
                        SRCCOPY);
    memory.SelectObject(oldBitmap);
}

BOOL CProjectViewCtrl::IsTimerRunning(int timer) const
{
    return timer >= timerHover && timer <= timerRepeat && m_nTimers[timer - 1] != -1;
}

void CProjectViewCtrl::StartTimer(int timer)
{
    // Setting a running timer again restarts its period. The slot holds the id while the timer
    // runs and -1 when it does not.
    if (SetTimer(static_cast<UINT_PTR>(timer), kTimerPeriods[timer - 1], nullptr))
        m_nTimers[timer - 1] = timer;
}

void CProjectViewCtrl::StopTimer(int timer)
{
    if (m_nTimers[timer - 1] == -1)
        return;
    // Without a window the timer is gone already, and just the slot is reset.
    if (GetSafeHwnd())
        KillTimer(static_cast<UINT_PTR>(timer));
    m_nTimers[timer - 1] = -1;
}

// Client coordinates, like those of the mouse messages; they can be negative or beyond the client
// area when the cursor is outside.
CPoint CProjectViewCtrl::CursorPoint() const
{
    CPoint point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

int CProjectViewCtrl::OnBarsMouseMove(CPoint point, BOOL)
{
    // Once the cursor leaves the view no more mouse moves arrive, so the timer has to notice that
    // a hot tab is no longer under it.
    StartTimer(timerHover);
    for (int i = 0; i < GetBarCount(); ++i)
        if (m_bars[i]->OnMouseMove(point))
            return 1;
    return 0;
}

// The first strip that answers takes the press. The delay starts after a result of 2; if no strip
// then has anything to repeat, OnBarsRepeat stops the repeat timer.
int CProjectViewCtrl::OnBarsLButtonDown(CPoint point)
{
    for (int i = 0; i < GetBarCount(); ++i) {
        const int result = m_bars[i]->OnLButtonDown(point);
        if (result == 2) {
            RecalcLayout();
            StartTimer(timerDelay);
        }
        if (result)
            return result;
    }
    return 0;
}

int CProjectViewCtrl::OnBarsLButtonUp(CPoint point)
{
    StopTimer(timerDelay);
    StopTimer(timerRepeat);
    int result = 0;
    // Asks each strip, so that none stays pressed, and keeps the strongest answer: 1 and 2 give 2,
    // hence a layout.
    for (int i = 0; i < GetBarCount(); ++i)
        result = std::max(result, m_bars[i]->OnLButtonUp(point));
    if (result == 2)
        RecalcLayout();
    return result;
}

int CProjectViewCtrl::OnBarsRepeat()
{
    for (int i = 0; i < GetBarCount(); ++i) {
        if (m_bars[i]->OnRepeat()) {
            RecalcLayout();
            return 2;
        }
    }
    StopTimer(timerRepeat);
    return 0;
}

void CProjectViewCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CView::OnMouseMove(nFlags, point);
    if (OnBarsMouseMove(point, (nFlags & MK_LBUTTON) != 0))
        Invalidate(FALSE);
}

void CProjectViewCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CView::OnLButtonDown(nFlags, point);
    if (OnBarsLButtonDown(point)) {
        // The capture brings the release here even outside the window, and OnLButtonUp uses it to
        // recognise a press that a strip has taken.
        SetCapture();
        Invalidate(FALSE);
    }
}

void CProjectViewCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CView::OnLButtonDblClk(nFlags, point);
    // The second press of a double click holds the mouse like the first, so that its release ends the
    // press (and a scroll button's repeat).
    if (OnBarsLButtonDown(point)) {
        SetCapture();
        Invalidate(FALSE);
    }
}

void CProjectViewCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CView::OnLButtonUp(nFlags, point);
    if (GetCapture() != this)
        return;
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The flag keeps OnCaptureChanged
    // from cancelling the press that OnBarsLButtonUp has yet to complete.
    m_bReleasing = true;
    ::ReleaseCapture();
    m_bReleasing = false;
    if (OnBarsLButtonUp(point))
        Invalidate(FALSE);
}

// Abandons a press, where OnBarsLButtonUp completes it.
void CProjectViewCtrl::PressFinished()
{
    StopTimer(timerDelay);
    StopTimer(timerRepeat);
    for (int i = 0; i < GetBarCount(); ++i)
        m_bars[i]->CancelPress();
}

void CProjectViewCtrl::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case timerHover: {
        // This call starts the hover timer again, so the decision to stop it has to come
        // afterwards.
        const int changed = OnBarsMouseMove(CursorPoint(), FALSE);
        if (changed)
            Invalidate(FALSE);
        bool anyHot = false;
        for (int i = 0; i < GetBarCount(); ++i)
            anyHot = anyHot || m_bars[i]->GetHot();
        // Hovering ends with the change it noticed, or when nothing is hot any more.
        if (changed || !anyHot)
            StopTimer(timerHover);
        break;
    }
    case timerDelay:
        // A window timer fires until it is killed, so the delay is ended by hand. The first repeat
        // comes one repeat period after it.
        StopTimer(timerDelay);
        StartTimer(timerRepeat);
        break;
    case timerRepeat:
        OnBarsRepeat();
        Invalidate(FALSE);
        break;
    default:
        CView::OnTimer(nIDEvent);
        break;
    }
}

void CProjectViewCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // The capture taken away (not released by the button): nothing stays pressed.
    if (!m_bReleasing)
        PressFinished();
    // The cursor may have moved while another window had the mouse, so the hot tab is worked out
    // afresh from its present position.
    if (OnBarsMouseMove(CursorPoint(), FALSE))
        Invalidate(FALSE);
    CView::OnCaptureChanged(pWnd);
}
