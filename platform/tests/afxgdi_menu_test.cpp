// CMenu: menus built, loaded and queried through the wrapper, ownership of the menu, the handle map
// with permanent and temporary wrappers, and a tracked pop-up whose owner-drawn items a CMenu draws.

#include "free_recorder.h"
#include "support/WindowFixture.h"

#include "data/afxgdi/afxgdi_ids.h"

#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <afx/CMenu.h>
#include <platform/dialogtesting.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace platform::testing;

// Menus are built or loaded through CMenu and then checked both through the wrapper and through
// the plain Win32 calls on the raw handle. Ownership runs through the tests: a permanent CMenu
// destroys its menu when it dies, while a temporary wrapper handed out for a foreign handle does
// not. Temporary wrappers live in a shared map until DeleteTempMap, so pointers from FromHandle or
// GetSubMenu end there. The tracking tests queue a script of key presses before they open the
// pop-up, because tracking returns only when the menu has closed.
TEST(AfxGdiMenu, LoadMenuFindsTheResourceThroughTheChainAndTheWrapperReadsIt)
{
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(IDR_AFXGDI_MENU));
    ASSERT_TRUE(IsMenu(bar));
    EXPECT_EQ(bar.GetSafeHmenu(), bar.m_hMenu);
    EXPECT_EQ(bar.GetMenuItemCount(), 2);
    CString text;
    // The returned length counts the ampersand: "&File" is 5 characters.
    EXPECT_EQ(bar.GetMenuString(0, text, MF_BYPOSITION), 5);
    EXPECT_EQ(text, CString(L"&File"));
    EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1)) << "a pop-up item has no command";

    // The pop-up came with the resource and no CMenu owns it, so the wrapper is a temporary one
    // and stays valid until DeleteTempMap at the end of the test.
    CMenu* file = bar.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_hMenu, GetSubMenu(bar, 0));
    EXPECT_EQ(CMenu::FromHandlePermanent(*file), nullptr) << "GetSubMenu gives a temporary wrapper";
    EXPECT_EQ(bar.GetSubMenu(0), file) << "the same temporary while it lives";
    EXPECT_EQ(bar.GetSubMenu(5), nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 4);
    EXPECT_EQ(file->GetMenuItemID(0), static_cast<UINT>(ID_AFXGDI_NEW));
    EXPECT_EQ(file->GetMenuItemID(2), 0u) << "a separator";
    EXPECT_EQ(file->GetMenuState(ID_AFXGDI_OPEN, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    wchar_t buffer[4] = {};
    // The size includes the terminator, so a buffer of 4 takes 3 characters of "&Quit".
    EXPECT_EQ(file->GetMenuString(ID_AFXGDI_QUIT, buffer, 4, MF_BYCOMMAND), 3) << "cut to the buffer";
    EXPECT_STREQ(buffer, L"&Qu");
    EXPECT_EQ(file->GetMenuString(ID_AFXGDI_QUIT, text, MF_BYCOMMAND), 5);
    EXPECT_EQ(text, CString(L"&Quit"));
    // An unknown command also empties the string, which still held "&Quit" from the call before.
    EXPECT_EQ(file->GetMenuString(999, text, MF_BYCOMMAND), 0);
    EXPECT_TRUE(text.IsEmpty());
    // By command, the items of the pop-ups are found from the bar too.
    EXPECT_EQ(bar.GetMenuState(ID_AFXGDI_ZOOM_IN, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(9999));
    EXPECT_EQ(missing.m_hMenu, nullptr);
    EXPECT_FALSE(bar.LoadMenu(IDR_AFXGDI_MENU)) << "one menu per CMenu";
    CMenu::DeleteTempMap();
}

// Each plain item in the template is an option word, an id and a zero-terminated UTF-16 string,
// all laid out here as WORDs.
TEST(AfxGdiMenu, LoadMenuIndirectReadsATemplateInMemory)
{
    // A MENU template: header (version 0, offset 0), a grey "Go" item 5 and the last item, "Stop" 6.
    const WORD layout[] = {0, 0,    MF_GRAYED, 5,    L'G', L'o', 0, MF_END | MF_CHECKED,
                           6, L'S', L't',      L'o', L'p', 0};
    CMenu menu;
    // No length is passed: MF_END on the "Stop" item is what ends the reading.
    ASSERT_TRUE(menu.LoadMenuIndirect(layout));
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(6, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"Stop"));
    EXPECT_EQ(menu.GetMenuState(5, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(6, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    CMenu none;
    EXPECT_FALSE(none.LoadMenuIndirect(nullptr));
}

// One menu goes through the whole sequence, so each step relies on the ids, positions and states
// left by the steps before it.
TEST(AfxGdiMenu, ItemsAreAddedChangedCheckedAndRemoved)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 10, L"Ten"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING | MF_GRAYED, 30, L"Thirty"));
    // Position 1 is the separator's place, so "Twenty" goes in before it and the separator moves
    // to position 2.
    ASSERT_TRUE(menu.InsertMenu(1, MF_BYPOSITION | MF_STRING, 20, L"Twenty"));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(8, 8, 1, 32, nullptr));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 40, &picture));
    // For an owner-drawn item the text argument is not a string but a value kept with the item. It
    // is read back below as dwItemData.
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 50, reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(0xBEEF))));
    EXPECT_EQ(menu.GetMenuItemCount(), 6);
    // The separator reports id 0.
    const UINT ids[] = {10, 20, 0, 30, 40, 50};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(menu.GetMenuItemID(i), ids[i]) << i;
    }
    EXPECT_EQ(menu.GetMenuState(40, MF_BYCOMMAND) & MF_BITMAP, static_cast<UINT>(MF_BITMAP));
    MENUITEMINFO info{};
    // GetMenuItemInfo needs cbSize set to the size of the structure and fMask to name the fields
    // wanted.
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(menu.GetMenuItemInfo(40, &info));
    EXPECT_EQ(info.hbmpItem, static_cast<HBITMAP>(picture));
    info.fMask = MIIM_DATA | MIIM_FTYPE;
    // TRUE makes 5 a position, which is the item with id 50.
    ASSERT_TRUE(menu.GetMenuItemInfo(5, &info, TRUE));
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
    EXPECT_EQ(info.dwItemData, 0xBEEFu);

    // The change replaces the id along with the text, so the item must be looked up as 21 from
    // here on, and as 22 after the next change.
    ASSERT_TRUE(menu.ModifyMenu(20, MF_BYCOMMAND | MF_STRING, 21, L"Twenty-one"));
    CString text;
    menu.GetMenuString(21, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"Twenty-one"));
    ASSERT_TRUE(menu.ModifyMenu(21, MF_BYCOMMAND, 22, &picture));
    EXPECT_EQ(menu.GetMenuState(22, MF_BYCOMMAND) & MF_BITMAP, static_cast<UINT>(MF_BITMAP));

    // Checks and enabling return the previous state.
    EXPECT_EQ(menu.CheckMenuItem(10, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.CheckMenuItem(10, MF_BYCOMMAND | MF_UNCHECKED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.CheckMenuItem(999, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(-1));
    // Item 30 was appended grey, and that is the state returned.
    EXPECT_EQ(menu.EnableMenuItem(30, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.EnableMenuItem(30, MF_BYCOMMAND | MF_DISABLED), static_cast<UINT>(MF_ENABLED));
    // Disabling without MF_GRAYED sets only the disabled bit, so both bits are masked to show that
    // grey did not come back.
    EXPECT_EQ(menu.GetMenuState(30, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED),
              static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(menu.EnableMenuItem(999, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The group is positions 0 to 1 and the mark goes to position 1, the item that now has id 22.
    ASSERT_TRUE(menu.CheckMenuRadioItem(0, 1, 1, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    // With no default item set the result is -1, whether an id or a position is asked for.
    EXPECT_EQ(menu.GetDefaultItem(0), static_cast<UINT>(-1));
    ASSERT_TRUE(menu.SetDefaultItem(10));
    EXPECT_EQ(menu.GetDefaultItem(0), 10u);
    EXPECT_EQ(menu.GetDefaultItem(0, TRUE), 0u);
    // Position 3 is item 30, which was disabled above, so a plain query passes over it.
    ASSERT_TRUE(menu.SetDefaultItem(3, TRUE));
    EXPECT_EQ(menu.GetDefaultItem(GMDI_USEDISABLED), 30u) << "a disabled default needs GMDI_USEDISABLED";
    EXPECT_EQ(menu.GetDefaultItem(0), static_cast<UINT>(-1));

    // MENUITEMINFO forms.
    wchar_t name[] = L"Sixty";
    MENUITEMINFO item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    item.wID = 60;
    item.fState = MFS_CHECKED;
    item.dwTypeData = name;
    ASSERT_TRUE(menu.InsertMenuItem(0, &item, TRUE));
    EXPECT_EQ(menu.GetMenuItemID(0), 60u);
    // Only the fields named in fMask are applied. The id and state still in the structure are
    // ignored, and the item keeps its check mark, as tested below.
    item.fMask = MIIM_STRING;
    wchar_t renamed[] = L"Sixty!";
    item.dwTypeData = renamed;
    ASSERT_TRUE(menu.SetMenuItemInfo(60, &item));
    menu.GetMenuString(60, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"Sixty!"));
    EXPECT_EQ(menu.GetMenuState(60, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    ASSERT_TRUE(menu.DeleteMenu(60, MF_BYCOMMAND));
    // With 60 gone, position 0 is item 10 again. Removing it leaves 22, the separator, 30, 40 and
    // 50.
    ASSERT_TRUE(menu.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuItemCount(), 5);
    EXPECT_EQ(menu.GetMenuItemID(0), 22u);
    EXPECT_FALSE(menu.DeleteMenu(999, MF_BYCOMMAND));
}

TEST(AfxGdiMenu, ACMenuDestroysItsMenuWithItsPopUpsUnlessDetached)
{
    HMENU bar = nullptr;
    HMENU popup = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        // The raw handles are kept outside the block so that IsMenu can be asked about them once
        // the CMenu is gone.
        bar = menu;
        popup = CreatePopupMenu();
        // With MF_POPUP the id argument carries the handle of the pop-up, and the bar then
        // destroys the pop-up along with itself.
        ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&Edit"));
        EXPECT_EQ(CMenu::FromHandle(bar), &menu);
        EXPECT_EQ(CMenu::FromHandlePermanent(bar), &menu);
        EXPECT_FALSE(menu.CreatePopupMenu()) << "one menu per CMenu";
    }
    EXPECT_FALSE(IsMenu(bar)) << "the destructor destroyed the menu";
    EXPECT_FALSE(IsMenu(popup)) << "and its pop-up";

    HMENU kept = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        kept = menu;
        // Detach returns the handle and clears both the member and the map entry, so neither
        // DestroyMenu nor the destructor has anything to destroy.
        EXPECT_EQ(menu.Detach(), kept);
        EXPECT_EQ(menu.m_hMenu, nullptr);
        EXPECT_EQ(CMenu::FromHandlePermanent(kept), nullptr);
        EXPECT_FALSE(menu.DestroyMenu());
    }
    EXPECT_TRUE(IsMenu(kept));

    // DestroyMenu destroys at once and leaves the CMenu reusable.
    CMenu menu;
    // Takes over the menu detached above, which nothing owned since then.
    ASSERT_TRUE(menu.Attach(kept));
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(kept));
    EXPECT_EQ(CMenu::FromHandlePermanent(kept), nullptr);
    EXPECT_TRUE(menu.CreatePopupMenu());
}

TEST(AfxGdiMenu, TemporaryWrappersAreFreedByDeleteTempMapAndNeverDestroyTheirMenu)
{
    // Clears wrappers left by earlier tests, so the lookups below start without an entry for the
    // new handle.
    CMenu::DeleteTempMap();
    HMENU raw = CreatePopupMenu();
    AppendMenu(raw, MF_STRING, 1, L"One");
    EXPECT_EQ(CMenu::FromHandlePermanent(raw), nullptr);
    CMenu* temporary = CMenu::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hMenu, raw);
    EXPECT_EQ(CMenu::FromHandle(raw), temporary);
    EXPECT_EQ(CMenu::FromHandlePermanent(raw), nullptr) << "a temporary is not permanent";
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
    {
        // The recorder is in place before the map is emptied, so it sees the wrapper's memory
        // being freed. Only the address is compared afterwards.
        FreeRecorder frees;
        CMenu::DeleteTempMap();
        EXPECT_TRUE(frees.Freed(temporary));
    }
    EXPECT_TRUE(IsMenu(raw));
    EXPECT_EQ(GetMenuItemCount(raw), 1);

    // Once attached, both lookups find the permanent CMenu, and DeleteTempMap leaves it.
    {
        CMenu owner;
        ASSERT_TRUE(owner.Attach(raw));
        EXPECT_EQ(CMenu::FromHandle(raw), &owner);
        EXPECT_EQ(CMenu::FromHandlePermanent(raw), &owner);
        CMenu::DeleteTempMap();
        EXPECT_EQ(CMenu::FromHandlePermanent(raw), &owner);
        // The comparison goes through the wrapper's own operator; both sides are the same object
        // here.
        EXPECT_TRUE(owner == *CMenu::FromHandle(raw));
    }
    EXPECT_FALSE(IsMenu(raw));
}

// Here the pop-up has a permanent CMenu of its own, so GetSubMenu returns that object instead of
// making a temporary one.
TEST(AfxGdiMenu, GetSubMenuGivesThePopUpsOwnCMenuAndRemoveMenuKeepsItAlive)
{
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    auto* popup = new CMenu;
    ASSERT_TRUE(popup->CreatePopupMenu());
    popup->AppendMenu(MF_STRING, 7, L"Seven");
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup->m_hMenu), L"&Pop"));
    EXPECT_EQ(bar.GetSubMenu(0), popup);
    // Saved because the menu is appended a second time and checked after it has been destroyed.
    HMENU handle = *popup;
    ASSERT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_EQ(bar.GetMenuItemCount(), 0);
    EXPECT_TRUE(IsMenu(handle)) << "RemoveMenu keeps the pop-up";
    EXPECT_EQ(popup->GetMenuItemCount(), 1);
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), L"&Pop"));
    ASSERT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(handle)) << "DeleteMenu destroys it";
    // DeleteMenu has already destroyed the handle. Detaching first keeps the destructor of the
    // CMenu from destroying it a second time.
    popup->Detach();
    delete popup;
}

