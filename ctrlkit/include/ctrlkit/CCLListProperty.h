#pragma once
// A two-column list ("Name", "Value") of the parameters of one property page of a visual parameter bar,
// edited in place: the current row's value cell is covered by the editor its parameter asks for (a plain
// edit, a drop-down choice, an edit with a browse button, a colour box), and the same editors paint the
// other rows' values. Data exchange moves values: UpdateData(TRUE) saves the open editor into its
// parameter and hides it, reporting a change to the parent's UpdateData(TRUE); UpdateData(FALSE) opens
// the editor of the current row. An editor saved with the text it was opened with changes nothing, so
// walking through the rows never rewrites a value.

#include <common/CDSRArray.h>
#include <ctrlkit/CCLColourComboBox.h>
#include <ctrlkit/CCLDropDownTree.h>
#include <ctrlkit/CCLEditBrowse.h>
#include <ctrlkit/CCLEditProperty.h>
#include <ctrlkit/CCLListControl.h>
#include <platform/CString.h>

#include <string>

class QKParameter;
class QKVisualParameter;
class QKVisualParameterBar;

class CCLListProperty : public CCLListControl
{
    friend class CCLTabProperty; // hands the list its bar without a save of its own
public:
    CCLListProperty();
    ~CCLListProperty() override;

    // Saves the open editor, then takes the bar (not owned); the rows follow at the next SetPage.
    void SetParams(QKVisualParameterBar* pParams);
    QKVisualParameterBar* GetParams() const { return m_pParams; }
    // Fills the rows with the parameters of that page (or all of them, when the bar says so).
    void SetPage(long page);

    QKVisualParameter& GetParam(std::wstring& key);
    // Empty for a row that has none.
    std::wstring GetKey(long row) const;
    // The key of the change last reported to the parent, once: the report is used up by taking it, so a
    // data exchange that comes from anywhere else finds no change.
    std::wstring TakeChangedKey();

    CCLEditProperty& GetEditProperty() { return m_EditProperty; }
    CCLEditBrowse& GetEditBrowse() { return m_EditBrowse; }
    CCLDropDownTree& GetDropDownTree() { return m_DropDownTree; }
    CCLColourComboBox& GetColourBox() { return m_ColourBox; }

    void DoDataExchange(CDataExchange* pDX) override;
    void OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR value,
                    UINT_PTR extra) override;
    void OnSelItem(long row, long col, BOOL selected) override;
    void OnDeleteRow(long index) override;

    // The text a double shows: the shortest that reads back as the same number.
    static CString FormatDouble(double value);

protected:
    BOOL Param2String(const QKParameter& param, CString& text);
    BOOL Param2Long(const QKParameter& param, LONG& value);
    BOOL Param2Double(const QKParameter& param, double& value);
    BOOL String2Param(const CString& text, QKVisualParameter& param);
    BOOL Long2Param(LONG value, QKVisualParameter& param);
    BOOL Double2Param(double value, QKVisualParameter& param);
    BOOL Param2List(const QKVisualParameter& param, CString& item, long& k);
    BOOL List2Param(const CString& item, long k, QKVisualParameter& param);

    BOOL Param2EditPr(QKVisualParameter& param, long row);
    BOOL Param2EditBr(QKVisualParameter& param, long row);
    BOOL Param2DDList(QKVisualParameter& param, long row);
    BOOL Param2ClrBox(QKVisualParameter& param, long row);
    BOOL EditPr2Param(QKVisualParameter& param);
    BOOL EditBr2Param(QKVisualParameter& param);
    BOOL DDList2Param(QKVisualParameter& param);
    BOOL ClrBox2Param(QKVisualParameter& param);
    BOOL GetAndShow(long row);
    BOOL SetAndHide(long row);

    // The parameter of a row, or null.
    QKVisualParameter* RowParam(long row);
    // The value cell of a row, pulled in by one pixel at the right and the bottom.
    CRect ValueRect(long row) const;
    void ShowEditor(CWnd& editor, const CRect& rect, BOOL enable, BOOL focus);
    void HideEditor(CWnd& editor);

    QKVisualParameterBar* m_pParams;
    CDSRBaseVector<std::wstring> m_Keys;
    CCLColourComboBox m_ColourBox;
    CCLDropDownTree m_DropDownTree;
    CCLEditBrowse m_EditBrowse;
    CCLEditProperty m_EditProperty;

    // What the open editor was loaded with: a save that finds it unchanged writes nothing.
    CString m_strLoadedText;
    COLORREF m_clrLoaded = 0;
    long m_nLoadedChoice = -1;
    std::wstring m_strChangedKey;
    BOOL m_bColDrag = FALSE; // column 0's edge is dragged, the cursor confined
    long m_nDragStartWidth1 = 0;
    BOOL m_bSaving = FALSE; // a save runs (a message box inside it must not start another)

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    // A quick second click is one more press: rows are chosen one click at a time.
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnColourOk();
    DECLARE_MESSAGE_MAP()
};
