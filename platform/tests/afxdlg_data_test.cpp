// Data exchange and validation on a modeless form (IDD_FORM of tests/data/afxdlg/afxdlg.rc): members into
// the controls and back for every kind of routine, refused values and where the focus goes, the form's
// initialisation data, and the controls' notifications held back while the exchange runs.
#include "afxdlg_fixture.h"
#include "support/CommaLocale.h"

#include <afx/CDialog.h>
#include <afx/afxdd.h>

#include <platform/ctlbutton.h>
#include <platform/ctlcombobox.h>
#include <platform/ctledit.h>
#include <platform/ctllistbox.h>

#include <clocale>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Exercises UpdateData and the DDX and DDV routines on a real form whose exchange is swapped by
// each test. A test stores its routines in the form's exchange function; UpdateData then runs them
// through DoDataExchange, with FALSE to fill the controls and TRUE to read them back. A refused
// value ends the run and prompts, so a test that expects one queues an answer to the message box
// first. The prompts are gathered in the app object, which is cleared before they are counted. The
// stored functions capture locals by reference and must not run after those are gone.
std::wstring W(const CString& s)
{
    return std::wstring(s.View());
}

// A form whose exchange each test writes itself.
class CFormDlg : public CDialog
{
public:
    CFormDlg() : CDialog(IDD_FORM) {}
    // Used for both directions. While it is empty an exchange does nothing.
    std::function<void(CDataExchange*)> exchange;
    int textChanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The form is created before a test has set its routines, and calling an empty
        // std::function would throw.
        if (exchange)
            exchange(pDX);
    }
    // Counts the edit's EN_CHANGE notifications that get through to the form.
    afx_msg void OnTextChange() { ++textChanges; }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CFormDlg, CDialog)
    ON_EN_CHANGE(IDC_TEXT, OnTextChange)
END_MESSAGE_MAP()
// clang-format on

class DataExchangeTest : public FrameworkDialogTest
{
protected:
    void SetUp() override
    {
        FrameworkDialogTest::SetUp();
        ASSERT_TRUE(form.Create(IDD_FORM, &mainWnd));
        form.ShowWindow(SW_SHOW);
        // The form has to be active for focus to move among its controls, which several tests
        // check.
        form.SetActiveWindow();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        form.DestroyWindow();
        FrameworkDialogTest::TearDown();
    }
    HWND Item(int id) { return ::GetDlgItem(form.m_hWnd, id); }
    std::wstring ItemText(int id) { return TextOf(Item(id)); }
    void SetItemText(int id, const wchar_t* text) { ::SetWindowText(Item(id), text); }
    // Reads the controls into one member; a refusal's prompt is answered when one is expected.
    template <class T> std::optional<T> Read(int id, const wchar_t* text, bool refusal)
    {
        SetItemText(id, text);
        // The zero is just a starting value. After a refusal the caller gets nullopt, so it cannot
        // be mistaken for a number read.
        T value{};
        form.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, id, value); };
        app.prompts.clear();
        // An answer is queued only when a prompt is expected, as an unused one would be left for a
        // later message box.
        if (refusal)
            AnswerNextMessageBox(IDOK);
        const bool ok = form.UpdateData(TRUE) != FALSE;
        // The function refers to the local value, so it must be dropped before this returns.
        form.exchange = nullptr;
        return ok ? std::optional<T>(value) : std::nullopt;
    }
    template <class T> std::wstring Write(int id, T value)
    {
        // Captures the parameter by reference, which is why the function is cleared again before
        // returning.
        form.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, id, value); };
        EXPECT_TRUE(form.UpdateData(FALSE));
        form.exchange = nullptr;
        return ItemText(id);
    }

    CFormDlg form;
};

