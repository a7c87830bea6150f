// The palette toolbar manager: carriers per group, the popup palette and the owner notification.
#include <ctrlkit/CCLSubSet.h>
#include <ctrlkit/CCLToolBarCarrier.h>
#include <ctrlkit/CCLToolBarManager.h>
#include <ctrlkit/CCLWndPopup4ToolBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>

#include "CtrlkitModule.h"

#include <qkernel/QKToolBar.h>
#include <qkernel/QKToolBarSet.h>

#include <afx/CCmdUI.h>
#include <afx/CDockBar.h>
#include <afx/CFrameWnd.h>
#include <afx/CMenu.h>

#include <platform/hooks.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Shows each toolbar group as a carrier bar whose buttons open one shared palette popup, and tells
// the owner when a palette button is picked. SetQKToolBarSet builds sub-sets and carriers as
// paired arrays and hands out consecutive command ids. OnSelectToolBar turns such an id into a
// carrier and a position, fills and places the palette and starts watching for focus changes;
// OnSelectButton records the choice in the set, closes the palette and sends the owner a command.
// m_nCarrier, m_nToolBar and m_nCommand describe the open palette and are -1 when none is open.
constexpr DWORD kPopupExStyle = 0x81;     // WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW
constexpr DWORD kPopupStyle = 0x86000000; // WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN

// Managers with an open palette, watched for activation and focus changes that are sent (posted
// ones come through the owner's PreTranslateMessage).
thread_local std::vector<CCLToolBarManager*> t_watching;
// One hook serves all managers of the thread: the first to open a palette installs it, and the
// last to close one removes it.
thread_local HHOOK t_hook = nullptr;

bool InRange(UINT id, UINT first, UINT last)
{
    return id >= first && id <= last;
}

} // namespace

CCLToolBarManager::CCLToolBarManager()
    : m_pSet(nullptr), m_pPopup(nullptr), m_nCarrier(-1), m_nToolBar(-1), m_nCommand(-1)
{
}

CCLToolBarManager::~CCLToolBarManager()
{
    // Takes this object off the thread's list, so that the hook procedure cannot reach a destroyed
    // manager.
    StopWatching();
}

// ---- Building ------------------------------------------------------------------------------------------

BOOL CCLToolBarManager::SetQKToolBarSet(CWnd* pParent, CWnd* pOwner, DWORD dwCtrlStyle, DWORD dwStyle,
                                        QKToolBarSet* pSet, const wchar_t* lpszImagesFolder)
{
    ClearQKToolBarSet();
    m_pSet = pSet;
    if (!pSet)
        return TRUE;
    // Distinct group names in the order they first appear: toolbars of groups A, B, A give A, B
    // and so two sub-sets.
    std::vector<std::wstring> groups;
    for (long i = 0, n = pSet->getToolBarCount(); i < n; ++i) {
        const QKToolBar* pBar = pSet->getToolBar(i);
        if (pBar && std::find(groups.begin(), groups.end(), pBar->getGroup()) == groups.end())
            groups.push_back(pBar->getGroup());
    }
    for (const std::wstring& group : groups) {
        auto* pSubSet = new CCLSubSet;
        pSubSet->SetQKToolBarSet(pSet, group.c_str(), lpszImagesFolder);
        m_subSets.Add(pSubSet);
    }
    // Without a parent or an owner only the sub-sets exist. GetSubSet works then, but there is no
    // carrier and no popup to show.
    if (!pParent || !pOwner)
        return TRUE;
    m_pPopup = new CCLWndPopup4ToolBar;
    if (!m_pPopup->Create(kPopupExStyle, kPopupStyle, 0, 0, 0, 0, pParent)) {
        delete m_pPopup;
        m_pPopup = nullptr;
        return FALSE;
    }
    CFrameWnd* pFrame = pParent->IsFrameWnd() ? static_cast<CFrameWnd*>(pParent) : nullptr;
    // The ids run on from carrier to carrier: bars of 3 and 5 buttons get offsets 0 to 2 and 3 to
    // 7 from CTRLKIT_ID_CARRIER_FIRST. FindCarrier relies on these ranges not overlapping.
    DWORD nextID = CTRLKIT_ID_CARRIER_FIRST;
    for (DWORD i = 0; i < m_subSets.size(); ++i) {
        // Groups past the carrier ids or the carrier button range are not shown; the arrays stay paired.
        if (CTRLKIT_ID_CARRIER_BAR_FIRST + i > CTRLKIT_ID_CARRIER_BAR_LAST ||
            nextID > CTRLKIT_ID_CARRIER_LAST) {
            for (DWORD k = i; k < m_subSets.size(); ++k)
                delete m_subSets[k];
            m_subSets.resize(i);
            break;
        }
        auto* pCarrier = new CCLToolBarCarrier;
        pCarrier->SetOwner(pOwner);
        if (!pCarrier->CreateEx(pParent, dwCtrlStyle, dwStyle, CRect(3, 3, 3, 3),
                                CTRLKIT_ID_CARRIER_BAR_FIRST + i)) {
            delete pCarrier;
            // What was not given a carrier goes, so that carrier i and sub-set i stay one group.
            for (DWORD k = i; k < m_subSets.size(); ++k)
                delete m_subSets[k];
            m_subSets.resize(i);
            return FALSE;
        }
        pCarrier->SetSubSet(m_subSets[i], nextID);
        nextID += static_cast<DWORD>(pCarrier->GetCount());
        // Docking needs a frame window; under any other parent the carrier stays a plain child
        // bar.
        if (pFrame) {
            pCarrier->EnableDocking(CBRS_ALIGN_ANY);
            pFrame->DockControlBar(pCarrier);
        }
        m_carriers.Add(pCarrier);
    }
    return TRUE;
}

