#pragma once
// The print dialog object: the printer, paper, pages and copies chosen through PrintDlg, and the
// printer DC of the choice.
//
// The device mode and device name blocks in m_pd belong to whoever handed them in (the application,
// through CWinApp::DoPrintDialog) or took them out; the dialog never frees them. A DC the dialog made
// (PD_RETURNDC, CreatePrinterDC) belongs to the caller.

#include <afx/CCommonDialog.h>
#include <platform/CString.h>
#include <platform/printdlg.h>

class CPrintDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    // bPrintSetupOnly asks for the printer and paper only (PD_PRINTSETUP); otherwise the dialog makes
    // the DC of the choice (PD_RETURNDC).
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    PRINTDLG m_pd;

    // IDOK with the choice in m_pd, IDCANCEL when the user cancels or the dialog fails.
    INT_PTR DoModal() override;
    // The default printer's blocks into m_pd (which must hold none) without a dialog, and its DC
    // unless this is a setup dialog.
    BOOL GetDefaults();

    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A DC of the printer and device mode in m_pd, put into m_pd.hDC (the DC there before is left to
    // its owner). Null when the blocks name no printer.
    HDC CreatePrinterDC();
    // Locked: the caller unlocks m_pd.hDevMode when done. Null without a device mode.
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;

    // The pages chosen, or -1 unless a range was (PD_PAGENUMS).
    int GetFromPage() const;
    int GetToPage() const;
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    // From the device mode with PD_USEDEVMODECOPIES, else from m_pd.
    int GetCopies() const;
};

// A DC of the printer that hDevNames names, with the settings of hDevMode (may be null). Null when
// hDevNames is null or names no printer.
HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);
