// The property bar over several parameter bars: the intersection with its mixed values and hidden keys,
// a walk through the rows that writes nothing, an edit that goes into every selected bar, Select of one
// bar, the selector that only rebuilds, the removal of a bar, an edit left open while the selection
// changes, and the tab property's pages and keys.

#include "barframe_fixture.h"
#include "support/ControlShots.h"

#include <ctrlkit/CCLPropertyBar.h>
#include <platform/input.h>
#include <qkernel/QKVisualParameterBar.h>

#include <cfloat>
#include <memory>
#include <string>

namespace {

using platform::testing::PumpUntilIdle;

// As a LONG this bit pattern is -2147483648. The tests expect it from getLong() of a shared long
// or bool whose bars disagree; a shared double uses DBL_MIN instead.
const LONG kMixed = static_cast<LONG>(0x80000000u);

// The defaults put a parameter on page 0 with editor 1. Fill leaves them in place except for the
// colour, which is why page 0 has six rows and page 1 has one.
QKVisualParameter Param(const wchar_t* name, const QKParameter& value, long editor = 1, long page = 0)
{
    return QKVisualParameter(name, value, editor, page);
}

// A parameter bar of a shape: width, name and colour in common, one key of its own, one tagged
// parameter whose tag differs between the two.
void Fill(QKVisualParameterBar& bar, const wchar_t* name, LONG width, COLORREF colour, long tag, double ratio)
{
    bar.setName(name);
    bar.setTitle(std::wstring(L"Shape ") + name);
    // The kind decides the layout: with "tree" the selector is shown above the tabs, and with an
    // empty kind it is hidden.
    bar.setKind(L"tree");
    // The order of these calls gives the page numbers that Param takes: General is 0, Colours is
    // 1.
    bar.addPage(L"General");
    bar.addPage(L"Colours");
    bar.setParameter(L"width", Param(L"Width", QKParameter::makeLong(width)));
    bar.setParameter(L"label", Param(L"Label", QKParameter::makeString(L"Box")));
    bar.setParameter(L"ratio", Param(L"Ratio", QKParameter::makeDouble(ratio)));
    // Derived from the width so that the two bars disagree: width 3 gives 0, width 5 gives 1.
    bar.setParameter(L"flag", Param(L"Flag", QKParameter::makeBool(width > 4 ? 1 : 0)));
    // The value is 1 in both bars, so when the key is absent from the intersection the tag must be
    // the cause.
    QKVisualParameter tagged = Param(L"Tagged", QKParameter::makeLong(1));
    tagged.setTag(tag);
    bar.setParameter(L"tagged", tagged);
    // The key carries the bar's name, for example own_A, so the other bar cannot have it.
    bar.setParameter(std::wstring(L"own_") + name, Param(L"Own", QKParameter::makeLong(9)));
    bar.setParameter(L"colour", Param(L"Colour", QKParameter::makeLong(static_cast<LONG>(colour)), 5, 1));
}

// Sets up two filled parameter bars and a docked, still empty property bar; a test adds the bars
// it needs. The property bar works on a and b themselves, so the tests read the result of an edit
// straight from them.
class PropertyBarTest : public BarFrameTest
{
protected:
    void SetUp() override
    {
        // The inherited m_frame is the parent of the bar created below, so the base set-up has to
        // run first.
        BarFrameTest::SetUp();
        // A's ratio has more digits than a six-digit text can hold, so a write-back through such a
        // text would show up in the exact comparisons.
        Fill(a, L"A", 3, RGB(255, 0, 0), 1, 0.1234567891234);
        Fill(b, L"B", 5, RGB(0, 0, 255), 2, 0.75);
        m_pBar = new CCLPropertyBar;
        ASSERT_TRUE(m_pBar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0xE890));
        // MFC wants docking enabled on the bar before the frame docks it.
        m_pBar->EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(m_pBar, AFX_IDW_DOCKBAR_LEFT);
        // The layout and its messages are finished here, so that the tests measure final
        // rectangles.
        m_frame->RecalcLayout();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // googletest runs TearDown even after a failed assertion in SetUp, so the window may be
        // missing while the object exists. The window goes first, then the object, then the frame
        // in the base class.
        if (m_pBar->GetSafeHwnd())
            m_pBar->DestroyWindow();
        delete m_pBar;
        BarFrameTest::TearDown();
    }
    CCLListProperty& List() { return m_pBar->GetTabProperty().GetList(); }
    // Searches the rows of the page now shown. A key on the other page gives -1, just like a key
    // that the intersection leaves out, so select the right page before calling.
    long RowOf(const std::wstring& key)
    {
        for (long r = 0; r < List().GetRowCount(); ++r)
            if (List().GetKey(r) == key)
                return r;
        return -1;
    }
    // Opens the row's editor, types the text and saves it as Enter does.
    void Edit(const std::wstring& key, const wchar_t* text)
    {
        const long row = RowOf(key);
        // A failed ASSERT leaves this helper but not the calling test, whose later expectations
        // then still run. The key is narrowed character by character for the message, which suits
        // the ASCII keys used here.
        ASSERT_GE(row, 0) << std::string(key.begin(), key.end());
        // Selecting the row is what opens its editor; the text and the save below need it open.
        List().Sel(row, 0, 0);
        ASSERT_TRUE(List().GetEditProperty().IsWindowVisible());
        List().GetEditProperty().SetWindowText(text);
        List().UpdateData(TRUE);
    }
    // Gives the rows in the order they were selected, not sorted: choosing 1 and then adding 0
    // yields {1, 0}.
    std::vector<long> Selected()
    {
        std::vector<long> rows;
        for (long i = 0; i < m_pBar->GetListee().GetSelCount(); ++i) {
            // Starts at -1 so that an entry GetSel does not fill in cannot pass for row 0.
            long row = -1;
            m_pBar->GetListee().GetSel(i, row);
            rows.push_back(row);
        }
        return rows;
    }
    // The property bar refers to these two objects. As members they outlive it, because TearDown
    // deletes it before they are destroyed.
    QKVisualParameterBar a, b;
    CCLPropertyBar* m_pBar = nullptr;
};

