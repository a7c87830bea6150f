#pragma once
// The About box: the program's picture on a pale background.

#include <afx/CDialog.h>

class CAboutDlg : public CDialog
{
public:
    CAboutDlg();

    // The background colour of the dialog and its controls.
    static constexpr COLORREF kBackground = RGB(255, 242, 204);

protected:
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
