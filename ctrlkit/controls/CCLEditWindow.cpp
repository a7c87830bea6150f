// The text edit window: creation with its document and the shared key table, the edit commands and
// their states, undo through the document's snapshots, the context menu, and printing with pagination
// on demand and optional word wrap.
#include <ctrlkit/CCLEditWindow.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/CUndoRedo.h>
#include <ctrlkit/ctrlkitres.h>

#include "../frame/CtrlkitModule.h"
#include "CCLEditDocument.h"

#include <afx/CDC.h>
#include <afx/CException.h>
#include <afx/CMenu.h>
#include <afx/COleDataObject.h>
#include <afx/CPrintInfo.h>
#include <afx/afxres.h>

#include <platform/accelerators.h>
#include <platform/clipboard.h>
#include <platform/gdidc.h>
#include <platform/gdiobjects.h>
#include <platform/gditext.h>
#include <platform/memory.h>
#include <platform/system.h>

#include <algorithm>
#include <cwctype>

IMPLEMENT_DYNCREATE(CCLEditWindow, CEdit)

// clang-format off
BEGIN_MESSAGE_MAP(CCLEditWindow, CEdit)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_CONTEXTMENU()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_CTRLKIT_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCutCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCutCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_CTRLKIT_EDIT_DELETE, OnUpdateAlways)
END_MESSAGE_MAP()
// clang-format on

HACCEL CCLEditWindow::m_hAccel = nullptr;
// Both statics are shared by the windows of this class: OnCreate loads the table and counts up,
// OnDestroy counts down and frees the table at zero.
int CCLEditWindow::m_nAccel = 0;

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

// value * to / from, rounded.
long Scaled(long value, int to, int from)
{
    // MulDiv keeps a 64-bit product and rounds to the nearest: 5 at 96 dpi becomes 31 at 600 dpi
    // (31.25). A zero or negative divisor leaves the value as it is.
    return from > 0 ? static_cast<long>(::MulDiv(value, to, from)) : value;
}

} // namespace

CCLEditWindow::CCLEditWindow() : m_rectMargins(0, 0, 0, 0), m_rectScreenMargins(0, 0, 0, 0) {}

CCLEditWindow::~CCLEditWindow()
{
    // A window destroyed without WM_DESTROY reaching it (never created) leaves nothing behind.
    delete m_pDocument;
    m_pDocument = nullptr;
    // m_hPrinterFontToDelete marks a font made by OnBeginPrinting; a font that came into
    // m_hPrinterFont another way is not deleted here or in OnEndPrinting.
    if (m_hPrinterFontToDelete && m_hPrinterFontToDelete == m_hPrinterFont)
        ::DeleteObject(m_hPrinterFontToDelete);
}

BOOL CCLEditWindow::PreCreateWindow(CREATESTRUCT& cs)
{
    // ES_AUTOHSCROLL also governs printing: while the window has it, PrintInsideRect cuts long
    // lines at the edge instead of wrapping them.
    cs.style |= WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    return CEdit::PreCreateWindow(cs);
}

int CCLEditWindow::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    auto* pDoc = static_cast<CCLEditDocument*>(RUNTIME_CLASS(CCLEditDocument)->CreateObject());
    if (!pDoc)
        return -1;
    m_pDocument = pDoc;
    pDoc->m_pWindow = this;
    SetFont(&ctrlkitData.fontVerdana);
    SetMargins(5, 5);
    SetLimitText(0x7FFFFFFE);

    // A null handle with a count above zero means that an earlier load failed, so a later window
    // tries again.
    if (m_nAccel == 0 || !m_hAccel) {
        // The resource lookup has to run under the kit module's state, which holds until the end
        // of this block.
        AFX_MANAGE_STATE(CtrlkitModuleState());
        m_hAccel =
            ::LoadAccelerators(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_CTRLKIT_EDIT_ACCEL), RT_ACCELERATOR),
                               MAKEINTRESOURCE(IDR_CTRLKIT_EDIT_ACCEL));
    }
    // Counted even when the load failed. m_bUsesAccel records it, so OnDestroy takes back one
    // count, and none for a window that failed earlier in OnCreate.
    ++m_nAccel;
    m_bUsesAccel = TRUE;
    return 0;
}