TEST_F(DataExchangeTest, TextAndNumbersGoIntoTheControlsInTheCLocale)
{
    struct Case
    {
        // A function rather than a finished text, so that the same row can be written again under
        // another locale.
        std::function<std::wstring()> write;
        // Doubles are shown with up to 15 significant digits and floats with 6, so a third becomes
        // 0.333333 and 0.1f shows no rounding tail.
        const wchar_t* shown;
    } cases[] = {
        {[&] { return Write(IDC_TEXT, CString(L"Ada Lovelace")); }, L"Ada Lovelace"},
        {[&] { return Write(IDC_TEXT, -5); }, L"-5"},
        {[&] { return Write(IDC_TEXT, 4000000000u); }, L"4000000000"},
        {[&] { return Write(IDC_TEXT, 1234567890123L); }, L"1234567890123"},
        {[&] { return Write(IDC_TEXT, 0.1); }, L"0.1"},
        {[&] { return Write(IDC_TEXT, 2.5e20); }, L"2.5e+20"},
        {[&] { return Write(IDC_TEXT, 3.14159265358979); }, L"3.14159265358979"},
        {[&] { return Write(IDC_TEXT, 0.1f); }, L"0.1"},
        {[&] { return Write(IDC_TEXT, 1.0f / 3.0f); }, L"0.333333"},
    };
    // Once in the C locale, and again under a decimal comma when the machine has one.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (bool comma : {false, true}) {
        // Without such a locale on the machine the second round is skipped and the first still
        // counts.
        if (comma && !SelectCommaLocale())
            break;
        for (const Case& c : cases)
            EXPECT_EQ(c.write(), c.shown) << (comma ? "under a decimal comma" : "in the C locale");
    }
    // Puts back the name saved as a string of its own, since the buffer setlocale returns may be
    // overwritten by later calls.
    std::setlocale(LC_ALL, saved.c_str());
}

// One table covers five number types. A refused row must give no value and exactly one prompt, an
// accepted row no prompt at all.
TEST_F(DataExchangeTest, NumbersAreReadWithinTheirTypeOrRefusedWithTheirPrompt)
{
    const wchar_t* integerPrompt = L"Type a whole number."; // the program's wording
    const wchar_t* realPrompt = L"Please enter a number.";  // the framework's, which the program keeps
    struct Case
    {
        const wchar_t* text;
        // Results are widened to double so that the types share a table; the integers used here
        // are small enough to be held exactly.
        std::function<std::optional<double>(const wchar_t*, bool)> read;
        std::optional<double> value; // nullopt: refused
        const wchar_t* prompt;
    };
    auto asInt = [&](const wchar_t* t, bool r) -> std::optional<double> {
        auto v = Read<int>(IDC_NUMBER, t, r);
        return v ? std::optional<double>(*v) : std::nullopt;
    };
    auto asUInt = [&](const wchar_t* t, bool r) -> std::optional<double> {
        auto v = Read<UINT>(IDC_NUMBER, t, r);
        return v ? std::optional<double>(*v) : std::nullopt;
    };
    // The row with -9000000000 needs a long of more than 32 bits.
    auto asLong = [&](const wchar_t* t, bool r) -> std::optional<double> {
        auto v = Read<long>(IDC_NUMBER, t, r);
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    auto asDouble = [&](const wchar_t* t, bool r) { return Read<double>(IDC_NUMBER, t, r); };
    auto asFloat = [&](const wchar_t* t, bool r) -> std::optional<double> {
        auto v = Read<float>(IDC_NUMBER, t, r);
        return v ? std::optional<double>(*v) : std::nullopt;
    };
    // The limits are tested from both sides: -2147483648 is the lowest int, while 2147483648 is
    // one too many. 1e39 is a valid double but beyond a float, and 1e999 is beyond both.
    // Surrounding spaces and a leading plus are accepted; an empty text is no number.
    const Case cases[] = {
        {L" 42 ", asInt, 42, nullptr},
        {L"+7", asInt, 7, nullptr},
        {L"-2147483648", asInt, -2147483648.0, nullptr},
        {L"2147483648", asInt, std::nullopt, integerPrompt},
        {L"4.5", asInt, std::nullopt, integerPrompt},
        {L"", asInt, std::nullopt, integerPrompt},
        {L"+-3", asInt, std::nullopt, integerPrompt},
        {L"4294967295", asUInt, 4294967295.0, nullptr},
        {L"-1", asUInt, std::nullopt, integerPrompt},
        {L"-9000000000", asLong, -9000000000.0, nullptr},
        {L"1.5e3", asDouble, 1500, nullptr},
        {L".5", asDouble, 0.5, nullptr},
        {L"-0.25", asDouble, -0.25, nullptr},
        {L"1,5", asDouble, std::nullopt, realPrompt},
        {L"inf", asDouble, std::nullopt, realPrompt},
        {L"1e999", asDouble, std::nullopt, realPrompt},
        {L"0x10", asDouble, std::nullopt, realPrompt},
        {L"3.5", asFloat, 3.5, nullptr},
        {L"1e39", asFloat, std::nullopt, realPrompt},
    };
    for (const Case& c : cases) {
        // A row that names a prompt also tells the reader to queue an answer for it.
        std::optional<double> got = c.read(c.text, c.prompt != nullptr);
        // Narrows character by character for the failure message, which works because the texts
        // are plain ASCII.
        const std::string text(c.text, c.text + std::wcslen(c.text));
        EXPECT_EQ(got, c.value) << "reading \"" << text << "\"";
        // Has to be an ASSERT, since the next check reads the first prompt.
        ASSERT_EQ(app.prompts.size(), c.prompt ? 1u : 0u) << text;
        if (c.prompt) {
            EXPECT_EQ(app.prompts[0].text, c.prompt) << text;
        }
    }
}

TEST_F(DataExchangeTest, AFailureStopsTheRunAndReturnsTheFocusToTheControlWithItsTextSelected)
{
    SetItemText(IDC_TEXT, L"kept");
    SetItemText(IDC_NUMBER, L"twelve");
    ::SetFocus(Item(IDC_OTHER));
    // The starting values differ from what the controls hold, so it shows which members were
    // written.
    CString text = L"before";
    int number = 5;
    int check = 7;
    // The order matters: one routine before the failing one and one after it.
    form.exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_TEXT, text);
        DDX_Text(pDX, IDC_NUMBER, number);
        DDX_Check(pDX, IDC_CHECK, check);
    };
    AnswerNextMessageBox(IDOK);
    EXPECT_FALSE(form.UpdateData(TRUE));
    EXPECT_EQ(W(text), L"kept") << "what came before the failure was read";
    EXPECT_EQ(number, 5) << "the refused member keeps its value";
    EXPECT_EQ(check, 7) << "and the routines after it did nothing";
    EXPECT_EQ(::GetFocus(), Item(IDC_NUMBER));
    // EM_GETSEL packs the start into the low word and the end into the high one. "twelve" has six
    // characters, so 0 and 6 mean the whole text.
    EXPECT_EQ(static_cast<DWORD>(SendMessage(Item(IDC_NUMBER), EM_GETSEL, 0, 0)),
              static_cast<DWORD>(MAKELONG(0, 6)));

    // Failing while the controls are filled has nothing the user typed to go back to.
    ::SetFocus(Item(IDC_OTHER));
    form.exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_NUMBER, number);
        // Ends the run at once, so the routine after it never touches its control.
        pDX->Fail();
        DDX_Text(pDX, IDC_TEXT, text);
    };
    // Set after the function was stored, but still seen by it, because the capture is by
    // reference.
    text = L"not written";
    EXPECT_FALSE(form.UpdateData(FALSE));
    EXPECT_EQ(ItemText(IDC_TEXT), L"kept");
    // The focus stays where it was put, unlike after a failure while reading.
    EXPECT_EQ(::GetFocus(), Item(IDC_OTHER));

    // A routine for a control the form does not have is a failure too.
    form.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 4242, text); };
    EXPECT_FALSE(form.UpdateData(FALSE));
}

