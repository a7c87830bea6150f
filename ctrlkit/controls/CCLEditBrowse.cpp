/*
 * An edit control with a browse button in its non-client area that opens a file dialog and takes
 * over the chosen path. OnNcCalcSize cuts the room for the button from the client area, and
 * GetButtonRect derives its place from what remains, so painting and hit testing agree.
 * OnNcHitTest reports the button as caption, which sends its clicks to the non-client mouse
 * handlers. Draw paints the same look into a DC supplied by the caller.
 */
#include <ctrlkit/CCLEditBrowse.h>

#include "../frame/CtrlkitModule.h"
#include "CCLHover.h"

#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <afx/CFileDialog.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/input.h>

#include <algorithm>

namespace {
const UINT_PTR kHoverTimer = 1;

// Stretches the browse picture into rect; nothing when it cannot be loaded.
void DrawPicture(CDC* pDC, const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    CBitmap bitmap;
    {
        // The bitmap is looked up in the current module's resources, so the state is switched for
        // the load and restored at the end of the block.
        AFX_MANAGE_STATE(CtrlkitModuleState());
        if (!bitmap.LoadBitmap(IDB_CTRLKIT_BROWSE))
            return;
    }
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = mem.SelectObject(&bitmap);
    pDC->SetStretchBltMode(COLORONCOLOR);
    pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &mem, 0, 0, 15, 15, SRCCOPY);
    mem.SelectObject(old);
}
} // namespace

BEGIN_MESSAGE_MAP(CCLEditBrowse, CEdit)
ON_WM_CREATE()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_NCRBUTTONUP()
END_MESSAGE_MAP()

CCLEditBrowse::CCLEditBrowse() : m_bHot(FALSE) {}

CCLEditBrowse::~CCLEditBrowse() = default;

int CCLEditBrowse::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetFont(CFont::FromHandle(ctrlkitData.hfontGui));
    return 0;
}

CRect CCLEditBrowse::GetButtonRect() const
{
    // The client area in window coordinates; the button follows one pixel to its right.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    const int side = client.Height();
    return CRect(client.right + 1, client.top, client.right + 1 + side, client.bottom);
}

void CCLEditBrowse::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
    // On entry rgrc[0] is the proposed window rectangle, and on return it is the client area. If
    // the edit itself takes nothing from a 200 by 24 window, the inset leaves 2 to 198 by 2 to 22,
    // and the height of 20 moves the right edge to 178. GetButtonRect then yields 179 to 199.
    RECT& r = lpncsp->rgrc[0];
    ::InflateRect(&r, -2, -2);
    const int height = std::max(0, static_cast<int>(r.bottom - r.top));
    // A window narrower than its button gets an empty client area, not an inverted one.
    r.right = std::max(r.left, r.right - height);
}

void CCLEditBrowse::OnSize(UINT nType, int cx, int cy)
{
    CEdit::OnSize(nType, cx, cy);
    // The button's width follows the height.
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCLEditBrowse::OnNcPaint()
{
    Default();
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    CDC* pDC = GetWindowDC();
    if (!pDC)
        return;
    CRect window;
    GetWindowRect(&window);
    // A window DC has its origin at the window's top left corner, not the client's.
    window.OffsetRect(-window.left, -window.top);
    if (m_bHot)
        pDC->Draw3dRect(&window, d.clrBtnShadow, d.clrBtnHilite);
    else
        pDC->Draw3dRect(&window, d.clrBtnFace, d.clrBtnFace);
    CRect inner = window;
    inner.DeflateRect(1, 1);
    pDC->Draw3dRect(&inner, d.clrBtnFace, d.clrBtnFace);
    CRect button = GetButtonRect();
    pDC->FillSolidRect(&button, d.clrBtnFace);
    if (m_bHot)
        pDC->Draw3dRect(&button, d.clrBtnHilite, d.clrBtnShadow);
    else
        pDC->Draw3dRect(&button, d.clrBtnFace, d.clrBtnFace);
    button.DeflateRect(1, 1);
    DrawPicture(pDC, button);
    ReleaseDC(pDC);
}

LRESULT CCLEditBrowse::OnNcHitTest(CPoint point)
{
    // Hit tests also arrive while the mouse is over the button, where WM_MOUSEMOVE is not sent, so
    // the hover timer starts here.
    if (IsWindowEnabled())
        SetTimer(kHoverTimer, 40);
    // The edit's own answer knows nothing of the button it did not draw.
    CRect window;
    GetWindowRect(&window);
    CRect button = GetButtonRect();
    button.OffsetRect(window.left, window.top);
    if (button.PtInRect(point))
        return HTCAPTION;
    return CEdit::OnNcHitTest(point);
}

void CCLEditBrowse::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CEdit::OnTimer(nIDEvent);
        return;
    }
    // A wParam of 1 asks for the whole frame to be repainted; Invalidate would reach only the
    // client area.
    ctrlkit_controls::HoverTick(*this, kHoverTimer, m_bHot, [this] { SendMessage(WM_NCPAINT, 1); });
}

