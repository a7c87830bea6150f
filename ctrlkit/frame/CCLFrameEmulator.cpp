/*
 * Hosts control bars and one client window inside a plain CWnd, doing the work a frame window does
 * for its bars. Bars register in m_listControlBars, whose order is the layout order: RecalcLayout
 * cuts a strip for each visible aligned bar and leaves the rest to m_pClientWnd. Messages and
 * commands go to the client first, then to the accelerators or the emulator's own map, and the
 * bars' command states are refreshed afterwards. Prompts from menus and mouse moves meet in
 * WM_SETMESSAGESTRING, with m_nIDLastMessage suppressing repeats. SaveControlBars and
 * LoadControlBars keep side and visibility in the application profile, matched by control id.
 */
#include <ctrlkit/CCLFrameEmulator.h>

#include "CCLFrameShared.h"

#include <afx/CCmdUI.h>
#include <afx/CControlBar.h>
#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CMenu.h>
#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>
#include <afx/CWinApp.h>
#include <afx/afxmsgmap.h>
#include <afx/afxres.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/accelerators.h>
#include <platform/ctltooltip.h>
#include <platform/input.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>
#include <platform/textcodec.h>

#include <string>

// The run-time class has two uses beyond creation: its name is the fallback in GetProfileKey, and
// CCLGroupBar recognises its host by it.
IMPLEMENT_DYNCREATE(CCLFrameEmulator, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLFrameEmulator, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Stored state is checked before use: no emulator hosts more bars than this.
constexpr UINT kMaxStoredBars = 256;

// These entry names are the stored format. SaveControlBars and LoadControlBars both use them, and
// renaming one makes the saved values unreachable.
const wchar_t kCount[] = L"Count";
const wchar_t kBarID[] = L"Bar ID";
const wchar_t kBarAlign[] = L"Bar Align";
const wchar_t kBarVisible[] = L"Bar Visible";

} // namespace

CCLFrameEmulator::CCLFrameEmulator() = default;

// Needed here and not in the base: once this destructor has finished, messages sent during
// destruction would no longer reach OnDestroy of this class.
CCLFrameEmulator::~CCLFrameEmulator()
{
    // While this object is whole, so that the menu and the accelerators are released with the window.
    if (m_hWnd)
        DestroyWindow();
}

// ---- Creation and destruction --------------------------------------------------------------------------

