// Edit controls driven by messages, typed keys and the mouse: text and selection, notifications,
// limits, undo, the clipboard, lines, positions, scrolling and the styles that filter input.

#include "controls_fixture.h"

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/memory.h>

#include <cstring>

using namespace platform::testing;

namespace {

// Checks the behaviour of edit controls by driving them and comparing what the parent window and
// the caller can observe. A test makes an edit as a child of the fixture's parent window, acts on
// it, then reads back its text, its selection and the WM_COMMAND codes the parent recorded. Sent
// messages take effect before SendMessage returns, while typed keys and mouse input are followed
// by PumpUntilIdle before the result is read. Recording has to be restarted with Listen after the
// set-up, or the focus and text notifications of the set-up would be counted too.
class EditTest : public ControlTest
{
protected:
    // Uses the fixture's default id of 100, which is also the default of Codes(). The default
    // style matters: without ES_AUTOHSCROLL a single-line edit refuses text wider than itself.
    // Pumping after SetFocus gets the focus messages out of the way before a test starts to
    // listen.
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, LPCWSTR text = L"", RECT r = {10, 10, 210, 34})
    {
        HWND e = Make(WC_EDIT, text, style, r);
        SetFocus(e);
        PumpUntilIdle();
        return e;
    }
    // Passes pointers for both ends, so positions come back as full DWORDs; the packed return
    // value has only 16 bits for each.
    static std::pair<DWORD, DWORD> Sel(HWND e)
    {
        DWORD a = 0, b = 0;
        SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {a, b};
    }
};

TEST_F(EditTest, TypingInsertsAtTheCaretWithUpdateThenChange)
{
    HWND e = MakeEdit();
    Listen();
    TypeText(L"abc");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"abc");
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{3}, DWORD{3}));
    // Each typed character is a change of its own, so three characters give three pairs, with
    // EN_UPDATE ahead of EN_CHANGE in each.
    EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));

    KeyPress(VK_LEFT);
    // The caret went from 3 to 2, so Backspace takes the b at index 1 and leaves the caret at 1.
    KeyPress(VK_BACK, L"\b");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"ac");
    EXPECT_EQ(Sel(e).first, 1u);
}

TEST_F(EditTest, SetTextNotifiesResetsTheSelectionAndCannotBeUndone)
{
    HWND e = MakeEdit();
    // Typing first gives the edit something to undo and sets its modify flag, so the checks below
    // show that SetWindowText clears both.
    TypeText(L"x");
    PumpUntilIdle();
    Listen();
    SetWindowText(e, L"hello");
    EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(GetWindowTextLength(e), 5);
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{0}));
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, SetSelFollowsItsConventions)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"abcdef");
    struct Case
    {
        WPARAM start;
        LPARAM end;
        DWORD wantStart, wantEnd;
    };
    // The cases run in order on one edit and the last depends on the one before: {2, 100} is
    // clamped to 2..6 with the caret at 6, so a start of -1 collapses the selection to 6..6.
    const Case cases[] = {
        {0, -1, 0, 6},                     // all
        {4, 2, 2, 4},                      // reversed
        {2, 100, 2, 6},                    // clamped
        {static_cast<WPARAM>(-1), 0, 6, 6} // -1 removes the selection, the caret stays
    };
    for (const Case& c : cases) {
        SendMessage(e, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Sel(e), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
    }
    SendMessage(e, EM_SETSEL, 1, 3);
    // With null pointers the answer is only the return value: start in the low word, end in the
    // high word.
    LRESULT packed = SendMessage(e, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(packed), 1);
    EXPECT_EQ(HIWORD(packed), 3);
}

TEST_F(EditTest, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"hello world");
    SendMessage(e, EM_SETSEL, 0, 0);
    // Queued whole before the edit reads them: the key state is that of the message in hand.
    KeyDown(VK_SHIFT);
    KeyPress(VK_END, L"", MK_SHIFT);
    KeyUp(VK_SHIFT);
    PumpUntilIdle();
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{11}));
    // Home without Shift drops the selection and puts the caret at 0, where the next selection
    // starts.
    KeyPress(VK_HOME);
    KeyDown(VK_SHIFT);
    KeyDown(VK_CONTROL);
    KeyPress(VK_RIGHT, L"", MK_CONTROL | MK_SHIFT); // a word
    KeyUp(VK_CONTROL);
    KeyUp(VK_SHIFT);
    PumpUntilIdle();
    // Moving by a word goes to the start of the next one, so the space is included: "hello " is
    // six characters, and typing J over it leaves "Jworld" with no gap.
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{6}));
    TypeText(L"J");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"Jworld");
}

