// The help window: contents, index and search panes beside the HTML control, back and forward, over
// one compiled help file; and HtmlHelp, which opens it.
#include "HelpFile.h"

#include <platform/controls.h>
#include <platform/dialogs.h>
#include <platform/gdiobjects.h>
#include <platform/htmlhelp.h>
#include <platform/htmlview.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/window.h>

#include <algorithm>
#include <vector>

namespace platform::help {

namespace {

// Pixel sizes that Layout works from. The three tabs share the pane width, 220 / 3 = 73 each.
constexpr int kPaneWidth = 220;
constexpr int kBarHeight = 28;

// One per window, created in WM_NCCREATE and deleted in WM_NCDESTROY. Its shared pointer keeps the
// help file open for the window's life; `file` is null until HtmlHelp sets it after creation.
struct HelpState
{
    std::shared_ptr<HelpFile> file;
    int pane = IDC_HELP_TAB_CONTENTS;
    std::vector<std::wstring> results; // pages of the search results, in list order
};

// The pointer sits in the window's extra bytes at offset 0. It is null before WM_NCCREATE and
// after WM_NCDESTROY.
HelpState* StateOf(HWND hwnd)
{
    return reinterpret_cast<HelpState*>(GetWindowLongPtr(hwnd, 0));
}

// Windows enter this list in WM_CREATE and leave it in WM_DESTROY; WindowFor and HH_CLOSE_ALL go
// through it.
std::vector<HWND>& Windows()
{
    static std::vector<HWND> windows;
    return windows;
}

// The size here is a placeholder until Layout runs. Controls of the switchable panes are created
// without WS_VISIBLE, since Layout decides which of them show.
void Child(HWND parent, LPCWSTR className, LPCWSTR text, DWORD style, int id, DWORD exStyle = 0)
{
    // For a child window the menu argument carries the control id, which GetDlgItem and WM_COMMAND
    // use later.
    HWND child = CreateWindowEx(exStyle, className, text, WS_CHILD | style, 0, 0, 10, 10, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

// Positions all the controls and also applies the chosen pane, so it serves both WM_SIZE and
// ShowPane. With a client area of 744 by 480 the panes are 452 high and the page view is 520 wide.
void Layout(HWND hwnd)
{
    const HelpState* s = StateOf(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int tabWidth = kPaneWidth / 3;
    const int ids[] = {IDC_HELP_TAB_CONTENTS, IDC_HELP_TAB_INDEX, IDC_HELP_TAB_SEARCH};
    for (int i = 0; i < 3; ++i)
        MoveWindow(GetDlgItem(hwnd, ids[i]), i * tabWidth, 0, tabWidth, kBarHeight, TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_BACK), kPaneWidth + 4, 0, 70, kBarHeight, TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_FORWARD), kPaneWidth + 78, 0, 70, kBarHeight, TRUE);
    // Clamped because a client area lower than the bar would give a negative height.
    const int paneHeight = std::max<int>(0, client.bottom - kBarHeight);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_CONTENTS), 0, kBarHeight, kPaneWidth, paneHeight, TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_INDEX), 0, kBarHeight, kPaneWidth, paneHeight, TRUE);
    // The query box ends at 160 and the button fills 162 to 220; the results start 26 below the
    // bar to clear this row.
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_QUERY), 0, kBarHeight, kPaneWidth - 60, 24, TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_FIND), kPaneWidth - 58, kBarHeight, 58, 24, TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_RESULTS), 0, kBarHeight + 26, kPaneWidth,
               std::max(0, paneHeight - 26), TRUE);
    MoveWindow(GetDlgItem(hwnd, IDC_HELP_VIEW), kPaneWidth + 4, kBarHeight,
               std::max<int>(0, client.right - kPaneWidth - 4), paneHeight, TRUE);
    // The panes lie over each other in the same rectangle, so the controls of just one may be
    // visible.
    const int pane = s ? s->pane : IDC_HELP_TAB_CONTENTS;
    ShowWindow(GetDlgItem(hwnd, IDC_HELP_CONTENTS), pane == IDC_HELP_TAB_CONTENTS ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(hwnd, IDC_HELP_INDEX), pane == IDC_HELP_TAB_INDEX ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_HELP_QUERY, IDC_HELP_FIND, IDC_HELP_RESULTS})
        ShowWindow(GetDlgItem(hwnd, id), pane == IDC_HELP_TAB_SEARCH ? SW_SHOW : SW_HIDE);
}

