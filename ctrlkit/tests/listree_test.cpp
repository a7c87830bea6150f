// The tree list and the drop-down tree: items kept in step with rows whatever the insertion index;
// image lists loaded and reloaded; cells indented by level, with or without an image; the drop-down's
// sizes, opening upwards near the bottom, OK and cancel through the parent's data exchange, cancel
// restoring a multiple selection; the closed field's text.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"
#include "support/TopWindow.h"

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/CDataExchange.h>
#include <ctrlkit/CCLDropDownTree.h>
#include <ctrlkit/CCLListree.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/input.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::testing::MouseMove;
using platform::testing::PumpUntilIdle;
using Rows = std::vector<long>;

// A reference, not a copy, so the values compared against are the ones in force when a test reads
// them, after SetUp has started the kit.
const CTRLKIT_DATA_VALUES& D()
{
    return ctrlkitData;
}

// The parent: records each data exchange the field asks for.
class Parent : public TopWindow
{
public:
    // TRUE means controls are saved into the parent, FALSE that they are loaded from it; the tests
    // read the first as OK and the second as cancel.
    void DoDataExchange(CDataExchange* pDX) override
    {
        exchanges.push_back(pDX->m_bSaveAndValidate != FALSE);
    }
    // In call order. Comparing the whole vector also proves that one drop-down caused exactly one
    // exchange.
    std::vector<bool> exchanges;
};

// Runs once inside the next modal loop (a thread timer's turn), then is forgotten.
std::function<void()> g_during;
// Popup does not return until the list closes, so whatever must happen while it is open has to be
// scheduled beforehand. The timer has no window, and its callback runs when the loop dispatches
// the message. There is one slot: a second call before the first has run replaces it.
void RunDuringNextLoop(std::function<void()> f)
{
    // The timer callback is a plain function pointer and can capture nothing, so the function
    // reaches it through the global.
    g_during = std::move(f);
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        // Taken out of the slot before the call, because f may pump messages itself or schedule
        // another function. The timer is already killed, so that pumping cannot run f twice.
        if (auto f = std::move(g_during)) {
            // A moved-from std::function is left in an unspecified state, so the slot is emptied
            // explicitly.
            g_during = nullptr;
            f();
        }
    });
}

