// The light tab strip.
#include <ctrlkit/CCLSimpleTab.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CBrush.h>
#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/CFont.h>
#include <afx/CPen.h>
#include <afx/afxres.h>

#include <platform/sysmetrics.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CCLSimpleTab, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLSimpleTab, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
END_MESSAGE_MAP()
// clang-format on

CCLSimpleTab::CCLSimpleTab()
    : m_nPaddingLeft(7), m_nPaddingTop(ctrlkitData.cyBorder2), m_nPaddingRight(7),
      m_nPaddingBottom(ctrlkitData.cyBorder2), m_nLayout(AFX_IDW_DOCKBAR_TOP), m_rectClient(0, 0, 0, 0),
      m_nCurItem(static_cast<DWORD>(-1))
{
    // A zeroed LOGFONT still yields a default font, so text can be drawn even if OnCreate cannot
    // read the menu font.
    std::memset(&m_lfTab, 0, sizeof(m_lfTab));
}

// Destroys the window here, while this class's OnDestroy can still run; in the base destructor it
// would be too late for that.
CCLSimpleTab::~CCLSimpleTab()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCLSimpleTab::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // A window class names a system colour brush by the colour index plus one.
    LPCTSTR lpszClass = AfxRegisterWndClass(
        0, ctrlkitData.hcurArrow, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), nullptr);
    return CWnd::Create(lpszClass, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CCLSimpleTab::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    NONCLIENTMETRICS ncm{};
    ncm.cbSize = 500;
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 500, &ncm, 0))
        m_lfTab = ncm.lfMenuFont;
    // Returning -1 makes the creation of the whole window fail.
    if (!m_wndToolTip.Create(this))
        return -1;
    m_wndToolTip.Activate(TRUE);
    return 0;
}

void CCLSimpleTab::OnDestroy()
{
    // The items go first, because DelItems still needs the tooltip window to remove their tools.
    DelItems();
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.DestroyWindow();
    CWnd::OnDestroy();
}

// ---- Items ---------------------------------------------------------------------------------------------

void CCLSimpleTab::AddItem(const wchar_t* lpszText, const wchar_t* lpszTip, CWnd* pWnd)
{
    // Null text becomes an empty string. Adding an item does not make it the current one.
    CCLSimpleTabItem item;
    item.m_strText = lpszText ? lpszText : L"";
    item.m_pWnd = pWnd;
    m_items.Add(item);
    if (m_wndToolTip.m_hWnd) {
        CRect none(0, 0, 0, 0);
        // The tool number is the item's index plus one, as 0 would stand for the window itself in
        // MFC. The rectangle stays empty until RecalcLayout sets it.
        m_wndToolTip.AddTool(this, lpszTip ? lpszTip : L"", &none, m_items.size());
    }
    RecalcLayout();
}

void CCLSimpleTab::DelItems()
{
    // The numbers come from the item count, so the tools must go before the list is cleared.
    if (m_wndToolTip.m_hWnd)
        for (size_t i = 0; i < m_items.size(); ++i)
            m_wndToolTip.DelTool(this, i + 1);
    m_items.clear();
    m_nCurItem = static_cast<DWORD>(-1);
}

// Ignores an index out of range and a state that is already set. Hiding the current item first
// moves the selection.
void CCLSimpleTab::SetItemVisible(DWORD nItem, BOOL bVisible)
{
    if (nItem >= m_items.size() || (m_items[nItem].m_bVisible != FALSE) == (bVisible != FALSE))
        return;
    if (bVisible || nItem != m_nCurItem) {
        m_items[nItem].m_bVisible = bVisible ? TRUE : FALSE;
        RecalcLayout();
        return;
    }
    // The current item goes: the next visible one after it, else the nearest before it.
    DWORD next = static_cast<DWORD>(-1);
    for (DWORD i = nItem + 1; i < m_items.size() && next == static_cast<DWORD>(-1); ++i)
        if (m_items[i].m_bVisible)
            next = i;
    // The index is lowered inside the condition, so the search runs from nItem - 1 down to 0
    // without the unsigned value wrapping in the body.
    for (DWORD i = nItem; i-- > 0 && next == static_cast<DWORD>(-1);)
        if (m_items[i].m_bVisible)
            next = i;
    if (next == static_cast<DWORD>(-1))
        return; // the only visible item stays
    // Switches while the old item is still current, so that OnHideCurItem hides its window.
    OnSetCurItem(next);
    m_items[nItem].m_bVisible = FALSE;
    RecalcLayout();
}

