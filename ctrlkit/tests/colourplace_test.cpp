// The colour palette: the text form of colours, its geometry and painting, keyboard walks over cells and
// button, the mouse protocol of a pop-up (the opening release ignored, a release outside cancels), the
// colour dialog behind "Custom color", hover tracking and the cells' tooltips.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"
#include "support/TopWindow.h"

#include <ctrlkit/CCLColourPlace.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/commdlg.h>
#include <platform/dialogtesting.h>
#include <platform/input.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

// A top-level window that records the command codes it hears.
class Recorder : public TopWindow
{
public:
    // LOWORD keeps the command code and drops the notification half, so tests compare plain
    // numbers: 1 is IDOK and 2 is IDCANCEL. Codes are appended in order of arrival, which lets a
    // test check both what was reported and in what sequence.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        codes.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<int> codes;
};

// Opens protected parts of the palette to the tests: the using-declaration makes SetHot callable,
// so a keyboard case can start from a chosen cell without mouse input.
class TestPlace : public CCLColourPlace
{
public:
    using CCLColourPlace::SetHot;
    // GetToolCount is not a const member, hence the cast; the call only reads the number of
    // registered tools.
    int ToolCount() const { return const_cast<CToolTipCtrl&>(m_ToolTip).GetToolCount(); }
};

// Keeps the low byte of each character, which is enough for the ASCII texts used in failure
// messages. The text must be non-null and zero-terminated.
std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

const CTRLKIT_DATA_VALUES& D()
{
    return ctrlkitData;
}

// Client coordinates of a cell's middle. Cells are cxVScroll wide and cyHScroll high and start
// after the dialog frame. With a frame of 3 and a cell width of 17, column 2 gives x = 3 + 34 + 8
// = 45.
CPoint CellCentre(int row, int col)
{
    return CPoint(D().cxDlgFrame + col * D().cxVScroll + D().cxVScroll / 2,
                  D().cyDlgFrame + row * D().cyHScroll + D().cyHScroll / 2);
}

// Measured upwards from the client's bottom edge: past the frame, then half the button's height of
// cyMenu plus two borders. The palette must already have a window, since its client rectangle is
// read.
CPoint ButtonCentre(const CCLColourPlace& place)
{
    CRect client;
    place.GetClientRect(&client);
    return CPoint(client.Width() / 2, client.bottom - D().cyDlgFrame - (2 * D().cyBorder2 + D().cyMenu) / 2);
}

class ColourPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(top.Make(CRect(0, 0, 400, 300)));
        PumpUntilIdle();
    }
    // The palette goes before the window that parents or owns it, because destroying that window
    // would take the palette with it. The handle is tested first since some tests never create the
    // palette's window.
    void TearDown() override
    {
        if (place.GetSafeHwnd())
            place.DestroyWindow();
        top.DestroyWindow();
        PumpUntilIdle();
    }
    // A child palette of its own size at (10, 10) of the top window.
    void MakeChild()
    {
        // The rectangle is asked for before the window exists, so the palette's size comes from
        // its table and metrics, not from a handle.
        CRect r;
        place.GetPlaceRect(r);
        r.OffsetRect(10, 10);
        ASSERT_TRUE(place.Create(WS_CHILD | WS_VISIBLE, r, &top, 7));
        PumpUntilIdle();
    }
    // A pop-up palette owned by the top window, reporting to it, holding the capture as the colour box
    // shows it.
    void MakePopup()
    {
        // Created empty and hidden, because the final size needs the styles the window really has;
        // it is shown once that size is known.
        ASSERT_TRUE(place.Create(WS_POPUP | WS_DLGFRAME, CRect(0, 0, 0, 0), &top, 0));
        place.SetPopupParent(&top);
        // GetPlaceRect gives the client size. The window rectangle is then enlarged by the
        // WS_DLGFRAME border, so the cells still fall where CellCentre expects them.
        CRect r;
        place.GetPlaceRect(r);
        ::AdjustWindowRectEx(&r, place.GetStyle(), FALSE, place.GetExStyle());
        place.SetWindowPos(nullptr, 50, 50, r.Width(), r.Height(),
                           SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
        place.SetCapture();
        PumpUntilIdle();
    }
    // SendMessage returns after the key is handled, so a test can check the hot cell straight away
    // without pumping messages.
    void Key(UINT vk) { place.SendMessage(WM_KEYDOWN, vk, 0); }

    // Declared first, so it is constructed before the two window objects and destroyed after them.
    CtrlkitStartedFirst started;
    Recorder top;
    TestPlace place;
};

