#pragma once
// "Tip of the Day": one tip at a time from a plain text file, remembering in the application's profile
// (section "Tip") where the user stopped, whether tips show at start-up, and the tips file's time stamp.

#include <afx/CDialog.h>
#include <afx/CWinApp.h>
#include <platform/CString.h>

#include <cstdio>

class CTipDlg : public CDialog
{
public:
    CTipDlg(const wchar_t* pszTipsFile, CWinApp* pApp);
    ~CTipDlg() override;

    BOOL m_bShowAtStartup;
    CString m_strTipText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnNextTip();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // The next tip line into m_strTipText, going round at the end; an empty tip when the file holds none.
    void GetNextTipString(CString& strNext);

    CWinApp* m_pApp;
    FILE* m_pTipsFile;
};

// Runs the dialog unless the user switched start-up tips off.
void ShowTipAtStartup(const wchar_t* pszTipsFile, CWinApp* pApp);
// Always runs the dialog.
void ShowTipOfTheDay(const wchar_t* pszTipsFile, CWinApp* pApp);
