// The formula window's commands as the program's command route delivers them: undo and redo over
// bursts of typing, cut, copy, paste and select all with MathML on the clipboard, the palette pick
// (WM_COMMAND 0xFF80), command states, caret messages, styles and sizes, and bad input.

#include "support/EditTestSupport.h"

#include <eqlib/EQUARION__GlobalsStorage.h>

#include <afx/CCmdUI.h>
#include <afx/afxmsg.h>
#include <afx/afxres.h>
#include <platform/clipboard.h>
#include <platform/memory.h>
#include <platform/messages.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

using edittest::Area;
using edittest::BodyOf;
using edittest::Type;
using platform::testing::PumpFor;
using platform::testing::PumpUntilIdle;

// The place holder as GetMathML writes it. Characters outside ASCII come out as hexadecimal
// references, so expected bodies must spell the box this way to compare equal as text.
const wchar_t* const kBox = L"<mi>&#x25A1;</mi>";

// Routes a command the way the input window hands it on.
BOOL Command(CNodeWindow& w, UINT id)
{
    // CN_COMMAND without handler info makes the route run the handler; the result is TRUE only
    // when some target on the route took the command.
    return w.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

// The answer to one command update. The two fields are kept apart because a command that is
// disabled and one that nobody answered are different results: the file commands must give handled
// false, not merely enabled false.
struct State
{
    bool handled;
    BOOL enabled;
};

// Sends the update down the same route as the command itself, with a recording object in place of
// a menu item or button. When no target answers, enabled is just the value the object started
// with, so it says something only together with handled.
State Update(CNodeWindow& w, UINT id)
{
    CTestCmdUI ui;
    ui.m_nID = id;
    const BOOL handled = w.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return State{handled != FALSE, ui.m_bEnabled};
}

// Waits for the one-second snapshot of a burst of typing.
void WaitForSnapshot(CUndoRedo& undo, long count)
{
    // Pumps messages in slices of 50 ms instead of sleeping, so the window can work while the test
    // waits. Reaching the count ends the wait early; the 20 seconds only bound it when no snapshot
    // comes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (undo.GetUndoCount() < count && std::chrono::steady_clock::now() < until)
        PumpFor(50);
    // A fatal failure here leaves only this helper; the calling test goes on with its next line.
    ASSERT_GE(undo.GetUndoCount(), count);
}

// Replaces the whole clipboard content by this one text, so the other formats of an earlier copy
// are gone and a paste can find nothing but the text.
void SetClipboardText(const std::wstring& text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The clipboard needs movable memory and a terminating zero: "a+1/2" takes 6 characters, not
    // 5. After SetClipboardData the block belongs to the system, so it is not freed here.
    HGLOBAL g = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(::GlobalLock(g), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    ::GlobalUnlock(g);
    ::SetClipboardData(CF_UNICODETEXT, g);
    ::CloseClipboard();
}

// Gives the clipboard's content in one format, or an empty string when the clipboard can't be
// opened or doesn't hold that format. The handle stays the clipboard's, so the text is copied out
// before the unlock and the handle is never freed.
std::wstring ClipboardText(UINT format)
{
    std::wstring out;
    if (!::OpenClipboard(nullptr))
        return out;
    if (HANDLE h = ::GetClipboardData(format)) {
        // Unicode text is read as wide characters; the MathML format holds UTF-8 bytes and is
        // converted. Both are read up to their terminating zero.
        if (format == CF_UNICODETEXT)
            out = static_cast<const wchar_t*>(::GlobalLock(h));
        else
            out = platform::WideFromUtf8(static_cast<const char*>(::GlobalLock(h)));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return out;
}

// ---- Undo and redo ----------------------------------------------------------------------------------------

TEST(Undo, BurstsOfTypingAreStepsOfTheirOwn)
{
    Area a;
    CUndoRedo& undo = *a.doc->GetUndoRedo();
    Type(L"ab");
    // The count includes the state before any typing, so the first burst brings it to 2 and the
    // second to 3. Without these waits the bursts would merge into one step.
    WaitForSnapshot(undo, 2);
    Type(L"+c");
    WaitForSnapshot(undo, 3);
    Type(L"d");
    // The last burst is still waiting for its snapshot: undo takes it back all the same.
    Type(L"{C-z}");
    EXPECT_EQ(a.Body(), L"<mi>a</mi><mi>b</mi><mo>+</mo><mi>c</mi>");
    Type(L"{C-z}");
    EXPECT_EQ(a.Body(), L"<mi>a</mi><mi>b</mi>");
    Type(L"{C-z}");
    EXPECT_EQ(a.Body(), L"");
    // Three undos went from abc-like typing back over a b + c and a b to the empty start, and
    // there is no state before that one.
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_UNDO).enabled);
    // Two redos go from the empty start over a b to a b + c, the state the second snapshot took.
    Type(L"{C-y}{C-y}");
    EXPECT_EQ(a.Body(), L"<mi>a</mi><mi>b</mi><mo>+</mo><mi>c</mi>");
    // The caret came back with the state: typing goes on where it stood.
    Type(L"e");
    EXPECT_EQ(a.Body(), L"<mi>a</mi><mi>b</mi><mo>+</mo><mi>c</mi><mi>e</mi>");
    // A new change ends the redo path.
    EXPECT_FALSE(a.wnd.CanRedo());
}

TEST(Undo, CommandsAreStepsOfTheirOwnAndUndoThroughTheCommandRoute)
{
    Area a;
    Type(L"x");
    // A palette insertion right after typing: two steps, not one.
    a.wnd.InsertMathML(L"<msup><mi>&#x25A1;</mi><mi>&#x25A1;</mi></msup>", TRUE);
    // Nothing waits between typing x and the insertion, so the burst still pending has to become a
    // state of its own first. Otherwise the undo below would skip x and land on the empty formula.
    EXPECT_EQ(a.Body(), std::wstring(L"<mi>x</mi><msup>") + kBox + kBox + L"</msup>");
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_UNDO).enabled);
    EXPECT_TRUE(Command(a.wnd, ID_EDIT_UNDO));
    EXPECT_EQ(a.Body(), L"<mi>x</mi>");
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_REDO).enabled);
    EXPECT_TRUE(Command(a.wnd, ID_EDIT_UNDO));
    EXPECT_EQ(a.Body(), L"");
    EXPECT_TRUE(Command(a.wnd, ID_EDIT_REDO));
    EXPECT_TRUE(Command(a.wnd, ID_EDIT_REDO));
    EXPECT_EQ(a.Body(), std::wstring(L"<mi>x</mi><msup>") + kBox + kBox + L"</msup>");
    // Undo and redo count as changes to the document too: going back and forth doesn't leave it
    // unmodified.
    EXPECT_TRUE(a.doc->IsModified());
}