void CCLToolBarManager::ClearQKToolBarSet()
{
    // Watching ends before any window is destroyed, because destroying windows can send the focus
    // and activation messages the hook reacts to.
    StopWatching();
    m_pSet = nullptr;
    if (m_pPopup) {
        if (m_pPopup->m_hWnd)
            m_pPopup->DestroyWindow();
        delete m_pPopup;
        m_pPopup = nullptr;
    }
    // Reset before the carriers are deleted, since m_nCarrier is an index into that array.
    m_nCarrier = m_nToolBar = m_nCommand = -1;
    for (CCLToolBarCarrier* pCarrier : m_carriers) {
        if (pCarrier->m_hWnd)
            pCarrier->DestroyWindow();
        delete pCarrier;
    }
    m_carriers.clear();
    // The sub-sets go last, because the carriers were given pointers to them.
    for (CCLSubSet* pSubSet : m_subSets)
        delete pSubSet;
    m_subSets.clear();
}

void CCLToolBarManager::DeleteQKToolBarGroup(const wchar_t* lpszGroup)
{
    // Hidden while m_nCarrier still points at the right carrier; removing an element below would
    // shift the indexes.
    OnHidePopup(nullptr, nullptr);
    // Needed as well, because OnHidePopup returns early, without a reset, when the popup is not
    // visible.
    m_nCarrier = m_nToolBar = m_nCommand = -1;
    const CString group(lpszGroup ? lpszGroup : L"");
    for (DWORD i = 0; i < m_subSets.size(); ++i) {
        if (m_subSets[i]->GetGroup() != group)
            continue;
        // There may be sub-sets without carriers, when no windows were asked for or creating the
        // popup failed. Otherwise both arrays lose the same index and stay paired. The remaining
        // carriers keep their command ids, which leaves a gap in the numbering.
        if (i < m_carriers.size()) {
            CCLToolBarCarrier* pCarrier = m_carriers[i];
            if (pCarrier->m_hWnd)
                pCarrier->DestroyWindow();
            delete pCarrier;
            m_carriers.RemoveAt(i);
        }
        delete m_subSets[i];
        m_subSets.RemoveAt(i);
        return;
    }
}

