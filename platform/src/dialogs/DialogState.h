#pragma once
// What the layer keeps for each dialog window beside its window words.

#include <platform/dialogs.h>

namespace platform::dialogs {

struct DialogState
{
    HFONT font = nullptr;
    bool ownsFont = false;
    int baseX = 0; // dialog base units of the dialog's font
    int baseY = 0;
    UINT defId = 0; // 0: none set
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND savedFocus = nullptr;
    HWND disabledOwner = nullptr; // the owner a modal dialog disabled, enabled again when it ends
};

DialogState* StateOf(HWND dialog);
DialogState& NewState(HWND dialog);
void ForgetState(HWND dialog);

// The class of dialogs without a class of their own, registered on first use.
LPCWSTR DialogClassName();

// The base units (average character width and height) of a font on the screen.
void BaseUnitsOf(HFONT font, int& baseX, int& baseY);

// A control's WM_GETDLGCODE answer, with the standard buttons recognised by style as well.
UINT DialogCodeOf(HWND control, LPMSG msg);
bool IsButtonClass(HWND control);

} // namespace platform::dialogs
