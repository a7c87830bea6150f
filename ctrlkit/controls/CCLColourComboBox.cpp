/*
 * Shows one colour as a swatch, with text if the style asks for it, and lets the user change it
 * through a popup palette or an edit opened over the text. Edit and palette report to the box by
 * WM_COMMAND, 1 to accept and 2 to cancel; the box hides them, takes over or drops the result, and
 * then sends its own code to its parent. Its state is m_clrCurrent plus the window text, which the
 * SetColour overloads update together. Painting, hit tests and the placing of the edit share the
 * area methods, so these must keep agreeing.
 */
#include <ctrlkit/CCLColourComboBox.h>

#include "CCLHover.h"

#include <afx/CBrush.h>
#include <afx/afxres.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/clipboard.h>
#include <platform/input.h>

namespace {
const UINT_PTR kHoverTimer = 1;
// SWP_NOACTIVATE leaves the activation alone, so the code that shows a window sets the focus
// itself.
const UINT kShowFlags = SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER;
// SWP_NOMOVE and SWP_NOSIZE make the zeros passed with these flags meaningless: a hidden window
// keeps its place and size.
const UINT kHideFlags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER;
} // namespace

// ---- The in-place edit ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCLColourEdit, CEdit)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCutCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCutCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

CCLColourEdit::CCLColourEdit() = default;

CCLColourEdit::~CCLColourEdit() = default;

int CCLColourEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetMargins(5, 5);
    return 0;
}

// Each opening ends here, since ShowHideEdit sets the focus last. Clearing m_bDone allows one new
// result, and emptying the undo buffer keeps an undo from reaching back into the previous session.
void CCLColourEdit::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    m_bDone = FALSE;
    EmptyUndoBuffer();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

// Losing the focus without Enter or Escape counts as a cancel. After either key m_bDone is already
// set, so the focus change caused by hiding the edit sends no second code.
void CCLColourEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    EmptyUndoBuffer();
    if (!m_bDone) {
        m_bDone = TRUE;
        // The flag is up just while the parent handles the cancel; ShowHideEdit reads it through
        // IsLosingFocus and then does not pull the focus back to the box.
        m_bLosingFocus = TRUE;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, 2, 0);
        m_bLosingFocus = FALSE;
    }
}

