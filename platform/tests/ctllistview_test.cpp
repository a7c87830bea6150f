// The list view: items, states and finding, the icon and report layouts, hit testing, selection by
// mouse and keys announced to the parent, double clicks and drawing held back by WM_SETREDRAW.
#include "controls_fixture.h"

#include <platform/ctllistview.h>
#include <platform/paint.h>

#include <optional>

namespace {

// One record serves both lists: a click is stored with its code and item and zero for both states.
// The defaulted comparison lets a test match a whole vector at once, so the order, the codes and
// the states all have to agree.
struct Change
{
    int code, item;
    UINT newState, oldState;
    bool operator==(const Change&) const = default;
};

// Each test makes a list under m_parent and drives it with messages or simulated input. What the
// list tells its parent arrives in the handler set in SetUp, which sorts it into changes,
// activations and others, and the tests compare those vectors with what they expect. Notifications
// pile up until Forget is called.
class ListViewTest : public ControlTest
{
protected:
    // The handler is attached to m_parent, so the base set-up has to come first. It captures this,
    // which ties it to the life of the fixture.
    void SetUp() override
    {
        ControlTest::SetUp();
        seq().SetHandler(
            m_parent, [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                // Only WM_NOTIFY gets an answer from here; for other messages the empty optional
                // says that this handler has none.
                if (message != WM_NOTIFY)
                    return std::nullopt;
                // The cast happens before the kind of notification is known. That works because
                // every notification structure begins with an NMHDR, and only hdr is read until
                // the code has told which structure it really is; clicks are then read as
                // NMITEMACTIVATE.
                auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
                int code = static_cast<int>(nm->hdr.code);
                if (code == LVN_ITEMCHANGING || code == LVN_ITEMCHANGED)
                    changes.push_back({code, nm->iItem, nm->uNewState, nm->uOldState});
                else if (code == NM_CLICK || code == NM_DBLCLK)
                    activations.push_back({code, reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem, 0, 0});
                else
                    others.push_back(code);
                // Answering 1 to LVN_ITEMCHANGING forbids the change. The attempt has been
                // recorded by then, so a refused change still leaves an entry in changes, but no
                // LVN_ITEMCHANGED follows it.
                return (refuse && code == LVN_ITEMCHANGING) ? 1 : 0;
            });
    }
    void TearDown() override
    {
        // The handler goes before the base tears down, so that nothing sent to the parent during
        // the tear-down is written into the vectors of this fixture.
        seq().SetHandler(m_parent, nullptr);
        ControlTest::TearDown();
    }
    HWND MakeList(DWORD style, RECT r = {10, 10, 260, 210})
    {
        return Make(WC_LISTVIEW, nullptr, style, r, 100);
    }
    // Returns the index at which the item landed, which can differ from the one asked for: an
    // index past the end appends. Loops elsewhere pass 99 for that reason. The const_cast is there
    // because LVITEM has one non-const text pointer for both reading and writing.
    static int Insert(HWND list, int at, const wchar_t* text, LPARAM param = 0)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<wchar_t*>(text);
        item.lParam = param;
        return static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    }
    // The message uses the rectangle in both directions: left carries the wanted portion
    // (LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL) in, and the answer overwrites it in client
    // coordinates of the list. A failed call is reported but does not stop the test.
    static RECT ItemRect(HWND list, int i, int code)
    {
        RECT r{code, 0, 0, 0};
        EXPECT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    // The mask keeps other state bits out of the answer, so it can be compared directly with SF or
    // one of its two bits.
    static UINT State(HWND list, int i)
    {
        return static_cast<UINT>(
            SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED));
    }
    // Only the bits in mask change, so state 0 with LVIS_SELECTED in the mask deselects and leaves
    // the focus alone. An index of -1 addresses all items.
    static void SetState(HWND list, int i, UINT state, UINT mask)
    {
        LVITEM item{};
        item.state = state;
        item.stateMask = mask;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // Leaves out the LVN_ITEMCHANGING entries, so that expectations need to name completed changes
    // only. The order of arrival is kept.
    std::vector<Change> Changed() const
    {
        std::vector<Change> out;
        for (const Change& c : changes)
            if (c.code == LVN_ITEMCHANGED)
                out.push_back(c);
        return out;
    }
    // Called after the items are in place, so that the insertions do not show up in what a test
    // expects. It leaves refuse as it is.
    void Forget()
    {
        changes.clear();
        activations.clear();
        others.clear();
    }

    std::vector<Change> changes, activations;
    std::vector<int> others;
    // Read by the handler at each notification, so a test can start refusing halfway through.
    bool refuse = false;
};

constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(ListViewTest, ItemsAndSubItemsRoundTrip)
{
    HWND list = MakeList(LVS_REPORT);
    EXPECT_EQ(Insert(list, 0, L"Alpha", 1), 0);
    // With one item present, index 9 is cut to 1. Beta then goes in at 1 and pushes Gamma to 2,
    // which gives the order in the table below.
    EXPECT_EQ(Insert(list, 9, L"Gamma", 3), 1);
    EXPECT_EQ(Insert(list, 1, L"Beta", 2), 1);
    EXPECT_EQ(others, (std::vector<int>{LVN_INSERTITEM, LVN_INSERTITEM, LVN_INSERTITEM}));
    LVITEM sub{};
    sub.iSubItem = 2;
    sub.pszText = const_cast<wchar_t*>(L"second column");
    // Row 1 is Beta by now. No column has been inserted, so this also shows that a sub-item text
    // is kept without a column to show it.
    ASSERT_TRUE(SendMessage(list, LVM_SETITEMTEXT, 1, reinterpret_cast<LPARAM>(&sub)));
    struct Expect
    {
        const wchar_t* text;
        LPARAM param;
        const wchar_t* sub2;
    } expected[] = {{L"Alpha", 1, L""}, {L"Beta", 2, L"second column"}, {L"Gamma", 3, L""}};
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i) {
        wchar_t buffer[64] = {};
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = buffer;
        item.cchTextMax = 64;
        ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(buffer, expected[i].text);
        EXPECT_EQ(item.lParam, expected[i].param);
        // The buffer still holds the item's own text from the call before. Where the sub-item has
        // no text, the comparison with an empty string holds only if the list writes the
        // terminator even for length 0.
        LVITEM get{};
        get.iSubItem = 2;
        get.pszText = buffer;
        get.cchTextMax = 64;
        EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&get)),
                  static_cast<LRESULT>(wcslen(expected[i].sub2)));
        EXPECT_STREQ(buffer, expected[i].sub2);
    }
    Forget();
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(others, std::vector<int>{LVN_DELETEITEM});
    EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
    // Deleting everything is announced once for the whole list and then, since the handler
    // answered 0, once for each of the two items left. The first LVN_DELETEITEM belongs to the
    // single deletion above.
    EXPECT_EQ(others, (std::vector<int>{LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
}

TEST_F(ListViewTest, StatesAndTheNextSelectedItem)
{
    HWND list = MakeList(LVS_REPORT);
    for (const wchar_t* t : {L"a", L"b", L"c", L"d", L"e"})
        Insert(list, 99, t);
    SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    SetState(list, 3, SF, SF);
    SetState(list, 4, LVIS_FOCUSED, LVIS_FOCUSED); // the focus moves: one item has it
    EXPECT_EQ(State(list, 1), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(State(list, 3), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(State(list, 4), static_cast<UINT>(LVIS_FOCUSED));
    // The search begins after start, so -1 includes item 0 and a start of 1 finds 3, not itself.
    // Combined flags must hold for the same item: 1 and 3 are selected and 4 has the focus, so
    // asking for both finds nothing.
    struct Case
    {
        int start;
        UINT flags;
        int next;
    } cases[] = {
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 4},
        {-1, LVNI_ALL, 0},
        {2, LVNI_ALL, 3},
        {-1, LVNI_SELECTED | LVNI_FOCUSED, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(c.start), c.flags), c.next)
            << c.start << " " << c.flags;
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    // Every item at once.
    SetState(list, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);

    // The parent may refuse a change.
    refuse = true;
    SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(State(list, 0), 0u);
}

TEST_F(ListViewTest, FindItemByTextAndValue)
{
    HWND list = MakeList(LVS_REPORT);
    // The value of each item is the length of its text: 5, 6, 7 and 6. Banana and Cherry share 6,
    // so the search for that value also shows that the first match wins.
    for (const wchar_t* t : {L"Apple", L"Banana", L"apricot", L"Cherry"})
        Insert(list, 99, t, static_cast<LPARAM>(wcslen(t)));
    // Case is ignored, and the whole text must match unless LVFI_PARTIAL is given, so "Ban" alone
    // finds nothing. The search starts after start: "ap" from 0 passes over Apple and finds
    // apricot at 2, and from 2 it reaches the end with no match unless LVFI_WRAP takes it round to
    // 0.
    struct Case
    {
        UINT flags;
        const wchar_t* text;
        LPARAM param;
        int start;
        int found;
    } cases[] = {
        {LVFI_STRING, L"banana", 0, -1, 1},
        {LVFI_STRING, L"Ban", 0, -1, -1},
        {LVFI_PARTIAL | LVFI_STRING, L"ap", 0, -1, 0},
        {LVFI_PARTIAL | LVFI_STRING, L"ap", 0, 0, 2},
        {LVFI_PARTIAL | LVFI_STRING, L"ap", 0, 2, -1},
        {LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, L"ap", 0, 2, 0},
        {LVFI_PARAM, nullptr, 6, -1, 1},
        {LVFI_PARAM, nullptr, 7, -1, 2},
        {LVFI_PARAM, nullptr, 42, -1, -1},
    };
    for (const Case& c : cases) {
        LVFINDINFO info{};
        info.flags = c.flags;
        info.psz = c.text;
        info.lParam = c.param;
        EXPECT_EQ(
            SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&info)),
            c.found)
            << c.flags << " " << (c.text ? c.text : L"") << " " << c.start;
    }
}

TEST_F(ListViewTest, IconsLieInRowsOfTheSpacingWithLabelsCentredBelow)
{
    HWND list = MakeList(LVS_ICON | LVS_AUTOARRANGE, {10, 10, 270, 260});
    for (const wchar_t* t : {L"one", L"two", L"three", L"four", L"five is a label that must wrap"})
        Insert(list, 99, t);
    // The spacing is set after the items went in, so the list has to move them to the new grid.
    // Cells 80 wide fit three times into this list, which puts item 3 at the start of the second
    // row.
    SendMessage(list, LVM_SETICONSPACING, 0, MAKELONG(80, 90));
    struct Case
    {
        int item, column, row;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}};
    // Column 2 has its centre at 2 * 80 + 40 = 200. The label may be one pixel off, since halving
    // an odd width rounds. An icon of row 1 must start within 90 to 99, and its label must begin
    // at or below its lower edge without being wider than the cell.
    for (const Case& c : cases) {
        RECT icon = ItemRect(list, c.item, LVIR_ICON), label = ItemRect(list, c.item, LVIR_LABEL),
             bounds = ItemRect(list, c.item, LVIR_BOUNDS);
        EXPECT_EQ((icon.left + icon.right) / 2, c.column * 80 + 40) << c.item;
        EXPECT_NEAR((label.left + label.right) / 2, c.column * 80 + 40, 1) << c.item;
        EXPECT_GE(icon.top, c.row * 90) << c.item;
        EXPECT_LT(icon.top, c.row * 90 + 10) << c.item;
        EXPECT_GE(label.top, icon.bottom) << c.item;
        EXPECT_LE(label.right - label.left, 80) << c.item;
        EXPECT_TRUE(bounds.left <= icon.left && bounds.right >= label.right && bounds.bottom >= label.bottom);
    }
    // A long label wraps onto more lines than a short one.
    EXPECT_GT(ItemRect(list, 4, LVIR_LABEL).bottom - ItemRect(list, 4, LVIR_LABEL).top,
              ItemRect(list, 3, LVIR_LABEL).bottom - ItemRect(list, 3, LVIR_LABEL).top);
    // The old spacing comes back.
    EXPECT_EQ(SendMessage(list, LVM_SETICONSPACING, 0, MAKELONG(100, 100)), MAKELONG(80, 90));
    // The new cells are 100 wide, so the centre of column 1 moves to 100 + 50 = 150.
    EXPECT_EQ((ItemRect(list, 1, LVIR_ICON).left + ItemRect(list, 1, LVIR_ICON).right) / 2, 150);

    LVHITTESTINFO hit{};
    RECT icon = ItemRect(list, 2, LVIR_ICON), label = ItemRect(list, 2, LVIR_LABEL);
    // The rectangles are read again because the spacing has just changed. The third point is level
    // with the top of the icon but left of it, and so above the label: being inside the item's
    // cell is not enough for a hit.
    struct Hit
    {
        POINT pt;
        int item;
        UINT flags;
    } hits[] = {{{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2}, 2, LVHT_ONITEMICON},
                {{(label.left + label.right) / 2, (label.top + label.bottom) / 2}, 2, LVHT_ONITEMLABEL},
                {{icon.left - 12, icon.top}, -1, LVHT_NOWHERE}};
    for (const Hit& h : hits) {
        hit.pt = h.pt;
        EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), h.item);
        EXPECT_EQ(hit.flags, h.flags);
    }
}

