#pragma once
// The library's toolbar: a flat toolbar with true-colour images for the normal, hot and disabled looks,
// drop-down arrows on chosen buttons, optional button texts from the command strings and, inside a frame
// emulator, a context menu that moves it to another side. CCLToolBarIEPopup shows the buttons of one
// palette toolbar of a toolbar set (the palette of the popup window); its button k has the command
// 0xE980 + k.

#include <afx/CImageList.h>
#include <afx/CToolBar.h>
#include <afx/CToolTipCtrl.h>

class QKToolBar;

// Marker names in a palette toolbar set: a separator among a toolbar's buttons, an empty place, and a
// separator among the toolbars of a group.
extern const wchar_t* const __CTRLKIT_BUTTON_SEPARATOR__;
extern const wchar_t* const __CTRLKIT_BUTTON_EMPTY__;
extern const wchar_t* const __CTRLKIT_TOOLBAR_SEPARATOR__;

// The first palette button command; button k of the shown toolbar has 0xE980 + k, up to 0xE9FF.
#define CTRLKIT_ID_PALETTE_FIRST 0xE980
#define CTRLKIT_ID_PALETTE_LAST 0xE9FF

class CCLToolBarIE : public CToolBar
{
    DECLARE_DYNAMIC(CCLToolBarIE)
    friend class CCLGroupTab; // hands a copy the copied image lists to keep and delete
public:
    CCLToolBarIE();
    ~CCLToolBarIE() override;

    // The bitmap cut into one image per button with a command; kind 1 normal, 2 hot, 3 disabled. The
    // buttons become the image size + 7. FALSE for an unknown kind, a missing bitmap or no buttons.
    BOOL SetImageList_TrueColor(UINT nBitmapID, int nKind, DWORD dwMaskColor);

    void SetDropDownButtons(UINT* pIDs, UINT nCount);
    // The commands of the drop-down buttons in button order. On entry nCount is the room in pIDs (at
    // most that many are written); on return the number written. With pIDs null nCount receives the
    // number there is.
    void GetDropDownButtons(UINT* pIDs, UINT& nCount);

    // Button texts: the part of each listed command's string after its first line break (every button
    // when pIDs is null), shown right of the image.
    void LoadButtonText(UINT* pIDs, UINT nCount);
    void UnloadButtonText();

    void SetScrollButton(BOOL bSet) { m_bScrollButton = bSet; }
    BOOL GetScrollButton() const { return m_bScrollButton; }
    void SetDockMenu(BOOL bSet) { m_bDockMenu = bSet; }
    BOOL GetDockMenu() const { return m_bDockMenu; }

    BOOL IsTopDocked() const;
    BOOL IsBottomDocked() const;
    BOOL IsLeftDocked() const;
    BOOL IsRightDocked() const;
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;

    CImageList* GetImageList_n() const { return m_pImageList_n; }
    CImageList* GetImageList_h() const { return m_pImageList_h; }
    CImageList* GetImageList_d() const { return m_pImageList_d; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;

protected:
    void DeleteImageList(CImageList*& pList);
    void StoreImageList4Delete_n(CImageList* pList);
    void StoreImageList4Delete_h(CImageList* pList);
    void StoreImageList4Delete_d(CImageList* pList);
    // The control's list of a kind (1, 2, 3) becomes pList, or none.
    void SetControlList(int nKind, CImageList* pList);
    UINT GetDockID() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg void OnDestroy();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnPrevNext();
    afx_msg void OnUpdatePrevNext(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    BOOL m_bScrollButton;
    BOOL m_bDockMenu;
    CImageList* m_pImageList_n;
    CImageList* m_pImageList_h;
    CImageList* m_pImageList_d;
};

class CCLToolBarIEPopup : public CCLToolBarIE
{
    DECLARE_DYNAMIC(CCLToolBarIEPopup)
public:
    CCLToolBarIEPopup();
    ~CCLToolBarIEPopup() override;

    // The buttons of the toolbar with the given lists (not owned; null clears that kind).
    void SetQKToolBar(QKToolBar* pBar, CImageList* pNormal, CImageList* pHot, CImageList* pDisabled);
    void ClearQKToolBar();
    QKToolBar* GetQKToolBar() const { return m_pQKToolBar; }
    CToolTipCtrl& GetTips() { return m_wndToolTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void UpdateTipRects();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    QKToolBar* m_pQKToolBar;
    CToolTipCtrl m_wndToolTip;
};
