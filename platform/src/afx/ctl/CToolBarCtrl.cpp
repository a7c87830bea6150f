/*
 * Wraps a toolbar window. Bitmaps and strings given by id are looked up in the module that
 * AfxFindResourceHandle picks, and the methods for the normal, hot and disabled image lists share
 * the helpers Swap and Query.
 */
#include <afx/CBitmap.h>
#include <afx/CImageList.h>
#include <afx/CToolBarCtrl.h>
#include <afx/CToolTipCtrl.h>

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // The toolbar has to know the size of TBBUTTON before any button is added, so it is told
    // straight after creation.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID)
{
    TBADDBITMAP add{AfxFindResourceHandle(MAKEINTRESOURCE(nBitmapID), RT_BITMAP), nBitmapID};
    return static_cast<int>(
        SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&add)));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap)
{
    // With a null instance the second field is read as a bitmap handle instead of a resource id.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(pBitmap ? pBitmap->GetSafeHandle() : nullptr)};
    return static_cast<int>(
        SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&add)));
}

int CToolBarCtrl::AddString(UINT nStringID)
{
    // Strings are stored in blocks of sixteen, numbered from one, and the search needs the block:
    // string 100 gives 100 >> 4 = 6, so block 7. The message still takes the string's own id.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE((nStringID >> 4) + 1), RT_STRING);
    return static_cast<int>(
        SendMessage(TB_ADDSTRING, reinterpret_cast<WPARAM>(module), static_cast<LPARAM>(nStringID)));
}

namespace {

// The message picks which of the toolbar's lists is replaced, and the former one is returned. A
// null list clears it.
CImageList* Swap(const CToolBarCtrl* bar, UINT message, CImageList* list)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(
        bar->m_hWnd, message, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr))));
}

CImageList* Query(const CToolBarCtrl* bar, UINT message)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(bar->m_hWnd, message, 0, 0)));
}

} // namespace

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    return Swap(this, TB_SETIMAGELIST, pImageList);
}

CImageList* CToolBarCtrl::GetImageList() const
{
    return Query(this, TB_GETIMAGELIST);
}

CImageList* CToolBarCtrl::SetHotImageList(CImageList* pImageList)
{
    return Swap(this, TB_SETHOTIMAGELIST, pImageList);
}

CImageList* CToolBarCtrl::GetHotImageList() const
{
    return Query(this, TB_GETHOTIMAGELIST);
}

CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* pImageList)
{
    return Swap(this, TB_SETDISABLEDIMAGELIST, pImageList);
}

CImageList* CToolBarCtrl::GetDisabledImageList() const
{
    return Query(this, TB_GETDISABLEDIMAGELIST);
}

CToolTipCtrl* CToolBarCtrl::GetToolTips() const
{
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))));
}

void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip)
{
    SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(pTip ? pTip->m_hWnd : nullptr));
}
