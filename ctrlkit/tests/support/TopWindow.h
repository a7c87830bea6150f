#pragma once
// The shown top-level pop-up, in the button face colour, that control tests place their controls in.

#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CWnd.h>

class TopWindow : public CWnd
{
public:
    BOOL Make(const CRect& rect)
    {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, ctrlkitData.hbrBtnFace), L"top",
                        WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};
