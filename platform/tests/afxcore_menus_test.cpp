// Menus through window objects: the command states of a pop-up's items when it opens, a list that
// inserts items while the pop-up updates, owner-drawn items reaching their CMenu through a window's
// default handlers, and control colours reflected to the control's object.

#include "support/ScopedSettingsFolders.h"

#include <afx/CRecentFileList.h>
#include <afx/afxres.h>
#include <afx/afxwin.h>
#include <platform/dialogtesting.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::AnswerNextMenu;
using platform::testing::KeyPress;
using platform::testing::PumpUntilIdle;

namespace {

// Records the order in which some of the update handlers run. The comparisons are exact, so an
// item updated twice or passed over shows up as a wrong length.
std::vector<std::string> g_updates;

// Owner of the menus under test. Opening a pop-up sends it WM_INITMENUPOPUP, and from there each
// item's command is routed back through this window's message map to the update handlers below.
class MenuOwnerWnd : public CWnd
{
public:
    CRecentFileList* m_pRecent = nullptr;

protected:
    void OnInitMenuPopup(CMenu* pPopup, UINT, BOOL bSysMenu)
    {
        if (!bSysMenu)
            AfxUpdatePopupMenu(this, pPopup->m_hMenu, ::GetMenu(m_hWnd), TRUE);
    }
    // Does nothing when called. Its entries in the message map are what count: a command with a
    // handler stays enabled, one without is greyed.
    void OnHandled() {}
    void OnUpdateDisable(CCmdUI* pCmdUI)
    {
        g_updates.push_back("disable");
        pCmdUI->Enable(FALSE);
    }
    void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateRadio(CCmdUI* pCmdUI) { pCmdUI->SetRadio(TRUE); }
    void OnUpdateRename(CCmdUI* pCmdUI) { pCmdUI->SetText(L"Re&named"); }
    // Reached through the item that opens the sub-menu, m_pSubMenu is set and Enable(FALSE) leaves
    // that item as it was. The text logged tells this route from an update of the command's own
    // item.
    void OnUpdateSubFirst(CCmdUI* pCmdUI)
    {
        g_updates.push_back(pCmdUI->m_pSubMenu ? "sub-first via pop-up" : "sub-first");
        pCmdUI->Enable(FALSE);
    }
    void OnUpdateAfter(CCmdUI* pCmdUI)
    {
        g_updates.push_back("after");
        pCmdUI->Enable(TRUE);
    }
    // Without a list the handler leaves the item alone. With one, UpdateMenu may insert items into
    // the pop-up that is being walked, and the walk has to take the new positions into account.
    void OnUpdateRecent(CCmdUI* pCmdUI)
    {
        if (m_pRecent)
            m_pRecent->UpdateMenu(pCmdUI);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(MenuOwnerWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(101, OnHandled)
    ON_COMMAND(102, OnHandled)
    ON_COMMAND(301, OnHandled)
    ON_COMMAND(302, OnHandled)
    ON_UPDATE_COMMAND_UI(102, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(103, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(104, OnUpdateRename)
    ON_UPDATE_COMMAND_UI(107, OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(106, OnUpdateSubFirst)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecent)
    ON_UPDATE_COMMAND_UI(120, OnUpdateAfter)
END_MESSAGE_MAP()
// clang-format on

class AfxMenusTest : public ::testing::Test
{
protected:
    void SetUp() override { g_updates.clear(); }
    void TearDown() override
    {
        AfxDeleteTempMaps();
        PumpUntilIdle();
    }
    // The bar may be null for a window without a menu. Otherwise the window owns it and destroys
    // it, sub-menus included, along with itself, so the tests never call DestroyMenu.
    void MakeOwner(MenuOwnerWnd& w, HMENU bar)
    {
        ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                               400, 300, nullptr, bar));
    }
};

// Looks up by position because separators have no useful command ID. For an item that opens a
// sub-menu the high byte holds the number of its items, but the flags tested here lie in the low
// byte.
UINT State(HMENU m, UINT pos)
{
    return ::GetMenuState(m, pos, MF_BYPOSITION);
}

std::wstring Text(HMENU m, UINT pos)
{
    // Zeroed first, so a failed lookup gives an empty string. The 128 includes the terminator.
    wchar_t buffer[128] = {};
    ::GetMenuString(m, pos, buffer, 128, MF_BYPOSITION);
    return buffer;
}

TEST_F(AfxMenusTest, APopupsItemsTakeTheirStatesWhenItOpens)
{
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, 101, L"Handled");
    ::AppendMenu(popup, MF_STRING, 102, L"Disabled");
    ::AppendMenu(popup, MF_STRING, 103, L"Checked");
    ::AppendMenu(popup, MF_STRING, 104, L"Old name");
    ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(popup, MF_STRING, 105, L"No handler");
    ::AppendMenu(popup, MF_STRING, 107, L"Radio");
    ::AppendMenu(popup, MF_STRING, SC_CLOSE, L"System command");
    ::AppendMenu(sub, MF_STRING, 106, L"First of sub");
    ::AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sub");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    MenuOwnerWnd w;
    MakeOwner(w, bar);

    // Sent by hand, so no menu appears and nothing has to close it. The zero in lParam means this
    // is not the system menu, which the handler would skip.
    w.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // Positions include the separator at 4, so command 105 is at 5, the radio item at 6, SC_CLOSE
    // at 7 and the sub-menu at 8.
    EXPECT_FALSE(State(popup, 0) & MF_GRAYED);
    EXPECT_TRUE(State(popup, 1) & MF_GRAYED);
    EXPECT_TRUE(State(popup, 2) & MF_CHECKED);
    EXPECT_EQ(Text(popup, 3), L"Re&named");
    EXPECT_TRUE(State(popup, 5) & MF_GRAYED) << "a command nobody handles is greyed";
    EXPECT_TRUE(State(popup, 6) & MF_CHECKED);
    EXPECT_FALSE(State(popup, 7) & MF_GRAYED) << "system commands are never greyed for want of a handler";
    // The pop-up item is routed by its sub-menu's first command, but its own state stays.
    EXPECT_FALSE(State(popup, 8) & MF_GRAYED);
    EXPECT_FALSE(State(sub, 0) & MF_GRAYED) << "the sub-menu's items update when it opens";
    EXPECT_EQ(g_updates, (std::vector<std::string>{"disable", "sub-first via pop-up"}));
}

TEST_F(AfxMenusTest, ItemsInsertedWhileThePopupUpdatesAreAllowedFor)
{
    ScopedSettingsFolders folders;
    CWinApp app(L"Menus");
    // Keeps up to four files. The command given here is that of the placeholder item, and the
    // files take consecutive IDs from it.
    CRecentFileList recent(ID_FILE_MRU_FILE1, L"Recent File List", L"File%d", 4);
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, ID_FILE_MRU_FILE1, L"Recent File");
    ::AppendMenu(popup, MF_STRING, 120, L"After");
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    MenuOwnerWnd w;
    w.m_pRecent = &recent;
    MakeOwner(w, bar);

    // No file yet: the placeholder stays, greyed.
    w.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(::GetMenuItemCount(popup), 2);
    EXPECT_TRUE(State(popup, 0) & MF_GRAYED);

    recent.Add(L"/t/one.zare");
    recent.Add(L"/t/a&b.zare");
    g_updates.clear();
    w.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // The placeholder at 0 gives way to two files at 0 and 1, so the count grows from 2 to 3 and
    // "After" moves from 1 to 2. A walk that kept the old index or the old count would miss it or
    // stop too soon.
    ASSERT_EQ(::GetMenuItemCount(popup), 3);
    // The file added last comes first. The number's ampersand makes it a shortcut key, while the
    // one in the file name is doubled so that it shows as a character.
    EXPECT_EQ(Text(popup, 0), L"&1 /t/a&&b.zare");
    EXPECT_EQ(Text(popup, 1), L"&2 /t/one.zare");
    EXPECT_EQ(::GetMenuItemID(popup, 1), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
    EXPECT_FALSE(State(popup, 0) & MF_GRAYED);
    EXPECT_FALSE(State(popup, 1) & MF_GRAYED);
    // The item after the list is updated once, not skipped and not twice.
    EXPECT_EQ(g_updates, (std::vector<std::string>{"after"}));

    // Opening again rebuilds the list instead of adding to it.
    w.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(::GetMenuItemCount(popup), 3);
}

// Notes which of its items were measured and drawn. It receives no window messages itself: the
// owner window gets WM_MEASUREITEM and WM_DRAWITEM, and its default handlers pass them on to this
// object.
class SwatchMenu : public CMenu
{
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        measured.push_back(mis->itemID);
        mis->itemWidth = 90;
        mis->itemHeight = 18;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        // An item may be drawn more than once, for instance when the selection moves, so the test
        // only asks that this list is not empty.
        drawn.push_back(dis->itemID);
        ::FillRect(dis->hDC, &dis->rcItem, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    std::vector<UINT> measured;
    std::vector<UINT> drawn;
};

TEST_F(AfxMenusTest, OwnerDrawnItemsReachTheirMenuThroughTheWindowsDefaultHandlers)
{
    MenuOwnerWnd w;
    MakeOwner(w, nullptr);
    ::SetActiveWindow(w.m_hWnd);
    ::SetFocus(w.m_hWnd);
    PumpUntilIdle();
    SwatchMenu swatches;
    ASSERT_TRUE(swatches.CreatePopupMenu());
    // The cast chooses the text overload, as a bare nullptr would fit the bitmap one equally well.
    swatches.AppendMenu(MF_OWNERDRAW, 301, static_cast<LPCTSTR>(nullptr));
    swatches.AppendMenu(MF_OWNERDRAW, 302, static_cast<LPCTSTR>(nullptr));
    // Must be queued before TrackPopupMenu, which does not return until the menu closes. Down
    // selects the first item and Return picks it, so the call gives 301; TPM_RETURNCMD makes it
    // the return value instead of a command sent to the window.
    AnswerNextMenu([](HWND) {
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    EXPECT_EQ(swatches.TrackPopupMenu(TPM_RETURNCMD, 100, 100, w.m_hWnd), 301);
    EXPECT_EQ(swatches.measured, (std::vector<UINT>{301, 302}));
    EXPECT_FALSE(swatches.drawn.empty());
}

// An edit whose object gives its own colours, asked by its parent's WM_CTLCOLOREDIT.
class ColouredEdit : public CWnd
{
public:
    // A stock brush belongs to the system, so nothing here deletes it.
    HBRUSH m_brush = reinterpret_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    HDC m_seenDC = nullptr;

protected:
    // Returning null means the control has no colour of its own for this kind, and the choice goes
    // back to the parent.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        m_seenDC = pDC ? pDC->m_hDC : nullptr;
        return nCtlColor == CTLCOLOR_EDIT ? m_brush : nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ColouredEdit, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()
// clang-format on

// A parent that sees the colour messages its controls leave to it.
class ColourParent : public MenuOwnerWnd
{
public:
    HDC m_seenDC = nullptr;
    // Starts at a number that is no control kind, so a handler that never ran cannot pass the
    // check.
    UINT m_seenKind = 99;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        m_seenDC = pDC ? pDC->m_hDC : nullptr;
        m_seenKind = nCtlColor;
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ColourParent, MenuOwnerWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

TEST_F(AfxMenusTest, AParentsColourHandlerGetsTheDCAndTheKind)
{
    ColourParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400,
                                300, nullptr, nullptr));
    HWND label = ::CreateWindowEx(0, L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent.m_hWnd, nullptr,
                                  nullptr, nullptr);
    HDC dc = ::GetDC(label);
    // The message carries only the DC and the control's handle. The kind is told by which
    // WM_CTLCOLOR message was sent, and the framework has to turn it into the handler's third
    // argument.
    parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(parent.m_seenDC, dc);
    EXPECT_EQ(parent.m_seenKind, static_cast<UINT>(CTLCOLOR_STATIC));
    ::ReleaseDC(label, dc);
}

TEST_F(AfxMenusTest, ControlColoursAreAskedOfTheControlFirst)
{
    MenuOwnerWnd parent;
    MakeOwner(parent, nullptr);
    ColouredEdit edit;
    ASSERT_TRUE(edit.Create(L"EDIT", L"x", WS_VISIBLE | WS_BORDER, CRect(5, 5, 100, 25), &parent, 9));
    HDC dc = ::GetDC(edit.m_hWnd);
    // Sent to the parent, as a real edit control would do. The parent has no colour handler of its
    // own here, so the brush can only come from the edit's object.
    LRESULT brush = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), edit.m_brush);
    EXPECT_EQ(edit.m_seenDC, dc);
    // A kind the control does not colour falls back to the default.
    LRESULT other = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(edit.m_hWnd));
    // The edit's handler ran and returned null for the static kind, so the answer must be some
    // brush other than its own.
    EXPECT_NE(reinterpret_cast<HBRUSH>(other), edit.m_brush);
    ::ReleaseDC(edit.m_hWnd, dc);
}

} // namespace