// A load starts the history over, so the typing before it can't be brought back, and the document
// counts as unmodified until the next key.
TEST(Undo, LoadingAsTheProgramDoesLeavesNothingToUndo)
{
    Area a;
    Type(L"abc");
    a.Load(L"<math><mn>7</mn></math>");
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(a.doc->IsModified());
    // The caret stands at the end of what was loaded.
    Type(L"1");
    // A digit typed at the end of a number joins that token, which shows both where the caret
    // stands and that no second mn was made.
    EXPECT_EQ(a.Body(), L"<mn>71</mn>");
    EXPECT_TRUE(a.doc->IsModified());
    Type(L"{C-z}");
    // The first undo stops at the loaded 7, not at an empty formula, because Load makes the loaded
    // tree the first state of the new history.
    EXPECT_EQ(a.Body(), L"<mn>7</mn>");
}

// ---- Clipboard --------------------------------------------------------------------------------------------

TEST(Clipboard, CopyPutsMathMLAsItsFormatAndAsText)
{
    Area a;
    // {Right} leaves the exponent before the plus is typed; without it +1 would become part of the
    // superscript.
    Type(L"x^2{Right}+1{C-a}");
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_COPY).enabled);
    EXPECT_TRUE(Command(a.wnd, ID_EDIT_COPY));
    const std::wstring mathml = ClipboardText(CNodeWindow::GetMathMLClipboardFormat());
    EXPECT_EQ(BodyOf(mathml), L"<msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>1</mn>");
    // rfind with position 0 looks at the very start only, so this is a test for the prefix.
    EXPECT_EQ(mathml.rfind(L"<math", 0), 0u);
    EXPECT_EQ(ClipboardText(CF_UNICODETEXT), mathml);
    // Copying changes nothing.
    EXPECT_EQ(a.Body(), L"<msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>1</mn>");
}

