/*
 * Holds a set of dialogs as pages, one tab for each visible page, with an optional list control
 * that mirrors the tabs. Pages are registered first, get their windows in CreatePages, and are
 * filtered into m_VisiblePages by UpdateVisible; page indexes, tabs and list rows refer to that
 * filtered order. Changes of page go through SelectPageNo, which asks the old page, activates and
 * shows the new one, then starts a short timer that brings the list's selection into line. For the
 * keyboard, PreTranslateMessage and a replaced window procedure on each page carry the focus
 * between the page, the tabs and the surrounding dialog.
 */
#include <ctrlkit/CtrlkitPropertyTab.h>

#include <afx/CPropertyPage.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/ctllistview.h>
#include <platform/dialogs.h>
#include <platform/input.h>

#include <map>

namespace {
const UINT_PTR kListTimer = 1;

// The pages' own procedures, which the control stands in front of while it holds the pages.
struct PageHook
{
    // A plain back pointer: DestroyPages, run from OnDestroy, removes the entries so that they do
    // not outlast the control's window.
    CtrlkitPropertyTab* tab;
    WNDPROC proc;
};
// One map serves all instances of the control, because a window procedure is given just the page's
// handle and has to find its control from that.
std::map<HWND, PageHook>& PageHooks()
{
    static std::map<HWND, PageHook> hooks;
    return hooks;
}

// Tests the style bits of the control itself. IsWindowVisible would also look at the parents and
// so reject every control of a page that is still hidden.
bool IsTabItem(HWND hwnd)
{
    const LONG_PTR style = ::GetWindowLongPtr(hwnd, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsDialogWindow(CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd)
        return false;
    if (wnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return true;
    // A dialog not created through a CDialog object has no such runtime class, so the system's
    // window class for dialogs is tested as well.
    wchar_t name[16] = {};
    ::GetClassName(wnd->m_hWnd, name, 16);
    return std::wstring(name) == L"#32770";
}
} // namespace

IMPLEMENT_DYNAMIC(CtrlkitPropertyTab, CTabCtrl)

BEGIN_MESSAGE_MAP(CtrlkitPropertyTab, CTabCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_TIMER()
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

CtrlkitPropertyTab::CtrlkitPropertyTab()
    : m_nSelectedPage(kNone), m_bHideTabs(FALSE), m_pListCtrl(nullptr), m_bBusy(FALSE), m_nTimerID(0)
{
}

CtrlkitPropertyTab::~CtrlkitPropertyTab() = default;

BOOL CtrlkitPropertyTab::PreCreateWindow(CREATESTRUCT& cs)
{
    // Clipping the children keeps the tab control from painting over the page that lies on it.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CTabCtrl::PreCreateWindow(cs);
}

// ---- Pages
// -------------------------------------------------------------------------------------------------

BOOL CtrlkitPropertyTab::AddPage(CDialog* pPage, UINT nIDTemplate, UINT nVisible)
{
    if (!pPage || nIDTemplate == 0)
        return FALSE;
    // The three arrays run in parallel, so entry i of each describes the same page. The dialog has
    // no window yet; CreatePages makes it. The pointer is kept and DestroyPages destroys the
    // window without deleting the object, so the dialog must outlive its stay here.
    m_Pages.Add(pPage);
    m_PageIDs.Add(nIDTemplate);
    m_Visible.Add(nVisible);
    return TRUE;
}

BOOL CtrlkitPropertyTab::SetVisible(UINT nIDTemplate, UINT nVisible)
{
    for (size_t i = 0; i < m_PageIDs.size(); ++i) {
        if (m_PageIDs[i] == nIDTemplate) {
            // This just records the wish; tabs and pages follow at the next UpdateVisible(). If a
            // template id was added twice, the first entry is the one changed.
            m_Visible[i] = nVisible;
            return TRUE;
        }
    }
    return FALSE;
}

CDialog* CtrlkitPropertyTab::GetPage(UINT nIndex) const
{
    // The index counts visible pages, not registered ones: with A, B and C registered and B
    // hidden, index 1 is C.
    return nIndex < GetPageCount() ? m_VisiblePages[nIndex] : nullptr;
}

UINT CtrlkitPropertyTab::GetPageNo(CDialog* pPage) const
{
    for (UINT i = 0; i < GetPageCount(); ++i)
        if (m_VisiblePages[i] == pPage)
            return i;
    return kNone;
}

BOOL CtrlkitPropertyTab::CreatePages()
{
    for (size_t i = 0; i < m_Pages.size(); ++i) {
        CDialog* page = m_Pages[i];
        // Pages that already have a window are passed over, so this may be called again after
        // further AddPage calls. A page whose creation fails stays without a window, and
        // UpdateVisible leaves it out.
        if (page->m_hWnd || !page->Create(m_PageIDs[i], this))
            continue;
        // A plain child of the control, whatever its template said.
        ::SetWindowLongPtr(page->m_hWnd, GWL_STYLE, WS_CHILD);
        ::SetWindowLongPtr(page->m_hWnd, GWL_EXSTYLE, 0);
        // A template with popup style yields a window that is owned by the control rather than its
        // child, so the parent is set explicitly.
        if (::GetParent(page->m_hWnd) != m_hWnd)
            ::SetParent(page->m_hWnd, m_hWnd);
        // Windows caches the frame, so the styles written directly above take effect once
        // SWP_FRAMECHANGED makes it recalculate.
        page->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The page's dialog manager takes every key first; its moves of the focus come by here.
        PageHook hook{this, reinterpret_cast<WNDPROC>(::GetWindowLongPtr(page->m_hWnd, GWLP_WNDPROC))};
        // The entry goes in before the procedure is replaced: PageProc treats a page without an
        // entry as unknown and would send its messages to DefWindowProc.
        PageHooks()[page->m_hWnd] = hook;
        ::SetWindowLongPtr(page->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageProc));
    }
    return TRUE;
}

BOOL CtrlkitPropertyTab::DestroyPages()
{
    for (CDialog* page : m_Pages) {
        if (!page->m_hWnd)
            continue;
        auto found = PageHooks().find(page->m_hWnd);
        // The page's own procedure is put back before the entry is erased, so the messages sent
        // during DestroyWindow reach it directly.
        if (found != PageHooks().end()) {
            ::SetWindowLongPtr(page->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.proc));
            PageHooks().erase(found);
        }
        page->DestroyWindow();
    }
    // The registrations go too, not just the windows; pages must be added again before another
    // CreatePages.
    m_Pages.clear();
    m_PageIDs.clear();
    m_Visible.clear();
    m_VisiblePages.clear();
    m_nSelectedPage = kNone;
    return TRUE;
}

LRESULT CALLBACK CtrlkitPropertyTab::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = PageHooks().find(hwnd);
    if (found == PageHooks().end())
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    // A copy, not a reference: the calls below may erase the map entry, and WM_NCDESTROY does so
    // itself before hook.proc is used for the last time.
    const PageHook hook = found->second;
    // A relative move while Tab is down is the page's answer to the key.
    if (message == WM_NEXTDLGCTL && LOWORD(lParam) == 0 && ::GetKeyState(VK_TAB) < 0) {
        if (::GetKeyState(VK_CONTROL) < 0) {
            hook.tab->StepPage(::GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        // A nonzero wParam asks for the previous control. When LeavePage returns FALSE the move
        // stays inside the page and its own procedure carries it out below.
        if (hook.tab->LeavePage(wParam != 0))
            return 0;
    }
    // This is the last message a window receives. Its handle may later be given to another window,
    // which must not find this entry.
    if (message == WM_NCDESTROY)
        PageHooks().erase(hwnd);
    return ::CallWindowProc(hook.proc, hwnd, message, wParam, lParam);
}

BOOL CtrlkitPropertyTab::UpdateVisible()
{
    // The place is remembered, not the page: with A, B, C and B on show at place 1, hiding A
    // leaves B, C, and place 1 is then C.
    const UINT remembered = m_nSelectedPage;
    // The page on show goes by itself, even when it loses its tab or its place; then no page is
    // selected until the remembered place is chosen again.
    if (CDialog* shown = GetSelectedPage(); shown && shown->m_hWnd) {
        // The answer is not used here: unlike in SelectPageNo, a page cannot refuse to go while
        // the tabs are rebuilt.
        if (auto* pp = dynamic_cast<CPropertyPage*>(shown))
            pp->OnKillActive();
        shown->ShowWindow(SW_HIDE);
    }
    // Needed for the selection at the end: SelectPageNo turns down the index that is already
    // current, and with a current page it would call OnKillActive a second time.
    m_nSelectedPage = kNone;
    m_VisiblePages.clear();
    for (size_t i = 0; i < m_Pages.size(); ++i) {
        if (m_Pages[i]->m_hWnd && m_Visible[i])
            m_VisiblePages.Add(m_Pages[i]);
        else if (m_Pages[i]->m_hWnd)
            m_Pages[i]->ShowWindow(SW_HIDE);
    }
    SetRedraw(FALSE);
    DeleteAllItems();
    for (UINT i = 0; i < GetPageCount(); ++i) {
        CString text;
        // A page's window text serves as its tab label, and again as its row in the list.
        m_VisiblePages[i]->GetWindowText(text);
        InsertItem(static_cast<int>(i), text);
    }
    SetRedraw(TRUE);
    Invalidate();
    return UpdateVisible(remembered);
}

BOOL CtrlkitPropertyTab::UpdateVisible(UINT nIndex)
{
    if (m_pListCtrl && m_pListCtrl->m_hWnd) {
        m_pListCtrl->SetRedraw(FALSE);
        m_pListCtrl->DeleteAllItems();
        for (UINT i = 0; i < GetPageCount(); ++i) {
            CString text;
            m_VisiblePages[i]->GetWindowText(text);
            const int item = m_pListCtrl->InsertItem(static_cast<int>(i), text);
            // Each row carries its page's pointer, which SelectPage reads back when the row is
            // selected. The index returned by InsertItem is used because the list may place the
            // row elsewhere than asked.
            m_pListCtrl->SetItemData(item, reinterpret_cast<DWORD_PTR>(m_VisiblePages[i]));
        }
        m_pListCtrl->SetRedraw(TRUE);
        m_pListCtrl->Invalidate();
    }
    if (GetPageCount() == 0)
        return FALSE;
    // The same place when it still exists, else the first page.
    if (nIndex >= GetPageCount())
        nIndex = 0;
    // Reached from SetListCtrl, which passes the current index. SelectPageNo would refuse it, so
    // the page is shown here without being deactivated and activated again.
    if (nIndex == m_nSelectedPage) {
        // Shown afresh where it is.
        ShowPage(nIndex);
        SetCurSel(static_cast<int>(nIndex));
        m_nTimerID = SetTimer(kListTimer, 50, nullptr);
        return TRUE;
    }
    return SelectPageNo(nIndex);
}

BOOL CtrlkitPropertyTab::SelectPageNo(UINT nIndex)
{
    // m_bBusy blocks nested calls, since the activation callbacks and focus changes below can lead
    // back here. Refusing the current index also ends the round trip that starts when OnTimer
    // selects a list row and the list reports it.
    if (nIndex == m_nSelectedPage || nIndex >= GetPageCount() || m_bBusy)
        return FALSE;
    m_bBusy = TRUE;
    // The old page may refuse to go. The timer then moves the list's selection from the clicked
    // row back to the page that stays.
    if (m_nSelectedPage != kNone && !KillActivePage(m_nSelectedPage)) {
        m_nTimerID = SetTimer(kListTimer, 50, nullptr);
        m_bBusy = FALSE;
        return FALSE;
    }
    // Read before ShowPage, which may move the focus to this control; the list gets it back below
    // so that the arrow keys go on walking its rows.
    const HWND focus = ::GetFocus();
    const UINT old = m_nSelectedPage;
    m_nSelectedPage = nIndex;
    SetActivePage(nIndex);
    // The new page is shown before the old one is hidden, so the bare area between them does not
    // flash up.
    ShowPage(nIndex);
    HidePage(old);
    SetCurSel(static_cast<int>(nIndex));
    if (m_pListCtrl && m_pListCtrl->m_hWnd && focus == m_pListCtrl->m_hWnd)
        m_pListCtrl->SetFocus();
    m_nTimerID = SetTimer(kListTimer, 50, nullptr);
    m_bBusy = FALSE;
    return TRUE;
}

BOOL CtrlkitPropertyTab::SelectPage(NMLISTVIEW* pNMListView)
{
    if (!pNMListView || !m_pListCtrl || !m_pListCtrl->m_hWnd)
        return FALSE;
    // A list reports each change of state, including focus changes and the row losing its
    // selection. Just the step from unselected to selected counts.
    if (!(pNMListView->uNewState & LVIS_SELECTED) || (pNMListView->uOldState & LVIS_SELECTED))
        return FALSE;
    return SelectPage(reinterpret_cast<CDialog*>(m_pListCtrl->GetItemData(pNMListView->iItem)));
}

BOOL CtrlkitPropertyTab::KillActivePage(UINT nIndex)
{
    CDialog* page = GetPage(nIndex);
    // SelectPageNo takes this FALSE for a refusal, just like one from OnKillActive. A plain dialog
    // that is no property page has no say and agrees.
    if (!page || !page->m_hWnd)
        return FALSE;
    if (auto* pp = dynamic_cast<CPropertyPage*>(page))
        return pp->OnKillActive();
    return TRUE;
}

BOOL CtrlkitPropertyTab::SetActivePage(UINT nIndex)
{
    CDialog* page = GetPage(nIndex);
    if (!page || !page->m_hWnd)
        return FALSE;
    if (auto* pp = dynamic_cast<CPropertyPage*>(page))
        return pp->OnSetActive();
    return TRUE;
}

CRect CtrlkitPropertyTab::PageRect() const
{
    CRect rect;
    GetClientRect(&rect);
    // With the tabs hidden the page covers the whole client area; otherwise it gets the display
    // area inside the tabs. The cast is needed because AdjustRect is not const, though it changes
    // just the rectangle.
    if (!m_bHideTabs)
        const_cast<CtrlkitPropertyTab*>(this)->AdjustRect(FALSE, &rect);
    return rect;
}

BOOL CtrlkitPropertyTab::ShowPage(UINT nIndex)
{
    CDialog* page = GetPage(nIndex);
    if (!page || !page->m_hWnd)
        return FALSE;
    // Without tabs around it the page draws a border of its own.
    if (m_bHideTabs && !(page->GetStyle() & WS_BORDER))
        page->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    const CRect rect = PageRect();
    page->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    if (CWnd* first = GetFirstDlgTabItem(page))
        page->SendMessage(DM_SETDEFID, static_cast<WPARAM>(first->GetDlgCtrlID()));
    // TRUE says that wParam is a window handle. Sending the message instead of calling SetFocus
    // lets the dialog manager keep its default button in step with the focus.
    if (CWnd* parent = GetParent(); IsDialogWindow(parent))
        parent->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWnd), TRUE);
    return TRUE;
}

