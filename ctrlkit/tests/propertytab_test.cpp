// The property tab with three dialog pages in a dialog: pages made at creation as plain children, one
// shown at a time over the display area, Ctrl+Tab and its kin wrapping through the pages, Tab into,
// through and out of a page, hidden tabs, pages taken away and given back by id, a page that refuses to
// be left, and the list control as a second selector.

#include "data/propertytab_ids.h"
#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"

#include <afx/CListCtrl.h>
#include <afx/CPropertyPage.h>
#include <ctrlkit/CtrlkitPropertyTab.h>
#include <platform/ctllistview.h>
#include <platform/input.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::testing::KeyDown;
using platform::testing::KeyPress;
using platform::testing::KeyUp;
using platform::testing::MouseClick;
using platform::testing::PumpUntilIdle;

// A page that can veto being left. `OnKillActive` answers FALSE while `refuse` is set, which is
// how a property page keeps itself active, and the counters tell a test how often the page was
// asked to go or come.
class Page : public CPropertyPage
{
public:
    explicit Page(UINT id) : CPropertyPage(id) {}
    BOOL OnKillActive() override
    {
        ++kills;
        return !refuse;
    }
    // Counted so that a test can tell one activation from several; right after creation `first`
    // must stand at exactly 1.
    BOOL OnSetActive() override
    {
        ++sets;
        return TRUE;
    }
    BOOL refuse = FALSE;
    int kills = 0;
    int sets = 0;
};

class PropertyTabTest : public ::testing::Test
{
protected:
    // The pages are added while the tab has no window yet; `Make` creates it later. That gap lets
    // a test change settings such as hidden tabs, or create the list, before the pages get their
    // windows. The ids given here are the ones `SetVisible` takes.
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(host.Create(IDD_TEST_HOST, nullptr));
        ASSERT_TRUE(tab.AddPage(&first, IDD_TEST_PAGE_FIRST));
        ASSERT_TRUE(tab.AddPage(&second, IDD_TEST_PAGE_SECOND));
        ASSERT_TRUE(tab.AddPage(&third, IDD_TEST_PAGE_THIRD));
    }
    // The controls go before the dialog that holds them. The handle checks matter because only one
    // test creates the list.
    void TearDown() override
    {
        if (tab.GetSafeHwnd())
            tab.DestroyWindow();
        if (list.GetSafeHwnd())
            list.DestroyWindow();
        host.DestroyWindow();
        PumpUntilIdle();
    }
    // Creates the tab control with id 50 as a child of the host; the hidden-tabs test sends its
    // notification under the same id. The rectangle ends at y 190, and the list used elsewhere
    // starts at 195, so the two don't overlap.
    void Make(DWORD style = 0)
    {
        ASSERT_TRUE(tab.Create(WS_VISIBLE | WS_TABSTOP | style, CRect(10, 10, 330, 190), &host, 50));
        // First in the dialog's order, so that the button comes after it.
        ::SetWindowPos(tab.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Keyboard input goes to the focus of the active window, so the host has to be active
        // before any test presses a key.
        host.SetActiveWindow();
        PumpUntilIdle();
    }
    // Lists the visible pages in the order they were added. The handle is checked first because a
    // page has no window before `Make`. `IsWindowVisible` also looks at the parents, so a page
    // counts only while the tab and the host are visible.
    std::vector<CDialog*> Shown()
    {
        std::vector<CDialog*> shown;
        for (CDialog* p :
             {static_cast<CDialog*>(&first), static_cast<CDialog*>(&second), static_cast<CDialog*>(&third)})
            if (p->GetSafeHwnd() && p->IsWindowVisible())
                shown.push_back(p);
        return shown;
    }
    CWnd* Edit(CDialog& page, int n)
    {
        return page.GetDlgItem(n == 1 ? IDC_TEST_PAGE_EDIT1 : IDC_TEST_PAGE_EDIT2);
    }
    // Plays one key with its modifiers. For Ctrl+Shift+Tab: Control down, Shift down, Tab, then a
    // pump while both are still held, then Shift up and Control up. Releasing them before that
    // pump could let the Tab be handled as a plain one.
    void Press(UINT key, UINT keys = 0)
    {
        if (keys & MK_CONTROL)
            KeyDown(VK_CONTROL, L"", keys);
        if (keys & MK_SHIFT)
            KeyDown(VK_SHIFT, L"", keys);
        KeyPress(key, key == VK_TAB ? L"\t" : L"", keys);
        PumpTranslated();
        // The flags sent with a release describe what is still held: Control remains when Shift
        // goes up, and nothing remains when Control follows.
        if (keys & MK_SHIFT)
            KeyUp(VK_SHIFT, keys & ~MK_SHIFT);
        if (keys & MK_CONTROL)
            KeyUp(VK_CONTROL, 0);
        PumpTranslated();
        PumpUntilIdle();
    }

    CDialog host{IDD_TEST_HOST};
    Page first{IDD_TEST_PAGE_FIRST}, second{IDD_TEST_PAGE_SECOND}, third{IDD_TEST_PAGE_THIRD};
    // Added after creation; like every page it must outlive the control, which keeps it.
    CDialog late;
    // Declared after the pages on purpose. Members are destroyed in reverse order, so the control
    // goes first and never holds a pointer to a page that is gone.
    CtrlkitPropertyTab tab;
    CListCtrl list;
};

