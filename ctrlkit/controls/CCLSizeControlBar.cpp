/*
 * Keeps a separate size for a bar when it floats, docks in a row or docks in a column, and answers
 * the framework's layout queries from those sizes. A button beside the close button lets one
 * docked bar take the spare length of its neighbours and give it back later. Creation makes the
 * button, each position change places and refreshes it, and a click rewrites the stored sizes and
 * asks the dock site for a delayed layout, which reads them back. Constructed bars register in one
 * shared list, through which TidyUp deletes those still alive.
 */
#include <ctrlkit/CCLSizeControlBar.h>

#include "../frame/CtrlkitModule.h"

#include <afx/CCmdUI.h>
#include <afx/CDockBar.h>
#include <afx/CFrameWnd.h>
#include <afx/afxres.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/commctrl.h>
#include <platform/gdihelpers.h>

#include <utility>
#include <vector>

namespace {
// AFX_MANAGE_STATE switches the resource module to the library's own until return; without it the
// lookup would search whichever module is current. A string that fails to load comes back empty.
CString LibraryString(UINT id)
{
    CString text;
    AFX_MANAGE_STATE(CtrlkitModuleState());
    text.LoadString(id);
    return text;
}

// Restore sizes start at (-1, -1) and fail this test until a real size has been stored; a zero
// size passes.
bool Usable(const CSize& size)
{
    return size.cx >= 0 && size.cy >= 0;
}
} // namespace

IMPLEMENT_DYNCREATE(CCLSizeControlBar, CCLFixControlBar)

CObArray* CCLSizeControlBar::m_parrAllocBars = nullptr;

// clang-format off
BEGIN_MESSAGE_MAP(CCLSizeControlBar, CCLFixControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(IDS_CTRLKIT_EXPAND_DOCKED, OnButtonExpand)
    ON_UPDATE_COMMAND_UI(IDS_CTRLKIT_EXPAND_DOCKED, OnUpdateButtonExpand)
END_MESSAGE_MAP()
// clang-format on

CCLSizeControlBar::CCLSizeControlBar()
    : m_szFloat(200, 450), m_szHorz(450, 200), m_szVert(200, 450), m_szHorzRestore(-1, -1),
      m_szVertRestore(-1, -1), m_pBtnExpand(nullptr), m_bExpandDisabled(TRUE), m_bExpanded(TRUE),
      m_nBtnState(0)
{
    if (!m_parrAllocBars)
        m_parrAllocBars = new CObArray;
    m_parrAllocBars->Add(this);
}

CCLSizeControlBar::~CCLSizeControlBar()
{
    // OnDestroy nulls the pointer, so there is something to delete here only if that handler did
    // not run.
    delete m_pBtnExpand;
    if (!m_parrAllocBars)
        return;
    // The search runs from the end because TidyUp deletes the last entry first, so its bar is
    // found on the first step.
    for (INT_PTR i = m_parrAllocBars->GetSize() - 1; i >= 0; --i) {
        if (m_parrAllocBars->GetAt(i) == this) {
            m_parrAllocBars->RemoveAt(i);
            break;
        }
    }
    // Nulling the pointer ends the loop in TidyUp and lets a bar constructed later start a new
    // list.
    if (m_parrAllocBars->GetSize() == 0) {
        delete m_parrAllocBars;
        m_parrAllocBars = nullptr;
    }
}

void CCLSizeControlBar::TidyUp()
{
    // Each destructor takes its bar out, and the last one the list itself.
    while (m_parrAllocBars && m_parrAllocBars->GetSize() > 0)
        delete m_parrAllocBars->GetAt(m_parrAllocBars->GetSize() - 1);
}

// ---- Sizes
// -------------------------------------------------------------------------------------------------

CSize CCLSizeControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The base result is dropped; the size returned is one of the stored ones, and floating takes
    // precedence over bHorz.
    CCLFixControlBar::CalcFixedLayout(bStretch, bHorz);
    if (IsFloating())
        return m_szFloat;
    return bHorz ? m_szHorz : m_szVert;
}

CSize CCLSizeControlBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    // Both flags must be set for the floating size; other requests go to the base class.
    if ((dwMode & LM_HORZ) && (dwMode & LM_MRUWIDTH))
        return m_szFloat;
    return CCLFixControlBar::CalcDynamicLayout(nLength, dwMode);
}