namespace {

// A pop-up whose owner-drawn items are measured and drawn by the CMenu itself.
class SwatchMenu : public CMenu
{
public:
    // The size reported here sets the height of the item rectangle that DrawItem receives later,
    // which the tracking test checks as 20.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemID);
        mis->itemWidth = 80;
        mis->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        drawn.push_back(dis->itemID);
        CDC* dc = CDC::FromHandle(dis->hDC);
        // The item data is the colour itself, put there through the text argument of AppendMenu.
        const COLORREF colour = static_cast<COLORREF>(dis->itemData);
        // A selected item is black whatever its own colour, so a single pixel tells the two states
        // apart.
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 0) : colour);
        // Appended on each draw in step with the ids, so the entries of the first two draws keep
        // their places when an item is drawn again.
        rects.push_back(dis->rcItem);
    }
    std::vector<UINT> measured;
    std::vector<UINT> drawn;
    std::vector<RECT> rects;
};

} // namespace

// Gives the tracking tests a visible, active top-level window, which TrackPopupMenu needs as the
// owner that receives the menu messages.
class AfxGdiMenuTracking : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = MakeTopLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {50, 50, 450, 350});
        SetActiveWindow(owner);
        SetFocus(owner);
        // Lets the messages from showing and activating the window run out before a test opens its
        // menu.
        PumpUntilIdle();
    }
    HWND owner = nullptr;
};