TEST_F(ColourPlaceTest, ColoursBecomeTextAndBack)
{
    // This palette never gets a window: converting between colours and text works on the object
    // alone.
    CCLColourPlace p;
    struct
    {
        // A COLORREF holds blue in its high byte and red in its low one, so 0x00FF0000 is blue,
        // while the text has red first. Leading zeros are dropped: RGB(1, 2, 3) becomes 0x010203
        // and is written "#10203".
        COLORREF colour;
        const wchar_t* text;
    } toText[] = {
        {0x00FF0000, L"Blue"},
        {RGB(1, 2, 3), L"#10203"},
        {0, L"Black"},
        {RGB(0, 1, 2), L"#102"},
        {0x00CCFFCC, L"Pale green "},
        {RGB(0xFF, 0xFF, 0xFF), L"White"},
        {RGB(0xAB, 0xCD, 0xEF), L"#abcdef"},
    };
    for (const auto& c : toText) {
        // Starts with other content to show that the result replaces the text and is not appended.
        CString text = L"old";
        p.Colour2Text(c.colour, text);
        EXPECT_EQ(text, CString(c.text)) << std::hex << c.colour;
    }

    struct
    {
        const wchar_t* text;
        // Names are tried before hexadecimal, even after a '#': "#Blue" gives blue, not the digit
        // b. Hexadecimal reading stops at the first other character, so "12zz" is 0x12, and only
        // the low 24 bits count: "1234567" becomes 0x234567.
        COLORREF colour;
        // Tells a real black from a failure, as both return 0: "BLACK" and blank text are
        // readable, "xyz" and a lone "#" are not.
        bool readable;
        const wchar_t* trimmed;
    } toColour[] = {
        {L"  #FF0000  ", 0x000000FF, true, L"#FF0000"},
        {L"dark RED", 0x00000080, true, L"dark RED"},
        {L"", 0, true, L""},
        {L"   ", 0, true, L""},
        {L"#", 0, false, L"#"},
        {L"Pale green", 0x00CCFFCC, true, L"Pale green"},
        {L"Pale green ", 0x00CCFFCC, true, L"Pale green"},
        {L"PALE GREEN", 0x00CCFFCC, true, L"PALE GREEN"},
        {L"#ccffcc", 0x00CCFFCC, true, L"#ccffcc"},
        {L"xyz", 0, false, L"xyz"},
        {L"#Blue", 0x00FF0000, true, L"#Blue"},
        {L"ff", 0x00FF0000, true, L"ff"},
        {L"12zz", RGB(0, 0, 0x12), true, L"12zz"},
        {L"#80000000", 0, true, L"#80000000"},
        {L"1234567", RGB(0x23, 0x45, 0x67), true, L"1234567"},
        {L"BLACK", 0, true, L"BLACK"},
    };
    for (const auto& c : toColour) {
        CString text = c.text;
        // Preset to the opposite of the expected value, so the check fails if the call leaves the
        // flag unwritten.
        bool readable = !c.readable;
        EXPECT_EQ(p.Text2Colour(text, readable), c.colour) << Narrow(c.text);
        EXPECT_EQ(readable, c.readable) << Narrow(c.text);
        EXPECT_EQ(text, CString(c.trimmed)) << "the caller's text is trimmed";
        // A fresh copy, because the first call has already trimmed the other string.
        CString again = c.text;
        EXPECT_EQ(p.Text2Colour(again), c.colour) << "the public form gives the same colour";
    }
}

TEST_F(ColourPlaceTest, NamesComeFromTheTableInForce)
{
    // A later row's match wins over an earlier row's; within a row the first cell does.
    static const COLORREF colours[] = {RGB(1, 1, 1), RGB(9, 9, 9), RGB(1, 1, 1),
                                       RGB(2, 2, 2), RGB(2, 2, 2), RGB(1, 1, 1)};
    static const wchar_t* const names[] = {L"one", L"nine", L"one again", L"two", L"two again", L"last one"};
    CCLColourPlace p;
    p.SetColourTable(2, 3, colours, names);
    EXPECT_EQ(p.GetRowCount(), 2);
    EXPECT_EQ(p.GetColCount(), 3);
    CString text;
    // This colour is in row 0 at columns 0 and 2 and in row 1 at column 2, so the later row's name
    // is expected.
    p.Colour2Text(RGB(1, 1, 1), text);
    EXPECT_EQ(text, CString(L"last one"));
    p.Colour2Text(RGB(2, 2, 2), text);
    EXPECT_EQ(text, CString(L"two"));
    p.Colour2Text(0x00FF0000, text);
    EXPECT_EQ(text, CString(L"#ff")) << "pure blue is not in this table";
    // Finding a colour by name also reaches a duplicate that the opposite direction passes over,
    // and ignores case.
    CString name = L"Two Again";
    EXPECT_EQ(p.Text2Colour(name), RGB(2, 2, 2));
    name = L"Blue";
    EXPECT_EQ(p.Text2Colour(name), RGB(0, 0, 0xB)) << "not a name here, so the hexadecimal b";
}

