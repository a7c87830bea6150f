// The common control classes register when the layer loads, like the standard ones; asking for them
// again only checks the request.
#include <platform/commctrl.h>

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void InitCommonControls() {}