BOOL CCLFrameEmulator::Create(DWORD dwStyle, CRect& rect, CWnd* pParentWnd)
{
    // A class background given as a system colour index needs 1 added, so that index 0 can be told
    // from no brush at all.
    LPCTSTR cls =
        AfxRegisterWndClass(0, ctrlkitData.hcurArrow, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    // Created without a title and with control id 0. CreateEx runs PreCreateWindow and OnCreate
    // before it returns, so a failure in either ends the creation.
    return CreateEx(0, cls, nullptr, dwStyle, rect, pParentWnd, 0);
}

BOOL CCLFrameEmulator::PreCreateWindow(CREATESTRUCT& cs)
{
    // The layout invalidates what the bars leave; clipping would keep their borders unpainted.
    cs.style &= ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return CWnd::PreCreateWindow(cs);
}

int CCLFrameEmulator::OnCreate(LPCREATESTRUCT)
{
    // Default handling comes first, and -1 from either step makes Windows abandon the window.
    if (Default() == -1)
        return -1;
    return CreateControlBars() ? 0 : -1;
}

// The hook OnCreate calls for building bars. Here it builds none and reports success; FALSE would
// cancel the creation of the window.
BOOL CCLFrameEmulator::CreateControlBars()
{
    return TRUE;
}

void CCLFrameEmulator::DeleteControlBars()
{
    // Only the pointers are dropped. The bar objects are not deleted here, so they stay with
    // whoever made them.
    m_listControlBars.RemoveAll();
}

void CCLFrameEmulator::OnDestroy()
{
    // WM_DESTROY reaches a parent before its children are destroyed, so the list and the client
    // pointer are cleared while those windows still exist. Later calls then find nothing to lay
    // out or update.
    DeleteControlBars();
    m_pClientWnd = nullptr;
    // A menu that a CMenu object holds (a UI schema's) is that object's to destroy.
    if (m_hMenu && ::IsMenu(m_hMenu) && !CMenu::FromHandlePermanent(m_hMenu))
        ::DestroyMenu(m_hMenu);
    // Cleared so that a second pass cannot destroy the same handle again; the accelerator table is
    // treated the same way.
    m_hMenu = nullptr;
    // The table belongs to this window once it is set: it is destroyed here, so it must not be
    // shared with another owner.
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
    CWnd::OnDestroy();
}

// ---- Bars ----------------------------------------------------------------------------------------------

void CCLFrameEmulator::AddControlBar(CControlBar* pBar)
{
    // Appending fixes the bar's rank in the layout: an earlier bar takes its strip first and a
    // later one gets what is left. Duplicates are not filtered, so a bar should be added once.
    m_listControlBars.AddTail(pBar);
}

void CCLFrameEmulator::RemControlBar(CControlBar* pBar)
{
    // A bar that is not in the list is ignored, so removing twice does no harm.
    if (POSITION pos = m_listControlBars.Find(pBar))
        m_listControlBars.RemoveAt(pos);
}

// Finds a bar by control id, the first match in list order. Bars without a window are passed over,
// since the id is read from the window.
CControlBar* CCLFrameEmulator::GetControlBar(UINT nID) const
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar && pBar->GetSafeHwnd() && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

CControlBar* CCLFrameEmulator::GetControlBarByIndex(UINT nIndex) const
{
    // The index counts list entries, including bars that have no window yet, so the result may be
    // a bar without a handle.
    if (nIndex >= static_cast<UINT>(m_listControlBars.GetCount()))
        return nullptr;
    POSITION pos = m_listControlBars.FindIndex(static_cast<INT_PTR>(nIndex));
    return pos ? static_cast<CControlBar*>(m_listControlBars.GetAt(pos)) : nullptr;
}

// Compares the whole window text, case included. Returns null for a null title or when nothing
// matches.
CControlBar* CCLFrameEmulator::GetControlBarByTitle(const wchar_t* lpszTitle) const
{
    if (!lpszTitle)
        return nullptr;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar || !pBar->GetSafeHwnd())
            continue;
        CString title;
        pBar->GetWindowText(title);
        if (title == lpszTitle)
            return pBar;
    }
    return nullptr;
}

CStatusBar* CCLFrameEmulator::GetMessageBar() const
{
    // Null both when no bar has the status bar id and when the bar with that id is of another
    // class, so callers must test the result.
    return DYNAMIC_DOWNCAST(CStatusBar, GetControlBar(AFX_IDW_STATUS_BAR));
}

void CCLFrameEmulator::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    // The bar's own style bit is read, which stays set while a parent is hidden. A test of real
    // visibility would mistake such a bar for a hidden one.
    const BOOL visible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    // The comparison with FALSE turns a nonzero bShow into 1, so that it compares correctly with
    // visible. No change means no layout and no flicker.
    if (visible == (bShow != FALSE))
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // With bDelay the caller owes a RecalcLayout; CCLGroupBar::SetToolBarLayout uses this to
    // switch several bars and lay out once.
    if (!bDelay)
        RecalcLayout();
}

// ---- Layout --------------------------------------------------------------------------------------------

