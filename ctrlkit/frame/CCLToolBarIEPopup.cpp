// The palette bar: the buttons of one palette toolbar, with their tips.
#include <ctrlkit/CCLToolBarIE.h>

#include "CCLToolBarTips.h"

#include <qkernel/QKToolBar.h>

#include <platform/system.h>

#include <vector>

// Fills a toolbar window from one QKToolBar and keeps a tooltip tool for each button that has a
// command. SetQKToolBar first empties the bar, then adds buttons, image lists and tips; the
// commands it writes into the source buttons are what the manager later checks clicks against.
// When the window changes size or position the tip rectangles are read again, and mouse messages
// are relayed so that the tips can show.
IMPLEMENT_DYNAMIC(CCLToolBarIEPopup, CCLToolBarIE)

// clang-format off
BEGIN_MESSAGE_MAP(CCLToolBarIEPopup, CCLToolBarIE)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()
// clang-format on

CCLToolBarIEPopup::CCLToolBarIEPopup() : m_pQKToolBar(nullptr) {}

CCLToolBarIEPopup::~CCLToolBarIEPopup() = default;

int CCLToolBarIEPopup::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCLToolBarIE::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolTip.Create(this))
        return -1;
    // A width limit also lets a long tip wrap onto several lines.
    m_wndToolTip.SetMaxTipWidth(640);
    m_wndToolTip.Activate(TRUE);
    return 0;
}

void CCLToolBarIEPopup::OnDestroy()
{
    // Must run while the window exists, since tools and buttons are removed by messages; without
    // m_hWnd only the pointer would be reset.
    ClearQKToolBar();
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.DestroyWindow();
    CCLToolBarIE::OnDestroy();
}

void CCLToolBarIEPopup::ClearQKToolBar()
{
    if (m_hWnd) {
        if (m_wndToolTip.m_hWnd) {
            // Tools go before the buttons, because their ids are read from the buttons. Separators
            // and empty places have id 0 and never had a tool.
            for (int i = 0, n = GetCount(); i < n; ++i)
                if (UINT id = GetItemID(i))
                    m_wndToolTip.DelTool(this, id);
        }
        while (GetCount() > 0)
            SendMessage(TB_DELETEBUTTON, 0);
        m_nCount = 0;
        SetControlList(1, nullptr);
        SetControlList(2, nullptr);
        SetControlList(3, nullptr);
    }
    m_pQKToolBar = nullptr;
}

void CCLToolBarIEPopup::SetQKToolBar(QKToolBar* pBar, CImageList* pNormal, CImageList* pHot,
                                     CImageList* pDisabled)
{
    ClearQKToolBar();
    m_pQKToolBar = pBar;
    if (!pBar || !m_hWnd)
        return;
    std::vector<TBBUTTON> buttons;
    const long count = pBar->getButtonCount();
    buttons.reserve(static_cast<size_t>(count));
    // Counts real buttons only, so separators use up no image: button, separator, button gives
    // images 0 and 1, but commands CTRLKIT_ID_PALETTE_FIRST and CTRLKIT_ID_PALETTE_FIRST + 2.
    int image = 0;
    for (long i = 0; i < count; ++i) {
        QKToolBarButton* pButton = pBar->getButton(i);
        TBBUTTON b{};
        b.iString = -1;
        const std::wstring& name = pButton->getName();
        DWORD command = 0;
        if (name == __CTRLKIT_BUTTON_SEPARATOR__) {
            b.iBitmap = 0;
            b.fsState = TBSTATE_INDETERMINATE;
            b.fsStyle = TBSTYLE_SEP;
        } else if (name == __CTRLKIT_BUTTON_EMPTY__) {
            b.iBitmap = -2; // I_IMAGENONE
            b.fsState = TBSTATE_INDETERMINATE;
            b.fsStyle = TBSTYLE_BUTTON;
        } else {
            b.iBitmap = image++;
            // Past the palette range a button would carry another command's number: it stays without.
            if (i <= CTRLKIT_ID_PALETTE_LAST - CTRLKIT_ID_PALETTE_FIRST)
                command = static_cast<DWORD>(CTRLKIT_ID_PALETTE_FIRST + i);
            b.fsState = pButton->getEnabled() ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE;
            b.fsStyle = TBSTYLE_BUTTON;
        }
        if (!pButton->getVisible() || (b.fsStyle != TBSTYLE_SEP && b.iBitmap >= 0 && !command))
            b.fsState |= TBSTATE_HIDDEN;
        b.idCommand = static_cast<int>(command);
        // Stored even when 0, so that no command from an earlier fill stays behind.
        pButton->setCommand(command);
        buttons.push_back(b);
    }
    if (!buttons.empty())
        SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    m_nCount = GetCount();
    SetControlList(1, pNormal);
    SetControlList(2, pHot);
    SetControlList(3, pDisabled);
    int cx = 0, cy = 0;
    // A 16 by 16 icon gives a 23 by 23 button.
    if (pNormal && pNormal->GetSafeHandle() && pNormal->GetImageCount() > 0 && pNormal->GetIconSize(&cx, &cy))
        SetSizes(CSize(cx + 7, cy + 7), CSize(cx, cy));
    if (m_wndToolTip.m_hWnd) {
        for (long i = 0; i < count; ++i) {
            const QKToolBarButton* pButton = pBar->getButton(i);
            if (!pButton->getCommand())
                continue;
            CRect rect;
            // Item i is button i, because separators and hidden buttons were added too.
            GetItemRect(static_cast<int>(i), &rect);
            m_wndToolTip.AddTool(this, pButton->getTip().c_str(), &rect, pButton->getCommand());
        }
    }
    Invalidate();
}

void CCLToolBarIEPopup::UpdateTipRects()
{
    ctrlkit_frame::UpdateTipRects(*this, m_wndToolTip);
}

BOOL CCLToolBarIEPopup::PreTranslateMessage(MSG* pMsg)
{
    ctrlkit_frame::RelayToTips(m_wndToolTip, pMsg);
    return CCLToolBarIE::PreTranslateMessage(pMsg);
}

void CCLToolBarIEPopup::OnMouseMove(UINT nFlags, CPoint point)
{
    ctrlkit_frame::RelayMouseMove(*this, m_wndToolTip, nFlags, point);
    CCLToolBarIE::OnMouseMove(nFlags, point);
}

void CCLToolBarIEPopup::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // The base class goes first, so that the rectangles are read after its handling. The manager
    // fills the palette before sizing it, and this call then moves the tips to the final rows.
    CCLToolBarIE::OnWindowPosChanged(lpwndpos);
    UpdateTipRects();
}
