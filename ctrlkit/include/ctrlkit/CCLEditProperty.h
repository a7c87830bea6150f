#pragma once
// The plain in-place editor of the property list: an edit that also paints the values of the rows it
// is not open over. Enter makes its parent save and load again, Esc takes the typing back; both keys go
// on to the edit.

#include <afx/CEdit.h>
#include <afx/CRect.h>

class CDC;

class CCLEditProperty : public CEdit
{
public:
    CCLEditProperty();
    ~CCLEditProperty() override;

    // text: the address of a wide string; format: DrawText flags.
    virtual void Draw(CDC* pDC, CRect& rect, LONG_PTR text, UINT format);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};
