// The formula window as a window: what it paints (formula, caret, selection, nesting frames, read-only
// tints), the mouse, its dialogs answered by script, and the life the program gives its areas.

#include "support/EditTestSupport.h"

#include "../res/eqlibeditres.h"

#include <eqlib/EQUARION__GlobalsStorage.h>

#include <qkernel/CQdeImage.h>

#include <platform/ctlcombobox.h>
#include <platform/ctllistbox.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/droptesting.h>
#include <platform/input.h>
#include <platform/messages.h>
#include <platform/paths.h>
#include <platform/windowtesting.h>

#include <afx/afxres.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The source folder, where the test's own files are.
const wchar_t* SourceDir()
{
    // Built on the first call and kept until the program ends, so the pointer handed out stays
    // valid for callers.
    static const std::wstring dir = [] {
        const char* v = std::getenv("QUILTRA_SOURCE_DIR");
        // Without the variable the working directory stands in for the source folder.
        std::string s = v ? v : ".";
        // Widens byte by byte, which leaves an ASCII path as it is.
        return std::wstring(s.begin(), s.end());
    }();
    return dir.c_str();
}

using edittest::Area;
using edittest::Type;
using namespace platform::testing;

// Pixels of the formula window's client area of a colour class.
struct Counts
{
    // Pixels whose three channels average below 160: text and caret count, the pale selection
    // colour (173, 214, 255) does not.
    long dark = 0;
    long of = 0; // of the colour asked for
};

// Brings the window up to date, reads the pixels of the whole top-level window and looks only at
// the part the formula window's client area covers. The dark count is made on each call; the
// colour count stays 0 unless a colour is asked for.
Counts CountPixels(Area& a, COLORREF wanted = CLR_INVALID)
{
    // Waiting messages are handled and the repaint is forced before reading, otherwise the pixels
    // could show the state before the last key or option.
    PumpUntilIdle();
    a.wnd.UpdateWindow();
    const WindowPixels px = ReadWindowPixels(a.top.GetSafeHwnd());
    CRect client;
    a.wnd.GetClientRect(&client);
    CPoint origin(0, 0);
    a.wnd.ClientToScreen(&origin);
    CPoint topOrigin(0, 0);
    a.top.ClientToScreen(&topOrigin);
    // Turns the child's screen position into an offset within the top-level window: a child at
    // (10, 10) has its client pixel (0, 0) at (10, 10) of the picture.
    origin -= topOrigin;
    Counts c;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const int tx = origin.x + x, ty = origin.y + y;
            // Parts of the child that reach beyond the picture are skipped, as At is asked only
            // for positions inside it.
            if (tx < 0 || ty < 0 || tx >= px.width || ty >= px.height)
                continue;
            const COLORREF p = px.At(tx, ty);
            // The limit is 480 for the sum of the channels.
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 160)
                ++c.dark;
            // Lines are smoothed into their neighbours: near the colour counts.
            auto near = [](int a, int b) { return a - b < 30 && b - a < 30; };
            // Each channel may differ by up to 29, so a wanted 200 accepts 171 to 229.
            if (wanted != CLR_INVALID && near(GetRValue(p), GetRValue(wanted)) &&
                near(GetGValue(p), GetGValue(wanted)) && near(GetBValue(p), GetBValue(wanted)))
                ++c.of;
        }
    return c;
}

TEST(Painting, TheFormulaTheCaretAndTheSelectionAreDrawn)
{
    Area a;
    // An empty formula with the focus shows only the caret.
    const long caretOnly = CountPixels(a).dark;
    EXPECT_GT(caretOnly, 0);
    // Taking the focus away must leave no dark pixel at all, which proves that the first count was
    // the caret and nothing else.
    a.top.SetFocus();
    EXPECT_EQ(CountPixels(a).dark, 0);
    a.wnd.SetFocus();
    Type(L"x^2{Right}+1/2");
    EXPECT_GT(CountPixels(a).dark, caretOnly * 4);
    // The selection colour must be missing before {C-a}, or the check after it would prove
    // nothing.
    EXPECT_EQ(CountPixels(a, RGB(173, 214, 255)).of, 0);
    Type(L"{C-a}");
    EXPECT_GT(CountPixels(a, RGB(173, 214, 255)).of, 100);
    // At twice the scale the ink grows.
    const long at1 = CountPixels(a).dark;
    // Doubling both directions gives about four times the area; asking for more than twice leaves
    // room for smoothing and thin lines.
    a.wnd.SetScale(2.0);
    EXPECT_GT(CountPixels(a).dark, at1 * 2);
}