CCLSubSet* CCLToolBarManager::GetSubSet(const wchar_t* lpszGroup) const
{
    const CString group(lpszGroup ? lpszGroup : L"");
    for (CCLSubSet* pSubSet : m_subSets)
        if (pSubSet->GetGroup() == group)
            return pSubSet;
    return nullptr;
}

// ---- By name -------------------------------------------------------------------------------------------

BOOL CCLToolBarManager::HideToolBar(const wchar_t* lpszToolBar, BOOL bHide)
{
    // The first carrier that reports success ends the search; FALSE means that none of them did.
    // The three methods below work the same way.
    for (CCLToolBarCarrier* pCarrier : m_carriers)
        if (pCarrier->HideToolBar(lpszToolBar, bHide))
            return TRUE;
    return FALSE;
}

BOOL CCLToolBarManager::EnableToolBar(const wchar_t* lpszToolBar, BOOL bEnable)
{
    for (CCLToolBarCarrier* pCarrier : m_carriers)
        if (pCarrier->EnableToolBar(lpszToolBar, bEnable))
            return TRUE;
    return FALSE;
}

BOOL CCLToolBarManager::HideToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton, BOOL bHide)
{
    for (CCLToolBarCarrier* pCarrier : m_carriers)
        if (pCarrier->HideToolBarButton(lpszToolBar, lpszButton, bHide))
            return TRUE;
    return FALSE;
}

BOOL CCLToolBarManager::EnableToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton,
                                            BOOL bEnable)
{
    for (CCLToolBarCarrier* pCarrier : m_carriers)
        if (pCarrier->EnableToolBarButton(lpszToolBar, lpszButton, bEnable))
            return TRUE;
    return FALSE;
}

// ---- The palette ---------------------------------------------------------------------------------------

int CCLToolBarManager::FindCarrier(UINT nID) const
{
    for (DWORD i = 0; i < m_carriers.size(); ++i) {
        CCLToolBarCarrier* pCarrier = m_carriers[i];
        if (!pCarrier->m_hWnd || !pCarrier->GetSubSet())
            continue;
        const UINT first = pCarrier->GetFirstID();
        const UINT count = static_cast<UINT>(pCarrier->GetCount());
        // The end is exclusive: with first at offset 3 and 5 buttons, offsets 3 to 7 match and 8
        // belongs to the next carrier.
        if (nID >= first && nID < first + count)
            return static_cast<int>(i);
    }
    return -1;
}

CCLToolBarCarrier* CCLToolBarManager::Anchor() const
{
    // Nothing is open, so there is no anchor. Callers must set m_nCarrier before asking, and ask
    // before it is reset.
    if (m_nCarrier < 0 || static_cast<DWORD>(m_nCarrier) >= m_carriers.size())
        return nullptr;
    CCLToolBarCarrier* pCarrier = m_carriers[static_cast<DWORD>(m_nCarrier)];
    CCLToolBarCarrier* pCopy = pCarrier->GetToolBarEmulator();
    // While the carrier itself is hidden its copy is what the user sees and clicks, so the palette
    // is placed and hit-tested against the copy.
    if (pCopy && pCopy->m_hWnd && !(pCarrier->GetStyle() & WS_VISIBLE))
        return pCopy;
    return pCarrier;
}

BOOL CCLToolBarManager::IsPopupOpen() const
{
    // The popup window outlives each palette, so its existence alone does not mean open; it must
    // be visible and belong to a carrier.
    return m_nCarrier >= 0 && m_pPopup && m_pPopup->m_hWnd && (m_pPopup->GetStyle() & WS_VISIBLE);
}