// Needs the window's state. Layout runs first so that the query box is already visible when it
// gets the focus.
void ShowPane(HWND hwnd, int pane)
{
    StateOf(hwnd)->pane = pane;
    Layout(hwnd);
    if (pane == IDC_HELP_TAB_SEARCH)
        SetFocus(GetDlgItem(hwnd, IDC_HELP_QUERY));
}

// The state's file must be set. The URL leads the control back to HelpFile::Open with the same
// path, which finds the object this window holds. SendMessage returns only after handling, so the
// local string lives long enough.
void ShowPage(HWND hwnd, const std::wstring& inner)
{
    const std::wstring url = HelpUrl(StateOf(hwnd)->file->Path(), inner);
    SendDlgItemMessage(hwnd, IDC_HELP_VIEW, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(url.c_str()));
}

// Adds a row for every entry, headings included, to an unsorted list box. Row numbers therefore
// equal entry indexes, which ListChosen depends on.
void Fill(HWND list, const std::vector<SitemapEntry>& entries)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const auto& entry : entries) {
        // Three spaces per level, so level 2 is indented by 6; the cap at 16 limits the indent to
        // 48.
        const std::wstring text =
            std::wstring(static_cast<size_t>(std::min(entry.level, 16)) * 3, L' ') + entry.name;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void RunSearch(HWND hwnd)
{
    HelpState* s = StateOf(hwnd);
    const int length = GetWindowTextLength(GetDlgItem(hwnd, IDC_HELP_QUERY));
    // One extra character makes room for the terminator that GetWindowText writes; the resize
    // below takes it off again.
    std::wstring query(static_cast<size_t>(length) + 1, L'\0');
    GetWindowText(GetDlgItem(hwnd, IDC_HELP_QUERY), query.data(), length + 1);
    query.resize(static_cast<size_t>(length));
    HWND results = GetDlgItem(hwnd, IDC_HELP_RESULTS);
    SendMessage(results, LB_RESETCONTENT, 0, 0);
    // Cleared and refilled together with the list box, so row n shows the title of the page in
    // results[n]. A query without words leaves both empty.
    s->results.clear();
    for (const auto& [title, page] : s->file->Search(query)) {
        SendMessage(results, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
        s->results.push_back(page);
    }
}

// Turns the selected row into a page through the data behind that list. A heading without a page
// does nothing, and ids of other controls fall through.
void ListChosen(HWND hwnd, int id)
{
    HelpState* s = StateOf(hwnd);
    const auto index = SendDlgItemMessage(hwnd, id, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is negative, when no row is selected.
    if (index < 0)
        return;
    const size_t i = static_cast<size_t>(index);
    if (id == IDC_HELP_CONTENTS && i < s->file->Contents().size() && !s->file->Contents()[i].local.empty())
        ShowPage(hwnd, s->file->Contents()[i].local);
    else if (id == IDC_HELP_INDEX && i < s->file->Index().size() && !s->file->Index()[i].local.empty())
        ShowPage(hwnd, s->file->Index()[i].local);
    else if (id == IDC_HELP_RESULTS && i < s->results.size())
        ShowPage(hwnd, s->results[i]);
}

LRESULT CALLBACK HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // Allocated this early so that the messages that follow during creation, WM_CREATE and
        // WM_SIZE among them, find a state. The break lets DefWindowProc do its part, without
        // which creation would fail.
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(new HelpState));
        break;
    case WM_CREATE:
        Child(hwnd, WC_BUTTON, L"Contents", WS_VISIBLE | BS_PUSHBUTTON, IDC_HELP_TAB_CONTENTS);
        Child(hwnd, WC_BUTTON, L"Index", WS_VISIBLE | BS_PUSHBUTTON, IDC_HELP_TAB_INDEX);
        Child(hwnd, WC_BUTTON, L"Search", WS_VISIBLE | BS_PUSHBUTTON, IDC_HELP_TAB_SEARCH);
        Child(hwnd, WC_BUTTON, L"Back", WS_VISIBLE | BS_PUSHBUTTON, IDC_HELP_BACK);
        Child(hwnd, WC_BUTTON, L"Forward", WS_VISIBLE | BS_PUSHBUTTON, IDC_HELP_FORWARD);
        Child(hwnd, WC_LISTBOX, L"", WS_VSCROLL | LBS_NOTIFY, IDC_HELP_CONTENTS, WS_EX_CLIENTEDGE);
        Child(hwnd, WC_LISTBOX, L"", WS_VSCROLL | LBS_NOTIFY, IDC_HELP_INDEX, WS_EX_CLIENTEDGE);
        Child(hwnd, WC_EDIT, L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_HELP_QUERY, WS_EX_CLIENTEDGE);
        Child(hwnd, WC_BUTTON, L"Find", BS_PUSHBUTTON, IDC_HELP_FIND);
        Child(hwnd, WC_LISTBOX, L"", WS_VSCROLL | LBS_NOTIFY, IDC_HELP_RESULTS, WS_EX_CLIENTEDGE);
        Child(hwnd, WC_HTMLVIEW, L"", WS_VISIBLE | WS_VSCROLL, IDC_HELP_VIEW, WS_EX_CLIENTEDGE);
        Windows().push_back(hwnd);
        return 0;
    case WM_SIZE:
        Layout(hwnd);
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Notification codes are numbered per control class, so a click is tested together with
        // the control's id; for LBN_SELCHANGE ListChosen sorts out the id.
        if (code == BN_CLICKED &&
            (id == IDC_HELP_TAB_CONTENTS || id == IDC_HELP_TAB_INDEX || id == IDC_HELP_TAB_SEARCH))
            ShowPane(hwnd, id);
        else if (code == BN_CLICKED && id == IDC_HELP_BACK)
            SendDlgItemMessage(hwnd, IDC_HELP_VIEW, HVM_GOBACK, 0, 0);
        else if (code == BN_CLICKED && id == IDC_HELP_FORWARD)
            SendDlgItemMessage(hwnd, IDC_HELP_VIEW, HVM_GOFORWARD, 0, 0);
        else if (code == BN_CLICKED && id == IDC_HELP_FIND)
            RunSearch(hwnd);
        else if (code == LBN_SELCHANGE)
            ListChosen(hwnd, id);
        return 0;
    }
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        // The view keeps the history, so Back and Forward are set from its answers after each
        // completed navigation.
        if (nm->code == HVN_NAVIGATECOMPLETE) {
            EnableWindow(GetDlgItem(hwnd, IDC_HELP_BACK),
                         SendDlgItemMessage(hwnd, IDC_HELP_VIEW, HVM_CANGOBACK, 0, 0) != 0);
            EnableWindow(GetDlgItem(hwnd, IDC_HELP_FORWARD),
                         SendDlgItemMessage(hwnd, IDC_HELP_VIEW, HVM_CANGOFORWARD, 0, 0) != 0);
        }
        return 0;
    }
    case WM_DESTROY:
        // Taken off the list while the state still exists, so WindowFor can't return a window that
        // is going away.
        Windows().erase(std::remove(Windows().begin(), Windows().end(), hwnd), Windows().end());
        break;
    case WM_NCDESTROY:
        // Waits for WM_NCDESTROY, the last message, because the child windows are destroyed after
        // WM_DESTROY and may still notify this one. Deleting the state drops its hold on the help
        // file.
        delete StateOf(hwnd);
        SetWindowLongPtr(hwnd, 0, 0);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Its static instance registers the window class during start-up, before HtmlHelp is normally
