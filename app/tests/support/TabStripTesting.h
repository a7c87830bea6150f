#pragma once
// Helpers of the tab strip tests: the library's UI data filled once, a top-level window that records
// the WM_COMMAND notifications it receives, and an image list of plain squares.

#include <afx/CImageList.h>
#include <afx/CWnd.h>

#include <vector>

void EnsureCtrlkitStarted();

class RecordingOwner : public CWnd
{
public:
    // A shown top-level window of the given client size.
    BOOL Make(int width = 400, int height = 300);
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// count images of size x size pixels, each one colour.
void MakeSquares(CImageList& list, int size, int count);
