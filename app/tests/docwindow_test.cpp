// The document window: the project view switching object windows and options on its strips, the input
// window's formula areas (their layout, typing into them, storing into the document's cells and loading
// back, the complete mark of an option), moving between areas and options, the filter, the zoom, and the
// command route from the view to the current formula area.

#include "support/AppTestSupport.h"
#include "support/DocumentWindowTesting.h"
#include "support/ScopedSettingsFolders.h"

#include "CEquarionObject.h"
#include "CZevereApp.h"
#include "resource.h"

#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <eqlib/CEquarionDoc.h>
#include <eqlib/CNodeWindow.h>

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using platform::testing::PumpUntilIdle;

// Fixture for tests on a real document window. Open() builds a template from the description and
// then a window on it. TearDown takes the window away first, because its document still refers to
// the application and the template.
class DocWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraTest", L"Editor", L"3.9", L"Quiltra");
        // This global is the zoom a new window starts with when none is stored. The zoom tests
        // change it, so each test begins with the same value.
        InputScale = 200;
    }
    void TearDown() override
    {
        window.reset();
        app.reset();
        getDocumentCollection().Flush();
    }
    // The description lists the number of cells of each option, so {2, 3} means two options with
    // two and three cells. prepare works on the document before the window shows it, and refuse
    // picks views whose window is to fail.
    void Open(const OptionsDesc& desc, int width = 600, int height = 500,
              const std::function<void(CZevereDoc&)>& prepare = nullptr,
              const std::function<bool(DOZ_ZevereBasicObject*)>& refuse = nullptr)
    {
        // The template has to be in the collection before the window makes its document.
        UseOptionsTemplate(desc);
        window = std::make_unique<DocumentWindow>(width, height, prepare, refuse);
    }
    CInputWnd* Input() const { return window->Input(); }
    // GetWindowRect answers in screen coordinates. They are converted to the input window's client
    // area, where the layout is calculated.
    CRect AreaRect(int i) const
    {
        CRect r;
        Input()->GetArea(i)->GetWindow()->GetWindowRect(&r);
        Input()->ScreenToClient(&r);
        return r;
    }

    // The settings folders are declared first and so are destroyed last, after the window and the
    // application that use them.
    ScopedSettingsFolders settings;
    std::unique_ptr<CZevereApp> app;
    std::unique_ptr<DocumentWindow> window;
};

// ---- The view and its strips ---------------------------------------------------------------------------

TEST_F(DocWindowTest, TheViewStripHasOneTabPerViewAndTheEditViewsWindowCoversTheFreeArea)
{
    Open({{2, 2, 2}});
    CProjectBar* views = window->view->GetViewBar();
    ASSERT_NE(views, nullptr);
    // The items before PROJECTBAR_FIRST_TAB are the scroll buttons. The tabs start at index 4,
    // which is why the first view is item 4 and the second item 5.
    ASSERT_EQ(views->GetItemCount(), PROJECTBAR_FIRST_TAB + 2);
    EXPECT_EQ(std::wstring(views->GetItem(4)->m_strName), L"Expressions");
    EXPECT_EQ(std::wstring(views->GetItem(5)->m_strName), L"Worksheet");
    ASSERT_EQ(window->view->GetObjectWindowCount(), 2);
    EXPECT_EQ(views->GetCurrentIndex(), 4);
    CObjectWnd* input = window->view->GetObjectWindow(0);
    CObjectWnd* sheet = window->view->GetObjectWindow(1);
    EXPECT_EQ(input->GetUISchema(), 1u);
    EXPECT_TRUE(input->IsWindowVisible());
    EXPECT_FALSE(sheet->IsWindowVisible());
    EXPECT_EQ(input->GetOptionCount(), 3);
    EXPECT_EQ(sheet->GetPageCount(), 1);

    CRect placed;
    // Converted to the view's coordinates before the comparison, since GetFreeRect answers in
    // those.
    input->GetWindowRect(&placed);
    window->view->ScreenToClient(&placed);
    EXPECT_EQ(placed, window->view->GetFreeRect());
    // The view strip lies below the object window and the option strip to its right, so the three
    // do not overlap.
    EXPECT_LT(placed.bottom, views->GetRect().bottom);

    CProjectBar* options = window->Options();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetOwner(), input->GetSafeHwnd());
    EXPECT_EQ(options->GetItemCount(), PROJECTBAR_FIRST_TAB + 3);
    EXPECT_EQ(options->GetCurrentIndex(), 4);
    EXPECT_EQ(placed.right, options->GetRect().left);
    // Opening a window and choosing its first tabs is not a change by the user.
    EXPECT_FALSE(window->doc->IsModified());
}