TEST_F(EditTest, UndoRevertsARunOfTypingAndASecondUndoRedoes)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"start");
    SendMessage(e, EM_SETSEL, 5, 5);
    TypeText(L" more");
    PumpUntilIdle();
    ASSERT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    // The five typed characters are undone together, because an unbroken run of typing counts as
    // one step.
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), L"start");
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{5}, DWORD{5}));
    // There is a single undo level, so undoing again redoes. The message is WM_UNDO this time,
    // which acts like EM_UNDO. The text brought back, 5..10, ends up selected.
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"start more");
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{5}, DWORD{10}));
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), L"start more");

    // A replacement asked to be undoable is one step of its own.
    SendMessage(e, EM_SETSEL, 0, 5);
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"end"));
    EXPECT_EQ(Text(e), L"end more");
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"start more");
    // The undo puts back the five characters of "start" that "end" had replaced, and selects them.
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{5}));
}

TEST_F(EditTest, AReplacementThatCannotBeUndoneForgetsTheOlderUndo)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"");
    TypeText(L"old");
    PumpUntilIdle();
    ASSERT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, EM_SETSEL, 0, -1);
    // FALSE in wParam makes the replacement not undoable. The undo kept for "old" has to go as
    // well, since its positions describe text that is no longer there.
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"new"));
    EXPECT_EQ(Text(e), L"new");
    EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
    // Listening from here shows that an undo with nothing to undo sends no notification, besides
    // leaving the text alone.
    Listen();
    SendMessage(e, EM_UNDO, 0, 0);
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"new");
    EXPECT_TRUE(Codes().empty());
    // A later undoable change is undone as usual.
    SendMessage(e, EM_SETSEL, 3, 3);
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"er"));
    EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"new");
}

TEST_F(EditTest, EveryUndoSelectsTheTextItRestores)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"one two three");
    // Deleting a word and undoing it selects the word again.
    SendMessage(e, EM_SETSEL, 4, 8);
    // The range 4..8 is "two " with its trailing space, so one space remains between the other
    // words.
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(e), L"one three");
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"one two three");
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{4}, DWORD{8}));
    // The redo takes it away again: an empty selection where it was.
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"one three");
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{4}, DWORD{4}));
    // Undoing typing over a selection selects the text typed over, whatever the selection is now.
    SendMessage(e, EM_SETSEL, 0, 3);
    TypeText(L"ab");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"ab three");
    // Moves the caret to the end, away from the typed text, to show that the undo selects by what
    // it recorded and not by the current selection.
    SendMessage(e, EM_SETSEL, 8, 8);
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"one three");
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{3}));
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"ab three");
    // This second undo is a redo: it brings back "ab", so the selection covers those two
    // characters and not the three of "one".
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{2}));
    // Typing the restored selection replaces it.
    TypeText(L"z");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"z three");
    // A run of typing that backs over text before it restores that text too.
    SendMessage(e, EM_SETSEL, 7, 7);
    // The caret is at the end of the seven characters of "z three". The first Backspace removes
    // the s just typed, the next two remove the older "ee".
    TypeText(L"s");
    KeyPress(VK_BACK, L"\b");
    KeyPress(VK_BACK, L"\b");
    KeyPress(VK_BACK, L"\b");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"z thr");
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(e), L"z three");
    // One undo covers the whole run. Only "ee" was there before the run and is missing after it,
    // so 5..7 is selected; the s does not come back.
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{5}, DWORD{7}));
}

