/*
 * Lists the parameters of a bar in two columns, name and value, and edits one value at a time in
 * place with one of four child windows created along with the list. Selecting column 0 runs
 * UpdateData(FALSE), which loads the row's value into the editor its parameter asks for and shows
 * it. UpdateData(TRUE) reads the visible editor back, hides it and, if the value changed, records
 * the key and has the parent exchange its data. Scrolling, resizing, dragging the column edge and
 * changing the page or the bar save first, while the row still leads to the parameter that was
 * loaded. Rows find their parameters through m_Keys, which holds the keys in row order.
 */
#include <ctrlkit/CCLListProperty.h>

#include "../frame/CtrlkitModule.h"

#include <afx/CDataExchange.h>
#include <afx/CWinApp.h>
#include <afx/CWinThread.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/input.h>
#include <platform/wcrt.h>
#include <qkernel/QKVisualParameterBar.h>

#include <algorithm>
#include <charconv>

namespace {

const long kStyleRowHeader = 32;
const long kStyleMultiSel = 16;
const UINT kSwpShow = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;

// Shows a refused number: the library's text formatted with the bound.
template <class T> void Refuse(UINT id, T bound)
{
    CString format;
    {
        // The switched module state makes LoadString search the library's own resources. The
        // braces end the switch before the message box opens.
        AFX_MANAGE_STATE(CtrlkitModuleState());
        format.LoadString(id);
    }
    CString text;
    // The bound goes through a variable argument list, so its type must fit the conversion in the
    // text: callers pass a double with the DOUBLE texts and an int with the LONG ones.
    text.Format(format, bound);
    AfxMessageBox(text, MB_OK);
}

CString Utf8Digits(const char* first, const char* last)
{
    CString text;
    // The digits have no terminating null, so they are copied by range. Widening each char is
    // enough because to_chars writes plain ASCII.
    for (const char* p = first; p != last; ++p)
        text += static_cast<wchar_t>(*p);
    return text;
}

// The two text editors (plain and browse) load and save alike. Loading fails when the editor is missing or
// already showing, or the parameter has no text.
template <class ToText> BOOL LoadTextEditor(CWnd& editor, CString& loaded, ToText toText)
{
    // An editor that already shows may hold typing not yet saved, and loading again would
    // overwrite it.
    if (!editor.GetSafeHwnd() || editor.IsWindowVisible())
        return FALSE;
    CString text;
    if (!toText(text))
        return FALSE;
    editor.SetWindowText(text);
    loaded = text;
    return TRUE;
}

// Saving does nothing unless the editor shows; it hides it after the parameter has taken the text.
template <class FromText, class Hide>
BOOL SaveTextEditor(CWnd& editor, const CString& loaded, FromText fromText, Hide hide)
{
    if (!editor.GetSafeHwnd() || !editor.IsWindowVisible())
        return FALSE;
    CString text;
    editor.GetWindowText(text);
    // Untouched text is no edit, even where reading it back would give another number.
    const BOOL changed = text == loaded ? FALSE : fromText(text);
    // The editor closes even when the text was refused; the parameter then keeps its old value and
    // the typing is dropped.
    hide(editor);
    return changed;
}

// A truth value or a whole number, by the parameter's type.
void SetWhole(QKVisualParameter& param, LONG value)
{
    if (param.getType() == QKParameter::typeBool)
        param.setBool(value);
    else
        param.setLong(value);
}

// These leave the parameter untouched, and return FALSE, when it already holds the value.
BOOL SetWholeIfNew(QKVisualParameter& param, LONG value)
{
    if (param.getLong() == value)
        return FALSE;
    SetWhole(param, value);
    return TRUE;
}

BOOL SetDoubleIfNew(QKVisualParameter& param, double value)
{
    // NaN differs from itself, so a parameter holding NaN is set again and reported as changed.
    if (param.getDouble() == value)
        return FALSE;
    param.setDouble(value);
    return TRUE;
}

BOOL SetStringIfNew(QKVisualParameter& param, const CString& text)
{
    if (param.getString() == static_cast<const wchar_t*>(text))
        return FALSE;
    param.setString(static_cast<const wchar_t*>(text));
    return TRUE;
}

} // namespace

