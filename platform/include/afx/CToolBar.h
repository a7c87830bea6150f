#pragma once
// The toolbar as a control bar: a toolbar control whose buttons come from a TOOLBAR resource and its
// bitmap, laid out in a row docked along the top or bottom, in a column along a side, or wrapped to a
// width while floating. Clicks reach the frame as commands, the frame updates the button states at idle
// time and answers the buttons' tips and prompts.

#include <afx/CControlBar.h>
#include <afx/CToolBarCtrl.h>
#include <afx/afxres.h>

#include <platform/ctltoolbar.h>

#include <vector>

// Button styles as GetButtonStyle and SetButtonStyle give them: the button style in the low word, the
// button state in the high word (TBBS_DISABLED is set for a button that is not enabled).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);

    // ---- Buttons and images ----
    // The buttons of a TOOLBAR resource with the bitmap of the same name as their images.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
    // The images, cut at the image size from a bitmap of the resource chain; light grey is transparent.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    // The same from a bitmap the bar then owns.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    // One button per id, ID_SEPARATOR for a separator; a null array makes nIDCount empty items.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // The image size plus 7 x 6 is the usual button size.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The height of the bar docked along the top or bottom, with its borders.
    void SetHeight(int cyHeight);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    int GetCount() const;
    // A control object of its own over the bar's window, as the bar itself is no CToolBarCtrl.
    CToolBarCtrl& GetToolBarCtrl() const
    {
        m_toolBarCtrl.m_hWnd = m_hWnd;
        return m_toolBarCtrl;
    }

    // ---- Layout ----
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;

    // ---- Commands ----
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    // The size of the buttons wrapped to nWidth (the content only); fills the wrap state of each button.
    CSize WrapButtons(int nWidth, std::vector<bool>& wrap) const;
    void ApplyWrap(const std::vector<bool>& wrap);
    CSize Bordered(CSize content, BOOL bHorz) const;
    BOOL AddImages(HBITMAP hBitmap);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DWORD m_dwCtrlStyle = TBSTYLE_FLAT;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HIMAGELIST m_hImages = nullptr;
    HBITMAP m_hbmImageWell = nullptr;
    mutable CToolBarCtrl m_toolBarCtrl;

    DECLARE_MESSAGE_MAP()
};