// called.
struct HelpWindowRegistrar
{
    HelpWindowRegistrar()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = HelpWindowProc;
        // Reserves the slot that StateOf reads; without it SetWindowLongPtr at offset 0 would
        // fail.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_HELPWINDOW;
        wc.style = CS_GLOBALCLASS;
        RegisterClass(&wc);
    }
};
const HelpWindowRegistrar registrar;

// Comparing pointers is enough, because HelpFile::Open returns the same object for a path as long
// as a window holds it.
HWND WindowFor(const std::shared_ptr<HelpFile>& file)
{
    for (HWND hwnd : Windows())
        if (StateOf(hwnd) && StateOf(hwnd)->file == file)
            return hwnd;
    return nullptr;
}

} // namespace

} // namespace platform::help

// Shows one window per open help file, reusing it on later calls. Returns null for HH_CLOSE_ALL,
// for commands not handled here and on failure.
HWND HtmlHelp(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData)
{
    using namespace platform::help;
    if (uCommand == HH_CLOSE_ALL) {
        // A copy, because each DestroyWindow makes WM_DESTROY erase from the list being walked.
        const std::vector<HWND> open = Windows();
        for (HWND hwnd : open)
            DestroyWindow(hwnd);
        return nullptr;
    }
    if (uCommand != HH_DISPLAY_TOPIC && uCommand != HH_DISPLAY_TOC && uCommand != HH_DISPLAY_INDEX &&
        uCommand != HH_DISPLAY_SEARCH)
        return nullptr;
    std::wstring path = pszFile ? pszFile : L"";
    std::wstring topic;
    // "C:\a.chm::/intro.htm" splits into the path "C:\a.chm" and the topic "/intro.htm".
    const size_t split = path.find(L"::");
    if (split != std::wstring::npos) {
        topic = path.substr(split + 2);
        path.resize(split);
    }
    // A topic given in the path wins. Only for HH_DISPLAY_TOPIC is dwData read as a string
    // pointer.
    if (topic.empty() && uCommand == HH_DISPLAY_TOPIC && dwData)
        topic = reinterpret_cast<LPCWSTR>(dwData);
    auto file = path.empty() ? nullptr : HelpFile::Open(path);
    if (!file) {
        MessageBox(hwndCaller, (L"Cannot open the file: " + path).c_str(), L"Help", MB_OK | MB_ICONERROR);
        return nullptr;
    }
    HWND hwnd = WindowFor(file);
    const bool created = !hwnd;
    if (created) {
        hwnd = CreateWindowEx(0, WC_HELPWINDOW, L"Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              760, 520, nullptr, nullptr, nullptr, nullptr);
        if (!hwnd)
            return nullptr;
        // WM_NCCREATE and WM_CREATE have run by the time CreateWindowEx returns, so the state and
        // the list boxes exist. The file must be set before ShowPage below uses it.
        StateOf(hwnd)->file = file;
        Fill(GetDlgItem(hwnd, IDC_HELP_CONTENTS), file->Contents());
        Fill(GetDlgItem(hwnd, IDC_HELP_INDEX), file->Index());
    }
    // HH_DISPLAY_TOPIC and HH_DISPLAY_TOC both bring up the contents pane.
    const int pane = uCommand == HH_DISPLAY_INDEX    ? IDC_HELP_TAB_INDEX
                     : uCommand == HH_DISPLAY_SEARCH ? IDC_HELP_TAB_SEARCH
                                                     : IDC_HELP_TAB_CONTENTS;
    ShowWindow(hwnd, SW_SHOW);
    ShowPane(hwnd, pane);
    // A window that was already open keeps its current page if no topic is given; a new one starts
    // at the default topic.
    if (!topic.empty() || created)
        ShowPage(hwnd, topic.empty() ? file->DefaultTopic() : topic);
    return hwnd;
}