void CCLFrameEmulator::RecalcLayout()
{
    if (!m_hWnd)
        return;
    // The free area, shrunk by each placed bar. In a client area of 800 by 600, a top bar 30 high
    // moves rest.top to 30 and a bottom bar 20 high moves rest.bottom to 580, so the client window
    // gets 800 by 550 at (0, 30).
    CRect rest;
    GetClientRect(&rest);
    // One set of flags for bars and client. SWP_SHOWWINDOW changes nothing for the bars, which are
    // visible already, but it does show a hidden client window.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // A hidden bar takes no room, which is why ShowControlBar has to lay out again after a
        // change.
        if (!pBar || !pBar->GetSafeHwnd() || !(pBar->GetStyle() & WS_VISIBLE))
            continue;
        const DWORD align = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
        CRect place;
        switch (align) {
        case CBRS_ALIGN_LEFT: {
            // The second FALSE asks for the vertical size, as the bar stands along a side; top and
            // bottom bars ask for the horizontal one.
            const CSize size = pBar->CalcFixedLayout(FALSE, FALSE);
            place = CRect(rest.TopLeft(), size);
            break;
        }
        case CBRS_ALIGN_TOP: {
            const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
            place = CRect(rest.TopLeft(), size);
            break;
        }
        case CBRS_ALIGN_RIGHT: {
            const CSize size = pBar->CalcFixedLayout(FALSE, FALSE);
            // Anchored at the right edge of the free area: with rest.right at 800 and a width of
            // 40 the bar spans 760 to 800.
            place = CRect(rest.right - size.cx, rest.top, rest.right, rest.top + size.cy);
            break;
        }
        case CBRS_ALIGN_BOTTOM: {
            const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
            place = CRect(rest.left, rest.bottom - size.cy, rest.left + size.cx, rest.bottom);
            break;
        }
        default:
            // This continues the loop, not just the switch, so such a bar is neither moved nor
            // subtracted from the free area.
            continue; // floating, none or several sides: not placed
        }
        // Tool bars keep their own size; other bars end at the free area's edge.
        if (!pBar->IsKindOf(RUNTIME_CLASS(CToolBar))) {
            // Only the length along the edge is cut, never the thickness: a top bar 1000 wide in a
            // free area ending at 800 ends at 800, and its height stays as calculated.
            if (align & CBRS_ORIENT_VERT) {
                if (place.bottom > rest.bottom)
                    place.bottom = rest.bottom;
            } else if (place.right > rest.right) {
                place.right = rest.right;
            }
        }
        // Runs after the cut but uses only the thickness, which the cut leaves alone. The default
        // case is the bottom side, as other alignments have already left the loop.
        switch (align) {
        case CBRS_ALIGN_LEFT:
            rest.left += place.Width();
            break;
        case CBRS_ALIGN_TOP:
            rest.top += place.Height();
            break;
        case CBRS_ALIGN_RIGHT:
            rest.right -= place.Width();
            break;
        default:
            rest.bottom -= place.Height();
            break;
        }
        pBar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), flags);
        const DWORD clip = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        const DWORD style = pBar->GetStyle();
        if (style & clip) {
            // Repainted whole once, borders included.
            pBar->ModifyStyle(clip, 0);
            // Invalidated while the clipping bits are off, then the bits are put back, so the bar
            // does not keep the altered style.
            pBar->Invalidate(TRUE);
            pBar->ModifyStyle(0, clip);
        }
    }
    // The client comes last because its rectangle is known only when the bars have taken their
    // strips.
    if (m_pClientWnd && m_pClientWnd->GetSafeHwnd())
        m_pClientWnd->SetWindowPos(nullptr, rest.left, rest.top, rest.Width(), rest.Height(), flags);
    // Bars that have just been shown missed earlier updates, because UpdateBars skips hidden ones.
    UpdateBars();
    Invalidate(TRUE);
}

void CCLFrameEmulator::OnSize(UINT, int, int)
{
    // The default handling sees the new size before the children are moved to fit it.
    Default();
    RecalcLayout();
}

void CCLFrameEmulator::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The emulator does not keep the keyboard focus itself while it has a client window to give it
    // to.
    if (m_pClientWnd && m_pClientWnd->GetSafeHwnd())
        m_pClientWnd->SetFocus();
}

BOOL CCLFrameEmulator::OnEraseBkgnd(CDC* pDC)
{
    // The exclusions below change the clip region of a device context that belongs to the sender,
    // so its state is saved and put back.
    const int saved = pDC->SaveDC();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar || !pBar->GetSafeHwnd() || !(pBar->GetStyle() & WS_VISIBLE))
            continue;
        CRect inside;
        pBar->GetClientRect(&inside);
        // The bar's client rectangle is mapped into emulator coordinates and then reduced by the
        // border widths. The border strips therefore stay in the erased area and get the
        // background colour.
        pBar->MapWindowPoints(this, &inside);
        inside.left += pBar->m_cxLeftBorder;
        inside.top += pBar->m_cyTopBorder;
        inside.right -= pBar->m_cxRightBorder;
        inside.bottom -= pBar->m_cyBottomBorder;
        if (!inside.IsRectEmpty())
            pDC->ExcludeClipRect(&inside);
    }
    if (m_pClientWnd && m_pClientWnd->GetSafeHwnd()) {
        CRect client;
        m_pClientWnd->GetWindowRect(&client);
        ScreenToClient(&client);
        // Without WS_CLIPCHILDREN the background would be painted over the client window, so its
        // whole rectangle is excluded.
        pDC->ExcludeClipRect(&client);
    }
    // Default erases through the same device context, so it must run between the exclusions and
    // RestoreDC.
    const BOOL erased = static_cast<BOOL>(Default());
    pDC->RestoreDC(saved);
    return erased;
}

