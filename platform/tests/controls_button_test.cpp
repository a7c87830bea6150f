// Buttons driven by messages, the mouse and the space key: checks, radio groups, notifications, the
// dialog codes, owner drawing and the look.

#include "controls_fixture.h"

#include <platform/sysmetrics.h>

#include <cwchar>

using namespace platform::testing;

namespace {

// Works real button windows inside the parent window that ControlTest provides. A test makes a
// button, calls Listen, sends messages or plays mouse and key input, and compares the notification
// codes with the expected ones. Played input takes effect only once PumpUntilIdle has run, while
// SendMessage acts at once. Tests of the look call Paint before they read pixels, in the button's
// own client coordinates. Handlers put on the parent capture locals, so they are taken off before
// the test ends.
class ButtonTest : public ControlTest
{
};

TEST_F(ButtonTest, ClassNamesCompareWithoutCase)
{
    // The spellings mix upper and lower case on purpose of the lookup, and the name read back is
    // compared without case as well.
    for (LPCWSTR name : {L"BUTTON", L"edit", L"Static", L"LISTBOX", L"combobox", L"ScrollBar"}) {
        HWND h = Make(name, L"", 0, {0, 0, 50, 20});
        ASSERT_NE(h, nullptr) << "class not found";
        wchar_t buffer[32];
        GetClassName(h, buffer, 32);
        EXPECT_EQ(wcscasecmp(buffer, name), 0);
    }
}

TEST_F(ButtonTest, MouseClickNotifiesOnReleaseInsideOnly)
{
    HWND b = Make(WC_BUTTON, L"OK", BS_PUSHBUTTON, {10, 10, 90, 35});
    Paint();
    Listen();
    MouseDown(b, 20, 10);
    PumpUntilIdle();
    // The capture keeps mouse messages coming to the button after the pointer has left it, which
    // is how it learns of the release outside.
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    MouseMove(b, 200, 100, MK_LBUTTON); // dragged off: released, no click
    PumpUntilIdle();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The button is 80 by 25, so (200, 100) lies well outside. The capture ends here although no
    // click is reported.
    MouseUp(b, 200, 100);
    PumpUntilIdle();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetCapture(), nullptr);

    MouseClick(b, 20, 10);
    PumpUntilIdle();
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, SpaceClicksOnKeyUp)
{
    HWND b = Make(WC_BUTTON, L"OK", BS_PUSHBUTTON, {10, 10, 90, 35});
    SetFocus(b);
    Listen();
    KeyDown(VK_SPACE, L" ");
    PumpUntilIdle();
    // Space going down only pushes the button in; the click waits for the key to come up.
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(Codes().empty());
    KeyUp(VK_SPACE);
    PumpUntilIdle();
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});
    // Compared as a whole: the pushed bit must be gone and only the focus left.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_FOCUS);
}

