// What the children of an MDI client show in the frame: a maximised child's system menu and buttons in
// the frame's menu bar and its title in the frame's, and the list of children in the Window menu.
#include "MdiClient.h"

#include <algorithm>

namespace platform::window::mdi {

namespace {

// The buffer has one character more than the text for the terminator and is then cut to what was
// really copied: "Doc" takes 4 characters and ends up with 3. A failed call gives an empty string.
std::wstring TextOf(HWND hwnd)
{
    int n = GetWindowTextLength(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowText(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return text;
}

// Must name every bitmap that PutInMerge appends, or TakeOutMerge would leave that button behind
// in the bar. Restore has no disabled form because it is always enabled.
bool IsMergeButton(HBITMAP b)
{
    return b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_MINIMIZE_D || b == HBMMENU_MBAR_RESTORE ||
           b == HBMMENU_MBAR_CLOSE || b == HBMMENU_MBAR_CLOSE_D;
}

// Takes the merged items out of the bar they went into, without redrawing it.
void TakeOutMerge(ClientState* s)
{
    HMENU bar = s->mergedBar;
    // The bar may have been destroyed since the merge; then only the record of it is cleared.
    if (bar && IsMenu(bar)) {
        // Runs backwards so that removing an item does not shift those still to be looked at.
        for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i) {
            MENUITEMINFO mii{};
            mii.cbSize = sizeof mii;
            mii.fMask = MIIM_SUBMENU | MIIM_BITMAP;
            if (!GetMenuItemInfo(bar, static_cast<UINT>(i), TRUE, &mii))
                continue;
            // The first test matters when the child had no system menu: mergedSystemMenu is null
            // then, and ordinary items without a submenu would match it.
            bool systemMenu = mii.hSubMenu && mii.hSubMenu == s->mergedSystemMenu;
            // RemoveMenu only detaches the item. DeleteMenu would destroy the submenu with it, and
            // that is the child's own system menu.
            if (systemMenu || (!mii.hSubMenu && IsMergeButton(mii.hbmpItem)))
                RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
        }
    }
    s->mergedBar = nullptr;
    s->mergedSystemMenu = nullptr;
}

// What a maximised window can do from its system menu.
void MaximizedStates(HWND child, HMENU menu)
{
    LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
    EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | ((style & WS_MINIMIZEBOX) ? MF_ENABLED : MF_GRAYED));
}

// The child's system menu first in the bar, its three buttons at the right end.
void PutInMerge(ClientState* s, HWND child)
{
    // With no bar nothing is recorded as merged, though Merge has already set the maximised child,
    // so its title still shows in the frame's.
    HMENU bar = GetMenu(s->frame);
    if (!bar)
        return;
    HMENU system = (GetWindowLongPtr(child, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(child, FALSE) : nullptr;
    if (system) {
        MaximizedStates(child, system);
        // Position 0 is relied on by DefMDIChildProc, which opens the first item of the bar for
        // the child. The frame's own items move one place to the right meanwhile.
        InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(system),
                   reinterpret_cast<LPCWSTR>(HBMMENU_SYSTEM));
        // The bar draws the icon of the window in the item's data.
        MENUITEMINFO mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_DATA;
        mii.dwItemData = reinterpret_cast<ULONG_PTR>(child);
        SetMenuItemInfo(bar, 0, TRUE, &mii);
    }
    bool canMinimize = (GetWindowLongPtr(child, GWL_STYLE) & WS_MINIMIZEBOX) != 0;
    // Without a system menu nothing forbids closing. If the menu lacks SC_CLOSE, GetMenuState
    // returns all bits set, so the button is greyed as well.
    bool canClose = !system || !(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    // MF_RIGHTJUSTIFY on the first button moves it and the ones after it to the right end. Their
    // SC_ ids come back to the frame as WM_COMMAND, and DefFrameProc passes them to the maximised
    // child.
    AppendMenu(bar, MF_BITMAP | MF_RIGHTJUSTIFY | (canMinimize ? 0 : MF_GRAYED), SC_MINIMIZE,
               reinterpret_cast<LPCWSTR>(canMinimize ? HBMMENU_MBAR_MINIMIZE : HBMMENU_MBAR_MINIMIZE_D));
    AppendMenu(bar, MF_BITMAP, SC_RESTORE, reinterpret_cast<LPCWSTR>(HBMMENU_MBAR_RESTORE));
    AppendMenu(bar, MF_BITMAP | (canClose ? 0 : MF_GRAYED), SC_CLOSE,
               reinterpret_cast<LPCWSTR>(canClose ? HBMMENU_MBAR_CLOSE : HBMMENU_MBAR_CLOSE_D));
    s->mergedBar = bar;
    s->mergedSystemMenu = system;
}

} // namespace

void Merge(ClientState* s, HWND child)
{
    HWND client = s->client;
    // The previous child's items go first, so the bar never holds two merges.
    TakeOutMerge(s);
    s->maximized = child;
    PutInMerge(s, child);
    DrawMenuBar(s->frame);
    if ((s = StateOf(client)))
        UpdateFrameTitle(s);
}

void Unmerge(ClientState* s)
{
    if (!s->maximized && !s->mergedBar)
        return;
    HWND client = s->client;
    // Kept aside because TakeOutMerge clears the field. The redraw is needed only if the frame
    // still shows that bar.
    HMENU bar = s->mergedBar;
    TakeOutMerge(s);
    // Has to be cleared before the title is updated, or the child's title would stay in it.
    s->maximized = nullptr;
    if (bar && bar == GetMenu(s->frame))
        DrawMenuBar(s->frame);
    if ((s = StateOf(client)))
        UpdateFrameTitle(s);
}

// Rebuilds the whole title from its parts: "App" with a maximised "Doc" gives "App - [Doc]", an
// empty frame title gives "[Doc]", and an untitled child adds nothing. The text is set only if it
// differs from what the frame shows.
void UpdateFrameTitle(ClientState* s)
{
    if (!IsWindow(s->frame))
        return;
    std::wstring title = s->frameTitle;
    if (s->maximized && IsWindow(s->maximized)) {
        std::wstring child = TextOf(s->maximized);
        if (!child.empty())
            title = title.empty() ? L"[" + child + L"]" : title + L" - [" + child + L"]";
    }
    // Straight to the default procedure: the frame's own title stays what it was.
    if (TextOf(s->frame) != title)
        DefWindowProc(s->frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void UnlistChildren(ClientState* s)
{
    HMENU menu = s->listedIn;
    if (menu && IsMenu(menu)) {
        // Items are found by id, since their positions may have changed. GetMenuItemID gives -1
        // for a submenu, which is skipped.
        for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
            UINT id = GetMenuItemID(menu, i);
            if (id != static_cast<UINT>(-1) &&
                std::find(s->listedIds.begin(), s->listedIds.end(), id) != s->listedIds.end())
                DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
        }
        // The separator stood right before the list, so it is now last, unless other items were
        // added after it; then it stays.
        int last = GetMenuItemCount(menu) - 1;
        if (s->listedSeparator && last >= 0 &&
            (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
    }
    s->listedIn = nullptr;
    s->listedIds.clear();
    s->listedSeparator = false;
}

// Builds the list afresh each time, so it can be called after any change to the children, their
// titles or the active one.
void RefreshWindowMenu(ClientState* s)
{
    UnlistChildren(s);
    HMENU menu = s->windowMenu;
    if (!menu || !IsMenu(menu))
        return;
    // Holds indexes, not windows, because the id must come from the place in the children list.
    // With firstId 100 and the second of three children hidden, the entries are "&1" with id 100
    // and "&2" with id 102, which DefFrameProc maps back.
    std::vector<size_t> shown;
    for (size_t i = 0; i < s->children.size(); ++i)
        if (IsWindow(s->children[i]) && (GetWindowLongPtr(s->children[i], GWL_STYLE) & WS_VISIBLE))
            shown.push_back(i);
    if (shown.empty())
        return;
    s->listedIn = menu;
    if (GetMenuItemCount(menu) > 0) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        s->listedSeparator = true;
    }
    // Nine at most, each with its digit as the mnemonic.
    for (size_t n = 0; n < shown.size() && n < 9; ++n) {
        HWND child = s->children[shown[n]];
        UINT id = s->firstId + static_cast<UINT>(shown[n]);
        std::wstring text = L"&" + std::to_wstring(n + 1) + L" " + TextOf(child);
        AppendMenu(menu, MF_STRING | (child == s->active ? MF_CHECKED : MF_UNCHECKED), id, text.c_str());
        s->listedIds.push_back(id);
    }
}

// Either menu may be null to leave that one as it is. The result is the bar the frame had before,
// already free of merged items if it was replaced.
HMENU SetMenus(ClientState* s, HMENU frameMenu, HMENU windowMenu)
{
    HWND client = s->client;
    HMENU old = GetMenu(s->frame);
    if (frameMenu && frameMenu != old && IsMenu(frameMenu)) {
        // TakeOutMerge must run before the bar is exchanged, so the old one goes back to its owner
        // without the child's items; the same child is then merged into the new bar.
        HWND maximized = s->maximized;
        TakeOutMerge(s);
        SetMenu(s->frame, frameMenu);
        // Changing the bar sends messages to the frame, and a handler may destroy the client.
        if (!(s = StateOf(client)))
            return old;
        if (maximized && IsWindow(maximized)) {
            PutInMerge(s, maximized);
            DrawMenuBar(s->frame);
        }
    }
    if (!(s = StateOf(client)))
        return old;
    if (windowMenu && windowMenu != s->windowMenu) {
        UnlistChildren(s);
        s->windowMenu = windowMenu;
    }
    RefreshWindowMenu(s);
    return old;
}

// To be called once for each child: it appends, so a second call would repeat the separator and
// the last item. The menu is the child's own copy, and other windows' system menus stay unchanged.
void PrepareSystemMenu(HWND child)
{
    if (!(GetWindowLongPtr(child, GWL_STYLE) & WS_SYSMENU))
        return;
    HMENU menu = GetSystemMenu(child, FALSE);
    if (!menu)
        return;
    // A document window closes with Ctrl+F4 and passes on to the next with Ctrl+F6.
    ModifyMenu(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, L"&Close\tCtrl+F4");
    SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // DefMDIChildProc turns this command into WM_MDINEXT.
    AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, L"Nex&t\tCtrl+F6");
}

} // namespace platform::window::mdi
