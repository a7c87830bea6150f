// The print loop of views: the printer DC from the print dialog or the application's printer, the
// document started under the document's title, each page prepared and printed through the view's
// hooks, and the job ended (or thrown away when a page fails).
#include <afx/CDC.h>
#include <afx/CDocument.h>
#include <afx/CPrintDialog.h>
#include <afx/CPrintInfo.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/memory.h>
#include <platform/system.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The print-to command line's printer, when the program was started to print to one.
const CCommandLineInfo* PrintToCommand(CWinApp* pApp)
{
    const CCommandLineInfo* pCmd = pApp ? pApp->m_pCmdInfo : nullptr;
    if (pCmd && pCmd->m_nShellCommand == CCommandLineInfo::FilePrintTo && !pCmd->m_strPrinterName.IsEmpty())
        return pCmd;
    return nullptr;
}

bool ShellPrints(CWinApp* pApp)
{
    const CCommandLineInfo* pCmd = pApp ? pApp->m_pCmdInfo : nullptr;
    return pCmd && (pCmd->m_nShellCommand == CCommandLineInfo::FilePrint ||
                    pCmd->m_nShellCommand == CCommandLineInfo::FilePrintTo);
}

bool NamesAFile(const CString& port)
{
    std::wstring text(port);
    if (text.size() < 4)
        return false;
    std::wstring ending = text.substr(text.size() - 4);
    for (wchar_t& c : ending)
        c = static_cast<wchar_t>(std::towlower(c));
    return ending == L".pdf";
}

// A DC of the PDF printer on the paper and orientation of the application's printer, asking for its
// file when the document starts.
HDC PreviewDC(CWinApp* pApp, PRINTDLG& pd)
{
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    if (pApp && pApp->GetPrinterDeviceDefaults(&pd)) {
        if (const auto* chosen = static_cast<const DEVMODE*>(::GlobalLock(pd.hDevMode))) {
            mode = *chosen;
            ::GlobalUnlock(pd.hDevMode);
        }
    }
    std::wcsncpy(mode.dmDeviceName, L"PDF", CCHDEVICENAME - 1);
    // A paper of the printer's own is known to the PDF printer by its size only.
    if (mode.dmPaperSize >= DMPAPER_USER)
        mode.dmPaperSize = 0;
    mode.dmFields &= ~static_cast<DWORD>(DM_COPIES);
    return ::CreateDC(nullptr, L"PDF", L"FILE:", &mode);
}

} // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* pApp = AfxGetApp();
    CPrintDialog* pPD = pInfo->m_pPD;
    PRINTDLG& pd = pPD->m_pd;
    if (pd.hDC) {
        ::DeleteDC(pd.hDC);
        pd.hDC = nullptr;
    }
    if (pInfo->m_bPreview) {
        pd.hDC = PreviewDC(pApp, pd);
        return pd.hDC != nullptr;
    }
    if (pInfo->m_bDirect || ShellPrints(pApp)) {
        pInfo->m_bDirect = TRUE;
        if (const CCommandLineInfo* pCmd = PrintToCommand(pApp)) {
            pd.hDC = ::CreateDC(pCmd->m_strDriverName, pCmd->m_strPrinterName, pCmd->m_strPortName, nullptr);
        } else {
            if (!pApp || !pApp->GetPrinterDeviceDefaults(&pd))
                return FALSE;
            pPD->CreatePrinterDC();
        }
        return pd.hDC != nullptr;
    }

    // The dialog offers the pages the view said it has; a document of one page or of an unknown
    // length has no range to choose.
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    if (pd.nMaxPage == 0xFFFF || pd.nMinPage >= pd.nMaxPage)
        pd.Flags |= PD_NOPAGENUMS;
    else
        pd.Flags &= ~static_cast<DWORD>(PD_NOPAGENUMS);
    if (!pApp || pApp->DoPrintDialog(pPD) != IDOK)
        return FALSE;
    if (!pPD->PrintRange()) {
        pd.nFromPage = pd.nMinPage;
        pd.nToPage = pd.nMaxPage;
    }
    return pd.hDC != nullptr;
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* pMsg = GetCurrentMessage();
    if (pMsg && pMsg->message == WM_COMMAND && LOWORD(pMsg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    RunPrintJob(&printInfo);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo printInfo;
    printInfo.m_bPreview = TRUE;
    RunPrintJob(&printInfo);
}

void CView::RunPrintJob(CPrintInfo* pInfo)
{
    if (!OnPreparePrinting(pInfo) || !pInfo->m_pPD->m_pd.hDC)
        return;
    CDC dcPrint;
    dcPrint.Attach(pInfo->m_pPD->m_pd.hDC);
    pInfo->m_pPD->m_pd.hDC = nullptr; // the CDC deletes it
    dcPrint.m_bPrinting = TRUE;

    CWinApp* pApp = AfxGetApp();
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    if (title.IsEmpty() && pApp && pApp->m_pszAppName)
        title = pApp->m_pszAppName;
    CString output;
    if (const CCommandLineInfo* pCmd = PrintToCommand(pApp); pCmd && NamesAFile(pCmd->m_strPortName))
        output = pCmd->m_strPortName;
    DOCINFO docInfo{};
    docInfo.cbSize = sizeof docInfo;
    docInfo.lpszDocName = title;
    docInfo.lpszOutput = output.IsEmpty() ? nullptr : static_cast<LPCTSTR>(output);
    if (dcPrint.StartDoc(&docInfo) <= 0) {
        // The user who cancelled the file's name needs no telling.
        const bool cancelled = ::GetLastError() == ERROR_CANCELLED;
        dcPrint.AbortDoc();
        dcPrint.DeleteDC();
        if (!cancelled)
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }
    OnBeginPrinting(&dcPrint, pInfo);

    UINT nStartPage = pInfo->GetFromPage();
    UINT nEndPage = pInfo->GetToPage();
    if (nStartPage < pInfo->GetMinPage())
        nStartPage = pInfo->GetMinPage();
    if (nEndPage > pInfo->GetMaxPage())
        nEndPage = pInfo->GetMaxPage();
    bool failed = false;
    for (pInfo->m_nCurPage = nStartPage; pInfo->m_nCurPage <= nEndPage; ++pInfo->m_nCurPage) {
        OnPrepareDC(&dcPrint, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        if (dcPrint.StartPage() <= 0) {
            failed = true;
            break;
        }
        pInfo->m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&pInfo->m_rectDraw);
        OnPrint(&dcPrint, pInfo);
        if (dcPrint.EndPage() <= 0) {
            failed = true;
            break;
        }
    }
    if (failed)
        dcPrint.AbortDoc();
    else
        dcPrint.EndDoc();
    OnEndPrinting(&dcPrint, pInfo);
    dcPrint.DeleteDC();
}