// The values are meant for a strip on top; RecalcLayout turns them with the strip. The left one is
// the space before the first tab, the bottom one lies between the tabs and the client area.
void CCLSimpleTab::SetTabBorders(int left, int top, int right, int bottom)
{
    m_nTabBorderLeft = left;
    m_nTabBorderTop = top;
    m_nTabBorderRight = right;
    m_nTabBorderBottom = bottom;
    RecalcLayout();
}

// RecalcLayout applies these to the real sides of the client rectangle and does not turn them with
// the strip.
void CCLSimpleTab::SetClientBorders(int left, int top, int right, int bottom)
{
    m_nClientBorderLeft = left;
    m_nClientBorderTop = top;
    m_nClientBorderRight = right;
    m_nClientBorderBottom = bottom;
    RecalcLayout();
}

// Counted along the text, so the left padding is where the text begins, even on a vertical strip.
void CCLSimpleTab::SetPadding(int left, int top, int right, int bottom)
{
    m_nPaddingLeft = left;
    m_nPaddingTop = top;
    m_nPaddingRight = right;
    m_nPaddingBottom = bottom;
    RecalcLayout();
}

// With bRecalculate FALSE a caller can change several settings and pay for one layout. A side
// other than left, right or bottom is laid out as top.
void CCLSimpleTab::SetLayout(UINT nSide, BOOL bRecalculate)
{
    m_nLayout = nSide;
    if (bRecalculate)
        RecalcLayout();
}

// ---- Layout --------------------------------------------------------------------------------------------

