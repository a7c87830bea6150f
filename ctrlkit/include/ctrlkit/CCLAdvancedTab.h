#pragma once
// One owner-drawn strip of items along a side of a multi-tab window. Not a window: the multi-tab window
// gives it a rectangle, a device context and the mouse, and shows the page of the selected item. Up to
// four scroll items (back 10, back 1, forward 1, forward 10) come before the normal items.

#include <afx/CArray.h>
#include <afx/CImageList.h>
#include <afx/CRect.h>
#include <platform/CString.h>

class CCLMultiTab;
class CDC;
class CWnd;

// Item ids of the scroll items.
#define CLTAB_SCROLL_BACK10 0xFFFFFFFFu
#define CLTAB_SCROLL_BACK1 0xFFFFFFFEu
#define CLTAB_SCROLL_FORWARD1 0xFFFFFFFDu
#define CLTAB_SCROLL_FORWARD10 0xFFFFFFFCu

// Item flags.
#define CLTAB_ITEM_DISABLED 0x1u
#define CLTAB_ITEM_HOT 0x2u
#define CLTAB_ITEM_ACTIVE 0x4u
#define CLTAB_ITEM_VISIBLE 0x8u
#define CLTAB_ITEM_FILL 0x10u

// Strip styles.
#define CLTAB_TEXT 0x1u
#define CLTAB_IMAGE 0x2u
#define CLTAB_SHOWN 0x4u
#define CLTAB_NOMOUSE 0x8u
#define CLTAB_RIGHT 0x20u
#define CLTAB_TOP 0x40u
#define CLTAB_BOTTOM 0x80u
#define CLTAB_IMAGE_RIGHT 0x200u
#define CLTAB_IMAGE_ABOVE 0x400u
#define CLTAB_IMAGE_BELOW 0x800u
#define CLTAB_DESCRIPTION 0x1000u
#define CLTAB_TEXT_TURN1 0x2000u
#define CLTAB_TEXT_TURN2 0x4000u
#define CLTAB_TEXT_TURN3 0x8000u
#define CLTAB_SCROLL_RECT 0x10000u
#define CLTAB_SCROLL_ROUND 0x20000u
#define CLTAB_SCROLL_EDGE1 0x40000u
#define CLTAB_SCROLL_EDGE2 0x80000u

class CCLAdvancedTabItem
{
public:
    UINT nID = 0;
    UINT nImage = 0;
    DWORD dwFlags = CLTAB_ITEM_VISIBLE;
    DWORD dwData = 0;
    CString strText;
    CWnd* pWnd = nullptr;
    CRect rect;
};

class CCLAdvancedTab
{
public:
    CCLAdvancedTab(UINT nID, DWORD dwStyle, CCLMultiTab* pParent);
    virtual ~CCLAdvancedTab();
    CCLAdvancedTab(const CCLAdvancedTab&) = delete;
    CCLAdvancedTab& operator=(const CCLAdvancedTab&) = delete;

    // ---- Items ----
    CCLAdvancedTabItem* AddItem(UINT nID, UINT nImage, const wchar_t* text, CWnd* pWnd);
    // Only the four scroll ids; scroll items go before the normal items.
    BOOL AddItemBase(UINT nID);
    void DelItem(DWORD index);
    void DelAllItems();
    CCLAdvancedTabItem* GetItem(DWORD index) const;
    DWORD GetItemCount() const { return static_cast<DWORD>(m_arrItems.GetSize()); }
    DWORD GetItemBase() const { return m_nItemBase; }
    long GetSelectedItemNo() const { return m_nSelectedItem; }
    long GetSelectedItemNo_MinusBase() const;
    CCLAdvancedTabItem* GetSelectedItem() const;
    DWORD GetFirstVisible() const { return m_nFirstVisible; }
    DWORD GetVisibleEnd() const { return m_nVisibleEnd; }

    // ---- Selection; the int results: 0 nothing changed, 1 redraw, 2 layout needed ----
    int SelectItem(UINT nID);
    int SelectItem(DWORD index, int dir) { return DoItem(index, dir); }
    int DoItem(DWORD index, int dir);
    int DoScroll(CCLAdvancedTabItem* pItem);
    int Selection2Center();

    // ---- Mouse ----
    int MouseMove(UINT nFlags, const CPoint& point);
    int MouseDown(UINT nFlags, const CPoint& point);
    int MouseUp(UINT nFlags, const CPoint& point);
    int Scroll();
    CCLAdvancedTabItem* HitTest(const CPoint& point) const;
    // The mouse left the strip's owner (its capture went): the pressed items are forgotten.
    void CancelPress();

    // ---- Layout and drawing ----
    void RecalcLayout(CDC* pDC, const CRect& rcAvail);
    void Draw(CDC* pDC);