// ---- Command states ------------------------------------------------------------------------------------

void CCLFrameEmulator::UpdateBars()
{
    // The bars route their states through the emulator, which stands in for a frame here.
    auto* pTarget = reinterpret_cast<CFrameWnd*>(static_cast<CCmdTarget*>(this));
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // FALSE means a button without a handler is not greyed. Hidden bars are skipped and catch
        // up at the next layout.
        if (pBar && pBar->GetSafeHwnd() && (pBar->GetStyle() & WS_VISIBLE))
            pBar->OnUpdateCmdUI(pTarget, FALSE);
    }
}

void CCLFrameEmulator::UpdateBarsAfter(const MSG* pMsg)
{
    // These messages arrive in quick succession, and a state update can itself cause painting, so
    // they do not trigger one.
    if (pMsg->message == WM_PAINT || pMsg->message == WM_TIMER || pMsg->message == WM_MOUSEMOVE)
        return;
    UpdateBars();
}

BOOL CCLFrameEmulator::TranslateAccel(MSG* pMsg)
{
    // Only keyboard messages can match an accelerator; the range test keeps the others away from
    // the table.
    if (!m_hAccelTable || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The command is sent to this window and handled before the call returns, so OnCmdMsg still
    // offers it to the client window first.
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) != 0;
}

BOOL CCLFrameEmulator::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd) {
        if (CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd)) {
            const CPoint point(LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
            // Asks the window under the mouse which tool lies at the point; -1 means none. That
            // becomes the idle message, for which GetMessageString gives an empty text, so leaving
            // a tool clears the prompt.
            INT_PTR hit = pWnd->OnToolHitTest(point, nullptr);
            if (hit == -1)
                hit = AFX_IDS_IDLEMESSAGE;
            // Mouse moves within one tool send nothing. OnMenuSelect shares the same field, so a
            // prompt from either source replaces the other.
            if (static_cast<UINT>(hit) != m_nIDLastMessage) {
                m_nIDLastMessage = static_cast<UINT>(hit);
                SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(hit));
            }
        }
    }
    // The client window may consume the message before the accelerators see it; the order decides
    // who wins a key both know.
    if ((m_pClientWnd && m_pClientWnd->GetSafeHwnd() && m_pClientWnd->PreTranslateMessage(pMsg)) ||
        TranslateAccel(pMsg)) {
        UpdateBarsAfter(pMsg);
        return TRUE;
    }
    // Here the message has not been dispatched yet, so the states shown are those before its
    // handling.
    UpdateBarsAfter(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// Offers commands, state queries and handler lookups to the client window first, and to the
// emulator's own map only if the client declines.
BOOL CCLFrameEmulator::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pClientWnd && m_pClientWnd->GetSafeHwnd() &&
        m_pClientWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        // Only a command that was really carried out refreshes the bars. UpdateBars sends state
        // queries back through this method, so refreshing on those as well would recurse.
        if (nCode == CN_COMMAND && !pHandlerInfo)
            UpdateBars();
        return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CCLFrameEmulator::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    Default();
    if (bSysMenu || !pPopupMenu)
        return;
    // The menu bar is looked up on the top-level window, since the emulator is usable as a child
    // and has no bar of its own there.
    HMENU hMenuBar = nullptr;
    if (CWnd* pTop = GetTopLevelParent())
        hMenuBar = ::GetMenu(pTop->m_hWnd);
    AfxUpdatePopupMenu(this, pPopupMenu->m_hMenu, hMenuBar, TRUE);
}

void CCLFrameEmulator::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS:
        key = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        key = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        key = VK_SCROLL;
        break;
    case ID_INDICATOR_KANA:
        key = VK_KANA;
        break;
    default:
        // An id not known here goes on to the next handler instead of being settled.
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the toggle, the high bit only says the key is down. A held key
    // that is switched off therefore still disables its indicator.
    pCmdUI->Enable((::GetKeyState(key) & 1) != 0);
}

