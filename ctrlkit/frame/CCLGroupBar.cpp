// The group bar: toolbars tabbed inside it or side by side in the frame.
#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CCLGroupBar.h>
#include <ctrlkit/CCLGroupTab.h>
#include <ctrlkit/CCLToolBarCarrier.h>
#include <ctrlkit/CCLToolBarIE.h>

#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CMiniFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

IMPLEMENT_DYNAMIC(CCLGroupBar, CToolBar)

namespace {

// Id of the single button OnCreate adds. The button exists only to be measured, and ButtonSize is
// subtracted again in the layout.
constexpr UINT kPlaceholder = 0xE814;

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCLGroupBar, CToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()
// clang-format on

CCLGroupBar::CCLGroupBar() : m_pGroupTab(nullptr), m_dwLayout(0), m_bFixedLayoutCalled(FALSE) {}

CCLGroupBar::~CCLGroupBar()
{
    // Usually null by now, as OnDestroy has deleted the tab; this covers a bar whose window was
    // never destroyed through it.
    delete m_pGroupTab;
}

BOOL CCLGroupBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // The group tab fills the client area, so the toolbar must not paint over its child.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CToolBar::PreCreateWindow(cs);
}

int CCLGroupBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CToolBar::OnCreate(lpcs) == -1)
        return -1;
    m_pGroupTab = new CCLGroupTab;
    // An owner set explicitly is passed on to the tab; otherwise the parent takes that part.
    CWnd* pOwner = m_hWndOwner ? GetOwner() : GetParent();
    m_pGroupTab->SetOwner(pOwner);
    if (!m_pGroupTab->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) {
        delete m_pGroupTab;
        m_pGroupTab = nullptr;
        // The pointer is reset before failing, so neither OnDestroy nor the destructor deletes the
        // tab a second time.
        return -1;
    }
    // The toolbar layout measures one button; the group tab covers it.
    const UINT placeholder = kPlaceholder;
    SetButtons(&placeholder, 1);
    // A toolbar button must exceed its image by at least 7 in width and 6 in height; 17 over 10
    // meets both.
    SetSizes(CSize(17, 17), CSize(10, 10));
    return 0;
}

void CCLGroupBar::OnDestroy()
{
    if (m_pGroupTab) {
        // The window goes before its object. Resetting the pointer then makes the other methods
        // treat the bar as having no pages.
        if (m_pGroupTab->m_hWnd)
            m_pGroupTab->DestroyWindow();
        delete m_pGroupTab;
        m_pGroupTab = nullptr;
    }
    CToolBar::OnDestroy();
}

// ---- Pages ---------------------------------------------------------------------------------------------

BOOL CCLGroupBar::AddBar(CCLToolBarIE* pBar)
{
    // Pages can be added only after the bar's window, and with it the tab, has been created.
    return m_pGroupTab && m_pGroupTab->m_hWnd ? m_pGroupTab->AddBar(pBar) : FALSE;
}

BOOL CCLGroupBar::AddBar(CCLToolBarCarrier* pCarrier)
{
    return m_pGroupTab && m_pGroupTab->m_hWnd ? m_pGroupTab->AddBar(pCarrier) : FALSE;
}

void CCLGroupBar::DelAllBars()
{
    if (m_pGroupTab)
        m_pGroupTab->DelAllBars();
}

DWORD CCLGroupBar::GetItemCount() const
{
    return m_pGroupTab ? m_pGroupTab->GetItemCount() : 0;
}

CWnd* CCLGroupBar::GetItemWnd(DWORD i) const
{
    // The index is checked here, so an invalid one gives null and does not reach the tab. The
    // visibility methods and SelectTab follow the same rule.
    return m_pGroupTab && i < m_pGroupTab->GetItemCount() ? m_pGroupTab->GetItemWnd(i) : nullptr;
}

BOOL CCLGroupBar::GetItemVisible(DWORD i) const
{
    return m_pGroupTab && i < m_pGroupTab->GetItemCount() ? m_pGroupTab->GetItemVisible(i) : FALSE;
}

