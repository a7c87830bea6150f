#pragma once
// The framework with windows: command targets and message maps, windows, the application and its loop,
// documents and views, and the wrappers of drawing, menus and image lists.

#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CClientDC.h>
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/CCommandLineInfo.h>
#include <afx/CCreateContext.h>
#include <afx/CDC.h>
#include <afx/CDocument.h>
#include <afx/CFont.h>
#include <afx/CGdiObject.h>
#include <afx/CImageList.h>
#include <afx/CMenu.h>
#include <afx/CPalette.h>
#include <afx/CPen.h>
#include <afx/CPrintInfo.h>
#include <afx/CRect.h>
#include <afx/CRecentFileList.h>
#include <afx/CRgn.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/CWinThread.h>
#include <afx/CWnd.h>
#include <afx/afxcore.h>
#include <afx/afxres.h>
#include <afx/afxstate.h>
