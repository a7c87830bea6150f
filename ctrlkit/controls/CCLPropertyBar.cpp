/*
 * Shows the parameters that all selected bars have in common as one editable set, and writes each
 * edit back to those bars. m_Bars runs parallel to the rows of m_Listee, whose selection
 * Intersection() turns into a merged copy, m_pIntersection, for m_TabProperty to show. An edit
 * returns through DoDataExchange(), where TakeReport() fetches the changed key and Propagation()
 * copies the value to m_IntersectedBars. Open edits must be saved before the selection or the bars
 * change, since they belong to the former set.
 */
#include <ctrlkit/CCLPropertyBar.h>

#include <afx/CDataExchange.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <qkernel/QKVisualParameterBar.h>

#include <algorithm>
#include <cfloat>

namespace {
// The smallest LONG, -2147483648, stands for a bool or long on which the bars differ.
const LONG kMixedLong = static_cast<LONG>(0x80000000u);

double MixedDouble()
{
    // The smallest positive normal double, bit pattern 0x0010000000000000.
    return DBL_MIN;
}
} // namespace

IMPLEMENT_DYNCREATE(CCLPropertyBar, CCLSizeControlBar)

BEGIN_MESSAGE_MAP(CCLPropertyBar, CCLSizeControlBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CCLPropertyBar::CCLPropertyBar() : m_pOwnerWnd(nullptr), m_pIntersection(nullptr) {}

CCLPropertyBar::~CCLPropertyBar()
{
    delete m_pIntersection;
}

// ---- Mixed values
// ------------------------------------------------------------------------------------------

void CCLPropertyBar::MarkMixed(QKVisualParameter& param)
{
    param.setMixed(TRUE);
    // The value is overwritten with a marker of the parameter's own type, so IsMixedMarker() can
    // later tell an untouched mixed value from one that was edited.
    switch (param.getType()) {
    case QKParameter::typeBool:
        param.setBool(kMixedLong);
        break;
    case QKParameter::typeLong:
        param.setLong(kMixedLong);
        break;
    case QKParameter::typeDouble:
        param.setDouble(MixedDouble());
        break;
    case QKParameter::typeString:
        param.setString(std::wstring());
        break;
    default:
        param.setList(QKParameterList());
        break;
    }
}

// A marker can also be a genuine value, such as an empty string, so the result means something
// only together with isMixed(), as Propagation() uses it.
BOOL CCLPropertyBar::IsMixedMarker(const QKVisualParameter& param)
{
    switch (param.getType()) {
    case QKParameter::typeBool:
    case QKParameter::typeLong:
        return param.getLong() == kMixedLong;
    case QKParameter::typeDouble:
        // Exact comparison works because the marker is stored and read back, not calculated.
        return param.getDouble() == MixedDouble();
    case QKParameter::typeString:
        return param.getString().empty();
    default:
        return !param.getList() || param.getList()->isEmpty();
    }
}

// ---- Window
// ------------------------------------------------------------------------------------------------

int CCLPropertyBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLSizeControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CRect none(0, 0, 0, 0);
    // Both windows start hidden and empty; SetParams() shows them and MoveCtrlItems() gives them
    // their size. A failure here does not fail the bar, which is why the other methods test the
    // handles.
    if (m_TabProperty.Create(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, none, this, 0))
        m_Listee.Create(WS_CHILD | WS_TABSTOP, none, this, 0);
    return 0;
}

void CCLPropertyBar::OnDestroy()
{
    // Must come first: saving an open edit needs the list's window to exist.
    ClearListee();
    if (m_TabProperty.GetSafeHwnd())
        m_TabProperty.DestroyWindow();
    if (m_Listee.GetSafeHwnd())
        m_Listee.DestroyWindow();
    CCLSizeControlBar::OnDestroy();
}

void CCLPropertyBar::OnSize(UINT nType, int cx, int cy)
{
    CCLSizeControlBar::OnSize(nType, cx, cy);
    MoveCtrlItems();
}

void CCLPropertyBar::MoveCtrlItems()
{
    if (!m_hWnd)
        return;
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    CRect r;
    GetBarClientRect(&r);
    long top = r.top;
    const QKVisualParameterBar* shown = m_TabProperty.GetParams();
    // The selector row is shown only for bars of kind "tree". With a top of 0, a frame of 3 and a
    // row height of 18, it lies at 3 and the property list begins at 24.
    if (shown && shown->getKind() == L"tree" && m_Listee.GetSafeHwnd()) {
        m_Listee.MoveWindow(r.left + d.cxBorder2, r.top + d.cyDlgFrame, r.Width() - 2 * d.cxBorder2,
                            d.cySize);
        top = r.top + d.cyDlgFrame + d.cySize + d.cyDlgFrame;
    }
    if (m_TabProperty.GetSafeHwnd())
        m_TabProperty.MoveWindow(r.left, static_cast<int>(top), r.Width(),
                                 std::max(0, r.bottom - static_cast<int>(top)));
}