TEST(Painting, TheCaretBlinksAndShowsAtOnceAfterAKey)
{
    Area a;
    // The blink time is shared beyond this window, so it is kept here and put back before the last
    // check.
    const UINT saved = ::GetCaretBlinkTime();
    ::SetCaretBlinkTime(150);
    // The focus leaves and returns after the change, so the caret is shown afresh under the new
    // blink time.
    a.top.SetFocus();
    a.wnd.SetFocus();
    ASSERT_GT(CountPixels(a).dark, 0);
    // Within a generous time the caret goes off at least once.
    bool off = false;
    // At most 100 waits of 50 ms, about five seconds, ending at the first look that finds no dark
    // pixel.
    for (int i = 0; i < 100 && !off; ++i) {
        PumpFor(50);
        off = CountPixels(a).dark == 0;
    }
    EXPECT_TRUE(off);
    // The loop ended with the caret off. {Right} changes nothing in an empty formula, so dark
    // pixels after it can only be the caret shown again.
    Type(L"{Right}");
    ::SetCaretBlinkTime(saved);
    EXPECT_GT(CountPixels(a).dark, 0);
}

TEST(Painting, NestingFramesAndReadOnlyTintsFollowTheOptions)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    // The options belong to the storage shared by all windows; the test puts them back at its end.
    const DWORD saved = s->getOptionsValue();
    Area a;
    // An element the editor does not know cannot be entered: it is read-only.
    a.Load(L"<math><mfrac><mn>1</mn><mn>2</mn></mfrac><mfoo><mi>y</mi></mfoo></math>");
    // Without the focus no caret is drawn, so its blinking cannot disturb the counts.
    a.top.SetFocus();
    const COLORREF nesting = RGB(200, 200, 215), readOnly = RGB(230, 140, 0);
    s->setOptionsValue(0);
    a.wnd.Invalidate();
    // Smoothed edges of the formula may already come near these colours, so later counts are
    // measured against this plain picture.
    const long plainNesting = CountPixels(a, nesting).of, plainReadOnly = CountPixels(a, readOnly).of;
    s->setOptionsValue(EQ_OPTION_SHOW_NESTING);
    // The option is set in the storage directly, so the test asks for the repaint itself.
    a.wnd.Invalidate();
    EXPECT_GT(CountPixels(a, nesting).of, plainNesting + 40);
    // The nesting option alone must not bring the read-only tint.
    EXPECT_EQ(CountPixels(a, readOnly).of, plainReadOnly);
    s->setOptionsValue(EQ_OPTION_HIGHLIGHT_READONLY);
    a.wnd.Invalidate();
    EXPECT_GT(CountPixels(a, readOnly).of, plainReadOnly + 20);
    s->setOptionsValue(saved);
}