TEST_F(EditTest, CutCopyPasteAndClear)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"one two");
    SendMessage(e, EM_SETSEL, 0, 4);
    // Cuts "one " with its space, which is why the paste at the end gives "twoone " with a
    // trailing space.
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), L"two");
    SendMessage(e, EM_SETSEL, 3, 3);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), L"twoone ");
    SendMessage(e, EM_SETSEL, 0, 3);
    SendMessage(e, WM_COPY, 0, 0);
    // WM_CLEAR deletes without touching the clipboard, so "two" from the copy is still there to
    // paste. It also leaves the caret at 0, where Shift+Insert then puts it.
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(e), L"one ");
    KeyDown(VK_SHIFT);
    KeyPress(VK_INSERT, L"", MK_SHIFT);
    PumpUntilIdle();
    KeyUp(VK_SHIFT);
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"twoone ");

    // A password is never copied out.
    HWND p = Make(WC_EDIT, L"secret", ES_PASSWORD, {10, 50, 100, 70}, 101);
    SendMessage(p, EM_SETSEL, 0, -1);
    SendMessage(p, WM_COPY, 0, 0);
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(e, WM_PASTE, 0, 0);
    // The clipboard still holds "two" from the earlier copy. Had the password been copied, this
    // paste would have shown "secret".
    EXPECT_EQ(Text(e), L"two");
    // No mask character was set: ES_PASSWORD alone gives the asterisk.
    EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), L'*');
}

TEST_F(EditTest, TheLimitCutsInsertionsAndReportsMaxText)
{
    HWND e = MakeEdit();
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 4);
    Listen();
    // Four of the six characters fit. The part that fits is inserted and notified as a normal
    // change, and EN_MAXTEXT comes after it for the part cut off.
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"abcdef"));
    EXPECT_EQ(Text(e), L"abcd");
    EXPECT_EQ(Codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    Listen();
    TypeText(L"x");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"abcd");
    // The edit is already full, so nothing is inserted and there is no EN_UPDATE or EN_CHANGE,
    // only the report.
    EXPECT_EQ(Codes(), std::vector<int>{EN_MAXTEXT});
}

TEST_F(EditTest, StylesFilterWhatIsTyped)
{
    struct Case
    {
        DWORD style;
        const wchar_t* typed;
        const wchar_t* result;
    };
    const Case cases[] = {
        {ES_NUMBER, L"1a2-3", L"123"},
        {ES_UPPERCASE, L"Mixed", L"MIXED"},
        {ES_LOWERCASE, L"Mixed", L"mixed"},
        {ES_READONLY, L"abc", L""},
    };
    int id = 300;
    for (const Case& c : cases) {
        // The id is incremented before use, so the edits get 301 onwards and none shares the id
        // 100 of the edit made after the loop.
        HWND e = Make(WC_EDIT, L"", c.style | ES_AUTOHSCROLL, {10, 10, 200, 30}, ++id);
        SetFocus(e);
        TypeText(c.typed);
        PumpUntilIdle();
        EXPECT_EQ(Text(e), c.result) << c.style;
        DestroyWindow(e);
    }
    HWND e = MakeEdit(ES_READONLY | ES_AUTOHSCROLL, L"fixed");
    // The message changes the style bit itself, so the state can be read from GWL_STYLE, and
    // typing works from then on.
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLongPtr(e, GWL_STYLE) & ES_READONLY);
    SendMessage(e, EM_SETSEL, 5, 5);
    TypeText(L"!");
    PumpUntilIdle();
    EXPECT_EQ(Text(e), L"fixed!");
}

