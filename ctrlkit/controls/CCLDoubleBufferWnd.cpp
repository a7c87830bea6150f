/*
 * Gives derived controls flicker-free painting. Background erasing is suppressed, and OnPaint
 * instead fills an off-screen bitmap with m_clrBkgnd, passes its DC to Draw for the content and
 * copies the finished picture to the target in one blit. The Draw here is empty, so without an
 * override the window shows plain background.
 */
#include <ctrlkit/CCLDoubleBufferWnd.h>

#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CClientDC.h>
#include <afx/CFont.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <algorithm>
#include <memory>

BEGIN_MESSAGE_MAP(CCLDoubleBufferWnd, CWnd)
ON_WM_ERASEBKGND()
QUILTRA_ON_MSG(WM_PAINT, self->OnPaint(wParam ? CDC::FromHandle(reinterpret_cast<HDC>(wParam)) : nullptr);
               return 0;)
END_MESSAGE_MAP()

CCLDoubleBufferWnd::CCLDoubleBufferWnd() : m_clrBkgnd(ctrlkitData.clrBtnFace) {}

CCLDoubleBufferWnd::~CCLDoubleBufferWnd() = default;

BOOL CCLDoubleBufferWnd::Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR cls =
        AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ctrlkitData.hcurArrow, nullptr, nullptr);
    return CWnd::CreateEx(0, cls, nullptr, dwStyle, rect, pParentWnd, nID, nullptr);
}

void CCLDoubleBufferWnd::Draw(CDC*, CRect&, LONG_PTR, UINT_PTR) {}

BOOL CCLDoubleBufferWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CCLDoubleBufferWnd::OnPaint(CDC* pGiven)
{
    // A DC passed in wParam is painted on directly. Without one, CPaintDC must be created, because
    // it validates the update region; otherwise Windows would keep sending WM_PAINT.
    std::unique_ptr<CPaintDC> paint(pGiven ? nullptr : new CPaintDC(this));
    CDC* target = pGiven ? pGiven : paint.get();

    CRect client;
    GetClientRect(&client);
    CDC mem;
    CBitmap bitmap;
    CBrush brush;
    if (mem.CreateCompatibleDC(target) &&
        bitmap.CreateCompatibleBitmap(target, std::max(client.Width(), 1), std::max(client.Height(), 1)) &&
        brush.CreateSolidBrush(m_clrBkgnd)) {
        CBitmap* oldBitmap = mem.SelectObject(&bitmap);
        CBrush* oldBrush = mem.SelectObject(&brush);
        HGDIOBJ oldFont = mem.SelectObject(reinterpret_cast<HGDIOBJ>(ctrlkitData.hfontGui));
        mem.PatBlt(0, 0, client.Width(), client.Height(), PATCOPY);
        Draw(&mem, client, 0, 0);
        target->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        // The old objects go back first, since GDI cannot delete a bitmap or brush still selected
        // into a DC.
        mem.SelectObject(oldFont);
        mem.SelectObject(oldBrush);
        mem.SelectObject(oldBitmap);
    }
    mem.DeleteDC();
}
