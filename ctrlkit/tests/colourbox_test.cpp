// The colour box: its areas and painting in each style and as another control's cell; the palette
// dropped below, above or shifted at the desktop's edges, the opening release ignored, OK and cancel
// with their notifications; the in-place edit with Enter, Esc and a lost focus; edit commands routed to
// the open edit; keys and hover.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"
#include "support/TopWindow.h"

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <afx/afxres.h>
#include <ctrlkit/CCLColourComboBox.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/dialogtesting.h>
#include <platform/input.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

// Drives a colour box with simulated mouse and key input and checks its areas, pixels, colour,
// focus, capture and notifications. The box is a child of this recording window, which collects
// the codes it sends. A colour passes from the box to its palette or edit when one opens, and
// comes back only when the choice is confirmed. SetUp makes just the parent, so a test creates its
// own box, and messages are pumped before results that depend on them are read.
class Recorder : public TopWindow
{
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Controls put their window handle in lParam, so zero picks out the box's codes, which
        // arrive in the low word like menu commands.
        if (lParam == 0)
            codes.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<int> codes;
};

// The area methods take a whole rectangle and narrow it in place, so they work for the box's
// client area and for a cell of another control.
class TestBox : public CCLColourComboBox
{
public:
    using CCLColourComboBox::GetColorRect;
    using CCLColourComboBox::GetDropDownRect;
    using CCLColourComboBox::GetTextRect;
};

const CTRLKIT_DATA_VALUES& D()
{
    return ctrlkitData;
}

class ColourBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(top.Make(CRect(100, 100, 500, 400)));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The boxes go before their parent; one that was never created has no handle and is passed
        // over.
        for (TestBox* b : {&box, &other})
            if (b->GetSafeHwnd())
                b->DestroyWindow();
        top.DestroyWindow();
        PumpUntilIdle();
    }
    void Make(long style, const CRect& rect = CRect(20, 20, 220, 44))
    {
        // The style is set before the window exists, so the first painting already follows it.
        box.SetColourBoxStyle(style);
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, rect, &top, 5));
        PumpUntilIdle();
    }
    CRect Area(void (TestBox::*which)(CRect&) const)
    {
        CRect r;
        box.GetClientRect(&r);
        (box.*which)(r);
        return r;
    }
    // A click; one on the top window first, so that two clicks in a row are never a double click.
    void Click(CWnd& w, CPoint p)
    {
        // While a window holds the capture the extra click would go to it instead of the top
        // window, so it is left out then. The point lies well away from the box.
        if (&w != &top && !CWnd::GetCapture()) {
            MouseDown(top, 395, 295);
            MouseUp(top, 395, 295);
        }
        MouseDown(w, p.x, p.y);
        MouseUp(w, p.x, p.y);
        PumpUntilIdle();
    }
    // Cells are as wide as a vertical scroll bar and as high as a horizontal one, inside a dialog
    // frame. With a frame of 3 and bars of 17, row 2, column 3 is centred at x = 3 + 51 + 8 = 62
    // and y = 3 + 34 + 8 = 45.
    CPoint CellCentre(int row, int col)
    {
        return CPoint(D().cxDlgFrame + col * D().cxVScroll + D().cxVScroll / 2,
                      D().cyDlgFrame + row * D().cyHScroll + D().cyHScroll / 2);
    }
    void PostKey(CWnd& w, UINT vk)
    {
        // Posted rather than sent, so the keys pass through the message queue and its translation
        // as typed ones do.
        w.PostMessage(WM_KEYDOWN, vk, 0);
        w.PostMessage(WM_KEYUP, vk, 0);
        PumpTranslated();
    }
    CString Text()
    {
        CString t;
        box.GetColour(t);
        return t;
    }

    // Members are constructed in order of declaration, so this one comes before the windows and is
    // destroyed after them.
    CtrlkitStartedFirst started;
    Recorder top;
    TestBox box, other;
};