void CCLToolBarManager::OnSelectToolBar(UINT nID)
{
    const int i = FindCarrier(nID);
    if (i < 0 || !m_pPopup || !m_pPopup->m_hWnd)
        return;
    CCLToolBarCarrier* pCarrier = m_carriers[static_cast<DWORD>(i)];
    const DWORD position = nID - pCarrier->GetFirstID();
    // The button of the palette that is already open: it stays as it is.
    if (static_cast<int>(nID) == m_nCommand)
        return;
    // Closes the palette of another button first. This also sets the three indexes to -1, so it
    // has to come before they get their new values.
    OnHidePopup(nullptr, nullptr);
    CCLSubSet* pSubSet = pCarrier->GetSubSet();
    QKToolBar* pBar = pSubSet->GetToolBar(position);
    if (!pBar)
        return;
    m_nCarrier = i;
    m_nToolBar = static_cast<int>(position);
    m_nCommand = static_cast<int>(nID);
    // The set remembers the toolbar here and the button in OnSelectButton. The owner can look both
    // up there, as the command it receives carries neither.
    if (m_pSet)
        m_pSet->setCurrentToolBarID(pBar->getID());
    CCLToolBarIEPopup& palette = m_pPopup->GetToolBar();
    // The same position selects the toolbar and its normal, hot and disabled image lists.
    palette.SetQKToolBar(pBar, pSubSet->GetImageList_n(position), pSubSet->GetImageList_h(position),
                         pSubSet->GetImageList_d(position));

    CCLToolBarCarrier* pAnchor = Anchor();
    if (pAnchor->GetTips().m_hWnd)
        ::SetWindowPos(pAnchor->GetTips().m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);

    // The palette's shape: its visible buttons in the toolbar's rows or columns, else near a square.
    int visible = 0;
    CSize button(0, 0);
    for (int k = 0, n = palette.GetCount(); k < n; ++k) {
        TBBUTTON b{};
        palette.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&b));
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        ++visible;
        CRect r;
        palette.GetItemRect(k, &r);
        // The first visible item with a non-empty rectangle sets the cell size for the whole
        // palette.
        if (button.cx == 0 && !r.IsRectEmpty())
            button = r.Size();
    }
    // With nothing visible the count is taken as 1, so that rows and columns do not become 0.
    visible = std::max(visible, 1);
    const long c = pBar->getColumns(), r = pBar->getRows();
    int rows = 1, columns = 1;
    // A column count wins over a row count, and a partly filled row counts as a full one: 7
    // visible buttons in 3 columns need 7 / 3 + 1 = 3 rows.
    if (c > 0) {
        columns = static_cast<int>(c);
        rows = visible / columns + (visible % columns ? 1 : 0);
    } else if (r > 0) {
        rows = static_cast<int>(r);
        columns = visible / rows + (visible % rows ? 1 : 0);
    } else {
        // The root is cut down to a whole number, so the shape is never taller than wide in cells:
        // 7 buttons give 2 rows of 4, and 10 give 3 rows of 4.
        rows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(visible))));
        columns = visible / rows + (visible % rows ? 1 : 0);
    }
    const int barWidth = columns * button.cx, barHeight = rows * button.cy;
    // A margin on all four sides of the bar; AdjustWindowRectEx then adds the borders that the
    // window styles ask for. The bar is placed at the same margin below.
    CRect frame(0, 0, barWidth + 2 * ctrlkitData.cxDlgFrame, barHeight + 2 * ctrlkitData.cyDlgFrame);
    ::AdjustWindowRectEx(&frame, m_pPopup->GetStyle(), FALSE, m_pPopup->GetExStyle());
    const int width = frame.Width(), height = frame.Height();

    // Beside the pressed button, on the side away from the frame's edge the carrier is docked at.
    UINT side = AFX_IDW_DOCKBAR_TOP;
    // Walks up to the first control bar that is not itself a toolbar, which is the dock bar, and
    // its control id names the side. If there is none the top layout is used.
    for (HWND h = ::GetParent(pAnchor->m_hWnd); h; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)) && !pWnd->IsKindOf(RUNTIME_CLASS(CToolBar))) {
            side = static_cast<UINT>(::GetDlgCtrlID(h));
            break;
        }
    }
    CRect B, W;
    // The item rectangle is in client coordinates and must be converted before it is combined with
    // the window rectangle, which is in screen coordinates.
    pAnchor->GetItemRect(pAnchor->CommandToIndex(nID), &B);
    pAnchor->ClientToScreen(&B);
    pAnchor->GetWindowRect(&W);
    // Used when the id is none of the four sides, as with a floating bar: the palette then opens
    // right under the button.
    int x = B.left, y = B.bottom;
    switch (side) {
    case AFX_IDW_DOCKBAR_TOP:
        x = B.left;
        // The edge of the whole carrier, not of the button, so that a bar with several rows is not
        // covered.
        y = W.bottom;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        x = W.right;
        y = B.top;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        // The palette's own width is taken off, so that its right edge meets the carrier: a
        // carrier at 1000 and a width of 120 give x = 880.
        x = W.left - width;
        y = B.top;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        x = B.left;
        y = W.top - height;
        break;
    default:
        break;
    }
    RECT work{};
    // Moves the palette back inside the work area. With a right edge at 1920, x = 1850 and width
    // 120 would end at 1970, so x becomes 1800. If the query fails the position is kept.
    if (::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
        if (x < work.left)
            x = work.left;
        else if (x + width > work.right)
            x = work.right - width;
        if (y < work.top)
            y = work.top;
        else if (y + height > work.bottom)
            y = work.bottom - height;
    }
    // Sized before it is shown, so that the buttons wrap into the computed rows and the bar
    // updates its tip rectangles.
    palette.SetWindowPos(nullptr, ctrlkitData.cxDlgFrame, ctrlkitData.cyDlgFrame, barWidth, barHeight,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    // The hook is in place before the palette becomes visible. Showing without activation leaves
    // the focus where it was.
    StartWatching();
    ::SetWindowPos(m_pPopup->m_hWnd, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CCLToolBarManager::OnUpdateSelectToolBar(CCmdUI* pCmdUI)
{
    const int i = FindCarrier(pCmdUI->m_nID);
    if (i >= 0) {
        CCLToolBarCarrier* pCarrier = m_carriers[static_cast<DWORD>(i)];
        // A hidden carrier's buttons are seen on its copy, which the frame's own update does not reach.
        if (!(pCarrier->GetStyle() & WS_VISIBLE)) {
            const QKToolBar* pBar = pCarrier->GetSubSet()->GetToolBar(pCmdUI->m_nID - pCarrier->GetFirstID());
            pCmdUI->Enable(pBar && pBar->getEnabled());
        }
    }
    // Marks the button whose palette is open. With none open m_nCommand is -1, which matches no
    // command.
    pCmdUI->SetCheck(static_cast<int>(pCmdUI->m_nID) == m_nCommand ? 1 : 0);
}

void CCLToolBarManager::OnSelectButton(UINT nID)
{
    if (m_nCarrier < 0 || !m_pPopup || !m_pPopup->m_hWnd)
        return;
    QKToolBar* pBar = m_pPopup->GetToolBar().GetQKToolBar();
    if (!pBar || !InRange(nID, CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST))
        return;
    // SetQKToolBar numbers the buttons by position, so the offset is the button's index in the
    // toolbar.
    const long k = static_cast<long>(nID - CTRLKIT_ID_PALETTE_FIRST);
    const QKToolBarButton* pButton = pBar->getButton(k);
    // Separators, empty places and buttons past the range hold command 0 and are refused here.
    if (!pButton || pButton->getCommand() != nID)
        return;
    if (m_pSet)
        m_pSet->setCurrentButtonIndex(k);
    CCLToolBarCarrier* pCarrier = m_carriers[static_cast<DWORD>(m_nCarrier)];
    CWnd* pOwner = pCarrier->GetOwner();
    // The owner is read before the palette is closed, because OnHidePopup sets m_nCarrier to -1.
    const HWND hOwner = pOwner ? pOwner->m_hWnd : nullptr;
    OnHidePopup(nullptr, nullptr);
    // Sent after closing, so the owner's handler finds no open palette and may open another. No
    // member is used after the call.
    if (hOwner && ::IsWindow(hOwner))
        ::SendMessage(hOwner, WM_COMMAND, CTRLKIT_ID_PALETTE_PICKED, 0);
}

void CCLToolBarManager::OnUpdateSelectButton(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CCLToolBarManager::OnHidePopup(HWND hwnd, POINT* pt)
{
    // Repeated calls are harmless: once closed, the indexes are -1 and nothing further happens.
    if (m_nCarrier < 0 || !m_pPopup || !m_pPopup->m_hWnd || !(m_pPopup->GetStyle() & WS_VISIBLE))
        return;
    CCLToolBarCarrier* pAnchor = Anchor();
    // A click on a carrier button is left to that button's own command, which either keeps this
    // palette or switches to another. Without a window and point the palette closes
    // unconditionally.
    if (hwnd && pt && pAnchor && hwnd == pAnchor->m_hWnd) {
        POINT p = *pt;
        if (pAnchor->GetToolBarCtrl().HitTest(&p) >= 0)
            return;
    }
    CCLToolBarIEPopup& palette = m_pPopup->GetToolBar();
    if (hwnd && pt && (hwnd == m_pPopup->m_hWnd || hwnd == palette.m_hWnd)) {
        CRect client;
        ::GetClientRect(hwnd, &client);
        // Clicks inside the popup or its bar keep it open, otherwise it would vanish before the
        // button could send its command.
        if (client.PtInRect(*pt))
            return;
    }
    // Closed first, so that what hiding sends finds nothing open.
    const int command = m_nCommand;
    // Taken before the reset, since the button below still has to be released.
    CCLToolBarCarrier* pCarrier = m_carriers[static_cast<DWORD>(m_nCarrier)];
    m_nCarrier = m_nToolBar = m_nCommand = -1;
    StopWatching();
    m_pPopup->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Both the carrier and its copy hold a button with this command, and either may show it
    // pressed. A state of -1 means that the bar has no such button; otherwise only the checked and
    // pressed bits are cleared, so 7 becomes 4 and the button stays enabled.
    for (CCLToolBarCarrier* pBar : {pCarrier, pCarrier->GetToolBarEmulator()}) {
        if (!pBar || !pBar->m_hWnd)
            continue;
        const int state = pBar->GetToolBarCtrl().GetState(command);
        if (state != -1)
            pBar->GetToolBarCtrl().SetState(
                command, static_cast<UINT>(state) & ~static_cast<UINT>(TBSTATE_CHECKED | TBSTATE_PRESSED));
    }
}

void CCLToolBarManager::OnHidePopup(const MSG* pMsg)
{
    if (!pMsg || m_nCarrier < 0)
        return;
    switch (pMsg->message) {
    // These close the palette wherever they are aimed, since each means that the user has turned
    // to something else.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
        OnHidePopup(nullptr, nullptr);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        // The coordinates are signed 16-bit values: the low word 0xFFFB is -5, not 65531, as can
        // happen while the mouse is captured.
        POINT pt{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        OnHidePopup(pMsg->hwnd, &pt);
        return;
    }
    default:
        // The range covers key down, key up and character messages along with their system forms.
        // Other messages, such as mouse moves and timers, leave the palette open.
        if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSDEADCHAR)
            OnHidePopup(nullptr, nullptr);
        return;
    }
}

// ---- Activation sent past the message loop -------------------------------------------------------------

void CCLToolBarManager::StartWatching()
{
    // A manager is listed once at most, however often it opens a palette.
    if (std::find(t_watching.begin(), t_watching.end(), this) == t_watching.end())
        t_watching.push_back(this);
    if (!t_hook)
        t_hook = ::SetWindowsHookEx(WH_CALLWNDPROC, &CCLToolBarManager::WatchProc, nullptr,
                                    ::GetCurrentThreadId());
}

void CCLToolBarManager::StopWatching()
{
    // Does nothing for a manager that is not listed, so it can be called without checking first.
    t_watching.erase(std::remove(t_watching.begin(), t_watching.end(), this), t_watching.end());
    if (t_watching.empty() && t_hook) {
        ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

LRESULT CALLBACK CCLToolBarManager::WatchProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Passed on first, because closing palettes below can remove the hook. Its result is returned
    // on every path.
    const LRESULT next = ::CallNextHookEx(t_hook, code, wParam, lParam);
    if (code != HC_ACTION)
        return next;
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    switch (cwp->message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        break;
    default:
        return next;
    }
    // A copy: closing removes the manager from the list.
    const std::vector<CCLToolBarManager*> open = t_watching;
    for (CCLToolBarManager* pManager : open) {
        // Closing one palette may have taken another manager off the list or destroyed it, so a
        // pointer from the copy is used only if it is still listed.
        if (std::find(t_watching.begin(), t_watching.end(), pManager) == t_watching.end())
            continue;
        CCLWndPopup4ToolBar* pPopup = pManager->m_pPopup;
        // Messages to the palette's own windows do not count as the user leaving it.
        if (pPopup && (cwp->hwnd == pPopup->m_hWnd || cwp->hwnd == pPopup->GetToolBar().m_hWnd))
            continue;
        pManager->OnHidePopup(nullptr, nullptr);
    }
    return next;
}

// ---- Prompts and the menu ------------------------------------------------------------------------------

void CCLToolBarManager::GetMessageString(UINT nID, CString& rMessage) const
{
    // The id range decides the text: a carrier button gives its toolbar's title, a palette button
    // its tip, and a carrier bar a prompt with its group name. If nothing matches, rMessage keeps
    // its value.
    if (InRange(nID, CTRLKIT_ID_CARRIER_FIRST, CTRLKIT_ID_CARRIER_LAST)) {
        const int i = FindCarrier(nID);
        if (i < 0)
            return;
        const CCLToolBarCarrier* pCarrier = m_carriers[static_cast<DWORD>(i)];
        if (const QKToolBar* pBar = pCarrier->GetSubSet()->GetToolBar(nID - pCarrier->GetFirstID()))
            rMessage = pBar->getTitle().c_str();
    } else if (InRange(nID, CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST)) {
        if (m_nCarrier < 0 || !m_pPopup || !m_pPopup->m_hWnd)
            return;
        const QKToolBar* pBar = m_pPopup->GetToolBar().GetQKToolBar();
        const QKToolBarButton* pButton =
            pBar ? pBar->getButton(static_cast<long>(nID - CTRLKIT_ID_PALETTE_FIRST)) : nullptr;
        // The same check as for a click, so items without a command give no text.
        if (pButton && pButton->getCommand() == nID)
            rMessage = pButton->getTip().c_str();
    } else if (InRange(nID, CTRLKIT_ID_CARRIER_BAR_FIRST, CTRLKIT_ID_CARRIER_BAR_LAST)) {
        // By control id: after a group is deleted the later carriers keep theirs.
        for (const CCLToolBarCarrier* pCarrier : m_carriers) {
            if (!pCarrier->m_hWnd || static_cast<UINT>(pCarrier->GetDlgCtrlID()) != nID)
                continue;
            CString format;
            {
                // LoadString looks in the current module's resources, so the state is switched to
                // this module; leaving the block switches it back.
                AFX_MANAGE_STATE(CtrlkitModuleState());
                format.LoadString(IDS_CTRLKIT_SHOW_TOOLBAR);
            }
            CString group;
            pCarrier->GetWindowText(group);
            rMessage.Format(format, group.GetString());
            return;
        }
    }
}

void CCLToolBarManager::UpdateToolBarMenuList(CMenu* pMenu)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return;
    const int count = pMenu->GetMenuItemCount();
    int separator = -1;
    for (int i = 0; i < count; ++i) {
        if (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            separator = i;
            break;
        }
    }
    // The list is added only if the menu's first separator is also its last item. This prevents
    // doubles: with 5 items and the separator at index 4 two carriers are appended, and on the
    // next call the last index is 6, so nothing is added.
    if (separator < 0 || separator != count - 1)
        return;
    for (const CCLToolBarCarrier* pCarrier : m_carriers) {
        if (!pCarrier->m_hWnd)
            continue;
        CString group;
        pCarrier->GetWindowText(group);
        // The item's id is the carrier's control id, the same one GetMessageString looks up for
        // its prompt.
        pMenu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(pCarrier->GetDlgCtrlID()), group);
    }
}
