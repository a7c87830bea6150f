#pragma once
// What every standard control shares: its state object behind window word 0, notifications to the
// parent, the colours asked of the parent, the font, and the window procedures of the classes.

#include <platform/controls.h>
#include <platform/images.h>
#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <functional>
#include <string>

namespace platform::controls {

// The state of a control lives in a C++ object made at WM_NCCREATE and deleted at WM_NCDESTROY.
template <class T> T* StateOf(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, 0));
}

template <class T> T* AttachState(HWND hwnd)
{
    T* s = new T;
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return s;
}

template <class T> void DetachState(HWND hwnd)
{
    delete StateOf<T>(hwnd);
    SetWindowLongPtr(hwnd, 0, 0);
}

// The state a window procedure works on for `message`: made at WM_NCCREATE, null for what comes
// before it (which the procedure leaves to DefWindowProc).
template <class T> T* StateFor(HWND hwnd, UINT message)
{
    return message == WM_NCCREATE ? AttachState<T>(hwnd) : StateOf<T>(hwnd);
}

DWORD StyleOf(HWND hwnd);
// Whom a control notifies: its parent, or for the drop-down list of a combo box the combo box (the
// list is a pop-up whose owner is the combo box's top-level window).
HWND NotifyTarget(HWND control);
// The property naming the combo box of a drop-down list.
#define COMBO_OF_LIST_PROP L"ComboOfList"
// WM_COMMAND (id, code) with the control as lParam, to the parent (or owner of a pop-up).
void NotifyParent(HWND control, UINT code);
// The brush the parent answers to WM_CTLCOLOR*, with the DC's colours set; the default's when the
// parent answers nothing.
HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage);
// The control's font (WM_SETFONT), or the system font.
HFONT EffectiveFont(HFONT font);
// Height of a text line in `font`.
int LineHeight(HWND hwnd, HFONT font);
// The lines a wheel turn of `delta` scrolls back (forward when negative), by SPI_GETWHEELSCROLLLINES:
// whole notches only; a page of `page` lines a notch when the setting is WHEEL_PAGESCROLL.
int WheelLines(int delta, int page);
// A control paints all of its client area itself: WM_ERASEBKGND erases nothing, WM_PAINT paints
// between BeginPaint and EndPaint, WM_PRINTCLIENT into the DC it brings.
LRESULT PaintMessage(HWND hwnd, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint);
// Sends WM_DRAWITEM to the parent.
void SendDrawItem(HWND control, UINT type, UINT itemId, UINT action, UINT state, HDC dc, const RECT& rect,
                  ULONG_PTR data);

// Text on the clipboard (CF_UNICODETEXT), opened for `owner`; false when the clipboard is busy.
bool PutClipboardText(HWND owner, const std::wstring& text);
std::wstring ClipboardText(HWND owner);

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);

// The class of a combo box's drop-down list: a list box whose notifications go to the combo box.
#define WC_COMBOLBOX L"ComboLBox"

} // namespace platform::controls

namespace platform::controls {
// Text in the DC's font, with '&' marking the mnemonic unless DT_NOPREFIX; a disabled control's text
// is drawn embossed in the grey-text and highlight colours.
void DrawControlText(HDC dc, const std::wstring& text, RECT rect, UINT format, bool enabled, COLORREF colour);
} // namespace platform::controls
