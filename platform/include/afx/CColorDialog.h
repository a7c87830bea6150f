#pragma once
// The desktop's colour dialog, with custom colours the process keeps between dialogs.

#include <afx/CCommonDialog.h>
#include <platform/commdlg.h>

class CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    // A colour other than black starts the dialog on it (CC_RGBINIT).
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // lpCustColors points at the process-wide table unless the caller gives one of its own.
    CHOOSECOLOR m_cc;

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // The next DoModal starts on this colour.
    void SetCurrentColor(COLORREF clr);
    // The process-wide 16 custom colours (white until a dialog changes them).
    static COLORREF* GetSavedCustomColors();
};
