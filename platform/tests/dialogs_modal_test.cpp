// Dialogs from compiled templates (tests/data/dialogs/dialogs.rc): modal ones answered by script, the
// dialog manager's keys, the item calls; message boxes answered by script.
#include "data/dialogs/dialog_ids.h"
#include "support/WindowFixture.h"

#include <platform/controls.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/sysmetrics.h>

#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// What the dialog procedure saw.
struct Seen
{
    HWND dialog = nullptr;
    // The control the dialog manager proposes for the focus, taken from the wParam of
    // WM_INITDIALOG; the first test compares it with the control that has the focus once the
    // dialog runs.
    HWND initFocusParam = nullptr;
    // NameProc returns this from WM_INITDIALOG. TRUE leaves the focus to the dialog manager; FALSE
    // makes NameProc put it on the OK button first.
    INT_PTR initResult = TRUE;
    std::wstring nameAtOk;
    // Overwritten at every clicked command, so after a run it tells where the focus was at the
    // last one.
    int focusIdAtCommand = 0;
    std::vector<int> commands;
    // Stays true when no owner is set, so false can come only from an owner that was already
    // disabled when WM_INITDIALOG arrived.
    bool ownerEnabledInside = true;
    HWND owner = nullptr;
};
// A dialog procedure is a plain function and cannot see the fixture, so it writes through this
// pointer. SetUp points it at the fixture's record and TearDown clears it. NameProc uses it
// without a null check, so its dialogs must start and be answered between the two.
Seen* g_seen = nullptr;

// Notes the state at start-up, logs the clicked commands, and ends the dialog on OK or Cancel with
// the button's id as the result, so that a test can compare the return value with the log.
INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        g_seen->dialog = dialog;
        g_seen->initFocusParam = reinterpret_cast<HWND>(wParam);
        g_seen->ownerEnabledInside = g_seen->owner ? IsWindowEnabled(g_seen->owner) != 0 : true;
        // Returning FALSE says the procedure placed the focus itself.
        if (!g_seen->initResult)
            SetFocus(GetDlgItem(dialog, IDOK));
        return g_seen->initResult;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // BN_CLICKED is zero, and so is the high word of the Cancel command that Escape produces,
        // so both pass. An edit notification such as EN_CHANGE has a non-zero code and stays out
        // of the log.
        if (HIWORD(wParam) != BN_CLICKED) // the edit control's notifications
            return FALSE;
        g_seen->commands.push_back(id);
        g_seen->focusIdAtCommand = GetDlgCtrlID(GetFocus());
        if (id == IDOK || id == IDCANCEL) {
            wchar_t name[64] = {};
            // The text is copied now because a modal dialog's controls are gone once
            // DialogBoxParam has returned.
            GetDlgItemText(dialog, IDC_NAME, name, 64);
            g_seen->nameAtOk = name;
            EndDialog(dialog, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The clicked control's id becomes the dialog's result, so a test learns from the return value
// alone which button a key reached.
INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = MakeTopLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {40, 40, 640, 480});
        SetActiveWindow(owner);
        PumpUntilIdle();
        seen.owner = owner;
        g_seen = &seen;
    }
    void TearDown() override
    {
        // A script is used up by a modal loop. One left over means that an expected dialog never
        // ran its loop, which the test's other checks might not show.
        EXPECT_FALSE(ScriptsPending()) << "a script waited for a loop that never came";
        g_seen = nullptr;
        WindowTest::TearDown();
    }
    std::wstring ClassOf(HWND w)
    {
        wchar_t name[32] = {};
        GetClassName(w, name, 32);
        return name;
    }

    HWND owner = nullptr;
    Seen seen;
};

