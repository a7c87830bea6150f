#include <afx/CWnd.h>
BOOL AfxDispatchMenuDrawItem(LPDRAWITEMSTRUCT)
{
    return FALSE;
}
BOOL AfxDispatchMenuMeasureItem(LPMEASUREITEMSTRUCT)
{
    return FALSE;
}