// IDOK leads to OnColourOk; OnCreate gives the colour box the same number as its notify code.
BEGIN_MESSAGE_MAP(CCLListProperty, CCLListControl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_CAPTURECHANGED()
ON_COMMAND(IDOK, OnColourOk)
END_MESSAGE_MAP()

CCLListProperty::CCLListProperty() : m_pParams(nullptr) {}

CCLListProperty::~CCLListProperty() = default;

CString CCLListProperty::FormatDouble(double value)
{
    // %g while it reads back exactly, else as many digits as it takes (17 always do).
    char buffer[64];
    // 0.1 returns at 6 digits. One third reads back wrong from 0.333333 and from 15 digits, and
    // returns at 16; 0.1 + 0.2 needs all 17. NaN never compares equal, so it too runs on to 17.
    for (int precision : {6, 15, 16, 17}) {
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        if (r.ec != std::errc())
            continue;
        const CString text = Utf8Digits(buffer, r.ptr);
        if (precision == 17 || _wtof(text) == value)
            return text;
    }
    // Reached only if every conversion failed. The longest result, 17 digits with sign, point and
    // a three-digit exponent, takes 24 characters of the 64.
    return CString(L"0");
}

// ---- Creation
// ----------------------------------------------------------------------------------------------

int CCLListProperty::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from here makes the creation of the window fail, so each step that fails ends
    // the method at once.
    if (CCLListControl::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    ModifyControlStyle(kStyleRowHeader, 0);
    InsertCol(-1, L"Name", 1, 63);
    InsertCol(-1, L"Value", 1, 63);
    // The editors start without WS_VISIBLE and with no size. Being visible is later the sign that
    // an edit is open: loading refuses a visible editor and saving ignores a hidden one.
    const CRect none(0, 0, 0, 0);
    // A colour picked in the palette is saved at once, like Enter in an edit.
    m_ColourBox.SetColourBoxStyle(m_ColourBox.GetColourBoxStyle() | CCLColourComboBox::styleNotify);
    m_ColourBox.SetNotifyCodeOk(IDOK);
    m_ColourBox.SetNotifyCodeCancel(0);
    if (!m_ColourBox.Create(WS_CHILD, none, this, 0))
        return -1;
    m_DropDownTree.GetList().ModifyControlStyle(kStyleMultiSel, 0);
    if (!m_DropDownTree.Create(WS_CHILD, none, this, 0))
        return -1;
    if (!m_EditBrowse.Create(WS_CHILD | ES_AUTOHSCROLL, none, this, 0))
        return -1;
    m_EditBrowse.SetFont(CFont::FromHandle(d.hfontGui));
    // With a margin below 2 the difference would be negative and turn into a huge UINT, so it
    // stops at 0.
    m_EditBrowse.SetMargins(static_cast<UINT>(std::max(0L, GetMarginX() - 2)),
                            static_cast<UINT>(std::max(0L, GetMarginX() - 2)));
    if (!m_EditProperty.Create(WS_CHILD | ES_AUTOHSCROLL, none, this, 0))
        return -1;
    m_EditProperty.SetFont(CFont::FromHandle(d.hfontGui));
    m_EditProperty.SetMargins(static_cast<UINT>(GetMarginX()), static_cast<UINT>(GetMarginX()));
    return 0;
}

void CCLListProperty::OnDestroy()
{
    // The clipping of the cursor is system-wide and would outlast the window. Clearing the flag
    // first keeps a later capture change from treating the drag as still running.
    if (m_bColDrag) {
        m_bColDrag = FALSE;
        ::ClipCursor(nullptr);
    }
    // OnCreate can stop part way, so some of these may have no window.
    for (CWnd* editor : {static_cast<CWnd*>(&m_ColourBox), static_cast<CWnd*>(&m_DropDownTree),
                         static_cast<CWnd*>(&m_EditBrowse), static_cast<CWnd*>(&m_EditProperty)})
        if (editor->GetSafeHwnd())
            editor->DestroyWindow();
    CCLListControl::OnDestroy();
}

// ---- The bar and its rows
// ----------------------------------------------------------------------------------

void CCLListProperty::SetParams(QKVisualParameterBar* pParams)
{
    // The open edit is saved while m_pParams still points to the old bar; after the switch its
    // text would go to the new one. The rows are not rebuilt here, so SetPage has to follow.
    UpdateData(TRUE);
    m_pParams = pParams;
}

void CCLListProperty::SetPage(long page)
{
    UpdateData(TRUE);
    if (m_pParams) {
        // Blank keys replace the old ones before the rows go, so a save that runs during the
        // deletion finds no parameter and writes nothing. The size is that of the whole bar; slots
        // a page leaves unused stay empty, and RowParam takes an empty key as no parameter.
        m_Keys.assign(static_cast<size_t>(m_pParams->getParameterCount()), std::wstring());
        DeleteAllRows();
        const BOOL all = m_pParams->isPropertyPage_All(page);
        size_t slot = 0;
        std::wstring key;
        QKVisualParameter param;
        for (bool more = m_pParams->tofirst(); more; more = m_pParams->tonext()) {
            // An entry that is skipped takes neither a row nor a slot, which keeps the two in
            // step. With parameters on pages 1, 2, 1 and page 1 shown alone, slots 0 and 1 get the
            // first and third keys and slot 2 stays empty.
            if (!m_pParams->get(key, param))
                continue;
            if (!all && param.getPage() != page)
                continue;
            InsertRow(-1, L"", 4, ctrlkitData.cyMenu);
            if (slot < m_Keys.size())
                m_Keys[slot++] = key;
        }
    } else {
        // Without a bar no row could be painted or edited.
        DeleteAllRows();
        m_Keys.clear();
    }
    Sel(-1, 0, 0);
    if (m_hWnd)
        Invalidate(FALSE);
}

QKVisualParameter& CCLListProperty::GetParam(std::wstring& key)
{
    // Callers without a bar all get a reference to this one object. It is reset on each such call,
    // so nothing written through an earlier reference is seen by the next caller.
    static QKVisualParameter none;
    if (!m_pParams) {
        none = QKVisualParameter();
        return none;
    }
    return m_pParams->getParameter(key);
}

std::wstring CCLListProperty::GetKey(long row) const
{
    // An empty key stands for a row out of range as well as for a slot the page did not use.
    if (row < 0 || static_cast<size_t>(row) >= m_Keys.size())
        return std::wstring();
    return m_Keys[static_cast<size_t>(row)];
}

std::wstring CCLListProperty::TakeChangedKey()
{
    // The swap empties the member, so a change is handed out once. If two saves come before the
    // call, the later key is the one returned.
    std::wstring key;
    key.swap(m_strChangedKey);
    return key;
}

QKVisualParameter* CCLListProperty::RowParam(long row)
{
    // The bar, the list and the keys can differ in length, for instance between SetParams and
    // SetPage, so the row must fit all three. The key is looked up on each call and no pointer is
    // kept across changes to the bar.
    if (!m_pParams || row < 0 || row >= m_pParams->getParameterCount() || row >= GetRowCount() ||
        static_cast<size_t>(row) >= m_Keys.size() || m_Keys[static_cast<size_t>(row)].empty())
        return nullptr;
    return m_pParams->findParameter(m_Keys[static_cast<size_t>(row)]);
}

// ---- Painting
// ----------------------------------------------------------------------------------------------

void CCLListProperty::OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR, UINT_PTR)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    QKVisualParameter* param = RowParam(row);
    if (!param)
        return;
    UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
    // Bit 1 is tested before bit 2, and neither means centred: a row style of 3 draws at the top,
    // a column style of 0 centres the text.
    const long rowStyle = GetRowStyle(row), colStyle = GetColStyle(col);
    format |= (rowStyle & 1) ? DT_TOP : (rowStyle & 2) ? DT_BOTTOM : DT_VCENTER;
    format |= (colStyle & 1) ? DT_LEFT : (colStyle & 2) ? DT_RIGHT : DT_CENTER;

    // The selection colours appear in the name column alone; the value is painted on the window
    // colour whether selected or not.
    if (col == 0) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->FillSolidRect(&rect, selected ? d.clrActiveCaption : d.clrWindow);
        pDC->SetTextColor(selected ? d.clrCaptionText : d.clrWindowText);
        CRect r = rect;
        r.DeflateRect(static_cast<int>(GetMarginX()), static_cast<int>(GetMarginY()));
        pDC->DrawText(param->getName().c_str(), -1, &r, format);
        return;
    }
    pDC->FillSolidRect(&rect, d.clrWindow);
    CString text;
    // Each editor paints the closed rows of its kind through Draw, without being shown. The data
    // goes in as an address cast to LONG_PTR, of the characters, the item or the colour, so these
    // locals have to live until Draw returns.
    switch (param->getEditor()) {
    // Painted like an edit field, but GetAndShow has no case for editorText, so such a row cannot
    // be opened.
    case QKVisualParameter::editorText:
    case QKVisualParameter::editorEdit:
        if (Param2String(*param, text))
            m_EditProperty.Draw(pDC, rect, reinterpret_cast<LONG_PTR>(static_cast<const wchar_t*>(text)),
                                format);
        break;
    case QKVisualParameter::editorChoice: {
        long k = -1;
        if (Param2List(*param, text, k)) {
            CTRLKIT_LISTREEITEM item;
            item.text = static_cast<const wchar_t*>(text);
            item.level = 0;
            item.image = -1;
            m_DropDownTree.Draw(pDC, rect, reinterpret_cast<LONG_PTR>(&item), format);
        }
        break;
    }
    case QKVisualParameter::editorBrowse:
        if (Param2String(*param, text))
            m_EditBrowse.Draw(pDC, rect, reinterpret_cast<LONG_PTR>(static_cast<const wchar_t*>(text)),
                              format);
        break;
    case QKVisualParameter::editorColour: {
        LONG value = 0;
        if (Param2Long(*param, value)) {
            COLORREF colour = static_cast<COLORREF>(value);
            m_ColourBox.Draw(pDC, rect, reinterpret_cast<LONG_PTR>(&colour), format);
        }
        break;
    }
    default:
        break;
    }
}

