// Menus loaded from compiled MENU and MENUEX templates, and the calls that change and read items.
#include "data/dialogs/dialog_ids.h"

#include <platform/menus.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The size must be filled in for the calls to accept the structure. The rest stays zero, so a
// request for the text without a buffer needs nothing more.
MENUITEMINFO Info(UINT mask)
{
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

// The buffer is zeroed, so an item that isn't found gives an empty text. Texts longer than 63
// characters would be cut.
std::wstring TextOf(HMENU menu, UINT item, UINT flags)
{
    wchar_t buffer[64] = {};
    GetMenuString(menu, item, buffer, 64, flags);
    return buffer;
}

TEST(MenuTemplate, TheMenuLayoutGivesPopUpsItemsStatesAndSeparators)
{
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(IDR_EDITOR));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(TextOf(bar, 0, MF_BYPOSITION), L"&File");
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a pop-up item has no command";
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(TextOf(file, ID_FILE_OPEN, MF_BYCOMMAND), L"&Open...\tCtrl+O");
    // GetMenuState returns several flags at once, so the one of interest is masked out before
    // comparing.
    EXPECT_EQ(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(file, 3), static_cast<UINT>(ID_FILE_EXIT));
    // Commands are found anywhere below the menu, sub-menus included.
    EXPECT_EQ(GetMenuState(bar, ID_VIEW_GRID, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // The first item of the second pop-up is itself a pop-up, so this goes two levels down.
    HMENU size = GetSubMenu(GetSubMenu(bar, 1), 0);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(GetMenuItemID(size, 1), static_cast<UINT>(ID_VIEW_LARGE));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file)) << "destroying a menu destroys its pop-ups";
}

TEST(MenuTemplate, TheExtendedLayoutKeepsTypesStatesAndTheDefaultItem)
{
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(IDR_EDITOR_EX));
    ASSERT_NE(bar, nullptr);
    HMENU view = GetSubMenu(bar, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(GetMenuItemCount(view), 4);
    MENUITEMINFO info = Info(MIIM_FTYPE | MIIM_STATE | MIIM_ID);
    // TRUE means that 0 is a position; with FALSE it would be read as a command id.
    ASSERT_TRUE(GetMenuItemInfo(view, 0, TRUE, &info));
    EXPECT_EQ(info.fType & MFT_RADIOCHECK, static_cast<UINT>(MFT_RADIOCHECK));
    EXPECT_EQ(info.fState & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    EXPECT_EQ(info.wID, static_cast<UINT>(ID_VIEW_SMALL));
    EXPECT_EQ(GetMenuState(view, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // FALSE asks for the id of the default item; TRUE would give its position.
    EXPECT_EQ(GetMenuDefaultItem(view, FALSE, 0), static_cast<UINT>(ID_VIEW_GRID));
    EXPECT_EQ(TextOf(view, ID_VIEW_GRID, MF_BYCOMMAND), L"&Grid");
    DestroyMenu(bar);
}

TEST(MenuTemplate, TemplatesInMemoryAndUnknownLayouts)
{
    // Version 0: one command item "Go" (id 7), the last of its level.
    const WORD simple[] = {0, 0, MF_END, 7, L'G', L'o', 0};
    HMENU m = LoadMenuIndirect(simple);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 1);
    EXPECT_EQ(GetMenuItemID(m, 0), 7u);
    EXPECT_EQ(TextOf(m, 7, MF_BYCOMMAND), L"Go");
    DestroyMenu(m);
    // Version 2 is neither the plain layout, 0, nor the extended one, 1, so the load is refused.
    const WORD unknown[] = {2, 0, MF_END, 7, 0};
    EXPECT_EQ(LoadMenuIndirect(unknown), nullptr);
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(9999)), nullptr);
}

