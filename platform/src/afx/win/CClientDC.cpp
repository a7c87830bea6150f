// The window device contexts of the framework.
#include <afx/CClientDC.h>
#include <afx/CWnd.h>

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd))
{
    // BeginPaint fills m_ps, which the destructor must hand back to EndPaint.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // Detached first, so that the base class finds no handle to delete: EndPaint gives this one
    // back.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

// A null window: the screen.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd))
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    // ReleaseDC needs the handle, so Detach's result is kept.
    HDC hDC = Detach();
    ::ReleaseDC(m_hWnd, hDC);
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    HDC hDC = Detach();
    ::ReleaseDC(m_hWnd, hDC);
}