// ---- Selection and data exchange
// ---------------------------------------------------------------------------

void CCLListProperty::OnSelItem(long row, long col, BOOL selected)
{
    // Leaving a cell saves the edit. Selecting a value cell is passed on to column 0 of the same
    // row, the column whose selection opens the editor.
    if (!selected)
        UpdateData(TRUE);
    else if (col == 0)
        UpdateData(FALSE);
    else
        Sel(row, 0, 0);
}

void CCLListProperty::OnDeleteRow(long)
{
    // The open edit is that of the current row, and it is saved whichever row is being deleted.
    UpdateData(TRUE);
}

void CCLListProperty::DoDataExchange(CDataExchange* pDX)
{
    // FALSE asks for data to be moved into the controls, which here means opening the editor of
    // the current row. An editor already open is left alone, since its loader refuses it.
    if (!pDX->m_bSaveAndValidate) {
        GetAndShow(GetCurRow());
        return;
    }
    // A message box of a refused number runs a loop of its own; nothing saves twice meanwhile.
    if (m_bSaving)
        return;
    m_bSaving = TRUE;
    // The row is read once, before the save moves the focus or shows a message box, so the key
    // recorded below belongs to the row that was saved.
    const long row = GetCurRow();
    const BOOL changed = SetAndHide(row);
    m_bSaving = FALSE;
    if (changed) {
        // The key is in place before the parent exchanges its data, so the parent can fetch it
        // there with TakeChangedKey. By then m_bSaving is clear and the editor hidden, so another
        // save started by the parent finds nothing to write.
        m_strChangedKey = GetKey(row);
        if (CWnd* parent = GetParent())
            parent->UpdateData(TRUE);
    }
}

