// The colour dialog object and the custom colours the process keeps between dialogs.
#include <afx/CColorDialog.h>
#include <afx/CWinApp.h>

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

namespace {

// One array serves all colour dialogs, so custom colours picked in one appear in the next.
COLORREF g_customColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

} // namespace

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cc{}
{
    m_cc.lStructSize = sizeof(CHOOSECOLOR);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // Black is zero and so counts as no initial colour here; SetCurrentColor sets the flag for any
    // colour, black included.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    return g_customColors;
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    m_cc.rgbResult = clr;
    m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    HWND hWndTop = nullptr;
    // May also report a top window in hWndTop, which has to be enabled again once the dialog
    // closes.
    m_cc.hwndOwner = CWnd::GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), &hWndTop);
    BOOL bResult = ::ChooseColor(&m_cc);
    // The window may have been destroyed while the dialog ran, hence the check.
    if (hWndTop && ::IsWindow(hWndTop))
        ::EnableWindow(hWndTop, TRUE);
    return bResult ? IDOK : IDCANCEL;
}
