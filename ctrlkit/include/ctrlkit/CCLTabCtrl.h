#pragma once
// The common tab control in the library's font, reporting the area its page takes.

#include <afx/CTabCtrl.h>

class CCLTabCtrl : public CTabCtrl
{
    DECLARE_DYNAMIC(CCLTabCtrl)
public:
    CCLTabCtrl();
    ~CCLTabCtrl() override;

    // The page area in client coordinates: the display area grown by the window's frame.
    virtual void GetTabCtrlClientRect(RECT* r);
    BOOL IsTop() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