TEST_F(DataExchangeTest, ChecksAndRadioButtons)
{
    int check = 0;
    int radio = 0;
    form.exchange = [&](CDataExchange* pDX) {
        DDX_Check(pDX, IDC_CHECK, check);
        // Names the first button of the group. The value is the position of the checked button
        // within the group, or -1 for none.
        DDX_Radio(pDX, IDC_SMALL, radio);
    };
    struct Case
    {
        int check, radio;
        // The state each button should have once the controls are filled: radio value 2 checks the
        // large one only.
        UINT small, medium, large;
    } cases[] = {
        {BST_CHECKED, 0, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
        {BST_INDETERMINATE, 2, BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED},
        {BST_UNCHECKED, 1, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}, // the static between is no button
        {BST_UNCHECKED, -1, BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        check = c.check;
        radio = c.radio;
        ASSERT_TRUE(form.UpdateData(FALSE));
        EXPECT_EQ(form.IsDlgButtonChecked(IDC_CHECK), static_cast<UINT>(c.check));
        EXPECT_EQ(form.IsDlgButtonChecked(IDC_SMALL), c.small) << c.radio;
        EXPECT_EQ(form.IsDlgButtonChecked(IDC_MEDIUM), c.medium) << c.radio;
        EXPECT_EQ(form.IsDlgButtonChecked(IDC_LARGE), c.large) << c.radio;
        // 99 is a value neither control can give, so finding the row's numbers again proves that
        // both were read.
        check = 99;
        radio = 99;
        ASSERT_TRUE(form.UpdateData(TRUE));
        EXPECT_EQ(check, c.check);
        EXPECT_EQ(radio, c.radio);
    }
    // The user's click is what comes back.
    SendMessage(Item(IDC_LARGE), BM_CLICK, 0, 0);
    // The last row left the box unchecked and no radio button chosen, so one click on each gives
    // the checked state and index 2.
    SendMessage(Item(IDC_CHECK), BM_CLICK, 0, 0);
    ASSERT_TRUE(form.UpdateData(TRUE));
    EXPECT_EQ(radio, 2);
    EXPECT_EQ(check, BST_CHECKED);
}

TEST_F(DataExchangeTest, TheFormsInitialisationDataFillsItsListsForTheExchange)
{
    // Takes the three message numbers as arguments, because list boxes and combo boxes use
    // different ones for the same questions.
    auto items = [&](int id, UINT countMsg, UINT lenMsg, UINT textMsg) {
        std::vector<std::wstring> list;
        int n = static_cast<int>(SendMessage(Item(id), countMsg, 0, 0));
        for (int i = 0; i < n; ++i) {
            // One more than the reported length, for the terminator that the control writes too.
            std::wstring s(static_cast<size_t>(SendMessage(Item(id), lenMsg, i, 0)) + 1, L'\0');
            SendMessage(Item(id), textMsg, i, reinterpret_cast<LPARAM>(s.data()));
            // Going through c_str() cuts the string at its terminator; pushing s itself would keep
            // the extra null and fail the comparison.
            list.push_back(s.c_str());
        }
        return list;
    };
    EXPECT_EQ(items(IDC_DROPLIST, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT),
              (std::vector<std::wstring>{L"Red", L"Green", L"Amber"}));
    EXPECT_EQ(items(IDC_LIST, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT),
              (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    EXPECT_EQ(SendMessage(Item(IDC_COMBO), CB_GETCOUNT, 0, 0), 0) << "no data for the other combo box";
}

TEST_F(DataExchangeTest, ListAndComboBoxesByIndexAndByText)
{
    // The low two bits of the style hold the combo box's kind, and CBS_DROPDOWN is one value of
    // that field rather than a flag.
    ASSERT_EQ(GetWindowLongPtr(Item(IDC_COMBO), GWL_STYLE) & 0x3, CBS_DROPDOWN)
        << "a COMBOBOX statement's own kind replaces the simple one of its default style";
    for (const wchar_t* s : {L"Apple", L"Apricot", L"Banana"})
        SendMessage(Item(IDC_COMBO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    struct Case
    {
        const char* what;
        std::function<void(CDataExchange*, CString&)> exchange;
        // The text given to the routine, often just the start of an item.
        const wchar_t* written;
        int selectionAfter; // of the control exchanged
        // What reading returns afterwards. A match gives the item's full text: "Tw" comes back as
        // "Two".
        const wchar_t* readBack;
    } cases[] = {
        {"a list box item by prefix", [](CDataExchange* p, CString& v) { DDX_LBString(p, IDC_LIST, v); },
         L"Tw", 1, L"Two"},
        {"a list box without a match selects none",
         [](CDataExchange* p, CString& v) { DDX_LBString(p, IDC_LIST, v); }, L"Four", -1, L""},
        {"a drop-down list item by prefix",
         [](CDataExchange* p, CString& v) { DDX_CBString(p, IDC_DROPLIST, v); }, L"am", 2, L"Amber"},
        {"a combo box item by prefix", [](CDataExchange* p, CString& v) { DDX_CBString(p, IDC_COMBO, v); },
         L"Apr", 1, L"Apricot"},
        {"a combo box without a match shows the text",
         [](CDataExchange* p, CString& v) { DDX_CBString(p, IDC_COMBO, v); }, L"Cherry", -1, L"Cherry"},
        {"an exact match only", [](CDataExchange* p, CString& v) { DDX_CBStringExact(p, IDC_COMBO, v); },
         L"banana", 2, L"Banana"},
        {"a prefix is no exact match",
         [](CDataExchange* p, CString& v) { DDX_CBStringExact(p, IDC_COMBO, v); }, L"Ap", -1, L"Ap"},
    };
    for (const Case& c : cases) {
        // All three selections are cleared, so that only the control exchanged in this round can
        // have one.
        SendMessage(Item(IDC_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessage(Item(IDC_DROPLIST), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessage(Item(IDC_COMBO), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        CString value = c.written;
        form.exchange = [&](CDataExchange* pDX) { c.exchange(pDX, value); };
        ASSERT_TRUE(form.UpdateData(FALSE)) << c.what;
        // A control without a selection counts -1. If one has item s selected, the sum is s - 1 -
        // 1 + 2 = s; if none has, it is -3 + 2 = -1. One number therefore serves whichever control
        // the row uses, and a stray selection elsewhere would upset it.
        int selection = static_cast<int>(SendMessage(Item(IDC_LIST), LB_GETCURSEL, 0, 0)) +
                        static_cast<int>(SendMessage(Item(IDC_DROPLIST), CB_GETCURSEL, 0, 0)) +
                        static_cast<int>(SendMessage(Item(IDC_COMBO), CB_GETCURSEL, 0, 0)) + 2;
        EXPECT_EQ(selection, c.selectionAfter) << c.what;
        // Replaced before reading, so the value compared must come from the control.
        value = L"overwritten";
        ASSERT_TRUE(form.UpdateData(TRUE)) << c.what;
        EXPECT_EQ(W(value), c.readBack) << c.what;
    }

    int listIndex = 2, dropIndex = 1;
    form.exchange = [&](CDataExchange* pDX) {
        DDX_LBIndex(pDX, IDC_LIST, listIndex);
        DDX_CBIndex(pDX, IDC_DROPLIST, dropIndex);
    };
    ASSERT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(SendMessage(Item(IDC_LIST), LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(Item(IDC_DROPLIST), CB_GETCURSEL, 0, 0), 1);
    SendMessage(Item(IDC_LIST), LB_SETCURSEL, 0, 0);
    // Leaves the drop-down list with no selection, which must be read back as index -1.
    SendMessage(Item(IDC_DROPLIST), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ASSERT_TRUE(form.UpdateData(TRUE));
    EXPECT_EQ(listIndex, 0);
    EXPECT_EQ(dropIndex, -1);
}

TEST_F(DataExchangeTest, ValidationRefusesValuesOutsideTheirLimitsWithTheLimitsInThePrompt)
{
    // The limits themselves are allowed: 10 passes for -5 to 10, 3 passes for 3 to 3, and five
    // characters pass for a maximum of 5.
    struct Case
    {
        const char* what;
        // The value to check is written into the call, so the result does not depend on the text
        // in the control.
        std::function<void(CDataExchange*)> validate;
        const wchar_t* prompt; // null: accepted
    } cases[] = {
        {"int inside", [](CDataExchange* p) { DDV_MinMaxInt(p, 10, -5, 10); }, nullptr},
        {"int above", [](CDataExchange* p) { DDV_MinMaxInt(p, 11, -5, 10); },
         L"Choose a number from -5 to 10."},
        {"UINT below", [](CDataExchange* p) { DDV_MinMaxUInt(p, 1, 2, 4000000000u); },
         L"Choose a number from 2 to 4000000000."},
        {"long above", [](CDataExchange* p) { DDV_MinMaxLong(p, 9000000000L, 0, 8000000000L); },
         L"Choose a number from 0 to 8000000000."},
        {"DWORD inside", [](CDataExchange* p) { DDV_MinMaxDWord(p, 3, 3, 3); }, nullptr},
        {"double above", [](CDataExchange* p) { DDV_MinMaxDouble(p, 2.6, 0.5, 2.5); },
         L"Please enter a number between 0.5 and 2.5."},
        {"float below", [](CDataExchange* p) { DDV_MinMaxFloat(p, -1.0f, 0.25f, 1.0f); },
         L"Please enter a number between 0.25 and 1."},
        {"text too long", [](CDataExchange* p) { DDV_MaxChars(p, CString(L"abcdef"), 5); },
         L"Please enter no more than 5 characters."},
        {"text at the limit", [](CDataExchange* p) { DDV_MaxChars(p, CString(L"abcde"), 5); }, nullptr},
    };
    for (const Case& c : cases) {
        app.prompts.clear();
        form.exchange = [&](CDataExchange* pDX) {
            CString unused;
            // A validation routine refers to the control exchanged just before it. This call makes
            // IDC_TEXT that control, and so the one that gets the focus on a refusal.
            DDX_Text(pDX, IDC_TEXT, unused);
            c.validate(pDX);
        };
        if (c.prompt)
            AnswerNextMessageBox(IDOK);
        BOOL ok = form.UpdateData(TRUE);
        EXPECT_EQ(ok != FALSE, c.prompt == nullptr) << c.what;
        ASSERT_EQ(app.prompts.size(), c.prompt ? 1u : 0u) << c.what;
        if (c.prompt) {
            EXPECT_EQ(app.prompts[0].text, c.prompt) << c.what;
            EXPECT_EQ(::GetFocus(), Item(IDC_TEXT)) << c.what;
        }
        // Filling the controls never validates.
        EXPECT_TRUE(form.UpdateData(FALSE)) << c.what;
    }
}

TEST_F(DataExchangeTest, MaxCharsLimitsTheControlWhenItIsFilled)
{
    CString text = L"abc";
    // Each limit belongs to the exchange right above it: 7 to the edit, 4 to the combo box.
    form.exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_TEXT, text);
        DDV_MaxChars(pDX, text, 7);
        DDX_CBString(pDX, IDC_COMBO, text);
        DDV_MaxChars(pDX, text, 4);
    };
    ASSERT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(SendMessage(Item(IDC_TEXT), EM_GETLIMITTEXT, 0, 0), 7);
    // The exchange put "abc" there, which would leave room for a single typed character.
    SendMessage(Item(IDC_COMBO), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ::SetFocus(Item(IDC_COMBO));
    // The limit holds for typing and not for text set by message, so real key input is needed.
    TypeText(L"abcdefgh");
    PumpUntilIdle();
    EXPECT_EQ(ItemText(IDC_COMBO), L"abcd") << "the combo box's edit takes 4 characters";
}

TEST_F(DataExchangeTest, ControlsAreSubclassedIntoTheirObjectsOnce)
{
    CWnd edit, again;
    // Attaches the object to the control whichever way the exchange runs, so the second UpdateData
    // meets a control that is already attached.
    form.exchange = [&](CDataExchange* pDX) { DDX_Control(pDX, IDC_TEXT, edit); };
    ASSERT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(edit.m_hWnd, Item(IDC_TEXT));
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(IDC_TEXT)), &edit);
    ASSERT_TRUE(form.UpdateData(TRUE)) << "a second exchange leaves it as it is";
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(IDC_TEXT)), &edit);

    form.exchange = [&](CDataExchange* pDX) { DDX_Control(pDX, IDC_TEXT, again); };
    EXPECT_FALSE(form.UpdateData(FALSE)) << "a control that already has an object";
    // The refused object must be left without a window, not half attached.
    EXPECT_EQ(again.m_hWnd, nullptr);
    // The object is a local and is gone before the form's window is, so the control must be
    // released here.
    edit.UnsubclassWindow();
}

TEST_F(DataExchangeTest, TheControlsNotificationsAreHeldBackWhileTheExchangeFillsThem)
{
    CString text = L"filled by the exchange";
    form.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_TEXT, text); };
    ASSERT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(ItemText(IDC_TEXT), L"filled by the exchange");
    // The text did change, so a count of 0 means that the notification was kept from the form.
    EXPECT_EQ(form.textChanges, 0);
    SetItemText(IDC_TEXT, L"changed outside it");
    EXPECT_EQ(form.textChanges, 1);
    ASSERT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(ItemText(IDC_TEXT), L"filled by the exchange");
    // The 1 is from the change made outside. The exchange that replaced that text again added
    // nothing.
    EXPECT_EQ(form.textChanges, 1);
}

TEST_F(DataExchangeTest, AnyWindowExchangesWithItsChildren)
{
    // A plain window with an edit: the focus goes back to it without a dialog manager.
    class CPanel : public CWnd
    {
    public:
        int value = 0;
        // The number 10 is the id the edit is created with below.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, value); }
    } panel;
    ASSERT_TRUE(panel.CreateEx(0, nullptr, L"Panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                               nullptr, nullptr));
    // For a child window the menu argument carries its id.
    HWND edit = CreateWindowEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 100, 20,
                               panel.m_hWnd, reinterpret_cast<HMENU>(10), nullptr, nullptr);
    panel.value = 12;
    ASSERT_TRUE(panel.UpdateData(FALSE));
    EXPECT_EQ(TextOf(edit), L"12");
    SetWindowText(edit, L"twelve");
    panel.SetActiveWindow();
    // The focus starts on the panel itself, so finding it on the edit later shows that the failure
    // moved it.
    panel.SetFocus();
    AnswerNextMessageBox(IDOK);
    EXPECT_FALSE(panel.UpdateData(TRUE));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)), static_cast<DWORD>(MAKELONG(0, 6)));
    panel.DestroyWindow();
}

} // namespace
