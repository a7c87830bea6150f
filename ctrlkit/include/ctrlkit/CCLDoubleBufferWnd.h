#pragma once
// The base of the library's self-drawn controls: every paint goes through an off-screen bitmap filled
// with the background colour, and the drawing itself is the subclass's Draw. The background is never
// erased on screen, so the controls do not flicker.

#include <afx/CDC.h>
#include <afx/CRect.h>
#include <afx/CWnd.h>

class CCLDoubleBufferWnd : public CWnd
{
public:
    CCLDoubleBufferWnd();
    ~CCLDoubleBufferWnd() override;

    using CWnd::Create;
    // A child or pop-up of a class of its own: arrow cursor, no background brush, double clicks.
    virtual BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParentWnd, UINT nID);
    // Paints the control into pDC. What value and extra mean is each subclass's; they may carry
    // addresses, so they are pointer-sized. The window's own paint passes 0 and 0.
    virtual void Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra);

    void SetBkgndColour(COLORREF clr) { m_clrBkgnd = clr; }
    COLORREF GetBkgndColour() const { return m_clrBkgnd; }

protected:
    COLORREF m_clrBkgnd;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // pDC is the device context a WM_PAINT carried in wParam (WM_PRINTCLIENT style), else null.
    afx_msg void OnPaint(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
