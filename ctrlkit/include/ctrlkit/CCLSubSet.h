#pragma once
// The toolbars of one group of a palette toolbar set with their pictures: one carrier image per toolbar
// (normal, hot, disabled) and, per toolbar, the palette images of its buttons. Image n of the carrier
// lists belongs to the n-th toolbar of the group that is not a separator, image k of a toolbar's lists
// to its k-th real button; a picture that cannot be read leaves an empty image in its place.

#include <afx/CImageList.h>
#include <platform/CString.h>

#include <common/CDSRArray.h>

class QKToolBar;
class QKToolBarButton;
class QKToolBarSet;

class CCLSubSetItem
{
public:
    CCLSubSetItem();
    virtual ~CCLSubSetItem();
    CCLSubSetItem(const CCLSubSetItem&) = delete;
    CCLSubSetItem& operator=(const CCLSubSetItem&) = delete;

    DWORD m_nIndex;             // the toolbar's index in the set
    CImageList* m_pImageList_n; // owned; null without that strip
    CImageList* m_pImageList_h;
    CImageList* m_pImageList_d;
};

class CCLSubSet
{
public:
    CCLSubSet();
    virtual ~CCLSubSet();
    CCLSubSet(const CCLSubSet&) = delete;
    CCLSubSet& operator=(const CCLSubSet&) = delete;

    // The in-use toolbars of the set whose group is lpszGroup, in set order; picture files are named
    // relative to lpszImagesFolder, which ends with its separator. Always TRUE.
    BOOL SetQKToolBarSet(QKToolBarSet* pSet, const wchar_t* lpszGroup, const wchar_t* lpszImagesFolder);
    void ClearQKToolBarSet();

    QKToolBarSet* GetQKToolBarSet() const { return m_pSet; }
    const CString& GetGroup() const { return m_strGroup; }
    DWORD GetItemCount() const { return static_cast<DWORD>(m_items.size()); }
    // Null without a set or for an index out of range.
    QKToolBar* GetToolBar(DWORD i) const;

    CImageList* GetImageList_n() { return &m_imageList_n; }
    CImageList* GetImageList_h() { return &m_imageList_h; }
    CImageList* GetImageList_d() { return &m_imageList_d; }
    CImageList* GetImageList_n(DWORD i) const;
    CImageList* GetImageList_h(DWORD i) const;
    CImageList* GetImageList_d(DWORD i) const;

    // The first item whose toolbar has that name; i receives its index, or the item count when none.
    QKToolBar* GetToolBarNo(const wchar_t* lpszName, DWORD& i) const;
    // In that toolbar, the first button at position i or later with the name; i receives its position.
    QKToolBarButton* GetToolBarButtonNo(const wchar_t* lpszToolBar, const wchar_t* lpszButton,
                                        DWORD& i) const;

protected:
    QKToolBarSet* m_pSet;
    CString m_strGroup;
    CString m_strImagesFolder;
    CImageList m_imageList_n;
    CImageList m_imageList_h;
    CImageList m_imageList_d;
    CDSRArray<CCLSubSetItem*> m_items;
};
