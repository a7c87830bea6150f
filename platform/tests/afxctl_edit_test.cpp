// The edit object: its calls against the control's text, selection and lines; its buffer; and an edit
// of a dialog taken over by SubclassDlgItem, whose EN_CHANGE reaches the object and the dialog.
#include "afxctl_fixture.h"
#include "data/dialogs/dialog_ids.h"

#include <afx/CEdit.h>

#include <platform/clipboard.h>
#include <platform/dialogs.h>

#include <functional>
#include <vector>

using namespace platform::testing;

namespace {

// Checks the edit object against its control, reading the state both through the object and
// through raw messages. The tests cover a table of editing calls, the flags and margins, the lines
// of a multi-line edit, the swap of its text buffer, and an edit of a dialog taken over by an
// object. Each test makes its own edits, and the parent from the fixture records the commands they
// send. Typed input needs the focus set first and the messages pumped before the text is read. The
// last test follows EN_CHANGE from the control to the edit object and, where that lets it pass, on
// to the dialog.
class EditTest : public AfxControlTest
{
protected:
    static std::pair<int, int> Sel(HWND h)
    {
        DWORD a = 0, b = 0;
        SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {static_cast<int>(a), static_cast<int>(b)};
    }
};

TEST_F(EditTest, CallsChangeTheTextAndTheSelection)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_AUTOHSCROLL | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), &parent, 20));
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    edit.SetWindowText(L"abcdef");
    HWND h = edit.m_hWnd;
    struct Step
    {
        const char* call;
        std::function<void()> act;
        std::wstring text;
        std::pair<int, int> sel;
        bool canUndo;
    };
    // The rows run in order on one edit and share its text, undo state and the clipboard, so none
    // can be moved alone. Undo leaves canUndo true because a second undo would reverse the first;
    // only EmptyUndoBuffer clears it.
    const Step steps[] = {
        {"SetSel(1, 4)", [&] { edit.SetSel(1, 4); }, L"abcdef", {1, 4}, false},
        {"ReplaceSel undoable", [&] { edit.ReplaceSel(L"XY", TRUE); }, L"aXYef", {3, 3}, true},
        {"Undo", [&] { EXPECT_TRUE(edit.Undo()); }, L"abcdef", {1, 4}, true},
        {"EmptyUndoBuffer", [&] { edit.EmptyUndoBuffer(); }, L"abcdef", {1, 4}, false},
        {"SetSel(DWORD) all", [&] { edit.SetSel(MAKELONG(0, -1)); }, L"abcdef", {0, 6}, false},
        {"SetSel(-1, 0) keeps the caret",
         [&] {
             edit.SetSel(2, 2);
             // A start of -1 drops the selection and leaves the caret where it is, so the result
             // is {2, 2} and not a move to 0.
             edit.SetSel(-1, 0);
         },
         L"abcdef",
         {2, 2},
         false},
        {"Cut",
         [&] {
             // Puts "ab" on the clipboard, which the next row pastes after "cdef".
             edit.SetSel(0, 2);
             edit.Cut();
         },
         L"cdef",
         {0, 0},
         true},
        {"Paste at the end",
         [&] {
             edit.SetSel(4, 4);
             edit.Paste();
         },
         L"cdefab",
         {6, 6},
         true},
        {"Copy changes nothing",
         [&] {
             // Replaces the "ab" on the clipboard with "c", the text the next paste inserts.
             edit.SetSel(0, 1);
             edit.Copy();
         },
         L"cdefab",
         {0, 1},
         true},
        {"Paste over the selection",
         [&] {
             // Positions 1 to 3 of "cdefab" are "de"; putting "c" in their place gives "ccfab"
             // with the caret after the new text, at 2.
             edit.SetSel(1, 3);
             edit.Paste();
         },
         L"ccfab",
         {2, 2},
         true},
        {"Clear",
         [&] {
             edit.SetSel(0, 2);
             edit.Clear();
         },
         L"fab",
         {0, 0},
         true},
        {"LimitText cuts what comes in",
         [&] {
             // "fab" leaves room for two more characters under the limit of 5, so only "12" of
             // "1234" goes in.
             edit.LimitText(5);
             edit.SetSel(3, 3);
             edit.ReplaceSel(L"1234");
         },
         L"fab12",
         {5, 5},
         // ReplaceSel cannot be undone by default: the older undo is forgotten too.
         false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        s.act();
        EXPECT_EQ(Text(h), s.text);
        EXPECT_EQ(Sel(h), s.sel);
        EXPECT_EQ(static_cast<bool>(SendMessage(h, EM_CANUNDO, 0, 0)), s.canUndo);
        // Starting at -1 makes an output that GetSel left unwritten show up as a mismatch.
        int a = -1, b = -1;
        edit.GetSel(a, b);
        EXPECT_EQ(std::make_pair(a, b), s.sel);
        EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(s.sel.first, s.sel.second)));
        EXPECT_EQ(static_cast<bool>(edit.CanUndo()), s.canUndo);
    }
    EXPECT_EQ(edit.GetLimitText(), 5u);
    edit.SetLimitText(0);
    EXPECT_GT(edit.GetLimitText(), 0xFFFFu) << "0 lifts the limit";
}