TEST_F(DocWindowTest, SwitchingViewsHidesTheOldWindowAndGivesTheNewOneItsOwnOptionStrip)
{
    Open({{2, 2}});
    CProjectBar* views = window->view->GetViewBar();
    CObjectWnd* input = window->view->GetObjectWindow(0);
    CObjectWnd* sheet = window->view->GetObjectWindow(1);
    // Leaves the first option, so that coming back later shows whether the choice was remembered
    // and not just reset to the first tab.
    window->ClickTab(window->Options(), 5);
    ASSERT_EQ(window->Options()->GetCurrentIndex(), 5);

    window->ClickTab(views, 5);
    EXPECT_EQ(views->GetCurrentIndex(), 5);
    EXPECT_FALSE(input->IsWindowVisible());
    EXPECT_TRUE(sheet->IsWindowVisible());
    EXPECT_EQ(std::wstring(window->doc->getData()->getActiveView()), L"sheet");
    // A view of pages without options: one inactive tab, so that its window hears of the activation.
    CProjectBar* options = window->Options();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->IsActive());
    EXPECT_EQ(options->GetItemCount(), PROJECTBAR_FIRST_TAB + 1);
    EXPECT_EQ(options->GetOwner(), sheet->GetSafeHwnd());
    EXPECT_EQ(options->GetCurrentIndex(), 4);
    CRect placed;
    sheet->GetWindowRect(&placed);
    window->view->ScreenToClient(&placed);
    EXPECT_EQ(placed, window->view->GetFreeRect());

    // The window of the other view covers what the input window showed there.
    const CPoint inside(1, 1); // the input window shows its own background there
    // Reads a pixel from the screen content, since a window can count as visible without having
    // painted over the old one.
    EXPECT_EQ(platform::testing::ReadClientPixel(sheet->GetSafeHwnd(), inside.x, inside.y),
              ctrlkitData.clrWindow);

    // Back: the option chosen before comes again.
    window->ClickTab(views, 4);
    EXPECT_TRUE(input->IsWindowVisible());
    EXPECT_FALSE(sheet->IsWindowVisible());
    ASSERT_NE(window->Options(), nullptr);
    EXPECT_EQ(window->Options()->GetOwner(), input->GetSafeHwnd());
    EXPECT_EQ(window->Options()->GetCurrentIndex(), 5);
    // Choosing another view or option is kept in the document, so it counts as a modification,
    // unlike the choices made while opening.
    EXPECT_TRUE(window->doc->IsModified());
}

// Option number n sits on tab n + 3, so "edit.o3" is expected on tab 6. An empty view or option
// leads to the first tab.
TEST_F(DocWindowTest, TheStoredActiveViewAndOptionAreChosenWhenTheWindowOpens)
{
    struct Case
    {
        std::wstring view, option;
        int viewTab, optionTab;
    };
    const Case cases[] = {
        {L"edit", L"edit.o3", 4, 6},    {L"edit", L"", 4, 4}, {L"", L"", 4, 4},
        {L"nowhere", L"edit.o2", 4, 4}, // an unknown view gives the first tab, whose stored option is o2
        {L"sheet", L"", 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view.begin(), c.view.end()));
        // The stored choice has to be in the document before the window is made, because the
        // window reads it while opening.
        Open({{2, 2, 2}}, 600, 500, [&c](CZevereDoc& doc) {
            doc.getData()->setActiveView(c.view);
            if (!c.option.empty())
                doc.getData()->setActiveOption(L"edit", c.option);
        });
        EXPECT_EQ(window->view->GetViewBar()->GetCurrentIndex(), c.viewTab);
        ASSERT_NE(window->Options(), nullptr);
        // An unknown view does not throw away the option stored for "edit": o2 is tab 5.
        const int optionTab = c.view == L"nowhere" ? 5 : c.optionTab;
        EXPECT_EQ(window->Options()->GetCurrentIndex(), optionTab);
        // Closes the window before the next round. Open() replaces the template first, and an old
        // window would still be using it at that point.
        window.reset();
    }
}

TEST_F(DocWindowTest, AViewWhoseWindowCannotBeMadeKeepsLaterTabsBesideTheirWindows)
{
    // Makes the creation of the first view's window fail.
    Open({{2}}, 600, 500, nullptr, [](DOZ_ZevereBasicObject* view) { return view->getID() == L"edit"; });
    // The failed window keeps its place as a null entry. If it were left out, the sheet window
    // would move to index 0 and no longer match its tab.
    ASSERT_EQ(window->view->GetObjectWindowCount(), 2);
    EXPECT_EQ(window->view->GetObjectWindow(0), nullptr);
    CObjectWnd* sheet = window->view->GetObjectWindow(1);
    ASSERT_NE(sheet, nullptr);
    CProjectBar* views = window->view->GetViewBar();
    EXPECT_EQ(views->GetItem(4)->m_hWnd, nullptr);
    EXPECT_EQ(views->GetItem(5)->m_hWnd, sheet->GetSafeHwnd());
    // The first view has nothing to show; the second still gets its own window.
    EXPECT_EQ(window->view->GetCurrentObjectWindow(), nullptr);
    // Without a current window nobody handles the command, and it is reported as not handled
    // instead of going to the other view's window.
    EXPECT_FALSE(window->Command(ID_INPUT_ZOOM_300));
    window->ClickTab(views, 5);
    EXPECT_EQ(window->view->GetCurrentObjectWindow(), sheet);
    EXPECT_TRUE(sheet->IsWindowVisible());
}

