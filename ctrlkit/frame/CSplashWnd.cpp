/*
 * Shows at most one splash window at a time, with a bitmap and optionally a progress text and bar.
 * The static settings are read when the window is created or painted, so the bitmap source must be
 * set before ShowSplashScreen. The SetProgress overloads store a value and repaint at once,
 * without waiting for the message loop. The window lives on the heap and deletes itself when
 * destroyed; its destructor clears the shared pointer.
 */
#include <ctrlkit/CSplashWnd.h>

#include "CtrlkitModule.h"

#include <afx/CClientDC.h>
#include <afx/CFont.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitImage.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/resources.h>

BOOL CSplashWnd::c_bShowSplashWnd = TRUE;
BOOL CSplashWnd::c_bShowProgress = TRUE;
// This value means that no resource is chosen; Create then needs c_strPath, which wins when both
// are set.
UINT CSplashWnd::c_nIDResource = 0xFFFFFFFF;
long CSplashWnd::m_nWidht = 235;
CPoint CSplashWnd::m_ptTopLeft(25, 10);
UINT CSplashWnd::c_nProgress = 0;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
CString CSplashWnd::c_strProgress;
CString CSplashWnd::c_strPath;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() = default;

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
}

void CSplashWnd::ShowSplashScreen(CWnd* pParent)
{
    if (!c_bShowSplashWnd || c_pSplashWnd)
        return;
    CSplashWnd* wnd = new CSplashWnd;
    // Set before Create, so that the destructor can clear it and the failure path below can tell
    // whether the object still exists.
    c_pSplashWnd = wnd;
    if (wnd->Create(pParent)) {
        wnd->UpdateWindow();
        return;
    }
    // A window destroyed during its creation has deleted itself already (which cleared the pointer).
    if (c_pSplashWnd == wnd)
        delete wnd;
    c_pSplashWnd = nullptr;
}

void CSplashWnd::HideSplashScreen()
{
    // DestroyWindow ends in PostNcDestroy, which deletes the object, so it must not be touched
    // afterwards.
    if (c_pSplashWnd && c_pSplashWnd->GetSafeHwnd())
        c_pSplashWnd->DestroyWindow();
    c_pSplashWnd = nullptr;
}

void CSplashWnd::SetProgress(UINT nPercent)
{
    c_nProgress = nPercent;
    if (c_pSplashWnd && c_pSplashWnd->GetSafeHwnd()) {
        c_pSplashWnd->Invalidate(TRUE);
        c_pSplashWnd->UpdateWindow();
    }
}

void CSplashWnd::SetProgress(CString& text)
{
    c_strProgress = text;
    if (c_pSplashWnd && c_pSplashWnd->GetSafeHwnd()) {
        c_pSplashWnd->Invalidate(TRUE);
        c_pSplashWnd->UpdateWindow();
    }
}

// TRUE swallows the message, so the key press or click that hides the splash does not reach its
// target.
BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg)
{
    if (!c_pSplashWnd || !c_pSplashWnd->GetSafeHwnd() || !pMsg)
        return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CSplashWnd::Create(CWnd* pParent)
{
    if (c_strPath.IsEmpty() && c_nIDResource == 0xFFFFFFFF)
        return FALSE;
    if (c_strPath.IsEmpty()) {
        if (!m_bitmap.LoadBitmap(c_nIDResource))
            return FALSE;
    } else if (LoadImageW(c_strPath, &m_bitmap) != 0) {
        return FALSE;
    }
    // The window takes its size from the bitmap, which must therefore be loaded first; OnCreate
    // then centres it.
    BITMAP info = {};
    m_bitmap.GetBitmap(&info);
    LPCTSTR windowClass = AfxRegisterWndClass(0, ctrlkitData.hcurArrow, nullptr, nullptr);
    return CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, info.bmWidth, info.bmHeight,
                    pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

void CSplashWnd::PostNcDestroy()
{
    delete this;
}

int CSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CenterWindow();
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    if (memory.CreateCompatibleDC(&dc)) {
        BITMAP info = {};
        m_bitmap.GetBitmap(&info);
        CBitmap* old = memory.SelectObject(&m_bitmap);
        dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    }
    if (!c_bShowProgress)
        return;

    const int x = m_ptTopLeft.x, y = m_ptTopLeft.y, w = static_cast<int>(m_nWidht);
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, OUT_STROKE_PRECIS, 2, PROOF_QUALITY, 0x12,
                    L"Verdana");
    CFont* oldFont = dc.SelectObject(&font);
    const COLORREF oldColor = dc.SetTextColor(RGB(0, 0, 0));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect textBox(x, y, x + w, y + 12);
    dc.DrawText(c_strProgress, &textBox, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);

    dc.Rectangle(x, y + 13, x + w, y + 19);
    CRect frame(x + 1, y + 14, x + w - 1, y + 18);
    dc.Draw3dRect(&frame, ctrlkitData.clrBtnShadow, ctrlkitData.clrBtnHilite);
    // Multiplying first keeps the precision: width 235 at 50 percent gives 231 * 50 / 100 = 115
    // pixels inside the frame.
    const int fill = (w - 4) * static_cast<int>(c_nProgress) / 100;
    dc.FillSolidRect(CRect(x + 2, y + 15, x + 2 + fill, y + 17), ctrlkitData.clrBtnFace);

    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    // The local font has to leave the DC before its destructor deletes it.
    dc.SelectObject(oldFont);
}

CString GetSplashMessage(int step)
{
    static const UINT kIds[] = {IDS_SPLASH_TOOLBARS, IDS_SPLASH_OPERATIONS, IDS_SPLASH_OPDICTIONARY};
    CString text;
    if (step < 0 || step > 2)
        return text;
    // Makes the string load from this library's resources until the function returns.
    AFX_MANAGE_STATE(CtrlkitModuleState());
    text.LoadString(kIds[step]);
    return text;
}
