/*
 * Shows one child list inside a tab control, with one tab for each page of a parameter bar.
 * SetParams refills the tabs, and SelectPage, the Tab key and the control's own selection
 * notification all end in OnSelChange, which remembers the page and hands it to the list. The tab
 * control keeps the keyboard focus and passes on to the list the keys that do not switch tabs.
 */
#include <ctrlkit/CCLTabProperty.h>

#include <afx/CDataExchange.h>
#include <platform/input.h>
#include <qkernel/QKVisualParameterBar.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CCLTabProperty, CCLTabCtrl)

BEGIN_MESSAGE_MAP(CCLTabProperty, CCLTabCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CCLTabProperty::CCLTabProperty() : m_nSelectedPage(-1) {}

CCLTabProperty::~CCLTabProperty() = default;

BOOL CCLTabProperty::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CCLTabCtrl::PreCreateWindow(cs);
}

int CCLTabProperty::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLTabCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The list starts with an empty rectangle and gets its place in OnSize. If it cannot be
    // created the control still comes up, so the other methods test its handle before using its
    // window.
    if (m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, 0))
        m_List.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    return 0;
}

void CCLTabProperty::OnDestroy()
{
    if (m_List.GetSafeHwnd())
        m_List.DestroyWindow();
    CCLTabCtrl::OnDestroy();
}

void CCLTabProperty::OnSize(UINT nType, int cx, int cy)
{
    CCLTabCtrl::OnSize(nType, cx, cy);
    if (!m_List.GetSafeHwnd())
        return;
    CRect rect;
    GetTabCtrlClientRect(&rect);
    m_List.MoveWindow(&rect);
}

void CCLTabProperty::SetParams(QKVisualParameterBar* pParams)
{
    DeleteAllItems();
    // The list's save exchange has to run while m_pParams still points at the previous object;
    // after the assignment below it would work on the new one.
    if (m_List.GetSafeHwnd())
        m_List.UpdateData(TRUE);
    m_List.m_pParams = pParams;
    if (pParams)
        for (long page = 0; page < pParams->getPageCount(); ++page)
            InsertItem(static_cast<int>(page), pParams->getPageName(page).c_str());
    SelectPage(m_nSelectedPage < 0 ? 0 : m_nSelectedPage);
}

void CCLTabProperty::SelectPage(long page)
{
    // SetCurSel sends no TCN_SELCHANGE, so OnSelChange is called by hand below, even when the tab
    // stays the same, because the list may have new parameters.
    if (page != GetCurSel() && page < GetItemCount())
        SetCurSel(static_cast<int>(page));
    LRESULT result = 0;
    OnSelChange(nullptr, &result);
}

void CCLTabProperty::OnSelChange(NMHDR*, LRESULT* pResult)
{
    const int current = GetCurSel();
    // Without tabs GetCurSel gives -1; the remembered page then survives until SetParams fills the
    // tabs again.
    if (current >= 0)
        m_nSelectedPage = current;
    m_List.SetPage(m_nSelectedPage);
    if (pResult)
        *pResult = 0;
}

void CCLTabProperty::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_TAB) {
        // The tab control itself knows no Tab key: it walks the tabs, Shift backwards, wrapping.
        const int count = GetItemCount();
        if (count > 0) {
            const int step = (::GetKeyState(VK_SHIFT) < 0) ? count - 1 : 1;
            // Stepping back adds count - 1 to avoid a negative remainder: with 4 tabs, from tab 0,
            // (0 + 3) % 4 is tab 3.
            SetCurSel((std::max(GetCurSel(), 0) + step) % count);
            OnSelChange(nullptr, nullptr);
        }
        return;
    }
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        Default();
        return;
    }
    // MAKELPARAM puts the repeat count and the key flags back into the low and high words they
    // came from.
    if (m_List.GetSafeHwnd())
        m_List.SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CCLTabProperty::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_TAB || nChar == VK_LEFT || nChar == VK_RIGHT) {
        Default();
        return;
    }
    if (m_List.GetSafeHwnd())
        m_List.SendMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CCLTabProperty::OnSetFocus(CWnd* pOldWnd)
{
    // The focus stays here, so that the keyboard can switch tabs and walk the list's rows.
    CCLTabCtrl::OnSetFocus(pOldWnd);
}

void CCLTabProperty::DoDataExchange(CDataExchange* pDX)
{
    if (CWnd* parent = GetParent())
        parent->UpdateData(pDX->m_bSaveAndValidate);
}
