/*
 * Keeps a record for each dialog in a table keyed by window handle, and works out the facts about
 * fonts and controls that the dialog code needs. A record is made by NewState, looked up by
 * StateOf and dropped by ForgetState, which also frees a font the record owns. Navigation asks
 * DialogCodeOf what a control is and which keys it wants.
 */
#include "DialogState.h"

#include <platform/ctlbutton.h>
#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <cwctype>
#include <map>
#include <string>

namespace platform::dialogs {

namespace {

std::map<HWND, DialogState>& States()
{
    static std::map<HWND, DialogState> states;
    return states;
}

} // namespace

// The pointer stays good while other dialogs come and go, because map entries do not move, but
// ends with ForgetState for this dialog. Null means the window has no record.
DialogState* StateOf(HWND dialog)
{
    auto it = States().find(dialog);
    return it == States().end() ? nullptr : &it->second;
}

DialogState& NewState(HWND dialog)
{
    return States()[dialog] = DialogState{};
}

void ForgetState(HWND dialog)
{
    auto it = States().find(dialog);
    if (it == States().end())
        return;
    // A font that is merely borrowed is left to its owner.
    if (it->second.ownsFont && it->second.font)
        DeleteObject(it->second.font);
    States().erase(it);
}

LPCWSTR DialogClassName()
{
    static const wchar_t name[] = L"#32770";
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProc;
        // Reserves the window words in which a dialog keeps its result, procedure and user data.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClass(&wc);
        registered = true;
    }
    return name;
}

void BaseUnitsOf(HFONT font, int& baseX, int& baseY)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? reinterpret_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32(dc, letters, 52, &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    // Half of the width per letter pair, rounded: a width of 338 gives 13, then (13 + 1) / 2 = 7.
    baseX = (size.cx / 26 + 1) / 2;
    baseY = tm.tmHeight;
    // Neither unit may be zero or less, even if measuring fails.
    if (baseX <= 0)
        baseX = 6;
    if (baseY <= 0)
        baseY = 13;
}

bool IsButtonClass(HWND control)
{
    wchar_t name[32] = {};
    GetClassName(control, name, 32);
    std::wstring n(name);
    for (auto& c : n)
        c = static_cast<wchar_t>(std::towlower(c));
    return n == L"button";
}

UINT DialogCodeOf(HWND control, LPMSG msg)
{
    UINT code = static_cast<UINT>(
        SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
    // The control's own answer wins; the style decides only for a button that answered 0. A group
    // box then counts as static, so its mnemonic passes the focus on.
    if (code || !IsButtonClass(control))
        return code;
    switch (GetWindowLongPtr(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

} // namespace platform::dialogs
