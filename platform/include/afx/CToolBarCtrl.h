#pragma once
// The toolbar control as a window object: its buttons, images, states, sizes and styles. Clicks reach
// the owner as WM_COMMAND with the button's id, as menu commands do.

#include <afx/CRect.h>
#include <afx/CWnd.h>
#include <platform/commctrl.h>

class CBitmap;
class CImageList;
class CToolTipCtrl;

class CToolBarCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl() = default;

    // TBSTYLE_, CCS_ and window styles; WS_CHILD is added. Tells the control the size of TBBUTTON.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- Buttons ----
    BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons)
    {
        return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons),
                                             reinterpret_cast<LPARAM>(lpButtons)));
    }
    // Before the button at nIndex (at the end when nIndex is the count).
    BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton)
    {
        return static_cast<BOOL>(
            SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    BOOL DeleteButton(int nIndex)
    {
        return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)));
    }
    int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const
    {
        return static_cast<BOOL>(
            SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    // By command id, or by index with TBIF_BYINDEX; GetButtonInfo returns the index, or -1.
    int GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const
    {
        return static_cast<int>(
            SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
    }
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi)
    {
        return static_cast<BOOL>(
            SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
    }
    int CommandToIndex(UINT nID) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nID)); }
    // A button's index; negative off the buttons (see TB_HITTEST).
    int HitTest(LPPOINT ppt) const
    {
        return static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt)));
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(
            SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    BOOL GetRect(int nID, LPRECT lpRect) const
    {
        return static_cast<BOOL>(
            SendMessage(TB_GETRECT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpRect)));
    }

    // ---- Images and strings ----
    // Images cut from a bitmap of the resource chain (or a bitmap object) at the bitmap size; returns
    // the first new image's index, or -1.
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    // A string of the resource chain, or strings one after another ended by an empty one; returns the
    // first new string's index, or -1.
    int AddString(UINT nStringID);
    int AddStrings(LPCTSTR lpszStrings)
    {
        return static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszStrings)));
    }
    // Each returns the list it replaces (a temporary object).
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    CImageList* SetHotImageList(CImageList* pImageList);
    CImageList* GetHotImageList() const;
    CImageList* SetDisabledImageList(CImageList* pImageList);
    CImageList* GetDisabledImageList() const;

    // ---- States ----
    BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return StateMessage(TB_ENABLEBUTTON, nID, bEnable); }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return StateMessage(TB_CHECKBUTTON, nID, bCheck); }
    BOOL PressButton(int nID, BOOL bPress = TRUE) { return StateMessage(TB_PRESSBUTTON, nID, bPress); }
    BOOL HideButton(int nID, BOOL bHide = TRUE) { return StateMessage(TB_HIDEBUTTON, nID, bHide); }
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE)
    {
        return StateMessage(TB_INDETERMINATE, nID, bIndeterminate);
    }
    BOOL IsButtonEnabled(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(nID)));
    }
    BOOL IsButtonChecked(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID)));
    }
    BOOL IsButtonPressed(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONPRESSED, static_cast<WPARAM>(nID)));
    }
    BOOL IsButtonHidden(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(nID)));
    }
    BOOL SetState(int nID, UINT nState) { return StateMessage(TB_SETSTATE, nID, static_cast<int>(nState)); }
    // TBSTATE_ bits, or -1 for an unknown id.
    int GetState(int nID) const
    {
        return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID)));
    }

    // ---- Sizes and styles ----
    BOOL SetButtonSize(CSize size)
    {
        return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    }
    BOOL SetBitmapSize(CSize size)
    {
        return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    }
    CSize GetButtonSize() const
    {
        DWORD size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
        return CSize(LOWORD(size), HIWORD(size));
    }
    BOOL SetButtonWidth(int cxMin, int cxMax)
    {
        return static_cast<BOOL>(SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(cxMin, cxMax)));
    }
    // The padding around a button's face; returns the previous one.
    CSize SetPadding(int cx, int cy)
    {
        DWORD old = static_cast<DWORD>(SendMessage(TB_SETPADDING, 0, MAKELPARAM(cx, cy)));
        return CSize(LOWORD(old), HIWORD(old));
    }
    // The control's style (TB_GETSTYLE / TB_SETSTYLE): its window style.
    DWORD GetStyle() const { return static_cast<DWORD>(SendMessage(TB_GETSTYLE)); }
    void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, static_cast<LPARAM>(dwStyle)); }
    // TBSTYLE_EX_ bits; returns the previous ones.
    DWORD SetExtendedStyle(DWORD dwExStyle)
    {
        return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
    void AutoSize() { SendMessage(TB_AUTOSIZE); }
    int GetRows() const { return static_cast<int>(SendMessage(TB_GETROWS)); }
    void SetRows(int nRows, BOOL bLarger, LPRECT lpRect)
    {
        SendMessage(TB_SETROWS, MAKEWPARAM(nRows, bLarger), reinterpret_cast<LPARAM>(lpRect));
    }
    BOOL GetMaxSize(LPSIZE pSize) const
    {
        return static_cast<BOOL>(SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize)));
    }
    // The hot button's index, or -1; SetHotItem returns the previous one.
    int SetHotItem(int nHot)
    {
        return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(nHot)));
    }
    int GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }

    // ---- Owner and tips ----
    // The window that hears the clicks and notifications.
    void SetOwner(CWnd* pWnd)
    {
        SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr));
    }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pTip);

private:
    BOOL StateMessage(UINT message, int nID, int value)
    {
        return static_cast<BOOL>(SendMessage(message, static_cast<WPARAM>(nID), MAKELPARAM(value, 0)));
    }
};