// The pixels a Draw call leaves in a white bitmap of the rectangle's size.
std::vector<COLORREF> Render(const std::function<void(CDC*, CRect&)>& draw, const CSize& size)
{
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    {
        CClientDC screen(nullptr);
        // Made compatible with the screen, not with mem: a new memory DC holds a monochrome
        // bitmap, and one compatible with it would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    CRect rect(CPoint(0, 0), size);
    // Gives pixels that draw leaves alone a known value, so two renderings can be compared as
    // whole vectors.
    mem.FillSolidRect(&rect, RGB(255, 255, 255));
    draw(&mem, rect);
    std::vector<COLORREF> out;
    // Row by row, so pixel (x, y) stands at index y * size.cx + x, which FirstInk and the colour
    // checks rely on.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            out.push_back(mem.GetPixel(x, y));
    // GDI does not delete a bitmap while it is selected into a DC, and bitmap is destroyed before
    // mem, so the old one goes back first.
    mem.SelectObject(old);
    return out;
}

// The leftmost column with dark ink, or -1.
int FirstInk(const std::vector<COLORREF>& pixels, const CSize& size)
{
    // Columns form the outer loop, so the first hit is the leftmost one, at whatever height it
    // lies.
    for (int x = 0; x < size.cx; ++x)
        for (int y = 0; y < size.cy; ++y) {
            const COLORREF p = pixels[static_cast<size_t>(y) * size.cx + x];
            // All three channels must be below 96. Pale edge pixels of smoothed text and strong
            // single colours such as pure red do not count as ink.
            if (GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60)
                return x;
        }
    return -1;
}

// Gives a test a visible parent and a field without a window. MakeField creates the window,
// EndWith arranges how the next drop-down ends, and dropped and droppedColumn keep what was
// measured while it was open.
class ListreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        CRect desktop;
        CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
        ASSERT_TRUE(parent.Make(desktop));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // If no loop ran, the function is still waiting with references to this test's objects.
        // Emptied here, a late timer finds nothing to call.
        g_during = nullptr;
        // Some tests work on the field without creating its window.
        if (field.GetSafeHwnd())
            field.DestroyWindow();
        parent.DestroyWindow();
        PumpUntilIdle();
    }
    // Fills the field before its window exists. A rowHeight of 0 leaves the heights as AddItem set
    // them.
    void MakeField(long rows, long rowHeight, const CRect& rect = CRect(40, 40, 240, 64))
    {
        for (long r = 0; r < rows; ++r) {
            // Levels repeat 0, 1, 2, so rows of different indentation are mixed; -1 means no
            // image.
            field.AddItem((L"item " + std::to_wstring(r)).c_str(), r % 3, -1, 4, 1);
            if (rowHeight > 0)
                field.GetList().SetRowHeight(r, rowHeight);
        }
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, rect, &parent, 11));
        PumpUntilIdle();
    }
    // Keeps the order in which the control holds the selection, which need not be row order: {3,
    // 1, 4} differs from {1, 3, 4}.
    Rows Selection()
    {
        Rows out;
        for (long i = 0; i < field.GetSelCount(); ++i) {
            // If GetSel leaves the variable alone, -1 turns up in the result and the comparison
            // fails.
            long row = -1;
            field.GetSel(i, row);
            out.push_back(row);
        }
        return out;
    }
    // Inside the next drop-down: what it shows, then the key that ends it.
    void EndWith(UINT key, const std::function<void(CCLListree&)>& during = {})
    {
        // The key and the function are copied into the lambda, since it runs after EndWith has
        // returned. Locals that the inner function captured by reference must live until Popup is
        // over.
        RunDuringNextLoop([this, key, during] {
            CCLListree& list = field.GetList();
            ASSERT_NE(list.GetSafeHwnd(), nullptr);
            // Measured now because the list has no window once Popup returns.
            list.GetWindowRect(&dropped);
            droppedColumn = list.GetColWidth(0);
            if (during)
                during(list);
            // Posted rather than sent, so this callback finishes first and the modal loop then
            // handles the key as ordinary input.
            list.PostMessage(WM_KEYDOWN, key, 0);
        });
    }

    // Members are constructed in order of declaration, so this one precedes the parent and the
    // field and is destroyed after them.
    CtrlkitStartedFirst started;
    Parent parent;
    CCLDropDownTree field;
    CRect dropped;
    long droppedColumn = 0;
};

TEST_F(ListreeTest, ItemsStayInStepWithRows)
{
    CCLListree list;
    EXPECT_TRUE(list.IsControlStyle(CCLListControl::lcMultiSel));
    // No style bit other than multiple selection may be set by default.
    EXPECT_EQ(list.IsControlStyle(~CCLListControl::lcMultiSel), 0);
    EXPECT_EQ(list.GetMarginY(), 0);
    EXPECT_EQ(list.GetMarginX(), 5);
    list.InsertCol(0, L"", 1, 100);
    struct
    {
        long index;
        const wchar_t* text;
    } inserts[] = {{0, L"a"}, {-1, L"b"}, {100, L"c"}, {1, L"d"}, {4, L"e"}};
    // The text grows a, ab, abc, adbc, adbce: -1 and 100 append, 1 goes between, and 4 equals the
    // row count at that moment and appends too.
    for (const auto& i : inserts) {
        list.InsertRow(i.index, L"", 1, 20);
        // The new row's item: where the row went.
        long where = i.index >= 0 && i.index < list.GetRowCount() - 1 ? i.index : list.GetRowCount() - 1;
        // The position is worked out after the insertion. For {1, d} the count is 4 and 1 < 3, so
        // row 1; for {100, c} the count is 3, so the last row, 2.
        list.SetString(where, i.text);
        EXPECT_EQ(list.GetItemCount(), list.GetRowCount());
    }
    std::wstring order;
    for (long r = 0; r < list.GetItemCount(); ++r)
        order += list.GetString(r);
    EXPECT_EQ(order, L"adbce");
    // Taking out "d" leaves a, b, c, e, so row 1 must now read "b".
    list.DeleteRow(1);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(std::wstring(list.GetString(1)), L"b");
    CTRLKIT_LISTREEITEM item;
    item.text = L"x";
    item.level = 3;
    item.image = 2;
    list.SetItem(2, item);
    CTRLKIT_LISTREEITEM back;
    list.GetItem(2, back);
    EXPECT_EQ(back.text, L"x");
    EXPECT_EQ(back.level, 3);
    EXPECT_EQ(back.image, 2);
    list.DeleteAllRows();
    EXPECT_EQ(list.GetItemCount(), 0);

    // Rows all removed through the list control itself: the next row still gets a fresh item.
    for (const wchar_t* t : {L"p", L"q", L"r"}) {
        list.InsertRow(-1, L"", 1, 20);
        list.SetString(list.GetRowCount() - 1, t);
    }
    static_cast<CCLListControl&>(list).DeleteAllRows();
    list.InsertRow(-1, L"", 1, 20);
    // Had p, q and r outlived their rows, the count would be 4 and row 0 would still read "p".
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(std::wstring(list.GetString(0)), L"");
}