TEST_F(PropertyTabTest, PagesBecomePlainChildrenAndTheFirstIsShown)
{
    // Neither refused call may leave an entry behind; the counts of 3 after `Make` confirm it.
    EXPECT_FALSE(tab.AddPage(&first, 0));
    EXPECT_FALSE(tab.AddPage(nullptr, IDD_TEST_PAGE_FIRST));
    Make();
    ASSERT_EQ(tab.GetPageCount(), 3u);
    ASSERT_EQ(tab.GetItemCount(), 3);
    for (CDialog* p :
         {static_cast<CDialog*>(&first), static_cast<CDialog*>(&second), static_cast<CDialog*>(&third)}) {
        ASSERT_TRUE(p->GetSafeHwnd());
        EXPECT_EQ(p->GetParent(), &tab);
        // Apart from the two masked bits nothing but WS_CHILD may remain, so a caption, border or
        // popup style from the dialog template would fail here.
        EXPECT_EQ(p->GetStyle() & ~(WS_VISIBLE | WS_CLIPSIBLINGS), static_cast<DWORD>(WS_CHILD));
    }
    wchar_t text[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    tab.GetItem(2, &item);
    EXPECT_EQ(std::wstring(text), L"Third") << "the tab shows the page's caption";
    EXPECT_EQ(tab.GetSelectedPageNo(), 0u);
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&first});
    EXPECT_EQ(first.sets, 1);
    CRect display;
    tab.GetClientRect(&display);
    // With FALSE, `AdjustRect` turns the whole client area into the part below the tabs. The
    // page's rectangle arrives in screen coordinates and must be converted before the two can be
    // compared.
    tab.AdjustRect(FALSE, &display);
    CRect placed;
    first.GetWindowRect(&placed);
    tab.ScreenToClient(&placed);
    EXPECT_EQ(placed, display);
    EXPECT_EQ(tab.GetPageNo(&third), 2u);
    // Page numbers run from 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(tab.GetPage(3), nullptr);
    // The call succeeds although `first` already uses this id: it is the page pointer that is new.
    EXPECT_TRUE(tab.AddPage(&late, IDD_TEST_PAGE_FIRST));
    tab.UpdateVisible();
    EXPECT_EQ(tab.GetPageCount(), 3u) << "a page added after creation gets no window and no tab";
    SaveWindowShot(host.m_hWnd, "propertytab-first");
}