TEST(Mouse, ClicksPlaceTheCaretAndDragsSelect)
{
    Area a;
    Type(L"ab");
    CRect client;
    a.wnd.GetClientRect(&client);
    const int mid = 4 + 10; // within the first line
    // A drag over the whole formula selects it.
    MouseDown(a.wnd.GetSafeHwnd(), 1, mid);
    PumpUntilIdle();
    MouseMove(a.wnd.GetSafeHwnd(), client.Width() / 2, mid);
    PumpUntilIdle();
    MouseMove(a.wnd.GetSafeHwnd(), client.Width() - 2, mid);
    PumpUntilIdle();
    MouseUp(a.wnd.GetSafeHwnd(), client.Width() - 2, mid);
    PumpUntilIdle();
    EXPECT_TRUE(a.wnd.HasSelection());
    // Typing replaces the selection, so a body of z alone proves that both letters were selected.
    Type(L"z");
    EXPECT_EQ(a.Body(), L"<mi>z</mi>");
    // A click before the formula puts the caret at its start.
    MouseClick(a.wnd.GetSafeHwnd(), client.Width() - 2, mid);
    // The wait keeps the two clicks from being taken as a double click.
    PumpFor(700);
    MouseClick(a.wnd.GetSafeHwnd(), 1, mid);
    PumpUntilIdle();
    EXPECT_FALSE(a.wnd.HasSelection());
    Type(L"c");
    EXPECT_EQ(a.Body(), L"<mi>c</mi><mi>z</mi>");
}

TEST(Mouse, AClickInAFractionGoesIntoItsNumeratorOrDenominator)
{
    Area a;
    a.Load(L"<math><mfrac><mn>111</mn><mn>222</mn></mfrac></math>");
    // The larger scale makes both halves of the fraction big enough to hit with fixed coordinates.
    a.wnd.SetScale(4.0);
    PumpUntilIdle();
    CRect client;
    a.wnd.GetClientRect(&client);
    // Search the upper and the lower half of the fraction's box for a click that types into it.
    MouseClick(a.wnd.GetSafeHwnd(), 30, 25);
    PumpUntilIdle();
    Type(L"x");
    const std::wstring afterTop = a.Body();
    // A letter beside 111 gives the numerator two children, so it is now wrapped in an mrow.
    EXPECT_NE(afterTop.find(L"<mfrac><mrow>"), std::wstring::npos) << testing::PrintToString(afterTop);
    // Takes the x out again, so the numerator is 111 alone when the lower half is tried.
    Type(L"{Back}");
    MouseClick(a.wnd.GetSafeHwnd(), 30, 110);
    PumpUntilIdle();
    Type(L"y");
    const std::wstring afterBottom = a.Body();
    EXPECT_NE(afterBottom.find(L"<mi>y</mi>"), std::wstring::npos);
    EXPECT_EQ(afterBottom.find(L"<mfrac><mrow><mi>y"), std::wstring::npos);
    // Searching backwards from position 0 tests the start of the text: the numerator must be
    // untouched, so the y went into the denominator.
    EXPECT_EQ(afterBottom.rfind(L"<mfrac><mn>111</mn>", 0), 0u) << testing::PrintToString(afterBottom);
}

