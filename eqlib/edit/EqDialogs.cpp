// The formula window's dialogs: another style, another size, the style and size definitions, the
// options, and the picture file of an external node.

#include <eqlib/CNodeWindow.h>

#include "EqEditor.h"
#include "res/eqlibeditres.h"

#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqlibStartup.h>

#include <afx/CComboBox.h>
#include <afx/CDataExchange.h>
#include <afx/CDialog.h>
#include <afx/CFileDialog.h>
#include <afx/CListBox.h>
#include <afx/afxdd.h>
#include <afx/afxstate.h>
#include <eqlib/MathMLWriter.h>

#include <cmath>
#include <vector>

namespace {

// The module state in which the dialog templates are looked up. Callers make it current in a block
// around DoModal alone, so the earlier state is back when that block ends.
AFX_MODULE_STATE* EditModuleState()
{
    return AfxGetModuleStateOf(L"eqlibedit");
}

// The looks a style may give, as mathvariant values.
const wchar_t* const kVariants[] = {L"normal", L"italic",  L"bold",       L"bold-italic", L"double-struck",
                                    L"script", L"fraktur", L"sans-serif", L"monospace"};

// m_nStyle goes in as the row to select and comes back as the row chosen. Rows serve directly as
// style indexes, so the list box must keep the order of AddString and not sort.
class COtherStyleDlg : public CDialog
{
public:
    explicit COtherStyleDlg(CWnd* parent) : CDialog(IDD_EQ_OTHERSTYLE, parent) {}
    int m_nStyle = -1;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
        for (long i = 0; i < s->getStyleCount(); ++i)
            m_list.AddString(s->getStyle(i)->name.c_str());
        // The base class already set this selection, but while the list was still empty, so it has
        // to be set again now that the rows exist.
        m_list.SetCurSel(m_nStyle);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_EQ_LIST, m_list);
        DDX_LBIndex(pDX, IDC_EQ_LIST, m_nStyle);
    }
    // The dialog's item is a plain window; a list box object of our own is subclassed onto it.
    CListBox m_list;
};

class COtherSizeDlg : public CDialog
{
public:
    explicit COtherSizeDlg(CWnd* parent) : CDialog(IDD_EQ_OTHERSIZE, parent) {}
    double m_dSize = 12.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_EQ_SIZE, m_dSize);
        // Must come right after the DDX_Text of the same field, since a failed check puts the
        // focus back in the control exchanged last. On OK, a size such as 1 or 150 keeps the
        // dialog open.
        DDV_MinMaxDouble(pDX, m_dSize, 2.0, 144.0);
    }
};

class CSizeDefsDlg : public CDialog
{
public:
    explicit CSizeDefsDlg(CWnd* parent) : CDialog(IDD_EQ_SIZEDEFS, parent) {}
    double m_sizes[4] = {}; // large symbol, regular, subscript, sub-subscript

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // In the order of m_sizes, whose index is the level plus 1: level -1 at 0, level 2 at 3.
        // Changing one order alone would store sizes under the wrong level.
        const int ids[4] = {IDC_EQ_SIZE_LARGE, IDC_EQ_SIZE_REGULAR, IDC_EQ_SIZE_SUB, IDC_EQ_SIZE_SUBSUB};
        for (int i = 0; i < 4; ++i) {
            DDX_Text(pDX, ids[i], m_sizes[i]);
            DDV_MinMaxDouble(pDX, m_sizes[i], 2.0, 144.0);
        }
    }
};

