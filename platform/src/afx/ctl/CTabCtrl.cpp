/*
 * Wraps a tab control, packing arguments into its messages and turning the image list handles it
 * returns into CImageList objects.
 */
#include <afx/CImageList.h>
#include <afx/CTabCtrl.h>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam)
{
    TCITEM item{};
    // Only fields named in the mask count; the position is passed beside the structure.
    item.mask = nMask;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    auto old = static_cast<DWORD>(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    // The previous size comes back packed, with the width in the low word.
    return CSize(LOWORD(old), HIWORD(old));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    // A null list takes the images away; the answer is the list used before.
    auto old = reinterpret_cast<HIMAGELIST>(SendMessage(
        TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr)));
    return old ? CImageList::FromHandle(old) : nullptr;
}

CImageList* CTabCtrl::GetImageList() const
{
    auto list = reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST));
    return list ? CImageList::FromHandle(list) : nullptr;
}