TEST_F(ColourPlaceTest, PaintsEveryCellTheSeparatorAndTheButton)
{
    place.SetColour(0x00CCFFCC); // Pale green, row 4 column 3
    MakeChild();
    CRect want;
    place.GetPlaceRect(want);
    // Six row heights: five for the colours and one for the separator. Below them comes the
    // button, cyMenu plus two borders high, with a dialog frame at top and bottom.
    EXPECT_EQ(want, CRect(0, 0, 8 * D().cxVScroll + 2 * D().cxDlgFrame,
                          6 * D().cyHScroll + D().cyMenu + 2 * (D().cyBorder2 + D().cyDlgFrame)));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c) {
            // The centre is well inside the square, clear of any frame drawn round the current
            // cell.
            const CPoint p = CellCentre(r, c);
            EXPECT_EQ(ReadClientPixel(place, p.x, p.y), place.GetColour(r, c)) << r << "," << c;
        }
    // The current colour's square sits in a sunken frame two pixels outside it; others have none.
    const CPoint cell(D().cxDlgFrame + 3 * D().cxVScroll, D().cyDlgFrame + 4 * D().cyHScroll);
    // Sunken means shadow on the left edge and highlight on the right. Sampling five pixels down
    // avoids the corners, where the edges meet.
    EXPECT_EQ(ReadClientPixel(place, cell.x, cell.y + 5), D().clrBtnShadow);
    EXPECT_EQ(ReadClientPixel(place, cell.x + D().cxVScroll - 1, cell.y + 5), D().clrBtnHilite);
    EXPECT_EQ(ReadClientPixel(place, cell.x - D().cxVScroll, cell.y + 5), D().clrBtnFace);
    // The etched separator ends at the middle of the row after the table.
    const int middle = D().cyDlgFrame + 5 * D().cyHScroll + D().cyHScroll / 2;
    EXPECT_EQ(ReadClientPixel(place, 20, middle - 2), D().clrBtnShadow);
    EXPECT_EQ(ReadClientPixel(place, 20, middle - 1), D().clrBtnHilite);
    EXPECT_EQ(ReadClientPixel(place, 20, middle), D().clrBtnFace);
    SaveWindowShot(place, "colourplace-table");

    // A colour not in the table: the button is sunk and shows a swatch of it.
    place.SetColour(RGB(10, 200, 30));
    place.Invalidate(FALSE);
    PumpUntilIdle();
    const CPoint b = ButtonCentre(place);
    bool swatch = false;
    // Scans the button's left half at mid-height, since the swatch's exact position is not fixed
    // here; one pixel of the exact colour is enough.
    for (int x = 2; x < b.x; ++x)
        swatch = swatch || ReadClientPixel(place, x, b.y) == RGB(10, 200, 30);
    EXPECT_TRUE(swatch) << "the custom colour's swatch left of the text";
    SaveWindowShot(place, "colourplace-custom");
}

