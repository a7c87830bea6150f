/*
 * Shows tips from a text file, one line at a time, in a dialog that paints the tip itself. The
 * constructor opens the file and reads the first tip, each press of the next button reads on from
 * the file's own position, and the destructor stores that position in the application's profile,
 * so a later run goes on from there. The startup choice lives in the same profile section. Without
 * an application object the dialog works but nothing is remembered.
 */
#include <ctrlkit/CTipDlg.h>

#include "CtrlkitModule.h"

#include <afx/CClientDC.h>
#include <afx/CFont.h>
#include <afx/afxdd.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/textcodec.h>
#include <platform/wcrt.h>

#include <cstring>
#include <cwctype>

namespace {

const wchar_t kSection[] = L"Tip";
const wchar_t kStartup[] = L"StartUp";
const wchar_t kFilePos[] = L"FilePos";
const wchar_t kTimeStamp[] = L"TimeStamp";

// Lines that begin so are comments or spacing, not tips.
bool IsSkipped(const char* line)
{
    return line[0] == ' ' || line[0] == '\t' || line[0] == ';' || line[0] == '\n' || line[0] == '\r' ||
           line[0] == '\0';
}

// The tips file's modification time (Linux keeps no creation time) as ctime text without its end.
CString TimeStampOf(const wchar_t* path)
{
    struct _stat64 status = {};
    CString stamp;
    if (_wstat64(path, &status) != 0)
        return stamp;
    const __time64_t modified = status.st_mtime;
    const wchar_t* text = _wctime64(&modified);
    if (!text)
        return stamp;
    stamp = text;
    stamp.TrimRight();
    return stamp;
}

// Draws a box of the tip area: window colour inside a sunken two-line edge.
void PaintBox(CDC& dc, const CRect& box)
{
    dc.FillSolidRect(&box, ctrlkitData.clrWindow);
    dc.Draw3dRect(&box, ctrlkitData.clrBtnShadow, ctrlkitData.clrBtnHilite);
    CRect inner = box;
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(&inner, ctrlkitData.clrWindow, ctrlkitData.clrBtnFace);
}

} // namespace

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
ON_BN_CLICKED(IDC_TIP_NEXTTIP, OnNextTip)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTipDlg::CTipDlg(const wchar_t* pszTipsFile, CWinApp* pApp)
    : CDialog(IDD_TIP, nullptr), m_bShowAtStartup(TRUE), m_pApp(pApp), m_pTipsFile(nullptr)
{
    // With nothing stored, the default of 1 lets the first run show tips.
    m_bShowAtStartup = m_pApp ? m_pApp->GetProfileInt(kSection, kStartup, 1) : TRUE;
    UINT position = m_pApp ? m_pApp->GetProfileInt(kSection, kFilePos, 0) : 0;

    m_pTipsFile = pszTipsFile ? _wfopen(pszTipsFile, L"rt") : nullptr;
    if (!m_pTipsFile) {
        // The message is a resource of the library, so its module state has to be in force; the
        // text then takes the tip's place.
        AFX_MANAGE_STATE(CtrlkitModuleState());
        m_strTipText.LoadString(IDS_TIP_FILE_ABSENT);
        return;
    }

    // A replaced tips file starts from its first tip.
    const CString stamp = TimeStampOf(pszTipsFile);
    // On a first run the stored stamp is empty, so it differs from a real one and is written here.
    if (m_pApp && stamp != m_pApp->GetProfileString(kSection, kTimeStamp, L"")) {
        m_pApp->WriteProfileString(kSection, kTimeStamp, stamp);
        position = 0;
    }

    if (std::fseek(m_pTipsFile, static_cast<long>(position), SEEK_SET) != 0) {
        AFX_MANAGE_STATE(CtrlkitModuleState());
        AfxMessageBox(IDS_TIP_FILE_CORRUPT);
        return;
    }
    GetNextTipString(m_strTipText);
}

CTipDlg::~CTipDlg()
{
    if (m_pTipsFile) {
        // The position is just past the tip last read: in a file "A\nB\n", closing on A stores 2
        // and the next run opens with B.
        if (m_pApp)
            m_pApp->WriteProfileInt(kSection, kFilePos, static_cast<int>(std::ftell(m_pTipsFile)));
        std::fclose(m_pTipsFile);
        m_pTipsFile = nullptr;
    }
}

