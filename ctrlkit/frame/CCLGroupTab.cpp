// The group bar's tab strip of toolbar copies.
#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CCLGroupTab.h>
#include <ctrlkit/CCLToolBarCarrier.h>
#include <ctrlkit/CCLToolBarIE.h>

#include <afx/CControlBar.h>
#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/afxres.h>

#include <vector>

IMPLEMENT_DYNAMIC(CCLGroupTab, CCLSimpleTab)

namespace {

// Neither style sets a CBRS_ALIGN bit. A copy gets its alignment later, in OnShowCurItem, from the
// group bar it sits on.
constexpr DWORD kCopyStyle = 0x50000034;    // WS_CHILD, WS_VISIBLE, CBRS_TOOLTIPS, FLYBY, SIZE_DYNAMIC
constexpr DWORD kCarrierStyle = 0x50000024; // the same without CBRS_TOOLTIPS: the carrier has its own

// A list of the source's kind copied for the copy, or null.
CImageList* CopyList(HIMAGELIST hList)
{
    // Null comes back both for a source without a list and for a failed copy; the caller passes it
    // on either way.
    if (!hList)
        return nullptr;
    auto* pCopy = new CImageList;
    if (!pCopy->Create(CImageList::FromHandle(hList))) {
        delete pCopy;
        return nullptr;
    }
    return pCopy;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCLGroupTab, CCLSimpleTab)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CCLGroupTab::CCLGroupTab() = default;

// The window has to go while the object is still a CCLGroupTab. In the base destructor WM_DESTROY
// would no longer be routed to this class's OnDestroy, and the copies would not be deleted.
CCLGroupTab::~CCLGroupTab()
{
    if (m_hWnd)
        DestroyWindow();
}

int CCLGroupTab::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCLSimpleTab::OnCreate(lpcs) == -1)
        return -1;
    SetTabBorders(0, 3, 0, 3);
    return 0;
}

void CCLGroupTab::OnDestroy()
{
    // The bars go before the base handler runs. WM_DESTROY arrives while the child windows still
    // exist, so the captions can be cleared and each copy destroyed and deleted in order.
    DelAllBars();
    CCLSimpleTab::OnDestroy();
}

BOOL CCLGroupTab::OnEraseBkgnd(CDC* pDC)
{
    // The page is drawn over the strip's background, so it has to repaint once that has been
    // erased.
    if (CToolBar* pBar = GetCurBar())
        pBar->Invalidate();
    return CCLSimpleTab::OnEraseBkgnd(pDC);
}

// ---- Bars ----------------------------------------------------------------------------------------------

BOOL CCLGroupTab::CopyToolBar(CCLToolBarIE* pSource, CCLToolBarIE* pCopy, DWORD dwCtrlStyle, DWORD dwStyle,
                              BOOL bButtons)
{
    // The source needs a window to be read from and the strip needs one to be the parent. pCopy
    // belongs to the caller on every return; it is neither deleted nor made a page here.
    if (!pSource || !pSource->m_hWnd || !pCopy || !m_hWnd)
        return FALSE;
    // Clicks on the copy reach whom the source's reach: its owner, or the frame it docks in.
    CWnd* pOwner = pSource->m_pDockSite ? pSource->m_pDockSite : pSource->GetOwner();
    pCopy->SetOwner(pOwner);
    if (!pCopy->CreateEx(this, dwCtrlStyle, dwStyle, CRect(0, 0, 0, 0),
                         static_cast<UINT>(pSource->GetDlgCtrlID())))
        return FALSE;
    // A toolbar control notifies the window it was created in, which is this strip. TB_SETPARENT
    // redirects its commands and notifications to the owner while the window parent stays the
    // strip.
    if (pOwner)
        pCopy->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pOwner->m_hWnd));
    CString text;
    pSource->GetWindowText(text);
    pCopy->SetWindowText(text);
    // A carrier's copy stops here with owner, id and caption. Its buttons come through
    // SetToolBarEmulator, which AddBar calls next.
    if (!bButtons)
        return TRUE;
    const int count = pSource->GetCount();
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        pSource->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buttons[i]));
        // iString may index the source control's own string pool, which the copy does not share.
        // The index is dropped, and the texts are set one by one below.
        buttons[static_cast<size_t>(i)].iString = -1;
    }
    if (!buttons.empty())
        pCopy->SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The buttons went in by message, past the class, so its count field has to be brought up to
    // date by hand.
    pCopy->m_nCount = pCopy->GetCount();
    for (int i = 0; i < count; ++i) {
        const CString buttonText = pSource->GetButtonText(i);
        if (!buttonText.IsEmpty())
            pCopy->SetButtonText(i, buttonText);
    }
    if (pSource->GetStyle() & TBSTYLE_LIST)
        pCopy->ModifyStyle(0, TBSTYLE_LIST);
    // Copies of the pictures, handed over to the copy to be deleted with it: the source may go first.
    CImageList* n = CopyList(reinterpret_cast<HIMAGELIST>(pSource->SendMessage(TB_GETIMAGELIST)));
    CImageList* h = CopyList(reinterpret_cast<HIMAGELIST>(pSource->SendMessage(TB_GETHOTIMAGELIST)));
    CImageList* d = CopyList(reinterpret_cast<HIMAGELIST>(pSource->SendMessage(TB_GETDISABLEDIMAGELIST)));
    pCopy->StoreImageList4Delete_n(n);
    pCopy->StoreImageList4Delete_h(h);
    pCopy->StoreImageList4Delete_d(d);
    // The numbers 1, 2 and 3 go with the normal, hot and disabled list read above. Keep each list
    // with its number.
    pCopy->SetControlList(1, n);
    pCopy->SetControlList(2, h);
    pCopy->SetControlList(3, d);
    const DWORD packed = static_cast<DWORD>(pSource->SendMessage(TB_GETBUTTONSIZE));
    // The message packs the width in the low word and the height in the high word. 0x00160017
    // gives a button of 23 by 22, and taking 7 off each side leaves 16 by 15 for the picture size.
    const CSize button(LOWORD(packed), HIWORD(packed));
    pCopy->SetSizes(button, CSize(button.cx - 7, button.cy - 7));
    UINT drops = 0;
    // The first call, without an array, asks for the number of ids; the second fills an array of
    // that size.
    pSource->GetDropDownButtons(nullptr, drops);
    if (drops > 0) {
        std::vector<UINT> ids(drops);
        pSource->GetDropDownButtons(ids.data(), drops);
        pCopy->SetDropDownButtons(ids.data(), drops);
    }
    return TRUE;
}

