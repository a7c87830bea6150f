// The simple tab strip and the group tab: tab rectangles on every side, turned text on the left and
// right, the current item and its window, hiding items, clicks, the size a content needs, and the
// group tab's toolbar copies (buttons, drop-downs, texts, pictures of their own).

#include "palette_fixture.h"

#include <ctrlkit/CCLGroupTab.h>
#include <ctrlkit/CCLSimpleTab.h>
#include <ctrlkit/CCLToolBarIE.h>

#include <afx/CClientDC.h>
#include <afx/CFont.h>
#include <platform/imagelist.h>
#include <platform/sysmetrics.h>

#include <climits>

using namespace platform::testing;

namespace {

// A child window that counts its moves and shows.
class PageWnd : public CWnd
{
public:
    int changes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Windows sends this after a change of size, place, order or visibility, so one counter
        // catches them together. The message still goes on to the base class, whose default
        // handling produces the size and move messages.
        if (message == WM_WINDOWPOSCHANGED)
            ++changes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SimpleTabTest : public BarFrameTest
{
protected:
    // A failed assertion in the base SetUp returns from that function alone, so it has to be
    // checked here before its pane is used. The strip is 300 x 200, the numbers behind the right
    // and bottom checks. Pages start hidden and one pixel large, so a page seen at full size was
    // shown and placed by the strip.
    void SetUp() override
    {
        BarFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), m_pane.get(), 1));
        for (auto& page : m_pages)
            ASSERT_TRUE(
                page.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 1, 1), &m_tab, 0));
    }
    // The strip and its pages go first, while the pane that holds them still exists.
    void TearDown() override
    {
        m_tab.DestroyWindow();
        BarFrameTest::TearDown();
    }
    // The text size of the strip's font.
    CSize TextSize(const wchar_t* text)
    {
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = 500;
        ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 500, &ncm, 0);
        CClientDC dc(&m_tab);
        CFont font;
        font.CreateFontIndirect(&ncm.lfMenuFont);
        CFont* old = dc.SelectObject(&font);
        CSize size;
        ::GetTextExtentPoint32(dc.GetSafeHdc(), text, static_cast<int>(wcslen(text)), &size);
        dc.SelectObject(old);
        return size;
    }
    void AddThree()
    {
        m_tab.AddItem(L"One", L"first", &m_pages[0]);
        m_tab.AddItem(L"Two", L"second", &m_pages[1]);
        m_tab.AddItem(L"Three", L"third", &m_pages[2]);
    }
    // The box around the dark pixels inside r (the text), in client coordinates.
    CRect InkBox(const CRect& r)
    {
        // The box starts inside out, so the first dark pixel sets its four sides. If there is
        // none, left stays greater than right, and the caller checks for that. The outermost pixel
        // row and column are skipped to leave out the tab's edge.
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x) {
                const COLORREF c = ReadClientPixel(m_tab.m_hWnd, x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 250) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        return box;
    }

    CCLSimpleTab m_tab;
    PageWnd m_pages[3];
};

// A tab is its text plus padding: 7 + text + 7 wide and 3 + text + 3 high. A gap of cxBorder2
// separates two tabs, and none follows the last, so the strip ends at the right edge of the second
// tab.
TEST_F(SimpleTabTest, TabsFollowEachOtherAlongTheTop)
{
    const int pad = 3;
    m_tab.SetPadding(7, pad, 7, pad);
    m_tab.AddItem(L"One", L"first", nullptr);
    m_tab.AddItem(L"Three", L"third", nullptr);
    const CSize one = TextSize(L"One"), three = TextSize(L"Three");
    EXPECT_EQ(m_tab.GetItemRect(0), CRect(0, 0, 7 + one.cx + 7, pad + one.cy + pad));
    const CRect second = m_tab.GetItemRect(1);
    EXPECT_EQ(second.left, m_tab.GetItemRect(0).right + ctrlkitData.cxBorder2);
    EXPECT_EQ(second.Width(), 14 + three.cx);
    EXPECT_EQ(m_tab.GetStripLength(), second.right);
    EXPECT_EQ(m_tab.GetStripThickness(), second.bottom);
    EXPECT_EQ(m_tab.GetCurItem(), static_cast<DWORD>(-1)) << "adding does not choose";
}