void CTipDlg::GetNextTipString(CString& strNext)
{
    strNext.Empty();
    if (!m_pTipsFile)
        return;
    char line[1000];
    // One wrap-around at most: a file with no tip line ends with an empty tip instead of searching on.
    bool wrapped = false;
    for (;;) {
        if (!std::fgets(line, sizeof line, m_pTipsFile)) {
            if (wrapped)
                return;
            wrapped = true;
            // Seeking also clears the end-of-file mark, without which fgets would keep failing.
            if (std::fseek(m_pTipsFile, 0, SEEK_SET) != 0) {
                AFX_MANAGE_STATE(CtrlkitModuleState());
                AfxMessageBox(IDS_TIP_FILE_CORRUPT);
                return;
            }
            continue;
        }
        if (IsSkipped(line))
            continue;
        // For "Hi\r\n" the length is 4: the CR becomes the newline and the length 3, giving
        // "Hi\n".
        std::size_t length = std::strlen(line);
        // A CR before the line end (a file read as it is) is part of the line end, not of the tip.
        if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
            line[length - 2] = '\n';
            line[--length] = '\0';
        }
        strNext = platform::WideFromAnsi(std::string_view(line, length)).c_str();
        return;
    }
}

BOOL CTipDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pTipsFile) {
        if (CWnd* next = GetDlgItem(IDC_TIP_NEXTTIP))
            next->EnableWindow(FALSE);
    }
    return TRUE;
}

void CTipDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    int show = m_bShowAtStartup ? 1 : 0;
    DDX_Check(pDX, IDC_TIP_STARTUP, show);
    m_bShowAtStartup = show;
}

void CTipDlg::OnOK()
{
    // The base call comes first: it runs the data exchange that brings the check box into
    // m_bShowAtStartup. Leaving by Cancel stores nothing.
    CDialog::OnOK();
    if (m_pApp)
        m_pApp->WriteProfileInt(kSection, kStartup, m_bShowAtStartup);
}

void CTipDlg::OnNextTip()
{
    GetNextTipString(m_strTipText);
    Invalidate();
    UpdateWindow();
}

HBRUSH CTipDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTipDlg::OnPaint()
{
    // Made before the early return, because it validates the window; otherwise WM_PAINT would keep
    // coming.
    CPaintDC dc(this);
    // The frame control only supplies the rectangle to paint in.
    CWnd* frame = GetDlgItem(IDC_TIP_FRAME);
    if (!frame)
        return;
    CRect area;
    frame->GetWindowRect(&area);
    ScreenToClient(&area);

    // The header takes the top quarter: of an area 100 high it gets 0 to 25, and the body below
    // starts at 26.
    CRect header(area.left, area.top, area.right, area.top + area.Height() / 4);
    PaintBox(dc, header);
    CString didYouKnow;
    {
        AFX_MANAGE_STATE(CtrlkitModuleState());
        didYouKnow.LoadString(IDS_TIP_DIDYOUKNOW);
    }
    CFont headerFont;
    headerFont.CreateFont(-18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 204, OUT_STROKE_PRECIS, 2,
                          PROOF_QUALITY, 0x12, L"Times New Roman");
    CFont* oldFont = dc.SelectObject(&headerFont);
    const COLORREF oldBack = dc.SetBkColor(ctrlkitData.clrWindow);
    CRect headerText = header;
    headerText.DeflateRect(14, 2);
    dc.DrawText(didYouKnow, &headerText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);

    CRect body(area.left, header.bottom + 1, area.right, area.bottom);
    PaintBox(dc, body);
    CFont* dialogFont = GetFont();
    if (dialogFont)
        dc.SelectObject(dialogFont);
    CRect bodyText = body;
    bodyText.DeflateRect(14, 14);
    dc.DrawText(m_strTipText, &bodyText, DT_WORDBREAK | DT_LEFT | DT_TOP);

    // headerFont is destroyed before dc, and a font still selected into a DC must not be deleted,
    // so the old one goes back first.
    dc.SetBkColor(oldBack);
    dc.SelectObject(oldFont);
}

void ShowTipAtStartup(const wchar_t* pszTipsFile, CWinApp* pApp)
{
    AFX_MANAGE_STATE(CtrlkitModuleState());
    // The object is built even when nothing is shown, as its constructor is what reads the startup
    // setting.
    CTipDlg dialog(pszTipsFile, pApp);
    if (dialog.m_bShowAtStartup)
        dialog.DoModal();
}

void ShowTipOfTheDay(const wchar_t* pszTipsFile, CWinApp* pApp)
{
    AFX_MANAGE_STATE(CtrlkitModuleState());
    CTipDlg dialog(pszTipsFile, pApp);
    dialog.DoModal();
}