TEST_F(ColourPlaceTest, KeysWalkCellsAndButton)
{
    MakeChild();
    const int kNone = CCLColourPlace::kNone;
    // A marker for this table, never passed to SetHot. It has to differ from kNone, because Right
    // leads to 0,1 with nothing hot but to 0,0 from the button.
    const int B = -1; // the button
    struct
    {
        // Left and Right walk row by row, Up and Down column by column, and both pass through the
        // button before wrapping: Down from 4,0 goes to 0,1, and from 4,7 to the button. With
        // nothing hot, keys act as if 0,0 were hot; Home, End, Prior and Next do the same from the
        // button.
        int row, col; // start; kNone: nothing hot, B: the button
        UINT key;
        int wantRow, wantCol;
    } cases[] = {
        {kNone, kNone, VK_RIGHT, 0, 1},
        {kNone, kNone, VK_LEFT, B, B},
        {kNone, kNone, VK_END, 0, 7},
        {0, 0, VK_LEFT, B, B},
        {0, 3, VK_LEFT, 0, 2},
        {1, 0, VK_LEFT, 0, 7},
        {0, 7, VK_RIGHT, 1, 0},
        {4, 7, VK_RIGHT, B, B},
        {B, B, VK_RIGHT, 0, 0},
        {B, B, VK_LEFT, 4, 7},
        {0, 0, VK_UP, B, B},
        {B, B, VK_UP, 4, 7},
        {0, 1, VK_UP, 4, 0},
        {3, 2, VK_UP, 2, 2},
        {4, 0, VK_DOWN, 0, 1},
        {4, 7, VK_DOWN, B, B},
        {B, B, VK_DOWN, 0, 0},
        {2, 3, VK_HOME, 2, 0},
        {2, 3, VK_END, 2, 7},
        {2, 3, VK_PRIOR, 0, 3},
        {2, 3, VK_NEXT, 4, 3},
        {B, B, VK_HOME, 0, 0},
        {B, B, VK_END, 0, 7},
        {B, B, VK_PRIOR, 0, 0},
        {B, B, VK_NEXT, 4, 0},
        {B, B, 'A', B, B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " key " << c.key);
        // Sets the starting state afresh, so no case depends on where the previous key ended.
        if (c.row == B)
            place.SetHot(kNone, kNone, TRUE);
        else
            place.SetHot(c.row, c.col, FALSE);
        Key(c.key);
        if (c.wantRow == B) {
            EXPECT_TRUE(place.IsButtonHot());
            // The button and a cell are never hot together: a hot button leaves the hot row at
            // kNone.
            EXPECT_EQ(place.GetHotRow(), kNone);
        } else {
            EXPECT_FALSE(place.IsButtonHot());
            EXPECT_EQ(place.GetHotRow(), c.wantRow);
            EXPECT_EQ(place.GetHotCol(), c.wantCol);
        }
    }
    EXPECT_TRUE(top.codes.empty()) << "moving chooses nothing";

    // Right from the last cell, then Right again: the first cell, the button no longer hot.
    place.SetHot(4, 7, FALSE);
    // Unlike the table's cases, the second key here starts from the state the first one left,
    // which shows that the button gives up its hot state.
    Key(VK_RIGHT);
    EXPECT_TRUE(place.IsButtonHot());
    Key(VK_RIGHT);
    EXPECT_FALSE(place.IsButtonHot());
    EXPECT_EQ(place.GetHotRow(), 0);
    EXPECT_EQ(place.GetHotCol(), 0);

    // Enter chooses the hot cell and reports OK to the parent; Esc reports cancel.
    place.SetHot(2, 5, FALSE);
    Key(VK_RETURN);
    EXPECT_EQ(place.GetColour(), place.GetColour(2, 5));
    place.SetHot(1, 1, FALSE);
    Key(VK_ESCAPE);
    EXPECT_EQ(place.GetColour(), place.GetColour(2, 5)) << "Esc keeps the colour";
    EXPECT_EQ(top.codes, (std::vector<int>{1, 2}));
}

TEST_F(ColourPlaceTest, TheReleaseOfTheOpeningClickDoesNotChoose)
{
    MakePopup();
    const CPoint cell = CellCentre(1, 2);
    // Puts the cursor over a cell first, so the release that follows would have something to
    // choose if it were not ignored.
    MouseMove(place, cell.x, cell.y);
    MouseUp(place, cell.x, cell.y);
    PumpUntilIdle();
    EXPECT_TRUE(top.codes.empty());
    EXPECT_EQ(place.GetColour(), 0u);

    // Now a press comes before the release, and the same cell is chosen with a single OK.
    MouseDown(place, cell.x, cell.y, platform::testing::MouseButton::Left);
    MouseUp(place, cell.x, cell.y);
    PumpUntilIdle();
    EXPECT_EQ(place.GetColour(), place.GetColour(1, 2));
    EXPECT_EQ(top.codes, (std::vector<int>{1}));
    SaveWindowShot(place, "colourplace-popup");
}