TEST_F(ColourBoxTest, AreasFollowTheStyle)
{
    const int sx = D().cxBorder2, sy = D().cyBorder2;
    Make(0);
    CRect client;
    box.GetClientRect(&client);
    // With a scroll bar of 17 and a double border of 2 the button is 15 wide. In a client area 200
    // wide it runs from 183 to 198, and the colour area stops one border earlier, at 182.
    const int wide = D().cxVScroll - D().cxBorder2;
    EXPECT_EQ(Area(&TestBox::GetDropDownRect),
              CRect(client.right - sx - wide, sy, client.right - sx, client.bottom - sy));
    EXPECT_EQ(Area(&TestBox::GetColorRect),
              CRect(sx, sy, client.right - sx - wide - D().cxBorder, client.bottom - sy));

    box.SetColourBoxStyle(CCLColourComboBox::styleNarrowButton | CCLColourComboBox::styleText);
    // Three quarters of the wide button in whole pixels: (51 - 6) / 4 = 11 for the same metrics.
    const int narrow = (3 * D().cxVScroll - 3 * D().cxBorder2) / 4;
    const CRect button = Area(&TestBox::GetDropDownRect);
    EXPECT_EQ(button.Width(), narrow);
    const CRect colour = Area(&TestBox::GetColorRect);
    // In text mode the colour becomes a small swatch, two pixels in from each side of a
    // palette-sized cell and centred vertically: with 17-pixel bars, a 24-pixel client height and
    // a border of 2, it is 13 high and starts at 2 + (20 - 13) / 2 = 5.
    EXPECT_EQ(colour.left, sx + 2);
    EXPECT_EQ(colour.Width(), D().cxVScroll - 4);
    EXPECT_EQ(colour.Height(), D().cyHScroll - 4);
    EXPECT_EQ(colour.top, sy + (client.Height() - 2 * sy - colour.Height()) / 2);
    const CRect text = Area(&TestBox::GetTextRect);
    EXPECT_EQ(text.left, sx + D().cxVScroll + D().cxBorder);
    EXPECT_EQ(text.right, button.left - D().cxBorder);
}

TEST_F(ColourBoxTest, PaintsItsColourTextAndButton)
{
    Make(CCLColourComboBox::styleText);
    box.SetColour(RGB(0xFF, 0, 0));
    PumpUntilIdle();
    EXPECT_EQ(Text(), CString(L"Red"));
    const CRect colour = Area(&TestBox::GetColorRect);
    EXPECT_EQ(ReadClientPixel(box, colour.CenterPoint().x, colour.CenterPoint().y), RGB(0xFF, 0, 0));
    EXPECT_EQ(ReadClientPixel(box, colour.left, colour.top), D().clrWindowFrame);
    // Some ink of the text inside the text area.
    const CRect text = Area(&TestBox::GetTextRect);
    // Counts clearly dark pixels instead of comparing a picture, so the check doesn't depend on
    // the font or its smoothing.
    int ink = 0;
    for (int x = text.left; x < text.right; ++x)
        for (int y = text.top; y < text.bottom; ++y) {
            const COLORREF p = ReadClientPixel(box, x, y);
            ink += GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60;
        }
    EXPECT_GT(ink, 10) << "the name is written";
    SaveWindowShot(box, "colourbox-text");

    // Each style for a person to look at; the mixed marker is half-toned.
    struct
    {
        long style;
        COLORREF colour;
        bool disabled;
        const char* name;
    } shots[] = {
        {0, RGB(0, 0x80, 0), false, "colourbox-plain"},
        {CCLColourComboBox::styleHiliteFrame | CCLColourComboBox::styleNarrowButton, RGB(0x33, 0x66, 0xFF),
         false, "colourbox-narrow-hilite"},
        {CCLColourComboBox::styleText, CCLColourComboBox::kMixed, false, "colourbox-mixed"},
        {CCLColourComboBox::styleText, RGB(1, 2, 3), true, "colourbox-disabled"},
    };
    int y = 60;
    for (const auto& s : shots) {
        TestBox b;
        b.SetColourBoxStyle(s.style);
        ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, CRect(20, y, 220, y + 24), &top, 6));
        b.SetColour(s.colour);
        if (s.disabled)
            b.EnableWindow(FALSE);
        PumpUntilIdle();
        SaveWindowShot(b, s.name);
        CRect client;
        b.GetClientRect(&client);
        // Narrows the client rectangle to the colour area in place, so the centre taken next is
        // that of the colour and not of the box.
        b.GetColorRect(client);
        const CPoint c = client.CenterPoint();
        // Half-toning alternates from pixel to pixel, so two neighbours must differ; a plain
        // colour is compared directly, for the disabled box too.
        if (s.colour == CCLColourComboBox::kMixed)
            EXPECT_NE(ReadClientPixel(b, c.x, c.y), ReadClientPixel(b, c.x + 1, c.y)) << "half-toned";
        else
            EXPECT_EQ(ReadClientPixel(b, c.x, c.y), s.colour) << s.name;
        b.DestroyWindow();
        y += 30;
    }
}

