// The property list: rows of a page, the editor each kind of parameter asks for opened over the value
// cell, Enter saving and Esc restoring, limits refused with their texts, untouched values (long
// doubles, mixed markers) surviving a walk through their rows, choices with any kind of label, the
// browse button's file dialog, the colour box, the column drag and its end when the capture is lost,
// and the conversions between texts and parameters.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"
#include "support/TopWindow.h"

#include <afx/CDataExchange.h>
#include <afx/CWinApp.h>
#include <ctrlkit/CCLListProperty.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/dialogtesting.h>
#include <platform/input.h>
#include <platform/windowtesting.h>
#include <qkernel/QKVisualParameterBar.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

using platform::testing::AnswerNextFileDialog;
using platform::testing::FileDialogAnswer;
using platform::testing::FileDialogRequest;
using platform::testing::KeyPress;
using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::TypeText;

// The parent: counts the saves the list reports.
class Parent : public TopWindow
{
public:
    // The list is created at (10, 10) inside this window, which leaves a strip of the parent for
    // the mouse to move to.
    BOOL Make() { return TopWindow::Make(CRect(30, 30, 430, 370)); }
    // UpdateData(TRUE) arrives here with m_bSaveAndValidate set, while UpdateData(FALSE) loads and
    // is not counted. The tests can therefore tell a real save from a mere reload.
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (pDX->m_bSaveAndValidate)
            ++saves;
    }
    int saves = 0;
};

// The using-declarations make these members public, so the conversions can be tested directly on a
// parameter without opening an editor.
class Probe : public CCLListProperty
{
public:
    using CCLListProperty::GetAndShow;
    using CCLListProperty::List2Param;
    using CCLListProperty::Long2Param;
    using CCLListProperty::Param2List;
    using CCLListProperty::Param2Long;
    using CCLListProperty::Param2String;
    using CCLListProperty::String2Param;
};

// Builds the flat list that setChoices takes. Two neighbouring entries make one choice, so four
// entries give the choices 0 and 1.
QKParameterList Pairs(std::initializer_list<QKParameter> items)
{
    QKParameterList list;
    for (const QKParameter& p : items)
        list.add(p);
    return list;
}

// Message boxes of the framework answer OK at once and keep their texts.
class BoxApp : public CWinApp
{
public:
    BoxApp() : CWinApp(L"PropertyListTest") {}
    // In MFC, AfxMessageBox ends in this virtual function of the application object. Answering
    // here keeps a modal box from stopping the test.
    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        texts.push_back(lpszPrompt);
        return IDOK;
    }
    // Grows through a whole test; a test that counts messages per case has to clear it itself.
    std::vector<std::wstring> texts;
};

// Thirteen significant digits. The six digits of %g would turn it into 0.123457, so a save through
// such a text would be noticed.
const double kPrecise = 0.1234567891234;

