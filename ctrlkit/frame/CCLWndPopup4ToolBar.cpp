// The palette's popup window.
#include <ctrlkit/CCLWndPopup4ToolBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <platform/sysmetrics.h>

IMPLEMENT_DYNAMIC(CCLWndPopup4ToolBar, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CCLWndPopup4ToolBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()
// clang-format on

CCLWndPopup4ToolBar::CCLWndPopup4ToolBar() = default;

CCLWndPopup4ToolBar::~CCLWndPopup4ToolBar()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCLWndPopup4ToolBar::Create(DWORD dwExStyle, DWORD dwStyle, int x, int y, int cx, int cy,
                                 CWnd* pParentWnd)
{
    LPCTSTR lpszClass = AfxRegisterWndClass(
        0, ctrlkitData.hcurArrow, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), nullptr);
    SetOwner(pParentWnd);
    return CreateEx(dwExStyle, lpszClass, nullptr, dwStyle, x, y, cx, cy,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

int CCLWndPopup4ToolBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CWnd* pOwner = GetOwner();
    if (!pOwner || pOwner == this)
        pOwner = GetParent();
    m_wndToolBar.SetOwner(pOwner);
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_WRAPABLE,
                               WS_CHILD | WS_VISIBLE | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, CRect(0, 0, 0, 0)))
        return -1;
    // Palette clicks go to the frame as commands, not to this window.
    if (pOwner)
        m_wndToolBar.SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pOwner->m_hWnd));
    return 0;
}

void CCLWndPopup4ToolBar::OnDestroy()
{
    if (m_wndToolBar.m_hWnd)
        m_wndToolBar.DestroyWindow();
    CWnd::OnDestroy();
}

int CCLWndPopup4ToolBar::OnMouseActivate(CWnd*, UINT, UINT)
{
    // The frame keeps the activation, and the window being typed into keeps the keyboard.
    return MA_NOACTIVATE;
}
