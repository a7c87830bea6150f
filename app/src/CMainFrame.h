#pragma once
// The program's main frame: the multiple-document frame that keeps its placement, with menu 128 and its
// accelerators. Its bars and UI schemas come later.

#include <ctrlkit/CCLMDIFrameWnd.h>

class CMainFrame : public CCLMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

};