TEST_F(EditTest, SingleLineWithoutAutoScrollRefusesTextWiderThanItself)
{
    // No ES_AUTOHSCROLL, and only 30 pixels of width. How many letters fit depends on the font, so
    // the checks below only require some but not all of the 20.
    HWND e = MakeEdit(0, L"", {10, 10, 40, 30});
    Listen();
    TypeText(L"wwwwwwwwwwwwwwwwwwww");
    PumpUntilIdle();
    EXPECT_LT(GetWindowTextLength(e), 20);
    EXPECT_GT(GetWindowTextLength(e), 0);
    std::vector<int> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), EN_MAXTEXT);
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"", {10, 10, 70, 30});
    std::wstring longText(60, L'm');
    // The caret ends up after the inserted text, at index 60, which forces the edit to scroll.
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(longText.c_str()));
    EXPECT_EQ(GetWindowTextLength(e), 60);
    RECT client;
    GetClientRect(e, &client);
    // Index 60 is one past the last character, so this is the place of the caret and can be
    // compared with GetCaretPos below.
    LRESULT pos = SendMessage(e, EM_POSFROMCHAR, 60, 0);
    // The cast to short keeps the sign: a position scrolled out to the left is negative and would
    // otherwise read as a large number.
    int x = static_cast<short>(LOWORD(pos));
    EXPECT_GE(x, 0);
    EXPECT_LE(x, client.right);
    // For a single-line edit this message returns the index of the first visible character, not a
    // line.
    EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "first visible character";
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, x);
    KeyPress(VK_HOME);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, MultiLineLinesAndPositions)
{
    HWND e = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, L"first\r\nsecond line\r\n\r\nlast",
                      {10, 10, 210, 110});
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), 22);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
    // The parameter is a character index, not a line number: 8 lies in "second line", and 20 below
    // is the start of the empty line.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 8, 0), 11);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 20, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 10, 0), 1);
    wchar_t buffer[32] = {};
    const WORD room = 31; // the buffer's size goes in its first word
    std::memcpy(buffer, &room, sizeof(room));
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 11);
    // EM_GETLINE does not terminate what it copies, so the length it returned is used to build the
    // string.
    EXPECT_EQ(std::wstring(buffer, 11), L"second line");

    // A character's position and the character at that position agree.
    LRESULT pos = SendMessage(e, EM_POSFROMCHAR, 10, 0);
    // The small offset puts the point inside the character's cell instead of on its edge. The
    // answer has the character index in the low word and the line in the high word.
    LRESULT back = SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos) + 1, HIWORD(pos) + 2));
    EXPECT_EQ(LOWORD(back), 10);
    EXPECT_EQ(HIWORD(back), 1);
    LRESULT line0 = SendMessage(e, EM_POSFROMCHAR, 0, 0);
    EXPECT_GT(HIWORD(pos), HIWORD(line0));

    // Down keeps the column; Enter breaks the line.
    SendMessage(e, EM_SETSEL, 3, 3);
    KeyPress(VK_DOWN);
    PumpUntilIdle();
    // An index of -1 asks for the line that holds the caret.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    KeyPress(VK_RETURN, L"\r");
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 5);
    // DLGC_WANTALLKEYS tells a dialog to leave keys such as Enter to the control.
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

TEST_F(EditTest, MultiLineWithoutHorizontalScrollingWrapsWords)
{
    // Leaving out ES_AUTOHSCROLL turns on wrapping. The text has no line breaks of its own, so a
    // line count above one can only come from wrapping.
    HWND e = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, L"", {10, 10, 80, 200});
    SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"alpha beta gamma delta epsilon"));
    LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 1);
    // Every wrapped line starts at a word.
    for (int i = 1; i < lines; ++i) {
        LRESULT at = SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        wchar_t buffer[64];
        GetWindowText(e, buffer, 64);
        EXPECT_EQ(buffer[at - 1], L' ') << "line " << i;
    }
}

TEST_F(EditTest, MouseSelectsByDraggingAndFocusNotifies)
{
    HWND other = Make(WC_EDIT, L"", ES_AUTOHSCROLL, {10, 60, 200, 80}, 2);
    HWND e = Make(WC_EDIT, L"drag across", ES_AUTOHSCROLL, {10, 10, 210, 34});
    // Focus starts in the other edit and is settled before Listen, so the click on e produces
    // exactly one EN_KILLFOCUS from id 2 and one EN_SETFOCUS from id 100.
    SetFocus(other);
    Paint();
    Listen();
    // The drag ends at the measured left edge of character 4, so the expected selection does not
    // depend on the font's widths.
    LRESULT end = SendMessage(e, EM_POSFROMCHAR, 4, 0);
    MouseDown(e, 2, 5);
    PumpUntilIdle();
    MouseMove(e, LOWORD(end), 5, MK_LBUTTON);
    PumpUntilIdle();
    MouseUp(e, LOWORD(end), 5);
    PumpUntilIdle();
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{4}));
    EXPECT_EQ(Codes(100), std::vector<int>{EN_SETFOCUS});
    EXPECT_EQ(Codes(2), std::vector<int>{EN_KILLFOCUS});
}

