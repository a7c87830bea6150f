/*
 * A plain edit for property values that can also draw its text into a caller's DC. Enter commits
 * through the parent's UpdateData and Esc reverts, with the undo buffer emptied on focus to mark
 * where the edit began.
 */
#include <ctrlkit/CCLEditProperty.h>

#include <afx/CDC.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/input.h>

BEGIN_MESSAGE_MAP(CCLEditProperty, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CCLEditProperty::CCLEditProperty() = default;

CCLEditProperty::~CCLEditProperty() = default;

void CCLEditProperty::Draw(CDC* pDC, CRect& rect, LONG_PTR text, UINT format)
{
    const wchar_t* value = reinterpret_cast<const wchar_t*>(text);
    if (!value)
        return;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(ctrlkitData.clrWindowText);
    CRect r = rect;
    // Uses the live edit's margins, so drawn text lines up with edited text.
    if (m_hWnd) {
        const DWORD margins = GetMargins();
        r.left += LOWORD(margins);
        r.right -= HIWORD(margins);
    }
    pDC->DrawText(value, -1, &r, format);
}

BOOL CCLEditProperty::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        CWnd* parent = GetParent();
        if (pMsg->wParam == VK_RETURN && parent) {
            parent->UpdateData(TRUE);
            parent->UpdateData(FALSE);
        } else if (pMsg->wParam == VK_ESCAPE) {
            Undo();
            // Undoing is itself undoable in an edit control, so without this a second Esc would
            // bring the discarded text back.
            EmptyUndoBuffer();
            if (parent)
                parent->UpdateData(FALSE);
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CCLEditProperty::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    // Esc takes back only what was typed since the editor opened.
    EmptyUndoBuffer();
}
