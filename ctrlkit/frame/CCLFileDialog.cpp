/*
 * Builds an MFC file dialog from the caller's arguments, always with size 0 and Vista style on.
 */
#include <ctrlkit/CCLFileDialog.h>

IMPLEMENT_DYNAMIC(CCLFileDialog, CFileDialog)

CCLFileDialog::CCLFileDialog(BOOL bOpen, const wchar_t* defExt, const wchar_t* fileName, DWORD flags,
                             const wchar_t* filter, CWnd* parent)
    : CFileDialog(bOpen, defExt, fileName, flags, filter, parent, 0, TRUE)
{
}