BOOL CCLListProperty::GetAndShow(long row)
{
    QKVisualParameter* param = RowParam(row);
    if (!param)
        return FALSE;
    switch (param->getEditor()) {
    case QKVisualParameter::editorEdit:
        return Param2EditPr(*param, row);
    case QKVisualParameter::editorChoice:
        return Param2DDList(*param, row);
    case QKVisualParameter::editorBrowse:
        return Param2EditBr(*param, row);
    case QKVisualParameter::editorColour:
        return Param2ClrBox(*param, row);
    default:
        return FALSE;
    }
}

BOOL CCLListProperty::SetAndHide(long row)
{
    QKVisualParameter* param = RowParam(row);
    if (!param)
        return FALSE;
    BOOL changed = FALSE;
    switch (param->getEditor()) {
    case QKVisualParameter::editorEdit:
        changed = EditPr2Param(*param);
        break;
    case QKVisualParameter::editorChoice:
        changed = DDList2Param(*param);
        break;
    case QKVisualParameter::editorBrowse:
        changed = EditBr2Param(*param);
        break;
    case QKVisualParameter::editorColour:
        changed = ClrBox2Param(*param);
        break;
    default:
        return FALSE;
    }
    // A hidden editor should not keep the keyboard focus, so it goes to the main window. This step
    // does not depend on a change: it runs for each row with one of the four editors, even if the
    // editor was not open.
    if (CWinThread* thread = AfxGetThread())
        if (CWnd* main = thread->m_pMainWnd; main && main->GetSafeHwnd())
            main->SetFocus();
    // Repaints the value in the place the editor covered.
    if (m_hWnd)
        Invalidate(FALSE);
    return changed;
}

// ---- Editors
// -----------------------------------------------------------------------------------------------

CRect CCLListProperty::ValueRect(long row) const
{
    CRect rect;
    GetItemRect(row, 1, rect);
    // A rectangle of 100 by 20 becomes 99 by 19. An empty one is left alone, as trimming could
    // give it a negative size.
    if (!rect.IsRectEmpty()) {
        rect.right -= 1;
        rect.bottom -= 1;
    }
    return rect;
}