// The borders 2, 3, 4, 5 are given for a strip on top and turn with it: 2 stays at the start of
// the row, 3 at the outer edge and 5 towards the client area. On the left the first tab therefore
// starts at (3, 2), and on the right it ends at 300 - 3 = 297. One more pixel of client border
// separates the area from the strip.
TEST_F(SimpleTabTest, OnEverySideTheTabsAndTheClientAreaTurnWithTheStrip)
{
    m_tab.SetTabBorders(2, 3, 4, 5);
    m_tab.SetClientBorders(1, 1, 1, 1);
    AddThree();
    m_tab.SetCurItem(1);
    struct Case
    {
        UINT side;
        const char* name;
    };
    const Case cases[] = {{AFX_IDW_DOCKBAR_TOP, "top"},
                          {AFX_IDW_DOCKBAR_LEFT, "left"},
                          {AFX_IDW_DOCKBAR_RIGHT, "right"},
                          {AFX_IDW_DOCKBAR_BOTTOM, "bottom"},
                          {12345, "another value, as top"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tab.SetLayout(c.side, TRUE);
        const CRect first = m_tab.GetItemRect(0), area = m_tab.GetClientArea();
        const bool vertical = c.side == AFX_IDW_DOCKBAR_LEFT || c.side == AFX_IDW_DOCKBAR_RIGHT;
        EXPECT_EQ(first.Height() > first.Width(), vertical);
        switch (c.side) {
        case AFX_IDW_DOCKBAR_LEFT:
            EXPECT_EQ(first.TopLeft(), CPoint(3, 2));
            EXPECT_EQ(area.left, first.right + 5 + 1);
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            EXPECT_EQ(first.right, 300 - 3);
            EXPECT_EQ(area.right, first.left - 5 - 1);
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            EXPECT_EQ(first.bottom, 200 - 3);
            EXPECT_EQ(area.bottom, first.top - 5 - 1);
            break;
        default:
            EXPECT_EQ(first.TopLeft(), CPoint(2, 3));
            EXPECT_EQ(area.top, first.bottom + 5 + 1);
            break;
        }
        // The current item's window covers the area left.
        CRect page;
        // The window rectangle comes in screen coordinates, while the client area is given in
        // those of the strip, so it is converted before the two are compared.
        m_pages[1].GetWindowRect(&page);
        m_tab.ScreenToClient(&page);
        EXPECT_EQ(page, area);
        EXPECT_TRUE(m_pages[1].IsWindowVisible());
        EXPECT_FALSE(m_pages[0].IsWindowVisible());
    }
}

// Wide letters make the direction plain: turned by a quarter, the ink is more than twice as high
// as it is wide. The second tab is used, so text drawn at the wrong place along the strip would
// miss its tab.
TEST_F(SimpleTabTest, TextOnASideStripRunsAlongIt)
{
    m_tab.SetPadding(7, 4, 7, 4);
    m_tab.AddItem(L"WWWWWW", L"", nullptr);
    m_tab.AddItem(L"MMMMMM", L"", nullptr);
    for (UINT side : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        SCOPED_TRACE(side);
        m_tab.SetLayout(side, TRUE);
        m_tab.UpdateWindow();
        PumpUntilIdle();
        const CRect tab = m_tab.GetItemRect(1);
        const CRect ink = InkBox(tab);
        ASSERT_LT(ink.left, ink.right) << "the text is drawn inside its tab";
        if (side == AFX_IDW_DOCKBAR_TOP)
            EXPECT_GT(ink.Width(), ink.Height());
        else
            EXPECT_GT(ink.Height(), 2 * ink.Width()) << "turned by a quarter";
        EXPECT_TRUE(tab.PtInRect(ink.TopLeft()) && ink.right <= tab.right && ink.bottom <= tab.bottom);
    }
}

// The search goes forward first, past hidden items, and then back. With 0 current and 1 hidden,
// hiding 0 leads to 2; with 2 current there is nothing after it, so 1 follows. When no other item
// is visible the request is refused and the item stays both visible and current.
TEST_F(SimpleTabTest, HidingTheCurrentItemMovesToTheNextOrThePrevious)
{
    struct Case
    {
        const char* name;
        DWORD current;
        std::vector<DWORD> hiddenBefore;
        DWORD hide;
        DWORD currentAfter;
        BOOL stillVisible;
    };
    const Case cases[] = {
        {"the next one after it", 0, {}, 0, 1, FALSE}, {"the last one: the one before", 2, {}, 2, 1, FALSE},
        {"over a hidden one", 0, {1}, 0, 2, FALSE},    {"the only visible one stays", 1, {0, 2}, 1, 1, TRUE},
        {"not the current one", 0, {}, 2, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the items starts the next case with visible ones again. The page windows
        // survive it and are handed to the new items.
        m_tab.DelItems();
        AddThree();
        m_tab.SetCurItem(c.current);
        for (DWORD h : c.hiddenBefore)
            m_tab.SetItemVisible(h, FALSE);
        m_tab.SetItemVisible(c.hide, FALSE);
        EXPECT_EQ(m_tab.GetCurItem(), c.currentAfter);
        EXPECT_EQ(m_tab.GetItemVisible(c.hide), c.stillVisible);
        EXPECT_TRUE(m_pages[c.currentAfter].IsWindowVisible());
    }
}

// Choosing the same item again must not place or show its window a second time, so the counter
// stays where the first choice left it.
TEST_F(SimpleTabTest, ChoosingTheCurrentItemAgainLeavesItsWindowAlone)
{
    AddThree();
    m_tab.SetCurItem(1);
    const int changes = m_pages[1].changes;
    m_tab.SetCurItem(1);
    EXPECT_EQ(m_pages[1].changes, changes);
}

TEST_F(SimpleTabTest, AClickOnATabChoosesItAndBetweenTabsNothing)
{
    m_tab.SetPadding(7, 2, 7, 2);
    m_tab.SetTabBorders(0, 3, 0, 3);
    AddThree();
    m_tab.SetCurItem(0);
    const CRect second = m_tab.GetItemRect(1);
    // One pixel left of the second tab lies in the gap after the first. The next click, at y = 1,
    // lies within the top border of 3, above the tabs.
    MouseClick(m_tab.m_hWnd, second.left - 1, second.CenterPoint().y);
    PumpUntilIdle();
    EXPECT_EQ(m_tab.GetCurItem(), 0u) << "between the tabs";
    MouseClick(m_tab.m_hWnd, second.CenterPoint().x, 1);
    PumpUntilIdle();
    EXPECT_EQ(m_tab.GetCurItem(), 0u) << "above the tabs";
    MouseClick(m_tab.m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    PumpUntilIdle();
    EXPECT_EQ(m_tab.GetCurItem(), 1u);
    EXPECT_TRUE(m_pages[1].IsWindowVisible());
    EXPECT_FALSE(m_pages[0].IsWindowVisible());
}

// The size goes in as the content's and comes back grown. Along the strip the larger of content
// with borders and strip length counts; across it the thickness is added. On the left the borders
// turn too, so 2 + 4 go to the width and 1 + 3 to the height. The last case gives 1000 + 1 + 3 =
// 1004.
TEST_F(SimpleTabTest, TheEstimatedSizeAddsTheStripOnItsSide)
{
    m_tab.SetClientBorders(1, 2, 3, 4);
    AddThree();
    const int length = m_tab.GetStripLength(), thickness = m_tab.GetStripThickness();
    CSize top(10, 20);
    m_tab.GetEstimatedSize(AFX_IDW_DOCKBAR_TOP, top);
    EXPECT_EQ(top, CSize(std::max(10 + 1 + 3, length), 20 + 2 + 4 + thickness));
    CSize left(10, 20);
    m_tab.GetEstimatedSize(AFX_IDW_DOCKBAR_LEFT, left);
    EXPECT_EQ(left, CSize(10 + 2 + 4 + thickness, std::max(20 + 1 + 3, length)));
    CSize wide(1000, 5);
    m_tab.GetEstimatedSize(AFX_IDW_DOCKBAR_BOTTOM, wide);
    EXPECT_EQ(wide.cx, 1004) << "content longer than the strip";
}

// With no tabs the strip is 6 thick, the inner border alone and not 3 + 6 = 9, and the client area
// starts there. On the right the same 6 is taken from the width of 300.
TEST_F(SimpleTabTest, WithoutAVisibleTabTheAreaIsCutAtTheBorders)
{
    m_tab.SetTabBorders(0, 3, 0, 6);
    AddThree();
    m_tab.SetCurItem(0);
    m_tab.SetItemVisible(1, FALSE);
    m_tab.SetItemVisible(2, FALSE);
    // Hiding the only visible one is refused; with all items gone the layout stands on its borders.
    m_tab.DelItems();
    m_tab.RecalcLayout();
    EXPECT_EQ(m_tab.GetStripThickness(), 6);
    EXPECT_EQ(m_tab.GetClientArea().top, 6);
    m_tab.SetLayout(AFX_IDW_DOCKBAR_RIGHT, TRUE);
    EXPECT_EQ(m_tab.GetClientArea().right, 300 - 6);
}

// ---- Group tab -----------------------------------------------------------------------------------------

class GroupTabTest : public BarFrameTest
{
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_group.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 80), m_pane.get(), 0));
        m_source = std::make_unique<CCLToolBarIE>();
        ASSERT_TRUE(m_source->CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                                       CRect(0, 0, 0, 0), 0xE820));
        // An id of 0 is a separator. It counts as a button, so index 2 is the drop-down button
        // 33002 and index 3 the one that gets the text.
        const UINT ids[] = {33001, 0, 33002, 33004};
        m_source->SetButtons(ids, 4);
        m_source->SetWindowText(L"Standard");
        CImageList list;
        list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
        // Pictures of a known colour: the copy must show them after the source has gone.
        CBitmap strip;
        {
            // The inner block releases both DCs before the bitmap is used further. The bitmap is
            // deselected first, since one still selected in a DC cannot go into an image list. At
            // 48 x 16 it makes three pictures, one for each button that is not a separator.
            CClientDC screen(nullptr);
            strip.CreateCompatibleBitmap(&screen, 48, 16);
            CDC memory;
            memory.CreateCompatibleDC(&screen);
            CBitmap* old = memory.SelectObject(&strip);
            memory.FillSolidRect(0, 0, 48, 16, RGB(200, 30, 30));
            memory.SelectObject(old);
        }
        m_lists.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
        // The mask colour does not occur in the strip, so the pictures stay solid and their red
        // can be looked for exactly.
        m_lists.Add(&strip, RGB(255, 0, 255));
        m_source->SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_lists.GetSafeHandle()));
        m_source->SetSizes(CSize(23, 23), CSize(16, 16));
        UINT drops[] = {33002};
        m_source->SetDropDownButtons(drops, 1);
        m_source->SetButtonText(3, L"Print");
    }
    // The group tab goes before the source bar. A test may have destroyed the source already, so
    // both the pointer and its window are checked.
    void TearDown() override
    {
        m_group.DestroyWindow();
        if (m_source && m_source->m_hWnd)
            m_source->DestroyWindow();
        m_source.reset();
        BarFrameTest::TearDown();
    }
    CCLGroupTab m_group;
    std::unique_ptr<CCLToolBarIE> m_source;
    CImageList m_lists;
};