void CCLGroupBar::SetItemVisible(DWORD i, BOOL bVisible)
{
    if (m_pGroupTab && i < m_pGroupTab->GetItemCount())
        m_pGroupTab->SetItemVisible(i, bVisible);
}

DWORD CCLGroupBar::GetSelectTab() const
{
    return m_pGroupTab ? m_pGroupTab->GetCurItem() : 0;
}

void CCLGroupBar::SelectTab(DWORD i)
{
    if (m_pGroupTab && i < m_pGroupTab->GetItemCount())
        m_pGroupTab->SetCurItem(i);
}

int CCLGroupBar::FindMember(UINT nID) const
{
    // A page is known by its control id, the same id its counterpart in the frame has. Pages
    // without a window cannot match.
    for (DWORD i = 0; i < GetItemCount(); ++i) {
        CWnd* pWnd = GetItemWnd(i);
        if (pWnd && pWnd->m_hWnd && static_cast<UINT>(pWnd->GetDlgCtrlID()) == nID)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CCLGroupBar::IsBarInTab(UINT nID) const
{
    // The tab queries answer only in tabbed mode. Side by side, the frame's own bars hold the
    // visibility and the result is FALSE.
    return IsEnableTabbedBar() && FindMember(nID) >= 0;
}

BOOL CCLGroupBar::IsBarInTabVisible(UINT nID) const
{
    const int i = IsEnableTabbedBar() ? FindMember(nID) : -1;
    return i >= 0 && GetItemVisible(static_cast<DWORD>(i));
}

void CCLGroupBar::SetBarInTabVisible(UINT nID, BOOL bVisible)
{
    const int i = IsEnableTabbedBar() ? FindMember(nID) : -1;
    if (i >= 0)
        SetItemVisible(static_cast<DWORD>(i), bVisible);
}

BOOL CCLGroupBar::CheckBarInTab(UINT nID)
{
    const int i = IsEnableTabbedBar() ? FindMember(nID) : -1;
    // FALSE tells the caller that the command was not dealt with here, so that it can toggle a bar
    // of the frame instead.
    if (i < 0)
        return FALSE;
    SetItemVisible(static_cast<DWORD>(i), !GetItemVisible(static_cast<DWORD>(i)));
    return TRUE;
}

// ---- Layout of the members -----------------------------------------------------------------------------

void CCLGroupBar::GetParentFrame(CFrameWnd*& pFrame, CCLFrameEmulator*& pEmulator) const
{
    // At most one of the two is set on return, and both can be null. Callers must allow for that.
    pFrame = nullptr;
    pEmulator = nullptr;
    for (HWND h = m_hWnd ? ::GetParent(m_hWnd) : nullptr; h; h = ::GetParent(h)) {
        // Only permanent objects carry their real class; a temporary wrapper would be a plain CWnd
        // and fail the class tests.
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (!pWnd)
            continue;
        // The small frame around a floating bar is a frame window too, so it is excluded by class
        // and the climb goes on.
        if (pWnd->IsFrameWnd() && !pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
            pFrame = static_cast<CFrameWnd*>(pWnd);
            return;
        }
        if (pWnd->IsKindOf(RUNTIME_CLASS(CCLFrameEmulator))) {
            pEmulator = static_cast<CCLFrameEmulator*>(pWnd);
            return;
        }
    }
    // Floating, the chain ends at the small frame; the bar still belongs to the frame it docks in.
    pFrame = m_pDockSite;
}

void CCLGroupBar::SetToolBarLayout(DWORD dwLayout)
{
    CFrameWnd* pFrame = nullptr;
    CCLFrameEmulator* pEmulator = nullptr;
    GetParentFrame(pFrame, pEmulator);
    // Stored before bars are shown or hidden, because OnShowWindow and OnWindowPosChanged then
    // correct layoutHidden in the new value and not in the old one.
    m_dwLayout = dwLayout;
    auto barOf = [&](UINT nID) -> CControlBar* {
        if (pFrame)
            return pFrame->GetControlBar(nID);
        return pEmulator ? pEmulator->GetControlBar(nID) : nullptr;
    };
    auto show = [&](CControlBar* pBar, BOOL bShow) {
        if (!pBar)
            return;
        // TRUE delays the layout, so switching many bars costs one RecalcLayout at the end.
        if (pFrame)
            pFrame->ShowControlBar(pBar, bShow, TRUE);
        else if (pEmulator)
            pEmulator->ShowControlBar(pBar, bShow, TRUE);
    };
    if (dwLayout & layoutTabbed) {
        for (DWORD i = 0; i < GetItemCount(); ++i) {
            CWnd* pPage = GetItemWnd(i);
            CControlBar* pBar =
                pPage && pPage->m_hWnd ? barOf(static_cast<UINT>(pPage->GetDlgCtrlID())) : nullptr;
            // The group bar itself may turn up under a page's id and must not be hidden along with
            // the members.
            if (!pBar || pBar == this)
                continue;
            // The visibility moves from the frame's bar to the page. It must be read before the
            // next line hides that bar, or the page would be recorded as hidden.
            SetItemVisible(i, pBar->IsVisible());
            show(pBar, FALSE);
        }
        if (dwLayout & layoutHidden)
            show(this, TRUE);
        if (pEmulator) {
            pEmulator->RecalcLayout();
            return;
        }
    } else {
        if (dwLayout & layoutHidden)
            show(this, FALSE);
        for (DWORD i = 0; i < GetItemCount(); ++i) {
            CWnd* pPage = GetItemWnd(i);
            CControlBar* pBar =
                pPage && pPage->m_hWnd ? barOf(static_cast<UINT>(pPage->GetDlgCtrlID())) : nullptr;
            // The way back: the page's flag decides whether the frame's bar is shown. A bar hidden
            // before tabbing therefore stays hidden after it, unless its page was switched on
            // meanwhile.
            if (pBar && pBar != this)
                show(pBar, GetItemVisible(i));
        }
    }
    if (pFrame)
        pFrame->RecalcLayout(TRUE);
    else if (pEmulator)
        pEmulator->RecalcLayout();
}

// ---- Profile -------------------------------------------------------------------------------------------

CString CCLGroupBar::SectionName(CWinApp* pApp) const
{
    CString section;
    // The control id keeps several group bars apart: "MyApp" and id 1000 give
    // "MyApp-Bar-Tabbed1000".
    section.Format(L"%s-Bar-Tabbed%d", pApp && pApp->m_pszProfileName ? pApp->m_pszProfileName : L"",
                   m_hWnd ? GetDlgCtrlID() : 0);
    return section;
}

void CCLGroupBar::LoadTabState(CWinApp* pApp, DWORD dwDefaultLayout)
{
    if (!pApp)
        return;
    const CString section = SectionName(pApp);
    // The layout comes first, as switching to tabs overwrites the page flags with the frame's
    // visibility. The stored flags are set afterwards and so prevail.
    SetToolBarLayout(pApp->GetProfileInt(section, L"Layout", static_cast<int>(dwDefaultLayout)));
    // A stored index beyond the present pages is ignored by SelectTab. The pages must have been
    // added before this call.
    SelectTab(pApp->GetProfileInt(section, L"Current", 0));
    for (DWORD i = 0; i < GetItemCount(); ++i) {
        CString entry;
        entry.Format(L"Item-%d-State", static_cast<int>(i));
        // A page without an entry counts as visible.
        SetItemVisible(i, pApp->GetProfileInt(section, entry, 1) != 0);
    }
}

void CCLGroupBar::SaveTabState(CWinApp* pApp)
{
    // The section name needs the control id, so a bar whose window is gone is not saved.
    if (!pApp || !m_hWnd)
        return;
    const CString section = SectionName(pApp);
    pApp->WriteProfileInt(section, L"Layout", static_cast<int>(m_dwLayout));
    pApp->WriteProfileInt(section, L"Current", static_cast<int>(GetSelectTab()));
    for (DWORD i = 0; i < GetItemCount(); ++i) {
        CString entry;
        entry.Format(L"Item-%d-State", static_cast<int>(i));
        pApp->WriteProfileInt(section, entry, GetItemVisible(i) ? 1 : 0);
    }
}

// ---- Size and messages ---------------------------------------------------------------------------------

CSize CCLGroupBar::ButtonSize() const
{
    // The reply packs the width in the low word and the height in the high word: 17 by 17 arrives
    // as 0x00110011.
    const DWORD packed = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    return CSize(LOWORD(packed), HIWORD(packed));
}

CSize CCLGroupBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    m_bFixedLayoutCalled = TRUE;
    // Replaces the placeholder button by the tab. If the toolbar reports 25 by 25 with a 17 by 17
    // button, 8 by 8 of border remain, and a tab of 200 by 30 makes 208 by 38.
    CSize size = CToolBar::CalcFixedLayout(bStretch, bHorz) - ButtonSize();
    if (m_pGroupTab && m_pGroupTab->m_hWnd)
        size += m_pGroupTab->CalcFixedLayout(bStretch, bHorz);
    return size;
}

CSize CCLGroupBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // The base class may work out its answer by calling CalcFixedLayout, which has already swapped
    // the button for the tab. The flag shows whether that happened, so the swap is not made twice.
    m_bFixedLayoutCalled = FALSE;
    CSize size = CToolBar::CalcDynamicLayout(nLength, nMode);
    if (!m_bFixedLayoutCalled) {
        size -= ButtonSize();
        if (m_pGroupTab && m_pGroupTab->m_hWnd)
            size += m_pGroupTab->CalcDynamicLayout(nLength, nMode);
    }
    return size;
}