TEST(Clipboard, TheNamespaceModeShapesTheCopiedMathML)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    struct Case
    {
        DWORD mode;
        const wchar_t* start;
        const wchar_t* element;
    } cases[] = {
        {0, L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">", L"<mi>x</mi>"},
        {1, L"<mml:math xmlns:mml=\"http://www.w3.org/1998/Math/MathML\">", L"<mml:mi>x</mml:mi>"},
        {2, L"<math>", L"<mi>x</mi>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Area a;
        Type(L"x<2{C-a}");
        // The mode is a global that other tests share, so it is set for the one Copy and put back
        // to 0 at once. The paste below therefore reads all three forms under mode 0.
        s->setCurrentEquarionState_TranslatePref(c.mode);
        EXPECT_TRUE(a.wnd.Copy());
        s->setCurrentEquarionState_TranslatePref(0);
        const std::wstring text = ClipboardText(CF_UNICODETEXT);
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << testing::PrintToString(text);
        EXPECT_NE(text.find(c.element), std::wstring::npos);
        // The operator must be escaped in each mode; a bare less-than sign would break the markup
        // when it is read back.
        EXPECT_NE(text.find(L"&lt;"), std::wstring::npos);
        // Every mode reads back as the same formula.
        Area b;
        // Keys go to the window with the focus. The new area took it when it was built, so the
        // paste lands in b although a is still alive.
        Type(L"{C-v}");
        EXPECT_EQ(b.Body(), L"<mi>x</mi><mo>&lt;</mo><mn>2</mn>");
    }
}