TEST(Mouse, AClickInsideANumberPutsTheCaretBetweenItsDigits)
{
    Area a;
    a.Load(L"<math><mn>12345</mn></math>");
    a.wnd.SetScale(4.0);
    PumpUntilIdle();
    // The number's middle, found by its ink.
    const WindowPixels px = ReadWindowPixels(a.top.GetSafeHwnd());
    CPoint origin(0, 0), topOrigin(0, 0);
    a.wnd.ClientToScreen(&origin);
    a.top.ClientToScreen(&topOrigin);
    origin -= topOrigin;
    // Starting values that any ink replaces. With no ink found, right stays below left and the
    // assertion stops the test before it clicks at a senseless place.
    int left = 1 << 30, right = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 600; ++x) {
            const COLORREF p = px.At(origin.x + x, origin.y + y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GT(right, left);
    // The middle of five digits falls on the 3, so the caret may go to either side of it; both
    // splits are accepted below.
    MouseClick(a.wnd.GetSafeHwnd(), (left + right) / 2, 40);
    PumpUntilIdle();
    // An operator typed inside a number splits it, which makes the caret's place visible in the
    // MathML.
    Type(L"+");
    const std::wstring body = a.Body();
    const std::wstring splits[] = {L"<mn>12</mn><mo>+</mo><mn>345</mn>",
                                   L"<mn>123</mn><mo>+</mo><mn>45</mn>"};
    EXPECT_TRUE(body == splits[0] || body == splits[1]) << testing::PrintToString(body);
}

TEST(Mouse, DropsInsertMathMLOrTextWhereTheyFall)
{
    Area a;
    Type(L"ab");
    {
        // The block ends this drag before the next one begins.
        DragSession drag({L"<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>"});
        EXPECT_EQ(drag.Enter(a.wnd.GetSafeHwnd(), 2, 14), DROPEFFECT_COPY);
        EXPECT_EQ(drag.Drop(a.wnd.GetSafeHwnd(), 2, 14), DROPEFFECT_COPY);
    }
    PumpUntilIdle();
    // Text that holds MathML is inserted as a formula, and the drop at x = 2 puts it before the a.
    EXPECT_EQ(a.Body(), L"<mfrac><mn>1</mn><mn>2</mn></mfrac><mi>a</mi><mi>b</mi>");
    // The registered format is taken before the text.
    const std::string bytes = "<math><mi>z</mi></math>";
    DragData data;
    data.text = L"plain";
    // The registered format carries the MathML as single bytes, under the MIME type that belongs
    // to the format's name.
    data.data.push_back({MimeTypeOfFormat(L"MathML"), std::vector<BYTE>(bytes.begin(), bytes.end())});
    {
        CRect client;
        a.wnd.GetClientRect(&client);
        DragSession drag(data);
        EXPECT_EQ(drag.Enter(a.wnd.GetSafeHwnd(), client.Width() - 2, 14), DROPEFFECT_COPY);
        EXPECT_EQ(drag.Drop(a.wnd.GetSafeHwnd(), client.Width() - 2, 14), DROPEFFECT_COPY);
    }
    PumpUntilIdle();
    // The z and not the word plain arrives, at the end, since the drop was near the right edge.
    EXPECT_EQ(a.Body(), L"<mfrac><mn>1</mn><mn>2</mn></mfrac><mi>a</mi><mi>b</mi><mi>z</mi>");
    // A read-only window takes no drop.
    a.wnd.SetReadOnly(TRUE);
    DragSession refused({L"<math><mi>q</mi></math>"});
    // The refusal is given on entering, before any drop is tried.
    EXPECT_EQ(refused.Enter(a.wnd.GetSafeHwnd(), 2, 14), DROPEFFECT_NONE);
}

TEST(Mouse, TheViewFollowsTheCaret)
{
    Area a;
    std::wstring keys;
    for (int i = 0; i < 120; ++i)
        keys += L"x+";
    // Puts in 240 characters with one call instead of pressing a key for each.
    a.wnd.TypeText(keys.c_str());
    PumpUntilIdle();
    EXPECT_GT(a.wnd.GetScrollPosition().x, 0);
    Type(L"{C-Home}");
    EXPECT_EQ(a.wnd.GetScrollPosition().x, 0);
}

TEST(Mouse, AWindowGrownAfterItsFormulaWasLoadedShowsTheCaret)
{
    // As the program opens a pair: the area is filled before it has a size, then laid out.
    Area a;
    // With no width there is no sensible scroll position yet; it has to be found when the window
    // grows.
    a.wnd.MoveWindow(10, 10, 0, 0);
    // Eight times 48 characters make 384 on one line, far wider than the 660 pixels the window
    // gets, so the end shows only after scrolling.
    std::wstring text;
    for (int i = 0; i < 8; ++i)
        text += L"Matching puzzles from mathematical expressions. ";
    a.Load(L"<math><mtext>" + text + L"</mtext></math>");
    PumpUntilIdle();
    a.wnd.MoveWindow(10, 10, 660, 260);
    PumpUntilIdle();
    // The caret is at the end, in view: going there moves nothing, going home shows the start.
    const CPoint grown = a.wnd.GetScrollPosition();
    EXPECT_GT(grown.x, 0);
    Type(L"{End}");
    EXPECT_EQ(a.wnd.GetScrollPosition().x, grown.x);
    Type(L"{Home}");
    EXPECT_EQ(a.wnd.GetScrollPosition().x, 0);
}

// ---- Context menu -----------------------------------------------------------------------------------------

// Hands the menu's command on to the formula window, as the program's frame does through its route.
class MenuOwner : public CWnd
{
public:
    // Not owned, and used without a check in OnCommand, so it must be set before a command can
    // arrive.
    CNodeWindow* target = nullptr;
    // The identifier of the latest command, 0 before the first.
    UINT last = 0;
    BOOL Make()
    {
        // A popup without parent and without WS_VISIBLE: it takes commands but is never seen.
        return CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        last = LOWORD(wParam);
        // CN_COMMAND with no handler info runs the command instead of only looking for its
        // handler; the result tells whether it was handled.
        return target->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
    }
};

TEST(ContextMenu, TheMenuByIdentifierSendsItsCommandsToTheOwner)
{
    Area a;
    MenuOwner owner;
    ASSERT_TRUE(owner.Make());
    owner.target = &a.wnd;
    a.wnd.SetContextMenuID(153);
    a.wnd.SetContextMenuOwner(&owner);
    EXPECT_EQ(a.wnd.GetContextMenuID(), 153u);
    Type(L"ab");
    bool shown = false;
    // The answer is set up before the click, because the menu waits for its choice while the click
    // is being handled.
    AnswerNextMenu([&](HWND menu) {
        shown = menu != nullptr;
        // Down marks the first entry and Return picks it, so the test also fixes Undo as the first
        // entry of menu 153.
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    MouseClick(a.wnd.GetSafeHwnd(), 5, 14, MouseButton::Right);
    PumpUntilIdle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(owner.last, static_cast<UINT>(ID_EDIT_UNDO));
    // One undo takes back both letters, so typing in a row forms a single step.
    EXPECT_EQ(a.Body(), L"");
    owner.DestroyWindow();
}

// Outside the test, because the scripted answer stays waiting through requests that open nothing
// and must not point to a local variable that has gone.
bool g_menuShown = false;

TEST(ContextMenu, WithoutAMenuNothingOpens)
{
    Area a;
    g_menuShown = false;
    AnswerNextMenu([](HWND) { g_menuShown = true; });
    // Position (-1, -1) is how the message says that the keyboard asked for the menu.
    a.wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(a.wnd.GetSafeHwnd()), MAKELPARAM(-1, -1));
    PumpUntilIdle();
    EXPECT_FALSE(g_menuShown);
    // A menu that is no resource opens nothing either.
    a.wnd.SetContextMenuID(4242);
    a.wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(a.wnd.GetSafeHwnd()), MAKELPARAM(-1, -1));
    PumpUntilIdle();
    EXPECT_FALSE(g_menuShown);
    // One that is opens, at the caret when the keyboard asks (and uses up the waiting script).
    a.wnd.SetContextMenuID(153);
    a.wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(a.wnd.GetSafeHwnd()), MAKELPARAM(-1, -1));
    PumpUntilIdle();
    EXPECT_TRUE(g_menuShown);
}