TEST_F(ListViewTest, IconLabelsAreTallEnoughForEveryLineDrawnInThem)
{
    HWND list = MakeList(LVS_ICON | LVS_AUTOARRANGE, {10, 10, 400, 300});
    SendMessage(list, LVM_SETICONSPACING, 0, MAKELONG(80, 90));
    // Labels around the width where one line just fits the cell but not the label's inner width.
    std::vector<std::wstring> texts;
    // Each text is one character longer than the last, from 2 to 39 characters, with a space in
    // every sixth place. The widths therefore pass through the point where a second line begins in
    // small steps.
    for (std::wstring t = L"Sq"; t.size() < 40; t += (t.size() % 6 == 5 ? L" " : L"e"))
        texts.push_back(t);
    for (size_t i = 0; i < texts.size(); ++i)
        Insert(list, static_cast<int>(i), texts[i].c_str());
    HDC dc = GetDC(list);
    // The measuring below is only comparable if it uses the font the list itself draws with.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
    for (size_t i = 0; i < texts.size(); ++i) {
        RECT label = ItemRect(list, static_cast<int>(i), LVIR_LABEL);
        // The text is measured 4 pixels narrower than the label. With a label 80 wide, a text of
        // 78 would count as one line by the full width but needs two in 76, and a label sized for
        // one line would cut off the second. DT_CALCRECT draws nothing and only extends the
        // bottom.
        RECT drawn{0, 0, label.right - label.left - 4, 0};
        DrawText(dc, texts[i].c_str(), -1, &drawn, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        EXPECT_LE(drawn.bottom - drawn.top, label.bottom - label.top) << texts[i].size();
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
}

TEST_F(ListViewTest, ReportRowsFollowOneAnotherAndScroll)
{
    HWND list = MakeList(LVS_REPORT | LVS_NOCOLUMNHEADER, {10, 10, 210, 110});
    LVCOLUMN col{};
    col.mask = LVCF_WIDTH;
    col.cx = 150;
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    for (int i = 0; i < 20; ++i)
        Insert(list, i, std::to_wstring(i).c_str());
    RECT first = ItemRect(list, 0, LVIR_BOUNDS);
    int height = first.bottom - first.top;
    EXPECT_EQ(first.top, 0);
    // A row ends where its column does, at 150, and not at the edge of the wider list.
    EXPECT_EQ(first.right, 150);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(ItemRect(list, i, LVIR_BOUNDS).top, i * height);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 150);

    RECT c;
    GetClientRect(list, &c);
    EXPECT_TRUE(GetWindowLongPtr(list, GWL_STYLE) & WS_VSCROLL);
    int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // The division drops a row that is only partly visible, so a page counts whole rows.
    EXPECT_EQ(page, c.bottom / height);
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 19, FALSE));
    // The list scrolls just far enough to show item 19 as the last whole row. With a page of 5,
    // for example, the top index would be 15.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 20 - page);
    // Item rectangles move with the scrolling, so the last row must now lie inside the client
    // area.
    RECT last = ItemRect(list, 19, LVIR_BOUNDS);
    EXPECT_LE(last.bottom, c.bottom);
    SendMessage(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 0);

    // With a header the rows start below it.
    HWND headed = MakeList(LVS_REPORT, {10, 120, 210, 220});
    SendMessage(headed, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    Insert(headed, 0, L"x");
    EXPECT_GT(ItemRect(headed, 0, LVIR_BOUNDS).top, 0);
}

