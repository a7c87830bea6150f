#pragma once
// An edit with a square button in its non-client area that opens a file dialog for a path. Sunken frame
// and raised button while the mouse is over it; it also paints the values of the property list's
// other rows.

#include <afx/CEdit.h>
#include <afx/CRect.h>

class CDC;

class CCLEditBrowse : public CEdit
{
public:
    CCLEditBrowse();
    ~CCLEditBrowse() override;

    // text: the address of a wide string; format: DrawText flags.
    virtual void Draw(CDC* pDC, CRect& rect, LONG_PTR text, UINT format);
    // Asks for an existing file; OK puts its path into the edit.
    void Popup();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL IsHot() const { return m_bHot; }
    // The button square in window coordinates.
    CRect GetButtonRect() const;

protected:
    BOOL m_bHot;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
    DECLARE_MESSAGE_MAP()
};
