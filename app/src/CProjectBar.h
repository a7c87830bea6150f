#pragma once
// A tab strip drawn inside its host view (not a window of its own): items 0-3 are the scroll buttons
// "Prev10", "Prev", "Next", "Next10", the tabs follow from index 4. It tells its owner window about a
// change of tab with three WM_COMMAND notifications, always in this order: deactivated (the old tab is
// still current), activated (when a tab became current), changed (always).

#include "CProjectItem.h"

#include <afx/CArray.h>
#include <afx/CImageList.h>
#include <afx/CRect.h>
#include <platform/CString.h>

class CDC;

#ifndef ID_PROJECTBAR_ITEM_ACTIVATED
#define ID_PROJECTBAR_ITEM_ACTIVATED 32870
#endif
#ifndef ID_PROJECTBAR_ITEM_DEACTIVATED
#define ID_PROJECTBAR_ITEM_DEACTIVATED 32871
#endif
#ifndef ID_PROJECTBAR_ITEM_CHANGED
#define ID_PROJECTBAR_ITEM_CHANGED 32872
#endif

// Strip styles.
constexpr DWORD PROJECTBAR_RIGHT = 0x02;
constexpr DWORD PROJECTBAR_TOP = 0x04;
constexpr DWORD PROJECTBAR_BOTTOM = 0x08; // none of the three: the left edge
constexpr DWORD PROJECTBAR_ACTIVE = 0x10;
constexpr DWORD PROJECTBAR_FRAME = 0x20;
constexpr DWORD PROJECTBAR_TEXT = 0x40;
constexpr DWORD PROJECTBAR_IMAGES = 0x80;
constexpr DWORD PROJECTBAR_IMAGE_RIGHT = 0x200;
constexpr DWORD PROJECTBAR_IMAGE_ABOVE = 0x400;
constexpr DWORD PROJECTBAR_IMAGE_BELOW = 0x800; // none of the three: left of the text
constexpr DWORD PROJECTBAR_TEXT_TURN1 = 0x2000;
constexpr DWORD PROJECTBAR_TEXT_TURN2 = 0x4000;
constexpr DWORD PROJECTBAR_TEXT_TURN3 = 0x8000;

// The first tab's index: the scroll buttons come first.
constexpr int PROJECTBAR_FIRST_TAB = 4;

class CProjectBar
{
public:
    enum Colour
    {
        colourNormal,
        colourHot,
        colourCurrent,
        colourDisabled,
        colourComplete,
        colourBackground,
        colourCount
    };

    CProjectBar(const wchar_t* name, DWORD style, HWND owner);
    virtual ~CProjectBar();
    CProjectBar(const CProjectBar&) = delete;
    CProjectBar& operator=(const CProjectBar&) = delete;

    CProjectItem* AddItem(const wchar_t* id, int image, const wchar_t* name, HWND window,
                          DOZ_ZevereBasicObject* object);
    void AddScrollButtons();
    void SetMargins(const CRect& margins) { m_margins = margins; }
    // A strip of count pictures side by side, light grey where the strip shows through.
    BOOL LoadImages(const wchar_t* path, int count);

    // The results of the operations below: 0 nothing to do, 1 repaint, 2 lay out again.
    void Layout(CDC* pDC, const CRect& area);
    void Draw(CDC* pDC);
    CProjectItem* HitTest(CPoint point) const;
    int Select(int index, int direction);
    int SelectById(const wchar_t* id);
    int EnsureCurrentVisible();
    int OnMouseMove(CPoint point);
    int OnLButtonDown(CPoint point);
    int OnLButtonUp(CPoint point);
    int OnRepeat();
    // The mouse capture went elsewhere: nothing stays pressed or repeating.
    void CancelPress();

    CProjectItem* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
    int GetCurrentIndex() const { return m_nCurrent; }
    CProjectItem* GetCurrentItem() const { return GetItem(m_nCurrent); }
    int IndexOf(const CProjectItem* item) const;
    static void SetItemFlag(CProjectItem* item, BOOL set, DWORD bits);

    const CString& GetName() const { return m_strName; }
    DWORD GetStyle() const { return m_dwStyle; }
    void SetStyle(DWORD style) { m_dwStyle = style; }
    BOOL IsActive() const { return (m_dwStyle & PROJECTBAR_ACTIVE) != 0; }
    BOOL IsHorizontal() const { return (m_dwStyle & (PROJECTBAR_TOP | PROJECTBAR_BOTTOM)) != 0; }
    HWND GetOwner() const { return m_hOwner; }
    const CRect& GetRect() const { return m_rect; }
    int GetFirst() const { return m_nFirst; }
    int GetEnd() const { return m_nEnd; }
    CImageList& GetImages() { return m_images; }
    CProjectItem* GetHot() const { return m_pHot; }
    CProjectItem* GetPressed() const { return m_pPressed; }
    CProjectItem* GetRepeat() const { return m_pRepeat; }
    COLORREF GetColour(Colour c) const { return m_colours[c]; }
    void SetPadding(const CRect& padding) { m_padding = padding; }
    void SetGap(int gap) { m_nGap = gap; }

private:
    bool IsScrollButton(const CProjectItem* item) const;
    int Scroll(CProjectItem* button);
    CSize ImageSize(int image) const;
    int Length(const CProjectItem* item) const;
    int AvailableLength(int buttonSize) const;
    void Notify(UINT id) const;
    COLORREF StateColour(const CProjectItem* item, bool scrollButton) const;
    void DrawTab(CDC* pDC, CProjectItem* item);

    CString m_strName;
    DWORD m_dwStyle;
    HWND m_hOwner;
    CImageList m_images;
    CArray<CProjectItem*, CProjectItem*> m_items;
    int m_nFirst = PROJECTBAR_FIRST_TAB;
    int m_nEnd = -1;
    CRect m_padding{3, 3, 3, 3};
    int m_nGap = 1;
    CRect m_margins{2, 2, 2, 2};
    CRect m_rect{0, 0, 0, 0};
    COLORREF m_colours[colourCount];
    CProjectItem* m_pHot = nullptr;
    CProjectItem* m_pPressed = nullptr;
    CProjectItem* m_pRepeat = nullptr;
    int m_nCurrent = -1;
};
