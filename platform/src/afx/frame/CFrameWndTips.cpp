// The tips of bar buttons: the frame answers for the command a button carries.
#include <afx/CFrameWnd.h>

#include <platform/ctltooltip.h>
#include <platform/resources.h>

#include <string>

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    UINT_PTR nID = pNMHDR->idFrom;
    // A tool that is a window is known by its control id.
    if (pInfo->uFlags & TTF_IDISHWND)
        nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    std::wstring tip;
    std::wstring full;
    if (nID != 0 && platform::LoadChainString(static_cast<UINT>(nID), full)) {
        size_t br = full.find(L'\n');
        if (br != std::wstring::npos)
            tip = full.substr(br + 1);
    }
    size_t n = tip.copy(pInfo->szText, std::size(pInfo->szText) - 1);
    pInfo->szText[n] = L'\0';
    pInfo->lpszText = pInfo->szText;
    pInfo->hinst = nullptr;
    *pResult = 0;
    return TRUE;
}