// The button sits one border away from the close button, below it in a top or bottom dock and to
// its left otherwise. With a close button 12 wide and a border of 1, it moves left by 13.
CRect CCLSizeControlBar::GetBtnExpandRect()
{
    CRect rect = GetBtnCloseRect();
    if (IsTopDocked() || IsBottomDocked())
        rect.OffsetRect(0, rect.Height() + ctrlkitData.cyBorder);
    else
        rect.OffsetRect(-(rect.Width() + ctrlkitData.cxBorder), 0);
    return rect;
}

CRect CCLSizeControlBar::GetGripperRect()
{
    CRect rect = CCLFixControlBar::GetGripperRect();
    // Until the button has a window the base gripper stands; afterwards it is cut short so that
    // the two do not overlap.
    if (m_pBtnExpand && m_pBtnExpand->m_hWnd) {
        const CRect expand = GetBtnExpandRect();
        if (IsHorzDocked())
            rect.top = expand.bottom + ctrlkitData.cyDlgFrame;
        else
            rect.right = expand.left - ctrlkitData.cxDlgFrame;
    }
    return rect;
}

CSize CCLSizeControlBar::GetMinSize(BOOL bHorz)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const CRect e = GetBtnExpandRect();
    CRect b(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
    ::AdjustWindowRect(&b, m_hWnd ? GetStyle() : 0, FALSE);
    // A row needs room for one button along its length and two across it, a column the reverse.
    // With 12 by 12 buttons, a dialog frame of 3 and no borders, that is 18 by 30 for a row and 30
    // by 18 for a column.
    if (bHorz)
        return CSize(2 * d.cxDlgFrame + e.Width() + b.left + b.right,
                     b.top + b.bottom + 2 * (d.cyDlgFrame + e.Height()));
    return CSize(b.left + b.right + 2 * (d.cxDlgFrame + e.Width()),
                 2 * d.cyDlgFrame + e.Height() + b.top + b.bottom);
}

BOOL CCLSizeControlBar::IsMinSize()
{
    const BOOL bHorz = IsTopDocked() || IsBottomDocked();
    const CSize min = GetMinSize(bHorz);
    const CSize now = CalcFixedLayout(FALSE, bHorz);
    return bHorz ? min.cx >= now.cx : min.cy >= now.cy;
}

BOOL CCLSizeControlBar::IsProbablyFloating()
{
    // A bar that has no dock bar yet counts as floating, whatever its style says.
    if (!m_pDockBar)
        return TRUE;
    return (m_dwStyle & CBRS_FLOATING) != 0;
}

// ---- Window
// ------------------------------------------------------------------------------------------------

int CCLSizeControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    lpCreateStruct->style = (lpCreateStruct->style & ~static_cast<LONG>(CCS_NORESIZE)) | CCS_NOMOVEY;
    if (CCLFixControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pBtnExpand = new CCLFlatButton;
    // The string id doubles as the command id, which is how a click reaches OnButtonExpand through
    // the message map.
    if (!m_pBtnExpand->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                              IDS_CTRLKIT_EXPAND_DOCKED)) {
        // The pointer is cleared so that the destructor does not delete the button twice;
        // returning -1 makes window creation fail.
        delete m_pBtnExpand;
        m_pBtnExpand = nullptr;
        return -1;
    }
    m_pBtnExpand->SetFrameControl(DFC_SCROLL, 0);
    if (m_pToolTip)
        m_pToolTip->AddTool(m_pBtnExpand, LibraryString(IDS_CTRLKIT_EXPAND_DOCKED));
    return 0;
}

void CCLSizeControlBar::OnDestroy()
{
    if (m_pBtnExpand) {
        if (m_pBtnExpand->m_hWnd)
            m_pBtnExpand->DestroyWindow();
        delete m_pBtnExpand;
        m_pBtnExpand = nullptr;
    }
    CCLFixControlBar::OnDestroy();
}

void CCLSizeControlBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // The base goes first because the button's place is derived from the close button's rectangle.
    CCLFixControlBar::OnWindowPosChanged(lpwndpos);
    SyncExpandButton((lpwndpos->flags & SWP_HIDEWINDOW) != 0);
    OnUpdateButtonExpand(nullptr);
}