// Updates go to the tab alone. The base class is left out, so the placeholder button takes no part
// in command states.
void CCLGroupBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_pGroupTab && m_pGroupTab->m_hWnd)
        m_pGroupTab->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void CCLGroupBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CToolBar::OnWindowPosChanged(lpwndpos);
    // The frame shows and hides its bars by moving them as well.
    if (lpwndpos->flags & SWP_HIDEWINDOW)
        m_dwLayout |= layoutHidden;
    else if (lpwndpos->flags & SWP_SHOWWINDOW)
        m_dwLayout &= ~static_cast<DWORD>(layoutHidden);
    if (!m_pGroupTab || !m_pGroupTab->m_hWnd)
        return;
    // The parent's id names the side when the parent is a dock bar. Otherwise, as directly in an
    // emulator, the top side is assumed.
    UINT side = AFX_IDW_DOCKBAR_TOP;
    CWnd* pParent = GetParent();
    if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CControlBar)))
        side = static_cast<UINT>(pParent->GetDlgCtrlID());
    // The side is set before the tab is moved and laid out, so that its layout works for the right
    // side. MoveWindow does not repaint; the Invalidate at the end does it once.
    m_pGroupTab->SetLayout(side, FALSE);
    CRect client;
    GetClientRect(&client);
    m_pGroupTab->MoveWindow(&client, FALSE);
    m_pGroupTab->RecalcLayout();
    m_pGroupTab->Invalidate();
}

BOOL CCLGroupBar::OnEraseBkgnd(CDC* pDC)
{
    // Erasing the bar also asks the tab to repaint, as the tab covers the bar's client area.
    if (m_pGroupTab && m_pGroupTab->m_hWnd)
        m_pGroupTab->Invalidate();
    return CToolBar::OnEraseBkgnd(pDC);
}

void CCLGroupBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CToolBar::OnShowWindow(bShow, nStatus);
    // Only the bar's own showing and hiding, not a parent's.
    if (nStatus != 0)
        return;
    // Keeps the layoutHidden bit in step with the window, so that SaveTabState stores the present
    // state of the bar.
    if (bShow)
        m_dwLayout &= ~static_cast<DWORD>(layoutHidden);
    else
        m_dwLayout |= layoutHidden;
}
