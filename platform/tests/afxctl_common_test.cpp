// The framework's status bar, tab and list objects over their controls, and property pages made from
// templates inside a parent window, switched by the test as a sheet would switch them.
#include "afxctl_fixture.h"
#include "data/afxpage/afxpage_ids.h"

#include <afx/CImageList.h>
#include <afx/CListCtrl.h>
#include <afx/CPropertyPage.h>
#include <afx/CStatusBarCtrl.h>
#include <afx/CTabCtrl.h>
#include <afx/CWinApp.h>
#include <afx/afxdd.h>

namespace {

// Notes the codes of the notifications its controls send.
class CNotifiedParent : public CWnd
{
public:
    std::vector<int> codes;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Every notification structure begins with an NMHDR, so the cast holds whichever control
        // sent it. The code is noted before routing, so it is kept whatever the base class
        // answers.
        codes.push_back(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code));
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// Supplies an application object and a shown parent window that records notifications. Each test
// creates its controls or pages in that parent, and TearDown destroys the window after the test's
// local objects are gone.
class CommonControlObjectTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 350),
                                    nullptr, 0));
        SetActiveWindow(parent.m_hWnd);
        // The application only borrows this pointer to a fixture member; TearDown has to take it
        // back.
        app.m_pMainWnd = &parent;
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Cleared before the window goes, so the application never points at a destroyed main
        // window.
        app.m_pMainWnd = nullptr;
        parent.DestroyWindow();
        WindowTest::TearDown();
    }
    // Declared before parent, so it is constructed first and destroyed last.
    CWinApp app{L"Quiltra tests"};
    CNotifiedParent parent;
};

TEST_F(CommonControlObjectTest, StatusBarPartsTextsAndTips)
{
    CStatusBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 0, 0), &parent, 5));
    // Each value is the right edge of a part, and -1 stretches the part to the end of the bar:
    // part 0 ends at 80 and part 1 takes the rest.
    int edges[] = {80, -1};
    ASSERT_TRUE(bar.SetParts(2, edges));
    int back[2] = {};
    EXPECT_EQ(bar.GetParts(2, back), 2);
    EXPECT_EQ(back[0], 80);
    bar.SetText(L"Ready", 0, 0);
    bar.SetText(L"Caps", 1, SBT_POPOUT);
    // Starts at a value that is no drawing type, so the check below fails if GetText leaves it
    // unwritten.
    int type = -1;
    EXPECT_EQ(bar.GetText(1, &type), CString(L"Caps"));
    EXPECT_EQ(type, SBT_POPOUT);
    EXPECT_EQ(bar.GetTextLength(0), 5);
    bar.SetTipText(0, L"The state of things");
    EXPECT_EQ(bar.GetTipText(0), CString(L"The state of things"));
    CRect part;
    ASSERT_TRUE(bar.GetRect(1, &part));
    int horz, vert, spacing;
    bar.GetBorders(horz, vert, spacing);
    // Part 1 begins where part 0 ends plus the gap between parts, which is read from the bar
    // instead of being assumed.
    EXPECT_EQ(part.left, 80 + spacing);
    // Simple mode replaces the parts with a single text, so it comes after the checks on parts.
    bar.SetSimple(TRUE);
    EXPECT_TRUE(bar.IsSimple());
    // Placed along the bottom of its parent.
    CRect pc, br;
    parent.GetClientRect(&pc);
    bar.GetWindowRect(&br);
    // GetWindowRect answers in screen coordinates; they are converted before being compared with
    // the parent's client area.
    parent.ScreenToClient(&br);
    EXPECT_EQ(br.bottom, pc.bottom);
    EXPECT_EQ(br.Width(), pc.Width());
}