BOOL CCLColourEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // The release is swallowed as well as the press, so neither half of the keystroke reaches
        // the edit control.
        if (pMsg->message == WM_KEYUP)
            return TRUE;
        if (pMsg->message == WM_KEYDOWN && !m_bDone) {
            // This must be set before the message goes out: the parent hides the edit and takes
            // the focus while handling it, which runs OnKillFocus inside this call.
            m_bDone = TRUE;
            if (pMsg->wParam == VK_RETURN) {
                GetParent()->SendMessage(WM_COMMAND, 1, 0);
                EmptyUndoBuffer();
            } else {
                Undo();
                EmptyUndoBuffer();
                GetParent()->SendMessage(WM_COMMAND, 2, 0);
            }
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CCLColourEdit::Draw(CDC* pDC, const RECT& rect, const wchar_t* text)
{
    // The edit's own border and margins, so a painted text sits where the open edit shows it.
    CRect border(0, 0, 0, 0);
    ::AdjustWindowRectEx(&border, GetStyle(), FALSE, GetExStyle());
    // The empty rectangle has now grown to the border widths, negative at left and top. With (-2,
    // -2, 2, 2) and a left margin of 5, the text starts 2 + 5 = 7 pixels inside rect.
    const DWORD margins = GetMargins();
    CRect r(rect);
    r.left += -border.left + LOWORD(margins);
    r.top += -border.top;
    r.right -= border.right + HIWORD(margins);
    r.bottom -= border.bottom;
    // WM_GETFONT gives null when the edit uses the system font; the DC then keeps the font it has.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? pDC->SelectObject(font) : nullptr;
    pDC->DrawText(text ? text : L"", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CCLColourEdit::OnEditUndo()
{
    Undo();
}

void CCLColourEdit::OnEditCut()
{
    Cut();
}

void CCLColourEdit::OnEditCopy()
{
    Copy();
}

void CCLColourEdit::OnEditPaste()
{
    Paste();
}

void CCLColourEdit::OnEditSelectAll()
{
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CCLColourEdit::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

void CCLColourEdit::OnUpdateEditCutCopy(CCmdUI* pCmdUI)
{
    int start = 0, end = 0;
    // Without a selection both ends hold the caret position and are equal, so Cut and Copy are
    // disabled.
    GetSel(start, end);
    pCmdUI->Enable(start != end);
}

void CCLColourEdit::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // Windows converts between its text formats on request, so CF_TEXT also counts as available
    // when the clipboard holds Unicode text.
    pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

void CCLColourEdit::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---- The colour box ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCLColourComboBox, CCLDoubleBufferWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_COMMAND(1, OnOk)
ON_COMMAND(2, OnCancel)
END_MESSAGE_MAP()

CCLColourComboBox::CCLColourComboBox() = default;

CCLColourComboBox::~CCLColourComboBox() = default;

namespace {
// The text of a colour; none for the marker of several colours, which has no text form (as "#0" it
// would read back as black).
void BoxText(const CCLColourPlace& place, COLORREF clr, CString& text)
{
    if (clr == CCLColourComboBox::kMixed)
        text.Empty();
    else
        place.Colour2Text(clr, text);
}
} // namespace

// Takes any value, the kMixed marker included, which leaves the window text empty. Before the
// window exists just the colour is stored.
void CCLColourComboBox::SetColour(COLORREF clr)
{
    m_clrCurrent = clr;
    if (m_hWnd) {
        CString text;
        BoxText(m_Place, clr, text);
        SetWindowText(text);
        Invalidate(FALSE);
    }
}

// Takes typed text, and keeps the old colour and text if it can't be read. The text is trimmed in
// place and shown as typed: with the default colours " #ff " becomes blue and the box shows "#ff",
// not "Blue". Empty text over a single colour reads as 0, black.
void CCLColourComboBox::SetColour(CString& text)
{
    bool readable = false;
    const COLORREF a = m_Place.Text2Colour(text, readable);
    if (!readable)
        return;
    // An edit left empty over several colours changes none of them.
    if (text.IsEmpty() && m_clrCurrent == kMixed)
        return;
    // The colour must survive a trip to text and back. It doesn't if, say, a table gives two
    // colours the same name: the second one's name reads back as the first, and the input is
    // refused.
    CString back;
    m_Place.Colour2Text(a, back);
    const COLORREF b = m_Place.Text2Colour(back);
    if (a != b)
        return;
    m_clrCurrent = b;
    if (m_hWnd) {
        SetWindowText(text);
        Invalidate(FALSE);
    }
}

BOOL CCLColourComboBox::IsPlaceVisible() const
{
    // The window's own style bit is tested, not IsWindowVisible, which would also say no while a
    // parent is hidden.
    return m_Place.GetSafeHwnd() && (m_Place.GetStyle() & WS_VISIBLE) != 0;
}

BOOL CCLColourComboBox::IsEditVisible() const
{
    return m_Edit.GetSafeHwnd() && (m_Edit.GetStyle() & WS_VISIBLE) != 0;
}

BOOL CCLColourComboBox::PreCreateWindow(CREATESTRUCT& cs)
{
    // WS_CLIPCHILDREN keeps the box's painting off the open edit, which is its child.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CCLDoubleBufferWnd::PreCreateWindow(cs);
}

BOOL CCLColourComboBox::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCLDoubleBufferWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The framework's edit commands reach the edit while it is open.
    return IsEditVisible() && m_Edit.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCLColourComboBox::PreTranslateMessage(MSG* pMsg)
{
    // Keys meant for the edit or the palette can pass through here too, so the handle test leaves
    // those to their own windows.
    if (pMsg->hwnd == m_hWnd) {
        const WPARAM key = pMsg->wParam;
        // Enter opens the edit and Down the palette. Left, Up and Right do nothing but are
        // swallowed too, so that nothing further along, such as dialog navigation, acts on them.
        const bool arrowOrEnter =
            key == VK_RETURN || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
        if (pMsg->message == WM_KEYDOWN && arrowOrEnter) {
            if (key == VK_RETURN)
                ShowHideEdit(TRUE, TRUE);
            else if (key == VK_DOWN)
                ShowHidePlace(TRUE, TRUE);
            return TRUE;
        }
        if (pMsg->message == WM_KEYUP && arrowOrEnter)
            return TRUE;
    }
    return CCLDoubleBufferWnd::PreTranslateMessage(pMsg);
}

// ---- Areas ---------------------------------------------------------------------------------------------

void CCLColourComboBox::GetDropDownRect(CRect& rect) const
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    // The caller's rectangle is input and output: the whole box goes in, the button comes out.
    // With cxVScroll 17 and cxBorder2 2 the button is 15 wide, or (51 - 6) / 4 = 11 in the narrow
    // style.
    rect.DeflateRect(d.cxBorder2, d.cyBorder2);
    const int w =
        (m_nStyle & styleNarrowButton) ? (3 * d.cxVScroll - 3 * d.cxBorder2) / 4 : d.cxVScroll - d.cxBorder2;
    rect.left = rect.right - w;
}

void CCLColourComboBox::GetColorRect(CRect& rect) const
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    // The button is worked out from the untouched rectangle, because GetDropDownRect takes off the
    // border itself.
    CRect button = rect;
    GetDropDownRect(button);
    rect.DeflateRect(d.cxBorder2, d.cyBorder2);
    if (m_nStyle & styleText) {
        // With text the swatch is a small box at the left, centred in height. For a box of 100 by
        // 24, scroll sizes of 17 and borders of 2, h is 13, top is 2 + 7 / 2 = 5, and the swatch
        // spans (4, 5) to (17, 18).
        const int h = d.cyHScroll - 4;
        const int top = rect.top + (rect.Height() - h) / 2;
        rect.SetRect(rect.left + 2, top, rect.left + 2 + d.cxVScroll - 4, top + h);
    } else {
        rect.right = button.left - d.cxBorder;
    }
}

void CCLColourComboBox::GetTextRect(CRect& rect) const
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    CRect button = rect;
    GetDropDownRect(button);
    rect.DeflateRect(d.cxBorder2, d.cyBorder2);
    rect.left += d.cxVScroll + d.cxBorder;
    rect.right = button.left - d.cxBorder;
}

// Gives the strip, one menu font line plus borders high, that is centred in the text area. Draw
// and ShowHideEdit both use it, so opening the edit doesn't make the text jump.
CRect CCLColourComboBox::TextBand(const CRect& textRect)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    const int h = 2 * d.cyBorder2 + d.nMenuFontHeight;
    const int top = textRect.top + (textRect.Height() - h) / 2;
    return CRect(textRect.left, top, textRect.right, top + h);
}

