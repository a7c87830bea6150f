/*
 * Registers the main frame for run-time creation; construction adds nothing.
 */
#include "CMainFrame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CCLMDIFrameWnd)

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;
