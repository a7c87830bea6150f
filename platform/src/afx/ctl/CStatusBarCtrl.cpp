/*
 * Wraps a status bar window, splitting its packed answers into separate values and returning pane
 * texts as strings.
 */
#include <afx/CStatusBarCtrl.h>

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(STATUSCLASSNAME, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const
{
    // Zeros at the start give the caller defined values even when the query fails.
    int borders[3] = {};
    BOOL ok = GetBorders(borders);
    nHorz = borders[0];
    nVert = borders[1];
    nSpacing = borders[2];
    return ok;
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const
{
    auto answer = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane)));
    if (pType)
        *pType = HIWORD(answer);
    return LOWORD(answer);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    CString text;
    int n = GetTextLength(nPane, pType);
    auto answer = static_cast<DWORD>(SendMessage(SB_GETTEXT, static_cast<WPARAM>(nPane),
                                                 reinterpret_cast<LPARAM>(text.GetBufferSetLength(n))));
    // The low word of the answer is the text's length; the high word holds the drawing type,
    // already reported by GetTextLength.
    text.ReleaseBuffer(LOWORD(answer));
    return text;
}

CString CStatusBarCtrl::GetTipText(int nPane) const
{
    wchar_t buffer[512] = {};
    // The pane goes in the low word and the buffer's room in the high word.
    SendMessage(SB_GETTIPTEXT, MAKEWPARAM(nPane, 512), reinterpret_cast<LPARAM>(buffer));
    return CString(buffer);
}
