#pragma once
// The saved arrangement of a frame's bars, read from and written to the application's profile.

#include <afx/CPtrArray.h>
#include <afx/CRect.h>
#include <afx/CUIntArray.h>

class CFrameWnd;

// One bar's record. In the profile, section "<profile>-Bar<n>" holds:
//   BarID      the bar's control id
//   Visible    1 when shown (omitted: 1)
//   Horz       1 when laid out along a top or bottom edge
//   Floating   1 when in a floating frame
//   XPos/YPos  the floating frame's top-left on the screen (now, or when it last floated)
//   MRUWidth   the width a dynamic bar last had floating
//   Docking    the dock bar id the bar docks in (now, or last; 0 for none)
//   Bars       for dock bars: the number of entries that follow
//   Bar#<i>    for dock bars: the id of the i-th bar of the rows, 0 ending a row
// and "<profile>-Summary" holds "Bars" (the count of records) and "ScreenCX"/"ScreenCY", the screen size
// when saved, so that floating frames can be put back on a smaller screen.
class CControlBarInfo
{
public:
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos{-1, -1};
    int m_nMRUWidth = 32767;
    UINT m_uMRUDockID = 0;
    CUIntArray m_arrBarID; // dock bars: their rows, 0 ending each

    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex) const;
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex);
};

class CDockState : public CObject
{
    DECLARE_DYNAMIC(CDockState)
public:
    CDockState() = default;
    ~CDockState() override;

    void SaveState(LPCTSTR lpszProfileName) const;
    void LoadState(LPCTSTR lpszProfileName);
    void Clear();
    CSize GetScreenSize() const { return m_sizeScreen; }

    CPtrArray m_arrBarInfo; // CControlBarInfo*
    CSize m_sizeScreen;
};
