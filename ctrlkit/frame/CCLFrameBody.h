#pragma once
// The bodies CCLFrameWnd and CCLMDIFrameWnd share. The two classes keep their own members (their headers are
// fixed), so each member forwards here and the twins cannot drift apart.

#include "CCLFrameShared.h"

#include <afx/CFrameWnd.h>
#include <afx/CStatusBar.h>
#include <afx/CToolBar.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

namespace ctrlkit_frame {

inline BOOL LoadBarPlacement(CFrameWnd& frame, CWinApp* pApp)
{
    if (pApp && pApp->m_pszProfileName)
        frame.LoadBarState(pApp->m_pszProfileName);
    return TRUE;
}

inline BOOL SaveBarPlacement(CFrameWnd& frame, CWinApp* pApp)
{
    if (pApp && pApp->m_pszProfileName)
        frame.SaveBarState(pApp->m_pszProfileName);
    return TRUE;
}

// After the base has created the window: placement, then the bars, then their stored state.
template <class Frame> int FinishCreate(Frame& frame)
{
    CWinApp* pApp = AfxGetApp();
    RestorePlacement(&frame, pApp);
    if (!frame.CreateControlBars(&frame))
        return -1;
    frame.LoadPlacement(pApp);
    return 0;
}

// Written on every close request, also when the program then refuses to close.
template <class Frame> void StoreOnClose(Frame& frame)
{
    CWinApp* pApp = AfxGetApp();
    StorePlacement(&frame, pApp);
    frame.SavePlacement(pApp);
}

inline void RefreshSysColours()
{
    ctrlkitData.UpdateColors();
    ctrlkitData.UpdateBrushes();
    ctrlkitData.UpdateCustomUI();
}

// Moving, maximising or restoring the frame lays the bars out again on the next idle pass.
inline void AfterSysCommand(CFrameWnd& frame, UINT nID)
{
    const UINT command = nID & 0xFFF0;
    if (command == SC_MOVE || command == SC_MAXIMIZE || command == SC_RESTORE)
        frame.m_nIdleFlags |= CFrameWnd::idleLayout | CFrameWnd::idleNotify;
}

inline void UpdateIndicatorPane(CFrameWnd& frame, const CString& text, UINT nIndicatorID)
{
    SetIndicatorPane(DYNAMIC_DOWNCAST(CStatusBar, frame.GetMessageBar()), text, nIndicatorID);
}

inline BOOL IndicatorTextOf(CFrameWnd& frame, UINT nCommandID, CString& text)
{
    return MenuCommandText(::GetMenu(frame.m_hWnd), nCommandID, text);
}

inline void DockBeside(CFrameWnd& frame, CToolBar* pBar, CToolBar* pNeighbour, Beside where)
{
    CRect rect = DockRectBeside(pBar, pNeighbour, where);
    frame.DockControlBar(pBar, 0u, &rect);
}

} // namespace ctrlkit_frame