TEST_F(PropertyTabTest, CtrlTabWrapsThroughThePages)
{
    Make();
    tab.SetFocus();
    // Each row starts from the page the row before left, beginning at 0. Shift alone sets the
    // direction: Ctrl+PageUp goes forward from 2 to 0, and Ctrl+Shift+PageDown goes back from 0 to
    // 2.
    struct Step
    {
        UINT key;
        UINT keys;
        UINT page;
    } steps[] = {
        {VK_TAB, MK_CONTROL, 1},
        {VK_TAB, MK_CONTROL, 2},
        {VK_TAB, MK_CONTROL, 0},
        {VK_TAB, MK_CONTROL | MK_SHIFT, 2},
        {VK_PRIOR, MK_CONTROL, 0},
        {VK_NEXT, MK_CONTROL | MK_SHIFT, 2},
        {VK_TAB, MK_CONTROL | MK_SHIFT, 1},
    };
    for (const Step& s : steps) {
        Press(s.key, s.keys);
        EXPECT_EQ(tab.GetSelectedPageNo(), s.page) << s.key << " " << s.keys;
        // The page number and the strip's own selection are separate values and must move
        // together.
        EXPECT_EQ(tab.GetCurSel(), static_cast<int>(s.page));
        EXPECT_EQ(Shown().size(), 1u);
    }
    // From inside a page, too.
    Edit(second, 1)->SetFocus();
    // The last row left page 1 showing, so the focus sits in an edit of the visible page and the
    // key must lead from 1 to 2.
    Press(VK_TAB, MK_CONTROL);
    EXPECT_EQ(tab.GetSelectedPageNo(), 2u);
}

TEST_F(PropertyTabTest, TabGoesIntoThroughAndOutOfThePage)
{
    Make();
    tab.SetFocus();
    Press(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), Edit(first, 1)) << "from the tabs into the page";
    Press(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), Edit(first, 2));
    Press(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), host.GetDlgItem(IDC_TEST_AFTER))
        << "past the last control: the dialog's next";
    // Starts again from the second edit, so that the way back crosses the first edit before it
    // reaches the tabs.
    Edit(first, 2)->SetFocus();
    Press(VK_TAB, MK_SHIFT);
    EXPECT_EQ(CWnd::GetFocus(), Edit(first, 1));
    Press(VK_TAB, MK_SHIFT);
    EXPECT_EQ(CWnd::GetFocus(), &tab) << "before the first control: the tabs";
    // Shift+Tab from the dialog's next control comes back to the page's last control.
    host.GetDlgItem(IDC_TEST_AFTER)->SetFocus();
    Press(VK_TAB, MK_SHIFT);
    EXPECT_EQ(CWnd::GetFocus(), Edit(first, 2));
}

TEST_F(PropertyTabTest, HiddenTabsIgnoreClicksButNotCalls)
{
    // Set before the window exists, so the first layout already gives the page the whole client
    // area, with no room kept for tabs.
    tab.SetHideTabs(TRUE);
    Make();
    CRect whole;
    tab.GetClientRect(&whole);
    CRect placed;
    first.GetWindowRect(&placed);
    tab.ScreenToClient(&placed);
    EXPECT_EQ(placed, whole);
    EXPECT_TRUE(first.GetStyle() & WS_BORDER);
    // A tab chosen on the strip changes nothing.
    tab.SetCurSel(2);
    // `SetCurSel` moves the strip's selection without sending TCN_SELCHANGE, so the test sends the
    // notification to the parent itself, as a click would cause.
    NMHDR nm{tab.m_hWnd, 50, static_cast<UINT>(TCN_SELCHANGE)};
    host.SendMessage(WM_NOTIFY, 50, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(tab.GetSelectedPageNo(), 0u);
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&first});
    EXPECT_TRUE(tab.SelectPageNo(2));
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&third});
    tab.SetHideTabs(FALSE);
    tab.SetCurSel(1);
    // The same structure serves again. It carries no tab index, so the new page 1 can only come
    // from the strip's current selection.
    host.SendMessage(WM_NOTIFY, 50, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(tab.GetSelectedPageNo(), 1u);
}