TEST_F(ColourBoxTest, PaintsAnotherControlsCellFromAColourOrAText)
{
    Make(CCLColourComboBox::styleText);
    box.SetColour(RGB(0, 0, 0xFF));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    {
        // The bitmap is made to match the window's DC, because a new memory DC holds a monochrome
        // bitmap and one matched to it would have no colours.
        CClientDC screen(&box);
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 200, 24));
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    CRect cell(0, 0, 200, 24);
    CRect colour = cell;
    box.GetColorRect(colour);
    const CPoint c = colour.CenterPoint();
    CRect button = cell;
    box.GetDropDownRect(button);

    const COLORREF mixed = CCLColourComboBox::kMixed;
    // A background no drawing here uses, so a pixel still at 7, 7, 7 proves that nothing was
    // painted there.
    mem.FillSolidRect(&cell, RGB(7, 7, 7));
    // The third argument is the address of a colour and the fourth the address of a text; the one
    // not used is 0.
    box.Draw(&mem, cell, reinterpret_cast<LONG_PTR>(&mixed), 0);
    EXPECT_NE(mem.GetPixel(c.x, c.y), mem.GetPixel(c.x + 1, c.y)) << "the marker itself, half-toned";
    EXPECT_EQ(mem.GetPixel(button.CenterPoint().x, button.CenterPoint().y), RGB(7, 7, 7)) << "no button";

    // The marker as a 32-bit parameter holds it, read through its address.
    const LONG marker = LONG(-2147483647 - 1);
    mem.FillSolidRect(&cell, RGB(7, 7, 7));
    box.Draw(&mem, cell, reinterpret_cast<LONG_PTR>(&marker), 0);
    EXPECT_NE(mem.GetPixel(c.x, c.y), mem.GetPixel(c.x + 1, c.y)) << "a LONG marker, half-toned";

    const COLORREF green = RGB(0, 0x80, 0);
    box.Draw(&mem, cell, reinterpret_cast<LONG_PTR>(&green), 0);
    EXPECT_EQ(mem.GetPixel(c.x, c.y), green);

    // The blanks around the name are ignored when the colour is looked up.
    const wchar_t* text = L"  gold ";
    box.Draw(&mem, cell, 0, reinterpret_cast<UINT_PTR>(text));
    EXPECT_EQ(mem.GetPixel(c.x, c.y), RGB(0xFF, 0xCC, 0));
    EXPECT_EQ(box.GetColour(), RGB(0, 0, 0xFF)) << "painting a cell leaves the box alone";
    // The bitmap is destroyed before the DC, and GDI doesn't delete a bitmap that is still
    // selected, so the old one goes back first.
    mem.SelectObject(old);
}