TEST_F(ListViewTest, ClicksAndKeysSelectAndTellTheParent)
{
    HWND list = MakeList(LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER);
    for (const wchar_t* t : {L"a", L"b", L"c", L"d"})
        Insert(list, 99, t);
    Forget();
    RECT r = ItemRect(list, 1, LVIR_LABEL);
    platform::testing::MouseClick(list, r.left + 3, (r.top + r.bottom) / 2);
    platform::testing::PumpUntilIdle();
    // Selection and focus arrive together in a single change, from 0 to SF.
    EXPECT_EQ(Changed(), (std::vector<Change>{{LVN_ITEMCHANGED, 1, SF, 0}}));
    EXPECT_EQ(activations, (std::vector<Change>{{NM_CLICK, 1, 0, 0}}));
    // KeyPress below takes no window, so the keys reach the list only because the click gave it
    // the focus.
    EXPECT_EQ(GetFocus(), list);

    // The cases build on one another: the selection goes from 1 to 2, then 3, stays there as Down
    // has nowhere to go, and returns to 0. Each expects the item losing its states before the one
    // gaining them.
    struct Case
    {
        UINT key;
        std::vector<Change> changed;
    } cases[] = {
        {VK_DOWN, {{LVN_ITEMCHANGED, 1, 0, SF}, {LVN_ITEMCHANGED, 2, SF, 0}}},
        {VK_END, {{LVN_ITEMCHANGED, 2, 0, SF}, {LVN_ITEMCHANGED, 3, SF, 0}}},
        {VK_DOWN, {}},
        {VK_HOME, {{LVN_ITEMCHANGED, 3, 0, SF}, {LVN_ITEMCHANGED, 0, SF, 0}}},
    };
    for (const Case& c : cases) {
        Forget();
        platform::testing::KeyPress(c.key);
        platform::testing::PumpUntilIdle();
        // The key is announced before anything else in others, even where it changes no item.
        EXPECT_EQ(others.empty() ? 0 : others.front(), LVN_KEYDOWN) << c.key;
        // The focus leaves before the selection does; only the final states are compared here.
        std::vector<Change> finals;
        // Several changes of one item are folded into one entry, which keeps its first place in
        // the order and takes the latest new state. An item that goes from SF to selected and then
        // to 0 ends as one entry with 0. The old states are not compared.
        for (const Change& ch : Changed()) {
            auto at = std::find_if(finals.begin(), finals.end(),
                                   [&](const Change& f) { return f.item == ch.item; });
            if (at == finals.end())
                finals.push_back(ch);
            else
                at->newState = ch.newState;
        }
        ASSERT_EQ(finals.size(), c.changed.size()) << c.key;
        for (size_t i = 0; i < finals.size(); ++i) {
            EXPECT_EQ(finals[i].item, c.changed[i].item) << c.key;
            EXPECT_EQ(finals[i].newState, c.changed[i].newState) << c.key;
        }
    }
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);

    // A click on nothing clears the selection.
    Forget();
    RECT c;
    GetClientRect(list, &c);
    // The four rows end well above this corner, so the click meets no item. Only the selection
    // goes; item 0 keeps the focus, and the parent hears of a click with item -1.
    platform::testing::MouseClick(list, c.right - 5, c.bottom - 5);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(State(list, 0), static_cast<UINT>(LVIS_FOCUSED));
    EXPECT_EQ(activations, (std::vector<Change>{{NM_CLICK, -1, 0, 0}}));
}