TEST_F(PropertyTabTest, AHiddenPageLosesItsTabAndThePlaceGoesOn)
{
    Make();
    ASSERT_TRUE(tab.SelectPageNo(1));
    ASSERT_TRUE(tab.SetVisible(IDD_TEST_PAGE_SECOND, 0));
    EXPECT_FALSE(tab.SetVisible(999, 0));
    EXPECT_EQ(tab.GetItemCount(), 3) << "only at the next UpdateVisible";
    tab.UpdateVisible();
    EXPECT_EQ(tab.GetItemCount(), 2);
    // The number stays 1 while the page behind it changes: with `second` gone, `third` moves from
    // place 2 to place 1.
    EXPECT_EQ(tab.GetSelectedPageNo(), 1u);
    EXPECT_EQ(tab.GetSelectedPage(), &third) << "the page that took its place";
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&third}) << "the page without a tab is hidden";

    ASSERT_TRUE(tab.SetVisible(IDD_TEST_PAGE_THIRD, 0));
    tab.UpdateVisible();
    // The count covers only pages that have a tab. One is left, so the old number 1 no longer
    // exists and the selection falls back to 0.
    EXPECT_EQ(tab.GetPageCount(), 1u);
    EXPECT_EQ(tab.GetSelectedPageNo(), 0u) << "past the end: page 0";
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&first});

    tab.SetVisible(IDD_TEST_PAGE_SECOND, 1);
    tab.SetVisible(IDD_TEST_PAGE_THIRD, 1);
    tab.UpdateVisible();
    // Both pages return at one `UpdateVisible`, and the selection stays on `first` instead of
    // jumping to a page that came back.
    EXPECT_EQ(tab.GetPageCount(), 3u);
    EXPECT_EQ(tab.GetSelectedPage(), &first);
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&first});
}

TEST_F(PropertyTabTest, APageThatRefusesToBeLeftStays)
{
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(10, 195, 330, 280), &host, 51));
    Make();
    ASSERT_TRUE(tab.SetListCtrl(&list));
    ASSERT_EQ(list.GetItemCount(), 3);
    // Each row carries its page's pointer as item data, which ties a row to a page without going
    // through the caption.
    EXPECT_EQ(reinterpret_cast<CDialog*>(list.GetItemData(1)), &second);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP));
    // The selected row may only show up after messages have run, so the test waits for it instead
    // of reading it at once.
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemState(0, LVIS_SELECTED) != 0; }));

    // The list selects a page.
    NMLISTVIEW nm{};
    // A change from unselected to selected on row 2 chooses page 2. With the selected bit in both
    // the old and the new state nothing was newly chosen, and the call answers FALSE.
    nm.iItem = 2;
    nm.uNewState = LVIS_SELECTED;
    nm.uOldState = 0;
    EXPECT_TRUE(tab.SelectPage(&nm));
    EXPECT_EQ(tab.GetSelectedPage(), &third);
    nm.uOldState = LVIS_SELECTED;
    EXPECT_FALSE(tab.SelectPage(&nm)) << "only a fresh selection";

    third.refuse = TRUE;
    // Moves the list to row 0 ahead of the page, as a user's click would. When `third` refuses,
    // list and page disagree until the selection is put back on row 2.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(tab.SelectPageNo(0));
    EXPECT_EQ(tab.GetSelectedPage(), &third);
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&third});
    EXPECT_TRUE(PumpUntil([&] { return list.GetItemState(2, LVIS_SELECTED) != 0; }))
        << "the list is put back";
    third.refuse = FALSE;
    // The same call now succeeds, so an earlier refusal leaves nothing behind that blocks the next
    // change.
    EXPECT_TRUE(tab.SelectPageNo(0));
    EXPECT_EQ(Shown(), std::vector<CDialog*>{&first});
    SaveWindowShot(host.m_hWnd, "propertytab-list");
}

} // namespace