void CCLListProperty::ShowEditor(CWnd& editor, const CRect& rect, BOOL enable, BOOL focus)
{
    // A parameter that is not enabled still shows its value in the editor, greyed. The state is
    // set before the focus because a disabled window cannot take it.
    editor.EnableWindow(enable);
    editor.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kSwpShow);
    if (focus)
        editor.SetFocus();
}

void CCLListProperty::HideEditor(CWnd& editor)
{
    // The window is kept and used again for the next row that needs this kind of editor.
    editor.ShowWindow(SW_HIDE);
}

BOOL CCLListProperty::Param2EditPr(QKVisualParameter& param, long row)
{
    if (!LoadTextEditor(m_EditProperty, m_strLoadedText,
                        [&](CString& text) { return Param2String(param, text); }))
        return FALSE;
    CRect rect = ValueRect(row);
    rect.DeflateRect(0, static_cast<int>(GetMarginY()));
    ShowEditor(m_EditProperty, rect, param.isEnable(), TRUE);
    return TRUE;
}

BOOL CCLListProperty::Param2EditBr(QKVisualParameter& param, long row)
{
    // Both text editors remember their loaded text in m_strLoadedText, which works only while no
    // more than one of them is open.
    if (!LoadTextEditor(m_EditBrowse, m_strLoadedText,
                        [&](CString& text) { return Param2String(param, text); }))
        return FALSE;
    ShowEditor(m_EditBrowse, ValueRect(row), param.isEnable(), TRUE);
    return TRUE;
}

BOOL CCLListProperty::Param2ClrBox(QKVisualParameter& param, long row)
{
    if (!m_ColourBox.GetSafeHwnd() || m_ColourBox.IsWindowVisible())
        return FALSE;
    LONG value = 0;
    if (!Param2Long(param, value))
        return FALSE;
    // Kept so that ClrBox2Param can tell a newly picked colour from the one shown at the start.
    m_clrLoaded = static_cast<COLORREF>(value);
    m_ColourBox.SetColour(m_clrLoaded);
    ShowEditor(m_ColourBox, ValueRect(row), param.isEnable(), FALSE);
    return TRUE;
}

BOOL CCLListProperty::Param2DDList(QKVisualParameter& param, long row)
{
    if (!m_DropDownTree.GetSafeHwnd() || m_DropDownTree.IsWindowVisible())
        return FALSE;
    CString item;
    long k = -1;
    if (!Param2List(param, item, k))
        return FALSE;
    m_DropDownTree.DeleteAllItems();
    if (const QKParameterList* choices = param.getChoices()) {
        // The choices are a flat list of label, value, label, value. With 5 entries the loop adds
        // the labels at 0 and 2; the label at 4 has no value after it and is left out.
        for (long i = 0; i + 1 < choices->getCount(); i += 2) {
            CString text;
            Param2String(*choices->getAt(i), text);
            // A label that cannot be turned into text is still added, as an empty item, because
            // item n must stand for pair n when the choice is saved.
            m_DropDownTree.AddItem(text, 0, -1, GetRowStyle(row), GetColStyle(1));
        }
    }
    m_DropDownTree.Sel(k, 0);
    // This is -1 when the value is not among the choices. Closing the list without picking
    // anything then compares equal, and the parameter keeps that value.
    m_nLoadedChoice = k;
    ShowEditor(m_DropDownTree, ValueRect(row), param.isEnable(), FALSE);
    return TRUE;
}

BOOL CCLListProperty::EditPr2Param(QKVisualParameter& param)
{
    return SaveTextEditor(
        m_EditProperty, m_strLoadedText, [&](const CString& text) { return String2Param(text, param); },
        [this](CWnd& editor) { HideEditor(editor); });
}

BOOL CCLListProperty::EditBr2Param(QKVisualParameter& param)
{
    return SaveTextEditor(
        m_EditBrowse, m_strLoadedText, [&](const CString& text) { return String2Param(text, param); },
        [this](CWnd& editor) { HideEditor(editor); });
}

BOOL CCLListProperty::ClrBox2Param(QKVisualParameter& param)
{
    if (!m_ColourBox.GetSafeHwnd() || !m_ColourBox.IsWindowVisible())
        return FALSE;
    const COLORREF colour = m_ColourBox.GetColour();
    // The colour loaded is compared first, so opening and closing the box writes nothing.
    const BOOL changed = colour == m_clrLoaded ? FALSE : Long2Param(static_cast<LONG>(colour), param);
    HideEditor(m_ColourBox);
    return changed;
}