BOOL CtrlkitPropertyTab::HidePage(UINT nIndex)
{
    CDialog* page = GetPage(nIndex);
    if (!page || !page->m_hWnd)
        return FALSE;
    page->ShowWindow(SW_HIDE);
    return TRUE;
}

CWnd* CtrlkitPropertyTab::GetFirstDlgTabItem(CDialog* pPage) const
{
    if (!pPage || !pPage->m_hWnd)
        return nullptr;
    const HWND first = ::GetWindow(pPage->m_hWnd, GW_CHILD);
    if (!first)
        return nullptr;
    // GetNextDlgTabItem starts its search after the given control, so without this test a first
    // child that is itself a tab stop would be passed over.
    if (IsTabItem(first))
        return CWnd::FromHandle(first);
    return CWnd::FromHandle(::GetNextDlgTabItem(pPage->m_hWnd, first, FALSE));
}

CWnd* CtrlkitPropertyTab::GetLastDlgTabItem(CDialog* pPage) const
{
    if (!pPage || !pPage->m_hWnd)
        return nullptr;
    const HWND first = ::GetWindow(pPage->m_hWnd, GW_CHILD);
    if (!first)
        return nullptr;
    // Dialog tab order is the z-order of the children, so the last sibling is the last in tab
    // order. The backward search below skips its starting point, hence the separate test first.
    const HWND last = ::GetWindow(first, GW_HWNDLAST);
    if (IsTabItem(last))
        return CWnd::FromHandle(last);
    return CWnd::FromHandle(::GetNextDlgTabItem(pPage->m_hWnd, last, TRUE));
}

