#pragma once
// The framework with windows: command targets and message maps, windows, the application and its loop,
// documents and views, and the wrappers of drawing and menus.

#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/CCreateContext.h>
#include <afx/CDocument.h>
#include <afx/CMenu.h>
#include <afx/CPrintInfo.h>
#include <afx/CRect.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/CWinThread.h>
#include <afx/CWnd.h>
#include <afx/afxcore.h>
