// Dialogs as window objects: the framework's dialog procedure, modeless creation, the modal loop over a
// disabled owner, and the dialog manager's calls.
#include "../../dialogs/DialogScripts.h"

#include <afx/CDialog.h>
#include <afx/CWinApp.h>

#include <platform/resources.h>

#include <cstddef>
#include <cstring>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()
// clang-format on

namespace {

// The template and the module it comes from, searched through the resource chain so that a library's
// templates are found while its resource state is in force.
LPCDLGTEMPLATE FindDialogTemplate(LPCTSTR lpszTemplateName, HINSTANCE& hInst)
{
    hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (!hResource)
        return nullptr;
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    return hData ? static_cast<LPCDLGTEMPLATE>(::LockResource(hData)) : nullptr;
}

// A template that leaves its place at 0,0 (and does not ask for absolute or centred placement) is
// shown centred over its owner, as the user expects of a dialog.
bool WantsCentring(LPCDLGTEMPLATE lpTemplate)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(lpTemplate);
    WORD version = 0, signature = 0;
    memcpy(&version, bytes, sizeof version);
    memcpy(&signature, bytes + 2, sizeof signature);
    const bool extended = version == 1 && signature == 0xFFFF;
    DWORD style = 0;
    short x = 0, y = 0;
    memcpy(&style, bytes + (extended ? 12 : 0), sizeof style);
    memcpy(&x, bytes + (extended ? 18 : offsetof(DLGTEMPLATE, x)), sizeof x);
    memcpy(&y, bytes + (extended ? 20 : offsetof(DLGTEMPLATE, y)), sizeof y);
    return x == 0 && y == 0 && !(style & (DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE | WS_CHILD));
}

// Set by DoModal for the dialog being made, used when it is initialised (before OnInitDialog, which may
// place the dialog itself).
thread_local bool t_centreNextDialog = false;

} // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    if (pDlg && t_centreNextDialog) {
        t_centreNextDialog = false;
        pDlg->CenterWindow();
    }
    return pDlg ? pDlg->OnInitDialog() : TRUE;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::~CDialog() = default;

// ---- Creation ------------------------------------------------------------------------------------------

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (m_hWnd || !lpDialogTemplate)
        return FALSE;
    if (!hInst)
        hInst = AfxGetResourceHandle();
    m_bFocusFirst = FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateDialogIndirectParam(hInst, lpDialogTemplate, AfxGetSafeHwnd(pParentWnd), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hWnd) {
        // A dialog that was made and then failed (a control, or WM_INITDIALOG destroying it) is gone.
        if (m_hWnd && !::IsWindow(m_hWnd))
            Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (lpszTemplateName && IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = lpszTemplateName ? FindDialogTemplate(lpszTemplateName, hInst) : nullptr;
    if (!lpTemplate)
        return FALSE;
    return CreateIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The dialog procedure calls OnInitDialog; what it answers decides who places the focus.
    LRESULT lResult = Default();
    m_bFocusFirst = lResult != 0;
    return lResult;
}

BOOL CDialog::OnInitDialog()
{
    ExecuteDlgInit(m_lpszTemplateName);
    UpdateData(FALSE);
    return TRUE;
}

// ---- Modal -------------------------------------------------------------------------------------------

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    if (m_lpszTemplateName)
        lpTemplate = FindDialogTemplate(m_lpszTemplateName, hInst);
    if (!lpTemplate || m_hWnd)
        return -1;

    // The owner is disabled first, so that the dialog's activation does not bounce back to it.
    HWND hWndTop = nullptr;
    HWND hWndOwner = CWnd::GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), &hWndTop);
    BOOL bEnableOwner = FALSE;
    if (hWndOwner && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }

    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    // EndDialog from OnInitDialog ends the dialog before it is shown or looped.
    t_centreNextDialog = WantsCentring(lpTemplate);
    const BOOL created = CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndOwner), hInst);
    t_centreNextDialog = false;
    if (created && ContinueModal()) {
        DWORD dwFlags = (GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0;
        ShowWindow(SW_SHOWNORMAL);
        if (m_bFocusFirst) {
            if (HWND hWndFirst = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
                SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndFirst), TRUE);
        }
        UpdateWindow();
        // A test's script answers in place of a person; once its input is used up the loop ends.
        if (auto script = platform::dialogs::TakeDialogScript()) {
            script(m_hWnd);
            dwFlags |= MLF_ENDWHENEMPTY;
        }
        if (m_hWnd && ContinueModal())
            RunModalLoop(dwFlags);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);

    // Hidden, then the owner comes back and takes the activation before the dialog goes.
    BOOL bWasActive = m_hWnd && ::GetActiveWindow() == m_hWnd;
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (bEnableOwner && ::IsWindow(hWndOwner))
        ::EnableWindow(hWndOwner, TRUE);
    if (bWasActive && hWndOwner && ::IsWindow(hWndOwner))
        ::SetActiveWindow(hWndOwner);
    if (m_hWnd)
        DestroyWindow();
    if (hWndTop && ::IsWindow(hWndTop))
        ::EnableWindow(hWndTop, TRUE);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else if (m_hWnd)
        ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the exchange put the focus on the control at fault
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// ---- The dialog manager ----------------------------------------------------------------------------------

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only the keyboard needs the dialog manager; every other message is dispatched as usual.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

void CDialog::NextDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl && pWndCtrl->m_hWnd)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT nID)
{
    SendMessage(DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}