// ---- Bars and selection
// ------------------------------------------------------------------------------------

long CCLPropertyBar::IndexOf(QKVisualParameterBar* pBar) const
{
    if (!pBar)
        return -1;
    for (size_t i = 0; i < m_Bars.size(); ++i)
        if (m_Bars[i] == pBar)
            return static_cast<long>(i);
    return -1;
}

void CCLPropertyBar::AddListeeItem(QKVisualParameterBar* pBar, const wchar_t* text, int level, int image)
{
    // A null bar or one already listed is ignored, so a bar has one row at most.
    if (!pBar || IndexOf(pBar) >= 0)
        return;
    m_Bars.Add(pBar);
    std::wstring label;
    if (text)
        label = text;
    else if (const QKVisualParameter* name = pBar->findParameter(L"name");
             name && name->getType() == QKParameter::typeString && !name->getString().empty())
        label = name->getString();
    else
        label = pBar->getName();
    m_Listee.AddItem(label.c_str(), level, image, 4, 1);
    // The first bar is selected at once, so something is shown. The L suffix matters: a plain 0
    // would fit the pointer overload equally well.
    if (m_Bars.size() == 1)
        Select(0L);
}

void CCLPropertyBar::DelListeeItem(QKVisualParameterBar* pBar)
{
    const long index = IndexOf(pBar);
    if (index < 0)
        return;
    // An edit in progress belongs to the bars it was made for; then the bar goes before the new
    // intersection is built, so that nothing shown refers to it.
    SaveOpenEditor();
    m_Bars.RemoveAt(static_cast<unsigned>(index));
    m_Listee.DelItem(index);
    ClearParamsSelection();
}

void CCLPropertyBar::ClearListee()
{
    SaveOpenEditor();
    m_Bars.clear();
    m_Listee.DeleteAllItems();
    ClearParamsSelection();
}

BOOL CCLPropertyBar::Select(QKVisualParameterBar* pBar)
{
    return Select(IndexOf(pBar));
}