TEST_F(EditTest, FlagsMarginsAndTheFormattingRectangle)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_AUTOHSCROLL | WS_VISIBLE, CRect(10, 10, 210, 34), &parent, 21));
    HWND h = edit.m_hWnd;

    EXPECT_FALSE(edit.GetModify());
    edit.SetModify();
    EXPECT_TRUE(SendMessage(h, EM_GETMODIFY, 0, 0));
    // Cleared so that the modified flag checked after the typing below can only come from that
    // typing.
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());

    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetFocus();
    TypeText(L"no");
    // Pumped before the check, so that a character still on its way would have arrived and been
    // caught.
    PumpUntilIdle();
    EXPECT_EQ(Text(h), L"") << "a read-only edit takes no typing";
    edit.SetReadOnly(FALSE);
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
    // The focus set above is still in place, so typing reaches the edit without another SetFocus.
    TypeText(L"yes");
    PumpUntilIdle();
    EXPECT_EQ(Text(h), L"yes");
    EXPECT_TRUE(edit.GetModify()) << "typing marks the text modified";

    edit.SetPasswordChar(L'*');
    EXPECT_EQ(edit.GetPasswordChar(), L'*');
    EXPECT_TRUE(edit.GetStyle() & ES_PASSWORD);
    // A zero character ends password mode and removes the style bit with it.
    edit.SetPasswordChar(0);
    EXPECT_FALSE(edit.GetStyle() & ES_PASSWORD);

    edit.SetMargins(3, 7);
    // The left margin is in the low word and the right one in the high word.
    EXPECT_EQ(edit.GetMargins(), static_cast<DWORD>(MAKELONG(3, 7)));
    EXPECT_EQ(static_cast<DWORD>(SendMessage(h, EM_GETMARGINS, 0, 0)), static_cast<DWORD>(MAKELONG(3, 7)));
    CRect wanted(5, 2, 150, 20);
    edit.SetRect(&wanted);
    CRect got;
    edit.GetRect(&got);
    EXPECT_EQ(got.left, wanted.left);
    EXPECT_EQ(got.top, wanted.top);
    EXPECT_EQ(got.right, wanted.right);
    EXPECT_EQ(got.bottom, wanted.bottom);
    CRect other(1, 1, 100, 18);
    // Sets the rectangle as SetRect does but without repainting; GetRect must report it all the
    // same.
    edit.SetRectNP(&other);
    edit.GetRect(&got);
    EXPECT_EQ(got.right, 100);
}