// Calls the base hooks directly, without any menu, and then checks the runtime class.
TEST(AfxGdiMenu, TheDefaultOwnerDrawHooksDoNothing)
{
    CMenu menu;
    // The 11 and 12 are the item's width and height; they must come back unchanged.
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, 5, 11, 12, 0};
    menu.MeasureItem(&mis);
    EXPECT_EQ(mis.itemWidth, 11u);
    EXPECT_EQ(mis.itemHeight, 12u);
    // All fields are zero, including the device context, so the default hook is called with
    // nothing to draw on.
    DRAWITEMSTRUCT dis{};
    menu.DrawItem(&dis);
    EXPECT_TRUE(menu.IsKindOf(RUNTIME_CLASS(CMenu)));
    // CreateObject makes a new object on the heap, and the caller has to delete it.
    CObject* made = RUNTIME_CLASS(CMenu)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMenu)));
    delete made;
}

TEST_F(AfxGdiMenuTracking, TrackPopupMenuReturnsTheChosenCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_AFXGDI_MENU));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    AnswerNextMenu([](HWND) {
        KeyPress(VK_DOWN); // New
        KeyPress(VK_DOWN); // Open, grey but selectable
        KeyPress(VK_DOWN); // past the separator: Quit
        KeyPress(VK_RETURN, L"\r");
    });
    // With TPM_RETURNCMD the result is the id of the chosen item, not a success flag, hence the
    // cast to BOOL for the comparison.
    EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 120, 120, owner),
              static_cast<BOOL>(ID_AFXGDI_QUIT));
    AnswerNextMenu([](HWND) { KeyPress(VK_ESCAPE); });
    // An empty exclusion rectangle: no part of the screen has to stay uncovered.
    TPMPARAMS params{sizeof(TPMPARAMS), {0, 0, 0, 0}};
    EXPECT_EQ(file->TrackPopupMenuEx(TPM_RETURNCMD, 120, 120, owner, &params), 0) << "dismissed";
    // Both scripts have been used up, one by each pop-up.
    EXPECT_FALSE(ScriptsPending());
    CMenu::DeleteTempMap();
}

