// Dock bars: the rows of bars along one side of a frame, or in one floating frame.
#include <afx/CDockBar.h>
#include <afx/CFrameWnd.h>

#include <algorithm>
#include <vector>

// Holds docked bars in rows and places their windows. The rows live in one flat list, m_arrBars,
// where null entries part them: one at the start and one after each row. Docking and removing edit
// that list, and TakeBar brings the bar's parent, style and owner pointer into line with it.
// LayoutBars walks the list to measure the rows or to move the windows. For a docked side,
// OnSizeParent in the base class must have set the available rectangle and the query flag before
// the layout is calculated.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

namespace {

// Asks a bar for its size as it would lie here. Bars with a dynamic size are told whether they
// float, in which case their last used width applies, or which way they are docked; other bars
// only learn the direction.
CSize DockedSize(CControlBar* pBar, BOOL bHorz, BOOL bFloating)
{
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        DWORD mode = bFloating ? (LM_HORZ | LM_MRUWIDTH) : (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
        if (bFloating && !bHorz)
            mode = LM_MRUWIDTH;
        return pBar->CalcDynamicLayout(-1, mode);
    }
    return pBar->CalcFixedLayout(FALSE, bHorz);
}

} // namespace

// The list starts with its leading null, which InsertIndex and AppendControlBar count on.
CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    m_arrBars.Add(nullptr);
}

// Bars can outlive their dock bar, so their back pointers are cleared. The comparison spares a bar
// that already belongs to another dock bar.
CDockBar::~CDockBar()
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (auto* pBar = static_cast<CControlBar*>(m_arrBars[i]); pBar && pBar->m_pDockBar == this)
            pBar->m_pDockBar = nullptr;
}

// The CBRS_ bits go to m_dwStyle and are stripped from the window style, where the same bit values
// would mean something else to Windows.
BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    // This flag makes OnSizeParent leave a floating dock bar out of the layout by alignment.
    if (m_bFloating)
        m_dwStyle |= CBRS_FLOATING;
    return CWnd::CreateEx(0, nullptr, nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN,
                          CRect(0, 0, 0, 0), pParentWnd, nID);
}

// ---- The rows ------------------------------------------------------------------------------------------

int CDockBar::FindBar(CControlBar* pBar) const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] == pBar)
            return static_cast<int>(i);
    return -1;
}

// Counts bars without the null row marks, hidden ones included. TakeBar uses it to tell when a
// floating frame has become empty.
int CDockBar::GetDockedCount() const
{
    int n = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i])
            ++n;
    return n;
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (auto* pBar = static_cast<CControlBar*>(m_arrBars[i]); pBar && pBar->IsVisible())
            ++n;
    return n;
}

// Returns null when nPos is a row mark, so callers walking the list must expect that. nPos must be
// a valid index.
CControlBar* CDockBar::GetDockedControlBar(int nPos) const
{
    return static_cast<CControlBar*>(m_arrBars[nPos]);
}

// Rebuilds the list after an edit that may leave empty rows or a missing end mark. For example,
// null, A, null, null, B becomes null, A, null, B, null.
void CDockBar::TidyRows()
{
    // One null at the start, one after each row, no empty rows.
    CPtrArray tidy;
    tidy.Add(nullptr);
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        void* p = m_arrBars[i];
        // A null is copied only after a bar, which drops doubled marks.
        if (p || tidy[tidy.GetSize() - 1])
            tidy.Add(p);
    }
    if (tidy[tidy.GetSize() - 1])
        tidy.Add(nullptr);
    m_arrBars.Copy(tidy);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar)
{
    int nPos = FindBar(pBar);
    if (nPos < 0)
        return FALSE;
    m_arrBars.RemoveAt(nPos);
    TidyRows();
    // TakeBar has already pointed a moving bar at its new dock bar when it calls this on the old
    // one, so that pointer must survive.
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = nullptr;
    return TRUE;
}

// Finds the list index for a bar dropped at pt, in client coordinates, and tells whether it starts
// a row of its own. In the list null, A, null, a point above A gives index 1 and a new row; one on
// A's right half gives index 2 in the same row.
int CDockBar::InsertIndex(CPoint pt, BOOL bHorz, BOOL* pNewRow) const
{
    *pNewRow = TRUE;
    // Index 0 is the leading null, so the first row begins at 1.
    INT_PTR rowStart = 1;
    while (rowStart < m_arrBars.GetSize()) {
        INT_PTR rowEnd = rowStart;
        while (rowEnd < m_arrBars.GetSize() && m_arrBars[rowEnd])
            ++rowEnd;
        int lo = 0, hi = 0;
        bool any = false;
        for (INT_PTR i = rowStart; i < rowEnd; ++i) {
            auto* pBar = static_cast<CControlBar*>(m_arrBars[i]);
            // Hidden bars have no meaningful place on screen. A row made up of them leaves any
            // false and is passed over.
            if (!pBar->IsVisible())
                continue;
            CRect r;
            pBar->GetWindowRect(&r);
            ScreenToClient(&r);
            int a = bHorz ? r.top : r.left, b = bHorz ? r.bottom : r.right;
            lo = any ? std::min(lo, a) : a;
            hi = any ? std::max(hi, b) : b;
            any = true;
        }
        int across = bHorz ? pt.y : pt.x;
        // The point lies before this row, so the new row goes in front of it.
        if (any && across < lo)
            return static_cast<int>(rowStart);
        if (any && across < hi) {
            *pNewRow = FALSE;
            int along = bHorz ? pt.x : pt.y;
            for (INT_PTR i = rowStart; i < rowEnd; ++i) {
                auto* pBar = static_cast<CControlBar*>(m_arrBars[i]);
                if (!pBar->IsVisible())
                    continue;
                CRect r;
                pBar->GetWindowRect(&r);
                ScreenToClient(&r);
                int mid = bHorz ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
                // The bar goes before the first one whose middle lies beyond the point; past every
                // middle it goes to the row's end, just before the null.
                if (along < mid)
                    return static_cast<int>(i);
            }
            return static_cast<int>(rowEnd);
        }
        rowStart = rowEnd + 1;
    }
    return static_cast<int>(m_arrBars.GetSize());
}

