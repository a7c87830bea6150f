/*
 * Draws a flat tab strip in place of the control's own look and fits the tab height to
 * ctrlkitData.cyHScroll. OnCreate sets the style and font, then ScaleFont measures a tab and
 * installs a scaled font, kept in m_pFont until the window goes. OnPaint builds the picture in a
 * memory bitmap, leaves the area from GetTabCtrlClientRect in the face colour, calls OnDraw for
 * the tabs and copies the result to the screen. OnEraseBkgnd skips erasing, since that copy covers
 * the whole client area.
 */
#include <ctrlkit/CCLFixTabCtrl.h>

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/CFont.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CCLFixTabCtrl, CCLTabCtrl)

BEGIN_MESSAGE_MAP(CCLFixTabCtrl, CCLTabCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCLFixTabCtrl::CCLFixTabCtrl() : m_pFont(nullptr) {}

CCLFixTabCtrl::~CCLFixTabCtrl()
{
    delete m_pFont;
}

int CCLFixTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLTabCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ModifyStyle(0, TCS_BUTTONS, SWP_FRAMECHANGED);
    SetPadding(CSize(11, 0));
    SetFont(CFont::FromHandle(ctrlkitData.hfontGui), TRUE);
    ScaleFont();
    return 0;
}

void CCLFixTabCtrl::ScaleFont()
{
    CFont* current = GetFont();
    LOGFONT lf{};
    if (!current || !current->GetLogFont(&lf))
        return;
    // A tab's size can be read just from an existing item, so one is put in for the measurement
    // and taken out again.
    InsertItem(0, L"item rect");
    CRect item;
    GetItemRect(0, &item);
    DeleteItem(0);
    const int h = std::abs(item.Height());
    if (h <= 0)
        return;
    // With cyHScroll 17 and a tab height of 20 the scale is 0.85, and an lfHeight of -12 becomes
    // -10, as the cast drops the fraction.
    const double scale = static_cast<double>(ctrlkitData.cyHScroll) / h;
    lf.lfHeight = static_cast<LONG>(scale * lf.lfHeight);
    lf.lfWidth = static_cast<LONG>(scale * lf.lfWidth);
    auto* font = new CFont;
    if (!font->CreateFontIndirect(&lf)) {
        delete font;
        return;
    }
    delete m_pFont;
    m_pFont = font;
    SetFont(m_pFont, TRUE);
}

void CCLFixTabCtrl::OnDestroy()
{
    CCLTabCtrl::OnDestroy();
    if (m_pFont) {
        m_pFont->DeleteObject();
        delete m_pFont;
        // Nulled so that the destructor does not delete the font a second time.
        m_pFont = nullptr;
    }
}

BOOL CCLFixTabCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CCLFixTabCtrl::GetTabCtrlClientRect(RECT* r)
{
    GetClientRect(r);
    if (GetItemCount() == 0) {
        // No tab to cut at: the display area the control itself reports.
        AdjustRect(FALSE, r);
        return;
    }
    CRect first;
    GetItemRect(0, &first);
    if (GetStyle() & TCS_BOTTOM)
        r->bottom = first.top - ctrlkitData.cyBorder;
    else
        r->top = first.bottom + ctrlkitData.cyBorder;
}

void CCLFixTabCtrl::OnPaint()
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    CPaintDC paintDC(this);
    CDC* paint = &paintDC;
    CRect client;
    GetClientRect(&client);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(paint) ||
        !bitmap.CreateCompatibleBitmap(paint, std::max(1, client.Width()), std::max(1, client.Height()))) {
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    // A fresh bitmap holds no picture: the page area, which nothing below paints, gets the face colour.
    mem.FillSolidRect(&client, d.clrBtnFace);
    const int saved = mem.SaveDC();
    CRect page;
    GetTabCtrlClientRect(&page);
    mem.ExcludeClipRect(&page);
    // The control paints itself into the bitmap through the DC in wParam, with the page area
    // clipped out.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect tab;
        GetItemRect(i, &tab);
        // Shields the tab interiors, so that the fill after the loop overpaints the frames and
        // gaps of the control's own drawing.
        tab.DeflateRect(2, 2);
        mem.ExcludeClipRect(&tab);
    }
    mem.FillSolidRect(&client, d.clrBtnFace);
    mem.RestoreDC(saved);
    OnDraw(&mem);
    paint->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, and bitmap is destroyed before
    // mem.
    mem.SelectObject(old);
}

void CCLFixTabCtrl::OnDraw(CDC* pDC)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const int selected = GetCurSel();
    CFont* oldFont = pDC->SelectObject(CFont::FromHandle(d.hfontGui));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(d.clrBtnText);
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect tab;
        GetItemRect(i, &tab);
        wchar_t text[261] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 260;
        GetItem(i, &item);
        if (i == selected) {
            pDC->FillSolidRect(&tab, d.clrBtnHilite);
            pDC->Draw3dRect(&tab, d.clrWindowFrame, d.clrWindowFrame);
        } else {
            pDC->FillSolidRect(&tab, d.clrBtnFace);
            pDC->Draw3dRect(&tab, d.clrBtnShadow, d.clrBtnShadow);
        }
        pDC->DrawText(text, -1, &tab, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    pDC->SelectObject(oldFont);
    if (CWnd* arrows = GetDlgItem(1); arrows && (arrows->GetStyle() & WS_VISIBLE)) {
        CRect r;
        arrows->GetWindowRect(&r);
        ScreenToClient(&r);
        CRect client;
        GetClientRect(&client);
        // The loop above also drew tabs where the arrows stand, so the strip behind them is
        // painted over at full height.
        pDC->FillSolidRect(r.left, client.top, r.Width(), client.Height(), d.clrBtnFace);
    }
}