TEST_F(DialogTest, AModalDialogMadeFromItsTemplateIsAnsweredByScript)
{
    // Filled in while the dialog runs, as its windows can no longer be asked after DialogBoxParam
    // returns.
    struct
    {
        HWND focus = nullptr;
        int focusId = 0;
        bool ownerEnabled = true;
        std::wstring editClass, radioClass, labelClass;
        HFONT dialogFont = nullptr, editFont = nullptr;
        RECT okRect{}, okMapped{};
    } during;
    AnswerNextDialog([&](HWND dlg) {
        during.focus = GetFocus();
        during.focusId = GetDlgCtrlID(GetFocus());
        during.ownerEnabled = IsWindowEnabled(owner) != 0;
        during.editClass = ClassOf(GetDlgItem(dlg, IDC_NAME));
        during.radioClass = ClassOf(GetDlgItem(dlg, IDC_SMALL));
        during.labelClass = ClassOf(GetDlgItem(dlg, IDC_NAME_LABEL));
        during.dialogFont = reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
        during.editFont = reinterpret_cast<HFONT>(SendDlgItemMessage(dlg, IDC_NAME, WM_GETFONT, 0, 0));
        GetClientRect(GetDlgItem(dlg, IDOK), &during.okRect);
        // The OK button is expected to measure 50 by 14 dialog units. MapDialogRect turns these
        // into pixels by the dialog's own font, so the comparison below needs no fixed pixel size.
        during.okMapped = RECT{0, 0, 50, 14};
        MapDialogRect(dlg, &during.okMapped);
        // The name field has the focus at first, so the text goes there. Tab then moves to a radio
        // button, which is no push button, so Enter falls to the default OK button and not to the
        // focused control.
        TypeText(L"Ada");
        KeyPress(VK_TAB);
        KeyPress(VK_RETURN, L"\r");
    });
    // This call blocks: it creates the dialog, runs the script inside its loop and returns the
    // value given to EndDialog, so the checks below see the finished state.
    INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0);
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(seen.dialog, nullptr);
    EXPECT_FALSE(IsWindow(seen.dialog)) << "the modal dialog goes when its loop ends";
    EXPECT_EQ(during.editClass, L"Edit");
    EXPECT_EQ(during.radioClass, L"Button");
    EXPECT_EQ(during.labelClass, L"Static");
    EXPECT_NE(during.dialogFont, nullptr);
    EXPECT_EQ(during.editFont, during.dialogFont) << "every control gets the dialog's font";
    EXPECT_EQ(during.okRect.right, during.okMapped.right - during.okMapped.left);
    EXPECT_EQ(during.okRect.bottom, during.okMapped.bottom - during.okMapped.top);
    EXPECT_FALSE(during.ownerEnabled) << "the owner is disabled while the dialog runs";
    EXPECT_FALSE(seen.ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "and enabled again afterwards";
    EXPECT_EQ(seen.initFocusParam, during.focus);
    EXPECT_EQ(during.focusId, IDC_NAME) << "the focus starts on the first tab stop";
    EXPECT_EQ(seen.nameAtOk, L"Ada");
    EXPECT_EQ(seen.focusIdAtCommand, IDC_SMALL) << "Tab moved on to the radio buttons";
    EXPECT_EQ(seen.commands, (std::vector<int>{IDOK})) << "Enter pressed the default button";
}

TEST_F(DialogTest, EscapeGivesCancelAndAnUnansweredScriptEndsTheDialog)
{
    AnswerNextDialog([](HWND) { KeyPress(VK_ESCAPE); });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0), IDCANCEL);
    EXPECT_EQ(seen.commands, (std::vector<int>{IDCANCEL}));
    // An empty script gives no answer, and the call then returns -1 instead of waiting on. A
    // missing template gives -1 too, but no loop ever starts, so no script is set for that call;
    // TearDown would find it still pending.
    AnswerNextDialog([](HWND) {});
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(9999), owner, NameProc, 0), -1) << "no such template";
}