// Moves a bar's window, alignment and floating state to the dock bar that has just listed it, then
// cleans up the previous one.
static void TakeBar(CDockBar* pDockBar, CControlBar* pBar)
{
    pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) |
                      (pDockBar->m_dwStyle & CBRS_ALIGN_ANY) | (pDockBar->m_bFloating ? CBRS_FLOATING : 0);
    CDockBar* pOld = pBar->m_pDockBar;
    if (::GetParent(pBar->m_hWnd) != pDockBar->m_hWnd)
        pBar->SetParent(pDockBar);
    // Must come before the old dock bar's RemoveControlBar, which clears the pointer if it still
    // names the old one.
    pBar->m_pDockBar = pDockBar;
    if (pOld && pOld != pDockBar) {
        pOld->RemoveControlBar(pBar);
        if (pOld->m_bFloating) {
            // A floating frame left empty goes; one with bars left fits itself to them.
            CWnd* pFrame = pOld->GetParent();
            if (pOld->GetDockedCount() == 0)
                pFrame->DestroyWindow();
            else if (pFrame->IsFrameWnd())
                static_cast<CFrameWnd*>(pFrame)->RecalcLayout();
        }
    }
}

// Docks at the place lpRect names in screen coordinates, or in a new last row when it is null.
void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    // Removing first keeps the bar from being listed twice, and the index is then worked out on
    // the shortened list.
    if (pBar->m_pDockBar == this)
        RemoveControlBar(pBar);
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    BOOL newRow = TRUE;
    int index = static_cast<int>(m_arrBars.GetSize());
    if (lpRect) {
        CRect rect(lpRect);
        ScreenToClient(&rect);
        index = InsertIndex(rect.TopLeft(), horz, &newRow);
    }
    m_arrBars.InsertAt(index, pBar);
    // The null after the bar closes its new row; without it the bar would join the row that
    // follows.
    if (newRow)
        m_arrBars.InsertAt(index + 1, static_cast<void*>(nullptr));
    TidyRows();
    TakeBar(this, pBar);
}

void CDockBar::AppendControlBar(CControlBar* pBar, BOOL bNewRow)
{
    if (pBar->m_pDockBar == this)
        RemoveControlBar(pBar);
    INT_PTR n = m_arrBars.GetSize();
    // A list holding just the leading null has no row to join, so a new one is started whatever
    // bNewRow says.
    if (bNewRow || n <= 1) {
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
    } else {
        // Index n - 1 is the closing null of the last row, so the bar lands at that row's end.
        m_arrBars.InsertAt(n - 1, pBar);
    }
    TakeBar(this, pBar);
}

// ---- Layout --------------------------------------------------------------------------------------------

CSize CDockBar::LayoutBars(BOOL bHorz, int nLength, BOOL bApply)
{
    struct Placed
    {
        CControlBar* pBar;
        CSize size;
    };
    std::vector<Placed> line;
    int across = 0, along = 0, longest = 0;
    // Finishes the current line: its thickness is known only once its bars are, so they are placed
    // here and stretched to it.
    auto flush = [&] {
        if (line.empty())
            return;
        int thickness = 0;
        for (const Placed& p : line)
            thickness = std::max(thickness, static_cast<int>(bHorz ? p.size.cy : p.size.cx));
        int pos = 0;
        for (const Placed& p : line) {
            CRect r = bHorz ? CRect(pos, across, pos + p.size.cx, across + thickness)
                            : CRect(across, pos, across + thickness, pos + p.size.cy);
            pos += bHorz ? p.size.cx : p.size.cy;
            if (bApply)
                AfxRepositionWindow(nullptr, p.pBar->m_hWnd, &r);
        }
        longest = std::max(longest, pos);
        across += thickness;
        line.clear();
        along = 0;
    };
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* pBar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!pBar) {
            flush();
            continue;
        }
        // Pending show and hide requests are settled before IsVisible, so a bar that appears now
        // is placed in the same pass.
        if (bApply)
            pBar->RecalcDelayShow(TRUE);
        if (!pBar->IsVisible())
            continue;
        CSize size = DockedSize(pBar, bHorz, m_bFloating);
        int extent = bHorz ? size.cx : size.cy;
        // A row longer than the side goes on over further lines.
        if (!line.empty() && along + extent > nLength)
            flush();
        line.push_back({pBar, size});
        along += extent;
    }
    flush();
    // A floating dock bar shrinks to its longest line so the frame can fit round it, while a
    // docked one spans the whole side.
    if (m_bFloating)
        return bHorz ? CSize(longest, across) : CSize(across, longest);
    return bHorz ? CSize(nLength, across) : CSize(across, nLength);
}

// Outside a measuring pass this also moves the bars, so asking for the size has an effect on the
// screen.
CSize CDockBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // A floating dock bar has no side to fit, so its rows are in practice not broken.
    int length = 32767;
    if (!m_bFloating)
        length = bHorz ? m_rectLayout.Width() : m_rectLayout.Height();
    return LayoutBars(bHorz, length, !m_bLayoutQuery);
}

void CDockBar::DoPaint(CDC*)
{
    // The background is the bar's face; the bars paint themselves.
}
