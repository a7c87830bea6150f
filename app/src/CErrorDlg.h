#pragma once
// The error dialog: the diagnostics of a file that could not be read (or written), one per line.

#include <afx/CDialog.h>
#include <afx/CStatic.h>
#include <platform/CString.h>

class DRMessageManager;

class CErrorDlg : public CDialog
{
public:
    explicit CErrorDlg(CWnd* pParent = nullptr);

    // Each message's text for the user, followed by a line break.
    void AddMessages(const DRMessageManager& messages);

    CStatic m_wndIcon;
    CString m_strText;
    // In place of the dialog's own words about a document that could not be opened, when not empty.
    CString m_strHeading;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