// ---- Messages
// ----------------------------------------------------------------------------------------------

int CtrlkitPropertyTab::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTabCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Pages added before this moment get their windows here; those added later need CreatePages
    // and UpdateVisible again.
    CreatePages();
    UpdateVisible();
    return 0;
}

void CtrlkitPropertyTab::OnDestroy()
{
    // A parent receives WM_DESTROY before its children are destroyed, so the page windows still
    // exist and their procedures can be put back.
    DestroyPages();
    CTabCtrl::OnDestroy();
}

void CtrlkitPropertyTab::OnSize(UINT nType, int cx, int cy)
{
    CTabCtrl::OnSize(nType, cx, cy);
    // Just the page on show is resized; the others get the current rectangle from ShowPage when
    // their turn comes.
    CDialog* page = GetSelectedPage();
    if (!page || !page->m_hWnd)
        return;
    const CRect rect = PageRect();
    page->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CtrlkitPropertyTab::OnTimer(UINT_PTR nIDEvent)
{
    // A one-shot timer: by the time it fires the list has finished handling the click or key that
    // led here, and its selection can be set without interference.
    if (nIDEvent != m_nTimerID)
        return;
    if (m_pListCtrl && m_pListCtrl->m_hWnd && m_nSelectedPage != kNone)
        m_pListCtrl->SetItemState(static_cast<int>(m_nSelectedPage), LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
    KillTimer(nIDEvent);
}

BOOL CtrlkitPropertyTab::OnSelChange(NMHDR*, LRESULT* pResult)
{
    // With no current tab, GetCurSel's -1 becomes a huge unsigned index, which SelectPageNo
    // rejects. Returning FALSE below lets the parent receive the notification too.
    if (!m_bHideTabs)
        SelectPageNo(static_cast<UINT>(GetCurSel()));
    *pResult = m_bHideTabs ? TRUE : FALSE;
    return FALSE;
}

void CtrlkitPropertyTab::OnSetFocus(CWnd* pOldWnd)
{
    CTabCtrl::OnSetFocus(pOldWnd);
    CWnd* parent = GetParent();
    if (!pOldWnd || !pOldWnd->m_hWnd || !parent)
        return;
    // Focus coming from the page must stay on the tabs: Shift+Tab on the page's first control
    // leads here, and sending it on would throw it back to the page's last control. Focus from
    // outside the parent, such as another window, is left alone as well.
    if (pOldWnd->m_hWnd == m_hWnd || ::IsChild(m_hWnd, pOldWnd->m_hWnd) ||
        !::IsChild(parent->m_hWnd, pOldWnd->m_hWnd))
        return;
    // Shift+Tab from the dialog's next control lands on the page's last control.
    if (::GetAsyncKeyState(VK_SHIFT) < 0)
        if (CDialog* page = GetSelectedPage())
            if (CWnd* last = GetLastDlgTabItem(page))
                page->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(last->m_hWnd), TRUE);
}

BOOL CtrlkitPropertyTab::SetListCtrl(CListCtrl* pListCtrl)
{
    m_pListCtrl = pListCtrl;
    if (pListCtrl && pListCtrl->m_hWnd) {
        // DeleteColumn fails once no column is left, which ends the loop. The list must already
        // have its window, because its single column is made here and nowhere else in this class.
        while (pListCtrl->DeleteColumn(0)) {
        }
        CRect client;
        pListCtrl->GetClientRect(&client);
        pListCtrl->InsertColumn(0, L"", LVCFMT_LEFT, client.Width() - ctrlkitData.cxDlgFrame);
        pListCtrl->SetExtendedStyle(pListCtrl->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
        UpdateVisible(m_nSelectedPage);
    }
    return TRUE;
}

// ---- Keyboard
// ----------------------------------------------------------------------------------------------

void CtrlkitPropertyTab::StepPage(BOOL bBack)
{
    const UINT count = GetPageCount();
    if (count == 0)
        return;
    const UINT current = m_nSelectedPage < count ? m_nSelectedPage : 0;
    // Adding count first keeps the unsigned sum from wrapping below zero: with 3 pages, back from
    // 0 gives (0 + 3 - 1) % 3 = 2. With a single page the result is the current index, and
    // SelectPageNo does nothing.
    SelectPageNo(bBack ? (current + count - 1) % count : (current + 1) % count);
}

BOOL CtrlkitPropertyTab::LeavePage(BOOL bBack)
{
    CDialog* page = GetSelectedPage();
    const HWND focus = ::GetFocus();
    if (!page || !page->m_hWnd || !focus || !::IsChild(page->m_hWnd, focus))
        return FALSE;
    // GetNextDlgTabItem wraps around inside the page. Landing on the first control when going
    // forwards, or on the last when going back, therefore means that the focus stands at the
    // page's edge.
    CWnd* next = CWnd::FromHandle(::GetNextDlgTabItem(page->m_hWnd, focus, bBack));
    if (next != (bBack ? GetLastDlgTabItem(page) : GetFirstDlgTabItem(page)))
        return FALSE; // still inside the page: its own move
    if (bBack) {
        SetFocus();
        return TRUE;
    }
    // Onwards to the surrounding dialog's next control.
    CWnd* parent = GetParent();
    if (!IsDialogWindow(parent))
        return FALSE;
    const HWND after = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE);
    // With no other tab stop in the dialog, FALSE lets the page wrap around by itself.
    if (!after || after == m_hWnd)
        return FALSE;
    parent->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(after), TRUE);
    return TRUE;
}