    // ---- Image lists (owned) ----
    BOOL LoadImageList_n(const wchar_t* path, long n);
    BOOL LoadImageList_h(const wchar_t* path, long n);
    BOOL LoadImageList_d(const wchar_t* path, long n);
    BOOL LoadImageList_n(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL LoadImageList_h(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL LoadImageList_d(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    CImageList* GetImageList_n() const { return m_pImageList_n; }
    CImageList* GetImageList_h() const { return m_pImageList_h; }
    CImageList* GetImageList_d() const { return m_pImageList_d; }

    // ---- Accessors ----
    DWORD GetTabStyle() const { return m_dwTabStyle; }
    void SetTabStyle(DWORD dwStyle) { m_dwTabStyle = dwStyle; }
    void ModifyTabStyle(DWORD dwRemove, DWORD dwAdd) { m_dwTabStyle = (m_dwTabStyle & ~dwRemove) | dwAdd; }
    UINT GetID() const { return m_nID; }
    void SetID(UINT nID) { m_nID = nID; }
    CCLMultiTab* GetParent() const { return m_pParentWnd; }
    void SetParent(CCLMultiTab* pParent) { m_pParentWnd = pParent; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const wchar_t* text) { m_strDescription = text ? text : L""; }
    CRect GetBorders() const { return m_rectBorders; }
    void SetBorders(const CRect& rect) { m_rectBorders = rect; }
    CRect GetItemBorders() const { return m_rectItemBorders; }
    void SetItemBorders(const CRect& rect) { m_rectItemBorders = rect; }
    long GetItemSpace() const { return m_nItemSpace; }
    void SetItemSpace(long n) { m_nItemSpace = n; }
    CRect GetTabRect() const { return m_rectTab; }
    void SetTabRect(const CRect& rect) { m_rectTab = rect; }
    COLORREF GetNormalColor() const { return m_clrNormal; }
    void SetNormalColor(COLORREF c) { m_clrNormal = c; }
    COLORREF GetHilightColor() const { return m_clrHilight; }
    void SetHilightColor(COLORREF c) { m_clrHilight = c; }
    COLORREF GetSelectColor() const { return m_clrSelect; }
    void SetSelectColor(COLORREF c) { m_clrSelect = c; }
    COLORREF GetDisableColor() const { return m_clrDisable; }
    void SetDisableColor(COLORREF c) { m_clrDisable = c; }
    COLORREF GetFillColor() const { return m_clrFill; }
    void SetFillColor(COLORREF c) { m_clrFill = c; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBackgroundColor(COLORREF c) { m_clrBackground = c; }

    // The text colour drawn on an item of the given colour.
    static COLORREF TextColorOn(COLORREF reference);

protected:
    BOOL OnItemDeactivate(CCLAdvancedTabItem* pItem);
    void OnItemActivate(CCLAdvancedTabItem* pItem);
    void OnItemChanged();
    BOOL IsRow() const { return (m_dwTabStyle & (CLTAB_TOP | CLTAB_BOTTOM)) != 0; }
    long ItemLength(const CCLAdvancedTabItem* pItem) const;
    CImageList* ImageListOf(const CCLAdvancedTabItem* pItem) const;
    CSize ImageSize(const CCLAdvancedTabItem* pItem) const;
    // The end index the layout gives for the shown items starting at first.
    DWORD VisibleEndFrom(DWORD first) const;
    void ClampFirstVisible();
    BOOL ReplaceImageList(CImageList*& pSlot, CImageList* pNew);
    BOOL LoadBitmapList(CImageList*& pSlot, UINT nBitmapID, int cx, int nGrow, COLORREF crMask);

    DWORD m_dwTabStyle;
    UINT m_nID;
    CCLMultiTab* m_pParentWnd;
    CString m_strDescription;
    CRect m_rectTab;
    CRect m_rectBorders{3, 3, 3, 3};
    CRect m_rectItemBorders{2, 2, 2, 2};
    long m_nItemSpace = 1;
    DWORD m_nItemBase = 0;
    CArray<CCLAdvancedTabItem*, CCLAdvancedTabItem*> m_arrItems;
    CCLAdvancedTabItem* m_pHotItem = nullptr;
    CCLAdvancedTabItem* m_pPressedItem = nullptr;
    CCLAdvancedTabItem* m_pPressedScroll = nullptr;
    long m_nSelectedItem = -1;
    DWORD m_nFirstVisible = 0;
    DWORD m_nVisibleEnd = 0;
    CImageList* m_pImageList_n = nullptr;
    CImageList* m_pImageList_h = nullptr;
    CImageList* m_pImageList_d = nullptr;
    COLORREF m_clrNormal = 0xB9D9D1;
    COLORREF m_clrHilight = 0xBFE2FF;
    COLORREF m_clrSelect = 0xFFC080;
    COLORREF m_clrDisable = 0xF2F2F2;
    COLORREF m_clrFill = 0x80B6A8;
    COLORREF m_clrBackground = 0xCCF2FF;
    // Room for the normal items along the strip, from the last layout.
    long m_nAvailLength = 0;
};