TEST_F(ColourBoxTest, TheOpeningReleaseDoesNotChooseTheNextClickDoes)
{
    Make(CCLColourComboBox::styleNotify);
    box.SetNotifyCodeOk(0x1234);
    const CPoint b = Area(&TestBox::GetDropDownRect).CenterPoint();
    // The press alone opens the palette, which takes capture and focus at once. The release of
    // that same press therefore lands on the palette, and it must not count as a choice.
    MouseDown(box, b.x, b.y);
    PumpUntilIdle();
    ASSERT_TRUE(box.IsPlaceVisible());
    CCLColourPlace& place = box.GetPlace();
    EXPECT_EQ(CWnd::GetCapture(), &place);
    EXPECT_EQ(CWnd::GetFocus(), &place);
    // The release over a cell.
    const CPoint cell = CellCentre(2, 3);
    MouseMove(place, cell.x, cell.y);
    MouseUp(place, cell.x, cell.y);
    PumpUntilIdle();
    EXPECT_TRUE(box.IsPlaceVisible()) << "the opening release chooses nothing";
    EXPECT_EQ(box.GetColour(), 0u);
    SaveWindowShot(place, "colourbox-dropped");

    Click(place, cell);
    EXPECT_FALSE(box.IsPlaceVisible());
    EXPECT_EQ(box.GetColour(), place.GetColour(2, 3));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // Exactly one code: the ignored release has sent nothing.
    EXPECT_EQ(top.codes, (std::vector<int>{0x1234}));
}

TEST_F(ColourBoxTest, AReleaseOutsideCancelsAndKeepsTheColour)
{
    Make(CCLColourComboBox::styleNotify);
    box.SetColour(RGB(0x80, 0, 0));
    box.SetNotifyCodeCancel(77);
    // The palette also opens from the colour area, not only from the button.
    const CPoint b = Area(&TestBox::GetColorRect).CenterPoint();
    Click(box, b);
    ASSERT_TRUE(box.IsPlaceVisible());
    CCLColourPlace& place = box.GetPlace();
    EXPECT_EQ(place.GetColour(), RGB(0x80, 0, 0)) << "the palette starts on the box's colour";
    // The point is outside the palette, which still gets the click because it holds the capture.
    MouseDown(place, -40, 10);
    MouseUp(place, -40, 10);
    PumpUntilIdle();
    EXPECT_FALSE(box.IsPlaceVisible());
    EXPECT_EQ(box.GetColour(), RGB(0x80, 0, 0));
    EXPECT_EQ(top.codes, (std::vector<int>{77}));

    // A press on the box while it is open closes it without applying (and without notifying).
    Click(box, b);
    ASSERT_TRUE(box.IsPlaceVisible());
    ::ReleaseCapture(); // so the press reaches the box
    // Moves over a cell with the button down, so there is a candidate colour that closing from the
    // box must not take over.
    MouseMove(place, CellCentre(0, 0).x, CellCentre(0, 0).y, MK_LBUTTON);
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    EXPECT_FALSE(box.IsPlaceVisible());
    EXPECT_EQ(box.GetColour(), RGB(0x80, 0, 0));
    EXPECT_EQ(top.codes, (std::vector<int>{77}));
}