TEST_F(PropertyBarTest, OneBarIsShownWithItsPagesCaptionAndSelector)
{
    m_pBar->AddListeeItem(&a);
    ASSERT_NE(m_pBar->GetIntersection(), nullptr);
    // Adding the first bar also selects it, with no call to Select.
    EXPECT_EQ(Selected(), std::vector<long>{0});
    CString caption;
    m_pBar->GetWindowText(caption);
    // The caption comes from the title, while the selector's entry checked below comes from the
    // name.
    EXPECT_EQ(caption, CString(L"Shape A"));
    CCLTabProperty& tabs = m_pBar->GetTabProperty();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // The six are width, label, ratio, flag, tagged and own_A; the colour is on page 1.
    EXPECT_EQ(tabs.GetRowCount(), 6) << "page 0 of bar A";
    EXPECT_TRUE(m_pBar->GetListee().IsWindowVisible());
    EXPECT_TRUE(tabs.IsWindowVisible());
    EXPECT_EQ(std::wstring(m_pBar->GetListee().GetString(0)), L"A");

    // The selector sits above the tabs; without the kind "tree" the tabs take the whole client area.
    CRect client, tabRect, selector;
    m_pBar->GetBarClientRect(&client);
    tabRect = RectIn(tabs.m_hWnd, m_pBar->m_hWnd);
    selector = RectIn(m_pBar->GetListee().m_hWnd, m_pBar->m_hWnd);
    // There are 3 pixels above the selector and 3 below it. With the client top at 0 and a
    // selector 20 high, the selector spans 3 to 23 and the tabs start at 26.
    EXPECT_EQ(selector.top, client.top + 3);
    EXPECT_EQ(tabRect.top, selector.bottom + 3);
    EXPECT_EQ(tabRect.bottom, client.bottom);
    SaveWindowShot(m_hFrame, "propertybar-one");

    // A copy of A with another kind, so a change in the layout can come from the kind alone.
    QKVisualParameterBar plain = a;
    plain.setKind(L"");
    m_pBar->AddListeeItem(&plain, L"Plain");
    m_pBar->Select(&plain);
    EXPECT_FALSE(m_pBar->GetListee().IsWindowVisible());
    EXPECT_EQ(RectIn(tabs.m_hWnd, m_pBar->m_hWnd), CRect(client));
    // The copy is a local and dies with this test body, while the property bar lives until
    // TearDown, so it has to be taken out here.
    m_pBar->DelListeeItem(&plain);
}