// The owner receives the measure and draw messages and forwards them to the CMenu it finds in the
// permanent map. The colours are then read from the shown pop-up.
TEST_F(AfxGdiMenuTracking, TheOwnersDispatchFindsThePermanentCMenuThatDrawsItsItems)
{
    SwatchMenu swatches;
    ASSERT_TRUE(swatches.CreatePopupMenu());
    swatches.AppendMenu(MF_OWNERDRAW, 301, reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(RGB(255, 0, 0))));
    swatches.AppendMenu(MF_OWNERDRAW, 302, reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(RGB(0, 0, 255))));
    // A WM_MEASUREITEM message does not say which menu it is about, so the handler looks this
    // handle up instead.
    HMENU tracked = swatches;

    // The owner window's dispatch: the drawn item's menu is in hwndItem; measuring asks the menu being
    // tracked.
    COLORREF first = CLR_INVALID, second = CLR_INVALID, selected = CLR_INVALID;
    HWND shownPopup = nullptr;
    // The handler captures the locals by reference, so it is taken off again before they go out of
    // scope.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        // The pop-up's window is known only once the script has run, so earlier selection messages
        // are skipped.
        if (m == WM_MENUSELECT && LOWORD(wp) == 301 && shownPopup && !swatches.rects.empty()) {
            // The selection is drawn before the owner hears of it.
            selected = ReadClientPixel(shownPopup, swatches.rects[0].left + 10, swatches.rects[0].top + 10);
        }
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            if (mis->CtlType == ODT_MENU) {
                if (CMenu* menu = CMenu::FromHandlePermanent(tracked)) {
                    menu->MeasureItem(mis);
                    // TRUE tells Windows that the owner has handled the item.
                    return TRUE;
                }
            }
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            if (dis->CtlType == ODT_MENU) {
                // For a menu item hwndItem holds the menu's handle, not a window.
                if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem))) {
                    menu->DrawItem(dis);
                    return TRUE;
                }
            }
        }
        return std::nullopt;
    });
    AnswerNextMenu([&](HWND shown) {
        // By the time the script runs, both items have been drawn exactly once, in order, so the
        // two rectangles match items 301 and 302.
        ASSERT_EQ(swatches.rects.size(), 2u);
        const RECT a = swatches.rects[0];
        const RECT b = swatches.rects[1];
        // Ten pixels in from the corner lies well inside an item 20 pixels high.
        first = ReadClientPixel(shown, a.left + 10, a.top + 10);
        second = ReadClientPixel(shown, b.left + 10, b.top + 10);
        // Must be set before the first key: Down selects item 301, and the handler then needs the
        // window to read the black pixel.
        shownPopup = shown;
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    EXPECT_EQ(swatches.TrackPopupMenu(TPM_RETURNCMD, 100, 100, owner), 301);
    seq().SetHandler(owner, nullptr);
    EXPECT_EQ(swatches.measured, (std::vector<UINT>{301, 302}));
    // Two draws when the pop-up opens and at least one more for the selection.
    ASSERT_GE(swatches.drawn.size(), 3u);
    EXPECT_EQ(swatches.rects[0].bottom - swatches.rects[0].top, 20);
    EXPECT_EQ(first, RGB(255, 0, 0));
    EXPECT_EQ(second, RGB(0, 0, 255));
    EXPECT_EQ(selected, RGB(0, 0, 0)) << "drawn again selected";
    CDC::DeleteTempMap();
}
