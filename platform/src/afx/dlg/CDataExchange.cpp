// One run of data exchange, UpdateData on any window, and the dialog initialisation data that fills list
// and combo boxes.
#include "../win/ThreadState.h"

#include <afx/CDataExchange.h>
#include <afx/CWnd.h>

#include <platform/ctlcombobox.h>
#include <platform/ctledit.h>
#include <platform/ctllistbox.h>
#include <platform/resources.h>
#include <platform/textcodec.h>

#include <cstdio>
#include <cstring>
#include <string_view>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // A run that failed goes no further: every routine after the failure does nothing.
    if (m_bFailed)
        return nullptr;
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!hWndCtrl) {
        // A routine for a control the window does not have is the program's mistake: the run stops.
        std::fprintf(stderr, "Data exchange: the window has no control %d.\n", nIDC);
        m_bFailed = TRUE;
        return nullptr;
    }
    m_idLastControl = static_cast<UINT>(nIDC);
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    if (hWndCtrl)
        m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    m_bFailed = TRUE;
    // Only a value the user typed has a control to go back to.
    if (!m_bSaveAndValidate || !m_hWndLastControl || !::IsWindow(m_hWndLastControl))
        return;
    // Through the dialog manager, so that the default button follows; plain windows just take the focus.
    ::SendMessage(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    if (::GetFocus() != m_hWndLastControl)
        ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl)
        ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    auto& st = platform::afx::CurrentThreadState();
    HWND hWndOldLockout = st.hWndLockoutNotify;
    st.hWndLockoutNotify = m_hWnd;
    DoDataExchange(&dx);
    st.hWndLockoutNotify = hWndOldLockout;
    return dx.m_bFailed ? FALSE : TRUE;
}

// ---- Dialog initialisation data ---------------------------------------------------------------------------
//
// Records of WORD control id, WORD message, DWORD length and that many bytes, ended by a zero id. The
// messages are the old list and combo box numbers (or the framework's own for combo boxes); the bytes are
// a string in the 8-bit code page.

namespace {

constexpr WORD kOldListAddString = 0x0401;
constexpr WORD kOldComboAddString = 0x0403;
constexpr WORD kFrameworkComboAddString = 0x1234;

BOOL RunDlgInit(HWND hWnd, const BYTE* data, size_t size)
{
    size_t at = 0;
    auto read16 = [&](size_t pos) { return static_cast<WORD>(data[pos] | (data[pos + 1] << 8)); };
    BOOL bSuccess = TRUE;
    while (at + 2 <= size) {
        WORD nIDC = read16(at);
        if (nIDC == 0)
            break;
        if (at + 8 > size)
            return FALSE;
        WORD nMsg = read16(at + 2);
        DWORD dwLen = read16(at + 4) | (static_cast<DWORD>(read16(at + 6)) << 16);
        at += 8;
        if (dwLen > size - at)
            return FALSE;
        std::string_view bytes(reinterpret_cast<const char*>(data + at), dwLen);
        at += dwLen;
        if (size_t zero = bytes.find('\0'); zero != std::string_view::npos)
            bytes = bytes.substr(0, zero);
        UINT message = 0;
        if (nMsg == kOldListAddString)
            message = LB_ADDSTRING;
        else if (nMsg == kOldComboAddString || nMsg == kFrameworkComboAddString)
            message = CB_ADDSTRING;
        else
            continue; // data for kinds of control this platform does not have
        std::wstring text = platform::WideFromAnsi(bytes);
        LRESULT r = ::SendDlgItemMessage(hWnd, nIDC, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (r == LB_ERR || r == LB_ERRSPACE)
            bSuccess = FALSE;
    }
    return bSuccess;
}

} // namespace

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    if (!lpszResourceName)
        return TRUE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
    HRSRC hResource = ::FindResource(hInst, lpszResourceName, RT_DLGINIT);
    if (!hResource)
        return TRUE;
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    const void* data = hData ? ::LockResource(hData) : nullptr;
    if (!data)
        return FALSE;
    return RunDlgInit(m_hWnd, static_cast<const BYTE*>(data), ::SizeofResource(hInst, hResource));
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource)
{
    if (!lpResource)
        return TRUE;
    // Without a size the records run to their ending zero.
    return RunDlgInit(m_hWnd, static_cast<const BYTE*>(lpResource), static_cast<size_t>(-1) / 2);
}