TEST_F(ListreeTest, ImageListsLoadAndReload)
{
    CCLListree list;
    EXPECT_FALSE(list.SetImageList(9999, 16, 1, RGB(255, 0, 255))) << "no such bitmap";
    EXPECT_TRUE(list.SetImageList(IDB_TIP_LIGHTBULB, 16, 1, RGB(255, 0, 255)))
        << "an earlier failure does not stick";
    ASSERT_NE(list.GetImageList(), nullptr);
    // The counts follow from the image width: 2 of 16 pixels, 4 of 8 and 1 of 32 all describe a
    // strip 32 pixels wide.
    EXPECT_EQ(list.GetImageList()->GetImageCount(), 2);
    EXPECT_TRUE(list.SetImageList(IDB_TIP_LIGHTBULB, 8, 1, RGB(255, 0, 255))) << "a reload replaces the list";
    EXPECT_EQ(list.GetImageList()->GetImageCount(), 4);
    EXPECT_NE(list.GetImageList()->GetSafeHandle(), nullptr);
    // This time the failure comes after a successful load, and the load that follows must work all
    // the same.
    EXPECT_FALSE(list.SetImageList(9999, 16, 1, RGB(255, 0, 255)));
    EXPECT_TRUE(list.SetImageList(IDB_TIP_LIGHTBULB, 32, 1, RGB(255, 0, 255)));
    EXPECT_EQ(list.GetImageList()->GetImageCount(), 1);
}

TEST_F(ListreeTest, CellsIndentByLevelAndShowOnlyRealImages)
{
    // Both lists get the same column and row, so a difference between their pictures can come only
    // from the image list.
    CCLListree plain, withImages;
    for (CCLListree* l : {&plain, &withImages}) {
        l->InsertCol(0, L"", 1, 200);
        l->InsertRow(0, L"", 4, 20);
    }
    ASSERT_TRUE(withImages.SetImageList(IDB_TIP_LIGHTBULB, 16, 1, RGB(255, 0, 255)));
    const CSize size(200, 20);
    // Puts the item into row 0 and calls OnDrawItem directly on a bitmap; neither list needs a
    // window.
    auto cell = [&](CCLListree& l, long level, long image, BOOL selected = FALSE) {
        CTRLKIT_LISTREEITEM item;
        item.text = L"Hello";
        item.level = level;
        item.image = image;
        l.SetItem(0, item);
        return Render([&](CDC* dc, CRect& r) { l.OnDrawItem(dc, r, 0, 0, selected, 0, 0); }, size);
    };
    const auto base = cell(plain, 0, -1);
    const int ink0 = FirstInk(base, size);
    ASSERT_GE(ink0, 0);
    // Subtracting the ink of level 0 cancels the margin and the blank space before the first
    // letter, leaving just the indentation.
    EXPECT_EQ(FirstInk(cell(plain, 2, -1), size) - ink0, 2 * D().cxSmSize) << "indented by level";
    EXPECT_EQ(cell(withImages, 0, -1), base) << "image -1: no image, no gap";
    // The list holds two images, so 0 and 1 are valid and 2 is the first index out of range.
    EXPECT_EQ(cell(withImages, 0, 2), base) << "an index not below the count: no image, no gap";
    EXPECT_EQ(cell(plain, 0, 0), base) << "no image list";
    EXPECT_NE(cell(withImages, 0, 1), base) << "a real image is drawn";
    const auto selected = cell(plain, 0, -1, TRUE);
    // Index 200 * 10 + 195 is pixel (195, 10), near the right edge and beyond the short text, so
    // it shows the background colour.
    EXPECT_EQ(selected[size.cx * 10 + 195], D().clrActiveCaption);
    EXPECT_EQ(base[size.cx * 10 + 195], D().clrWindow);
}