TEST_F(DialogTest, AWaitingModalDialogTellsItsOwnerItIsIdle)
{
    HWND idleDialog = nullptr;
    // With no script set and nothing left in the queue, the modal loop sends WM_ENTERIDLE to the
    // owner, with the dialog's handle in lParam. The handler ends the dialog with 7, a value
    // NameProc never passes to EndDialog, so the result shows that the end came from here.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_ENTERIDLE && wp == MSGF_DIALOGBOX) {
            idleDialog = reinterpret_cast<HWND>(lp);
            EndDialog(idleDialog, 7);
            return 0;
        }
        return std::nullopt;
    });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0), 7);
    // The handler refers to the local idleDialog, so it is taken off before the test returns,
    // while the owner still exists.
    seq().SetHandler(owner, nullptr);
    EXPECT_EQ(idleDialog, seen.dialog);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, TheOlderTemplateLayoutAndAFocusedPushButtonAsTheDefault)
{
    struct Case
    {
        std::vector<std::pair<UINT, const wchar_t*>> keys;
        INT_PTR result;
    } cases[] = {{{{VK_RETURN, L"\r"}}, IDYES},               // the focused push button is the default
                 {{{VK_TAB, L""}, {VK_RETURN, L"\r"}}, IDNO}, // and the default follows the focus
                 {{{'N', L"n"}}, IDNO},                       // a mnemonic clicks its button
                 {{{VK_SPACE, L" "}}, IDYES}};                // the button itself takes Space
    for (const Case& c : cases) {
        // The template's position in dialog units, mapped to pixels inside the script while the
        // dialog exists. With base units of 8 by 16 pixels, for example, 20 and 10 become 20 * 8 /
        // 4 = 40 and 10 * 16 / 8 = 20.
        RECT dialogRect{}, units{20, 10, 0, 0};
        POINT origin{0, 0};
        AnswerNextDialog([&](HWND dlg) {
            GetWindowRect(dlg, &dialogRect);
            MapDialogRect(dlg, &units);
            ClientToScreen(owner, &origin);
            for (const auto& k : c.keys)
                KeyPress(k.first, k.second);
        });
        EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_CHOICE), owner, ChoiceProc, 0), c.result);
        // Just the top left corner is compared, so the size of 10 by 10 is arbitrary.
        // AdjustWindowRectEx moves that corner out by the frame and caption, which turns the
        // client position into the window position that GetWindowRect reports.
        RECT client{units.left, units.top, units.left + 10, units.top + 10};
        AdjustWindowRectEx(&client, WS_POPUP | WS_CAPTION, FALSE, 0);
        // The dialog's client area starts at its template position from the owner's client area.
        EXPECT_EQ(dialogRect.left, origin.x + client.left);
        EXPECT_EQ(dialogRect.top, origin.y + client.top);
    }
}

// EndDialog is called here before the modal loop has begun, so the start-up must notice the end,
// keep the 42 and skip showing the window. A WM_SHOWWINDOW with a non-zero wParam would log -1,
// which no button has as its id.
INT_PTR CALLBACK EndAtOnceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, 42);
        return TRUE;
    }
    if (message == WM_SHOWWINDOW && wParam)
        g_seen->commands.push_back(-1); // shown
    return FALSE;
}

