/*
 * A tab control that takes the shared GUI font when it is created and works out the rectangle left
 * for content beside its tabs.
 */
#include <ctrlkit/CCLTabCtrl.h>

#include <afx/CFont.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

IMPLEMENT_DYNAMIC(CCLTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CCLTabCtrl, CTabCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

CCLTabCtrl::CCLTabCtrl() = default;

CCLTabCtrl::~CCLTabCtrl() = default;

int CCLTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTabCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetFont(CFont::FromHandle(ctrlkitData.hfontGui), TRUE);
    return 0;
}

void CCLTabCtrl::GetTabCtrlClientRect(RECT* r)
{
    GetClientRect(r);
    // FALSE shrinks the rectangle to the display area inside the tabs; TRUE would enlarge it
    // instead.
    AdjustRect(FALSE, r);
    ::AdjustWindowRectEx(r, GetStyle(), FALSE, GetExStyle());
}

BOOL CCLTabCtrl::IsTop() const
{
    return (GetStyle() & TCS_BOTTOM) == 0;
}