TEST_F(CommonControlObjectTest, TabItemsImagesAndTheDisplayArea)
{
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(10, 10, 390, 200), &parent, 6));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 2, 0));
    // The call returns the list it replaces, and a new tab control has none.
    EXPECT_EQ(tab.SetImageList(&images), nullptr);
    // Compared by handle, so the check does not depend on which object the getter returns.
    EXPECT_EQ(tab.GetImageList()->GetSafeHandle(), images.GetSafeHandle());
    EXPECT_EQ(tab.InsertItem(0, L"Text"), 0);
    EXPECT_EQ(tab.InsertItem(1, L"Image", 1), 1);
    // The mask names text and param only, so the image argument 0 is ignored and 77 becomes the
    // item's data.
    EXPECT_EQ(tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, L"Value", 0, 77), 2);
    EXPECT_EQ(tab.GetItemCount(), 3);
    TCITEM item{};
    item.mask = TCIF_PARAM | TCIF_IMAGE;
    tab.GetItem(2, &item);
    EXPECT_EQ(item.lParam, 77);
    tab.GetItem(1, &item);
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(tab.GetRowCount(), 1);

    CRect area(0, 0, 380, 190);
    // FALSE turns a window rectangle into the display area and TRUE does the reverse. The round
    // trip must give the start back, which tests both without knowing how tall the tabs are.
    tab.AdjustRect(FALSE, &area);
    CRect back = area;
    tab.AdjustRect(TRUE, &back);
    EXPECT_EQ(back, CRect(0, 0, 380, 190));

    CRect second;
    ASSERT_TRUE(tab.GetItemRect(1, &second));
    TCHITTESTINFO hit{second.CenterPoint(), 0};
    EXPECT_EQ(tab.HitTest(&hit), 1);
    // Drops what creation and insertion may have sent, leaving only the notifications of the
    // click.
    parent.codes.clear();
    platform::testing::MouseClick(tab.m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(tab.GetCurSel(), 1);
    std::vector<int> changes;
    // A click can send other codes as well. Only the two selection codes are kept, in order of
    // arrival, so the comparison also proves that "changing" comes before "change".
    for (int c : parent.codes)
        if (c == TCN_SELCHANGING || c == TCN_SELCHANGE)
            changes.push_back(c);
    EXPECT_EQ(changes, (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE}));
    // Returns the index selected before, 1 from the click, not the new one.
    EXPECT_EQ(tab.SetCurSel(0), 1);
    EXPECT_TRUE(tab.DeleteItem(0));
    EXPECT_TRUE(tab.DeleteAllItems());
    EXPECT_EQ(tab.GetItemCount(), 0);
    // The image list is declared after the tab and so is destroyed first; detaching it keeps the
    // tab from holding a list that is gone.
    tab.SetImageList(nullptr);
}

TEST_F(CommonControlObjectTest, ListItemsTextsDataAndSelectedPositions)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(10, 10, 300, 250), &parent, 7));
    EXPECT_EQ(list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, L"Size", LVCFMT_RIGHT, 60, 1), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    list.SetColumnWidth(1, 70);
    EXPECT_EQ(list.GetColumnWidth(1), 70);
    EXPECT_EQ(list.InsertItem(0, L"report.txt"), 0);
    EXPECT_EQ(list.InsertItem(1, L"picture.png", 2), 1);
    // The state and its mask both name LVIS_SELECTED, so the item starts out selected. LVIF_IMAGE
    // is absent, so the 0 for the image is ignored; 99 is the item's data.
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 2, L"notes.md", LVIS_SELECTED,
                              LVIS_SELECTED, 0, 99),
              2);
    EXPECT_TRUE(list.SetItemText(0, 1, L"12 KB"));
    EXPECT_EQ(list.GetItemText(0, 1), CString(L"12 KB"));
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"picture.png"));
    EXPECT_EQ(list.GetItemData(2), 99u);
    EXPECT_TRUE(list.SetItemData(0, 5));
    EXPECT_EQ(list.GetItemData(0), 5u);
    EXPECT_EQ(list.GetItemCount(), 3);

    // Item 2 is already selected and the list allows multiple selection, so this adds to it: the
    // walk below yields 0, then 2.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // The loop has no step of its own: GetNextSelectedItem advances pos by reference and makes it
    // null after the last selected item.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);

    LVFINDINFO find{};
    // With LVFI_PARTIAL a prefix is enough, so "pic" finds "picture.png" at index 1.
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = L"pic";
    EXPECT_EQ(list.FindItem(&find), 1);
    CRect label;
    ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(label.CenterPoint(), &flags), 1);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    // Returns the extended styles from before the call, none so far. Full-row selection is
    // switched on only after the hit test above, which expects the label flag alone.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT));
    EXPECT_TRUE(list.EnsureVisible(2, FALSE));
    EXPECT_TRUE(list.RedrawItems(0, 2));
    // Deletions come last because they shift indexes: "notes.md" moves from 2 to 1 here.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