TEST_F(DialogTest, ADialogEndedWhileItStartsIsNeverShown)
{
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_CHOICE), owner, EndAtOnceProc, 0), 42);
    EXPECT_TRUE(seen.commands.empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, TabStopsAndGroupsGiveTheNavigationOrder)
{
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0);
    ASSERT_NE(dlg, nullptr);
    auto id = [](HWND w) { return GetDlgCtrlID(w); };
    std::vector<int> forward, backward;
    HWND at = GetDlgItem(dlg, IDC_NAME);
    // Five steps from the name field lead back to it, so the wrap from the last tab stop to the
    // first is covered as well.
    for (int i = 0; i < 5; ++i)
        forward.push_back(id(at = GetNextDlgTabItem(dlg, at, FALSE)));
    // IDC_LARGE is not in the list: Tab enters the radio group at one control, and the arrows
    // reach the other.
    EXPECT_EQ(forward, (std::vector<int>{IDC_SMALL, IDC_SHOUT, IDOK, IDCANCEL, IDC_NAME}));
    at = GetDlgItem(dlg, IDC_NAME);
    for (int i = 0; i < 2; ++i)
        backward.push_back(id(at = GetNextDlgTabItem(dlg, at, TRUE)));
    EXPECT_EQ(backward, (std::vector<int>{IDCANCEL, IDOK}));
    // Arrows stay within the group that starts at the WS_GROUP control.
    EXPECT_EQ(id(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, IDC_SMALL), FALSE)), IDC_LARGE);
    // The group has two members and wraps, so the next one after IDC_LARGE is IDC_SMALL, and the
    // one before IDC_SMALL is IDC_LARGE.
    EXPECT_EQ(id(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, IDC_LARGE), FALSE)), IDC_SMALL);
    EXPECT_EQ(id(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, IDC_SMALL), TRUE)), IDC_LARGE);
    // A disabled control is skipped.
    EnableWindow(GetDlgItem(dlg, IDC_SHOUT), FALSE);
    EXPECT_EQ(id(GetNextDlgTabItem(dlg, GetDlgItem(dlg, IDC_SMALL), FALSE)), IDOK);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, TheDialogManagerHandlesKeysDefaultButtonAndMnemonics)
{
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0);
    ASSERT_NE(dlg, nullptr);
    // The answer packs two words: the default button's id in the low one and the DC_HASDEFID mark
    // in the high one.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    // Hands a message straight to IsDialogMessage, with no queue or loop between. It is addressed
    // to the focused control, or to the dialog when nothing has the focus, and the result says
    // whether the dialog manager took it.
    auto key = [&](UINT message, WPARAM wParam) {
        MSG msg{GetFocus() ? GetFocus() : dlg, message, wParam, 0, 0, {0, 0}};
        return IsDialogMessage(dlg, &msg);
    };
    SetFocus(GetDlgItem(dlg, IDC_SMALL));
    EXPECT_TRUE(key(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_LARGE);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_LARGE), static_cast<UINT>(BST_CHECKED))
        << "arrows check automatic radio buttons";

    // The default id moves; Enter follows it.
    SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_TRUE(key(WM_KEYDOWN, VK_RETURN));
    // The focus is on a radio button, so Enter goes to the new default. NameProc also calls
    // EndDialog here, but this dialog has no modal loop to leave, and its window serves the steps
    // below until DestroyWindow.
    EXPECT_EQ(seen.commands.back(), IDCANCEL);

    // A label's mnemonic gives the focus to the control after it; a button's clicks it.
    EXPECT_TRUE(key(WM_SYSCHAR, L'n'));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    EXPECT_TRUE(key(WM_SYSCHAR, L'h'));
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_SHOUT), static_cast<UINT>(BST_CHECKED));
    // Tab through WM_NEXTDLGCTL, back with Shift.
    SetFocus(GetDlgItem(dlg, IDOK));
    // With FALSE in lParam, wParam is a direction: zero for the next control, non-zero for the
    // previous one. With TRUE, as in the third call, wParam is the handle of the control that gets
    // the focus.
    SendMessage(dlg, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    SendMessage(dlg, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_NAME)), TRUE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    // Messages of other windows are not the dialog's.
    MSG other{owner, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(dlg, &other));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, InitDialogReturningFalseKeepsTheFocusWhereTheProcedurePutIt)
{
    // NameProc reads this during creation, so it must be set before CreateDialogParam.
    seen.initResult = FALSE;
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    PumpUntilIdle();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    // Deactivated and activated again, the dialog gives the focus back to the same control.
    SetActiveWindow(owner);
    SetActiveWindow(dlg);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    DestroyWindow(dlg);
}

// The name field of IDD_NAME starts with a default value; its messages of selection and focus are
// recorded, named "name".
WNDPROC g_editProc = nullptr;
// Sits in front of the edit control's own procedure. It records first and passes on afterwards, so
// the record keeps the order of arrival; everything is handed to g_editProc, without which the
// control would neither take text nor select it.
LRESULT CALLBACK RecordingEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EM_SETSEL || message == WM_SETFOCUS)
        msgseq::MessageSequence::Get().Record(hwnd, message, wParam, lParam);
    return CallWindowProc(g_editProc, hwnd, message, wParam, lParam);
}

// When set, WM_INITDIALOG puts the focus on the name field itself and returns FALSE.
bool g_focusNameItself = false;