TEST_F(ColourBoxTest, ThePaletteDropsBelowAboveOrShiftedAtTheDesktopsEdges)
{
    CRect desktop;
    CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
    // The parent covers the desktop, so positions given for the boxes can be compared with the
    // palette's position on the screen.
    top.SetWindowPos(nullptr, desktop.left, desktop.top, desktop.Width(), desktop.Height(), SWP_NOZORDER);
    PumpUntilIdle();
    CCLColourPlace probe;
    CRect size;
    // The palette reports the client size it wants; the frame is added for its window styles to
    // get the outer size that is compared below.
    probe.GetPlaceRect(size);
    ::AdjustWindowRectEx(&size, WS_POPUP | WS_DLGFRAME, FALSE, 0);
    const int w = size.Width(), h = size.Height();
    // Below is preferred, above is used when the bottom edge is in the way, and sideways it moves
    // just far enough to fit. On a desktop 1920 x 1080, a palette 150 x 200 for the box in the
    // lower right corner would go to left 1920 - 150 = 1770 and top 1050 - 200 = 850.
    struct
    {
        CRect box; // in the desktop-sized top window
        const char* what;
        int wantLeft, wantTop; // relative to the box's window rect: L = box.left, B = box.bottom, ...
    } cases[] = {
        {CRect(50, 50, 250, 74), "below", 50, 74},
        {CRect(50, desktop.bottom - 30, 250, desktop.bottom - 6), "above near the bottom", 50,
         desktop.bottom - 30 - h},
        {CRect(desktop.right - 60, 50, desktop.right - 10, 74), "shifted left at the right edge",
         desktop.right - w, 74},
        {CRect(-30, 50, 100, 74), "shifted right at the left edge", desktop.left, 74},
        {CRect(desktop.right - 60, desktop.bottom - 30, desktop.right - 10, desktop.bottom - 6),
         "above and shifted", desktop.right - w, desktop.bottom - 30 - h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestBox b;
        ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, c.box, &top, 9));
        b.ShowHidePlace(TRUE, TRUE);
        ASSERT_TRUE(b.IsPlaceVisible());
        CRect placed;
        b.GetPlace().GetWindowRect(&placed);
        EXPECT_EQ(placed.Width(), w);
        EXPECT_EQ(placed.Height(), h);
        EXPECT_EQ(placed.left, c.wantLeft);
        EXPECT_EQ(placed.top, c.wantTop);
        // Closing must give up the capture, or the next round would start with the mouse still
        // held.
        b.ShowHidePlace(FALSE, FALSE);
        EXPECT_FALSE(b.IsPlaceVisible());
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        b.DestroyWindow();
    }
}

TEST_F(ColourBoxTest, TypedTextSetsTheColourOnlyWhenItComesBack)
{
    Make(CCLColourComboBox::styleText | CCLColourComboBox::styleNotify);
    box.SetColour(RGB(0xFF, 0, 0));
    // Each row starts from what the row before it left. Text that names no colour, such as xyz or
    // a lone #, keeps both the teal colour and its text; an accepted text is kept as typed,
    // without outer blanks. A COLORREF has blue in its high byte, so blue is 0x00FF0000.
    struct
    {
        const wchar_t* typed;
        UINT key;
        COLORREF want;
        const wchar_t* wantText;
    } cases[] = {
        {L"blue", VK_RETURN, 0x00FF0000, L"blue"},
        {L"  teal  ", VK_RETURN, RGB(0, 0x80, 0x80), L"teal"},
        {L"xyz", VK_RETURN, RGB(0, 0x80, 0x80), L"teal"},
        {L"#", VK_RETURN, RGB(0, 0x80, 0x80), L"teal"},
        {L"Pale green", VK_RETURN, 0x00CCFFCC, L"Pale green"},
        {L"#ccffcc", VK_RETURN, 0x00CCFFCC, L"#ccffcc"},
        {L"#abcdef", VK_RETURN, RGB(0xAB, 0xCD, 0xEF), L"#abcdef"},
        {L"#80000000", VK_RETURN, 0, L"#80000000"},
        {L"red", VK_ESCAPE, 0, L"#80000000"},
    };
    // Over several colours the edit opens empty, and left empty it changes nothing.
    box.SetColour(CCLColourComboBox::kMixed);
    EXPECT_EQ(Text(), CString());
    box.ShowHideEdit(TRUE, TRUE);
    PostKey(box.GetEdit(), VK_RETURN);
    EXPECT_EQ(box.GetColour(), CCLColourComboBox::kMixed);
    box.SetColour(RGB(0xFF, 0, 0));
    const CPoint inText = Area(&TestBox::GetTextRect).CenterPoint();
    for (const auto& c : cases) {
        // Emptied for each row, so the codes compared at the end belong to that row alone.
        top.codes.clear();
        Click(box, inText);
        ASSERT_TRUE(box.IsEditVisible());
        CCLColourEdit& edit = box.GetEdit();
        EXPECT_EQ(CWnd::GetFocus(), &edit);
        CString shown;
        edit.GetWindowText(shown);
        EXPECT_EQ(shown, Text()) << "the edit opens on the box's text";
        edit.SetWindowText(c.typed);
        PostKey(edit, c.key);
        EXPECT_FALSE(box.IsEditVisible());
        EXPECT_EQ(box.GetColour(), c.want);
        EXPECT_EQ(Text(), CString(c.wantText));
        EXPECT_EQ(CWnd::GetFocus(), &box);
        // No codes were set, so these are the box's defaults: 1 for OK and 2 for cancel. Enter
        // sends 1 even when the typed text was refused.
        EXPECT_EQ(top.codes, (std::vector<int>{c.key == VK_RETURN ? 1 : 2}));
    }
}

