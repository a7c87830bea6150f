#pragma once
// The frame of one document window.

#include <afx/CMDIFrameWnd.h>

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

};