// Adding a bar makes a second toolbar that takes over the source's id, title, buttons, drop-downs
// and texts. The copy is not chosen by that; it becomes the current bar and visible after
// SetCurItem.
TEST_F(GroupTabTest, ACopyHasTheButtonsDropDownsAndTextsOfItsSource)
{
    ASSERT_TRUE(m_group.AddBar(m_source.get()));
    ASSERT_EQ(m_group.GetItemCount(), 1u);
    EXPECT_EQ(m_group.GetItemText(0), CString(L"Standard"));
    auto* copy = static_cast<CCLToolBarIE*>(m_group.GetItemWnd(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDlgCtrlID(), 0xE820);
    ASSERT_EQ(copy->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy->GetItemID(i), m_source->GetItemID(i)) << i;
    UINT drops[4];
    // Goes in as the room in the array and comes back as the number of ids written.
    UINT count = 4;
    copy->GetDropDownButtons(drops, count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(drops[0], 33002u);
    EXPECT_EQ(copy->GetButtonText(3), CString(L"Print"));
    EXPECT_EQ(m_group.GetCurItem(), static_cast<DWORD>(-1));
    m_group.SetCurItem(0);
    EXPECT_EQ(m_group.GetCurBar(), copy);
    EXPECT_TRUE(copy->IsWindowVisible());
}

TEST_F(GroupTabTest, ACopyNeverDrawsWithTheListsOfABarThatHasGone)
{
    ASSERT_TRUE(m_group.AddBar(m_source.get()));
    m_group.SetCurItem(0);
    auto* copy = static_cast<CCLToolBarIE*>(m_group.GetItemWnd(0));
    // The handle is fetched while the source still lives, so the count of three pictures taken
    // later shows that this list outlasted the source bar and the original list.
    const HIMAGELIST mine = reinterpret_cast<HIMAGELIST>(copy->SendMessage(TB_GETIMAGELIST));
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, m_lists.GetSafeHandle()) << "a list of its own";
    m_source->DestroyWindow();
    m_source.reset();
    m_lists.DeleteImageList();
    EXPECT_EQ(ImageList_GetImageCount(mine), 3);
    copy->Invalidate();
    copy->UpdateWindow();
    PumpUntilIdle();
    CRect r;
    copy->GetItemRect(0, &r);
    bool red = false;
    // The search stops at the first pixel of the exact red, so it does not depend on where inside
    // the button the picture is placed.
    for (int y = r.top; y < r.bottom && !red; ++y)
        for (int x = r.left; x < r.right && !red; ++x)
            red = ReadClientPixel(copy->m_hWnd, x, y) == RGB(200, 30, 30);
    EXPECT_TRUE(red) << "the picture still shows";
}

// While no item is chosen the size is the strip's length and thickness. With a page, it is the
// page's own fixed size grown by GetEstimatedSize: on the top side for a horizontal layout, on the
// left for a vertical one. Removing the bars leaves no current bar behind.
TEST_F(GroupTabTest, TheGroupTabsSizeIsItsPageGrownByTheStrip)
{
    ASSERT_TRUE(m_group.AddBar(m_source.get()));
    EXPECT_EQ(m_group.CalcFixedLayout(FALSE, TRUE),
              CSize(m_group.GetStripLength(), m_group.GetStripThickness()))
        << "no page yet: the strip alone";
    EXPECT_GT(m_group.GetStripThickness(), 3 + 3);
    m_group.SetCurItem(0);
    CSize page = m_group.GetCurBar()->CalcFixedLayout(FALSE, TRUE);
    CSize expected = page;
    m_group.GetEstimatedSize(AFX_IDW_DOCKBAR_TOP, expected);
    EXPECT_EQ(m_group.CalcFixedLayout(FALSE, TRUE), expected);
    CSize vertical = m_group.GetCurBar()->CalcFixedLayout(FALSE, FALSE);
    m_group.GetEstimatedSize(AFX_IDW_DOCKBAR_LEFT, vertical);
    EXPECT_EQ(m_group.CalcFixedLayout(FALSE, FALSE), vertical);
    m_group.DelAllBars();
    EXPECT_EQ(m_group.GetItemCount(), 0u);
    EXPECT_EQ(m_group.GetCurBar(), nullptr);
}

} // namespace