TEST_F(PropertyBarTest, TwoBarsShowWhatTheyShareWithDifferencesMixed)
{
    m_pBar->AddListeeItem(&a);
    m_pBar->AddListeeItem(&b);
    // A is already selected from being added, so this widens the selection from {0} to {0, 1}.
    ASSERT_TRUE(m_pBar->Add2Selection(1L));
    EXPECT_EQ(Selected(), (std::vector<long>{0, 1}));
    QKVisualParameterBar* shared = m_pBar->GetIntersection();
    ASSERT_NE(shared, nullptr);
    const QKVisualParameter* width = shared->findParameter(L"width");
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->isMixed());
    // Widths 3 and 5 disagree, so the long marker stands in for both. The label is "Box" in both
    // bars and stays unmixed.
    EXPECT_EQ(width->getLong(), kMixed);
    EXPECT_FALSE(shared->findParameter(L"label")->isMixed());
    // 0.1234567891234 and 0.75 disagree, and a double shows that with its own marker.
    EXPECT_EQ(shared->findParameter(L"ratio")->getDouble(), DBL_MIN);
    EXPECT_EQ(shared->findParameter(L"flag")->getLong(), kMixed);
    EXPECT_FALSE(shared->hasParameter(L"own_A")) << "a key only one bar has";
    EXPECT_FALSE(shared->hasParameter(L"tagged")) << "the tags differ";
    EXPECT_EQ(RowOf(L"own_A"), -1);
    EXPECT_EQ(a.findParameter(L"width")->getLong(), 3) << "the bars themselves are not marked";
    EXPECT_FALSE(a.findParameter(L"width")->isMixed());
    SaveWindowShot(m_hFrame, "propertybar-mixed");
}

TEST_F(PropertyBarTest, AWalkWritesNothingAndAnEditGoesIntoBoth)
{
    m_pBar->AddListeeItem(&a);
    m_pBar->AddListeeItem(&b);
    m_pBar->Add2Selection(&b);
    // Full copies taken before the walk, to compare against afterwards.
    const QKVisualParameterBar beforeA = a, beforeB = b;
    // Both pages are walked, since the colour on page 1 uses a different editor from the rows on
    // page 0.
    for (long page : {0L, 1L}) {
        m_pBar->GetTabProperty().SelectPage(page);
        for (long r = 0; r < List().GetRowCount(); ++r)
            List().Sel(r, 0, 0);
        // Leaves the last row too; otherwise its editor would stay open and its closing would go
        // untested.
        List().Sel(-1, 0, 0);
    }
    for (long i = 0; i < beforeA.getParameterCount(); ++i) {
        EXPECT_TRUE(a.getAt(i)->isEqualValue(*beforeA.getAt(i))) << i;
        // Checked apart from the value, because a leaked mixed flag would not have to change the
        // value.
        EXPECT_FALSE(a.getAt(i)->isMixed()) << i;
    }
    for (long i = 0; i < beforeB.getParameterCount(); ++i)
        EXPECT_TRUE(b.getAt(i)->isEqualValue(*beforeB.getAt(i))) << i;

    // The walk ended on page 1, and Edit finds rows of the current page only.
    m_pBar->GetTabProperty().SelectPage(0);
    Edit(L"width", L"7");
    EXPECT_EQ(a.findParameter(L"width")->getLong(), 7);
    EXPECT_EQ(b.findParameter(L"width")->getLong(), 7);
    EXPECT_FALSE(a.findParameter(L"width")->isMixed());
    // The intersection holds DBL_MIN for the ratio at this point, so writing back more than the
    // edited key would destroy this value.
    EXPECT_EQ(a.findParameter(L"ratio")->getDouble(), 0.1234567891234) << "only the edited key";
    // Looked up again because the edit rebuilt the intersection; a pointer taken before the edit
    // should not be used here.
    const QKVisualParameter* width = m_pBar->GetIntersection()->findParameter(L"width");
    EXPECT_FALSE(width->isMixed()) << "the rebuilt intersection agrees now";
    EXPECT_EQ(width->getLong(), 7);
}