TEST_F(EditTest, LinesOfAMultiLineEdit)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_VISIBLE, CRect(10, 10, 210, 110),
                            &parent, 22));
    edit.SetWindowText(L"one\r\ntwo lines\r\nthree");
    EXPECT_EQ(edit.GetLineCount(), 3);
    struct Line
    {
        int line;
        int index;
        std::wstring text;
    };
    const Line lines[] = {{0, 0, L"one"}, {1, 5, L"two lines"}, {2, 16, L"three"}};
    std::vector<int> tops;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.line);
        EXPECT_EQ(edit.LineIndex(l.line), l.index);
        // LineLength takes a character index, not a line number; any character of the line would
        // do.
        EXPECT_EQ(edit.LineLength(l.index), static_cast<int>(l.text.size()));
        EXPECT_EQ(edit.LineFromChar(l.index + 1), l.line);
        wchar_t buffer[32] = {};
        int n = edit.GetLine(l.line, buffer, 32);
        // GetLine returns a count and adds no terminator, so the string is built from the count.
        EXPECT_EQ(std::wstring(buffer, static_cast<size_t>(n)), l.text);
        // A short buffer takes what fits.
        wchar_t small[2] = {};
        EXPECT_EQ(edit.GetLine(l.line, small, 2), 2);
        EXPECT_EQ(std::wstring(small, 2), l.text.substr(0, 2));

        CPoint p = edit.PosFromChar(static_cast<UINT>(l.index + 1));
        int at = edit.CharFromPos(p);
        EXPECT_EQ(LOWORD(at), l.index + 1) << "the character at its own position";
        EXPECT_EQ(HIWORD(at), l.line);
        // Only the order of the heights is compared later, as the real distances depend on the
        // font.
        tops.push_back(p.y);
    }
    EXPECT_LT(tops[0], tops[1]) << "lower lines lie lower";
    EXPECT_LT(tops[1], tops[2]);
    edit.SetSel(7, 7);
    EXPECT_EQ(edit.LineIndex(), 5) << "the caret's line";
    EXPECT_EQ(edit.LineFromChar(), 1);

    std::wstring many;
    // Thirty lines are more than the box can show, so there is room to scroll. LineScroll is
    // relative: 0 + 4 = 4, then 4 - 3 = 1.
    for (int i = 0; i < 30; ++i)
        many += L"line\r\n";
    edit.SetWindowText(many.c_str());
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    edit.LineScroll(4);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 4);
    edit.LineScroll(-3);
    EXPECT_EQ(edit.GetFirstVisibleLine(), 1);
}

TEST_F(EditTest, AMultiLineEditTakesANewBuffer)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(ES_MULTILINE | WS_VISIBLE, CRect(10, 10, 210, 110), &parent, 23));
    edit.SetWindowText(L"old text");
    // Set on purpose, so that the flag found clear later shows that SetHandle reset it.
    edit.SetModify();
    HLOCAL old = edit.GetHandle();
    ASSERT_NE(old, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(old)), L"old text");
    GlobalUnlock(old);

    const std::wstring fresh = L"fresh\r\nbuffer";
    // The block needs room for the terminator: "fresh", the line break and "buffer" make 13
    // characters, so 14 are allocated and copied.
    HLOCAL block = GlobalAlloc(GMEM_MOVEABLE, (fresh.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(block)), fresh.c_str(), fresh.size() + 1);
    GlobalUnlock(block);
    // Forgets the commands from setting the first text; anything noted after this would come from
    // SetHandle.
    parent.commands.clear();
    edit.SetHandle(block);
    // SetHandle does not free the buffer it replaces, so the caller does, and only once the edit
    // has switched to the new one. The new block is not freed here because the edit is using it.
    GlobalFree(old);
    EXPECT_EQ(Text(edit.m_hWnd), fresh);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_FALSE(edit.GetModify());
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_TRUE(parent.commands.empty()) << "a new buffer is no change to report";
    EXPECT_EQ(edit.GetHandle(), block) << "the edit keeps the buffer it was given";

    // A single-line edit keeps its own.
    CEdit single;
    ASSERT_TRUE(single.Create(WS_VISIBLE, CRect(10, 120, 210, 144), &parent, 24));
    single.SetWindowText(L"single");
    HLOCAL other = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16 * sizeof(wchar_t));
    single.SetHandle(other);
    EXPECT_EQ(Text(single.m_hWnd), L"single");
    EXPECT_NE(single.GetHandle(), other);
    // The single-line edit did not take this block, so it still belongs to the test.
    GlobalFree(other);
}

