// The carrier bar of one group of palette toolbars.
#include <ctrlkit/CCLSubSet.h>
#include <ctrlkit/CCLToolBarCarrier.h>

#include "CCLToolBarTips.h"

#include <qkernel/QKToolBar.h>

#include <platform/system.h>

#include <string>
#include <vector>

// Shows one button per toolbar of a sub-set and keeps a second carrier, the copy, in step with it.
// SetSubSet builds the buttons and writes each button's command number into its toolbar; the
// enable and hide calls later find the button through that number. The copy is built from the same
// sub-set and first number, so one command number addresses both windows. Enabled and visible
// flags live in the toolbars, so a rebuild picks them up again. Tips are tied to button numbers
// and rectangles and must follow each change of layout.
IMPLEMENT_DYNAMIC(CCLToolBarCarrier, CCLToolBarIE)

namespace {

// Carrier buttons never take numbers of the palette range after theirs.
constexpr DWORD kCarrierFirst = 0xE900;
// The range is inclusive and holds 128 numbers.
constexpr DWORD kCarrierLast = 0xE97F;

bool IsMarker(const wchar_t* name)
{
    const std::wstring n(name ? name : L"");
    return n == __CTRLKIT_BUTTON_EMPTY__ || n == __CTRLKIT_BUTTON_SEPARATOR__;
}

// The named toolbar of the group, when it has a carrier button (a command) to enable or hide.
QKToolBar* CommandToolBar(const CCLSubSet* pSubSet, const wchar_t* lpszName)
{
    if (!pSubSet)
        return nullptr;
    DWORD i = 0;
    QKToolBar* pBar = pSubSet->GetToolBarNo(lpszName, i);
    // Command 0 means that the toolbar has no button, as SetSubSet records for separators; such a
    // toolbar is treated as not found.
    return pBar && pBar->getCommand() ? pBar : nullptr;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCLToolBarCarrier, CCLToolBarIE)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()
// clang-format on

CCLToolBarCarrier::CCLToolBarCarrier() : m_pSubSet(nullptr), m_nFirstID(0), m_pEmulator(nullptr) {}

CCLToolBarCarrier::~CCLToolBarCarrier() = default;

int CCLToolBarCarrier::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base window must exist before the tip window can be created as its child object;
    // returning -1 at either step makes the creation fail.
    if (CCLToolBarIE::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolTip.Create(this))
        return -1;
    // Setting a maximum width also lets the tip control break long titles over several lines.
    m_wndToolTip.SetMaxTipWidth(640);
    m_wndToolTip.Activate(TRUE);
    // Clicks reach the owner named before creation, wherever the bar is docked.
    if (m_hWndOwner)
        SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWndOwner));
    return 0;
}

void CCLToolBarCarrier::OnDestroy()
{
    // A copy that stays must not show a sub-set that may go with this carrier.
    SetToolBarEmulator(nullptr);
    // Must follow the call above, because ClearSubSet forgets the copy and it could then no longer
    // be reached. It must also come before the tip window goes, since it removes the tools from
    // it.
    ClearSubSet();
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.DestroyWindow();
    CCLToolBarIE::OnDestroy();
}

// Finds the tools through the buttons present now, so it has to run before those buttons are
// deleted or renumbered.
void CCLToolBarCarrier::RemoveTips()
{
    if (!m_wndToolTip.m_hWnd || !m_hWnd)
        return;
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (UINT id = GetItemID(i))
            m_wndToolTip.DelTool(this, id);
}

void CCLToolBarCarrier::ClearSubSet()
{
    RemoveTips();
    if (m_hWnd)
        SetWindowText(L"");
    m_pSubSet = nullptr;
    m_nFirstID = 0;
    // The link to the copy goes too, so after a new SetSubSet the copy has to be joined again with
    // SetToolBarEmulator.
    m_pEmulator = nullptr;
}