TEST_F(PropertyBarTest, SelectEditsExactlyOneBar)
{
    m_pBar->AddListeeItem(&a);
    m_pBar->AddListeeItem(&b);
    // Both bars are selected first, so that Select has something to drop.
    m_pBar->Add2Selection(1L);
    ASSERT_TRUE(m_pBar->Select(1L));
    EXPECT_EQ(Selected(), std::vector<long>{1});
    EXPECT_EQ(m_pBar->GetIntersection()->findParameter(L"width")->getLong(), 5);
    Edit(L"width", L"8");
    EXPECT_EQ(b.findParameter(L"width")->getLong(), 8);
    EXPECT_EQ(a.findParameter(L"width")->getLong(), 3);

    // The suffix picks the index overload. A plain 0 would convert equally well to a null bar
    // pointer and be ambiguous.
    EXPECT_TRUE(m_pBar->Add2Selection(0L)) << "index 0 is a bar like any other";
    EXPECT_EQ(Selected(), (std::vector<long>{1, 0}));
    // With two bars the valid indexes are 0 and 1; -1 and 2 lie just outside.
    EXPECT_FALSE(m_pBar->Add2Selection(-1L));
    EXPECT_FALSE(m_pBar->Add2Selection(2L));
    EXPECT_FALSE(m_pBar->Select(static_cast<QKVisualParameterBar*>(nullptr)));
    QKVisualParameterBar stranger;
    EXPECT_FALSE(m_pBar->Add2Selection(&stranger));
    m_pBar->AddListeeItem(&a);
    EXPECT_EQ(m_pBar->GetBarCount(), 2) << "a bar is added once";
}

TEST_F(PropertyBarTest, ChoosingOtherBarsWritesNothing)
{
    m_pBar->AddListeeItem(&a);
    m_pBar->AddListeeItem(&b);
    m_pBar->Add2Selection(1L);
    List().Sel(RowOf(L"width"), 0, 0); // the mixed value's editor is open
    ASSERT_TRUE(List().GetEditProperty().IsWindowVisible());
    // What the selector's drop-down reports when it closes with OK.
    m_pBar->GetListee().Sel(0, 0);
    // The open editor holds the marker for 3 and 5. If this change of selection saved it, both
    // widths would be overwritten.
    m_pBar->UpdateData(TRUE);
    EXPECT_EQ(a.findParameter(L"width")->getLong(), 3);
    EXPECT_EQ(b.findParameter(L"width")->getLong(), 5);
    EXPECT_EQ(m_pBar->GetIntersection()->findParameter(L"width")->getLong(), 3);
}

TEST_F(PropertyBarTest, RemovingABarRebuildsFromTheRest)
{
    m_pBar->AddListeeItem(&a);
    m_pBar->AddListeeItem(&b);
    m_pBar->Add2Selection(1L);
    m_pBar->DelListeeItem(&a);
    EXPECT_EQ(m_pBar->GetBarCount(), 1);
    // B moves from index 1 to 0 when A goes, and it stays selected under its new index.
    EXPECT_EQ(Selected(), std::vector<long>{0});
    EXPECT_EQ(std::wstring(m_pBar->GetListee().GetString(0)), L"B");
    const QKVisualParameter* width = m_pBar->GetIntersection()->findParameter(L"width");
    EXPECT_FALSE(width->isMixed());
    EXPECT_EQ(width->getLong(), 5) << "what is shown is bar B";
    Edit(L"width", L"6");
    EXPECT_EQ(b.findParameter(L"width")->getLong(), 6);
    EXPECT_EQ(a.findParameter(L"width")->getLong(), 3);

    m_pBar->DelListeeItem(&b);
    // With no bar left there is no intersection, so callers must be ready for null; the caption
    // and the tabs go with it.
    EXPECT_EQ(m_pBar->GetIntersection(), nullptr);
    CString caption;
    m_pBar->GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    EXPECT_FALSE(m_pBar->GetTabProperty().IsWindowVisible());
    m_pBar->DelListeeItem(&b); // unknown now: nothing happens
    m_pBar->DelListeeItem(nullptr);
}