TEST_F(EditTest, MarginsAndTheDrawnSelection)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"selected");
    SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(5, 7));
    // The left margin is in the low word and the right one in the high word, both when setting and
    // when reading.
    EXPECT_EQ(SendMessage(e, EM_GETMARGINS, 0, 0), MAKELRESULT(5, 7));
    EXPECT_EQ(LOWORD(SendMessage(e, EM_POSFROMCHAR, 0, 0)), 5);
    SendMessage(e, EM_SETSEL, 0, -1);
    Paint();
    // With a left margin of 5, x = 6 is just inside the text area and x = 2 is in the margin,
    // which keeps the window colour.
    EXPECT_EQ(ReadClientPixel(e, 6, 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ReadClientPixel(e, 2, 1), GetSysColor(COLOR_WINDOW)) << "the margin is not selected";
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    Paint();
    EXPECT_EQ(ReadClientPixel(e, 6, 1), GetSysColor(COLOR_WINDOW));
}

} // namespace

namespace {

TEST_F(EditTest, ReplacingTheSelectionNotifiesInOrder)
{
    using namespace msgseq;
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"abc");
    seq().Start();
    SendMessage(e, EM_SETSEL, 0, 1);
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
    SendMessage(e, EM_SETSEL, 0, 0);
    SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"")); // nothing to replace
    // Only the first replacement is in the expected list. The second has an empty selection and an
    // empty text, so it changes nothing and must not notify.
    EXPECT_TRUE(
        seq().Check("replace", {{WM_COMMAND, sent | wparam, MAKEWPARAM(100, EN_UPDATE), 0, "parent"},
                                {WM_COMMAND, sent | wparam, MAKEWPARAM(100, EN_CHANGE), 0, "parent"}}));
    EXPECT_EQ(Text(e), L"xbc");
}

} // namespace

namespace {

TEST_F(EditTest, TheContextMenuOffersTheCommandsThatApply)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, L"some text");
    Paint();
    int shown = 0;
    // The answer is set up before the click that opens the menu. The counter shows that the
    // callback really ran, since its own checks would otherwise be skipped unnoticed.
    platform::testing::AnswerNextMenu([&](HWND popup) {
        ++shown;
        EXPECT_NE(popup, nullptr);
        KeyPress('A', L"a"); // Select All
    });
    MouseClick(e, 10, 5, MouseButton::Right);
    PumpUntilIdle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Sel(e), std::make_pair(DWORD{0}, DWORD{9}));

    platform::testing::AnswerNextMenu([](HWND) { KeyPress('C', L"c"); }); // Copy
    // Coordinates of -1, -1 are how a context menu asked for from the keyboard is marked. The
    // whole text is still selected from the step above, so Copy takes all of it.
    SendMessage(e, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e), MAKELPARAM(-1, -1));
    HWND other = Make(WC_EDIT, L"", ES_AUTOHSCROLL, {10, 60, 200, 80}, 2);
    SendMessage(other, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(other), L"some text") << "through the clipboard";
}

} // namespace