TEST_F(ListreeTest, DropDownSizesFollowTheMaximumHeight)
{
    const int b2 = D().cyBorder2;
    long crossing = 0; // the first count of 20-pixel rows whose sum passes 300
    // With a border of 2, for example, 14 rows give 282 and 15 give 302, so crossing is 15. The
    // row that passes 300 is still shown whole, and from that count on the column makes room for a
    // scroll bar.
    while (b2 + 20 * crossing <= 300)
        ++crossing;
    struct
    {
        long rows;
        int height;
        bool narrower;
    } cases[] = {
        {10, b2 + 200, false},
        {20, static_cast<int>(b2 + 20 * crossing), true},
        {crossing, static_cast<int>(b2 + 20 * crossing), true},
        {crossing - 1, static_cast<int>(b2 + 20 * (crossing - 1)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        MakeField(c.rows, 20);
        // Must come before Popup, which would otherwise wait for someone to close the list.
        EndWith(VK_ESCAPE);
        field.Popup();
        CRect f;
        field.GetWindowRect(&f);
        EXPECT_EQ(dropped.Height(), c.height);
        EXPECT_EQ(dropped.Width(), f.Width());
        EXPECT_EQ(dropped.top, f.bottom) << "below the field";
        EXPECT_EQ(droppedColumn, f.Width() - D().cxBorder2 - (c.narrower ? D().cxVScroll : 0));
        // The cases share one field, so window, items and columns are removed before the next
        // MakeField fills it again.
        field.DestroyWindow();
        field.DeleteAllItems();
        field.GetList().DeleteAllCols();
    }
}

TEST_F(ListreeTest, NearTheBottomTheListOpensUpwards)
{
    CRect desktop;
    CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
    // Only 36 pixels remain under the field, while five rows need 100 and the border. The list
    // must move above it, not shrink.
    MakeField(5, 20, CRect(40, desktop.bottom - 60, 240, desktop.bottom - 36));
    EndWith(VK_ESCAPE, [](CCLListree& list) { SaveWindowShot(list, "dropdowntree-upwards"); });
    field.Popup();
    CRect f;
    field.GetWindowRect(&f);
    EXPECT_EQ(dropped.bottom, f.top);
    EXPECT_EQ(dropped.Height(), D().cyBorder2 + 100);
}

TEST_F(ListreeTest, CancelRestoresAMultipleSelectionInItsOrder)
{
    MakeField(6, 0);
    // Flag 0 starts a new selection and selToggle adds to it, giving an order that sorting by row
    // would destroy.
    field.Sel(3, 0);
    field.Sel(1, CCLListControl::selToggle);
    field.Sel(4, CCLListControl::selToggle);
    ASSERT_EQ(Selection(), (Rows{3, 1, 4}));
    Rows during;
    EndWith(VK_ESCAPE, [&](CCLListree& list) {
        CRect r;
        list.GetItemRect(0, 0, r);
        MouseMove(list, r.CenterPoint().x, r.CenterPoint().y);
        PumpUntilIdle();
        // Read inside the loop, since the cancel puts the old selection back before Popup returns.
        during = Selection();
        SaveWindowShot(field, "dropdowntree-multiple-open");
    });
    field.Popup();
    EXPECT_EQ(during, (Rows{0})) << "the selection follows the mouse";
    EXPECT_EQ(Selection(), (Rows{3, 1, 4}));
    // The row toggled last is current again, not row 0, where the mouse had been.
    EXPECT_EQ(field.GetCurRow(), 4);
    EXPECT_EQ(parent.exchanges, (std::vector<bool>{false}));
}

TEST_F(ListreeTest, EnterKeepsTheChoiceAndSavesIntoTheParent)
{
    MakeField(6, 0);
    field.Sel(2, 0);
    // No click is made: moving over row 5 selects it, and Enter accepts it.
    EndWith(VK_RETURN, [&](CCLListree& list) {
        CRect r;
        list.GetItemRect(5, 0, r);
        MouseMove(list, r.CenterPoint().x, r.CenterPoint().y);
        PumpUntilIdle();
        SaveWindowShot(list, "dropdowntree-list");
    });
    field.Popup();
    EXPECT_EQ(Selection(), (Rows{5}));
    EXPECT_EQ(parent.exchanges, (std::vector<bool>{true}));
    EXPECT_EQ(field.GetList().GetSafeHwnd(), nullptr) << "the list window lives only while dropped";
}

TEST_F(ListreeTest, AClickOpensTheListAndItsReleaseDoesNotClose)
{
    MakeField(4, 0);
    // EndWith is not used because this list has to close through the mouse, not a key.
    RunDuringNextLoop([&] {
        CCLListree& list = field.GetList();
        CRect r;
        list.GetItemRect(1, 0, r);
        const CPoint p = r.CenterPoint();
        // The release of the opening click, over a row: the list stays.
        platform::testing::MouseUp(list, p.x, p.y);
        PumpUntilIdle();
        EXPECT_NE(list.GetSafeHwnd(), nullptr);
        // Moving selects row 1; the full press and release that follow on the same row close the
        // list and save.
        MouseMove(list, p.x, p.y);
        platform::testing::MouseDown(list, p.x + 1, p.y);
        platform::testing::MouseUp(list, p.x + 1, p.y);
    });
    platform::testing::MouseDown(field, 20, 10);
    // Popup is not called directly here, so the test waits for the data exchange that marks the
    // end of the drop-down.
    PumpUntil([&] { return !parent.exchanges.empty(); });
    EXPECT_EQ(parent.exchanges, (std::vector<bool>{true}));
    EXPECT_EQ(Selection(), (Rows{1}));
}

TEST_F(ListreeTest, AnEmptyDropDownDoesNotOpen)
{
    MakeField(0, 0);
    // Nothing is scheduled to close a list, so Popup has to return by itself.
    field.Popup();
    EXPECT_TRUE(parent.exchanges.empty());
    // Inserted straight into the list, not through AddItem, so that there is a row without a
    // column.
    field.GetList().InsertRow(0, L"", 1, 20);
    field.Popup();
    EXPECT_TRUE(parent.exchanges.empty()) << "a row but no column";
}

TEST_F(ListreeTest, TheClosedFieldShowsTheChoiceOrMultipleSelection)
{
    // Row and column style 1: the item's text at the top left, as "Multiple Selection" is drawn.
    CCLDropDownTree reference;
    reference.AddItem(L"Multiple Selection", 0, -1, 1, 1);
    field.AddItem(L"first", 0, -1, 1, 1);
    field.AddItem(L"second", 2, -1, 1, 1);
    const CSize size(200, 24);
    // A value of 0 makes Draw paint the field's own choice; further down a pointer to an item is
    // passed instead.
    auto render = [&](CCLDropDownTree& f) {
        return Render([&](CDC* dc, CRect& r) { f.Draw(dc, r, 0, 0); }, size);
    };
    field.Sel(0, 0);
    field.Sel(1, CCLListControl::selToggle);
    EXPECT_EQ(render(field), render(reference)) << "two rows chosen";
    field.Sel(1, 0);
    // Kept before SetLevel changes the item. Both pictures show the same text, so their difference
    // is the indentation of level 2 alone.
    const int indented = FirstInk(render(field), size);
    field.SetLevel(1, 0);
    EXPECT_EQ(indented - FirstInk(render(field), size), 2 * D().cxSmSize) << "one row: its text, indented";

    // Painting a value for another control: the item given, in the format given.
    CTRLKIT_LISTREEITEM item;
    item.text = L"Multiple Selection";
    const auto asCell =
        Render([&](CDC* dc, CRect& r) { field.Draw(dc, r, reinterpret_cast<LONG_PTR>(&item), 0); }, size);
    EXPECT_EQ(asCell, render(reference));

    field.SetLevel(1, 2);
    field.Sel(0, 0);
    field.Sel(1, CCLListControl::selToggle);
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(40, 40, 240, 64), &parent, 11));
    SaveWindowShot(field, "dropdowntree-multiple");
    field.Sel(1, 0);
    // The screenshot must show the new choice, so the field is marked for repainting first.
    field.Invalidate(FALSE);
    SaveWindowShot(field, "dropdowntree-single");
}

} // namespace
