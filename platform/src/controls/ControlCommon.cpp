/*
 * Gives the control window procedures their shared ways to reach the parent, measure text and
 * paint. NotifyTarget picks the receiver, and NotifyParent, ControlBrush and SendDrawItem send
 * through it, so a combo box's list reports to the combo box. They use SendMessage, so the
 * receiver has handled the message before the helper returns.
 */
#include "ControlCommon.h"

#include <algorithm>

namespace platform::controls {

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

HWND NotifyTarget(HWND control)
{
    // Checked first because GetParent on the pop-up list would give its owner window, not the
    // combo box.
    if (HANDLE combo = GetProp(control, COMBO_OF_LIST_PROP))
        return static_cast<HWND>(combo);
    return GetParent(control);
}

void NotifyParent(HWND control, UINT code)
{
    HWND parent = NotifyTarget(control);
    if (!parent)
        return;
    int id = GetDlgCtrlID(control);
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlBrush(HWND control, HDC dc, UINT ctlColorMessage)
{
    HWND parent = NotifyTarget(control);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(control)));
    // Reached with no parent as well as with a null answer.
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProc(control, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control)));
    return brush;
}

HFONT EffectiveFont(HFONT font)
{
    return font ? font : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int WheelLines(int delta, int page)
{
    UINT perNotch = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // Division truncates toward zero: a delta of 60 scrolls nothing, while -240 makes -2 notches,
    // or -6 lines at 3 per notch.
    const int notches = delta / WHEEL_DELTA;
    // Must come before the cap below, which would turn this all-ones value into 32767 lines.
    if (perNotch == WHEEL_PAGESCROLL)
        return notches * std::max(1, page);
    return notches * static_cast<int>(std::min<UINT>(perNotch, 0x7FFF));
}

int LineHeight(HWND hwnd, HFONT font)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, EffectiveFont(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // tm stays zeroed if the metrics call fails, so the fallback keeps the height above zero.
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

LRESULT PaintMessage(HWND hwnd, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    // Any other message is handled as WM_PAINT; BeginPaint validates the update region, without
    // which WM_PAINT would keep coming.
    default: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
}

void SendDrawItem(HWND control, UINT type, UINT itemId, UINT action, UINT state, HDC dc, const RECT& rect,
                  ULONG_PTR data)
{
    HWND parent = NotifyTarget(control);
    if (!parent)
        return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = type;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    dis.itemID = itemId;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = control;
    dis.hDC = dc;
    dis.rcItem = rect;
    dis.itemData = data;
    // dis lives on this stack frame, so the pointer is valid only during the call.
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

} // namespace platform::controls

namespace platform::controls {

void DrawControlText(HDC dc, const std::wstring& text, RECT rect, UINT format, bool enabled, COLORREF colour)
{
    int oldMode = SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        COLORREF old = SetTextColor(dc, colour);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        SetTextColor(dc, old);
    } else {
        // The highlight copy goes down first, one pixel right and below, so the grey text lands on
        // top; colour is ignored here.
        RECT shifted = rect;
        OffsetRect(&shifted, 1, 1);
        COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        SetTextColor(dc, old);
    }
    SetBkMode(dc, oldMode);
}

} // namespace platform::controls