// ---- Dialogs ----------------------------------------------------------------------------------------------

void AnswerWith(std::function<void(HWND)> fill, int button = IDOK)
{
    // The function and the button are copied into the answer, which runs only when a dialog opens,
    // after AnswerWith has returned. The fields are filled before the button is pressed, so the
    // dialog reads the new values.
    AnswerNextDialog([fill, button](HWND dlg) {
        fill(dlg);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
}

TEST(Dialogs, AnotherSizeAppliesToTheSelection)
{
    Area a;
    // The size goes to the selection, so the x has to be selected first.
    Type(L"x{C-a}");
    AnswerWith([](HWND dlg) { ::SetDlgItemText(dlg, IDC_EQ_SIZE, L"20"); });
    EXPECT_EQ(a.wnd.DoOtherSizeDialog(), 0);
    EXPECT_EQ(a.Body(), L"<mi mathsize=\"20pt\">x</mi>");
    // A value is entered and then cancelled: the call returns -1 and the 20pt must stay.
    AnswerWith([](HWND dlg) { ::SetDlgItemText(dlg, IDC_EQ_SIZE, L"30"); }, IDCANCEL);
    EXPECT_EQ(a.wnd.DoOtherSizeDialog(), -1);
    EXPECT_EQ(a.Body(), L"<mi mathsize=\"20pt\">x</mi>");
    // The current size level is shared by all windows and would carry over into later tests.
    getProjectGlobalsStorage()->setCurrentSizeLevel(EQ_SIZE_REGULAR);
}

TEST(Dialogs, AnotherStyleIsPickedFromTheList)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    Area a;
    Type(L"R{C-a}");
    // LB_SETCURSEL sends no notice to the dialog, so the choice counts only because OK reads the
    // list.
    AnswerWith([](HWND dlg) { ::SendDlgItemMessage(dlg, IDC_EQ_LIST, LB_SETCURSEL, 10, 0); });
    // The result is the index picked, and the same index becomes the current user style.
    EXPECT_EQ(a.wnd.DoOtherStyleDialog(), 10);
    EXPECT_EQ(s->getCurrentUserStyle(), 10);
    EXPECT_EQ(a.Body(), L"<mi mathvariant=\"double-struck\">R</mi>");
    AnswerWith([](HWND) {}, IDCANCEL);
    EXPECT_EQ(a.wnd.DoOtherStyleDialog(), -1);
    s->setCurrentUserStyle(-1);
}

TEST(Dialogs, DefinitionsAndOptionsReachTheStorage)
{
    EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
    const double regular = s->getRegularSize();
    const DWORD options = s->getOptionsValue();
    // A copy and not the pointer, since the dialog changes the style stored behind it.
    const EqTextStyle bold = *s->getStyle(8);
    Area a;

    AnswerWith([](HWND dlg) { ::SetDlgItemText(dlg, IDC_EQ_SIZE_REGULAR, L"14"); });
    a.wnd.DoSizeDefinitions();
    EXPECT_EQ(s->getRegularSize(), 14.0);
    s->setSizeOfLevel(EQ_SIZE_REGULAR, regular);

    // Setting a selection by message does not notify the dialog, so the script sends LBN_SELCHANGE
    // and CBN_SELCHANGE itself. The style is chosen first, because the variant then applies to the
    // style shown.
    AnswerWith([](HWND dlg) {
        ::SendDlgItemMessage(dlg, IDC_EQ_LIST, LB_SETCURSEL, 8, 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_EQ_LIST, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDC_EQ_LIST)));
        ::SendDlgItemMessage(dlg, IDC_EQ_VARIANT, CB_SETCURSEL, 3, 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_EQ_VARIANT, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDC_EQ_VARIANT)));
    });
    a.wnd.DoStyleDefinitions();
    EXPECT_EQ(s->getStyle(8)->variant, L"bold-italic");
    s->setStyle(8, bold);

    // From no options at all, ticking one box must set that option and no other.
    s->setOptionsValue(0);
    AnswerWith([](HWND dlg) { ::CheckDlgButton(dlg, IDC_EQ_NESTING, BST_CHECKED); });
    EXPECT_EQ(a.wnd.DoOptionsDialog(0), 0);
    EXPECT_TRUE(s->isOption_ShowNesting());
    EXPECT_FALSE(s->isOption_HighlightReadOnly());
    s->setOptionsValue(options);

    // The line spacing page: two lines stand further apart.
    a.wnd.TypeText(L"a\nb");
    const double before = a.Root().GetSize().height;
    // Focus on the spacing field shows that page 3 opened ready for typing. This check runs inside
    // the dialog, before OK.
    AnswerWith([](HWND dlg) {
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, IDC_EQ_SPACING));
        ::SetDlgItemText(dlg, IDC_EQ_SPACING, L"2");
    });
    EXPECT_EQ(a.wnd.DoOptionsDialog(3), 0);
    EXPECT_EQ(s->getLineSpacing(), 2.0);
    EXPECT_GT(a.Root().GetSize().height, before + 20);
    // Spacing is shared too, so later tests get 0.3 again.
    s->setLineSpacing(0.3);
}