TEST(Clipboard, CutAndPasteRoundTrips)
{
    struct Case
    {
        const wchar_t* keys; // typed, then a selection made, cut, and pasted back at a place
        const wchar_t* afterCut;
        const wchar_t* afterPaste;
    } cases[] = {
        {L"a+1/2{S-Left}{S-Left}", L"<mi>a</mi><mo>+</mo>",
         L"<mi>a</mi><mo>+</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>"},
        {L"x^2{Right}{S-Left}{S-Left}", L"", L"<msup><mi>x</mi><mn>2</mn></msup>"},
        {L"(a+b{S-Left}", L"<mrow><mo>(</mo><mi>a</mi><mo>+</mo><mo>)</mo></mrow>",
         L"<mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keys)));
        Area a;
        // The first script starts in the denominator, and two S-Left widen the selection from
        // there to the whole fraction, so the cut leaves a and the plus. In the last one the
        // closing bracket already stands after the caret, so only b is selected and cut.
        Type(c.keys);
        EXPECT_TRUE(Command(a.wnd, ID_EDIT_CUT));
        EXPECT_EQ(a.Body(), c.afterCut);
        EXPECT_TRUE(Update(a.wnd, ID_EDIT_PASTE).enabled);
        // The cut leaves the caret in the gap it made, so pasting at once must give back the
        // formula as it was before the cut.
        EXPECT_TRUE(Command(a.wnd, ID_EDIT_PASTE));
        EXPECT_EQ(a.Body(), c.afterPaste);
    }
}

TEST(Clipboard, PasteIntoAPlaceHolderAndAcrossWindows)
{
    Area a;
    Type(L"x^2{Right}+y{C-a}{C-c}");
    Area b;
    // A slash in an empty formula builds a fraction with two place holders and leaves the caret in
    // the first one, the numerator.
    Type(L"/");
    Type(L"{C-v}");
    // A fraction takes exactly two children, so the three pasted items are gathered in an mrow
    // that replaces the numerator's place holder. The denominator keeps its box.
    EXPECT_EQ(b.Body(),
              std::wstring(L"<mfrac><mrow><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mi>y</mi></mrow>") +
                  kBox + L"</mfrac>");
}

TEST(Clipboard, PlainTextIsTypedAndLongTextKeptWhole)
{
    Area a;
    SetClipboardText(L"a+1/2");
    Type(L"{C-v}");
    // Plain text goes through the same rules as typing: the slash takes only the 1 before it as
    // numerator, not the whole a+1.
    EXPECT_EQ(a.Body(), L"<mi>a</mi><mo>+</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>");

    Area b;
    // 1 << 20 is 1,048,576 letters; typed one by one as formula tokens they would give as many mi
    // elements.
    const std::wstring big(1 << 20, L'q');
    SetClipboardText(big);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(b.wnd.Paste());
    PumpUntilIdle();
    // A megabyte of text is kept as text, at once; the window still takes keys.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    Type(L"{Back}");
    const std::wstring body = b.Body();
    EXPECT_EQ(body.rfind(L"<mtext>", 0), 0u);
    // The text may be spread over several mtext tokens, so the letters are added up over all of
    // them instead of expecting one.
    size_t letters = 0;
    for (size_t at = body.find(L"<mtext>"); at != std::wstring::npos; at = body.find(L"<mtext>", at + 1)) {
        const size_t end = body.find(L"</mtext>", at);
        // 7 is the length of the opening mtext tag: from the tag's start to the closing tag, less
        // 7, leaves the letters alone.
        letters += end - at - 7;
    }
    // One letter fewer than was pasted, because the Backspace before took exactly one: 1,048,575.
    EXPECT_EQ(letters, big.size() - 1);
}

// Puts four kinds of bad or extreme markup into a denominator. It doesn't fix what each one turns
// into, only that the result is stable when read again and that the window can still be edited.
TEST(Clipboard, BrokenHugeAndDeepMathMLIsKeptAsTheReaderKeepsIt)
{
    std::wstring deep = L"<math>";
    for (int i = 0; i < 5000; ++i)
        deep += L"<mrow>";
    deep += L"<mi>x</mi>";
    for (int i = 0; i < 5000; ++i)
        deep += L"</mrow>";
    deep += L"</math>";
    std::wstring wide = L"<math>";
    for (int i = 0; i < 20000; ++i)
        wide += L"<mi>a</mi><mo>+</mo>";
    wide += L"</math>";
    // In order: a tag that never closes, a fraction with one child instead of two, 5000 nested
    // rows, and 40,000 items side by side.
    const std::wstring texts[] = {L"<mfrac><mi>x</mfrac", L"<math><mfrac><mi>x</mi></mfrac></math>", deep,
                                  wide};
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        Area a;
        // The caret now stands in the denominator's place holder, so the pasted content goes into
        // a nested row and not to the top level.
        Type(L"1/");
        SetClipboardText(text);
        Type(L"{C-v}");
        // The formula still writes MathML that reads back the same, and still takes keys.
        const std::wstring mathml = a.Root().GetMathML().GetString();
        // The second tree reads what the first one wrote. Equal output means that writing and
        // reading have settled, with nothing dropped or repaired on the second pass.
        CRootNode again;
        again.InsertMathML_Force(L"check", mathml.c_str());
        EXPECT_EQ(std::wstring(again.GetMathML().GetString()), mathml);
        // C-End goes to the end of the formula, out of the fraction, so the 7 is expected as a
        // number of its own.
        Type(L"{C-End}7");
        EXPECT_NE(a.Body().find(L"<mn>7</mn>"), std::wstring::npos);
    }
}