// The page is a snapshot: the source is not remembered, and later changes to it do not reach the
// copy. The strip owns the copy until DelAllBars deletes it. On failure no page is added.
BOOL CCLGroupTab::AddBar(CCLToolBarIE* pBar)
{
    auto* pCopy = new CCLToolBarIE;
    if (!CopyToolBar(pBar, pCopy, TBSTYLE_FLAT, kCopyStyle, TRUE)) {
        if (pCopy->m_hWnd)
            pCopy->DestroyWindow();
        delete pCopy;
        return FALSE;
    }
    CString text;
    pCopy->GetWindowText(text);
    // The new page is the last one. With page 0 current, adding a third page compares 0 with 2 and
    // hides the copy, which its style had created visible.
    AddItem(text, text, pCopy);
    // Only the current page shows.
    if (GetCurItem() != GetItemCount() - 1)
        pCopy->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CCLGroupTab::AddBar(CCLToolBarCarrier* pCarrier)
{
    auto* pCopy = new CCLToolBarCarrier;
    if (!CopyToolBar(pCarrier, pCopy, TBSTYLE_FLAT, kCarrierStyle, FALSE) ||
        !pCarrier->SetToolBarEmulator(pCopy)) {
        // The carrier may hold pCopy even though attaching it failed, so it has to let go before
        // the copy is deleted.
        if (pCarrier->GetToolBarEmulator() == pCopy)
            pCarrier->SetToolBarEmulator(nullptr);
        if (pCopy->m_hWnd)
            pCopy->DestroyWindow();
        delete pCopy;
        return FALSE;
    }
    // The handle is kept beside the pointer so that DelAllBars can tell whether the carrier still
    // exists without touching a pointer that may be stale.
    m_carrierCopies.push_back({pCopy, pCarrier, pCarrier->m_hWnd});
    CString text;
    pCarrier->GetWindowText(text);
    AddItem(text, text, pCopy);
    if (GetCurItem() != GetItemCount() - 1)
        pCopy->ShowWindow(SW_HIDE);
    return TRUE;
}

void CCLGroupTab::DelAllBars()
{
    // This must come first: the captions are cleared only while there is still a current toolbar
    // to be found.
    OnHideCurItem();
    // The windows are gathered before DelItems because the items are the way to reach them. They
    // are deleted last, when neither a page nor a carrier refers to them.
    std::vector<CWnd*> windows;
    for (DWORD i = 0; i < GetItemCount(); ++i)
        windows.push_back(GetItemWnd(i));
    DelItems();
    // pCarrier is used only after its handle still maps to that same object. A carrier that has
    // meanwhile taken another copy is left alone.
    for (const CarrierCopy& c : m_carrierCopies) {
        // A carrier that is still there stops showing its buttons on the copy.
        if (::IsWindow(c.hCarrier) && CWnd::FromHandlePermanent(c.hCarrier) == c.pCarrier &&
            c.pCarrier->GetToolBarEmulator() == c.pCopy)
            c.pCarrier->SetToolBarEmulator(nullptr);
    }
    m_carrierCopies.clear();
    for (CWnd* pWnd : windows) {
        if (!pWnd)
            continue;
        if (pWnd->m_hWnd)
            pWnd->DestroyWindow();
        delete pWnd;
    }
}

// Null covers three cases: no valid current page, a page without a live window, and a page that is
// not a toolbar.
CToolBar* CCLGroupTab::GetCurBar() const
{
    if (!IsCurValid())
        return nullptr;
    CWnd* pWnd = GetItemWnd(GetCurItem());
    return pWnd && pWnd->m_hWnd && pWnd->IsKindOf(RUNTIME_CLASS(CToolBar)) ? static_cast<CToolBar*>(pWnd)
                                                                           : nullptr;
}

// ---- Current item --------------------------------------------------------------------------------------

void CCLGroupTab::OnSetCurItem(DWORD nItem)
{
    // The base decides whether the item really changes, so the index is compared before and after.
    // Choosing the current page again causes no layout.
    const DWORD before = GetCurItem();
    CCLSimpleTab::OnSetCurItem(nItem);
    if (before == GetCurItem() || !m_hWnd)
        return;
    // The group bar's size follows its page: the frame lays out at idle time, an emulator at once.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        // The climb goes by window handle, so a parent without a permanent object is passed over.
        // The nearest frame or emulator ends it.
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (!pWnd)
            continue;
        if (pWnd->IsFrameWnd()) {
            static_cast<CFrameWnd*>(pWnd)->DelayRecalcLayout(TRUE);
            return;
        }
        if (pWnd->IsKindOf(RUNTIME_CLASS(CCLFrameEmulator))) {
            static_cast<CCLFrameEmulator*>(pWnd)->RecalcLayout();
            return;
        }
    }
}