BOOL CCLPropertyBar::Select(long index)
{
    if (index < 0 || index >= GetBarCount())
        return FALSE;
    // The edit is saved while the old selection still stands, so it goes to the bars it was typed
    // for.
    SaveOpenEditor();
    m_Listee.Sel(index, 0);
    // Reaches DoDataExchange(), which rebuilds the intersection from the new selection.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CCLPropertyBar::Add2Selection(QKVisualParameterBar* pBar)
{
    const long index = IndexOf(pBar);
    if (index < 0)
        return FALSE;
    AddParam2Selection(pBar, index, TRUE);
    return TRUE;
}

BOOL CCLPropertyBar::Add2Selection(long index)
{
    if (index < 0 || index >= GetBarCount())
        return FALSE;
    AddParam2Selection(m_Bars[static_cast<size_t>(index)], index, TRUE);
    return TRUE;
}

void CCLPropertyBar::AddParam2Selection(QKVisualParameterBar*, long index, BOOL bLoad)
{
    SaveOpenEditor();
    m_Listee.Sel(index, CCLListControl::selToggle);
    // With bLoad FALSE the shown parameters stay as they are until the caller brings about a
    // rebuild.
    if (bLoad)
        UpdateData(FALSE);
}

void CCLPropertyBar::ClearParamsSelection()
{
    SaveOpenEditor();
    // Falls back to the first row instead of leaving nothing selected. If no bars are left,
    // Intersection() finds no base bar and the display is emptied.
    m_Listee.Sel(0, 0);
    UpdateData(FALSE);
}

BOOL CCLPropertyBar::SetImageList(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return m_Listee.SetImageList(nBitmapID, cx, nGrow, crMask);
}

// ---- Intersection and propagation
// --------------------------------------------------------------------------

void CCLPropertyBar::SetParams(QKVisualParameterBar* pBar)
{
    if (m_TabProperty.GetSafeHwnd())
        m_TabProperty.SetParams(pBar);
    if (m_hWnd) {
        if (pBar) {
            SetWindowText(pBar->getTitle().c_str());
            if (m_TabProperty.GetSafeHwnd())
                m_TabProperty.ShowWindow(SW_SHOWNA);
            if (m_Listee.GetSafeHwnd())
                m_Listee.ShowWindow(pBar->getKind() == L"tree" ? SW_SHOWNA : SW_HIDE);
        } else {
            SetWindowText(L"");
            if (m_TabProperty.GetSafeHwnd())
                m_TabProperty.ShowWindow(SW_HIDE);
            if (m_Listee.GetSafeHwnd())
                m_Listee.ShowWindow(SW_HIDE);
        }
    }
    // Comes last, because the layout depends on the kind of the bar that m_TabProperty now shows.
    MoveCtrlItems();
}

void CCLPropertyBar::SaveOpenEditor()
{
    CCLListProperty& list = m_TabProperty.GetList();
    if (list.GetSafeHwnd())
        list.UpdateData(TRUE); // a change comes back through DoDataExchange and is propagated there
}

// TRUE means that a changed key was reported, even if Propagation() then found nothing to copy.
BOOL CCLPropertyBar::TakeReport()
{
    const std::wstring key = m_TabProperty.GetList().TakeChangedKey();
    if (key.empty())
        return FALSE;
    Propagation(key);
    return TRUE;
}

void CCLPropertyBar::Intersection()
{
    if (m_bIntersecting)
        return;
    m_bIntersecting = TRUE;
    // Until m_IntersectedBars is replaced below, a late edit still reaches the former bars.
    SaveOpenEditor();

    std::vector<QKVisualParameterBar*> selected;
    for (long i = 0; i < m_Listee.GetSelCount(); ++i) {
        long row = -1;
        m_Listee.GetSel(i, row);
        if (row >= 0 && row < GetBarCount())
            selected.push_back(m_Bars[static_cast<size_t>(row)]);
        else if (i == 0)
            break; // no base bar
    }
    QKVisualParameterBar* fresh = nullptr;
    if (!selected.empty() && selected[0]->getParameterCount() > 0) {
        QKVisualParameterBar* base = selected[0];
        // Works on a copy, so removing parameters and marking them as mixed leaves the base bar
        // untouched. The loop walks the base, whose indices do not shift when the copy loses
        // entries.
        fresh = new QKVisualParameterBar(*base);
        for (long i = 0; i < base->getParameterCount(); ++i) {
            const std::wstring key = base->getKey(i);
            const QKVisualParameter* mine = base->getAt(i);
            for (size_t b = 1; b < selected.size(); ++b) {
                const QKVisualParameter* theirs = selected[b]->findParameter(key);
                // A parameter stays only if every selected bar has the key with the same tag.
                if (!theirs || theirs->getTag() != mine->getTag()) {
                    fresh->deleteParameter(key);
                    break;
                }
                // The search goes on after a difference, because a later bar may lack the key
                // altogether. Widths of 5, 5 and 7 end up mixed; if a fourth bar has no width, the
                // parameter is dropped.
                if (!theirs->isEqualValue(*mine))
                    if (QKVisualParameter* shared = fresh->findParameter(key))
                        MarkMixed(*shared);
            }
        }
    } else {
        selected.clear();
    }
    // The old intersection goes only once nothing shows it any more.
    QKVisualParameterBar* old = m_pIntersection;
    m_pIntersection = fresh;
    m_IntersectedBars = selected;
    SetParams(fresh);
    delete old;
    m_bIntersecting = FALSE;
}

void CCLPropertyBar::Propagation(const std::wstring& key)
{
    if (!m_pIntersection || key.empty())
        return;
    QKVisualParameter* param = m_pIntersection->findParameter(key);
    if (!param)
        return;
    // A mixed value nobody touched is no value of any bar.
    if (param->isMixed() && IsMixedMarker(*param))
        return;
    // Cleared before copying, so the bars do not receive the mixed flag.
    param->setMixed(FALSE);
    for (QKVisualParameterBar* bar : m_IntersectedBars)
        if (IndexOf(bar) >= 0)
            bar->setParameter(key, *param);
}

void CCLPropertyBar::DoDataExchange(CDataExchange* pDX)
{
    if (m_bExchanging) {
        // A save reported from inside a rebuild: its value goes where it was typed, nothing more.
        if (pDX->m_bSaveAndValidate && TakeReport() && m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd())
            m_pOwnerWnd->UpdateData(TRUE);
        return;
    }
    m_bExchanging = TRUE;
    if (pDX->m_bSaveAndValidate) {
        // The bars receive the value before the owner and its parent are told, so these already
        // read the new state.
        TakeReport();
        if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd()) {
            m_pOwnerWnd->UpdateData(TRUE);
            if (CWnd* parent = m_pOwnerWnd->GetParent())
                parent->UpdateData(TRUE);
        }
    }
    // Runs after saves as well as loads, so the display is rebuilt from the bars. m_bExchanging is
    // still set, which sends any save made during the rebuild into the short branch above.
    Intersection();
    m_bExchanging = FALSE;
}
