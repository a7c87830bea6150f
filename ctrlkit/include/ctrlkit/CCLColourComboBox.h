#pragma once
// A field that shows a colour (in text mode also its name or "#" value), drops the colour palette down
// below itself and, in text mode, lets the colour be typed into an in-place edit. The colour
// 0x80000000 stands for no single colour (several differing values) and is painted half-toned.

#include <afx/CEdit.h>
#include <ctrlkit/CCLColourPlace.h>
#include <ctrlkit/CCLDoubleBufferWnd.h>

// The colour box's in-place edit: Enter reports OK, Esc and a lost focus cancel, each once per edit.
class CCLColourEdit : public CEdit
{
public:
    CCLColourEdit();
    ~CCLColourEdit() override;

    // Paints text into pDC where this edit would show it in a window of rect.
    virtual void Draw(CDC* pDC, const RECT& rect, const wchar_t* text);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL IsDone() const { return m_bDone; }
    // While the edit reports a cancel because it lost the focus.
    BOOL IsLosingFocus() const { return m_bLosingFocus; }

protected:
    BOOL m_bDone = FALSE;
    BOOL m_bLosingFocus = FALSE;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEditUndo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCutCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CCLColourComboBox : public CCLDoubleBufferWnd
{
public:
    // Style bits.
    enum
    {
        styleHiliteFrame = 1, // the idle frame in the highlight colour
        styleNarrowButton = 2,
        styleText = 4,   // name or "#" value beside a small square, editable in place
        styleNotify = 8, // OK and cancel codes to the parent
    };
    // The colour that stands for several differing colours.
    static constexpr COLORREF kMixed = 0x80000000;

    CCLColourComboBox();
    ~CCLColourComboBox() override;

    void SetColour(COLORREF clr);
    // Accepts the text only when its colour comes back the same through its text form; text is trimmed.
    void SetColour(CString& text);
    COLORREF GetColour() const { return m_clrCurrent; }
    void GetColour(CString& text) const { GetWindowText(text); }
    void SetColourTable(int rows, int cols, const COLORREF* colours, const wchar_t* const* names)
    {
        m_Place.SetColourTable(rows, cols, colours, names);
    }

    void SetNotifyCodeOk(UINT code) { m_nOkCode = code; }
    UINT GetNotifyCodeOk() const { return m_nOkCode; }
    void SetNotifyCodeCancel(UINT code) { m_nCancelCode = code; }
    UINT GetNotifyCodeCancel() const { return m_nCancelCode; }
    long SetColourBoxStyle(long style) { return m_nStyle = style; }
    long GetColourBoxStyle() const { return m_nStyle; }

    BOOL IsPlaceVisible() const;
    BOOL IsEditVisible() const;
    BOOL IsHot() const { return m_bHot; }
    CCLColourPlace& GetPlace() { return m_Place; }
    CCLColourEdit& GetEdit() { return m_Edit; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // value: the address of a COLORREF to paint; else extra: the address of a colour text. Either
    // paints a cell of another control: no button, no hot look. Both 0: the box itself.
    void Draw(CDC* pDC, CRect& rect, LONG_PTR value, UINT_PTR extra) override;
    virtual void ShowHidePlace(BOOL bShow, BOOL bApply);
    virtual void ShowHideEdit(BOOL bShow, BOOL bApply);

protected:
    void GetDropDownRect(CRect& rect) const;
    void GetColorRect(CRect& rect) const;
    void GetTextRect(CRect& rect) const;
    // The text area narrowed to one line of the menu font, centred.
    static CRect TextBand(const CRect& textRect);

    BOOL m_bHot = FALSE;
    long m_nStyle = 0;
    UINT m_nOkCode = 1;
    UINT m_nCancelCode = 2;
    COLORREF m_clrCurrent = 0;
    CCLColourPlace m_Place;
    CCLColourEdit m_Edit;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnOk();
    afx_msg void OnCancel();
    DECLARE_MESSAGE_MAP()
};