void CCLGroupTab::OnShowCurItem()
{
    if (CToolBar* pBar = GetCurBar()) {
        CString text;
        pBar->GetWindowText(text);
        CWnd* pGroupBar = GetParent();
        if (pGroupBar) {
            // The caption goes to the group bar and to the window around it, so both name the page
            // shown.
            pGroupBar->SetWindowText(text);
            if (CWnd* pAbove = pGroupBar->GetParent())
                pAbove->SetWindowText(text);
            if (pGroupBar->IsKindOf(RUNTIME_CLASS(CControlBar))) {
                // Only the alignment bits are exchanged, and before the base shows the page. A bar
                // marked CBRS_ALIGN_TOP on a group bar at the left ends with CBRS_ALIGN_LEFT and
                // keeps its other styles.
                const DWORD align = static_cast<CControlBar*>(pGroupBar)->GetBarStyle() & CBRS_ALIGN_ANY;
                pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | align);
            }
        }
    }
    CCLSimpleTab::OnShowCurItem();
}

void CCLGroupTab::OnHideCurItem()
{
    // Undoes the captions set by OnShowCurItem at both levels.
    if (GetCurBar()) {
        if (CWnd* pGroupBar = GetParent()) {
            pGroupBar->SetWindowText(L"");
            if (CWnd* pAbove = pGroupBar->GetParent())
                pAbove->SetWindowText(L"");
        }
    }
    CCLSimpleTab::OnHideCurItem();
}

// ---- Size ----------------------------------------------------------------------------------------------

CSize CCLGroupTab::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CToolBar* pBar = GetCurBar();
    CSize size = pBar ? pBar->CalcFixedLayout(bStretch, bHorz) : CSize(0, 0);
    // Stretched or horizontal counts as docked at the top, anything else as docked at the left.
    // Without a toolbar the estimate starts from 0 by 0.
    GetEstimatedSize((bStretch || bHorz) ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT, size);
    return size;
}

CSize CCLGroupTab::CalcDynamicLayout(int nLength, DWORD nMode)
{
    CToolBar* pBar = GetCurBar();
    CSize size = pBar ? pBar->CalcDynamicLayout(nLength, nMode) : CSize(0, 0);
    // Either of the two bits is enough for the top; a mode of LM_VERTDOCK alone gives the left.
    GetEstimatedSize((nMode & (LM_STRETCH | LM_HORZ)) ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT, size);
    return size;
}

void CCLGroupTab::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Only the current page's buttons are updated; hidden pages wait until they are current.
    if (CToolBar* pBar = GetCurBar())
        pBar->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}
