#pragma once
// A resizable docking bar that edits the parameters of one or several visual parameter bars at once.
// The bars are items of a selector (shown for bars of the kind "tree"); the parameters all selected bars
// share form the intersection, where values that differ are marked mixed, and a tab property shows it.
// A value the user edits is written into every bar the intersection was built from; choosing other bars
// only rebuilds the intersection. The bars belong to the program.

#include <common/CDSRArray.h>
#include <ctrlkit/CCLDropDownTree.h>
#include <ctrlkit/CCLSizeControlBar.h>
#include <ctrlkit/CCLTabProperty.h>

#include <string>
#include <vector>

class QKVisualParameter;
class QKVisualParameterBar;

class CCLPropertyBar : public CCLSizeControlBar
{
    DECLARE_DYNCREATE(CCLPropertyBar)
public:
    CCLPropertyBar();
    ~CCLPropertyBar() override;

    // text null: the bar's string parameter "name", else the bar's name. The first bar is selected.
    void AddListeeItem(QKVisualParameterBar* pBar, const wchar_t* text = nullptr, int level = 0,
                       int image = -1);
    void DelListeeItem(QKVisualParameterBar* pBar);
    void ClearListee();
    // Exactly that bar becomes the selection.
    BOOL Select(QKVisualParameterBar* pBar);
    BOOL Select(long index);
    // Adds the bar to the selection, or takes it out when it is selected already.
    BOOL Add2Selection(QKVisualParameterBar* pBar);
    BOOL Add2Selection(long index);
    BOOL SetImageList(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);

    void SetOwnerWnd(CWnd* pWnd) { m_pOwnerWnd = pWnd; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }

    QKVisualParameterBar* GetIntersection() const { return m_pIntersection; }
    long GetBarCount() const { return static_cast<long>(m_Bars.size()); }
    CCLTabProperty& GetTabProperty() { return m_TabProperty; }
    CCLDropDownTree& GetListee() { return m_Listee; }

    void DoDataExchange(CDataExchange* pDX) override;

    // The value that marks a parameter of the intersection whose bars differ.
    static void MarkMixed(QKVisualParameter& param);
    static BOOL IsMixedMarker(const QKVisualParameter& param);

protected:
    void AddParam2Selection(QKVisualParameterBar* pBar, long index, BOOL bLoad);
    void ClearParamsSelection();
    void SetParams(QKVisualParameterBar* pBar);
    void Intersection();
    void Propagation(const std::wstring& key);
    void MoveCtrlItems();
    // Saves the list's open editor into the bars it was opened for.
    void SaveOpenEditor();
    // Propagates the change the list has reported, if any; TRUE when there was one.
    BOOL TakeReport();
    long IndexOf(QKVisualParameterBar* pBar) const;

    CWnd* m_pOwnerWnd;
    QKVisualParameterBar* m_pIntersection;
    CDSRBaseVector<QKVisualParameterBar*> m_Bars;
    CCLTabProperty m_TabProperty;
    CCLDropDownTree m_Listee;

    // The bars the intersection on show was built from: an edit goes into these.
    std::vector<QKVisualParameterBar*> m_IntersectedBars;
    BOOL m_bExchanging = FALSE;
    BOOL m_bIntersecting = FALSE;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