BOOL CtrlkitPropertyTab::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        const bool ctrl = ::GetAsyncKeyState(VK_CONTROL) < 0;
        const bool shift = ::GetAsyncKeyState(VK_SHIFT) < 0;
        const HWND focus = ::GetFocus();
        CDialog* page = GetSelectedPage();
        if (ctrl) {
            StepPage(shift);
            return TRUE;
        }
        // From the tabs, Tab goes into the page. GetFirstDlgTabItem accepts a null page, so page
        // is used just when a control was found.
        if (!shift && focus == m_hWnd) {
            if (CWnd* first = GetFirstDlgTabItem(page)) {
                page->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first->m_hWnd), TRUE);
                return TRUE;
            }
            return CTabCtrl::PreTranslateMessage(pMsg);
        }
        if (page && page->m_hWnd && focus && ::IsChild(page->m_hWnd, focus)) {
            const HWND next = ::GetNextDlgTabItem(page->m_hWnd, focus, shift);
            CWnd* edge = shift ? GetLastDlgTabItem(page) : GetFirstDlgTabItem(page);
            // Not at an edge, so the page moves the focus itself. This message passes through
            // PageProc too, where LeavePage makes the same edge test.
            if (!edge || next != edge->m_hWnd) {
                page->SendMessage(WM_NEXTDLGCTL, shift ? 1 : 0, FALSE);
                return TRUE;
            }
            if (shift) {
                SetFocus();
                return TRUE;
            }
            return CTabCtrl::PreTranslateMessage(pMsg);
        }
    }
    return CTabCtrl::PreTranslateMessage(pMsg);
}