void CCLEditWindow::OnDestroy()
{
    // Only a window that counted itself gives its count back.
    if (m_bUsesAccel) {
        m_bUsesAccel = FALSE;
        if (--m_nAccel <= 0) {
            m_nAccel = 0;
            if (m_hAccel)
                ::DestroyAcceleratorTable(m_hAccel);
            m_hAccel = nullptr;
        }
    }
    // Cleared before the base call, so that a message arriving later finds no document and the
    // destructor's delete acts on null.
    delete m_pDocument;
    m_pDocument = nullptr;
    CEdit::OnDestroy();
}

void CCLEditWindow::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    ::ShowCaret(m_hWnd);
}

// ---- Keys -------------------------------------------------------------------------------------------

BOOL CCLEditWindow::PreTranslateMessage(MSG* pMsg)
{
    if (TranslateAccel(pMsg))
        return TRUE;
    return CEdit::PreTranslateMessage(pMsg);
}

BOOL CCLEditWindow::TranslateAccel(MSG* pMsg)
{
    // A matching key becomes a WM_COMMAND to this window, which the message map routes to the edit
    // handlers; PreTranslateMessage then returns TRUE so that the key is not dispatched as well.
    if (!pMsg || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hAccel)
        return FALSE;
    return ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg) != 0;
}

// ---- Document ---------------------------------------------------------------------------------------

BOOL CCLEditWindow::IsModified()
{
    return m_pDocument ? m_pDocument->IsModified() : FALSE;
}

void CCLEditWindow::SetModified(BOOL bModified)
{
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(bModified);
}

BOOL CCLEditWindow::CheckPoint(BOOL bNow)
{
    return m_pDocument && m_pDocument->GetUndo() ? m_pDocument->GetUndo()->CheckPoint(bNow) : FALSE;
}

BOOL CCLEditWindow::InitCheck()
{
    return m_pDocument && m_pDocument->GetUndo() ? m_pDocument->GetUndo()->Init() : FALSE;
}

void CCLEditWindow::ClearCheck()
{
    if (m_pDocument && m_pDocument->GetUndo())
        m_pDocument->GetUndo()->Clear();
}

// Toward the control, "a\nb\r\nc" becomes "a\r\nb\r\nc", because an edit control breaks lines at
// "\r\n"; a second pass changes nothing. The other way each "\r\n" turns into "\n" and a lone "\r"
// stays.
void CCLEditWindow::MofidyCaretReturn(CString& text, BOOL bToEdit)
{
    if (bToEdit) {
        // Only lone line feeds: a text that has "\r\n" already keeps it.
        CString out;
        for (int i = 0; i < text.GetLength(); ++i) {
            if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
                out += L'\r';
            out += text[i];
        }
        text = out;
    } else {
        text.Replace(L"\r\n", L"\n");
    }
}

// A non-null result has to be paired with UnlockBuffer, which asks for the handle again. The text
// must not change in between, because the control may then replace the block.
const wchar_t* CCLEditWindow::LockBuffer()
{
    HLOCAL h = GetHandle();
    return h ? static_cast<const wchar_t*>(::LocalLock(h)) : nullptr;
}

void CCLEditWindow::UnlockBuffer()
{
    if (HLOCAL h = GetHandle())
        ::LocalUnlock(h);
}

UINT CCLEditWindow::GetBufferLength()
{
    return static_cast<UINT>(GetWindowTextLength());
}

// ---- Editing ----------------------------------------------------------------------------------------

void CCLEditWindow::OnChange()
{
    // Text put back by undo, redo or loading is no new edit.
    if (!m_pDocument || m_pDocument->IsLoading())
        return;
    CheckPoint(FALSE);
    SetModified(TRUE);
}

void CCLEditWindow::OnEditUndo()
{
    // OnChange returns early while the document is loading text, so the modified flag is set here,
    // and just when the undo reports success.
    if (m_pDocument && m_pDocument->GetUndo() && m_pDocument->GetUndo()->Undo())
        SetModified(TRUE);
}

void CCLEditWindow::OnEditRedo()
{
    if (m_pDocument && m_pDocument->GetUndo() && m_pDocument->GetUndo()->Redo())
        SetModified(TRUE);
}

void CCLEditWindow::OnEditCut()
{
    // WM_CUT is carried out before SendMessage returns, so the checkpoint after it sees the text
    // without the cut part.
    SendMessage(WM_CUT);
    CheckPoint(FALSE);
    SetModified(TRUE);
}

void CCLEditWindow::OnEditCopy()
{
    SendMessage(WM_COPY);
}