// ---- The program's use ------------------------------------------------------------------------------------

TEST(Life, AnEmptiedFormulaIsEmptyAndPlaceHoldersGoWithIt)
{
    Area a;
    // The first {Back} removes the 2, the second dissolves the fraction to 1, the third removes
    // the 1, and the fourth finds an empty formula and must do no harm.
    Type(L"1/2{Back}{Back}{Back}{Back}");
    EXPECT_TRUE(a.Root().IsEmpty());
    // Stored and loaded as the program does, an area keeps its formula and can be edited again.
    Type(L"x^2");
    const CString stored = a.Root().GetMathML();
    Area b;
    b.Load(stored.GetString());
    // The keys now reach the second area, made last. The first {Back} enters the exponent, the
    // second deletes the 2, and the 3 fills the slot.
    Type(L"{Back}{Back}3");
    EXPECT_EQ(b.Body(), L"<msup><mi>x</mi><mn>3</mn></msup>");
}

TEST(Life, TheWindowLetsGoOfItsTreeAndSurvivesWithoutOne)
{
    Area a;
    Type(L"x");
    // Only the window lets go; the document keeps the tree, so it can be bound again below.
    a.wnd.SetRootNode(nullptr);
    // With no tree bound, keys must be harmless, and the y must not turn up after rebinding.
    Type(L"y{Back}{Left}");
    a.wnd.UpdateAll();
    CString text;
    a.wnd.GetCaretMessage(text);
    EXPECT_TRUE(text.IsEmpty());
    a.wnd.SetRootNode(a.doc->GetRootNode());
    a.wnd.UpdateAll();
    // After rebinding the caret stands at the end, so z follows x.
    Type(L"z");
    EXPECT_EQ(a.Body(), L"<mi>x</mi><mi>z</mi>");
}