// Works on a copy of the styles that the caller puts in m_styles before DoModal. Each change of
// look goes into the copy at once, so OK has nothing to gather and Cancel just drops the copy.
class CStyleDefsDlg : public CDialog
{
public:
    explicit CStyleDefsDlg(CWnd* parent) : CDialog(IDD_EQ_STYLEDEFS, parent) {}
    std::vector<EqTextStyle> m_styles;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (const EqTextStyle& s : m_styles)
            m_list.AddString(s.name.c_str());
        for (const wchar_t* v : kVariants)
            m_look.AddString(v);
        // Selecting from code sends no LBN_SELCHANGE, so ShowLook is called by hand for the first
        // style.
        m_list.SetCurSel(0);
        ShowLook();
        return TRUE;
    }
    // A variant that is not in kVariants leaves sel at -1 and the box without a selection.
    // TakeLook ignores that, so such a variant is kept until the user picks another look.
    void ShowLook()
    {
        const int i = m_list.GetCurSel();
        int sel = -1;
        if (i >= 0 && i < static_cast<int>(m_styles.size()))
            for (int k = 0; k < static_cast<int>(std::size(kVariants)); ++k)
                if (m_styles[static_cast<size_t>(i)].variant == kVariants[k])
                    sel = k;
        m_look.SetCurSel(sel);
    }
    // The row of m_look is used as the index into kVariants, so this box must not sort either.
    void TakeLook()
    {
        const int i = m_list.GetCurSel();
        const int k = m_look.GetCurSel();
        if (i >= 0 && i < static_cast<int>(m_styles.size()) && k >= 0 &&
            k < static_cast<int>(std::size(kVariants)))
            m_styles[static_cast<size_t>(i)].variant = kVariants[k];
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_EQ_LIST, m_list);
        DDX_Control(pDX, IDC_EQ_VARIANT, m_look);
    }
    afx_msg void OnStyleChange() { ShowLook(); }
    afx_msg void OnLookChange() { TakeLook(); }
    DECLARE_MESSAGE_MAP()
    CListBox m_list;
    CComboBox m_look;
};

BEGIN_MESSAGE_MAP(CStyleDefsDlg, CDialog)
ON_LBN_SELCHANGE(IDC_EQ_LIST, OnStyleChange)
ON_CBN_SELCHANGE(IDC_EQ_VARIANT, OnLookChange)
END_MESSAGE_MAP()

class COptionsDlg : public CDialog
{
public:
    COptionsDlg(CWnd* parent, int page) : CDialog(IDD_EQ_OPTIONS, parent), m_nPage(page) {}
    int m_bNesting = 0;
    int m_bReadOnly = 0;
    int m_nMode = 0;
    int m_bUpdates = 0;
    double m_dSpacing = 0.3;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The page asked for (0 display, 1 MathML, 2 program, 3 line spacing): its first control takes
        // the focus.
        const int first[] = {IDC_EQ_NESTING, IDC_EQ_MODE0 + m_nMode, IDC_EQ_UPDATES, IDC_EQ_SPACING};
        const int page = m_nPage < 0 || m_nPage > 3 ? 0 : m_nPage;
        if (CWnd* c = GetDlgItem(first[page])) {
            GotoDlgCtrl(c);
            // FALSE says that the focus is already set; TRUE would let the dialog manager move it
            // to its default control.
            return FALSE;
        }
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Check(pDX, IDC_EQ_NESTING, m_bNesting);
        DDX_Check(pDX, IDC_EQ_READONLY, m_bReadOnly);
        DDX_Radio(pDX, IDC_EQ_MODE0, m_nMode);
        DDX_Check(pDX, IDC_EQ_UPDATES, m_bUpdates);
        DDX_Text(pDX, IDC_EQ_SPACING, m_dSpacing);
        DDV_MinMaxDouble(pDX, m_dSpacing, 0.0, 5.0);
    }
    int m_nPage;
};

} // namespace

// Returns the index of the style applied, or -1 when the dialog is cancelled or no row is
// selected; the current style then stays as it was.
int CNodeWindow::DoOtherStyleDialog()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    COtherStyleDlg dlg(this);
    dlg.m_nStyle = static_cast<int>(storage->getCurrentUserStyle());
    INT_PTR rc;
    {
        AFX_MANAGE_STATE(EditModuleState());
        rc = dlg.DoModal();
    }
    if (rc != IDOK || dlg.m_nStyle < 0 || dlg.m_nStyle >= storage->getStyleCount())
        return -1;
    storage->setCurrentUserStyle(dlg.m_nStyle);
    ApplyUserStyle();
    return dlg.m_nStyle;
}

void CNodeWindow::DoStyleDefinitions()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    CStyleDefsDlg dlg(this);
    for (long i = 0; i < storage->getStyleCount(); ++i)
        dlg.m_styles.push_back(*storage->getStyle(i));
    INT_PTR rc;
    {
        AFX_MANAGE_STATE(EditModuleState());
        rc = dlg.DoModal();
    }
    if (rc != IDOK)
        return;
    for (long i = 0; i < static_cast<long>(dlg.m_styles.size()); ++i)
        storage->setStyle(i, dlg.m_styles[static_cast<size_t>(i)]);
    Invalidate(FALSE);
}