void CCLEditWindow::OnEditPaste()
{
    SendMessage(WM_PASTE);
    CheckPoint(FALSE);
    SetModified(TRUE);
}

void CCLEditWindow::OnEditSelectAll()
{
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CCLEditWindow::OnEditDelete()
{
    // Plays a press and release of the Delete key, so the control removes the selection or else
    // the character after the caret. The release value has bits 30 and 31 set, as for a real
    // key-up.
    SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    SendMessage(WM_KEYUP, VK_DELETE, 0xC0000001);
}

void CCLEditWindow::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDocument && m_pDocument->GetUndo() && m_pDocument->GetUndo()->CanUndo());
}

void CCLEditWindow::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDocument && m_pDocument->GetUndo() && m_pDocument->GetUndo()->CanRedo());
}

void CCLEditWindow::OnUpdateEditCutCopy(CCmdUI* pCmdUI)
{
    int start = 0, end = 0;
    GetSel(start, end);
    pCmdUI->Enable(start != end);
}

void CCLEditWindow::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    COleDataObject data;
    // Windows also offers CF_TEXT for text stored as CF_UNICODETEXT, so this one test covers both.
    pCmdUI->Enable(data.AttachClipboard() && data.IsDataAvailable(CF_TEXT));
}

void CCLEditWindow::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CCLEditWindow::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!m_bContextMenu)
        return;
    // An ID of zero, or a menu that fails to load, falls through to the base class. A loaded menu
    // without a first popup shows nothing.
    if (m_nContextMenuID) {
        CMenu menu;
        if (menu.LoadMenu(m_nContextMenuID)) {
            if (CMenu* pPopup = menu.GetSubMenu(0)) {
                CWnd* pOwner = m_pContextMenuOwner ? m_pContextMenuOwner : this;
                pPopup->TrackPopupMenu(0, point.x, point.y, pOwner->GetSafeHwnd());
            }
            menu.DestroyMenu();
            return;
        }
    }
    CEdit::OnContextMenu(pWnd, point);
}

// ---- Printing ---------------------------------------------------------------------------------------

CString CCLEditWindow::PrintText()
{
    CString text;
    GetWindowText(text);
    return text;
}

void CCLEditWindow::OnBeginPrinting(CDC* pDC, CPrintInfo*)
{
    m_arrPageStarts.RemoveAll();
    // m_arrPageStarts[n] is the text position where page n + 1 begins. Page 1 starts at 0; OnPrint
    // appends the next start when a page ends before the text does.
    m_arrPageStarts.Add(0);
    if (!pDC)
        return;
    HDC screen = ::GetDC(nullptr);
    const int screenX = ::GetDeviceCaps(screen, LOGPIXELSX), screenY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const int printerX = pDC->GetDeviceCaps(LOGPIXELSX), printerY = pDC->GetDeviceCaps(LOGPIXELSY);

    if (!m_hPrinterFont) {
        HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        LOGFONT lf = {}, system = {};
        ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(system), &system);
        // The system font is a screen bitmap font and gets no scaled copy; m_hPrinterFont then
        // stays null and OnPrint keeps the font already selected in the printer DC.
        if (hFont && ::GetObject(hFont, sizeof(lf), &lf) &&
            ::_wcsicmp(lf.lfFaceName, system.lfFaceName) != 0) {
            // A negative lfHeight, which names the character height, keeps its sign: -13 at 96 dpi
            // becomes -81 at 600 dpi. An lfWidth of 0 stays 0, which leaves the width to the font
            // mapper.
            lf.lfHeight = Scaled(lf.lfHeight, printerY, screenY);
            lf.lfWidth = Scaled(lf.lfWidth, printerX, screenX);
            m_hPrinterFont = m_hPrinterFontToDelete = ::CreateFontIndirect(&lf);
        }
    }
    // The margins as set stay kept, so that rounding cannot drift them over print jobs.
    m_rectScreenMargins = m_rectMargins;
    m_rectMargins.left = Scaled(m_rectMargins.left, printerX, screenX);
    m_rectMargins.right = Scaled(m_rectMargins.right, printerX, screenX);
    m_rectMargins.top = Scaled(m_rectMargins.top, printerY, screenY);
    m_rectMargins.bottom = Scaled(m_rectMargins.bottom, printerY, screenY);
}