TEST(Life, ATreeChangedBehindTheWindowsBackIsFollowedSafely)
{
    Area a;
    // The caret deep inside a number in a denominator; then the tree is emptied without a word.
    Type(L"1/234{Left}");
    // Goes past the window, whose caret still refers to the number just removed. It must find a
    // valid place before the next key uses it.
    a.Root().ClearAll();
    // Four keys with nothing to delete and nowhere to go, then a letter to prove that typing still
    // works.
    Type(L"{Back}{Del}{Left}{Up}x");
    EXPECT_EQ(a.Body(), L"<mi>x</mi>");
    a.Root().InsertMathML_Force(L"outside", L"<math><mn>5</mn></math>");
    a.wnd.Invalidate();
    PumpUntilIdle();
    // {S-Left} selects the 5, copying leaves it selected, and the 7 replaces it.
    Type(L"{S-Left}{C-c}7");
    EXPECT_EQ(a.Body(), L"<mn>7</mn>");
}

TEST(Life, TablesAreWalkedCellByCell)
{
    Area a;
    a.wnd.InsertMathML(
        L"<mrow><mo>(</mo><mtable><mtr><mtd><mi>&#x25A1;</mi></mtd><mtd><mi>&#x25A1;</mi></mtd></mtr>"
        L"<mtr><mtd><mi>&#x25A1;</mi></mtd><mtd><mi>&#x25A1;</mi></mtd></mtr></mtable><mo>)</mo></mrow>",
        TRUE);
    // The caret starts in the first place holder. The keys go round the cells: a top left, c below
    // it, d to its right, b above that. Each letter replaces the place holder it meets.
    Type(L"a{Down}c{Right}d{Up}b");
    EXPECT_EQ(a.Body(),
              L"<mrow><mo>(</mo><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd>"
              L"<mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable><mo>)</mo></mrow>");
    // Backspace walks back cell by cell; cells it empties get their place holders again.
    Type(L"{Back}{Back}{Back}{Back}");
    EXPECT_EQ(a.Body(),
              L"<mrow><mo>(</mo><mtable><mtr><mtd><mi>&#x25A1;</mi></mtd><mtd><mi>&#x25A1;</mi></mtd></mtr>"
              L"<mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd></mtr></mtable><mo>)</mo></mrow>");
}