BOOL CCLListProperty::DDList2Param(QKVisualParameter& param)
{
    if (!m_DropDownTree.GetSafeHwnd() || !m_DropDownTree.IsWindowVisible())
        return FALSE;
    const long k = m_DropDownTree.GetCurRow();
    CString item;
    if (k >= 0 && k < m_DropDownTree.GetList().GetItemCount())
        item = m_DropDownTree.GetString(k);
    const BOOL changed = k == m_nLoadedChoice ? FALSE : List2Param(item, k, param);
    // Emptied only after the current row and its text have been read.
    m_DropDownTree.DeleteAllItems();
    HideEditor(m_DropDownTree);
    return changed;
}

// ---- Conversions
// -------------------------------------------------------------------------------------------

BOOL CCLListProperty::Param2String(const QKParameter& param, CString& text)
{
    switch (param.getType()) {
    case QKParameter::typeBool:
        text = param.getLong() ? L"True" : L"False";
        return TRUE;
    case QKParameter::typeLong:
        text.Format(L"%d", static_cast<int>(param.getLong()));
        return TRUE;
    case QKParameter::typeDouble:
        text = FormatDouble(param.getDouble());
        return TRUE;
    case QKParameter::typeString:
        text = param.getString().c_str();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CCLListProperty::Param2Long(const QKParameter& param, LONG& value)
{
    if (param.getType() == QKParameter::typeBool || param.getType() == QKParameter::typeLong) {
        value = param.getLong();
        return TRUE;
    }
    // Doubles and strings are refused, so a colour row of such a type neither paints a colour nor
    // opens the box. The output is zero on failure.
    value = 0;
    return FALSE;
}

BOOL CCLListProperty::Param2Double(const QKParameter& param, double& value)
{
    if (param.getType() == QKParameter::typeDouble) {
        value = param.getDouble();
        return TRUE;
    }
    value = 0;
    return FALSE;
}

BOOL CCLListProperty::String2Param(const CString& text, QKVisualParameter& param)
{
    // This relies on the numbering of the types: those above typeString are not written from text,
    // and what is neither double nor string below is handled as a whole number.
    if (!param.isEnable() || param.getType() > QKParameter::typeString)
        return FALSE;
    const long type = param.getType();
    if (type == QKParameter::typeDouble) {
        // Text that starts with no number reads as 0, which then has to pass the limits like any
        // other value.
        const double value = _wtof(text);
        // Tested before the limits, so a value that already lay outside them can be confirmed
        // without a message.
        if (value == param.getDouble())
            return FALSE;
        // Either limit may be absent or not a number, and then does not apply. Limits are
        // inclusive and nothing is clamped: with 1 and 10, an entry of 10 is stored, while 10.5
        // shows a message naming 10 and the old value stays.
        if (const QKParameter* min = param.getMin(); min && min->isNumber() && value < min->getNumber()) {
            Refuse(IDS_CTRLKIT_MORE_DOUBLE, min->getNumber());
            return FALSE;
        }
        if (const QKParameter* max = param.getMax(); max && max->isNumber() && value > max->getNumber()) {
            Refuse(IDS_CTRLKIT_LESS_DOUBLE, max->getNumber());
            return FALSE;
        }
        param.setDouble(value);
        return TRUE;
    }
    if (type == QKParameter::typeString) {
        return SetStringIfNew(param, text);
    }
    // Truth values and whole numbers; the platform's reading clamps what overflows.
    LONG value;
    // These are the exact words Param2String writes, case included. Other text for a truth value
    // is read as a number, so 1 counts as true and text without leading digits as 0.
    if (type == QKParameter::typeBool && text == L"True")
        value = 1;
    else if (type == QKParameter::typeBool && text == L"False")
        value = 0;
    else
        value = static_cast<LONG>(_wtoi(text));
    if (value == param.getLong())
        return FALSE;
    if (const QKParameter* min = param.getMin(); min && min->isNumber() && value < min->getNumber()) {
        Refuse(IDS_CTRLKIT_MORE_LONG, static_cast<int>(min->getNumber()));
        return FALSE;
    }
    if (const QKParameter* max = param.getMax(); max && max->isNumber() && value > max->getNumber()) {
        Refuse(IDS_CTRLKIT_LESS_LONG, static_cast<int>(max->getNumber()));
        return FALSE;
    }
    SetWhole(param, value);
    return TRUE;
}

BOOL CCLListProperty::Long2Param(LONG value, QKVisualParameter& param)
{
    // The minimum and maximum are not consulted here, nor in Double2Param or List2Param;
    // String2Param is the conversion that tests them.
    if (!param.isEnable() || param.getType() > QKParameter::typeString)
        return FALSE;
    switch (param.getType()) {
    case QKParameter::typeDouble:
        return SetDoubleIfNew(param, static_cast<double>(value));
    case QKParameter::typeString: {
        CString text;
        text.Format(L"%d", static_cast<int>(value));
        return SetStringIfNew(param, text);
    }
    default:
        return SetWholeIfNew(param, value);
    }
}

BOOL CCLListProperty::Double2Param(double value, QKVisualParameter& param)
{
    if (!param.isEnable() || param.getType() > QKParameter::typeString)
        return FALSE;
    switch (param.getType()) {
    case QKParameter::typeDouble:
        return SetDoubleIfNew(param, value);
    case QKParameter::typeString: {
        CString text;
        // This form has six decimals, so 0.5 is stored as 0.500000, where FormatDouble would give
        // 0.5.
        text.Format(L"%lf", value);
        return SetStringIfNew(param, text);
    }
    default: {
        // Truncated, kept inside the 32-bit range rather than left to an undefined conversion.
        const double clamped = std::clamp(value, -2147483648.0, 2147483647.0);
        // 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647. NaN is the one value that differs
        // from itself; clamping does not remove it, so it is turned into 0 here.
        const LONG whole = value != value ? 0 : static_cast<LONG>(clamped);
        return SetWholeIfNew(param, whole);
    }
    }
}

BOOL CCLListProperty::Param2List(const QKVisualParameter& param, CString& item, long& k)
{
    // FALSE means that the parameter has no list of choices; whether the value was found in the
    // list is told by k alone.
    k = -1;
    const QKParameterList* choices = param.getChoices();
    if (!choices)
        return FALSE;
    item.Empty();
    for (long i = 1; i < choices->getCount(); i += 2) {
        const QKParameter* value = choices->getAt(i);
        // The comparisons below read both sides as the parameter's type, so a choice of another
        // type is passed over.
        if (!value || value->getType() != param.getType())
            continue;
        bool equal = false;
        switch (param.getType()) {
        case QKParameter::typeBool:
        case QKParameter::typeLong:
            equal = value->getLong() == param.getLong();
            break;
        case QKParameter::typeDouble:
            equal = value->getDouble() == param.getDouble();
            break;
        case QKParameter::typeString:
            equal = value->getString() == param.getString();
            break;
        default:
            break;
        }
        if (equal) {
            // Values sit at odd positions with their labels just before them: a match at i = 3
            // gives item 1, whose label is entry 2. The first of several equal values wins.
            k = (i - 1) / 2;
            // Labels of any type, shown the way the open editor shows them.
            if (!Param2String(*choices->getAt(i - 1), item))
                item.Empty();
            return TRUE;
        }
    }
    // No choice has this value. The row is painted with empty text, and the list opens with item
    // -1 selected.
    return TRUE;
}

BOOL CCLListProperty::List2Param(const CString&, long k, QKVisualParameter& param)
{
    // A negative k means that no item is selected, and the parameter stays as it is.
    if (k < 0 || !param.isEnable() || param.getType() > QKParameter::typeString)
        return FALSE;
    const QKParameterList* choices = param.getChoices();
    if (!choices)
        return FALSE;
    // The reverse of the position taken in Param2List: item 1 has its value at entry 3. The item's
    // text plays no part, so equal labels can stand for different values.
    const QKParameter* value = choices->getAt(2 * k + 1);
    if (!value)
        return FALSE;
    switch (param.getType()) {
    case QKParameter::typeDouble:
        return SetDoubleIfNew(param, value->getNumber());
    case QKParameter::typeString: {
        CString text;
        if (!Param2String(*value, text))
            return FALSE;
        return SetStringIfNew(param, text);
    }
    default: {
        // A double choice is held inside the 32-bit range and then truncated, so 2.7 is stored as
        // 2.
        const LONG whole =
            value->getType() == QKParameter::typeDouble
                ? static_cast<LONG>(std::clamp(value->getNumber(), -2147483648.0, 2147483647.0))
                : value->getLong();
        return SetWholeIfNew(param, whole);
    }
    }
}

// ---- Mouse, size and scrolling
// -----------------------------------------------------------------------------

void CCLListProperty::OnLButtonDown(UINT nFlags, CPoint point)
{
    long row = -1, col = -1;
    BandFromPoint(point, row, col);
    // A press that hits a column but no row, with kHeader excepted, is taken as a grab at a column
    // edge. Other presses go to the base class.
    if (row < 0 && col >= 0 && col != kHeader && IsWindowEnabled()) {
        Default();
        if (col != 0)
            return; // column 1 ends at the window's edge: nothing to drag
        // An open editor would stay at its old place while the columns move, so it is saved and
        // hidden for the length of the drag.
        UpdateData(TRUE);
        CRect client;
        GetClientRect(&client);
        // ClipCursor expects screen coordinates. The clipping started here has to be lifted
        // wherever the drag can end: in OnLButtonUp, OnCaptureChanged and OnDestroy.
        ClientToScreen(&client);
        ::ClipCursor(&client);
        m_bColDrag = TRUE;
        m_nResizedCol = 0;
        // Both widths are kept so that OnCaptureChanged can put them back when the drag is broken
        // off.
        m_nDragStartSize = GetColWidth(0);
        m_nDragStartWidth1 = GetColCount() > 1 ? GetColWidth(1) : 0;
        // The distance between the cursor and the edge keeps the edge from jumping: with a width
        // of 100 and a press at 103 it is 3, and moving to 150 gives a width of 147.
        m_nDragOffset = point.x - GetColWidth(0);
        SetCapture();
        return;
    }
    CCLListControl::OnLButtonDown(nFlags, point);
}

void CCLListProperty::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Windows sends this message in place of the second button press, so without the call a quick
    // second click would not act as a press.
    OnLButtonDown(nFlags, point);
}

void CCLListProperty::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bColDrag) {
        CCLListControl::OnMouseMove(nFlags, point);
        return;
    }
    Default();
    const long cyMenu = ctrlkitData.cyMenu;
    CRect client;
    GetClientRect(&client);
    const long width = client.Width();
    // Both columns keep at least cyMenu: with a client width of 200 and cyMenu 20, column 0 stays
    // within 20 and 180. In a window narrower than twice cyMenu the lower limit wins for column 0.
    const long w0 = std::max(cyMenu, std::min(static_cast<long>(point.x) - m_nDragOffset, width - cyMenu));
    SetColWidth(0, w0);
    if (GetColCount() > 1)
        SetColWidth(1, width - w0);
}