class CNamePage : public CPropertyPage
{
public:
    // The second id gives the page a caption of its own, which the test sees as PSP_USETITLE;
    // CListPage passes only its template.
    CNamePage() : CPropertyPage(IDD_NAME_PAGE, IDS_NAME_PAGE) {}
    CString m_name;
    int activated = 0, left = 0;
    BOOL OnSetActive() override
    {
        ++activated;
        return CPropertyPage::OnSetActive();
    }
    // A page is left only with a name.
    BOOL OnKillActive() override
    {
        // Counted before the answer is known, so a refused attempt to leave counts too.
        ++left;
        // The base call must come first: it runs the data exchange that copies the edit's text
        // into m_name. Testing the name first would judge the text of the previous exchange.
        return CPropertyPage::OnKillActive() && !m_name.IsEmpty();
    }

protected:
    // Serves both directions; the exchange object decides whether the control or the member is
    // written.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_NAME, m_name); }
};

class CListPage : public CPropertyPage
{
public:
    CListPage() : CPropertyPage(IDD_LIST_PAGE) {}
    int activated = 0;
    BOOL OnSetActive() override
    {
        ++activated;
        return CPropertyPage::OnSetActive();
    }
};

// What a sheet does on switching: the page left may refuse, the page coming may refuse.
bool Switch(CPropertyPage* from, CPropertyPage* to)
{
    // Both pages are asked before any window is shown or hidden, so a refusal leaves the screen as
    // it was. The first page has nothing to leave, hence the null check.
    if (from && !from->OnKillActive())
        return false;
    if (!to->OnSetActive())
        return false;
    if (from)
        from->ShowWindow(SW_HIDE);
    to->ShowWindow(SW_SHOW);
    return true;
}

TEST_F(CommonControlObjectTest, PropertyPagesSwitchInsideTheirParent)
{
    CNamePage name;
    CListPage items;
    ASSERT_TRUE(name.Create(&parent));
    ASSERT_TRUE(items.Create(&parent));
    EXPECT_EQ(::GetParent(name.m_hWnd), parent.m_hWnd);
    EXPECT_TRUE(name.GetStyle() & WS_CHILD);
    EXPECT_EQ(name.GetCaption(), CString(L"Your name"));
    EXPECT_EQ(items.GetCaption(), CString(L"Items"));
    EXPECT_TRUE(name.m_psp.dwFlags & PSP_USETITLE);

    ASSERT_TRUE(Switch(nullptr, &name));
    EXPECT_EQ(name.activated, 1);
    EXPECT_TRUE(name.IsWindowVisible());

    // Without a name the page stays.
    EXPECT_FALSE(Switch(&name, &items));
    // The refused attempt was counted, and Switch returned before it asked the list page, so that
    // page's counter is still 0.
    EXPECT_EQ(name.left, 1);
    EXPECT_EQ(items.activated, 0);
    EXPECT_TRUE(name.IsWindowVisible());

    // Changes only the control; m_name stays empty until Switch calls OnKillActive.
    name.SetDlgItemText(IDC_PAGE_NAME, L"Ada");
    ASSERT_TRUE(Switch(&name, &items));
    EXPECT_EQ(name.m_name, CString(L"Ada"));
    EXPECT_FALSE(name.IsWindowVisible());
    EXPECT_TRUE(items.IsWindowVisible());
    EXPECT_EQ(items.activated, 1);

    // The list view of the template, found by its class name.
    HWND listWnd = ::GetDlgItem(items.m_hWnd, IDC_PAGE_LIST);
    ASSERT_NE(listWnd, nullptr);
    wchar_t cls[32] = {};
    ::GetClassName(listWnd, cls, 32);
    EXPECT_STREQ(cls, WC_LISTVIEW);
    CListCtrl list;
    // Attaches the object to a control the dialog template has already created, instead of
    // creating one.
    ASSERT_TRUE(list.SubclassWindow(listWnd));
    list.InsertItem(0, L"first");
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"first"));
    // The view type is a value within a bit field, not a flag, so it is masked out and compared
    // whole.
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    // Releases the control while it still exists; its page is destroyed further down.
    list.UnsubclassWindow();

    name.SetModified();
    EXPECT_TRUE(name.IsModified());
    EXPECT_TRUE(name.OnApply());
    EXPECT_FALSE(name.IsModified());
    // OK and Cancel inside a page leave it to its holder.
    name.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(::IsWindow(name.m_hWnd));
    // The page objects are locals and end before TearDown destroys the parent, so their windows
    // are destroyed here while the objects are alive.
    name.DestroyWindow();
    items.DestroyWindow();
}

} // namespace