// The test for an expression only looks at positions: at least three characters must lie between
// the first '>' and the last '<'. In "<a>xy</a>" these are at 2 and 5, with two characters
// between, so it is not filled. With "xyz" the last '<' is at 6 and it is.
TEST_F(DocWindowTest, AnOptionIsMarkedCompleteWhenEveryCellHoldsAnExpression)
{
    struct Case
    {
        std::wstring a, b;
        bool complete;
    };
    const Case cases[] = {
        {L"<math><mn>1</mn></math>", L"<math><mi>x</mi></math>", true},
        {L"<math><mn>1</mn></math>", L"", false},
        {L"<math></math>", L"<math><mn>2</mn></math>", false}, // last '<' right after the first '>'
        {L"<a>xy</a>", L"<b>z</b>", false},                    // two characters between: not enough
        {L"<a>xyz</a>", L"<a>xyz</a>", true},
        {L"plain", L"text", false}, // no tags at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " + std::string(c.b.begin(), c.b.end()));
        // One empty cell is enough to make the whole option incomplete.
        EXPECT_EQ(CProjectView::IsFilledMathML(c.a) && CProjectView::IsFilledMathML(c.b), c.complete);
    }
    // No real markup, but '>' at 1 and '<' at 5 leave three characters between them. The function
    // does not check that the tags are well formed.
    EXPECT_TRUE(CProjectView::IsFilledMathML(L"x>abc<"));
    // An empty formula as the cells give it back: a last '<' before the first '>' is no expression.
    EXPECT_FALSE(CProjectView::IsFilledMathML(L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"/>\n"));
    // The only '<' is at 0, before the '>' at 6. The negative distance must not be taken for a
    // long text.
    EXPECT_FALSE(CProjectView::IsFilledMathML(L"<math/>"));
    EXPECT_FALSE(CProjectView::IsFilledMathML(L"<math>"));
}

// ---- The areas ------------------------------------------------------------------------------------------

TEST_F(DocWindowTest, TheAreasShareTheHeightWithGapsForNoneOneTwoAndTwelveCells)
{
    Open({{0, 1, 2, 12}}, 600, 500);
    // The dialog frame sizes serve as the gaps, both around the areas and between them.
    const int gapX = ctrlkitData.cxDlgFrame;
    const int gapY = ctrlkitData.cyDlgFrame;
    for (int option = 0; option < 4; ++option) {
        const int cells[] = {0, 1, 2, 12};
        const int n = cells[option];
        SCOPED_TRACE(n);
        // The first argument picks the option strip. Pumping afterwards lets the new areas be made
        // and placed before they are measured.
        window->view->SelectItem(1, PROJECTBAR_FIRST_TAB + option, 0);
        PumpLikeTheProgram();
        ASSERT_EQ(Input()->GetAreaCount(), n);
        CRect client;
        Input()->GetClientRect(&client);
        // Height left after the gaps at the top and the bottom.
        const int inner = client.Height() - 2 * gapY;
        for (int k = 0; k < n; ++k) {
            // The division stays inside the loop, so an option without cells never divides by
            // zero. With a client height of 500 and a gap of 3, twelve areas get (494 - 33) / 12 =
            // 38 pixels each, and the remainder stays free at the bottom.
            const int h = (inner - (n - 1) * gapY) / n;
            const CRect r = AreaRect(k);
            EXPECT_EQ(r.left, gapX);
            EXPECT_EQ(r.right, client.right - gapX);
            // Each area starts one height and one gap below the one before. With the numbers
            // above, the tops are 3, 44, 85 and so on.
            EXPECT_EQ(r.top, gapY + k * (h + gapY));
            EXPECT_EQ(r.Height(), h);
            EXPECT_TRUE(Input()->GetArea(k)->GetWindow()->IsWindowVisible());
        }
    }
}