// ---- Painting ------------------------------------------------------------------------------------------

void CCLColourComboBox::Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    // With value and extra both 0 the box paints itself. Otherwise value points to a COLORREF or,
    // if value is 0, extra points to text; such an item gets no button and no hot frame.
    const bool own = value == 0 && extra == 0;
    const BOOL enabled = m_hWnd ? IsWindowEnabled() : TRUE;
    const bool textMode = (m_nStyle & styleText) != 0;

    // A COLORREF is 32 bits wherever it comes from, so the mixed marker compares as itself.
    COLORREF colour = m_clrCurrent;
    CString text;
    if (value != 0) {
        colour = *reinterpret_cast<const COLORREF*>(value);
        if (textMode)
            BoxText(m_Place, colour, text);
    } else if (extra != 0) {
        text = reinterpret_cast<const wchar_t*>(extra);
        colour = m_Place.Text2Colour(text);
    } else if (textMode && m_hWnd) {
        GetWindowText(text);
    }

    COLORREF light, dark;
    // The hot box has a sunken outer frame, and light and dark are used again below the other way
    // round to raise the button. Otherwise both are the same colour and the frames look flat.
    if (own && enabled && m_bHot) {
        light = d.clrBtnHilite;
        dark = d.clrBtnShadow;
        pDC->Draw3dRect(&rect, dark, light);
    } else {
        light = dark = (m_nStyle & styleHiliteFrame) ? d.clrBtnHilite : d.clrBtnFace;
        pDC->Draw3dRect(&rect, light, dark);
    }

    if (own) {
        CRect inner = rect;
        inner.DeflateRect(d.cxBorder, d.cyBorder);
        pDC->Draw3dRect(&inner, d.clrBtnFace, d.clrBtnFace);
        CRect button = rect;
        GetDropDownRect(button);
        // The system's arrow button comes first, since the two frames after it paint over its own
        // edge to give the flat look.
        pDC->DrawFrameControl(&button, DFC_SCROLL, DFCS_SCROLLDOWN | (enabled ? 0 : DFCS_INACTIVE));
        pDC->Draw3dRect(&button, light, dark);
        button.DeflateRect(1, 1);
        pDC->Draw3dRect(&button, d.clrBtnFace, d.clrBtnFace);
    }

    CRect area = rect;
    GetColorRect(area);
    CBrush frame(d.clrWindowFrame);
    pDC->FrameRect(&area, &frame);
    area.DeflateRect(d.cxBorder, d.cyBorder);
    if (colour == kMixed)
        pDC->FillRect(&area, CDC::GetHalftoneBrush());
    else
        pDC->FillSolidRect(&area, colour);

    if (textMode) {
        CRect textRect = rect;
        GetTextRect(textRect);
        const CRect band = TextBand(textRect);
        const COLORREF oldText = pDC->SetTextColor(enabled ? d.clrWindowText : d.clrGrayText);
        const COLORREF oldBack = pDC->SetBkColor(d.clrWindow);
        if (m_Edit.GetSafeHwnd())
            m_Edit.Draw(pDC, band, text);
        else
            pDC->DrawText(text, -1, CRect(band), DT_SINGLELINE | DT_END_ELLIPSIS);
        pDC->SetBkColor(oldBack);
        pDC->SetTextColor(oldText);
    }
}