TEST_F(ButtonTest, AutomaticCheckBoxesCycleThroughTheirStates)
{
    struct Case
    {
        DWORD style;
        std::vector<LRESULT> after; // BM_GETCHECK after each click
    };
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}}, // the parent checks it
    };
    int id = 200;
    for (const Case& c : cases) {
        // Each row gets an id of its own, so Codes(id) counts only that button's notifications.
        HWND b = Make(WC_BUTTON, L"Check", c.style, {10, 10, 120, 30}, ++id);
        Listen();
        for (LRESULT expected : c.after) {
            // BM_CLICK is sent, not posted, so the new state can be read straight away.
            SendMessage(b, BM_CLICK, 0, 0);
            EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), expected) << "style " << c.style;
        }
        EXPECT_EQ(Codes(id), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, SetCheckKeepsToWhatTheStyleAllows)
{
    HWND two = Make(WC_BUTTON, L"", BS_CHECKBOX, {0, 0, 50, 20}, 1);
    HWND three = Make(WC_BUTTON, L"", BS_3STATE, {0, 20, 50, 40}, 2);
    HWND push = Make(WC_BUTTON, L"", BS_PUSHBUTTON, {0, 40, 50, 60}, 3);
    // A box with two states has no third, so the indeterminate value ends up as checked. The push
    // button ignores the message altogether.
    SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(m_parent, 2), static_cast<UINT>(BST_INDETERMINATE));
    // Goes by the id range alone: 1 is checked and 2 is cleared, although neither is a radio
    // button.
    CheckRadioButton(m_parent, 1, 2, 1);
    EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, AutomaticRadioButtonsUncheckTheRestOfTheirGroup)
{
    // WS_GROUP opens a group that runs up to the next control with that style, so A, B and C
    // belong together and D starts another.
    HWND a = Make(WC_BUTTON, L"A", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 100, 30}, 1);
    HWND b = Make(WC_BUTTON, L"B", BS_AUTORADIOBUTTON, {10, 30, 100, 50}, 2);
    HWND c = Make(WC_BUTTON, L"C", BS_AUTORADIOBUTTON, {10, 50, 100, 70}, 3);
    HWND d = Make(WC_BUTTON, L"D", BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 100, 90}, 4);
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    // Checked so that the click on C has something outside its group to leave alone.
    SendMessage(d, BM_SETCHECK, BST_CHECKED, 0);
    Paint();
    Listen();
    MouseClick(c, 5, 5);
    PumpUntilIdle();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(d, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_EQ(Codes(3), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(ButtonTest, DialogCodesFollowTheKind)
{
    struct Case
    {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                          {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
                          {BS_AUTOCHECKBOX, DLGC_BUTTON},
                          {BS_GROUPBOX, DLGC_STATIC}};
    for (const Case& c : cases) {
        HWND b = Make(WC_BUTTON, L"", c.style, {0, 0, 50, 20});
        // The code tells the dialog manager which button Enter may press: a plain push button can
        // become the default one, a group box is no more than a label.
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        // BM_SETSTYLE turns a push button into the default one and back.
        if (c.style == BS_PUSHBUTTON) {
            SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
        }
    }
}

TEST_F(ButtonTest, NotifyStyleReportsFocusAndDoubleClicks)
{
    // Takes the focus away again. It has its own id and no BS_NOTIFY.
    HWND other = Make(WC_BUTTON, L"other", BS_PUSHBUTTON, {100, 10, 180, 35}, 2);
    HWND b = Make(WC_BUTTON, L"OK", BS_PUSHBUTTON | BS_NOTIFY, {10, 10, 90, 35});
    Paint();
    Listen();
    SetFocus(b);
    SetFocus(other);
    EXPECT_EQ(Codes(), (std::vector<int>{BN_SETFOCUS, BN_KILLFOCUS}));
    Listen();
    MouseClick(b, 10, 10);
    MouseClick(b, 10, 10);
    PumpUntilIdle();
    // The first click also brings the focus back. The second, in the same place, counts as a
    // double click and is reported as one instead of as another BN_CLICKED.
    EXPECT_EQ(Codes(), (std::vector<int>{BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED}));
}

TEST_F(ButtonTest, OwnerDrawnButtonsAskTheParentToDraw)
{
    HWND b = Make(WC_BUTTON, L"", BS_OWNERDRAW, {10, 10, 60, 40}, 7);
    std::vector<DRAWITEMSTRUCT> draws;
    seq().SetHandler(m_parent, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_DRAWITEM)
            return std::nullopt;
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        // Copied, because the structure is the sender's and the pointer is good only while the
        // message is handled.
        draws.push_back(*dis);
        FillRect(dis->hDC, &dis->rcItem, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return TRUE;
    });
    InvalidateRect(b, nullptr, TRUE);
    Paint();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(draws.back().CtlID, 7u);
    EXPECT_EQ(draws.back().hwndItem, b);
    // The rectangle is in the button's own coordinates, so its right edge is 60 - 10 = 50.
    EXPECT_EQ(draws.back().rcItem.right, 50);
    EXPECT_EQ(ReadClientPixel(b, 25, 15), RGB(0, 0, 0));
    // A change of state must bring another drawing request, now with the selected flag.
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    Paint();
    EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
    // The handler refers to draws, which ends with this test.
    seq().SetHandler(m_parent, nullptr);
}

TEST_F(ButtonTest, CheckedAndUncheckedBoxesLookDifferent)
{
    HWND b = Make(WC_BUTTON, L"", BS_AUTOCHECKBOX, {10, 10, 110, 30});
    Paint();
    // The box's inside is the window colour, with the check mark in the middle when checked.
    COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(ReadClientPixel(b, 6, 10), window);
    // Both loops count over the same 9 by 9 pixels inside the box, and the label is empty, so the
    // check mark alone can make the difference.
    int darkBefore = 0, darkAfter = 0;
    for (int y = 5; y < 14; ++y)
        for (int x = 2; x < 11; ++x)
            darkBefore += ReadClientPixel(b, x, y) != window;
    SendMessage(b, BM_SETCHECK, BST_CHECKED, 0);
    Paint();
    for (int y = 5; y < 14; ++y)
        for (int x = 2; x < 11; ++x)
            darkAfter += ReadClientPixel(b, x, y) != window;
    EXPECT_EQ(darkBefore, 0);
    EXPECT_GT(darkAfter, 5);
}

TEST_F(ButtonTest, APushedButtonSwapsItsLightAndDarkEdges)
{
    HWND b = Make(WC_BUTTON, L"", BS_PUSHBUTTON, {10, 10, 90, 40});
    Paint();
    COLORREF topLeftUp = ReadClientPixel(b, 0, 0);
    // The button is 80 by 30, so its last pixel is (79, 29).
    COLORREF bottomRightUp = ReadClientPixel(b, 79, 29);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    Paint();
    COLORREF topLeftDown = ReadClientPixel(b, 0, 0);
    EXPECT_EQ(topLeftUp, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(bottomRightUp, GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_NE(topLeftDown, topLeftUp);
    // Only the edges change; the middle keeps the face colour while pushed.
    EXPECT_EQ(ReadClientPixel(b, 40, 15), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ButtonTest, ColoursComeFromTheParent)
{
    HWND b = Make(WC_BUTTON, L"", BS_AUTOCHECKBOX, {10, 10, 110, 30});
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    seq().SetHandler(m_parent, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A check box asks for its background with the message for static controls, and the brush
        // returned fills it.
        if (m == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(red);
        return std::nullopt;
    });
    InvalidateRect(b, nullptr, TRUE);
    Paint();
    // To the right of the box, where the empty label leaves only background.
    EXPECT_EQ(ReadClientPixel(b, 60, 10), RGB(255, 0, 0));
    seq().SetHandler(m_parent, nullptr);
    // The button goes before the brush, so that nothing can still paint with a deleted one.
    DestroyWindow(b);
    DeleteObject(red);
}

} // namespace