namespace {

TEST_F(EditTest, AlignmentPlacesShortTextAndScrollingByTheUserIsReported)
{
    HWND left = Make(WC_EDIT, L"ab", ES_LEFT, {10, 10, 210, 30}, 1);
    HWND centre = Make(WC_EDIT, L"ab", ES_CENTER | ES_MULTILINE, {10, 40, 210, 60}, 2);
    HWND right = Make(WC_EDIT, L"ab", ES_RIGHT | ES_MULTILINE, {10, 70, 210, 90}, 3);
    int l = static_cast<short>(LOWORD(SendMessage(left, EM_POSFROMCHAR, 0, 0)));
    int c = static_cast<short>(LOWORD(SendMessage(centre, EM_POSFROMCHAR, 0, 0)));
    // Index 2 is the end of "ab": for right alignment the end of the text is what has a fixed
    // place, not its start.
    int r = static_cast<short>(LOWORD(SendMessage(right, EM_POSFROMCHAR, 2, 0)));
    EXPECT_EQ(l, 1);
    // The client area is 200 pixels wide, so the text should start half its own width left of 100.
    // A text 14 pixels wide, for example, would start at 93; the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(c, 100 - (static_cast<short>(LOWORD(SendMessage(centre, EM_POSFROMCHAR, 2, 0))) - c) / 2, 2);
    EXPECT_NEAR(r, 199, 1);

    std::wstring lines;
    for (int i = 0; i < 30; ++i)
        lines += L"line\r\n";
    HWND m = Make(WC_EDIT, lines.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {10, 100, 210, 160}, 4);
    Listen();
    SendMessage(m, EM_SETSEL, 100, 100);
    SendMessage(m, EM_SCROLLCARET, 0, 0); // follows the caret: no notification
    EXPECT_GT(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(Codes(4).empty());
    SendMessage(m, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessage(m, WM_VSCROLL, SB_PAGEDOWN, 0);
    // More than one line has gone by, which tells a page from a single line. SB_TOP before it
    // gives a known starting point.
    EXPECT_GT(SendMessage(m, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(Codes(4), (std::vector<int>{EN_VSCROLL, EN_VSCROLL}));
    // The low word is the number of lines scrolled, -1 for one line up, and the high word says
    // that the message was carried out.
    EXPECT_EQ(SendMessage(m, EM_SCROLL, SB_LINEUP, 0), MAKELRESULT(static_cast<WORD>(-1), TRUE));
}

} // namespace

namespace {

TEST_F(EditTest, TheHandleHoldsTheCurrentText)
{
    HWND e = MakeEdit(ES_MULTILINE, L"one\r\ntwo");
    // Asks for the handle on each call, because a change of text may leave the edit with another
    // block. The text is copied into a string before the block is unlocked.
    auto read = [&] {
        HGLOBAL h = reinterpret_cast<HGLOBAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
        EXPECT_NE(h, nullptr);
        std::wstring text(static_cast<const wchar_t*>(GlobalLock(h)));
        GlobalUnlock(h);
        return text;
    };
    EXPECT_EQ(read(), L"one\r\ntwo");
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"a longer text than before"));
    EXPECT_EQ(read(), L"a longer text than before");
}

TEST_F(EditTest, TheHandleIsLocalMemoryOfTheTextsSize)
{
    HWND e = MakeEdit(ES_MULTILINE, L"one\r\ntwo");
    HLOCAL h = reinterpret_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    ASSERT_NE(h, nullptr);
    // "one\r\ntwo" is 3 + 2 + 3 = 8 characters, and one more for the terminator.
    EXPECT_EQ(LocalSize(h), (8 + 1) * sizeof(wchar_t));
    // The edit does not keep the block locked between messages, so the single lock taken below
    // brings the count to exactly 1.
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 0u);
    const auto* text = static_cast<const wchar_t*>(LocalLock(h));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 1u);
    EXPECT_STREQ(text, L"one\r\ntwo");
    // FALSE is the expected result here: LocalUnlock returns zero once the last lock is gone.
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(LocalHandle(text), h);
    // Shorter and longer texts: the size follows the text either way.
    SetWindowText(e, L"ab");
    h = reinterpret_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    EXPECT_EQ(LocalSize(h), 3 * sizeof(wchar_t));
    EXPECT_STREQ(static_cast<const wchar_t*>(LocalLock(h)), L"ab");
    LocalUnlock(h);
    SetWindowText(e, L"a text longer than the first");
    h = reinterpret_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    // 28 characters and the terminator.
    EXPECT_EQ(LocalSize(h), 29 * sizeof(wchar_t));
    EXPECT_STREQ(static_cast<const wchar_t*>(LocalLock(h)), L"a text longer than the first");
    LocalUnlock(h);
    SetWindowText(e, L"");
    h = reinterpret_cast<HLOCAL>(SendMessage(e, EM_GETHANDLE, 0, 0));
    // Even an empty text has a block, with room for just the terminator.
    EXPECT_EQ(LocalSize(h), sizeof(wchar_t));
    EXPECT_STREQ(static_cast<const wchar_t*>(LocalLock(h)), L"");
    LocalUnlock(h);
}

} // namespace