TEST(Clipboard, EditingNeverBuildsDeeperThanTheReaderReads)
{
    Area a;
    std::wstring keys;
    // Each caret starts a script inside the exponent before it, so 300 pairs ask for 300 nested
    // superscripts.
    for (int i = 0; i < 300; ++i)
        keys += L"x^";
    a.wnd.TypeText(keys.c_str());
    PumpUntilIdle();
    // Wrapping everything again and again, in brackets, fractions and scripts, goes no deeper either.
    const wchar_t* wraps[] = {L"(", L"/", L"^"};
    // 150 rounds give 50 each of brackets, fractions and scripts. Each round selects the whole
    // formula first, so each wrap that is accepted goes around all the earlier ones.
    for (int i = 0; i < 150; ++i) {
        a.wnd.SelectAll();
        a.wnd.TypeText(wraps[i % 3]);
    }
    const std::wstring mathml = a.Root().GetMathML().GetString();
    CRootNode again;
    // The status matters as much as the text: OK says the reader took the full depth the editor
    // built without refusing it.
    EXPECT_EQ(again.InsertMathML_Force(L"check", mathml.c_str()), EQ_MATHML_OK);
    EXPECT_EQ(std::wstring(again.GetMathML().GetString()), mathml);
}

// ---- Palette ----------------------------------------------------------------------------------------------

class Palette : public ::testing::Test
{
protected:
    // Puts a known set of one bar in place of the program's tool bars. The set is global, so it is
    // copied first and written back in TearDown, or later tests would see these buttons.
    void SetUp() override
    {
        QKToolBarSet* set = getProjectGlobalsStorage()->getCurrentToolBarSet();
        saved = *set;
        set->clear();
        QKToolBar bar;
        // Pick selects the bar by this number, so the two must stay the same.
        bar.setID(7);
        bar.setName(L"Templates");
        const wchar_t* fragments[] = {
            L"<mfrac><mi>&#x25A1;</mi><mi>&#x25A1;</mi></mfrac>",
            L"<msup><mi>&#x25A1;</mi><mi>&#x25A1;</mi></msup>",
            L"<mrow><mo>(</mo><mi>&#x25A1;</mi><mo>)</mo></mrow>",
            L"<mi>&#x3B1;</mi>",
            L"<mrow><munderover><mo>&#x2211;</mo><mi>&#x25A1;</mi><mi>&#x25A1;</mi></"
            L"munderover><mi>&#x25A1;</mi></mrow>",
        };
        // Buttons are added in array order, so a button's index is its fragment's position: 0
        // fraction, 1 superscript, 2 brackets, 3 alpha, 4 sum. Only number 3 has no place holder.
        for (const wchar_t* f : fragments) {
            QKToolBarButton b(L"b");
            b.setMathML(f);
            bar.addButton(b);
        }
        set->addToolBar(bar);
    }
    void TearDown() override { *getProjectGlobalsStorage()->getCurrentToolBarSet() = saved; }

    // What the palette manager does when a button is picked: the pick in the set, then the command to
    // the owner, which reaches the formula window through the command route.
    static void Pick(CNodeWindow& w, long button)
    {
        // The command carries no button, so the pick has to be in the global set before the update
        // and the command are sent; the handler finds the fragment there.
        QKToolBarSet* set = getProjectGlobalsStorage()->getCurrentToolBarSet();
        set->setCurrentToolBarID(7);
        set->setCurrentButtonIndex(button);
        EXPECT_TRUE(Update(w, 0xFF80).enabled);
        EXPECT_TRUE(Command(w, 0xFF80));
        PumpUntilIdle();
    }

    QKToolBarSet saved;
};

