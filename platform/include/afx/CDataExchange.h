#pragma once
// One run of data exchange between a window's controls and its members (CWnd::UpdateData). A routine
// that refuses a value tells the user, then calls Fail; every later routine of the run does nothing and
// UpdateData returns FALSE.

#include <platform/wintypes.h>

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;

    // The control a routine works on; it becomes the one Fail returns to. Null when the run has failed
    // already, or (failing it) when the window has no such control.
    HWND PrepareCtrl(int nIDC);
    // The same for an edit control, whose text Fail selects.
    HWND PrepareEditCtrl(int nIDC);
    // Ends the run as refused: the focus goes back to the last prepared control (an edit's text
    // selected) when the controls were being read. Shows nothing itself.
    void Fail();

    UINT m_idLastControl = 0;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};