// Gives the list one bar with ten parameters on page 0, covering the editor kinds, and one
// parameter on page 1. The list writes into this bar, so the tests check saved values through P().
class PropertyListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        Add(L"flag", QKParameter::makeBool(1), QKVisualParameter::editorEdit);
        // Add returns the parameter stored in the bar, so the limits set here reach the list. The
        // range 1 to 10 is what the refusal test steps outside of.
        QKVisualParameter& count = Add(L"count", QKParameter::makeLong(5), QKVisualParameter::editorEdit);
        count.setMin(QKParameter::makeLong(1));
        count.setMax(QKParameter::makeLong(10));
        // This one has a maximum but no minimum.
        Add(L"ratio", QKParameter::makeDouble(1.25), QKVisualParameter::editorEdit)
            .setMax(QKParameter::makeDouble(2.5));
        Add(L"precise", QKParameter::makeDouble(kPrecise), QKVisualParameter::editorEdit);
        Add(L"title", QKParameter::makeString(L"Hello"), QKVisualParameter::editorEdit);
        // The current value matches the second pair, which is choice 1.
        Add(L"font", QKParameter::makeString(L"Times"), QKVisualParameter::editorChoice)
            .setChoices(Pairs({QKParameter::makeString(L"Arial"), QKParameter::makeString(L"Arial"),
                               QKParameter::makeString(L"Times"), QKParameter::makeString(L"Times")}));
        // The same shape with numbers, so labels that are not strings are covered too.
        Add(L"size", QKParameter::makeLong(10), QKVisualParameter::editorChoice)
            .setChoices(Pairs({QKParameter::makeLong(8), QKParameter::makeLong(8), QKParameter::makeLong(10),
                               QKParameter::makeLong(10)}));
        Add(L"file", QKParameter::makeString(L"/tmp/none.txt"), QKVisualParameter::editorBrowse);
        Add(L"colour", QKParameter::makeLong(RGB(255, 0, 0)), QKVisualParameter::editorColour);
        // A parameter with this editor kind is shown, but clicking it opens nothing.
        Add(L"fixed", QKParameter::makeLong(7), QKVisualParameter::editorText);
        bar.addPage(L"General");
        bar.addPage(L"Other");
        // Placed on page 1, so its absence from page 0 shows that rows are filtered by page.
        QKVisualParameter other(L"other", QKParameter::makeLong(1), QKVisualParameter::editorEdit, 1);
        bar.setParameter(L"k_other", other);

        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 330), &parent, 5));
        // The parameters come first, then the page, because the page number refers to the pages of
        // this bar.
        list.SetParams(&bar);
        list.SetPage(0);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The child window goes before its parent, and the last messages are pumped while the C++
        // objects still exist.
        if (list.GetSafeHwnd())
            list.DestroyWindow();
        parent.DestroyWindow();
        PumpUntilIdle();
    }
    // Stores the parameter under "k_" plus its name, so a test that mixes up key and name fails.
    // The result refers to the stored object, not to the temporary passed in.
    QKVisualParameter& Add(const wchar_t* name, const QKParameter& value, long editor)
    {
        bar.setParameter(std::wstring(L"k_") + name, QKVisualParameter(name, value, editor, 0));
        return *bar.findParameter(std::wstring(L"k_") + name);
    }
    // Looks at the rows of the current page; a parameter on another page gives -1.
    long RowOf(const wchar_t* name) const
    {
        for (long r = 0; r < list.GetRowCount(); ++r)
            if (list.GetKey(r) == std::wstring(L"k_") + name)
                return r;
        return -1;
    }
    // Looks the parameter up afresh on each call and dereferences without a check, so the name
    // must be one that SetUp added.
    QKVisualParameter& P(const wchar_t* name) { return *bar.findParameter(std::wstring(L"k_") + name); }
    // Clicks the value cell of the row.
    void ClickValue(long row)
    {
        CRect cell;
        list.GetItemRect(row, 1, cell);
        // Stops for a row that does not exist, such as the -1 from RowOf, instead of clicking at a
        // meaningless point.
        ASSERT_FALSE(cell.IsRectEmpty()) << row;
        MouseDown(list.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
        MouseUp(list.m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
        PumpUntilIdle();
    }
    // Replaces the open plain editor's text and presses a key in it.
    void TypeAndPress(const wchar_t* text, UINT key)
    {
        list.GetEditProperty().SetFocus();
        // Selects the whole text, so the typed characters replace it instead of being added to it.
        list.GetEditProperty().SetSel(0, -1);
        TypeText(text);
        // Enter carries its character as a real key press does; other keys, such as Esc, are sent
        // without one.
        KeyPress(key, key == VK_RETURN ? L"\r" : L"");
        PumpTranslated();
        PumpUntilIdle();
    }
    // Returns the first visible one of the four editors, or null. The casts give the pointers one
    // common type, which the braced list needs. Two editors open at once would not be noticed,
    // since the search stops at the first.
    CWnd* VisibleEditor()
    {
        for (CWnd* w :
             {static_cast<CWnd*>(&list.GetEditProperty()), static_cast<CWnd*>(&list.GetEditBrowse()),
              static_cast<CWnd*>(&list.GetDropDownTree()), static_cast<CWnd*>(&list.GetColourBox())})
            if (w->IsWindowVisible())
                return w;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse. The start-up object therefore
    // exists before the application and the windows, and the list is destroyed before the parent
    // and the bar it works on.
    CtrlkitStartedFirst started;
    BoxApp app;
    QKVisualParameterBar bar;
    Parent parent;
    Probe list;
};

TEST_F(PropertyListTest, APageFillsItsRowsWithoutACurrentRow)
{
    EXPECT_EQ(list.GetColCount(), 2);
    EXPECT_EQ(list.GetColText(0), CString(L"Name"));
    EXPECT_EQ(list.GetColText(1), CString(L"Value"));
    EXPECT_EQ(list.GetRowWidth(), 0) << "no row header";
    // The ten parameters SetUp placed on page 0.
    EXPECT_EQ(list.GetRowCount(), 10);
    // Filling a page selects nothing, so no editor is opened until a row is chosen.
    EXPECT_EQ(list.GetCurRow(), -1);
    EXPECT_EQ(list.GetRowHeight(0), ctrlkitData.cyMenu);
    EXPECT_EQ(RowOf(L"other"), -1);
    EXPECT_EQ(VisibleEditor(), nullptr);

    list.SetPage(1);
    EXPECT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(list.GetKey(0), L"k_other");
    // Changing the page's flag is followed by another SetPage, which fills the rows again: the ten
    // of page 0 plus the one of page 1.
    bar.setPropertyPage_All(1, TRUE);
    list.SetPage(1);
    EXPECT_EQ(list.GetRowCount(), 11) << "a page that shows everything";

    QKVisualParameterBar empty;
    empty.addPage(L"Nothing");
    list.SetParams(&empty);
    list.SetPage(0);
    EXPECT_EQ(list.GetRowCount(), 0);
    // Row 0 does not exist in an empty page, and the call reports that instead of showing an
    // editor.
    EXPECT_FALSE(list.GetAndShow(0));
    EXPECT_EQ(VisibleEditor(), nullptr);
    SaveWindowShot(parent.m_hWnd, "propertylist-empty");
}

TEST_F(PropertyListTest, ClickingAValueOpensTheEditorOfItsKindOverTheCell)
{
    // A false in the last column means that the focus is not checked, not that it must be
    // elsewhere.
    struct Case
    {
        const wchar_t* name;
        CWnd* editor;
        bool focused;
    } cases[] = {
        {L"flag", &list.GetEditProperty(), true},
        {L"count", &list.GetEditProperty(), true},
        {L"title", &list.GetEditProperty(), true},
        {L"font", &list.GetDropDownTree(), false},
        {L"file", &list.GetEditBrowse(), true},
        {L"colour", &list.GetColourBox(), false},
        {L"fixed", nullptr, false},
    };
    for (const Case& c : cases) {
        const long row = RowOf(c.name);
        ClickValue(row);
        EXPECT_EQ(list.GetCurRow(), row) << c.name;
        // The click was in column 1, yet the current cell is in column 0, because the value cell
        // is covered by the editor.
        EXPECT_EQ(list.GetCurCol(), 0) << "the name cell is selected: " << c.name;
        // For "fixed" the expected editor is null, which also proves that the colour box of the
        // case before was closed.
        EXPECT_EQ(VisibleEditor(), c.editor) << c.name;
        if (!c.editor)
            continue;
        CRect cell, placed;
        list.GetItemRect(row, 1, cell);
        c.editor->GetWindowRect(&placed);
        // GetWindowRect answers in screen coordinates, while the cell is in the list's client
        // coordinates.
        list.ScreenToClient(&placed);
        EXPECT_EQ(placed.left, cell.left) << c.name;
        // The last pixel column of the cell stays uncovered: a cell from 120 to 380 gets an editor
        // from 120 to 379. Vertically the editor may be smaller than the cell, so there only the
        // bounds are checked.
        EXPECT_EQ(placed.right, cell.right - 1) << c.name;
        EXPECT_LE(placed.bottom, cell.bottom - 1) << c.name;
        EXPECT_GE(placed.top, cell.top) << c.name;
        if (c.focused) {
            EXPECT_EQ(CWnd::GetFocus(), c.editor) << c.name;
        }
    }
    ClickValue(RowOf(L"title"));
    CString text;
    list.GetEditProperty().GetWindowText(text);
    EXPECT_EQ(text, CString(L"Hello"));
    SaveWindowShot(parent.m_hWnd, "propertylist-editing");
}

TEST_F(PropertyListTest, EnterSavesAndReportsEscRestores)
{
    ClickValue(RowOf(L"title"));
    TypeAndPress(L"World", VK_RETURN);
    EXPECT_EQ(P(L"title").getString(), L"World");
    EXPECT_EQ(parent.saves, 1);
    // Taking the key also clears it, so a second call returns an empty string until the next save.
    EXPECT_EQ(list.TakeChangedKey(), L"k_title");
    EXPECT_TRUE(list.TakeChangedKey().empty()) << "a report is taken once";
    EXPECT_TRUE(list.GetEditProperty().IsWindowVisible()) << "loaded again after the save";

    // Esc must bring back the saved "World", not the "Hello" from before the first save.
    TypeAndPress(L"Typo", VK_ESCAPE);
    CString text;
    list.GetEditProperty().GetWindowText(text);
    EXPECT_EQ(text, CString(L"World"));
    // Leaving a row saves a changed text, so this would write "Typo" if Esc had merely hidden it.
    list.Sel(RowOf(L"count"), 0, 0);
    EXPECT_EQ(P(L"title").getString(), L"World");
    EXPECT_EQ(parent.saves, 1) << "the restored text is no change";

    // The same text again is no change either.
    ClickValue(RowOf(L"count"));
    // The text equals the stored 5, so Enter has nothing to report; the 7 below lies within 1 to
    // 10 and is counted.
    TypeAndPress(L"5", VK_RETURN);
    EXPECT_EQ(parent.saves, 1);
    TypeAndPress(L"7", VK_RETURN);
    EXPECT_EQ(P(L"count").getLong(), 7);
    EXPECT_EQ(parent.saves, 2);
}

TEST_F(PropertyListTest, NumbersOutsideTheLimitsAreRefusedWithTheirTexts)
{
    // Each typed number lies just past one limit: 0 is below 1, 11 above 10 and 3 above 2.5. The
    // double limit is printed with six decimals in the message, unlike the short form used in the
    // cells.
    struct Case
    {
        const wchar_t* name;
        const wchar_t* typed;
        const wchar_t* message;
    } cases[] = {
        {L"count", L"0", L"Value must be more then 1"},
        {L"count", L"11", L"Value must be less then 10"},
        {L"ratio", L"3", L"Value must be less then 2.500000"},
    };
    for (const Case& c : cases) {
        // A copy of the value, since the parameter itself is what the refused edit might change.
        const QKParameter before = P(c.name).getValue();
        ClickValue(RowOf(c.name));
        // Cleared after the click, because leaving the previous row with its refused text may
        // bring up a message of its own. What is counted below belongs to this Enter.
        app.texts.clear();
        TypeAndPress(c.typed, VK_RETURN);
        // Exactly one box: a refusal must not be reported twice.
        ASSERT_EQ(app.texts.size(), 1u) << c.name;
        EXPECT_EQ(app.texts[0], c.message);
        EXPECT_TRUE(P(c.name).isEqualValue(before)) << c.name;
        EXPECT_EQ(parent.saves, 0) << c.name;
    }
}

TEST_F(PropertyListTest, AWalkThroughEveryRowChangesNothing)
{
    // Values that do not survive their text form: more digits than %g shows, and the mixed markers.
    P(L"flag").setBool(static_cast<LONG>(0x80000000u));
    // Marked by both value and flag, the way a shared parameter of disagreeing bars looks.
    P(L"flag").setMixed(TRUE);
    P(L"ratio").setDouble(DBL_MIN);
    P(L"ratio").setMixed(TRUE);
    P(L"colour").setLong(static_cast<LONG>(0x80000000u));
    // Copied after the markers are set, so the comparison at the end covers them as well.
    const QKVisualParameterBar before = bar;
    ClickValue(0);
    for (long r = 1; r < list.GetRowCount(); ++r) {
        KeyPress(VK_DOWN);
        PumpTranslated();
        PumpUntilIdle();
        // If the open editor kept the Down key, the row is selected directly, so the walk visits
        // the rows in order either way.
        if (list.GetCurRow() != r)
            list.Sel(r, 0, 0); // the open editor holds the keys
        ASSERT_EQ(list.GetCurRow(), r);
    }
    // Leaves the last row, so that its editor is closed like the others.
    list.Sel(0, 0, 0);
    EXPECT_EQ(parent.saves, 0);
    for (long i = 0; i < before.getParameterCount(); ++i)
        EXPECT_TRUE(bar.getAt(i)->isEqualValue(*before.getAt(i))) << i;
    // Compared exactly: a single save through a shortened text would already fail here.
    EXPECT_EQ(P(L"precise").getDouble(), kPrecise);
}

TEST_F(PropertyListTest, DoublesShowTheShortestTextThatReadsBack)
{
    // The cases span the range of lengths. 0.1 must not become 0.10000000000000001, while DBL_MIN
    // needs 17 digits to read back. 100000 keeps its plain digits although 1e+05 would be shorter.
    struct Case
    {
        double value;
        const wchar_t* text;
    } cases[] = {{1.25, L"1.25"},
                 {0.1, L"0.1"},
                 {2.5, L"2.5"},
                 {100000, L"100000"},
                 {1e21, L"1e+21"},
                 {kPrecise, L"0.1234567891234"},
                 {DBL_MIN, L"2.2250738585072014e-308"},
                 {-0.0, L"-0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CCLListProperty::FormatDouble(c.value), CString(c.text)) << c.value;
        // Reading the text back must give the same double. Zero and minus zero compare equal, so
        // for -0.0 the text check above is the one that guards the sign.
        EXPECT_EQ(_wtof(CCLListProperty::FormatDouble(c.value)), c.value);
    }
    ClickValue(RowOf(L"precise"));
    CString text;
    list.GetEditProperty().GetWindowText(text);
    EXPECT_EQ(text, CString(L"0.1234567891234"));
}

TEST_F(PropertyListTest, ConversionsReadTextsAsTheParameterNeeds)
{
    // The flag is the expected return value, TRUE when the parameter was changed. A double holds
    // every 32-bit long exactly, so one result column serves the three types. Numbers are read up
    // to the first character that does not fit: "12abc" gives 12 and " 2.5e1x" gives 25. A long
    // that is too large stops at the end of its range instead of wrapping.
    struct Case
    {
        QKParameter value;
        const wchar_t* text;
        BOOL changed;
        double result;
    } cases[] = {
        {QKParameter::makeBool(0), L"True", TRUE, 1},
        {QKParameter::makeBool(1), L"True", FALSE, 1},
        {QKParameter::makeBool(1), L"False", TRUE, 0},
        {QKParameter::makeBool(0), L"1", TRUE, 1},
        {QKParameter::makeLong(3), L"12abc", TRUE, 12},
        {QKParameter::makeLong(3), L"abc", TRUE, 0}, // no number reads as 0
        {QKParameter::makeLong(3), L"99999999999", TRUE, 2147483647},
        {QKParameter::makeLong(3), L"-99999999999", TRUE, -2147483648.0},
        {QKParameter::makeDouble(1), L" 2.5e1x", TRUE, 25},
        {QKParameter::makeDouble(1), L"1", FALSE, 1},
    };
    for (const Case& c : cases) {
        QKVisualParameter p(L"p", c.value, QKVisualParameter::editorEdit);
        EXPECT_EQ(list.String2Param(CString(c.text), p), c.changed) << static_cast<const wchar_t*>(c.text);
        EXPECT_EQ(p.getNumber(), c.result) << static_cast<const wchar_t*>(c.text);
        // The text is converted to the parameter's type; the parameter does not take on the type
        // of the text.
        EXPECT_EQ(p.getType(), c.value.getType());
    }
    QKVisualParameter off(L"off", QKParameter::makeLong(3), QKVisualParameter::editorEdit);
    // Disabling blocks the way into the parameter, from text or number, but not the way out.
    off.setEnable(FALSE);
    EXPECT_FALSE(list.String2Param(CString(L"4"), off));
    EXPECT_FALSE(list.Long2Param(4, off));
    EXPECT_EQ(off.getLong(), 3);
    CString shown;
    EXPECT_TRUE(list.Param2String(off, shown)) << "disabled parameters are still shown";
    EXPECT_EQ(shown, CString(L"3"));

    // A colour with the top bit set stays the same 32-bit value through its long.
    QKVisualParameter colour(L"c", QKParameter::makeLong(static_cast<LONG>(0x80000000u)),
                             QKVisualParameter::editorColour);
    LONG value = 0;
    ASSERT_TRUE(list.Param2Long(colour, value));
    EXPECT_EQ(static_cast<COLORREF>(value), 0x80000000u);
    // Writing back the value just read is no change, so the result is FALSE.
    EXPECT_FALSE(list.Long2Param(static_cast<LONG>(0x80000000u), colour));
}

TEST_F(PropertyListTest, ChoicesMatchValuesAndShowLabelsOfAnyKind)
{
    CString item;
    // Neither an index nor the -1 for "not found", so the results below must have been set by the
    // call.
    long k = -2;
    ASSERT_TRUE(list.Param2List(P(L"font"), item, k));
    // "Times" is the second pair, and pairs are counted from 0.
    EXPECT_EQ(k, 1);
    EXPECT_EQ(item, CString(L"Times"));
    ASSERT_TRUE(list.Param2List(P(L"size"), item, k));
    EXPECT_EQ(k, 1);
    EXPECT_EQ(item, CString(L"10")) << "a numeric label is shown as the open editor shows it";
    P(L"font").setString(L"Courier");
    // A value outside the choices is still a success, reported with index -1 and an empty label.
    // The result is FALSE for a parameter that has no choices at all, like the title below.
    ASSERT_TRUE(list.Param2List(P(L"font"), item, k));
    EXPECT_EQ(k, -1);
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_FALSE(list.Param2List(P(L"title"), item, k)) << "no choices";

    // The text is empty, so the index alone decides: choice 0 is Arial.
    EXPECT_TRUE(list.List2Param(CString(), 0, P(L"font")));
    EXPECT_EQ(P(L"font").getString(), L"Arial");
    EXPECT_FALSE(list.List2Param(CString(), 0, P(L"font"))) << "equal";
    // The font has the choices 0 and 1; an index past them or below 0 leaves the parameter as it
    // is.
    EXPECT_FALSE(list.List2Param(CString(), 5, P(L"font"))) << "no such choice";
    EXPECT_FALSE(list.List2Param(CString(), -1, P(L"font")));

    // The open choice lists every label; choosing one saves it.
    ClickValue(RowOf(L"size"));
    CCLDropDownTree& tree = list.GetDropDownTree();
    ASSERT_TRUE(tree.IsWindowVisible());
    ASSERT_EQ(tree.GetList().GetItemCount(), 2);
    EXPECT_EQ(std::wstring(tree.GetString(0)), L"8");
    // The tree opens on the row of the current value: 10 is the second label.
    EXPECT_EQ(tree.GetCurRow(), 1);
    tree.Sel(0, 0);
    // Choosing in the tree is not yet a save; leaving the row is. The direct List2Param calls
    // above did not report to the parent, so the count is 1.
    list.Sel(RowOf(L"title"), 0, 0);
    EXPECT_EQ(P(L"size").getLong(), 8);
    EXPECT_EQ(parent.saves, 1);
    SaveWindowShot(parent.m_hWnd, "propertylist-choices");
}

TEST_F(PropertyListTest, TheBrowseButtonAsksForAFileAndTheAnswerIsSaved)
{
    ClickValue(RowOf(L"file"));
    CCLEditBrowse& edit = list.GetEditBrowse();
    ASSERT_TRUE(edit.IsWindowVisible());
    CRect client;
    edit.GetClientRect(&client);
    const CRect button = edit.GetButtonRect();
    EXPECT_EQ(button.Width(), client.Height()) << "a square button";
    FileDialogRequest asked;
    // The answer must be in place before the press, because the dialog is asked for while that
    // message is being handled. The request is copied out so it can be checked afterwards.
    AnswerNextFileDialog([&](const FileDialogRequest& r) {
        asked = r;
        FileDialogAnswer a;
        a.ok = true;
        a.path = L"/tmp";
        return a;
    });
    // The press lands on the button in the non-client area.
    CRect window;
    edit.GetWindowRect(&window);
    // The button's rectangle is relative to the window's corner, not to the client area. With the
    // window at x 200 and the button's centre at 150, the press is at screen x 350.
    const CPoint press(window.left + button.CenterPoint().x, window.top + button.CenterPoint().y);
    // The button reports itself as a caption so that Windows sends the press as a non-client
    // message, which is then sent by hand.
    EXPECT_EQ(edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(press.x, press.y)), HTCAPTION);
    edit.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(press.x, press.y));
    EXPECT_FALSE(asked.save);
    // The dialog starts from the parameter's present path.
    EXPECT_EQ(asked.initialName.find(L"none.txt") != std::wstring::npos, true) << asked.initialName;
    EXPECT_TRUE(asked.filters.empty());
    EXPECT_TRUE(asked.defaultExtension.empty());
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"/tmp"));
    // The dialog's answer has so far only filled the edit. It reaches the parameter through Enter,
    // like typed text.
    edit.SetFocus();
    KeyPress(VK_RETURN, L"\r");
    PumpTranslated();
    EXPECT_EQ(P(L"file").getString(), L"/tmp");
    EXPECT_EQ(parent.saves, 1);
}