TEST_F(DocWindowTest, ATinyWindowGivesAreasNoHeightRatherThanANegativeOne)
{
    // Twelve areas need thirteen gaps. With a gap of 4 a height of 40 would leave -12 pixels to
    // share, so the calculated height has to stop at zero.
    Open({{12}}, 120, 40);
    ASSERT_EQ(Input()->GetAreaCount(), 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(AreaRect(k).Height(), 0) << k;
    // Runs the layout once more on areas that already have no height.
    Input()->LayoutAreas();
}

// Follows a formula from typing to the cell and back. The areas work on their own copies, and the
// cells are written only when the option is left or stored.
TEST_F(DocWindowTest, TypedExpressionsGoIntoTheCellsWhenTheOptionIsLeftAndComeBackLater)
{
    Open({{2, 2}});
    ASSERT_EQ(Input()->GetAreaCount(), 2);
    EXPECT_EQ(Input()->GetCurrentAreaIndex(), 0);
    // Typed text goes to the area with the focus, which is the first one after opening.
    TypeInto(L"12");
    window->Command(ID_INPUT_NEXT);
    EXPECT_EQ(Input()->GetCurrentAreaIndex(), 1);
    TypeInto(L"x^2");
    EXPECT_TRUE(window->doc->IsModified());
    EXPECT_TRUE(window->view->IsInputModified());
    // Nothing stored while the option is open.
    EXPECT_FALSE(CProjectView::IsFilledMathML(window->Cell(L"edit.o1.p1")));

    // Leaving the option stores both areas, marks the option as complete or not, and then loads
    // the cells of the next one.
    window->ClickTab(window->Options(), 5);
    const std::wstring first = window->Cell(L"edit.o1.p1");
    const std::wstring second = window->Cell(L"edit.o1.p2");
    EXPECT_NE(first.find(L"<mn>12</mn>"), std::wstring::npos) << platform::Utf8FromWide(first);
    EXPECT_NE(second.find(L"<msup>"), std::wstring::npos) << platform::Utf8FromWide(second);
    EXPECT_TRUE(window->Options()->GetItem(4)->Has(PROJECTITEM_COMPLETE));
    EXPECT_FALSE(window->Options()->GetItem(5)->Has(PROJECTITEM_COMPLETE));
    // Storing clears the modified state of the input, so the same text is not stored a second
    // time.
    EXPECT_FALSE(window->view->IsInputModified());
    // The new option's cells are empty: so are its areas.
    EXPECT_TRUE(Input()->GetArea(0)->GetDocument()->GetRootNode()->IsEmpty());

    window->ClickTab(window->Options(), 4);
    // Loading a cell and writing it out again gives the same text, so visiting an option does not
    // change the document's content.
    EXPECT_EQ(FormulaOf(Input()->GetArea(0)), first);
    EXPECT_EQ(FormulaOf(Input()->GetArea(1)), second);
    EXPECT_FALSE(Input()->GetArea(0)->GetDocument()->IsModified());
    // Loading is not a step the user can undo. Otherwise undo could bring back a formula that
    // belonged to another option.
    EXPECT_FALSE(Input()->GetArea(0)->GetDocument()->GetUndoRedo()->CanUndo());
}

TEST_F(DocWindowTest, AnUnchangedAreaStoresNothingAndAnEmptiedOneStoresTheEmptyText)
{
    const std::wstring kept = L"<math><mi>kept</mi></math>";
    Open({{2, 2}}, 600, 500, [&kept](CZevereDoc& doc) {
        doc.getData()->setMMLData(L"<math><mn>5</mn></math>", L"edit.o1.p1");
        doc.getData()->setMMLData(kept, L"edit.o1.p2");
    });
    // Taken from the document and not from kept, because the cell may give its text back in
    // another form.
    const std::wstring before = window->Cell(L"edit.o1.p2");
    EXPECT_TRUE(window->Options()->GetItem(4)->Has(PROJECTITEM_COMPLETE));
    // Backspace removes the only digit, which works because the caret stands behind the loaded
    // formula.
    PressKey(VK_BACK);
    EXPECT_TRUE(Input()->GetArea(0)->GetDocument()->GetRootNode()->IsEmpty());
    window->view->StoreInputWindows();
    EXPECT_EQ(window->Cell(L"edit.o1.p1").find(L"<mn>"), std::wstring::npos);
    EXPECT_FALSE(CProjectView::IsFilledMathML(window->Cell(L"edit.o1.p1")));
    // The second area was not touched, so its cell must keep exactly the same text.
    EXPECT_EQ(window->Cell(L"edit.o1.p2"), before);
    // Storing also updates the mark, without a change of option.
    EXPECT_FALSE(window->Options()->GetItem(4)->Has(PROJECTITEM_COMPLETE));
}

TEST_F(DocWindowTest, AnOptionWithFewerCellsDeletesTheSurplusAreasAndOneWithMoreMakesThem)
{
    Open({{3, 2, 4}}, 600, 500, [](CZevereDoc& doc) {
        doc.getData()->setMMLData(L"<math><mn>21</mn></math>", L"edit.o2.p1");
        doc.getData()->setMMLData(L"<math><mn>22</mn></math>", L"edit.o2.p2");
    });
    ASSERT_EQ(Input()->GetAreaCount(), 3);
    // Kept only to compare addresses after the switch.
    CEquarionObject* first = Input()->GetArea(0);
    window->ClickTab(window->Options(), 5);
    ASSERT_EQ(Input()->GetAreaCount(), 2);
    // Reusing an area means it is loaded with other content while the object stays the same.
    EXPECT_EQ(Input()->GetArea(0), first); // reused, reloaded
    EXPECT_NE(FormulaOf(Input()->GetArea(0)).find(L"<mn>21</mn>"), std::wstring::npos);
    EXPECT_NE(FormulaOf(Input()->GetArea(1)).find(L"<mn>22</mn>"), std::wstring::npos);
    // The area must also be tied to the new option's cell. If it still pointed to "edit.o1.p2",
    // the next store would write into the wrong option.
    EXPECT_EQ(Input()->GetArea(1)->GetSlotObject()->getID(), L"edit.o2.p2");
    window->ClickTab(window->Options(), 6);
    // Going from two areas to four makes two new ones, and these must become visible too.
    EXPECT_EQ(Input()->GetAreaCount(), 4);
    EXPECT_TRUE(Input()->GetArea(3)->GetWindow()->IsWindowVisible());
}

TEST_F(DocWindowTest, TheAreasOfAReopenedDocumentShowItsCells)
{
    ScopedTempFolder folder;
    const std::wstring path = folder.Path(L"saved.qjsw");
    Open({{2, 2}});
    window->ClickTab(window->Options(), 5);
    TypeInto(L"(a+b)/2");
    window->doc->setFileType(2);
    // The option has not been left, so the typed text is still only in the area. Saving has to
    // store the areas first, or the file would miss it.
    ASSERT_TRUE(window->doc->OnSaveDocument(path.c_str()));
    const std::wstring stored = window->Cell(L"edit.o2.p1");
    EXPECT_NE(stored.find(L"<mfrac>"), std::wstring::npos) << platform::Utf8FromWide(stored);
    // The first window and its document are gone before the file is read, so the content can only
    // come from disk.
    window.reset();

    // Made directly and not through Open(), since the template from before is still in the
    // collection. The lambda opens the file before the window is built on the document.
    window = std::make_unique<DocumentWindow>(
        600, 500, [&path](CZevereDoc& doc) { ASSERT_TRUE(doc.OnOpenDocument(path.c_str())); });
    ASSERT_NE(window->Options(), nullptr);
    // The active option is saved with the document, so the window opens on the second one.
    EXPECT_EQ(window->Options()->GetCurrentIndex(), 5);
    EXPECT_EQ(FormulaOf(Input()->GetArea(0)), stored);
    EXPECT_FALSE(window->doc->IsModified());
}

// ---- Moving between areas and options --------------------------------------------------------------

TEST_F(DocWindowTest, NextAndPreviousWalkTheAreasAndCrossIntoTheNeighbouringOptions)
{
    Open({{2, 3, 2}});
    struct Step
    {
        UINT command;
        int tab, area;
    };
    // Next leaves an option from its last area and lands on the first area of the following one.
    // Previous goes back to the last area of the option before. The switch command stays inside
    // the option and wraps, here from area 2 to 0.
    const Step steps[] = {
        {ID_INPUT_NEXT, 4, 1},     {ID_INPUT_NEXT, 5, 0},     {ID_INPUT_SWITCH, 5, 1},
        {ID_INPUT_SWITCH, 5, 2},   {ID_INPUT_SWITCH, 5, 0},   {ID_INPUT_PREVIOUS, 4, 1},
        {ID_INPUT_PREVIOUS, 4, 0}, {ID_INPUT_PREVIOUS, 4, 0}, // the first area of the first option stays
    };
    for (const Step& s : steps) {
        window->Command(s.command);
        EXPECT_EQ(window->Options()->GetCurrentIndex(), s.tab) << s.command;
        EXPECT_EQ(Input()->GetCurrentAreaIndex(), s.area) << s.command;
        // The index alone is not enough: the keyboard focus has to move along, or typing would go
        // to the old area.
        CWnd* focus = CWnd::GetFocus();
        EXPECT_EQ(focus, Input()->GetArea(s.area)->GetWindow()) << s.command;
    }
    // At the very first area there is nowhere to go back to, so the command is disabled while Next
    // stays available.
    EXPECT_FALSE(window->Update(ID_INPUT_PREVIOUS).first);
    EXPECT_TRUE(window->Update(ID_INPUT_NEXT).first);
    window->view->SelectItem(1, 6, 0);
    PumpLikeTheProgram();
    window->Command(ID_INPUT_NEXT);
    EXPECT_EQ(Input()->GetCurrentAreaIndex(), 1);
    EXPECT_FALSE(window->Update(ID_INPUT_NEXT).first);
    window->Command(ID_INPUT_NEXT); // on the last area of the last option: nothing, never a scroll button
    EXPECT_EQ(window->Options()->GetCurrentIndex(), 6);
}

TEST_F(DocWindowTest, NextSkipsADisabledOptionAndNeverLandsOnAScrollButton)
{
    // The last list holds the disable mode of each option. Filter f turns off the options whose
    // mode is f + 1, and an option with -1 stays on for every filter.
    Open({{1, 1, 1}, L"All;Short;Long", {-1, 2, 2}});
    Input()->ChangeFilter(1); // "Short": options with disable-mode 2 are off
    PumpLikeTheProgram();
    EXPECT_TRUE(window->Options()->GetItem(5)->Has(PROJECTITEM_DISABLED));
    EXPECT_TRUE(window->Options()->GetItem(6)->Has(PROJECTITEM_DISABLED));
    // The first option has a single area, so Next looks for another option. Both are disabled, and
    // the current one stays.
    window->Command(ID_INPUT_NEXT);
    EXPECT_EQ(window->Options()->GetCurrentIndex(), 4);
    EXPECT_EQ(Input()->GetAreaCount(), 1);
}

TEST_F(DocWindowTest, TheFilterDisablesItsOptionsAndMovesOffADisabledCurrentTab)
{
    Open({{1, 1, 1}, L"All;Short;Long", {-1, 2, 3}});
    // Starts on the option that filter 1 turns off, to see the current tab being moved.
    window->view->SelectItem(1, 5, 0);
    PumpLikeTheProgram();
    struct Case
    {
        int filter;
        bool disabled4, disabled5, disabled6;
        int current;
    };
    // Filter 1 disables mode 2, which is tab 5, and filter 2 disables mode 3, tab 6. Filter 0
    // turns everything on. The selection stays on tab 4 once it has moved, even after tab 5 is
    // enabled again.
    const Case cases[] = {
        {1, false, true, false, 4}, // the current tab went off: the first enabled one takes over
        {2, false, false, true, 4},
        {0, false, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The filter commands have consecutive numbers, so the entry index is added to the first.
        window->Command(ID_FILTER_FIRST + c.filter);
        EXPECT_EQ(Input()->GetFilter(), c.filter);
        EXPECT_EQ(window->Options()->GetItem(4)->Has(PROJECTITEM_DISABLED), c.disabled4);
        EXPECT_EQ(window->Options()->GetItem(5)->Has(PROJECTITEM_DISABLED), c.disabled5);
        EXPECT_EQ(window->Options()->GetItem(6)->Has(PROJECTITEM_DISABLED), c.disabled6);
        EXPECT_EQ(window->Options()->GetCurrentIndex(), c.current);
        // The second value is the check mark: the menu shows the filter in use.
        EXPECT_EQ(window->Update(ID_FILTER_FIRST + c.filter).second, 1);
    }
    // The filter button cycles through the entries and wraps.
    window->Command(ID_FILTER_MODE);
    // The filter is 0 before these steps, so two presses lead to 2. The third goes past the last
    // of three entries and back to 0.
    window->Command(ID_FILTER_MODE);
    EXPECT_EQ(Input()->GetFilter(), 2);
    window->Command(ID_FILTER_MODE);
    EXPECT_EQ(Input()->GetFilter(), 0);
}

// The functions are static and work on text alone, so no window is needed. Each semicolon starts
// another entry, except one at the very end: "one;" has one entry. Empty entries elsewhere count,
// so "a;;c" has three.
TEST(FilterEntries, CountAndTextFollowTheSemicolons)
{
    struct Case
    {
        const wchar_t* text;
        int count;
        const wchar_t* second;
    };
    const Case cases[] = {
        {L"", 0, L""},
        {L"one", 1, L""},
        {L"one;", 1, L""},
        {L";two", 2, L"two"},
        {L"a;b", 2, L"b"},
        {L"a;;c", 3, L""},
        {L"a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t", 20, L"b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CObjectWnd::CountFilterEntries(c.text), c.count) << platform::Utf8FromWide(c.text);
        // Asks for the second entry by its index 1. When there is none, the answer is an empty
        // text.
        EXPECT_EQ(std::wstring(CObjectWnd::FilterEntry(c.text, 1)), c.second)
            << platform::Utf8FromWide(c.text);
    }
}

// ---- Zoom
// ----------------------------------------------------------------------------------------------------

TEST_F(DocWindowTest, ZoomCommandsSetEveryAreaAndAreKeptForTheNextWindow)
{
    Open({{2, 3}});
    EXPECT_EQ(Input()->GetArea(0)->GetZoom(), 200);
    // In the same order as CInputWnd::kZooms, because the loop uses one index for both.
    const UINT commands[] = {ID_INPUT_ZOOM_100, ID_INPUT_ZOOM_200, ID_INPUT_ZOOM_300, ID_INPUT_ZOOM_500,
                             ID_INPUT_ZOOM_1000};
    for (int i = 0; i < CInputWnd::kZoomCount; ++i) {
        EXPECT_TRUE(window->Command(commands[i]));
        EXPECT_EQ(InputScale, CInputWnd::kZooms[i]);
        for (int k = 0; k < Input()->GetAreaCount(); ++k)
            EXPECT_EQ(Input()->GetArea(k)->GetZoom(), CInputWnd::kZooms[i]);
        // Exactly one zoom command is checked at a time.
        for (int j = 0; j < CInputWnd::kZoomCount; ++j)
            EXPECT_EQ(window->Update(commands[j]).second, i == j ? 1 : 0);
    }
    window->Command(ID_INPUT_ZOOM_300);
    // An area made later takes the zoom too.
    window->ClickTab(window->Options(), 5);
    // The first option had two areas, so area 2 was made during the switch, after the zoom
    // command.
    EXPECT_EQ(Input()->GetArea(2)->GetZoom(), 300);
    window.reset();
    // Puts the global back, so the 300 found below can only come from the stored settings.
    InputScale = 200;
    Open({{2}});
    EXPECT_EQ(Input()->GetArea(0)->GetZoom(), 300);
}

TEST_F(DocWindowTest, AStoredZoomOutsideTheTableIsIgnored)
{
    // None of these values is in the zoom table. They are written straight into the settings, as a
    // damaged entry would be.
    const DWORD stored[] = {0, 7, 100000};
    for (DWORD value : stored) {
        SCOPED_TRACE(value);
        app->SetCUParameter(L"Settings", L"input-scale", value);
        InputScale = 200;
        Open({{1}});
        EXPECT_EQ(Input()->GetArea(0)->GetZoom(), 200);
        window.reset();
    }
    // A value from the table, stored in the same place, is accepted. This shows that the rounds
    // above really reached the entry that the window reads.
    app->SetCUParameter(L"Settings", L"input-scale", DWORD(500));
    Open({{1}});
    EXPECT_EQ(Input()->GetArea(0)->GetZoom(), 500);
}

TEST_F(DocWindowTest, TheZoomCycleWrapsAndLeavesTheStoredZoomAlone)
{
    Open({{2}});
    window->Command(ID_INPUT_ZOOM_500);
    // Moves one step on from 500 to 1000, and the next call wraps to 100, the start of the table.
    window->Command(ID_ZOOM_DROPDOWN);
    EXPECT_EQ(Input()->GetArea(1)->GetZoom(), 1000);
    window->Command(ID_ZOOM_DROPDOWN);
    EXPECT_EQ(Input()->GetArea(0)->GetZoom(), 100);
    // Cycling changes only the areas on screen. The global and the stored value stay at the last
    // zoom chosen by its own command, so the next window opens at 500.
    EXPECT_EQ(InputScale, 500);
    window.reset();
    Open({{2}});
    EXPECT_EQ(Input()->GetArea(0)->GetZoom(), 500);
}

// ---- The command route and the keys ---------------------------------------------------------------------

TEST_F(DocWindowTest, EditCommandsFromTheViewReachTheCurrentFormulaArea)
{
    // Both areas get content, so that a command sent to the wrong one would show.
    Open({{2}});
    TypeInto(L"ab");
    window->Command(ID_INPUT_SWITCH);
    TypeInto(L"7");
    EXPECT_TRUE(window->Update(ID_EDIT_UNDO).first);
    // The command enters at the view and is passed down to the current area. Each area has its own
    // undo list, so the first formula stays.
    EXPECT_TRUE(window->Command(ID_EDIT_UNDO));
    EXPECT_TRUE(Input()->GetArea(1)->GetDocument()->GetRootNode()->IsEmpty());
    EXPECT_FALSE(Input()->GetArea(0)->GetDocument()->GetRootNode()->IsEmpty());
    // With two areas the switch wraps from the second back to the first.
    window->Command(ID_INPUT_SWITCH);
    EXPECT_TRUE(window->Command(ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(Input()->GetArea(0)->GetWindow()->HasSelection());
    EXPECT_FALSE(Input()->GetArea(1)->GetWindow()->HasSelection());
}

TEST_F(DocWindowTest, BareArrowKeysMoveTheCaretWhileShiftTabKeepsItsCommand)
{
    Open({{2}});
    // The keys below have to pass through the accelerator table. Without one they would reach the
    // formula in any case and the test would prove nothing.
    ASSERT_NE(window->host.accelerators, nullptr);
    TypeInto(L"12");
    // The caret moves between 1 and 2, so the 5 gives "152". If the key had become a scroll
    // command, the result would be "125".
    PressKey(VK_LEFT);
    TypeInto(L"5");
    EXPECT_NE(FormulaOf(Input()->GetArea(0)).find(L"152"), std::wstring::npos)
        << platform::Utf8FromWide(FormulaOf(Input()->GetArea(0)));
    PressKey(VK_RIGHT);
    PressKey(VK_UP);
    PressKey(VK_NEXT);
    // None of the commands sent so far may lie in the range of the scroll commands.
    for (UINT command : window->host.commands)
        EXPECT_TRUE(command < ID_SCROLL_PAGE_UP || command > ID_SCROLL_LINE_LEFT) << command;
    EXPECT_EQ(std::find(window->host.commands.begin(), window->host.commands.end(), ID_SCROLL_LINE_RIGHT),
              window->host.commands.end());

    // Shift+Tab is a command of the frame: the next area.
    window->host.commands.clear();
    PressKey(VK_TAB, MK_SHIFT);
    EXPECT_EQ(window->host.commands, std::vector<UINT>{ID_INPUT_SWITCH});
    EXPECT_EQ(Input()->GetCurrentAreaIndex(), 1);
    EXPECT_EQ(CWnd::GetFocus(), Input()->GetArea(1)->GetWindow());
}

// ---- Areas without a window ---------------------------------------------------------------------------

TEST_F(DocWindowTest, AnAreaWithoutAWindowIsSkippedEverywhere)
{
    Open({{2, 2}}, 600, 500,
         [](CZevereDoc& doc) { doc.getData()->setMMLData(L"<math><mn>3</mn></math>", L"edit.o1.p1"); });
    // The cast reaches the test's own input window, which can add an area that has no window.
    auto* input = dynamic_cast<TestInputWnd*>(Input());
    ASSERT_NE(input, nullptr);
    DOZ_ZevereBasicObject* page = window->doc->getTemplate()->getObjectByID(L"edit.o1.p2");
    input->AddBrokenArea(page);
    ASSERT_EQ(input->GetAreaCount(), 3);
    EXPECT_FALSE(input->GetArea(2)->IsUsable());

    input->LayoutAreas(); // two usable areas share the height
    const int gapY = ctrlkitData.cyDlgFrame;
    CRect client;
    input->GetClientRect(&client);
    // The broken area takes no share of the height. With a client height of 500 and a gap of 3,
    // each of the two gets (500 - 9) / 2 = 245, and the second ends at 3 + 490 + 3 = 496.
    EXPECT_EQ(AreaRect(1).bottom, gapY + 2 * ((client.Height() - 3 * gapY) / 2) + gapY);
    input->Load();
    input->ShowAreas(TRUE);
    EXPECT_FALSE(input->IsAreaModified());
    window->Command(ID_INPUT_ZOOM_500);
    EXPECT_EQ(input->GetArea(0)->GetZoom(), 500);
    // Activating an area without a window leaves no current area at all, so commands for a formula
    // find no target.
    input->ActivateArea(2);
    EXPECT_EQ(input->GetCurrentArea(), nullptr);
    EXPECT_FALSE(window->Command(ID_EDIT_UNDO));
    EXPECT_TRUE(window->Command(ID_STYLE_TEXT)); // handled, and nothing to apply it to
    // Filled beforehand, so an empty result shows that the text was cleared and not just left
    // alone.
    CString idle = L"stale";
    window->view->GetIdleMessage(idle);
    EXPECT_TRUE(idle.IsEmpty());
    // Storing goes over the broken area as well and must leave the good cell intact.
    input->Store();
    EXPECT_NE(window->Cell(L"edit.o1.p1").find(L"<mn>3</mn>"), std::wstring::npos);
    // The next option has two cells, so the broken third area is deleted as surplus.
    window->ClickTab(window->Options(), 5);
    EXPECT_EQ(input->GetAreaCount(), 2);
}

TEST_F(DocWindowTest, AnOptionWithoutCellsLaysOutNothingAndKeepsCommandsHarmless)
{
    Open({{0}});
    EXPECT_EQ(Input()->GetAreaCount(), 0);
    Input()->LayoutAreas();
    // There is no area 0 here, and the call must cope with an index outside the list.
    Input()->ActivateArea(0);
    // The command counts as handled even without an area to move to. Its menu entry is disabled
    // all the same, as the check below shows.
    EXPECT_TRUE(window->Command(ID_INPUT_SWITCH));
    EXPECT_TRUE(window->Command(ID_ZOOM_DROPDOWN));
    EXPECT_FALSE(window->Update(ID_INPUT_SWITCH).first);
    EXPECT_TRUE(window->Update(ID_STYLE_OTHER).first);
    window->view->StoreInputWindows();
}

// ---- Speed
// ----------------------------------------------------------------------------------------------------

TEST_F(DocWindowTest, SwitchingToAnOptionOfTwelveFilledCellsIsQuick)
{
    // Only the second option is filled, so loading all twelve formulas falls into the measured
    // switch.
    Open({{12, 12}}, 900, 1000, [](CZevereDoc& doc) {
        for (int p = 1; p <= 12; ++p)
            doc.getData()->setMMLData(L"<math><mfrac><mn>" + std::to_wstring(p) +
                                          L"</mn><mi>x</mi></mfrac></math>",
                                      L"edit.o2.p" + std::to_wstring(p));
    });
    // The steady clock cannot jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    window->view->SelectItem(1, 5, 0);
    // Pumping is part of the measured time, so work that the switch leaves to later messages
    // counts too.
    PumpLikeTheProgram();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    RecordProperty("switch_ms", static_cast<int>(ms.count()));
    // Checks that the switch did its whole work, down to the last cell. A short time would mean
    // nothing if areas were missing.
    ASSERT_EQ(Input()->GetAreaCount(), 12);
    EXPECT_NE(FormulaOf(Input()->GetArea(11)).find(L"<mn>12</mn>"), std::wstring::npos);
    // Generous against a loaded machine; the benchmark measures it properly.
    EXPECT_LT(ms.count(), 1000);
}

} // namespace