INT_PTR CALLBACK DefaultValueProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        HWND name = GetDlgItem(dialog, IDC_NAME);
        SetWindowText(name, L"10");
        // The text is set before the procedure is replaced and the recording starts, so messages
        // caused by SetWindowText do not appear in the record.
        g_editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingEditProc)));
        msgseq::MessageSequence::Get().Start();
        // Returning from here bypasses NameProc's WM_INITDIALOG, so seen.dialog and the other
        // start-up fields keep their defaults in this mode.
        if (g_focusNameItself) {
            SetFocus(name);
            return FALSE;
        }
    }
    return NameProc(dialog, message, wParam, lParam);
}

TEST_F(DialogTest, TheFirstFocusedEditHasItsTextSelectedSoTypingReplacesIt)
{
    // The field holds 10 when the script starts. Typing 3 leaves 3 if the whole text was selected,
    // and would leave both numbers mixed if it was not.
    AnswerNextDialog([](HWND) {
        TypeText(L"3");
        KeyPress(VK_RETURN, L"\r");
    });
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, DefaultValueProc, 0), IDOK);
    EXPECT_EQ(seen.nameAtOk, L"3");
    seq().Stop();
    // The name field's messages from WM_INITDIALOG on: selected before it has the focus.
    std::vector<msgseq::Recorded> named;
    for (const auto& r : seq().Messages())
        if (r.message == EM_SETSEL || r.message == WM_SETFOCUS)
            named.push_back(r);
    // Stops the test here if fewer than two were recorded, as the checks below index the first
    // two.
    ASSERT_GE(named.size(), 2u);
    EXPECT_EQ(named[0].message, static_cast<UINT>(EM_SETSEL));
    // A selection from 0 to -1 covers the whole text, however long it is.
    EXPECT_EQ(named[0].wParam, 0u);
    EXPECT_EQ(named[0].lParam, -1);
    EXPECT_EQ(named[1].message, static_cast<UINT>(WM_SETFOCUS));
}

TEST_F(DialogTest, AFocusTheProcedurePlacedLeavesTheTextUnselected)
{
    g_focusNameItself = true;
    AnswerNextDialog([](HWND) {
        TypeText(L"3");
        KeyPress(VK_RETURN, L"\r");
    });
    INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, DefaultValueProc, 0);
    // Reset before any check, because the flag is global and would change what DefaultValueProc
    // does in a later test.
    g_focusNameItself = false;
    EXPECT_EQ(result, IDOK);
    seq().Stop();
    EXPECT_EQ(seq().Count(EM_SETSEL), 0);
    EXPECT_EQ(seen.nameAtOk, L"310") << "typed at the caret, at the start after the text was set";
}

TEST_F(DialogTest, ItemNumbersAndTexts)
{
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_NAME), owner, NameProc, 0);
    ASSERT_NE(dlg, nullptr);
    // Blanks around the number are accepted, letters after it are not. The limits are those of 32
    // bits: 4294967295 is the largest unsigned value, and 2147483648 is one more than a signed
    // number can hold. A failure gives 0 and FALSE, so the flag alone tells it from a real zero.
    struct Case
    {
        const wchar_t* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {{L"42", FALSE, 42, TRUE},
                 {L"  -17 ", TRUE, static_cast<UINT>(-17), TRUE},
                 {L"-17", FALSE, 0, FALSE},
                 {L"12ab", TRUE, 0, FALSE},
                 {L"", TRUE, 0, FALSE},
                 {L"4294967295", FALSE, 4294967295u, TRUE},
                 {L"4294967296", FALSE, 0, FALSE},
                 {L"2147483648", TRUE, 0, FALSE}};
    for (const Case& c : cases) {
        SetDlgItemText(dlg, IDC_NAME, c.text);
        // Neither TRUE nor FALSE, so the check fails if the call leaves the flag unwritten.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, IDC_NAME, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.translated) << c.text;
    }
    // The cast makes -5 into 4294967291; the TRUE at the end has it written as a signed number
    // again.
    SetDlgItemInt(dlg, IDC_NAME, static_cast<UINT>(-5), TRUE);
    wchar_t text[16];
    GetDlgItemText(dlg, IDC_NAME, text, 16);
    EXPECT_STREQ(text, L"-5");
    // No control has this id. The length is zero and the buffer is emptied, so the -5 read before
    // must be gone.
    EXPECT_EQ(GetDlgItemText(dlg, 4242, text, 16), 0u);
    EXPECT_STREQ(text, L"");
    DestroyWindow(dlg);
}