TEST_F(PropertyListTest, TheBrowseEditIsHotWhileTheMouseIsOverIt)
{
    ClickValue(RowOf(L"file"));
    CCLEditBrowse& edit = list.GetEditBrowse();
    ASSERT_TRUE(edit.IsWindowVisible());
    CRect client;
    edit.GetClientRect(&client);
    MouseMove(edit.m_hWnd, client.CenterPoint().x, client.CenterPoint().y);
    // Polls while pumping messages, since the hot state need not have changed by the time the move
    // returns.
    EXPECT_TRUE(PumpUntil([&] { return edit.IsHot() != FALSE; }));
    SaveWindowShot(parent.m_hWnd, "propertylist-browse-hot");
    // The list begins at x 10, so this point belongs to the parent and the mouse has left the
    // edit.
    MouseMove(parent.m_hWnd, 5, 335);
    EXPECT_TRUE(PumpUntil([&] { return edit.IsHot() == FALSE; }));
}

TEST_F(PropertyListTest, TheColourBoxSavesAChangedColourOnly)
{
    P(L"colour").setLong(static_cast<LONG>(0x80000000u)); // mixed
    ClickValue(RowOf(L"colour"));
    CCLColourComboBox& box = list.GetColourBox();
    ASSERT_TRUE(box.IsWindowVisible());
    // The box keeps the marker as it is, so closing the box can compare it with the stored value
    // and find no change.
    EXPECT_EQ(box.GetColour(), 0x80000000u);
    list.Sel(RowOf(L"title"), 0, 0);
    EXPECT_EQ(static_cast<COLORREF>(P(L"colour").getLong()), 0x80000000u);
    EXPECT_EQ(parent.saves, 0);

    // Soon after the first click on the same spot: the list takes the double click as a click.
    ClickValue(RowOf(L"colour"));
    ASSERT_TRUE(box.IsWindowVisible());
    // Setting the colour changes the box alone; the parameter follows with the OK command on the
    // next line.
    box.SetColour(RGB(0, 128, 0));
    box.SendMessage(WM_COMMAND, IDOK); // the palette's OK
    PumpUntilIdle();
    EXPECT_EQ(static_cast<COLORREF>(P(L"colour").getLong()), RGB(0, 128, 0));
    EXPECT_EQ(parent.saves, 1);
    SaveWindowShot(parent.m_hWnd, "propertylist-colour");
}