// The sub-set is borrowed and must outlive its use here. A null sub-set counts as success; with no
// window the sub-set is remembered, but FALSE is returned and no buttons or commands are set.
BOOL CCLToolBarCarrier::SetSubSet(CCLSubSet* pSubSet, DWORD nFirstID)
{
    ClearSubSet();
    m_pSubSet = pSubSet;
    m_nFirstID = nFirstID;
    if (!pSubSet)
        return TRUE;
    if (!m_hWnd)
        return FALSE;
    SetWindowText(pSubSet->GetGroup());
    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    // The upper limit applies only when the first number lies in the carrier range. Starting at
    // 0xE970, for instance, at most 16 items fit.
    const bool limited = nFirstID >= kCarrierFirst && nFirstID <= kCarrierLast;
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (DWORD i = 0, n = pSubSet->GetItemCount(); i < n; ++i) {
        // Numbers follow the item index while images follow only the picture buttons. With first
        // number 0xE900 and items A, separator, B, A gets 0xE900 and image 0, and B gets 0xE902
        // and image 1.
        const DWORD command = nFirstID + i;
        // A group larger than the carrier range holds shows the toolbars that fit.
        if (limited && command > kCarrierLast)
            break;
        QKToolBar* pBar = pSubSet->GetToolBar(i);
        TBBUTTON b{};
        // No text is attached to the button.
        b.iString = -1;
        if (!pBar) {
            // Keeps the later buttons' numbers in step with their items.
            b.fsStyle = TBSTYLE_SEP;
            b.fsState = TBSTATE_HIDDEN;
        } else if (pBar->getName() == __CTRLKIT_TOOLBAR_SEPARATOR__) {
            b.fsStyle = TBSTYLE_SEP;
            b.fsState = TBSTATE_INDETERMINATE;
            // Clears any earlier number, so that CommandToolBar rejects the separator.
            pBar->setCommand(0);
        } else {
            b.iBitmap = image++;
            b.idCommand = static_cast<int>(command);
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
            // The stored flags decide the starting state: a disabled toolbar loses the enabled
            // bit, and a hidden one gets the hidden bit on top of whatever remains.
            if (!pBar->getEnabled())
                b.fsState = 0;
            if (!pBar->getVisible())
                b.fsState |= TBSTATE_HIDDEN;
            pBar->setCommand(command);
        }
        buttons.push_back(b);
    }
    if (!buttons.empty())
        SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The buttons went in by message, so the bar's own count is refreshed by hand.
    m_nCount = GetCount();
    SetControlList(1, pSubSet->GetImageList_n());
    SetControlList(2, pSubSet->GetImageList_h());
    SetControlList(3, pSubSet->GetImageList_d());
    CImageList* pNormal = pSubSet->GetImageList_n();
    int cx = 0, cy = 0;
    // Sizes come from the normal pictures, with 7 pixels added each way: 16 by 16 images give 23
    // by 23 buttons. With no normal image the earlier sizes stay.
    if (pNormal->GetSafeHandle() && pNormal->GetImageCount() > 0 && pNormal->GetIconSize(&cx, &cy))
        SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
    if (m_wndToolTip.m_hWnd) {
        // Runs after SetSizes because the tip rectangles depend on the button size. Every item
        // handled above added exactly one button, so the button index is also the item number.
        for (int i = 0, n = GetCount(); i < n; ++i) {
            const UINT id = GetItemID(i);
            QKToolBar* pBar = id ? pSubSet->GetToolBar(static_cast<DWORD>(i)) : nullptr;
            if (!pBar)
                continue;
            CRect rect;
            GetItemRect(i, &rect);
            m_wndToolTip.AddTool(this, pBar->getTitle().c_str(), &rect, id);
        }
    }
    Invalidate();
    return TRUE;
}

BOOL CCLToolBarCarrier::SetToolBarEmulator(CCLToolBarCarrier* pCopy)
{
    // A copy being replaced is emptied first; passing the same copy again skips this and simply
    // rebuilds it below.
    if (m_pEmulator && m_pEmulator != pCopy && m_pEmulator->m_hWnd)
        m_pEmulator->ClearSubSet();
    m_pEmulator = pCopy;
    if (!pCopy)
        return TRUE;
    return pCopy->SetSubSet(m_pSubSet, m_nFirstID);
}

// ---- Toolbars and buttons by name ----------------------------------------------------------------------

