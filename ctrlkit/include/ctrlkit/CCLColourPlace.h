#pragma once
// A palette of named colours with a "Custom color" button that opens the colour dialog. It also holds
// the text form of colours: a name from its table, or "#" and the hexadecimal 0xRRGGBB value. Used on
// its own it reports to its parent; as a pop-up (the colour box's drop-down) to its popup parent, with
// WM_COMMAND 1 for a choice and 2 for a cancel.

#include <afx/CToolTipCtrl.h>
#include <ctrlkit/CCLDoubleBufferWnd.h>
#include <platform/CString.h>

class CCLColourPlace : public CCLDoubleBufferWnd
{
public:
    CCLColourPlace();
    ~CCLColourPlace() override;

    // The hot row and column when nothing is hot.
    static constexpr int kNone = 2147483647;

    COLORREF GetColour() const { return m_clrCurrent; }
    void SetColour(COLORREF clr) { m_clrCurrent = clr; }
    COLORREF GetColour(int row, int col) const { return m_pColours[row * m_nCols + col]; }
    const wchar_t* GetColourText(int row, int col) const { return m_pNames[row * m_nCols + col]; }
    int GetRowCount() const { return m_nRows; }
    int GetColCount() const { return m_nCols; }
    // The tables are not copied: the caller keeps them alive and calls UpdateText afterwards.
    void SetColourTable(int rows, int cols, const COLORREF* colours, const wchar_t* const* names);

    BOOL IsPopup() const;
    CWnd* GetPopupParent() const { return m_pPopupParent; }
    void SetPopupParent(CWnd* pWnd) { m_pPopupParent = pWnd; }

    // The client size the palette needs.
    void GetPlaceRect(CRect& rect) const;
    // Rebuilds the cells' tooltips and repaints.
    void UpdateText();

    // The hot cell (kNone for none) and whether the button is hot.
    int GetHotRow() const { return m_nHotRow; }
    int GetHotCol() const { return m_nHotCol; }
    BOOL IsButtonHot() const { return m_bButtonHot; }

    // A table name for the colour, else "#" and its 0xRRGGBB value in lower-case hexadecimal.
    void Colour2Text(COLORREF clr, CString& text) const;
    // Trims text in place; empty text is 0, else a table name (case ignored) or a hexadecimal value
    // after an optional "#". 0 for text that is neither.
    COLORREF Text2Colour(CString& text) const;
    // The same, telling whether the text was readable at all (empty text is: it means 0).
    COLORREF Text2Colour(CString& text, bool& readable) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra) override;
    // Follows the mouse: the cell or button under point becomes hot; with MK_LBUTTON a cell is chosen.
    virtual void UpdatePos(UINT nFlags, const CPoint& point);

    // The process-wide default table: 5 rows of 8.
    static const COLORREF* DefaultColours();
    static const wchar_t* const* DefaultNames();

protected:
    // WM_COMMAND code to the popup parent (as a pop-up) or the parent; returns code.
    int SendResult2Parent(int code);
    // The colour dialog opened in full on the current colour; IDOK makes its colour current.
    int CustomColorDialog();

    CRect CellRect(int row, int col) const;
    CRect ButtonRect() const;
    BOOL HotCellValid() const;
    void SetHot(int row, int col, BOOL button);
    void MoveHotByKey(UINT nChar);

    CToolTipCtrl m_ToolTip;
    COLORREF m_clrCurrent = 0;
    int m_nHotRow = kNone;
    int m_nHotCol = kNone;
    BOOL m_bButtonHot = FALSE;
    const COLORREF* m_pColours;
    const wchar_t* const* m_pNames;
    int m_nRows = 5;
    int m_nCols = 8;
    BOOL m_bPressed = FALSE;
    CWnd* m_pPopupParent = nullptr;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
