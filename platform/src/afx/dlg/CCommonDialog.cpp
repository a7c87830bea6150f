/*
 * Supplies the run-time class information that places CCommonDialog under CDialog.
 */
#include <afx/CCommonDialog.h>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
