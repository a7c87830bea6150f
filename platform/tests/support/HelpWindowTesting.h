#pragma once
// What the help window shows, read as a person would see it: the page's address and source, and a
// choice made in one of its lists.

#include <platform/ctllistbox.h>
#include <platform/htmlhelp.h>
#include <platform/htmlview.h>
#include <platform/messages.h>
#include <platform/window.h>
#include <platform/windowtesting.h>

#include <string>

namespace platform::testing::help {

inline std::wstring ViewText(HWND help, UINT message)
{
    HWND view = GetDlgItem(help, IDC_HELP_VIEW);
    std::wstring text(static_cast<size_t>(SendMessage(view, message, 0, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessage(view, message, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

inline std::wstring Url(HWND help)
{
    return ViewText(help, HVM_GETURL);
}

inline std::wstring Source(HWND help)
{
    return ViewText(help, HVM_GETHTML);
}

// Selects the list's entry as a click would, and lets the window show it.
inline void Choose(HWND help, int id, int index)
{
    HWND list = GetDlgItem(help, id);
    SendMessage(list, LB_SETCURSEL, index, 0);
    SendMessage(help, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    PumpUntilIdle();
}

} // namespace platform::testing::help