TEST(MenuItems, ChecksRadioChecksDefaultsAndRemoval)
{
    HMENU m = CreatePopupMenu();
    // Ids 1 to 4 land at positions 0 to 3 and the pop-up at 4. Id and position differ by one,
    // which matters wherever the calls below switch between the two.
    for (UINT id = 1; id <= 4; ++id)
        AppendMenu(m, MF_STRING, id, (L"Item " + std::to_wstring(id)).c_str());
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 10, L"Inner");
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");

    // The result is the state before the call: the first check reports unchecked and the second,
    // which clears it, checked. An unknown id gives -1.
    EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m, 2, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m, 99, MF_BYCOMMAND), static_cast<DWORD>(-1));

    EXPECT_TRUE(CheckMenuRadioItem(m, 1, 3, 2, MF_BYCOMMAND));
    MENUITEMINFO info = Info(MIIM_FTYPE | MIIM_STATE);
    // The group runs from id 1 to 3 with 2 chosen, so 2 must be checked and its neighbours must
    // not.
    for (UINT id = 1; id <= 3; ++id) {
        GetMenuItemInfo(m, id, FALSE, &info);
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, id == 2) << id;
    }
    GetMenuItemInfo(m, 2, FALSE, &info);
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);

    // MF_ENABLED is 0, so the previous state of an enabled item reads as false; the second call
    // reports the grey set by the first.
    EXPECT_FALSE(EnableMenuItem(m, 3, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m, 3, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);

    // One default item per menu.
    EXPECT_TRUE(SetMenuDefaultItem(m, 1, FALSE));
    // TRUE makes 3 a position, which is the item with id 4. Reading it back by position gives 3
    // again, and item 1 has lost its default flag.
    EXPECT_TRUE(SetMenuDefaultItem(m, 3, TRUE));
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 3u);
    EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND) & MF_DEFAULT, 0u);
    // An item of -1 takes the default away, and asking for it then gives -1.
    EXPECT_TRUE(SetMenuDefaultItem(m, static_cast<UINT>(-1), FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), static_cast<UINT>(-1));

    // Texts through the item information, with the length when no buffer is given.
    MENUITEMINFO text = Info(MIIM_STRING);
    text.dwTypeData = const_cast<LPWSTR>(L"Renamed");
    EXPECT_TRUE(SetMenuItemInfo(m, 4, FALSE, &text));
    MENUITEMINFO len = Info(MIIM_STRING);
    GetMenuItemInfo(m, 4, FALSE, &len);
    EXPECT_EQ(len.cch, 7u);
    EXPECT_EQ(GetMenuString(m, 4, nullptr, 0, MF_BYCOMMAND), 7);
    wchar_t small[4];
    // A buffer of 4 holds three characters and the closing zero, and the result counts the
    // characters copied: 3 of the 7 in "Renamed".
    EXPECT_EQ(GetMenuString(m, 4, small, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, L"Ren");

    // Commands inside pop-ups are reached by command; removal keeps a pop-up, deletion destroys it.
    EXPECT_TRUE(ModifyMenu(m, 10, MF_BYCOMMAND | MF_STRING, 11, L"Changed"));
    EXPECT_EQ(GetMenuItemID(sub, 0), 11u);
    // By position, since a pop-up item has no command to find it by. The sub-menu now belongs to
    // no menu until InsertMenu puts it back at the front.
    EXPECT_TRUE(RemoveMenu(m, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));
    EXPECT_TRUE(InsertMenu(m, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub"));
    EXPECT_EQ(GetSubMenu(m, 0), sub);
    EXPECT_TRUE(DeleteMenu(m, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    // The four plain items are left; the pop-up went with DeleteMenu.
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_FALSE(DeleteMenu(m, 42, MF_BYCOMMAND));
    DestroyMenu(m);
    EXPECT_FALSE(IsMenu(m));
    // For a menu that no longer exists the count is -1, which tells it from an empty one.
    EXPECT_EQ(GetMenuItemCount(m), -1);
}

// A window of a class with a menu name: what its WM_CREATE was told the menu is.
HMENU g_createdWith = nullptr;

// A window procedure can't capture locals, so the menu from WM_CREATE goes into a global that the
// test clears before it creates a window.
LRESULT CALLBACK ClassMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        g_createdWith = reinterpret_cast<CREATESTRUCT*>(lParam)->hMenu;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(MenuTemplate, TopLevelWindowsOfAClassWithAMenuNameGetTheirOwnCopyOfIt)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = &ClassMenuProc;
    wc.lpszClassName = L"MenuTemplateClassMenu";
    wc.lpszMenuName = MAKEINTRESOURCE(IDR_EDITOR);
    ASSERT_NE(RegisterClass(&wc), 0);
    // This menu passes to the window created with it and is destroyed along with that window, so
    // the test doesn't destroy it itself.
    HMENU own = CreateMenu();
    AppendMenu(own, MF_STRING, 7, L"&Own");
    HWND parent = CreateWindowEx(0, L"MenuTemplateClassMenu", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    struct Case
    {
        const char* what;
        DWORD style;
        HMENU given;
        bool classMenu;
    };
    const Case cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, nullptr, true},
        {"pop-up", WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, true},
        {"overlapped with a menu of its own", WS_OVERLAPPEDWINDOW, own, false},
        {"child", WS_CHILD, nullptr, false},
    };
    // The parent, overlapped itself, holds a copy of its own while the others come and go.
    HMENU parentMenu = GetMenu(parent);
    ASSERT_NE(parentMenu, nullptr);
    for (const Case& c : cases) {
        g_createdWith = nullptr;
        HWND hwnd = CreateWindowEx(0, L"MenuTemplateClassMenu", L"", c.style, 0, 0, 200, 100,
                                   (c.style & WS_CHILD) ? parent : nullptr, c.given, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr) << c.what;
        HMENU menu = GetMenu(hwnd);
        // For a child, hMenu in the creation data stands for the child's id, which is 0 here, so
        // null is expected. The others must already see in WM_CREATE the menu that GetMenu returns
        // later.
        EXPECT_EQ(g_createdWith, (c.style & WS_CHILD) ? nullptr : menu) << c.what;
        if (c.classMenu) {
            ASSERT_NE(menu, nullptr) << c.what;
            EXPECT_EQ(GetMenuItemCount(menu), 2) << c.what;
            EXPECT_EQ(TextOf(menu, 0, MF_BYPOSITION), L"&File") << c.what;
            EXPECT_NE(menu, parentMenu) << c.what << ": each window loads its own";
        } else if (c.given) {
            EXPECT_EQ(menu, c.given) << c.what;
        } else {
            EXPECT_EQ(menu, nullptr) << c.what;
            EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_ID), 0) << c.what << ": a child keeps the id it was given";
        }
        DestroyWindow(hwnd);
        // The handle was read before the window was destroyed, as the window can't be asked
        // afterwards. The child has no menu and skips the check.
        if (menu) {
            EXPECT_FALSE(IsMenu(menu)) << c.what << ": the menu goes with the window";
        }
    }
    // The parent's copy outlives the other windows, which shows that destroying theirs didn't
    // touch it.
    EXPECT_TRUE(IsMenu(parentMenu));
    DestroyWindow(parent);
    EXPECT_FALSE(IsMenu(parentMenu));
    // The class can be unregistered only when no window of it is left, so this comes after the
    // parent is destroyed.
    UnregisterClass(L"MenuTemplateClassMenu", nullptr);
}

} // namespace