TEST_F(Palette, InsertsAtTheCaretAndGoesToTheFirstPlaceHolder)
{
    struct Case
    {
        const wchar_t* before;
        // Index into the fragments of SetUp.
        long button;
        const wchar_t* after;
        const wchar_t* body;
    } cases[] = {
        {L"a+", 0, L"1{Tab}2", L"<mi>a</mi><mo>+</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>"},
        {L"", 1, L"e{Tab}x", L"<msup><mi>e</mi><mi>x</mi></msup>"},
        {L"2", 2, L"a+b", L"<mn>2</mn><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>"},
        {L"x", 3, L"", L"<mi>x</mi><mi>&#x3B1;</mi>"},
        {L"", 4, L"i=1{Tab}n{Tab}i",
         L"<munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></"
         L"munderover><mi>i</mi>"},
        {L"1/", 3, L"", L"<mfrac><mn>1</mn><mi>&#x3B1;</mi></mfrac>"},
    };
    // In the sum case the fragment's outer mrow disappears and its parts join the formula's row,
    // while i=1 gains an mrow because a lower limit must be a single child. The bracket mrow
    // stays, since it carries the brackets. In the last case alpha takes the place of the empty
    // denominator.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.before) + L" / " + c.after));
        Area a;
        Type(c.before);
        Pick(a.wnd, c.button);
        Type(c.after);
        EXPECT_EQ(a.Body(), c.body);
    }
}

TEST_F(Palette, WrapsTheSelectionInTheFirstPlaceHolder)
{
    struct Case
    {
        const wchar_t* before;
        long button;
        const wchar_t* after;
        const wchar_t* body;
    } cases[] = {
        {L"a+b{S-Left}{S-Left}{S-Left}", 0, L"2",
         L"<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></mfrac>"},
        {L"x+y{S-Left}", 1, L"2", L"<mi>x</mi><mo>+</mo><msup><mi>y</mi><mn>2</mn></msup>"},
        {L"a+b{C-a}", 2, L"", L"<mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>"},
        // No place holder: the selection is replaced.
        {L"xy{S-Left}", 3, L"", L"<mi>x</mi><mi>&#x3B1;</mi>"},
    };
    // With button 0 the three selected items go into the numerator inside an mrow, and the caret
    // moves on to the box that is left, so the 2 typed next becomes the denominator. Brackets hold
    // a row already, so a+b goes in there without another mrow.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.before)));
        Area a;
        Type(c.before);
        Pick(a.wnd, c.button);
        Type(c.after);
        EXPECT_EQ(a.Body(), c.body);
    }
}

TEST_F(Palette, APickWithoutAButtonChangesNothing)
{
    Area a;
    Type(L"x");
    QKToolBarSet* set = getProjectGlobalsStorage()->getCurrentToolBarSet();
    set->setCurrentToolBarID(7);
    // The bar exists but has five buttons, so index 99 points at none of them.
    set->setCurrentButtonIndex(99);
    // The result is left unchecked: whether the command counts as handled is open, only the
    // formula must stay as it is.
    Command(a.wnd, 0xFF80);
    // Now there is no current bar at all, and the command comes as a window message instead of a
    // direct call to the route.
    set->setCurrentToolBarID(-1);
    a.wnd.SendMessage(WM_COMMAND, 0xFF80, 0);
    EXPECT_EQ(a.Body(), L"<mi>x</mi>");
}

// ---- Command states, caret messages, change callback ------------------------------------------------------

TEST(States, CommandsAreEnabledWhenTheyCanAct)
{
    Area a;
    // In an empty formula there is nothing to select, copy, undo or redo, so each of these starts
    // disabled.
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_COPY).enabled);
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_CUT).enabled);
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_SELECT_ALL).enabled);
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_UNDO).enabled);
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_REDO).enabled);
    Type(L"ab");
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_SELECT_ALL).enabled);
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_UNDO).enabled);
    // Text alone is not enough for Copy; it needs a selection, which the S-Left below makes.
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_COPY).enabled);
    Type(L"{S-Left}");
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_COPY).enabled);
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_CUT).enabled);
    // Commands it does not know go on along the route; the file commands above all, which its
    // document must never take for itself.
    for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE}) {
        // The command must come back unhandled rather than disabled, since an answer of either
        // kind would end the route here and keep it from the targets that follow.
        EXPECT_FALSE(Update(a.wnd, id).handled);
        EXPECT_FALSE(Command(a.wnd, id));
    }
    // Read-only closes the commands that change the formula, while Copy stays enabled because the
    // selection is still there.
    a.wnd.SetReadOnly(TRUE);
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_CUT).enabled);
    EXPECT_FALSE(Update(a.wnd, ID_EDIT_UNDO).enabled);
    EXPECT_TRUE(Update(a.wnd, ID_EDIT_COPY).enabled);
    // Keys don't pass through the command states, so typing and Backspace are tried separately;
    // Backspace would otherwise delete the selected b.
    Type(L"c{Back}");
    EXPECT_EQ(a.Body(), L"<mi>a</mi><mi>b</mi>");
}