BOOL CCLFrameEmulator::OnBarCheck(UINT nID)
{
    // The command id doubles as the control id of the bar. FALSE for a missing bar lets the
    // command travel on to other handlers.
    CControlBar* pBar = GetControlBar(nID);
    if (!pBar)
        return FALSE;
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CCLFrameEmulator::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) {
        pCmdUI->ContinueRouting();
        return;
    }
    // Reads the same style bit that OnBarCheck toggles, so the check mark agrees with what the
    // next click will reverse.
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

// ---- Prompts, tips and indicators ----------------------------------------------------------------------

void CCLFrameEmulator::GetMessageString(UINT nID, CString& rMessage) const
{
    // Emptied first, so an id without a string clears the status line instead of keeping the old
    // prompt.
    rMessage.Empty();
    if (nID == AFX_IDS_IDLEMESSAGE)
        return;
    // The text after the line break is the tool tip; the status line shows the prompt before it.
    std::wstring text;
    // "Open a file\nOpen" gives "Open a file". Without a line break find returns npos and the
    // whole string is used.
    if (platform::LoadChainString(nID, text))
        rMessage = text.substr(0, text.find(L'\n')).c_str();
}

void CCLFrameEmulator::OnMenuSelect(UINT nItemID, UINT, HMENU)
{
    if (nItemID != m_nIDLastMessage) {
        m_nIDLastMessage = nItemID;
        // No text is passed, so OnSetMessageString looks the prompt up by id.
        SendMessage(WM_SETMESSAGESTRING, nItemID);
    }
}

LRESULT CCLFrameEmulator::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    CStatusBar* pBar = GetMessageBar();
    if (!pBar)
        return 0;
    CString text;
    // A text given directly in lParam wins; the id in wParam counts only when there is none.
    if (lParam)
        text = reinterpret_cast<LPCTSTR>(lParam);
    else
        GetMessageString(static_cast<UINT>(wParam), text);
    pBar->SetWindowText(text);
    return 0;
}