BOOL CCLToolBarCarrier::EnableToolBar(const wchar_t* lpszName, BOOL bEnable)
{
    QKToolBar* pBar = CommandToolBar(m_pSubSet, lpszName);
    if (!pBar)
        return FALSE;
    // The flag is stored in the toolbar before the windows are touched, so it holds even when
    // neither carrier has a window.
    pBar->setEnabled(bEnable ? 1 : 0);
    const int id = static_cast<int>(pBar->getCommand());
    if (m_hWnd)
        GetToolBarCtrl().EnableButton(id, bEnable);
    if (m_pEmulator && m_pEmulator->m_hWnd)
        m_pEmulator->GetToolBarCtrl().EnableButton(id, bEnable);
    return TRUE;
}

BOOL CCLToolBarCarrier::HideToolBar(const wchar_t* lpszName, BOOL bHide)
{
    QKToolBar* pBar = CommandToolBar(m_pSubSet, lpszName);
    if (!pBar)
        return FALSE;
    pBar->setVisible(bHide ? 0 : 1);
    const int id = static_cast<int>(pBar->getCommand());
    if (m_hWnd) {
        GetToolBarCtrl().HideButton(id, bHide);
        // Hiding or showing a button shifts those after it, so the tip rectangles have to be taken
        // anew in each window.
        UpdateTipRects();
    }
    if (m_pEmulator && m_pEmulator->m_hWnd) {
        m_pEmulator->GetToolBarCtrl().HideButton(id, bHide);
        m_pEmulator->UpdateTipRects();
    }
    return TRUE;
}

// Changes only the flags in the toolbar data and touches no window itself; visible chooses which
// flag is written. Returns whether any button was found.
BOOL CCLToolBarCarrier::SetButtonFlag(const wchar_t* lpszToolBar, const wchar_t* lpszButton, bool visible,
                                      BYTE value)
{
    if (!m_pSubSet)
        return FALSE;
    // Markers share one name within a toolbar, so a marker name addresses all of them, while an
    // ordinary name stops at its first match.
    const bool all = IsMarker(lpszButton);
    DWORD i = 0;
    BOOL found = FALSE;
    while (QKToolBarButton* pButton = m_pSubSet->GetToolBarButtonNo(lpszToolBar, lpszButton, i)) {
        if (visible)
            pButton->setVisible(value);
        else
            pButton->setEnabled(value);
        found = TRUE;
        if (!all)
            break;
        // Steps past the hit, or the same button would be found forever. With markers at 1 and 4,
        // i goes 0, 1, 2, 4, 5 and the next search fails.
        ++i;
    }
    return found;
}

BOOL CCLToolBarCarrier::EnableToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton,
                                            BOOL bEnable)
{
    return SetButtonFlag(lpszToolBar, lpszButton, false, bEnable ? 1 : 0);
}

BOOL CCLToolBarCarrier::HideToolBarButton(const wchar_t* lpszToolBar, const wchar_t* lpszButton, BOOL bHide)
{
    // The stored flag means visible, so the caller's hide value is inverted.
    return SetButtonFlag(lpszToolBar, lpszButton, true, bHide ? 0 : 1);
}

// ---- Tips ----------------------------------------------------------------------------------------------

void CCLToolBarCarrier::UpdateTipRects()
{
    // The namespace is spelled out because the bare name would find this member and not the
    // helper.
    ctrlkit_frame::UpdateTipRects(*this, m_wndToolTip);
}

BOOL CCLToolBarCarrier::PreTranslateMessage(MSG* pMsg)
{
    // The tip window gets the message first, before the base class can consume it.
    ctrlkit_frame::RelayToTips(m_wndToolTip, pMsg);
    return CCLToolBarIE::PreTranslateMessage(pMsg);
}

void CCLToolBarCarrier::OnMouseMove(UINT nFlags, CPoint point)
{
    ctrlkit_frame::RelayMouseMove(*this, m_wndToolTip, nFlags, point);
    CCLToolBarIE::OnMouseMove(nFlags, point);
}

void CCLToolBarCarrier::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // The base goes first, and the rectangles are then read from the bar in its new position and
    // size.
    CCLToolBarIE::OnWindowPosChanged(lpwndpos);
    UpdateTipRects();
}