TEST(States, CaretMessagesSayWhereTheCaretStands)
{
    struct Case
    {
        const wchar_t* keys;
        const wchar_t* message;
    } cases[] = {
        {L"", L"Formula"},
        {L"1/2", L"Fraction, denominator"},
        {L"1/", L"Fraction, denominator: empty place holder"},
        {L"1/2{Up}", L"Fraction, numerator"},
        {L"x^", L"Superscript, exponent: empty place holder"},
        {L"(a", L"Brackets"},
        {L"1/x^", L"Superscript, exponent in Fraction, denominator: empty place holder"},
        {L"a{Enter}b", L"Formula, line 2 of 2"},
        {L"ab{S-Left}", L"Formula (1 item selected)"},
        {L"sqrt", L"Square root: empty place holder"},
        {L"{C-v}{Tab}{Tab}{Tab}{S-Tab}", L"Table, row 2, column 1 in Brackets: empty place holder"},
    };
    // The message names the innermost structure first and then the one around it, and ends with a
    // note on an empty place holder or on the selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keys)));
        // Only the last script pastes this 2 by 2 table. The caret lands in row 1, column 1; three
        // Tabs lead over row 1, column 2 and row 2, column 1 to row 2, column 2, and S-Tab goes
        // one back to row 2, column 1.
        SetClipboardText(
            L"<mrow><mo>(</mo><mtable><mtr><mtd><mi>&#x25A1;</mi></mtd><mtd><mi>&#x25A1;</mi></mtd>"
            L"</mtr><mtr><mtd><mi>&#x25A1;</mi></mtd><mtd><mi>&#x25A1;</mi></mtd></mtr></mtable>"
            L"<mo>)</mo></mrow>");
        Area a;
        Type(c.keys);
        CString text;
        a.wnd.GetCaretMessage(text);
        EXPECT_EQ(std::wstring(text.GetString()), c.message);
    }
}

// The callback is a plain function without a context argument, so what it saw is kept in globals;
// the test sets the counter to 0 before it types.
CWnd* g_called = nullptr;
int g_calls = 0;

int Changed(CWnd* w)
{
    g_called = w;
    ++g_calls;
    return 0;
}

TEST(States, TheChangeCallbackHearsMovesAndChanges)
{
    Area a;
    a.wnd.set_cbf(EQ_CBF_CHANGE, Changed);
    g_calls = 0;
    Type(L"x");
    // One key may cause more than one call, for the change and for the caret, so the test asks for
    // at least one and not for an exact count.
    EXPECT_GE(g_calls, 1);
    // The callback gets the parent window, not the formula window in which the change happened.
    EXPECT_EQ(g_called, &a.top);
    const int before = g_calls;
    Type(L"{Left}");
    EXPECT_GT(g_calls, before);
    a.wnd.set_cbf(EQ_CBF_CHANGE, nullptr);
}

// ---- Styles and sizes -------------------------------------------------------------------------------------