// ---- Behaviour -----------------------------------------------------------------------------------------

int CCLColourComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLDoubleBufferWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    // The palette sends its codes to the window set here while it is a popup.
    m_Place.SetPopupParent(this);
    if (!m_Place.Create(WS_POPUP | WS_DLGFRAME, CRect(0, 0, 0, 0), this, 0))
        return -1;
    if (!m_Edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 0))
        return -1;
    // The edit refers to the shared menu font without owning it, so the font must outlive the
    // edit.
    m_Edit.SetFont(const_cast<CFont*>(&d.fontMenu));
    m_Edit.SetMargins(static_cast<UINT>(d.cxBorder2), static_cast<UINT>(d.cxBorder2));
    return 0;
}

void CCLColourComboBox::OnDestroy()
{
    KillTimer(kHoverTimer);
    if (m_Edit.GetSafeHwnd())
        m_Edit.DestroyWindow();
    if (m_Place.GetSafeHwnd())
        m_Place.DestroyWindow();
    CCLDoubleBufferWnd::OnDestroy();
}

void CCLColourComboBox::OnMouseMove(UINT, CPoint)
{
    Default();
    // Setting a running timer again restarts its 40 ms, so a tick comes once the mouse pauses or
    // has left.
    if (IsWindowEnabled())
        SetTimer(kHoverTimer, 40);
}

void CCLColourComboBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CCLDoubleBufferWnd::OnTimer(nIDEvent);
        return;
    }
    ctrlkit_controls::HoverTick(*this, kHoverTimer, m_bHot, [this] { Invalidate(FALSE); });
}