int CNodeWindow::DoOtherSizeDialog()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    COtherSizeDlg dlg(this);
    dlg.m_dSize = storage->getCurrentSize();
    INT_PTR rc;
    {
        AFX_MANAGE_STATE(EditModuleState());
        rc = dlg.DoModal();
    }
    if (rc != IDOK || !CanApplySize(dlg.m_dSize))
        return -1;
    // ApplySizeOffset is given a difference, not a size: 18 entered with a current size of 12
    // passes 6.
    ApplySizeOffset(dlg.m_dSize - storage->getCurrentSize());
    return 0;
}

void CNodeWindow::DoSizeDefinitions()
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    CSizeDefsDlg dlg(this);
    for (int level = -1; level <= 2; ++level)
        dlg.m_sizes[level + 1] = storage->getSizeOfLevel(level);
    INT_PTR rc;
    {
        AFX_MANAGE_STATE(EditModuleState());
        rc = dlg.DoModal();
    }
    if (rc != IDOK)
        return;
    for (int level = -1; level <= 2; ++level)
        storage->setSizeOfLevel(level, dlg.m_sizes[level + 1]);
    if (m_pRoot)
        m_pRoot->Invalidate();
    UpdateAll();
}

// nPage only decides which control has the focus at first. Returns 0 after OK and -1 otherwise,
// when no option is changed.
int CNodeWindow::DoOptionsDialog(int nPage)
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    COptionsDlg dlg(this, nPage);
    dlg.m_bNesting = storage->isOption_ShowNesting() ? 1 : 0;
    dlg.m_bReadOnly = storage->isOption_HighlightReadOnly() ? 1 : 0;
    // Capped at 2: a larger stored value, say 5, is shown as mode 2, and OK then saves 2 unless
    // the user picks another mode.
    dlg.m_nMode = static_cast<int>(std::min<DWORD>(storage->getCurrentEquarionState_TranslatePref(), 2));
    dlg.m_bUpdates = storage->isOption_Check4Updates() ? 1 : 0;
    dlg.m_dSpacing = storage->getLineSpacing();
    INT_PTR rc;
    {
        AFX_MANAGE_STATE(EditModuleState());
        rc = dlg.DoModal();
    }
    if (rc != IDOK)
        return -1;
    // Only the two bits shown as check boxes are cleared and set anew; the other option bits pass
    // through unchanged.
    DWORD options = storage->getOptionsValue() & ~(EQ_OPTION_SHOW_NESTING | EQ_OPTION_HIGHLIGHT_READONLY);
    if (dlg.m_bNesting)
        options |= EQ_OPTION_SHOW_NESTING;
    if (dlg.m_bReadOnly)
        options |= EQ_OPTION_HIGHLIGHT_READONLY;
    storage->setOptionsValue(options);
    storage->setCurrentEquarionState_TranslatePref(static_cast<DWORD>(dlg.m_nMode));
    storage->setOption_Check4Updates(dlg.m_bUpdates ? 1 : 0);
    storage->setLineSpacing(dlg.m_dSpacing);
    // Kept for the next start.
    Eqlib_SetOptionsValue(options);
    Eqlib_SetTranslator(static_cast<DWORD>(dlg.m_nMode));
    Eqlib_SetCheck4Updates(dlg.m_bUpdates ? 1 : 0);
    UpdateAll();
    return 0;
}

BOOL CNodeWindow::InsertNewExternalNode(int nKind)
{
    // Kind 1, the only kind: a picture from a file, as an mglyph naming it.
    if (nKind != 1 || !m_pRoot || IsReadOnly())
        return FALSE;
    CFileDialog dlg(
        TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
        L"Pictures (*.png;*.jpg;*.jpeg;*.gif;*.bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|All Files (*.*)|*.*||",
        this);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    const std::wstring path = dlg.GetPathName().GetString();
    // For C:\pics\a.png the last separator is at 7, so the name starts at 8. Without a separator
    // npos + 1 wraps to 0 and the whole path is the name.
    std::wstring name = path.substr(path.find_last_of(L"/\\") + 1);
    // Escaped because a file name may hold characters such as &, which would make the markup
    // malformed. The formula refers to the file by its path and holds no copy of it.
    const std::wstring mathml =
        L"<mglyph src=\"" + mml_escape(path, true) + L"\" alt=\"" + mml_escape(name, true) + L"\"/>";
    return InsertMathML(mathml.c_str(), FALSE);
}