TEST(Styles, StylesAndSizesApplyToTheSelectedTokens)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    struct Case
    {
        // The user style to set; -1 stands for none, as in the cases that change only the size.
        long style;
        int level;    // -9: no size change
        double delta; // then this offset
        const wchar_t* body;
    } cases[] = {
        {8, -9, 0, L"<mi mathvariant=\"bold\">x</mi><mn mathvariant=\"bold\">2</mn>"},
        {EQ_STYLE_NUMBER, -9, 0, L"<mn>x</mn><mn>2</mn>"},
        {EQ_STYLE_TEXT, -9, 0, L"<mtext>x</mtext><mtext>2</mtext>"},
        {EQ_STYLE_FUNCTION, -9, 0, L"<mi mathvariant=\"normal\">x</mi><mi mathvariant=\"normal\">2</mi>"},
        {-1, EQ_SIZE_SUBSCRIPT, 0, L"<mi mathsize=\"7pt\">x</mi><mn mathsize=\"7pt\">2</mn>"},
        {-1, EQ_SIZE_REGULAR, 1, L"<mi mathsize=\"13pt\">x</mi><mn mathsize=\"13pt\">2</mn>"},
        {-1, EQ_SIZE_REGULAR, 0, L"<mi>x</mi><mn>2</mn>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Area a;
        // A letter and a digit give one mi and one mn, so a style that only adds an attribute can
        // be told from one that also changes the element.
        Type(L"x2{C-a}");
        s->setCurrentUserStyle(c.style);
        a.wnd.ApplyUserStyle();
        // The offset counts from the level just applied: regular plus 1 gives 13pt, so regular is
        // 12pt. Regular without an offset writes no mathsize at all.
        if (c.level != -9) {
            a.wnd.ApplySizeLevel(c.level);
            if (c.delta != 0)
                a.wnd.ApplySizeOffset(c.delta);
        }
        EXPECT_EQ(a.Body(), c.body);
        // Style and size level are globals that new tokens take up, so both go back to their
        // defaults before the next case types x2.
        s->setCurrentUserStyle(-1);
        s->setCurrentSizeLevel(EQ_SIZE_REGULAR);
        // One undo step takes the whole change back.
        if (c.level == -9) {
            // Checked for the cases with a style alone; the others also run ApplySizeLevel, and
            // one of them ApplySizeOffset, so a single undo need not reach the start there.
            a.wnd.Undo();
            EXPECT_EQ(a.Body(), L"<mi>x</mi><mn>2</mn>");
        }
    }
    EXPECT_TRUE(Area().wnd.CanApplySize(11.0));
    EXPECT_FALSE(Area().wnd.CanApplySize(1.0));
    EXPECT_FALSE(Area().wnd.CanApplySize(1000.0));
}

TEST(Styles, WithoutASelectionTheStyleGoesToWhatIsTypedNext)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    Area a;
    s->setCurrentUserStyle(EQ_STYLE_TEXT);
    // In text style the space is kept and all four characters stay in one mtext; as formula
    // letters they would be separate mi tokens.
    Type(L"if x");
    s->setCurrentUserStyle(8);
    Type(L"v");
    // The style is cleared before the size is set, so the 1 becomes an ordinary mn that differs
    // only in its mathsize.
    s->setCurrentUserStyle(-1);
    s->setCurrentSizeLevel(EQ_SIZE_SUBSCRIPT);
    Type(L"1");
    s->setCurrentSizeLevel(EQ_SIZE_REGULAR);
    EXPECT_EQ(a.Body(), L"<mtext>if x</mtext><mi mathvariant=\"bold\">v</mi><mn mathsize=\"7pt\">1</mn>");
}

// ---- Scale ------------------------------------------------------------------------------------------------

TEST(Scale, StaysBetweenOneAndTen)
{
    Area a;
    a.wnd.SetScale(2.0);
    EXPECT_EQ(a.wnd.GetScale(), 2.0);
    // Values outside the range are moved to the nearer limit, not refused: 25 gives 10 where a
    // refusal would have left 2, and 0.25 gives 1.
    a.wnd.SetScale(25.0);
    EXPECT_EQ(a.wnd.GetScale(), 10.0);
    a.wnd.SetScale(0.25);
    EXPECT_EQ(a.wnd.GetScale(), 1.0);
}

} // namespace