TEST_F(ColourBoxTest, ALostFocusCancelsTheEditWithoutTakingTheFocusBack)
{
    Make(CCLColourComboBox::styleText);
    box.SetColour(RGB(0, 0x80, 0));
    CEdit elsewhere;
    ASSERT_TRUE(elsewhere.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 60, 220, 84), &top, 6));
    box.ShowHideEdit(TRUE, TRUE);
    ASSERT_TRUE(box.IsEditVisible());
    // A valid colour name, so only the cancelling can keep it from being applied.
    box.GetEdit().SetWindowText(L"red");
    // A click on another control takes the focus there.
    Click(elsewhere, CPoint(30, 10));
    EXPECT_EQ(CWnd::GetFocus(), &elsewhere) << "the focus stays where the click put it";
    EXPECT_FALSE(box.IsEditVisible());
    EXPECT_EQ(box.GetColour(), RGB(0, 0x80, 0)) << "not applied";
    CString text;
    box.GetColour(text);
    EXPECT_EQ(text, CString(L"Green"));
    elsewhere.DestroyWindow();
}

TEST_F(ColourBoxTest, WithoutTextModeThereIsNoEdit)
{
    Make(0);
    box.ShowHideEdit(TRUE, TRUE);
    EXPECT_FALSE(box.IsEditVisible());
    CRect client;
    box.GetClientRect(&client);
    // The text area can still be worked out without the text style, which gives the click a place
    // where an edit would otherwise open.
    box.GetTextRect(client);
    Click(box, client.CenterPoint());
    EXPECT_FALSE(box.IsEditVisible());
}

TEST_F(ColourBoxTest, NotificationsFollowStyleAndCodes)
{
    // A notification needs both the style and a code other than zero. With codes 0 and 9 only the
    // cancel is heard; without the style 5 and 6 stay silent.
    struct
    {
        long style;
        UINT ok, cancel;
        std::vector<int> want;
    } cases[] = {
        {CCLColourComboBox::styleNotify, 1, 2, {1, 2}},
        {CCLColourComboBox::styleNotify, 0, 9, {9}},
        {CCLColourComboBox::styleNotify, 0, 0, {}},
        {0, 5, 6, {}},
    };
    for (const auto& c : cases) {
        TestBox b;
        b.SetColourBoxStyle(c.style);
        b.SetNotifyCodeOk(c.ok);
        b.SetNotifyCodeCancel(c.cancel);
        ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE, CRect(20, 20, 220, 44), &top, 5));
        top.codes.clear();
        b.ShowHidePlace(TRUE, TRUE);
        // Commands 1 and 2 sent to the box act as the palette's OK and cancel, so no mouse is
        // needed.
        b.SendMessage(WM_COMMAND, 1, 0);
        b.ShowHidePlace(TRUE, TRUE);
        b.SendMessage(WM_COMMAND, 2, 0);
        EXPECT_EQ(top.codes, c.want);
        b.DestroyWindow();
    }
}

TEST_F(ColourBoxTest, KeysOpenThePaletteOrTheEdit)
{
    Make(CCLColourComboBox::styleText);
    box.SetFocus();
    // An arrow to the side opens nothing; Down opens the palette and Enter the edit.
    PostKey(box, VK_LEFT);
    EXPECT_FALSE(box.IsPlaceVisible());
    EXPECT_FALSE(box.IsEditVisible());
    PostKey(box, VK_DOWN);
    EXPECT_TRUE(box.IsPlaceVisible());
    PostKey(box.GetPlace(), VK_ESCAPE);
    EXPECT_FALSE(box.IsPlaceVisible());
    EXPECT_EQ(CWnd::GetFocus(), &box) << "the hidden palette gives the keys back";
    PostKey(box, VK_RETURN);
    EXPECT_TRUE(box.IsEditVisible());
}