TEST_F(PropertyBarTest, AnEditLeftOpenLandsInTheBarsItWasMadeFor)
{
    m_pBar->AddListeeItem(&a);
    m_pBar->AddListeeItem(&b);
    m_pBar->Add2Selection(1L);
    List().Sel(RowOf(L"label"), 0, 0);
    ASSERT_TRUE(List().GetEditProperty().IsWindowVisible());
    List().GetEditProperty().SetWindowText(L"Lid"); // typed, not saved
    // The pending text has to be saved before the selection narrows to B. Saved afterwards, "Lid"
    // would miss A.
    m_pBar->Select(1L);
    EXPECT_EQ(a.findParameter(L"label")->getString(), L"Lid");
    EXPECT_EQ(b.findParameter(L"label")->getString(), L"Lid");
    EXPECT_EQ(Selected(), std::vector<long>{1});
    EXPECT_EQ(m_pBar->GetIntersection()->findParameter(L"label")->getString(), L"Lid");
    // The list must point at the intersection built for the new selection, not at the one it
    // replaced.
    EXPECT_EQ(List().GetParams(), m_pBar->GetIntersection());

    // The same with the selector's drop-down: the edit goes where it was typed, not into the new choice.
    m_pBar->Add2Selection(0L);
    List().Sel(RowOf(L"width"), 0, 0);
    List().GetEditProperty().SetWindowText(L"4");
    m_pBar->GetListee().Sel(1, 0);
    m_pBar->UpdateData(TRUE);
    // Both bars were selected while 4 was typed, so A gets it although the selector now chooses B
    // alone.
    EXPECT_EQ(a.findParameter(L"width")->getLong(), 4);
    EXPECT_EQ(b.findParameter(L"width")->getLong(), 4);
}

TEST_F(PropertyBarTest, TheTabPropertySwitchesPagesByTabsAndKeys)
{
    m_pBar->AddListeeItem(&a);
    CCLTabProperty& tabs = m_pBar->GetTabProperty();
    tabs.SelectPage(1);
    EXPECT_EQ(tabs.GetSelectedPage(), 1);
    EXPECT_EQ(tabs.GetRowCount(), 1);
    EXPECT_EQ(tabs.GetKey(0), L"colour");
    // From page 1, the last of two, Tab goes on to page 0.
    tabs.SendMessage(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(tabs.GetCurSel(), 0) << "Tab wraps to the first page";
    EXPECT_EQ(tabs.GetRowCount(), 6);
    tabs.SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    PumpUntilIdle();
    EXPECT_EQ(tabs.GetSelectedPage(), 1);
    tabs.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    PumpUntilIdle();
    EXPECT_EQ(tabs.GetSelectedPage(), 0);
    tabs.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    tabs.SendMessage(WM_KEYUP, VK_DOWN, 1);
    // The first Down may land on whatever row the list starts with. The test takes that as its
    // base and checks that the second Down moves exactly one further.
    const long first = tabs.GetCurRow();
    tabs.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    tabs.SendMessage(WM_KEYUP, VK_DOWN, 1);
    EXPECT_EQ(tabs.GetCurRow(), first + 1) << "Down moves the list's row";
    tabs.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &tabs) << "the focus stays for the keyboard";
    // The page chosen stays when the bar is shown again.
    tabs.SelectPage(1);
    // A is the sole bar, so this shows the same one again, and the rebuild must not fall back to
    // page 0.
    m_pBar->Select(0L);
    EXPECT_EQ(tabs.GetSelectedPage(), 1);
    SaveWindowShot(m_hFrame, "propertybar-colours");
}

} // namespace
