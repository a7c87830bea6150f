/*
 * Finds the library's module state by name on each call.
 */
#include "CtrlkitModule.h"

AFX_MODULE_STATE* CtrlkitModuleState()
{
    return AfxGetModuleStateOf(L"ctrlkit");
}