// An edit that hears its own changes; `passOn` lets the dialog hear them too.
class CCountingEdit : public CEdit
{
public:
    int changes = 0;
    BOOL passOn = FALSE;

protected:
    afx_msg BOOL OnChange()
    {
        ++changes;
        // The result of a handler mapped with the _EX macro decides the routing: TRUE ends it at
        // the edit, FALSE lets the parent handle the notification too.
        return !passOn;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
END_MESSAGE_MAP()
// clang-format on

// An edit that keeps its changes to itself.
class CKeepingEdit : public CEdit
{
public:
    int changes = 0;

protected:
    // A handler mapped without _EX returns nothing and so cannot pass the notification on; the
    // dialog does not hear it.
    afx_msg void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CKeepingEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()
// clang-format on

class CNameDialog : public CWnd
{
public:
    int changes = 0;

protected:
    afx_msg void OnNameChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CNameDialog, CWnd)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()
// clang-format on

INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM)
{
    // Answers nothing except WM_INITDIALOG, where TRUE leaves the initial focus to the dialog, so
    // the changes counted below come from the objects alone.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(EditTest, ADialogsEditTakenOverKeepsWorkingAndReflectsItsChanges)
{
    struct Case
    {
        const char* name;
        bool keeping; // ON_CONTROL_REFLECT rather than _EX
        BOOL passOn;  // the _EX handler returns FALSE
        int dialogHears;
    };
    // Each case makes two changes, one by SetWindowText and one by typing a character. The edit
    // counts both every time; the dialog counts either none or both.
    const Case cases[] = {
        {"ON_CONTROL_REFLECT", true, FALSE, 0},
        {"ON_CONTROL_REFLECT_EX handled", false, FALSE, 0},
        {"ON_CONTROL_REFLECT_EX passed on", false, TRUE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_NAME), parent.m_hWnd, PlainProc, 0);
        ASSERT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOW);
        CNameDialog dialog;
        // The dialog object is attached before any change is made, so that its message map is in
        // place to count those passed on.
        ASSERT_TRUE(dialog.SubclassWindow(dlg));
        CCountingEdit counting;
        CKeepingEdit keeping;
        // The two classes are related only through CEdit, so one side is cast to give the
        // conditional a common type. The result refers to the chosen object itself and copies
        // nothing.
        CEdit& edit = c.keeping ? static_cast<CEdit&>(keeping) : counting;
        counting.passOn = c.passOn;
        HWND control = ::GetDlgItem(dlg, IDC_NAME);
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_NAME, &dialog));
        EXPECT_EQ(edit.m_hWnd, control);
        EXPECT_EQ(CWnd::FromHandlePermanent(control), &edit);

        edit.SetWindowText(L"Ada");
        edit.SetFocus();
        // Puts the caret after "Ada", so that the typed "m" is appended.
        edit.SetSel(3, 3);
        TypeText(L"m");
        PumpUntilIdle();
        EXPECT_EQ(Text(control), L"Adam") << "the control still edits";
        EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(4, 4)));
        EXPECT_EQ(c.keeping ? keeping.changes : counting.changes, 2);
        EXPECT_EQ(dialog.changes, c.dialogHears);

        // Given back, the control goes on without the object.
        EXPECT_EQ(edit.UnsubclassWindow(), control);
        EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
        SetWindowText(control, L"Eve");
        // The count is still 2: the change to "Eve" came after the release and no longer reaches
        // the object.
        EXPECT_EQ(c.keeping ? keeping.changes : counting.changes, 2);
        EXPECT_EQ(Text(control), L"Eve");
        // Each case creates its own dialog, so its window is destroyed before the dialog object
        // goes out of scope.
        dialog.DestroyWindow();
    }
}

} // namespace