BOOL CCLFrameEmulator::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // Not through the map: a tool known by its window has a handle, not a 16-bit id, in idFrom.
    if (pNMHDR && (pNMHDR->code == TTN_NEEDTEXTW || pNMHDR->code == TTN_NEEDTEXTA)) {
        LRESULT result = 0;
        // When no string exists for the tool the notification falls through to the base class.
        if (OnToolTipText(0, pNMHDR, &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CCLFrameEmulator::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    const bool wide = pNMHDR->code == TTN_NEEDTEXTW;
    // The two forms differ in the width of their text and so in where their flags lie.
    auto* pW = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    auto* pA = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    UINT_PTR nID = pNMHDR->idFrom;
    // With TTF_IDISHWND the id field holds a window handle, and the control id of that window is
    // what the string table knows.
    if ((wide ? pW->uFlags : pA->uFlags) & TTF_IDISHWND)
        nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    std::wstring tip;
    // Id 0 keeps the tip empty but still counts as answered. So does a string without a line
    // break.
    if (nID != 0) {
        std::wstring full;
        if (!platform::LoadChainString(static_cast<UINT>(nID), full))
            return FALSE;
        // The tip is what follows the last line break: "Open a file\nOpen" gives "Open".
        const size_t br = full.rfind(L'\n');
        if (br != std::wstring::npos)
            tip = full.substr(br + 1);
    }
    if (wide) {
        // One place is kept for the terminator: the buffer holds 80 characters, so a longer tip is
        // cut to 79.
        const size_t n = tip.copy(pW->szText, std::size(pW->szText) - 1);
        pW->szText[n] = L'\0';
        // The text lies in the notification's own buffer, so no local string has to outlive this
        // call. A null hinst marks lpszText as text and not a resource id.
        pW->lpszText = pW->szText;
        pW->hinst = nullptr;
    } else {
        const std::string bytes = platform::AnsiFromWide(tip);
        const size_t n = bytes.copy(pA->szText, std::size(pA->szText) - 1);
        pA->szText[n] = '\0';
        pA->lpszText = pA->szText;
        pA->hinst = nullptr;
    }
    *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    return TRUE;
}

BOOL CCLFrameEmulator::GetIndicatorText(UINT nCmdID, CString& text)
{
    return ctrlkit_frame::MenuCommandText(m_hMenu, nCmdID, text);
}

void CCLFrameEmulator::UpdateIndicator(const CString& text, UINT nPaneID)
{
    ctrlkit_frame::SetIndicatorPane(GetMessageBar(), text, nPaneID);
    UpdateBars();
}

void CCLFrameEmulator::UpdateIndicator(UINT nCmdID, UINT nPaneID)
{
    CString text;
    // A command that is not in the menu leaves the pane as it was.
    if (GetIndicatorText(nCmdID, text))
        UpdateIndicator(text, nPaneID);
}

// ---- Profile -------------------------------------------------------------------------------------------

CString CCLFrameEmulator::GetProfileKey() const
{
    // Instances of one class without a key of their own share their stored state, so set a key
    // when two of them must differ.
    if (!m_strProfileKey.IsEmpty())
        return m_strProfileKey;
    return CString(GetRuntimeClass()->m_lpszClassName);
}

CString CCLFrameEmulator::StateName(CWinApp* pApp) const
{
    // An empty name is the signal that there is nowhere to store; both saving and loading then do
    // nothing.
    if (!pApp || !pApp->m_pszProfileName || !*pApp->m_pszProfileName)
        return CString();
    CString name = pApp->m_pszProfileName;
    name += L"-";
    // The profile name "MyApp" and the key "Main" give "MyApp-Main", the stem of the section
    // names, such as "MyApp-Main-Bar0".
    name += GetProfileKey();
    return name;
}

void CCLFrameEmulator::SaveControlBars(CWinApp* pApp)
{
    const CString name = StateName(pApp);
    if (name.IsEmpty())
        return;
    CString section;
    section.Format(L"%s-Summary", static_cast<LPCTSTR>(name));
    pApp->WriteProfileInt(section, kCount, static_cast<int>(m_listControlBars.GetCount()));
    int i = 0;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!pBar)
            continue;
        section.Format(L"%s-Bar%d", static_cast<LPCTSTR>(name), i++);
        // A bar without a window is written with id 0, which LoadControlBars skips.
        const bool live = pBar->GetSafeHwnd() != nullptr;
        pApp->WriteProfileInt(section, kBarID, live ? pBar->GetDlgCtrlID() : 0);
        pApp->WriteProfileInt(section, kBarAlign, static_cast<int>(pBar->GetBarStyle() & CBRS_ALIGN_ANY));
        // Stored as the raw style bit, 0 or WS_VISIBLE, not as 0 or 1; loading accepts exactly
        // these two values.
        pApp->WriteProfileInt(section, kBarVisible,
                              live ? static_cast<int>(pBar->GetStyle() & WS_VISIBLE) : 0);
    }
}

void CCLFrameEmulator::LoadControlBars(CWinApp* pApp)
{
    const CString name = StateName(pApp);
    if (name.IsEmpty())
        return;
    CString section;
    section.Format(L"%s-Summary", static_cast<LPCTSTR>(name));
    // Read as unsigned, so a negative stored count becomes a huge one and is capped as well.
    UINT count = pApp->GetProfileInt(section, kCount, 0);
    if (count > kMaxStoredBars)
        count = kMaxStoredBars;
    for (UINT i = 0; i < count; ++i) {
        section.Format(L"%s-Bar%u", static_cast<LPCTSTR>(name), i);
        const UINT nID = pApp->GetProfileInt(section, kBarID, 0);
        // Bars are matched by id and not by position, so they may have been added in another
        // order. They must exist before this runs.
        CControlBar* pBar = nID ? GetControlBar(nID) : nullptr;
        if (!pBar)
            continue;
        // A word with bits the bar does not use is damaged: the bar keeps what it has.
        const DWORD style = pBar->GetBarStyle();
        // The bar's present side is the default, so a missing entry changes nothing.
        const DWORD align = pApp->GetProfileInt(section, kBarAlign, static_cast<int>(style & CBRS_ALIGN_ANY));
        if ((align & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) == 0)
            pBar->SetBarStyle((style & ~static_cast<DWORD>(CBRS_ALIGN_ANY)) | align);
        const DWORD current = pBar->GetStyle() & WS_VISIBLE;
        const DWORD visible = pApp->GetProfileInt(section, kBarVisible, static_cast<int>(current));
        // Nothing is laid out here; restored sides and visibility take effect at the next
        // RecalcLayout.
        if ((visible == 0 || visible == WS_VISIBLE) && visible != current)
            pBar->ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}