TEST_F(PropertyListTest, TheColumnEdgeDragsBetweenLimitsAndALostCaptureEndsIt)
{
    const int cyMenu = ctrlkitData.cyMenu;
    CRect client;
    list.GetClientRect(&client);
    // There is no row header, so the first column starts at x 0 and its width is also the position
    // of its right edge.
    const int edge = static_cast<int>(list.GetColWidth(0));
    const int y = static_cast<int>(list.GetColHeight()) / 2;
    // Opens an editor first, so the test can see it close when the drag starts and come back after
    // it.
    ClickValue(RowOf(L"title"));
    MouseDown(list.m_hWnd, edge, y);
    PumpUntilIdle();
    EXPECT_FALSE(list.GetEditProperty().IsWindowVisible()) << "saved when the drag starts";
    RECT clip{};
    ::GetClipCursor(&clip);
    // A copy, because the client rectangle is still needed in client coordinates for the widths
    // below.
    CRect screenClient = client;
    list.ClientToScreen(&screenClient);
    // During the drag the cursor is confined to the list's client area, given here in screen
    // coordinates.
    EXPECT_EQ(CRect(clip), screenClient);
    MouseMove(list.m_hWnd, client.right + 50, y, MK_LBUTTON);
    PumpUntilIdle();
    // Dragging past the right side leaves the second column the width of cyMenu. In a client 380
    // wide with a cyMenu of 20, the first column stops at 360.
    EXPECT_EQ(list.GetColWidth(1), cyMenu);
    EXPECT_EQ(list.GetColWidth(0), client.Width() - cyMenu);
    MouseMove(list.m_hWnd, -50, y, MK_LBUTTON);
    PumpUntilIdle();
    // The same minimum holds on the other side, so neither column can be dragged out of reach.
    EXPECT_EQ(list.GetColWidth(0), cyMenu);
    MouseMove(list.m_hWnd, 120, y, MK_LBUTTON);
    MouseUp(list.m_hWnd, 120, y);
    PumpUntilIdle();
    EXPECT_EQ(list.GetColWidth(0), 120);
    // The two widths keep adding up to the client width: with 380, a first column of 120 leaves
    // 260.
    EXPECT_EQ(list.GetColWidth(1), client.Width() - 120);
    ::GetClipCursor(&clip);
    EXPECT_NE(CRect(clip), screenClient) << "freed by the release";
    EXPECT_TRUE(list.GetEditProperty().IsWindowVisible()) << "loaded again";

    // A drag whose capture is taken away keeps the old widths and frees the cursor.
    MouseDown(list.m_hWnd, 120, y);
    MouseMove(list.m_hWnd, 200, y, MK_LBUTTON);
    PumpUntilIdle();
    EXPECT_EQ(list.GetColWidth(0), 200);
    // Taking the capture makes Windows send WM_CAPTURECHANGED to the list, with no button release
    // before it. It is released at once so that the parent does not keep the mouse.
    parent.SetCapture();
    ::ReleaseCapture();
    PumpUntilIdle();
    // Back to the width at the start of this drag, 120, not the 200 it had reached.
    EXPECT_EQ(list.GetColWidth(0), 120);
    EXPECT_EQ(list.GetColWidth(1), client.Width() - 120);
    ::GetClipCursor(&clip);
    EXPECT_NE(CRect(clip), screenClient);
    // If the list still believed it was dragging, this move would set the width to 250.
    MouseMove(list.m_hWnd, 250, y);
    PumpUntilIdle();
    EXPECT_EQ(list.GetColWidth(0), 120) << "the drag is over";
}

} // namespace