void CCLListProperty::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bColDrag) {
        CCLListControl::OnLButtonUp(nFlags, point);
        return;
    }
    Default();
    // Cleared before the capture is released: ReleaseCapture sends the capture change at once, and
    // OnCaptureChanged would otherwise take the drag as broken off and restore the old widths.
    m_bColDrag = FALSE;
    m_nResizedCol = -1;
    m_nDragOffset = 0;
    ::ClipCursor(nullptr);
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
    // Opens the editor of the current row again, placed by the new column widths.
    UpdateData(FALSE);
}

void CCLListProperty::OnCaptureChanged(CWnd* pWnd)
{
    // The flag is still set here only when the capture went elsewhere before the button came up.
    // Columns of 80 and 120 that had been dragged to 150 and 50 return to 80 and 120.
    if (m_bColDrag && pWnd != this) {
        // The drag ends unapplied, and the cursor is free again.
        m_bColDrag = FALSE;
        ::ClipCursor(nullptr);
        // Column 0 first: a size change that follows it refits column 1.
        SetColWidth(0, m_nDragStartSize);
        if (GetColCount() > 1)
            SetColWidth(1, m_nDragStartWidth1);
        CCLListControl::OnCaptureChanged(pWnd);
        UpdateData(FALSE);
        return;
    }
    CCLListControl::OnCaptureChanged(pWnd);
}

void CCLListProperty::OnSize(UINT nType, int cx, int cy)
{
    // The edit is saved and closed before its cell changes size, and it is not opened again
    // afterwards.
    UpdateData(TRUE);
    // Column 1 takes what column 0 leaves, but at least cyMenu. With column 0 at 200 and cyMenu
    // 20, a client width of 300 gives 100 and one of 210 gives 20.
    if (GetColCount() > 1)
        SetColWidth(1,
                    std::max(static_cast<long>(cx) - GetColWidth(0), static_cast<long>(ctrlkitData.cyMenu)));
    CCLListControl::OnSize(nType, cx, cy);
}

void CCLListProperty::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The editor is a child window placed over its cell, so it is closed for the scroll and then
    // opened again where the row has moved to.
    UpdateData(TRUE);
    CCLListControl::OnVScroll(nSBCode, nPos, pScrollBar);
    UpdateData(FALSE);
}

void CCLListProperty::OnColourOk()
{
    // Saving hides the editor, and the second call opens it again on the same row with the value
    // the parameter now holds.
    UpdateData(TRUE);
    UpdateData(FALSE);
}
