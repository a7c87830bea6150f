#include "CAboutDlg.h"

#include "resource.h"

#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CClientDC.h>
#include <afx/CDC.h>
#include <afx/CRect.h>

namespace {

// Made once on first use and kept for the life of the process.
CBrush& BackgroundBrush()
{
    static CBrush* brush = [] {
        auto* made = new CBrush();
        made->CreateSolidBrush(CAboutDlg::kBackground);
        return made;
    }();
    return *brush;
}

} // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

void CAboutDlg::OnPaint()
{
    CPaintDC dc(this);
    // The picture static is the dialog's first child without an identifier of its own.
    CWnd* picture = nullptr;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->GetDlgCtrlID() == 0xFFFF || child->GetDlgCtrlID() == -1) {
            picture = child;
            break;
        }
    }
    if (!picture)
        return;
    CRect area;
    picture->GetWindowRect(&area);
    ScreenToClient(&area);

    CBitmap bitmap;
    if (!bitmap.LoadBitmap(IDB_ABOUT))
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd*, UINT)
{
    pDC->SetBkColor(kBackground);
    return reinterpret_cast<HBRUSH>(BackgroundBrush().GetSafeHandle());
}