void CCLSimpleTab::RecalcLayout()
{
    // Measuring text needs a window. The tabs are laid out as a strip on top first, then turned to
    // their side, and what remains becomes the client rectangle.
    if (!m_hWnd)
        return;
    {
        CClientDC dc(this);
        CFont font;
        font.CreateFontIndirect(&m_lfTab);
        CFont* pOld = dc.SelectObject(&font);
        int right = 0;
        bool first = true;
        for (CCLSimpleTabItem& item : m_items) {
            if (!item.m_bVisible)
                continue;
            CSize text(0, 0);
            ::GetTextExtentPoint32(dc.GetSafeHdc(), item.m_strText, item.m_strText.GetLength(), &text);
            // With a left border of 2, padding of 7 on both sides and text 40 wide, the first tab
            // runs from 2 to 56. With a gap of 2 the next one starts at 58.
            item.m_rect.left = first ? m_nTabBorderLeft : right + ctrlkitData.cxBorder2;
            item.m_rect.top = m_nTabBorderTop;
            item.m_rect.right = item.m_rect.left + m_nPaddingLeft + text.cx + m_nPaddingRight;
            item.m_rect.bottom = item.m_rect.top + m_nPaddingTop + text.cy + m_nPaddingBottom;
            right = item.m_rect.right;
            first = false;
        }
        // The font must be out of the DC before its object is destroyed at the end of the block.
        dc.SelectObject(pOld);
    }
    const CCLSimpleTabItem* pLast = nullptr;
    const CCLSimpleTabItem* pFirst = nullptr;
    for (const CCLSimpleTabItem& item : m_items)
        if (item.m_bVisible) {
            if (!pFirst)
                pFirst = &item;
            pLast = &item;
        }
    // Taken before the tabs are turned, so length and thickness mean the same on every side.
    // GetEstimatedSize uses both.
    m_nStripLength = pLast ? pLast->m_rect.right + m_nTabBorderRight : m_nTabBorderLeft + m_nTabBorderRight;
    m_nStripThickness = pLast ? pLast->m_rect.bottom + m_nTabBorderBottom : m_nTabBorderBottom;

    CRect client;
    GetClientRect(&client);
    for (CCLSimpleTabItem& item : m_items) {
        if (!item.m_bVisible)
            continue;
        // A tab at (2,3)-(56,20) becomes (3,2)-(20,56) on the left. On the right of a client 300
        // wide it becomes (280,2)-(297,56), at the bottom of one 200 high (2,180)-(56,197).
        const RECT old = item.m_rect;
        switch (m_nLayout) {
        case AFX_IDW_DOCKBAR_LEFT:
            item.m_rect = RECT{old.top, old.left, old.bottom, old.right};
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            item.m_rect = RECT{client.right - old.bottom, old.left, client.right - old.top, old.right};
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            item.m_rect = RECT{old.left, client.bottom - old.bottom, old.right, client.bottom - old.top};
            break;
        default:
            break;
        }
    }
    // The rest of the client area, cut at the strip; without a visible tab the strip is its borders.
    m_rectClient = client;
    switch (m_nLayout) {
    case AFX_IDW_DOCKBAR_LEFT:
        m_rectClient.left = pFirst ? pFirst->m_rect.right + m_nTabBorderBottom : m_nStripThickness;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        m_rectClient.right =
            pFirst ? pFirst->m_rect.left - m_nTabBorderBottom : client.right - m_nStripThickness;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        m_rectClient.bottom =
            pFirst ? pFirst->m_rect.top - m_nTabBorderBottom : client.bottom - m_nStripThickness;
        break;
    default:
        m_rectClient.top = pFirst ? pFirst->m_rect.bottom + m_nTabBorderBottom : m_nStripThickness;
        break;
    }
    m_rectClient.left += m_nClientBorderLeft;
    m_rectClient.top += m_nClientBorderTop;
    m_rectClient.right -= m_nClientBorderRight;
    m_rectClient.bottom -= m_nClientBorderBottom;

    // Runs after the turning, so that the tips follow the final rectangles.
    if (m_wndToolTip.m_hWnd)
        for (size_t i = 0; i < m_items.size(); ++i)
            m_wndToolTip.SetToolRect(this, i + 1, &m_items[i].m_rect);
    Invalidate();
    // Moves the current item's window into the new client rectangle.
    OnShowCurItem();
}

// Takes the wanted content size in size and enlarges it to the size of the whole window, using the
// strip from the last layout. On top, without client borders or frame, content of 100 by 80 with a
// strip 150 long and 24 thick gives 150 by 104.
void CCLSimpleTab::GetEstimatedSize(UINT nSide, CSize& size)
{
    if (nSide == AFX_IDW_DOCKBAR_LEFT || nSide == AFX_IDW_DOCKBAR_RIGHT) {
        size.cx += m_nClientBorderTop + m_nClientBorderBottom + m_nStripThickness;
        size.cy = std::max<LONG>(size.cy + m_nClientBorderLeft + m_nClientBorderRight, m_nStripLength);
    } else {
        size.cx = std::max<LONG>(size.cx + m_nClientBorderLeft + m_nClientBorderRight, m_nStripLength);
        size.cy += m_nClientBorderTop + m_nClientBorderBottom + m_nStripThickness;
    }
    if (m_hWnd) {
        CRect frame(0, 0, 0, 0);
        ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
        size.cx += frame.Width();
        size.cy += frame.Height();
    }
}

void CCLSimpleTab::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Strips on the right and at the bottom are placed from the far edge, so every new size needs
    // a new layout.
    RecalcLayout();
}

// ---- Current item --------------------------------------------------------------------------------------

void CCLSimpleTab::OnSetCurItem(DWORD nItem)
{
    if (nItem == m_nCurItem)
        return;
    // Must come before the index changes, since OnHideCurItem works on m_nCurItem.
    OnHideCurItem();
    m_nCurItem = nItem;
    OnShowCurItem();
    if (m_hWnd)
        Invalidate();
}