void CCLColourComboBox::OnLButtonDown(UINT, CPoint point)
{
    Default();
    // A click on the box while something is open closes it without applying, and returns so that
    // the same click can't open it again.
    if (IsPlaceVisible()) {
        ShowHidePlace(FALSE, FALSE);
        return;
    }
    if (IsEditVisible()) {
        ShowHideEdit(FALSE, FALSE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    CRect button = client, colour = client, text = client;
    GetDropDownRect(button);
    GetColorRect(colour);
    GetTextRect(text);
    if (button.PtInRect(point) || colour.PtInRect(point))
        ShowHidePlace(TRUE, TRUE);
    else if ((m_nStyle & styleText) && text.PtInRect(point))
        ShowHideEdit(TRUE, TRUE);
}

// With bApply the colour moves along: from box to palette on showing, back on hiding. Without it a
// hidden palette's choice is dropped.
void CCLColourComboBox::ShowHidePlace(BOOL bShow, BOOL bApply)
{
    if (!m_Place.GetSafeHwnd())
        return;
    if (bShow) {
        if (bApply)
            m_Place.SetColour(m_clrCurrent);
        CRect place;
        m_Place.GetPlaceRect(place);
        ::AdjustWindowRectEx(&place, m_Place.GetStyle(), FALSE, m_Place.GetExStyle());
        CRect box;
        GetWindowRect(&box);
        // The client size has become a window size whose corner may be negative, so the offset is
        // a difference: from -3 to a box at 100 it is 103.
        place.OffsetRect(box.left - place.left, box.bottom - place.top);
        CRect desktop;
        CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
        if (place.right > desktop.right)
            place.OffsetRect(desktop.right - place.right, 0);
        else if (place.left < desktop.left)
            place.OffsetRect(desktop.left - place.left, 0);
        // The palette flips above the box if it doesn't fit below. With the box from 1000 to 1024,
        // a height of 150 and a desktop of 1080, the bottom 1174 moves by -174 to 1000.
        if (place.bottom > desktop.bottom)
            place.OffsetRect(0, box.top - place.bottom);
        m_Place.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), kShowFlags);
        m_Place.UpdateText();
        m_Place.SetFocus();
        // With the capture the palette also gets clicks outside itself, which is how such a click
        // can cancel it.
        m_Place.SetCapture();
    } else {
        if (bApply)
            SetColour(m_Place.GetColour());
        // Read before hiding, which may itself move the focus.
        const bool hadFocus = CWnd::GetFocus() == &m_Place;
        if (CWnd::GetCapture() == &m_Place)
            ::ReleaseCapture();
        m_Place.SetWindowPos(nullptr, 0, 0, 0, 0, kHideFlags);
        // Keys go back to the box rather than to a hidden window.
        if (hadFocus)
            SetFocus();
    }
}

void CCLColourComboBox::ShowHideEdit(BOOL bShow, BOOL bApply)
{
    if (!(m_nStyle & styleText) || !m_Edit.GetSafeHwnd())
        return;
    if (bShow) {
        if (bApply) {
            CString text;
            GetWindowText(text);
            m_Edit.SetWindowText(text);
        }
        CRect client;
        GetClientRect(&client);
        CRect text = client;
        GetTextRect(text);
        const CRect band = TextBand(text);
        m_Edit.SetWindowPos(nullptr, band.left, band.top, band.Width(), band.Height(), kShowFlags);
        m_Edit.SetFocus();
    } else {
        if (bApply) {
            CString text;
            m_Edit.GetWindowText(text);
            // If the text is refused, the box keeps its colour and the edit closes all the same.
            SetColour(text);
        }
        m_Edit.SetWindowPos(nullptr, 0, 0, 0, 0, kHideFlags);
        // A cancel because the user clicked elsewhere leaves the focus where the click put it.
        if (!m_Edit.IsLosingFocus())
            SetFocus();
    }
}

void CCLColourComboBox::OnOk()
{
    // The hot look is dropped first, then the result is stored, and the parent is told last, so it
    // can read the new colour while handling the message. A code of 0 means no message.
    m_bHot = FALSE;
    if (IsPlaceVisible())
        ShowHidePlace(FALSE, TRUE);
    if (IsEditVisible())
        ShowHideEdit(FALSE, TRUE);
    if ((m_nStyle & styleNotify) && m_nOkCode != 0)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, LOWORD(m_nOkCode), 0);
    Invalidate(FALSE);
}

// Nothing needs undoing: the box's colour and text were never touched, and the next opening copies
// them in afresh.
void CCLColourComboBox::OnCancel()
{
    m_bHot = FALSE;
    if (IsPlaceVisible())
        ShowHidePlace(FALSE, FALSE);
    if (IsEditVisible())
        ShowHideEdit(FALSE, FALSE);
    if ((m_nStyle & styleNotify) && m_nCancelCode != 0)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, LOWORD(m_nCancelCode), 0);
    Invalidate(FALSE);
}
