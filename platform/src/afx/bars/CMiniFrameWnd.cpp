// Small frames with a tool window's caption.
#include <afx/CMiniFrameWnd.h>

#include <platform/sysmetrics.h>

// Creates frames with a thin caption by translating the framework's MFS_ styles into window styles
// and passing the rest to CWnd. Create forwards to CreateEx, and PreCreateWindow supplies a window
// class when the caller names none.
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

CMiniFrameWnd::CMiniFrameWnd() = default;

CMiniFrameWnd::~CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_strTitle = lpWindowName ? lpWindowName : L"";
    // The thin caption is the tool window's.
    dwExStyle |= WS_EX_TOOLWINDOW;
    // The MFS_ bits are the framework's own and are stripped below, so the two that ask for a
    // sizing border must be turned into WS_THICKFRAME first.
    if (dwStyle & (MFS_THICKFRAME | MFS_4THICKFRAME))
        dwStyle |= WS_THICKFRAME;
    dwStyle &= ~(MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME | MFS_MOVEFRAME | MFS_BLOCKSYSMENU);
    return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Not the frame's: no sunken client edge and no document title.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // The base class's version is not called, so what a frame needs is set here. A window class
    // that could not be registered makes the result FALSE, which stops the creation.
    cs.style &= ~FWS_ADDTOTITLE;
    return cs.lpszClass != nullptr;
}