TEST_F(DialogTest, MessageBoxesAnswerWithTheirButtons)
{
    // Focus starts on the first button unless MB_DEFBUTTON2 or MB_DEFBUTTON3 moves it, so two Tabs
    // lead from Yes over No to Cancel. Escape needs a Cancel button, except that a box with OK
    // alone answers IDOK.
    struct Case
    {
        UINT type;
        std::vector<std::pair<UINT, const wchar_t*>> keys;
        int result;
    } cases[] = {
        {MB_OK, {{VK_RETURN, L"\r"}}, IDOK},
        {MB_OK, {{VK_ESCAPE, L""}}, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {{VK_ESCAPE, L""}}, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {{VK_RETURN, L"\r"}}, IDNO},
        {MB_YESNOCANCEL, {{VK_TAB, L""}, {VK_TAB, L""}, {VK_RETURN, L"\r"}}, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, {{'Y', L"y"}}, IDYES},
        {MB_YESNO, {{VK_ESCAPE, L""}}, 0}, // no way out but the buttons: the script runs dry
        {MB_RETRYCANCEL | MB_ICONERROR, {{'R', L"r"}}, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{VK_RETURN, L"\r"}}, IDIGNORE},
    };
    for (const Case& c : cases) {
        bool disabled = false;
        AnswerNextDialog([&](HWND) {
            disabled = !IsWindowEnabled(owner);
            for (const auto& k : c.keys)
                KeyPress(k.first, k.second);
        });
        EXPECT_EQ(MessageBox(owner, L"Save the changes to the puzzle before closing it?", L"Quiltra", c.type),
                  c.result)
            << std::hex << c.type;
        EXPECT_TRUE(disabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    AnswerNextMessageBox(IDNO);
    EXPECT_EQ(MessageBox(owner, L"Replace it?", L"Quiltra", MB_YESNO), IDNO);
    AnswerNextMessageBox(IDRETRY);
    EXPECT_EQ(MessageBox(owner, L"Replace it?", L"Quiltra", MB_YESNO), 0) << "not one of its buttons";
}

TEST_F(DialogTest, AMessageBoxWrapsLongTextAndShowsItsIcon)
{
    RECT shortBox{}, longBox{};
    COLORREF face = GetSysColor(COLOR_3DFACE);
    bool iconDrawn = false;
    // The one-line box gives the height that the long one is measured against.
    AnswerNextDialog([&](HWND box) {
        GetWindowRect(box, &shortBox);
        KeyPress(VK_RETURN, L"\r");
    });
    MessageBox(owner, L"Short.", L"Quiltra", MB_OK);
    std::wstring text;
    std::wstring shown;
    // Forty sentences of 34 characters with their trailing blanks make 1360 characters, far too
    // many for one line.
    for (int i = 0; i < 40; ++i)
        text += L"The expression cannot be matched. ";
    AnswerNextDialog([&](HWND box) {
        GetWindowRect(box, &longBox);
        shown = MessageBoxText(box);
        // Lets the box paint itself before its pixels are read.
        PumpUntilIdle();
        // Something other than the face colour where the icon sits.
        for (int y = 12; y < 44 && !iconDrawn; ++y)
            for (int x = 12; x < 44 && !iconDrawn; ++x)
                if (ReadClientPixel(box, x, y) != face)
                    iconDrawn = true;
        // Posted, not sent, so the box handles it in its own loop after the script has returned.
        // With OK as the single button, closing counts as IDOK.
        PostMessage(box, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(MessageBox(owner, text.c_str(), L"Quiltra", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_TRUE(iconDrawn);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(MessageBoxText(owner), L"") << "not a message box";
    EXPECT_LT(longBox.right - longBox.left, 600) << "long text wraps rather than widening the box";
    EXPECT_GT(longBox.bottom - longBox.top, (shortBox.bottom - shortBox.top) + 40);
}

} // namespace