void CCLEditBrowse::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Caption clicks stay away from the base class, whose default handling would start moving the
    // window.
    if (nHitTest == HTCAPTION)
        Popup();
    else
        CEdit::OnNcLButtonDown(nHitTest, point);
}

void CCLEditBrowse::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
    if (nHitTest != HTCAPTION)
        CEdit::OnNcLButtonUp(nHitTest, point);
}

void CCLEditBrowse::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    if (nHitTest != HTCAPTION)
        CEdit::OnNcLButtonDblClk(nHitTest, point);
}

void CCLEditBrowse::OnNcRButtonUp(UINT nHitTest, CPoint point)
{
    if (nHitTest != HTCAPTION)
        CEdit::OnNcRButtonUp(nHitTest, point);
}

void CCLEditBrowse::Popup()
{
    CString name;
    GetWindowText(name);
    CFileDialog dialog(TRUE, nullptr, name, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr,
                       nullptr, 0, TRUE);
    // The dialog runs its own message loop, during which this window may be destroyed.
    if (dialog.DoModal() == IDOK && m_hWnd)
        SetWindowText(dialog.GetPathName());
}

void CCLEditBrowse::Draw(CDC* pDC, CRect& rect, LONG_PTR text, UINT format)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    CRect r = rect;
    r.DeflateRect(2, 2);
    if (const wchar_t* value = reinterpret_cast<const wchar_t*>(text)) {
        CRect t = r;
        // Margins can be read only from an existing window; without one the text uses the full
        // inset.
        if (m_hWnd) {
            const DWORD margins = GetMargins();
            t.left += LOWORD(margins);
            t.right -= HIWORD(margins);
        }
        t.right -= r.Height();
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(d.clrWindowText);
        pDC->DrawText(value, -1, &t, format | DT_END_ELLIPSIS);
    }
    // One less than the inset height: a 100 by 20 rect gives a height of 16 and a side of 15, so
    // the button spans 83 to 98 and the picture is 13 by 13.
    const int side = std::max(0, r.Height() - 1);
    CRect button(std::max(r.left, r.right - side), r.top, r.right, r.top + side);
    pDC->Draw3dRect(&button, d.clrBtnFace, d.clrBtnFace);
    button.DeflateRect(1, 1);
    DrawPicture(pDC, button);
}

BOOL CCLEditBrowse::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        CWnd* parent = GetParent();
        if (pMsg->wParam == VK_RETURN && parent) {
            // Enter stores the text in the parent's data, then reloads it so the field shows the
            // value as the parent holds it.
            parent->UpdateData(TRUE);
            parent->UpdateData(FALSE);
        } else if (pMsg->wParam == VK_ESCAPE) {
            // Esc drops the typing and reloads the parent's value.
            Undo();
            if (parent)
                parent->UpdateData(FALSE);
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}