TEST_F(ColourBoxTest, EditCommandsReachTheOpenEdit)
{
    Make(CCLColourComboBox::styleText);
    box.SetColour(RGB(0xFF, 0, 0));
    // With the edit closed the box answers FALSE, which leaves the command free for other
    // handlers.
    EXPECT_FALSE(box.OnCmdMsg(ID_EDIT_SELECT_ALL, CN_COMMAND, nullptr, nullptr))
        << "closed: nobody handles it";
    box.ShowHideEdit(TRUE, TRUE);
    CCLColourEdit& edit = box.GetEdit();
    // The edit opens with its text selected, so the selection is first collapsed to a caret;
    // otherwise selecting all would change nothing that could be seen.
    edit.SetSel(1, 1);
    box.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    box.SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    CString left;
    edit.GetWindowText(left);
    EXPECT_TRUE(left.IsEmpty());
    // Undo must bring back what the cut removed, which shows that both commands reached the same
    // edit.
    box.SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    edit.GetWindowText(left);
    EXPECT_EQ(left, CString(L"Red"));
    SaveWindowShot(box, "colourbox-editing");
}

TEST_F(ColourBoxTest, EditCommandsAreEnabledAsTheEditAllows)
{
    Make(CCLColourComboBox::styleText);
    box.SetColour(RGB(0xFF, 0, 0));
    box.ShowHideEdit(TRUE, TRUE);
    CCLColourEdit& edit = box.GetEdit();
    // Asks the box as the framework does before showing a menu item: the call must report that it
    // handled the id, and the answer is left in the command object.
    auto enabled = [&](UINT id) {
        CTestCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(box.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
        return ui.m_bEnabled != FALSE;
    };
    EXPECT_TRUE(enabled(ID_EDIT_COPY)) << "the text is selected when the edit opens";
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    EXPECT_FALSE(enabled(ID_EDIT_UNDO)) << "the undo buffer starts empty";
    EXPECT_TRUE(enabled(ID_EDIT_SELECT_ALL));
    edit.SetSel(1, 1);
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    // TRUE makes the replacement undoable, which is what turns the undo command on.
    edit.ReplaceSel(L"x", TRUE);
    EXPECT_TRUE(enabled(ID_EDIT_UNDO));
    platform::testing::SetSystemClipboard(L"teal");
    PumpUntilIdle();
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));
    // Selects the whole text, so the paste replaces it instead of adding to it.
    edit.SetSel(0, -1);
    box.SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    CString pasted;
    edit.GetWindowText(pasted);
    EXPECT_EQ(pasted, CString(L"teal"));
}

TEST_F(ColourBoxTest, HoverLightsTheFrameUntilTheCursorLeaves)
{
    Make(0);
    MouseMove(box, 30, 10);
    // Waits for the state instead of checking at once, since the box may notice the cursor only
    // while messages are being handled.
    EXPECT_TRUE(PumpUntil([&] { return box.IsHot() != FALSE; }));
    EXPECT_EQ(ReadClientPixel(box, 0, 10), D().clrBtnShadow) << "sunken while hot";
    SaveWindowShot(box, "colourbox-hot");
    MouseMove(top, 5, 250);
    EXPECT_TRUE(PumpUntil([&] { return box.IsHot() == FALSE; }));
    box.EnableWindow(FALSE);
    MouseMove(box, 30, 10);
    // That something doesn't happen can't be waited for, so the test pumps for a fixed time and
    // then looks.
    platform::testing::PumpFor(120);
    EXPECT_FALSE(box.IsHot()) << "a disabled box does not light up";
}

} // namespace
