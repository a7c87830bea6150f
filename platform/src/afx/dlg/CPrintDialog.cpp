// The print dialog object: PrintDlg with the framework's owner, and the parts of the choice read back
// from the device mode and device name blocks.
#include <afx/CPrintDialog.h>
#include <afx/CWinApp.h>

#include <platform/memory.h>

// Carries one PRINTDLG record to PrintDlg and back. DoModal shows the dialog, while GetDefaults
// asks for the default printer without showing one; either can leave the hDevNames and hDevMode
// blocks in the record. The names and the device contexts are then drawn from those blocks through
// NameOf and AfxCreateDC, so the names are empty and no DC can be made until the blocks are there.
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

namespace {

enum class NamePart
{
    driver,
    device,
    port
};

CString NameOf(HGLOBAL hDevNames, NamePart part)
{
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames));
    if (!names)
        return CString();
    // The offsets count characters from the start of the block, not bytes, hence the wchar_t
    // pointer below.
    const WORD offset = part == NamePart::driver   ? names->wDriverOffset
                        : part == NamePart::device ? names->wDeviceOffset
                                                   : names->wOutputOffset;
    // The text lies inside the block, so the string has to be built before the unlock.
    CString name(reinterpret_cast<const wchar_t*>(names) + offset);
    ::GlobalUnlock(hDevNames);
    return name;
}

} // namespace

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (!hDevNames)
        return nullptr;
    const CString driver = NameOf(hDevNames, NamePart::driver);
    const CString device = NameOf(hDevNames, NamePart::device);
    const CString port = NameOf(hDevNames, NamePart::port);
    // The device name is what identifies the printer; without it there is nothing to open.
    if (device.IsEmpty())
        return nullptr;
    // The mode is optional: with a null one CreateDC uses the device's default settings. The block
    // stays locked until the DC is made.
    const auto* mode = static_cast<const DEVMODE*>(hDevMode ? ::GlobalLock(hDevMode) : nullptr);
    HDC hDC = ::CreateDC(driver, device, port, mode);
    if (mode)
        ::GlobalUnlock(hDevMode);
    return hDC;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd{}
{
    m_pd.lStructSize = sizeof(PRINTDLG);
    m_pd.hInstance = AfxGetResourceHandle();
    // An information context is not offered: a set-up dialog returns no context at all, even if
    // the caller's flags ask for one, and a print dialog returns a full DC.
    m_pd.Flags = dwFlags & ~PD_RETURNIC;
    m_pd.Flags |= bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC;
    if (bPrintSetupOnly)
        m_pd.Flags &= ~PD_RETURNDC;
    // An unknown length until the caller says more.
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    HWND hWndTop = nullptr;
    m_pd.hwndOwner = CWnd::GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), &hWndTop);
    BOOL bResult = ::PrintDlg(&m_pd);
    if (hWndTop && ::IsWindow(hWndTop))
        ::EnableWindow(hWndTop, TRUE);
    return bResult ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    const DWORD flags = m_pd.Flags;
    // PD_RETURNDEFAULT makes PrintDlg answer without a dialog, and it requires hDevNames and
    // hDevMode to be null on entry. The DC is left out of the request and made below from the
    // returned blocks.
    m_pd.Flags = (flags & ~PD_RETURNDC) | PD_RETURNDEFAULT;
    BOOL bResult = ::PrintDlg(&m_pd);
    // The caller's flags come back even on failure, so that a later DoModal still shows the
    // dialog.
    m_pd.Flags = flags;
    // The default printer's DC comes only with its blocks.
    if (bResult && (flags & PD_RETURNDC) && !m_pd.hDC)
        m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return bResult;
}

HDC CPrintDialog::CreatePrinterDC()
{
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    // The block is returned locked, so the caller must call GlobalUnlock on hDevMode when done
    // with the pointer.
    return m_pd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::GetDriverName() const
{
    return NameOf(m_pd.hDevNames, NamePart::driver);
}

CString CPrintDialog::GetDeviceName() const
{
    return NameOf(m_pd.hDevNames, NamePart::device);
}

CString CPrintDialog::GetPortName() const
{
    return NameOf(m_pd.hDevNames, NamePart::port);
}

int CPrintDialog::GetFromPage() const
{
    // The page fields mean something only when the user chose a range; otherwise the answer is -1,
    // here and in GetToPage.
    return PrintRange() ? m_pd.nFromPage : -1;
}

int CPrintDialog::GetToPage() const
{
    return PrintRange() ? m_pd.nToPage : -1;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the count is kept in the device mode, and nCopies is only the fallback when
    // that block can't be locked.
    if (!(m_pd.Flags & PD_USEDEVMODECOPIES))
        return m_pd.nCopies;
    const auto* mode = static_cast<const DEVMODE*>(m_pd.hDevMode ? ::GlobalLock(m_pd.hDevMode) : nullptr);
    if (!mode)
        return m_pd.nCopies;
    // dmCopies is valid only when dmFields says so; a driver that does not set it counts as one
    // copy.
    const int copies = (mode->dmFields & DM_COPIES) ? mode->dmCopies : 1;
    ::GlobalUnlock(m_pd.hDevMode);
    return copies;
}
