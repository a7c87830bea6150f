#pragma once
// A list control whose rows carry an item each: a text, an indentation level and an image from an
// image list. Levels only indent; nothing expands or collapses. Multiple selection by default, and the
// selection follows the mouse, which is what its drop-down use relies on.

#include <afx/CImageList.h>
#include <common/CDSRArray.h>
#include <ctrlkit/CCLListControl.h>

#include <string>

struct CTRLKIT_LISTREEITEM
{
    std::wstring text;
    long level = 0;  // indentation steps
    long image = -1; // index into the image list; -1 none
};

class CCLListree : public CCLListControl
{
public:
    CCLListree();
    ~CCLListree() override;

    void GetItem(long index, CTRLKIT_LISTREEITEM& item) const { item = m_Items[static_cast<size_t>(index)]; }
    void SetItem(long index, CTRLKIT_LISTREEITEM& item) { m_Items[static_cast<size_t>(index)] = item; }
    const wchar_t* GetString(long index) const { return m_Items[static_cast<size_t>(index)].text.c_str(); }
    void SetString(long index, const wchar_t* text)
    {
        m_Items[static_cast<size_t>(index)].text = text ? text : L"";
    }
    long GetLevel(long index) const { return m_Items[static_cast<size_t>(index)].level; }
    void SetLevel(long index, long level) { m_Items[static_cast<size_t>(index)].level = level; }
    long GetImage(long index) const { return m_Items[static_cast<size_t>(index)].image; }
    void SetImage(long index, long image) { m_Items[static_cast<size_t>(index)].image = image; }
    long GetItemCount() const { return static_cast<long>(m_Items.size()); }

    // The images, cut cx wide from a bitmap resource; a list loaded before is replaced. FALSE when the
    // old list cannot be destroyed or the bitmap cannot be loaded.
    BOOL SetImageList(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    CImageList* GetImageList() const { return m_pImageList; }

    // The list control tells each index while all rows still exist, so removing items one by one
    // would leave half of them: all rows take all items with them.
    void DeleteAllRows()
    {
        CCLListControl::DeleteAllRows();
        m_Items.clear();
    }

    // value: the address of a CTRLKIT_LISTREEITEM to draw instead of the row's, extra its text format.
    void OnDrawItem(CDC* pDC, CRect& rect, long row, long col, BOOL selected, LONG_PTR value,
                    UINT_PTR extra) override;
    void OnInsertRow(long index) override;
    void OnDeleteRow(long index) override;

protected:
    CDSRBaseVector<CTRLKIT_LISTREEITEM> m_Items;
    CImageList* m_pImageList = nullptr;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
