// The application's printer: the device mode and device names it keeps for every print, the default
// printer taken when none is chosen, the print and print setup dialogs over them, and printer DCs.
#include <afx/CDC.h>
#include <afx/CPrintDialog.h>
#include <afx/CWinApp.h>

#include <platform/memory.h>

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

struct Names
{
    std::wstring driver, device, port;
    WORD wDefault = 0;
};

Names NamesOf(HGLOBAL hDevNames)
{
    Names names;
    if (const auto* locked = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames))) {
        const auto* text = reinterpret_cast<const wchar_t*>(locked);
        names.driver = text + locked->wDriverOffset;
        names.device = text + locked->wDeviceOffset;
        names.port = text + locked->wOutputOffset;
        names.wDefault = locked->wDefault;
        ::GlobalUnlock(hDevNames);
    }
    return names;
}

HGLOBAL StoreNames(const Names& names)
{
    const size_t head = sizeof(DEVNAMES) / sizeof(wchar_t);
    const size_t chars = head + names.driver.size() + names.device.size() + names.port.size() + 3;
    HGLOBAL block = ::GlobalAlloc(GHND, chars * sizeof(wchar_t));
    auto* locked = static_cast<DEVNAMES*>(::GlobalLock(block));
    if (!locked)
        return nullptr;
    auto* text = reinterpret_cast<wchar_t*>(locked);
    size_t at = head;
    auto put = [&](const std::wstring& part) {
        const WORD offset = static_cast<WORD>(at);
        std::wmemcpy(text + at, part.c_str(), part.size() + 1);
        at += part.size() + 1;
        return offset;
    };
    locked->wDriverOffset = put(names.driver);
    locked->wDeviceOffset = put(names.device);
    locked->wOutputOffset = put(names.port);
    locked->wDefault = names.wDefault;
    ::GlobalUnlock(block);
    return block;
}

// A port that is a PDF file, as the print dialog names the file chosen to print into.
bool IsOutputFile(const std::wstring& port)
{
    if (port.size() < 4)
        return false;
    std::wstring ending = port.substr(port.size() - 4);
    for (wchar_t& c : ending)
        c = static_cast<wchar_t>(std::towlower(c));
    return ending == L".pdf";
}

} // namespace

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld)
{
    if (bFreeOld) {
        if (m_hDevNames && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (!bForceDefaults && m_hDevNames) {
        // A printer removed since it was chosen gives way to the default one.
        const Names names = NamesOf(m_hDevNames);
        if (!names.device.empty() &&
            ::DeviceCapabilities(names.device.c_str(), nullptr, DC_SIZE, nullptr, nullptr) != -1)
            return;
    }
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (::PrintDlg(&pd))
        SelectPrinter(pd.hDevNames, pd.hDevMode);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (!m_hDevNames || !pPrintDlg)
        return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    UpdatePrinterSelection(FALSE);
    HDC hDC = AfxCreateDC(m_hDevNames, m_hDevMode);
    if (!hDC)
        return FALSE;
    if (!dc.Attach(hDC)) {
        ::DeleteDC(hDC);
        return FALSE;
    }
    return TRUE;
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    const INT_PTR nResponse = pPD->DoModal();
    // The dialog reuses or replaces the blocks it was lent; a cancelled one leaves them as they were.
    SelectPrinter(pPD->m_pd.hDevNames, pPD->m_pd.hDevMode);
    if (nResponse == IDOK && m_hDevNames) {
        // A file chosen to print into serves this print only: later ones ask for theirs rather than
        // write over it.
        Names names = NamesOf(m_hDevNames);
        if (IsOutputFile(names.port)) {
            names.port = L"FILE:";
            if (HGLOBAL hAsking = StoreNames(names)) {
                SelectPrinter(hAsking, m_hDevMode);
                pPD->m_pd.hDevNames = hAsking;
            }
        }
    }
    return nResponse == IDOK ? IDOK : IDCANCEL;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}