TEST(Life, APictureIsInsertedFromTheFileTheUserPicksAndShown)
{
    Area a;
    a.wnd.SetScale(1.0);
    // A picture of 40 by 30 pixels of one colour: at scale 1 the window shows that many of it.
    const COLORREF green = RGB(0, 160, 0);
    // The process number in the name keeps test runs at the same time from sharing the file.
    const fs::path file =
        fs::temp_directory_path() / ("eqlibedit-picture-" + std::to_string(::getpid()) + ".png");
    {
        CQdeImage image(40, 30);
        image.Fill(green);
        ASSERT_TRUE(image.SavePNG(platform::WidePath(file.string()).c_str()));
    }
    // Counted before the insertion, so that only the picture's own pixels are measured.
    const long before = CountPixels(a, green).of;
    AnswerNextFileDialog([&](const FileDialogRequest&) {
        FileDialogAnswer answer;
        answer.ok = true;
        answer.path = platform::WidePath(file.string());
        return answer;
    });
    EXPECT_TRUE(a.wnd.InsertNewExternalNode(1));
    const long shown = CountPixels(a, green).of - before;
    // The picture has been painted and counted, so the file can go; the body checked below holds
    // only its path and name.
    fs::remove(file);
    // Of 40 * 30 = 1200 pixels, more than 1080 and fewer than 1320 must appear, a tenth either way
    // for the edges.
    EXPECT_GT(shown, 40 * 30 * 9 / 10);
    EXPECT_LT(shown, 40 * 30 * 11 / 10);
    EXPECT_EQ(a.Body(), L"<mglyph src=\"" + platform::WidePath(file.string()) + L"\" alt=\"" +
                            platform::WidePath(file.filename().string()) + L"\"/>");

    // A file that is no picture is kept as well, shown as an error box.
    a.Load(L"<math/>");
    AnswerNextFileDialog([](const FileDialogRequest& r) {
        // The request must be for opening a file, not for saving one.
        EXPECT_FALSE(r.save);
        FileDialogAnswer answer;
        answer.ok = true;
        answer.path = std::wstring(SourceDir()) + L"/eqlib/edit/tests/data/edittests.rc";
        return answer;
    });
    EXPECT_TRUE(a.wnd.InsertNewExternalNode(1));
    const std::wstring body = a.Body();
    EXPECT_EQ(body.rfind(L"<mglyph src=\"", 0), 0u) << testing::PrintToString(body);
    EXPECT_NE(body.find(L"alt=\"edittests.rc\""), std::wstring::npos);
    // A default answer picks no file, so the call inserts nothing and returns false.
    AnswerNextFileDialog([](const FileDialogRequest&) { return FileDialogAnswer(); });
    EXPECT_FALSE(a.wnd.InsertNewExternalNode(1));
    EXPECT_FALSE(a.wnd.InsertNewExternalNode(2));
}

TEST(Life, MultiscriptsAreWalkedByPlaceHolders)
{
    Area a;
    a.wnd.InsertMathML(
        L"<mmultiscripts><mi>&#x25A1;</mi><mprescripts/><mi>&#x25A1;</mi><mi>&#x25A1;</mi></mmultiscripts>",
        TRUE);
    // Typing fills the base, then each {Tab} goes to the next place holder: 6 into the lower
    // script before the base, 14 into the upper one.
    Type(L"C{Tab}6{Tab}14");
    EXPECT_EQ(a.Body(), L"<mmultiscripts><mi>C</mi><mprescripts/><mn>6</mn><mn>14</mn></mmultiscripts>");
}

} // namespace
