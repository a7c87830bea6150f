#pragma once
// What the two frame classes and the frame emulator share: the window placement in the profile, the
// indicator texts from a menu and the dock rectangle beside a neighbour bar.

#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <platform/CString.h>

class CControlBar;
class CFrameWnd;
class CStatusBar;
class CToolBar;

namespace ctrlkit_frame {

// Reads "Settings"/"WindowPos": TRUE with the placement when the text holds exactly ten numbers that
// make a usable placement (a normal rectangle of positive size inside the coordinate range).
BOOL ParseWindowPos(const CString& text, WINDOWPLACEMENT& placement);
CString FormatWindowPos(const WINDOWPLACEMENT& placement);

// Creation: the stored placement is applied with the application's show command, and a maximised
// frame makes that show command maximise.
void RestorePlacement(CWnd* pFrame, CWinApp* pApp);
// Closing: the present placement and whether the frame is maximised.
void StorePlacement(CWnd* pFrame, CWinApp* pApp);

// The text of a command in a menu's pop-ups, before its tab and without its '&'s.
BOOL MenuCommandText(HMENU hMenu, UINT nCommandID, CString& text);
// The pane of a status bar for the indicator becomes "<indicator string> <text>".
void SetIndicatorPane(CStatusBar* pBar, const CString& text, UINT nIndicatorID);

// Where a bar goes right of, left of or below a neighbour (screen coordinates).
enum class Beside
{
    Left,
    Right,
    Below
};
CRect DockRectBeside(CToolBar* pBar, CToolBar* pNeighbour, Beside where);

} // namespace ctrlkit_frame
