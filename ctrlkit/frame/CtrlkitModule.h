#pragma once
// The library's own module: its state, put in force while its resources are loaded.

#include <afx/afxstate.h>

// The state of the module "ctrlkit" (the library's compiled resources).
AFX_MODULE_STATE* CtrlkitModuleState();