TEST_F(ListViewTest, DoubleClickActivatesTheItem)
{
    HWND list = MakeList(LVS_ICON);
    Insert(list, 0, L"one");
    Insert(list, 1, L"two");
    RECT icon = ItemRect(list, 1, LVIR_ICON);
    POINT p{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    Forget();
    // Two clicks at the same point, with no pumping in between, make the double click. The first
    // may report an NM_CLICK of its own, so the loop below picks out the double clicks alone.
    platform::testing::MouseClick(list, p.x, p.y);
    platform::testing::MouseClick(list, p.x, p.y);
    platform::testing::PumpUntilIdle();
    std::vector<Change> doubles;
    for (const Change& a : activations)
        if (a.code == NM_DBLCLK)
            doubles.push_back(a);
    EXPECT_EQ(doubles, (std::vector<Change>{{NM_DBLCLK, 1, 0, 0}}));
    // The handler files LVN_ITEMACTIVATE by its code only, so this shows that it was sent but not
    // for which item.
    EXPECT_NE(std::find(others.begin(), others.end(), LVN_ITEMACTIVATE), others.end());
}

TEST_F(ListViewTest, RedrawOffHoldsBackPaintingUntilTurnedOn)
{
    HWND list = MakeList(LVS_REPORT | LVS_NOCOLUMNHEADER);
    // The first painting has to be over, or an update region left from the creation would make the
    // check below fail.
    platform::testing::PumpUntilIdle();
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    Insert(list, 0, L"quiet");
    SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(list, &update, FALSE));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    // The insertion and the selection were kept while drawing was off, and turning it on marks the
    // list for painting.
    EXPECT_TRUE(GetUpdateRect(list, &update, FALSE));
    // WM_SETREDRAW with FALSE is commonly carried out by taking the visible style away, so this
    // makes sure that it has come back.
    EXPECT_TRUE(IsWindowVisible(list));

    // Once painted, the selected label shows in the highlight colour while the list has the focus.
    SetFocus(list);
    platform::testing::PumpUntilIdle();
    RECT label = ItemRect(list, 0, LVIR_LABEL);
    // The point is at the upper right of the label, away from the short text, so it shows the
    // background and not a letter.
    EXPECT_EQ(platform::testing::ReadClientPixel(list, label.right - 2, label.top + 1),
              GetSysColor(COLOR_HIGHLIGHT));
}

} // namespace