TEST_F(ColourPlaceTest, DraggingChoosesAsItGoesAndAReleaseOutsideCancels)
{
    MakePopup();
    // Uses up the one release that is ignored; otherwise the release outside would be swallowed
    // and no cancel reported.
    MouseUp(place, 5, 5); // the opening release
    const CPoint a = CellCentre(0, 1), b = CellCentre(3, 6);
    MouseDown(place, a.x, a.y);
    MouseMove(place, b.x, b.y, MK_LBUTTON);
    PumpUntilIdle();
    // The colour has already changed while the button is still down; no code is sent until the
    // release.
    EXPECT_EQ(place.GetColour(), place.GetColour(3, 6)) << "the cell under the held button";
    // Released outside before the hover timer noticed the cursor left: still a cancel.
    MouseMove(place, -30, -30, MK_LBUTTON);
    // Negative client coordinates lie outside the palette. The expected list holds a single
    // cancel, so the drag itself reported no OK.
    MouseUp(place, -30, -30);
    PumpUntilIdle();
    EXPECT_EQ(top.codes, (std::vector<int>{2}));
}

TEST_F(ColourPlaceTest, CustomColorOpensTheColourDialog)
{
    place.SetColour(RGB(1, 2, 3));
    MakeChild();
    platform::testing::ColorDialogRequest asked;
    // Must be installed before the click that opens the dialog. The request is copied out so that
    // it can be checked after the dialog has ended.
    platform::testing::AnswerNextColorDialog([&](const platform::testing::ColorDialogRequest& r) {
        asked = r;
        return platform::testing::ColorDialogAnswer{true, RGB(10, 20, 30), {}};
    });
    const CPoint b = ButtonCentre(place);
    MouseMove(place, b.x, b.y);
    PumpUntilIdle();
    EXPECT_TRUE(place.IsButtonHot());
    MouseDown(place, b.x, b.y);
    MouseUp(place, b.x, b.y);
    PumpUntilIdle();
    EXPECT_TRUE(asked.flags & CC_FULLOPEN);
    EXPECT_EQ(asked.initial, RGB(1, 2, 3));
    EXPECT_EQ(place.GetColour(), RGB(10, 20, 30));

    // An answer serves one dialog, so the second opening needs its own. Its colour differs from
    // the current one, so taking it despite the cancel would show.
    platform::testing::AnswerNextColorDialog([&](const platform::testing::ColorDialogRequest&) {
        return platform::testing::ColorDialogAnswer{false, RGB(99, 99, 99), {}};
    });
    // The button is still hot from the mouse, so Space presses it and opens the dialog again.
    place.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(place.GetColour(), RGB(10, 20, 30)) << "a cancelled dialog changes nothing";
    EXPECT_EQ(top.codes, (std::vector<int>{IDOK, IDCANCEL}));
}

TEST_F(ColourPlaceTest, HoverEndsWhenTheCursorLeaves)
{
    MakeChild();
    const CPoint cell = CellCentre(2, 2);
    MouseMove(place, cell.x, cell.y);
    PumpUntilIdle();
    EXPECT_EQ(place.GetHotRow(), 2);
    EXPECT_EQ(place.GetHotCol(), 2);
    // Into the raised frame of the hot cell.
    const CPoint corner(D().cxDlgFrame + 2 * D().cxVScroll, D().cyDlgFrame + 2 * D().cyHScroll);
    // A hot cell is raised, with the highlight on its left edge, where the current colour's sunken
    // frame has shadow.
    EXPECT_EQ(ReadClientPixel(place, corner.x, corner.y + 5), D().clrBtnHilite);
    SaveWindowShot(place, "colourplace-hot");
    // This move goes to the top window, so the palette gets no message about it and has to notice
    // by itself that the cursor has left. That takes time, hence the wait on a condition.
    MouseMove(top, 395, 295);
    EXPECT_TRUE(PumpUntil([&] { return place.GetHotRow() == CCLColourPlace::kNone; }));
    EXPECT_FALSE(place.IsButtonHot());
}

TEST_F(ColourPlaceTest, EachCellHasATooltip)
{
    MakeChild();
    // Five rows of eight cells; the button adds no tool of its own.
    EXPECT_EQ(place.ToolCount(), 40);
    static const COLORREF colours[] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
    static const wchar_t* const names[] = {L"a", L"b", L"c"};
    place.SetColourTable(1, 3, colours, names);
    // Brings the tooltips in line with the new table: the 40 old tools are replaced by three.
    place.UpdateText();
    EXPECT_EQ(place.ToolCount(), 3);
    // A settings change rebuilds the tools as well; without removing the old ones first the count
    // would be six.
    place.SendMessage(WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(place.ToolCount(), 3) << "rebuilt, not added to";
}

} // namespace