void CCLSizeControlBar::SyncExpandButton(BOOL bBarHiding)
{
    if (!m_pBtnExpand || !m_pBtnExpand->m_hWnd)
        return;
    if (bBarHiding || IsFloating()) {
        // This reads the button's own style bit, which stays set even while a hidden parent keeps
        // the button off the screen.
        if (m_pBtnExpand->GetStyle() & WS_VISIBLE)
            m_pBtnExpand->ShowWindow(SW_HIDE);
    } else {
        const CRect rect = GetBtnExpandRect();
        m_pBtnExpand->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void CCLSizeControlBar::OnSetFocus(CWnd* pOldWnd)
{
    if (IsFloating())
        if (CFrameWnd* frame = GetParentFrame())
            ::SetWindowPos(frame->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CCLFixControlBar::OnSetFocus(pOldWnd);
}

void CCLSizeControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CControlBar::OnLButtonDblClk(nFlags, point);
}

void CCLSizeControlBar::OnSysCommand(UINT, LPARAM)
{
    Default();
}

// ---- The expand button
// -------------------------------------------------------------------------------------

void CCLSizeControlBar::OnUpdateButtonExpand(CCmdUI*)
{
    if (IsFloating() || !m_pBtnExpand || !m_pBtnExpand->m_hWnd)
        return;
    // The sum matches the scroll arrow codes: 0 up, 1 down, 2 left, 3 right. An expanded bar in a
    // row gives 2 + 1 = 3.
    const int state = (IsHorzDocked() ? 2 : 0) + (m_bExpanded ? 1 : 0);
    // Equal values mean the enabled state is the opposite of what is wanted. Skipping the rest
    // when nothing changed avoids needless redraws.
    if (m_pBtnExpand->IsWindowEnabled() == m_bExpandDisabled || state != m_nBtnState) {
        m_nBtnState = state;
        m_pBtnExpand->SetFrameControl(DFC_SCROLL, static_cast<UINT>(state));
        m_pBtnExpand->EnableWindow(!m_bExpandDisabled);
        if (m_pToolTip)
            m_pToolTip->UpdateTipText(
                LibraryString(m_bExpanded ? IDS_CTRLKIT_CONTRACT_DOCKED : IDS_CTRLKIT_EXPAND_DOCKED),
                m_pBtnExpand);
    }
}

void CCLSizeControlBar::OnButtonExpand()
{
    const BOOL row = IsTopDocked() || IsBottomDocked();
    CSize CCLSizeControlBar::*size = row ? &CCLSizeControlBar::m_szHorz : &CCLSizeControlBar::m_szVert;
    CSize CCLSizeControlBar::*restore =
        row ? &CCLSizeControlBar::m_szHorzRestore : &CCLSizeControlBar::m_szVertRestore;
    // Returns a reference, so the same expression reads and assigns the length along the dock.
    auto length = [row](CSize& s) -> LONG& { return row ? s.cx : s.cy; };

    CRect mine;
    GetWindowRect(&mine);
    std::vector<CCLSizeControlBar*> others;
    if (auto* dock = dynamic_cast<CDockBar*>(GetParent())) {
        for (INT_PTR i = 0; i < dock->m_arrBars.GetSize(); ++i) {
            auto* bar = dynamic_cast<CCLSizeControlBar*>(static_cast<CControlBar*>(dock->m_arrBars.GetAt(i)));
            if (!bar || bar == this || !bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
                continue;
            CRect theirs;
            bar->GetWindowRect(&theirs);
            // Bars share a row when their top edges match, and a column when their left edges
            // match.
            if (row ? theirs.top == mine.top : theirs.left == mine.left)
                others.push_back(bar);
        }
    }

    if (m_bExpanded) {
        m_bExpanded = FALSE;
        // A restore size that was never taken (-1) is not a size: the command only turns the state.
        for (CCLSizeControlBar* bar : others) {
            CSize& back = bar->*restore;
            if (!Usable(back))
                continue;
            // Only the length is taken back; the current thickness is kept and copied into the
            // restore size too.
            CSize now = bar->*size;
            length(now) = length(back);
            bar->*size = back = now;
        }
        if (Usable(this->*restore))
            std::swap(this->*size, this->*restore);
    } else {
        m_bExpanded = TRUE;
        LONG given = 0;
        // What the neighbours lose is what this bar gains, so the total stays the same. Neighbours
        // of 200 and 150 with a minimum of 30 give 170 + 120 = 290, and a bar of 200 grows to 490.
        for (CCLSizeControlBar* bar : others) {
            bar->*restore = bar->*size;
            const CSize min = bar->GetMinSize(row);
            const LONG minLength = row ? min.cx : min.cy;
            given += length(bar->*size) - minLength;
            length(bar->*size) = minLength;
        }
        this->*restore = this->*size;
        length(this->*size) += given;
    }
    if (m_pDockSite)
        m_pDockSite->DelayRecalcLayout(TRUE);
}