void CCLEditWindow::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_rectMargins = m_rectScreenMargins;
    m_arrPageStarts.RemoveAll();
    if (m_hPrinterFont && m_hPrinterFont == m_hPrinterFontToDelete)
        ::DeleteObject(m_hPrinterFont);
    m_hPrinterFont = m_hPrinterFontToDelete = nullptr;
}

void CCLEditWindow::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo)
        return;
    if (static_cast<UINT>(m_arrPageStarts.GetSize()) < pInfo->m_nCurPage && !PaginateTo(pDC, pInfo))
        pInfo->m_bContinuePrinting = FALSE;
}

// Finds page starts by running the missing pages through OnPrint with an empty clip region, so
// nothing appears. With the start of page 1 known and page 4 wanted, it lays out pages 1 to 3,
// which add the starts of 2, 3 and 4.
BOOL CCLEditWindow::PaginateTo(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || m_arrPageStarts.GetSize() == 0)
        return FALSE;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(0, 0, 0, 0);
    const CRect savedRect = pInfo->m_rectDraw;
    const UINT savedPage = pInfo->m_nCurPage;
    // From the last page whose start is known: its own start is known, so nothing asks for it again.
    UINT page = static_cast<UINT>(m_arrPageStarts.GetSize());
    while (page < savedPage) {
        pInfo->m_nCurPage = page;
        // The page number set above is within the known starts, so this call does not come back
        // into PaginateTo.
        OnPrepareDC(pDC, pInfo);
        // The full page, turned from device units into the units of the DC. The starts found here
        // fit the real printing when it uses the same rectangle.
        pInfo->m_rectDraw.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        pDC->DPtoLP(&pInfo->m_rectDraw);
        const INT_PTR known = m_arrPageStarts.GetSize();
        OnPrint(pDC, pInfo);
        if (m_arrPageStarts.GetSize() == known)
            break; // the text ended (or a page made no progress)
        ++page;
    }
    pDC->RestoreDC(saved);
    pInfo->m_rectDraw = savedRect;
    pInfo->m_nCurPage = savedPage;
    return static_cast<UINT>(m_arrPageStarts.GetSize()) >= savedPage;
}

void CCLEditWindow::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    const UINT page = pInfo->m_nCurPage;
    // Page 0, or a page whose start has not been found yet, throws; OnPrepareDC has to run first
    // for a page past the known ones.
    if (page < 1 || page > static_cast<UINT>(m_arrPageStarts.GetSize()))
        AfxThrowInvalidArgException();
    HGDIOBJ hOldFont = m_hPrinterFont ? ::SelectObject(pDC->m_hDC, m_hPrinterFont) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT start = m_arrPageStarts[page - 1];
    RECT rect = pInfo->m_rectDraw;
    rect.left += m_rectMargins.left;
    rect.top += m_rectMargins.top;
    rect.right -= m_rectMargins.right;
    rect.bottom -= m_rectMargins.bottom;
    const UINT length = GetBufferLength();
    const UINT stop = PrintInsideRect(pDC, rect, start, length);
    pDC->SetBkMode(oldMode);
    if (hOldFont)
        ::SelectObject(pDC->m_hDC, hOldFont);
    // A page that printed nothing ends the pages: the next one would start at the same place.
    if (page == static_cast<UINT>(m_arrPageStarts.GetSize()) && stop < length && stop > start) {
        // Reached for the last known page, not for a reprint of an earlier one, so a start is
        // recorded once. The maximum page number grows along with it.
        m_arrPageStarts.Add(stop);
        pInfo->SetMaxPage(static_cast<UINT>(m_arrPageStarts.GetSize()));
    }
}

// Returns how many characters from text[from], up to limit, fit in width. The first loop guesses
// by adding up single widths; the two loops at the end correct the guess against measured extents,
// so a close guess needs few measurements.
int CCLEditWindow::FitCount(CDC* pDC, const wchar_t* text, int from, int limit, int width, int tabWidth,
                            const int* widths, int average)
{
    int x = 0, n = 0;
    while (from + n < limit) {
        const wchar_t c = text[from + n];
        int next;
        // A tab moves to the next stop past x: with tabWidth 32, x = 50 gives 64 and x = 64 gives
        // 96.
        if (c == L'\t')
            next = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
        else
            next = x + (c < 256 ? widths[c] : average);
        if (next > width)
            break;
        x = next;
        ++n;
    }
    int tabs[1] = {tabWidth};
    auto extent = [&](int count) {
        return count <= 0 ? 0 : static_cast<int>(pDC->GetTabbedTextExtent(text + from, count, 1, tabs).cx);
    };
    while (n > 0 && extent(n) > width)
        --n;
    while (from + n < limit && extent(n + 1) <= width)
        ++n;
    return n;
}