void CCLSimpleTab::OnHideCurItem()
{
    if (!IsCurValid() || !m_items[m_nCurItem].m_pWnd || !m_items[m_nCurItem].m_pWnd->m_hWnd)
        return;
    m_items[m_nCurItem].m_pWnd->SetWindowPos(
        nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void CCLSimpleTab::OnShowCurItem()
{
    if (!IsCurValid() || !m_items[m_nCurItem].m_pWnd || !m_items[m_nCurItem].m_pWnd->m_hWnd)
        return;
    // RecalcLayout calls this as well, so the window follows each layout. The borders can exceed a
    // small client area, hence the limit of 0 for width and height.
    m_items[m_nCurItem].m_pWnd->SetWindowPos(
        nullptr, m_rectClient.left, m_rectClient.top, std::max(0, m_rectClient.Width()),
        std::max(0, m_rectClient.Height()), SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
}

void CCLSimpleTab::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    for (DWORD i = 0; i < m_items.size(); ++i) {
        // Hidden items keep the rectangle of their last layout, so visibility has to be tested
        // too. The tab under the released button counts, wherever it was pressed.
        if (m_items[i].m_bVisible && CRect(m_items[i].m_rect).PtInRect(point)) {
            OnSetCurItem(i);
            return;
        }
    }
}

BOOL CCLSimpleTab::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip has to see the mouse messages before they are dispatched; the base class still
    // decides what happens to them.
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Drawing -------------------------------------------------------------------------------------------

LRESULT CCLSimpleTab::OnPaintMessage(WPARAM wParam, LPARAM)
{
    if (wParam) {
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        OnDraw(&dc);
        // The DC belongs to the caller, and without this the CDC destructor would delete it.
        dc.Detach();
    } else {
        CPaintDC dc(this);
        OnDraw(&dc);
    }
    return 0;
}

void CCLSimpleTab::OnDraw(CDC* pDC)
{
    // Works on a copy, because RecalcLayout measures with the unturned font. The angles are in
    // tenths of a degree: 900 makes the text run upwards, -900 downwards.
    LOGFONT lf = m_lfTab;
    if (m_nLayout == AFX_IDW_DOCKBAR_LEFT)
        lf.lfEscapement = lf.lfOrientation = 900;
    else if (m_nLayout == AFX_IDW_DOCKBAR_RIGHT)
        lf.lfEscapement = lf.lfOrientation = -900;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(ctrlkitData.clrBtnText);
    OnDraw_Flat(pDC);
    pDC->SelectObject(pOld);
}

void CCLSimpleTab::OnDraw_Flat(CDC* pDC)
{
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen shadow(PS_SOLID, 1, ctrlkitData.clrBtnShadow);
    CBrush hilight(ctrlkitData.clr3DHilight);
    CBrush light(ctrlkitData.clr3DLight);
    // The first selection yields the DC's own pen and brush, which go back in at the end, before
    // the local ones are destroyed.
    CPen* pOldPen = pDC->SelectObject(&shadow);
    CBrush* pOldBrush = pDC->SelectObject(&light);
    for (DWORD i = 0; i < m_items.size(); ++i) {
        const CCLSimpleTabItem& item = m_items[i];
        if (!item.m_bVisible)
            continue;
        const bool current = i == m_nCurItem;
        pDC->SelectObject(current ? &black : &shadow);
        pDC->SelectObject(current ? &hilight : &light);
        const CRect r(item.m_rect);
        pDC->Rectangle(&r);
        CPoint at;
        switch (m_nLayout) {
        case AFX_IDW_DOCKBAR_LEFT:
            // Text running upwards starts at the lower end of the tab. For (3,2)-(20,56) with a
            // left padding of 7 and a top padding of 2 it begins at (4,49).
            at = CPoint(r.left + m_nPaddingTop - 1, r.bottom - m_nPaddingLeft);
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            // Text running downwards starts at the upper right. For (280,2)-(297,56) with the same
            // padding it begins at (296,9).
            at = CPoint(r.right - m_nPaddingTop + 1, r.top + m_nPaddingLeft);
            break;
        default:
            at = CPoint(r.left + m_nPaddingLeft, r.top + m_nPaddingTop);
            break;
        }
        pDC->TextOut(at.x, at.y, item.m_strText);
    }
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CCLSimpleTab::OnDraw_Modern(CDC*) {}
