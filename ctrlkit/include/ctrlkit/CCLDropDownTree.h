#pragma once
// A small field that shows the chosen item of its tree list (or "Multiple Selection") with a drop-down
// button, and drops the list down as a modal pop-up below or above itself for single or multiple
// choice. The parent hears the outcome through its data exchange: UpdateData(TRUE) after OK,
// UpdateData(FALSE) after a cancel, which also restores the selection.

#include <common/CDSRArray.h>
#include <ctrlkit/CCLDoubleBufferWnd.h>
#include <ctrlkit/CCLListree.h>

class CCLDropDownTree : public CCLDoubleBufferWnd
{
public:
    CCLDropDownTree();
    ~CCLDropDownTree() override;

    // Appends a row (height cyMenu) with its item; the first one also makes the list's only column.
    void AddItem(const wchar_t* text, long level, long image, long rowStyle, long colStyle);
    void DelItem(long index) { m_List.DeleteRow(index); }
    void DeleteAllItems() { m_List.DeleteAllRows(); }

    const wchar_t* GetString(long index) const { return m_List.GetString(index); }
    void SetString(long index, const wchar_t* text) { m_List.SetString(index, text); }
    long GetLevel(long index) const { return m_List.GetLevel(index); }
    void SetLevel(long index, long level) { m_List.SetLevel(index, level); }
    long GetImage(long index) const { return m_List.GetImage(index); }
    void SetImage(long index, long image) { m_List.SetImage(index, image); }
    BOOL SetImageList(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
    {
        return m_List.SetImageList(nBitmapID, cx, nGrow, crMask);
    }

    void Sel(long row, long flags) { m_List.Sel(row, 0, flags); }
    void GetSel(long index, long& row) const
    {
        long col = 0;
        m_List.GetSel(index, row, col);
    }
    long GetCurRow() const { return m_List.GetCurRow(); }
    long GetSelCount() const { return m_List.GetSelCount(); }
    CCLListree& GetList() { return m_List; }

    void SetMaxDropHeight(long height) { m_nMaxDropHeight = height; }
    long GetMaxDropHeight() const { return m_nMaxDropHeight; }
    BOOL IsHot() const { return m_bHot; }

    // Drops the list down and runs it until OK or cancel; nothing without rows or columns.
    void Popup();

    // value: the address of a CTRLKIT_LISTREEITEM to paint (a cell of another control), extra its text
    // format. Both 0: the field itself.
    void Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra) override;

protected:
    BOOL m_bHot = FALSE;
    long m_nMaxDropHeight = 300;
    CCLListree m_List;
    CDSRBaseVector<long> m_SavedSel;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