// Lays out text from start until rect is full or end is reached, and returns the position where
// the next page goes on. rect.bottom comes back as the bottom of the last row. A start at or past
// the text's end, or a null DC, returns the text length.
UINT CCLEditWindow::PrintInsideRect(CDC* pDC, RECT& rect, UINT start, UINT end)
{
    const CString text = PrintText();
    const int length = text.GetLength();
    if (!pDC || static_cast<int>(start) >= length)
        return static_cast<UINT>(length);
    const int last = std::min(static_cast<int>(end), length);
    const wchar_t* s = text.GetString();

    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    // At least 1, because the row loops advance y by it and would not reach the bottom of the page
    // with zero.
    const int lineHeight = std::max<int>(tm.tmHeight + tm.tmExternalLeading, 1);
    int defaultTab[1] = {0};
    const int tabBase = static_cast<int>(pDC->GetTabbedTextExtent(L"\t", 1, 0, defaultTab).cx);
    // An m_nTabWidth of 32 keeps the default tab and 16 halves it: 400 * 16 / 32 = 200. The
    // fallback is eight average characters.
    int tabWidth = tabBase * m_nTabWidth / 32;
    if (tabWidth <= 0)
        tabWidth = std::max<int>(tm.tmAveCharWidth, 1) * 8;
    int widths[256] = {};
    pDC->GetCharWidth(0, 255, widths);

    const int saved = pDC->SaveDC();
    const int region = pDC->IntersectClipRect(&rect);
    // An empty clip region, as PaginateTo sets it, turns drawing off while the layout runs
    // unchanged, so both passes return the same position.
    const bool draw = region != NULLREGION && region != ERROR;
    const bool wrap = (GetStyle() & ES_AUTOHSCROLL) == 0;
    const int width = rect.right - rect.left;
    int tabs[1] = {tabWidth};

    int i = static_cast<int>(start);
    int y = rect.top;
    while (i < last && y + lineHeight <= rect.bottom) {
        int lineEnd = i;
        while (lineEnd < last && !IsLineBreak(s[lineEnd]))
            ++lineEnd;
        if (lineEnd == i) {
            y += lineHeight;
        } else if (!wrap) {
            // What fits and one more, clipped at the edge.
            const int n = std::min(
                FitCount(pDC, s, i, lineEnd, width, tabWidth, widths, tm.tmAveCharWidth) + 1, lineEnd - i);
            if (draw && pDC->RectVisible(CRect(rect.left, y, rect.right, y + lineHeight)))
                pDC->TabbedTextOut(rect.left, y, s + i, n, 1, tabs, rect.left);
            y += lineHeight;
        } else {
            int p = i;
            while (p < lineEnd) {
                if (y + lineHeight > rect.bottom)
                    break;
                // A row takes at least one character, however narrow the rectangle.
                int n = std::max(FitCount(pDC, s, p, lineEnd, width, tabWidth, widths, tm.tmAveCharWidth), 1);
                // The row would end inside the line, so it steps back to the last blank. For "one
                // two" with n = 5, k goes from 5 to 3: this row is "one" and the next begins at
                // "two". Without a blank to go back to, the word is cut at n.
                if (p + n < lineEnd) {
                    int k = p + n;
                    while (k > p && !IsBlank(s[k]))
                        --k;
                    if (k > p)
                        n = k - p;
                }
                if (draw && pDC->RectVisible(CRect(rect.left, y, rect.right, y + lineHeight)))
                    pDC->TabbedTextOut(rect.left, y, s + p, n, 1, tabs, rect.left);
                y += lineHeight;
                p += n;
                while (p < lineEnd && IsBlank(s[p]))
                    ++p;
            }
            if (p < lineEnd) {
                // The page is full in the middle of a paragraph; the next page goes on from here.
                i = p;
                break;
            }
        }
        // Passes one line break: a run of returns and at most one line feed. "\r\n" and "\r\r\n"
        // count once, while "\n\n" leaves an empty line for the next turn.
        i = lineEnd;
        while (i < last && s[i] == L'\r')
            ++i;
        if (i < last && s[i] == L'\n')
            ++i;
    }
    rect.bottom = y;
    pDC->RestoreDC(saved);
    return static_cast<UINT>(i);
}
