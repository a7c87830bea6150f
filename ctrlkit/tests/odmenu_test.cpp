// The owner-drawn menu: texts split into label and shortcut, items measured and drawn (read back as
// pixels), the image storage filled from toolbars, and the menu helpers' results.

#include "support/CtrlkitStarted.h"

#include <afx/CBitmap.h>
#include <afx/CCmdUI.h>
#include <afx/CDC.h>
#include <afx/CFrameWnd.h>
#include <afx/CImageList.h>
#include <afx/CToolBar.h>
#include <afx/CWnd.h>
#include <ctrlkit/CCtrlkitMenu.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/dialogtesting.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdiobjects.h>
#include <platform/gditext.h>
#include <platform/input.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform::testing;

namespace {

// The colours drawn by the tests differ from one another and from the white canvas, so one pixel
// read back tells which brush or pen painted it. White means that nothing was drawn there.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGrey = RGB(192, 192, 192); // a toolbar's transparent colour
const COLORREF kImageBack = RGB(210, 230, 250);
const COLORREF kMenuBack = RGB(245, 245, 235);
const COLORREF kDivider = RGB(0, 128, 128);
const COLORREF kSelFrame = RGB(0, 0, 160);
const COLORREF kSelBack = RGB(255, 225, 172);
const COLORREF kShadow = RGB(128, 0, 64);

// Exposes the text splitting.
class OpenMenu : public CCtrlkitMenu
{
public:
    using CCtrlkitMenu::ProcessMenuText;
};

// A white w x h memory DC.
class Canvas
{
public:
    // The bitmap is made from the screen DC and not from the memory DC, which starts with a
    // monochrome 1 x 1 bitmap and would yield a monochrome copy.
    Canvas(int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        m_bitmap.Attach(::CreateCompatibleBitmap(screen, w, h));
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        // The bitmap selected before is kept, because GDI does not delete a bitmap that is still
        // selected into a DC.
        m_old = dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    // Runs before the members are destroyed: m_bitmap goes first, being declared after dc, and by
    // then it must no longer be selected.
    ~Canvas() { dc.SelectObject(m_old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // The right and bottom edges are exclusive, as in GDI. A rectangle from (4, 3) to (6, 4)
    // covers two pixels.
    int Count(const CRect& r, COLORREF colour) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }
    // Colours are listed row by row from the top, so two results for the same rectangle are equal
    // exactly when the pixels agree at each place.
    std::vector<COLORREF> Pixels(const CRect& r) const
    {
        std::vector<COLORREF> all;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                all.push_back(dc.GetPixel(x, y));
        return all;
    }

    CDC dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// A strip of 16 x 15 images, one colour each, framed by the toolbar's transparent grey.
HBITMAP MakeStrip(const std::vector<COLORREF>& colours)
{
    // The caller owns the returned bitmap and has to hand it on or delete it. Three colours give a
    // strip of 48 x 15.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16 * static_cast<int>(colours.size()), 15);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    CDC* dc = CDC::FromHandle(mem);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int x = 16 * static_cast<int>(i);
        // The coloured block leaves four grey pixels on each side, above and below. For the second
        // image x is 16, so the block covers columns 20 to 27 and rows 4 to 10, which includes the
        // image's centre.
        dc->FillSolidRect(x, 0, 16, 15, kGrey);
        dc->FillSolidRect(x + 4, 4, 8, 7, colours[i]);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    // FromHandle left a temporary wrapper for a DC that is now deleted. Dropping it keeps a later
    // DC with the same handle value from meeting the old wrapper.
    CDC::DeleteTempMap();
    return bitmap;
}

// The width of the image column the tests expect: the image plus a frame and a border on both
// sides. With an image of 16, a frame of 3 and a border of 1 it is 16 + 2 * 4 = 24.
int ColumnWidth()
{
    return ctrlkitData.cyMenuImage + 2 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
}

// Measures with the font selected into the screen DC and puts the old font back before the DC is
// released. GetTextExtentPoint32 counts an ampersand as a character, so callers pass the label as
// it is displayed.
SIZE Extent(const CFont& font, const wchar_t* text)
{
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, font.GetSafeHandle());
    SIZE size{0, 0};
    ::GetTextExtentPoint32(screen, text, static_cast<int>(wcslen(text)), &size);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return size;
}

// Replaces the menu colours of the shared data by distinct ones for the test's life.
class MenuTest : public ::testing::Test
{
protected:
    // The start-up has to come first, since the values saved next are those it leaves in the
    // shared data. The image storage is static, so it is emptied to keep images stored by an
    // earlier test out of this one.
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        CCtrlkitMenu::ClearImageStorage();
        m_savedBrushes[0] = ctrlkitData.hbrMenuImageBack;
        m_savedBrushes[1] = ctrlkitData.hbrMenuBack;
        m_savedBrushes[2] = ctrlkitData.hbrMenuSelBack;
        m_savedPens[0] = ctrlkitData.hpenMenuDivider;
        m_savedPens[1] = ctrlkitData.hpenMenuSelFrame;
        // TearDown reads these back by index, so the order here and there must stay the same.
        m_savedColours = {ctrlkitData.clrMenuImageBack, ctrlkitData.clrMenuBack, ctrlkitData.clrMenuSelBack,
                          ctrlkitData.clr3DShadow};
        // Each handle is stored twice: in the shared data for the menu to draw with, and in the
        // fixture, which deletes it at the end.
        ctrlkitData.hbrMenuImageBack = m_brushes[0] = ::CreateSolidBrush(kImageBack);
        ctrlkitData.hbrMenuBack = m_brushes[1] = ::CreateSolidBrush(kMenuBack);
        ctrlkitData.hbrMenuSelBack = m_brushes[2] = ::CreateSolidBrush(kSelBack);
        ctrlkitData.hpenMenuDivider = m_pens[0] = ::CreatePen(PS_SOLID, 1, kDivider);
        ctrlkitData.hpenMenuSelFrame = m_pens[1] = ::CreatePen(PS_SOLID, 1, kSelFrame);
        ctrlkitData.clrMenuImageBack = kImageBack;
        ctrlkitData.clrMenuBack = kMenuBack;
        ctrlkitData.clrMenuSelBack = kSelBack;
        ctrlkitData.clr3DShadow = kShadow;
    }
    void TearDown() override
    {
        // The saved handles go back before the test's own are deleted, so the shared data does not
        // hold a deleted brush or pen at any time.
        ctrlkitData.hbrMenuImageBack = m_savedBrushes[0];
        ctrlkitData.hbrMenuBack = m_savedBrushes[1];
        ctrlkitData.hbrMenuSelBack = m_savedBrushes[2];
        ctrlkitData.hpenMenuDivider = m_savedPens[0];
        ctrlkitData.hpenMenuSelFrame = m_savedPens[1];
        ctrlkitData.clrMenuImageBack = m_savedColours[0];
        ctrlkitData.clrMenuBack = m_savedColours[1];
        ctrlkitData.clrMenuSelBack = m_savedColours[2];
        ctrlkitData.clr3DShadow = m_savedColours[3];
        for (HBRUSH b : m_brushes)
            ::DeleteObject(b);
        for (HPEN p : m_pens)
            ::DeleteObject(p);
        CCtrlkitMenu::ClearImageStorage();
        // Drops the temporary wrappers made for raw handles during the test, since a later menu,
        // DC or image list may be given the same handle value.
        CMenu::DeleteTempMap();
        CDC::DeleteTempMap();
        CImageList::DeleteTempMap();
    }

    // Measures the item, then draws it at (4, 3) on a fresh canvas; the item rectangle is returned.
    CRect Draw(Canvas& canvas, CCtrlkitMenu& menu, UINT id, UINT state, int width = 240)
    {
        // Width and height start at zero, so the height used below comes from MeasureItem alone.
        // The measured width is ignored in favour of the given one.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, id, 0, 0, 0};
        menu.MeasureItem(&mis);
        // The offset leaves white canvas around the item, where drawing beyond its edges would
        // show. With the default width the item covers columns 4 to 243 of a canvas 260 wide.
        const CRect r(4, 3, 4 + width, 3 + static_cast<int>(mis.itemHeight));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        // For a menu item this field carries the menu's handle, not a window's, hence the cast.
        dis.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
        dis.hDC = canvas.dc.GetSafeHdc();
        dis.rcItem = r;
        menu.DrawItem(&dis);
        return r;
    }

    // The centre of the image column of the item.
    static POINT ImageCentre(const CRect& r) { return {r.left + ColumnWidth() / 2, (r.top + r.bottom) / 2}; }
    // A point inside the drawn image area but on the image's transparent frame.
    static POINT ImageFrame(const CRect& r)
    {
        // The image is centred in the column and in the item's height. One pixel in from its
        // corner lies within the strip's four-pixel grey frame, so a transparently drawn image
        // shows the item's background here.
        return {r.left + (ColumnWidth() - ctrlkitData.cxMenuImage) / 2 + 1,
                r.top + (r.Height() - ctrlkitData.cyMenuImage) / 2 + 1};
    }

private:
    // Index order for the brushes here and in m_brushes: image column, menu, selection. For the
    // pens: divider, selection frame.
    HBRUSH m_savedBrushes[3] = {};
    HPEN m_savedPens[2] = {};
    std::vector<COLORREF> m_savedColours;
    HBRUSH m_brushes[3] = {};
    HPEN m_pens[2] = {};
};

} // namespace

TEST(CtrlkitMenuText, TheTextIsCutAtTheFirstTabAndLosesItsAmpersands)
{
    struct Case
    {
        const wchar_t* in;
        BOOL removeAmpersands;
        const wchar_t* label;
        const wchar_t* shortcut;
    };
    // The cases fix the edges: a doubled ampersand is removed entirely, so "A&&B" becomes "AB";
    // ampersands in the shortcut stay; a second tab belongs to the shortcut; a tab at the end
    // gives an empty shortcut and one at the start an empty label.
    const Case cases[] = {
        {L"&Open\tCtrl+O", TRUE, L"Open", L"Ctrl+O"},
        {L"&Open\tCtrl+O", FALSE, L"&Open", L"Ctrl+O"},
        {L"Save &As...", TRUE, L"Save As...", L""},
        {L"A&&B\tAlt+&B", TRUE, L"AB", L"Alt+&B"},
        {L"Tail\t", TRUE, L"Tail", L""},
        {L"One\tTwo\tThree", TRUE, L"One", L"Two\tThree"},
        {L"\tF5", TRUE, L"", L"F5"},
        {L"", TRUE, L"", L""},
    };
    for (const Case& c : cases) {
        wchar_t text[260];
        // The text is shortened in place, so the literal is copied into a writable buffer first.
        wcscpy(text, c.in);
        // The junk text and the length of -1 below show that both shortcut outputs are written
        // even when the text has no tab.
        wchar_t shortcut[260] = L"junk";
        // The length goes in as that of the whole text and comes back as that of the label: 12 for
        // "&Open\tCtrl+O", then 4 without the ampersand or 5 with it.
        long length = static_cast<long>(wcslen(text));
        long shortcutLength = -1;
        OpenMenu::ProcessMenuText(c.removeAmpersands, text, length, shortcut, shortcutLength);
        EXPECT_STREQ(text, c.label) << c.in;
        EXPECT_EQ(length, static_cast<long>(wcslen(c.label))) << c.in;
        EXPECT_STREQ(shortcut, c.shortcut) << c.in;
        EXPECT_EQ(shortcutLength, static_cast<long>(wcslen(c.shortcut))) << c.in;
    }
}

TEST_F(MenuTest, ItemsAreMeasuredFromTheirLabelAndShortcut)
{
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, L"&Open\tCtrl+O");
    menu.AppendMenu(MF_STRING, 11, L"Open");
    menu.AppendMenu(MF_SEPARATOR);
    // Once appended, the pop-up is destroyed together with its parent menu. Detach keeps the local
    // CMenu from destroying it a second time.
    const HMENU popupHandle = popup.Detach();
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popupHandle), L"&Recent");
    menu.AppendMenu(MF_STRING, 12, L"");
    // Longer than the text that gets measured: the width expected below is that of 259 characters.
    const std::wstring longText(300, L'W');
    menu.AppendMenu(MF_STRING, 13, longText.c_str());

    const int column = ColumnWidth();
    const int pad = 2 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
    // One gap follows the label. An item with a shortcut has a second gap after the shortcut, as
    // the first two cases show.
    const int gap = 4 * ctrlkitData.cxDlgFrame;
    const SIZE open = Extent(ctrlkitData.fontMenu, L"Open");
    const SIZE keys = Extent(ctrlkitData.fontMenu, L"Ctrl+O");
    const SIZE recent = Extent(ctrlkitData.fontMenu, L"Recent");
    // The item is as high as the padded text or the image column, whichever is more. With text 15
    // high, padding 8 and a column of 24 it is max(23, 24) = 24.
    const int textHeight = std::max(open.cy + pad, column);
    struct Case
    {
        const char* name;
        UINT id;
        int width;
        int height;
    };
    // A pop-up has no command, so its handle cast to UINT serves as the item's id. The separator
    // was appended without an id and is found as 0.
    const Case cases[] = {
        {"label and shortcut", 10, column + open.cx + gap + keys.cx + gap + ctrlkitData.cxVScroll,
         std::max<int>(textHeight, keys.cy + pad)},
        {"label", 11, column + open.cx + gap + ctrlkitData.cxVScroll, textHeight},
        {"pop-up found by its handle", static_cast<UINT>(reinterpret_cast<UINT_PTR>(popupHandle)),
         column + recent.cx + gap + ctrlkitData.cxVScroll, textHeight},
        {"empty text", 12, column + gap + ctrlkitData.cxVScroll, textHeight},
        {"long text cut to 259 characters", 13,
         column + Extent(ctrlkitData.fontMenu, std::wstring(259, L'W').c_str()).cx + gap +
             ctrlkitData.cxVScroll,
         textHeight},
        {"separator keeps its width", 0, 77, 2 * ctrlkitData.cyBorder2 + 1},
    };
    for (const Case& c : cases) {
        // The width of 77 is a marker: a separator sets its height and leaves the width as it came
        // in, while the other items overwrite it.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, c.id, 77, 5, 0};
        menu.MeasureItem(&mis);
        EXPECT_EQ(static_cast<int>(mis.itemWidth), c.width) << c.name;
        EXPECT_EQ(static_cast<int>(mis.itemHeight), c.height) << c.name;
    }
}

TEST_F(MenuTest, TheBackgroundTheDividerAndTheSelectionFrameAreDrawn)
{
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, L"W");
    struct Case
    {
        const char* name;
        UINT state;
        COLORREF column;
        COLORREF text;
        COLORREF leftEdge;
        COLORREF rightEdge;
    };
    // Selection fills the item with the selection colour if it is enabled. A disabled selected
    // item gets the frame but the plain menu background, in the image column as well.
    const Case cases[] = {
        {"plain", 0, kImageBack, kMenuBack, kImageBack, kMenuBack},
        {"disabled", ODS_GRAYED, kImageBack, kMenuBack, kImageBack, kMenuBack},
        {"selected", ODS_SELECTED, kSelBack, kSelBack, kSelFrame, kSelFrame},
        {"selected, disabled", ODS_SELECTED | ODS_DISABLED, kMenuBack, kMenuBack, kSelFrame, kSelFrame},
    };
    for (const Case& c : cases) {
        Canvas canvas(260, 60);
        const CRect r = Draw(canvas, menu, 10, c.state);
        const int column = ColumnWidth();
        // Two pixels in from the corner lies inside the one-pixel selection frame, so this reads
        // the fill and not the frame.
        EXPECT_EQ(canvas.At(r.left + 2, r.top + 2), c.column) << c.name;
        EXPECT_EQ(canvas.At(r.right - 3, r.top + 2), c.text) << c.name;
        // The outermost pixels of the item: they show the frame when it is selected and the
        // ordinary background otherwise.
        EXPECT_EQ(canvas.At(r.left, r.top + r.Height() / 2), c.leftEdge) << c.name;
        EXPECT_EQ(canvas.At(r.right - 1, r.bottom - 1), c.rightEdge) << c.name;
        // The right and bottom of the rectangle are exclusive, so (right, bottom) is already
        // outside the item and must still be white.
        EXPECT_EQ(canvas.At(r.left - 1, r.top), kWhite) << c.name << ": nothing outside the item";
        EXPECT_EQ(canvas.At(r.right, r.bottom), kWhite) << c.name;
        // The divider stands on the first pixel column after the image column. It is checked for
        // unselected items, where no selection fill is involved.
        if (!(c.state & ODS_SELECTED)) {
            EXPECT_EQ(canvas.At(r.left + column, r.top + 1), kDivider) << c.name;
        }
    }
}

TEST_F(MenuTest, ASeparatorIsOneShadowLineAcrossTheTextArea)
{
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_SEPARATOR);
    Canvas canvas(260, 30);
    // Both states are passed on purpose: a separator has to ignore them, which the last two checks
    // confirm.
    const CRect r = Draw(canvas, menu, 0, ODS_SELECTED | ODS_CHECKED);
    EXPECT_EQ(r.Height(), 2 * ctrlkitData.cyBorder2 + 1);
    const int y = (r.top + r.bottom) / 2;
    // The line starts beyond the image column by another frame and border on both sides. With an
    // image of 16, a frame of 3 and a border of 1 that is 16 + 4 * 4 = 32 pixels from the left, 8
    // after the column's 24.
    const int from = r.left + ctrlkitData.cyMenuImage + 4 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
    // The middle row is filled from there to the right edge. The same count over the whole item,
    // below, proves that the line is one pixel high and that the shadow colour appears nowhere
    // else.
    EXPECT_EQ(canvas.Count(CRect(from, y, r.right, y + 1), kShadow), r.right - from);
    EXPECT_EQ(canvas.At(from - 1, y), kMenuBack);
    EXPECT_EQ(canvas.At(r.left + 1, y), kImageBack);
    EXPECT_EQ(canvas.Count(CRect(r.left, r.top, r.right, r.bottom), kShadow), r.right - from)
        << "no selection frame, no check box";
    EXPECT_EQ(canvas.Count(CRect(r.left, r.top, r.right, r.bottom), kSelFrame), 0);
}

TEST_F(MenuTest, CheckedItemsWithoutAnImageShowACheckBox)
{
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, L"Ruler");
    struct Case
    {
        const char* name;
        UINT state;
        COLORREF boxFill;
        bool blackStrokes;
    };
    // The fill of the box follows the state: the selection colour when enabled, otherwise the
    // background that the disabled item has in its image column. Black strokes appear only in the
    // enabled cases.
    const Case cases[] = {
        {"enabled", ODS_CHECKED, kSelBack, true},
        {"enabled, selected", ODS_CHECKED | ODS_SELECTED, kSelBack, true},
        {"disabled", ODS_CHECKED | ODS_GRAYED, kImageBack, false},
        {"disabled, selected", ODS_CHECKED | ODS_GRAYED | ODS_SELECTED, kMenuBack, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(260, 60);
        const CRect r = Draw(canvas, menu, 10, c.state);
        // The box is the image column over the item's full height, drawn in by a double border on
        // each side.
        CRect box(r.left, r.top, r.left + ColumnWidth(), r.bottom);
        box.DeflateRect(ctrlkitData.cxBorder2, ctrlkitData.cyBorder2);
        EXPECT_EQ(canvas.At(box.left, box.top + box.Height() / 2), kSelFrame) << c.name;
        EXPECT_EQ(canvas.At(box.right - 1, box.top + 1), kSelFrame) << c.name;
        EXPECT_EQ(canvas.At(box.left + 1, box.top + 1), c.boxFill) << c.name;
        // Leaves out the one-pixel frame, so the counts below see the fill and the mark alone.
        CRect inner = box;
        inner.DeflateRect(1, 1);
        const int fill = canvas.Count(inner, c.boxFill);
        // The shape of the mark is not fixed here; it is enough that some pixels inside the box
        // differ from the fill.
        EXPECT_LT(fill, inner.Width() * inner.Height()) << c.name << ": a mark is drawn";
        EXPECT_EQ(canvas.Count(inner, kBlack) > 0, c.blackStrokes) << c.name;
        // White inside the box would mean that the mark was copied as an opaque block with its
        // ground, or that part of the canvas was left unpainted.
        EXPECT_EQ(canvas.Count(inner, kWhite), 0) << c.name << ": only the strokes are combined";
    }
    Canvas plain(260, 60);
    const CRect r = Draw(plain, menu, 10, 0);
    EXPECT_EQ(plain.Count(CRect(r.left, r.top, r.left + ColumnWidth(), r.bottom), kSelFrame), 0)
        << "no box without a check";
}

TEST_F(MenuTest, LabelsAreDrawnWithoutUnderlinesBoldForTheDefaultAndEmbossedWhenDisabled)
{
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, L"&Open\tCtrl+O");
    menu.AppendMenu(MF_STRING, 11, L"Open\tCtrl+O");
    const int width = 240;
    // The same rectangle serves for all five canvases, since the two items differ in nothing but
    // the ampersand and are drawn at the same place and width.
    Canvas marked(260, 60), bare(260, 60), bold(260, 60), grey(260, 60), selected(260, 60);
    const CRect r = Draw(marked, menu, 10, 0, width);
    Draw(bare, menu, 11, 0, width);
    Draw(bold, menu, 11, ODS_DEFAULT, width);
    Draw(grey, menu, 11, ODS_GRAYED, width);
    Draw(selected, menu, 11, ODS_SELECTED, width);
    // Starts one pixel after the image column to leave out the divider, which would otherwise
    // count as ink.
    const CRect text(r.left + ColumnWidth() + 1, r.top, r.right, r.bottom);
    EXPECT_EQ(marked.Pixels(text), bare.Pixels(text)) << "the ampersand is neither drawn nor underlines";

    const int area = text.Width() * text.Height();
    // Ink is whatever is not background, so smoothed edges of letters count too. A bold label has
    // to cover more of it than a plain one.
    const int ink = area - bare.Count(text, kMenuBack);
    EXPECT_GT(ink, 20);
    EXPECT_GT(area - bold.Count(text, kMenuBack), ink) << "the default item is bold";
    EXPECT_NE(grey.Pixels(text), bare.Pixels(text));
    EXPECT_GT(area - grey.Count(text, kMenuBack), 20);
    // The selection frame crosses this area as well, so its pixels are subtracted along with the
    // fill before the text is judged.
    EXPECT_GT(area - selected.Count(text, kSelBack) - selected.Count(text, kSelFrame), 20);

    // The label starts after the column's gap, the shortcut ends before the scroll-bar width.
    const int labelLeft = r.left + ColumnWidth() + 4 * ctrlkitData.cxDlgFrame;
    // The strip between the divider and the label has to be pure background, pixel for pixel.
    EXPECT_EQ(bare.Count(CRect(text.left, r.top, labelLeft, r.bottom), kMenuBack),
              (labelLeft - text.left) * r.Height());
    const int keysRight = r.right - ctrlkitData.cxVScroll;
    EXPECT_EQ(bare.Count(CRect(keysRight, r.top, r.right, r.bottom), kMenuBack),
              (r.right - keysRight) * r.Height());
    // The shortcut is aligned to the right, so its left end is found by going back its measured
    // width. Some pixel between the two ends must differ from the background.
    const int keysLeft = keysRight - Extent(ctrlkitData.fontMenu, L"Ctrl+O").cx;
    EXPECT_LT(bare.Count(CRect(keysLeft, r.top, keysRight, r.bottom), kMenuBack),
              (keysRight - keysLeft) * r.Height());
}

TEST_F(MenuTest, ToolbarImagesAreStoredOncePerCommandInButtonOrder)
{
    CToolBar first, second, empty, unmade;
    // A frame deletes itself when its window goes.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"Bars", WS_OVERLAPPEDWINDOW));
    ASSERT_TRUE(first.Create(frame));
    ASSERT_TRUE(second.Create(frame));
    ASSERT_TRUE(empty.Create(frame));
    ASSERT_TRUE(first.SetBitmap(MakeStrip({RGB(255, 0, 0), RGB(0, 0, 255)})));
    // A separator takes no image from the strip: command 100 has image 0 and command 200 has image
    // 1, although 200 is the third button.
    const UINT a_sep_b[] = {100, ID_SEPARATOR, 200};
    ASSERT_TRUE(first.SetButtons(a_sep_b, 3));
    ASSERT_TRUE(second.SetBitmap(MakeStrip({RGB(255, 255, 0), RGB(0, 160, 0), RGB(255, 0, 255)})));
    // Command 400 has no image of its own: the strip has only three.
    const UINT a_c_d[] = {100, 300, ID_SEPARATOR, 350, 400};
    // Without the separator the buttons take images 0 to 3 in turn: 100 yellow, 300 green, 350
    // magenta. For 400 image 3 would be needed, and the strip ends at 2.
    ASSERT_TRUE(second.SetButtons(a_c_d, 5));
    const UINT none[] = {500};
    // This toolbar has a window and a button but was given no bitmap, unlike `unmade`, which has
    // no window at all.
    ASSERT_TRUE(empty.SetButtons(none, 1));

    EXPECT_FALSE(CCtrlkitMenu::AppendImages2Storage(&unmade)) << "no window";
    EXPECT_FALSE(CCtrlkitMenu::AppendImages2Storage(&empty)) << "no images";
    EXPECT_EQ(CCtrlkitMenu::GetImages(), nullptr) << "no storage made for nothing";
    ASSERT_TRUE(CCtrlkitMenu::AppendImages2Storage(&first));
    ASSERT_TRUE(CCtrlkitMenu::AppendImages2Storage(&second));
    // The first toolbar stores 100 at 0 and 200 at 1. The second skips 100, which is already
    // known, and adds 300 at 2 and 350 at 3. The commands 400 and 500 have no image and yield -1.
    const std::pair<UINT, int> expected[] = {{100, 0}, {200, 1}, {300, 2}, {350, 3}, {400, -1}, {500, -1}};
    for (const auto& [id, index] : expected)
        EXPECT_EQ(CCtrlkitMenu::FindImage(id), index) << id;
    EXPECT_EQ(ImageList_GetImageCount(CCtrlkitMenu::GetImages()), 4);
    // The disabled list is as long as the normal one although neither toolbar has disabled images,
    // so one index fits both lists.
    EXPECT_EQ(ImageList_GetImageCount(CCtrlkitMenu::GetDisabledImages()), 4);

    // The images as drawn: 100 keeps the first toolbar's red.
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const std::pair<UINT, COLORREF> colours[] = {
        {100, RGB(255, 0, 0)}, {200, RGB(0, 0, 255)}, {300, RGB(0, 160, 0)}, {350, RGB(255, 0, 255)}};
    for (const auto& [id, colour] : colours) {
        menu.AppendMenu(MF_STRING, id, L"Item");
        Canvas canvas(260, 60);
        // Drawn as checked, so that the check for the frame colour below can show that an item
        // with an image gets no box.
        const CRect r = Draw(canvas, menu, id, ODS_CHECKED);
        const POINT centre = ImageCentre(r);
        EXPECT_EQ(canvas.At(centre.x, centre.y), colour) << id;
        const POINT frameAt = ImageFrame(r);
        EXPECT_EQ(canvas.At(frameAt.x, frameAt.y), kImageBack) << id << ": drawn transparently";
        Canvas greyed(260, 60);
        const CRect g = Draw(greyed, menu, id, ODS_GRAYED);
        EXPECT_EQ(greyed.At(ImageCentre(g).x, ImageCentre(g).y), colour)
            << id << ": without a disabled list the normal image serves";
        EXPECT_EQ(canvas.Count(CRect(r.left, r.top, r.left + ColumnWidth(), r.bottom), kSelFrame), 0)
            << id << ": the image replaces the check box";
    }

    // Clearing forgets the commands; the frame's toolbars are then taken in the frame's order.
    EXPECT_TRUE(CCtrlkitMenu::ClearImageStorage());
    // After clearing, a command stored before is reported like one never seen.
    EXPECT_EQ(CCtrlkitMenu::FindImage(100), -1);
    EXPECT_EQ(ImageList_GetImageCount(CCtrlkitMenu::GetImages()), 0);
    CFrameWnd unmadeFrame;
    EXPECT_FALSE(CCtrlkitMenu::AppendImages2Storage(&unmadeFrame));
    // The frame's toolbars were created in the order first, second, empty, so the indices come out
    // as before. The toolbar without images does not make the call fail.
    EXPECT_TRUE(CCtrlkitMenu::AppendImages2Storage(frame));
    for (const auto& [id, index] : expected)
        EXPECT_EQ(CCtrlkitMenu::FindImage(id), index) << id;
    // The frame object is deleted along with its window, so the pointer must not be used after
    // this.
    frame->DestroyWindow();
}

TEST_F(MenuTest, DisabledItemsTakeTheDisabledImageOnTheirBackground)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Bar", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    ASSERT_TRUE(bar.SetBitmap(MakeStrip({RGB(255, 0, 0)})));
    const UINT ids[] = {100};
    ASSERT_TRUE(bar.SetButtons(ids, 1));
    CImageList greyed;
    // The mask is what makes transparency possible: Add, below, turns the grey pixels of the strip
    // into transparent ones.
    ASSERT_TRUE(greyed.Create(16, 15, ILC_COLOR24 | ILC_MASK, 1, 1));
    CBitmap strip;
    strip.Attach(MakeStrip({RGB(96, 96, 96)}));
    // The image must land at index 0, the one the bar's single button uses.
    ASSERT_EQ(greyed.Add(&strip, kGrey), 0);
    // The list has to be set before the images are appended to the storage, since the append takes
    // the normal and the disabled images together.
    bar.GetToolBarCtrl().SetDisabledImageList(&greyed);
    ASSERT_TRUE(CCtrlkitMenu::AppendImages2Storage(&bar));

    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, L"Cut");
    struct Case
    {
        const char* name;
        UINT state;
        COLORREF image;
        COLORREF around;
    };
    // Both ODS_GRAYED and ODS_DISABLED count as disabled. The pixel around the image shows the
    // item's own background, which tells a transparent image from one with a ground of its own.
    const Case cases[] = {
        {"plain", 0, RGB(255, 0, 0), kImageBack},
        {"selected", ODS_SELECTED, RGB(255, 0, 0), kSelBack},
        {"disabled", ODS_GRAYED, RGB(96, 96, 96), kImageBack},
        {"selected, disabled", ODS_SELECTED | ODS_DISABLED, RGB(96, 96, 96), kMenuBack},
    };
    for (const Case& c : cases) {
        Canvas canvas(260, 60);
        const CRect r = Draw(canvas, menu, 100, c.state);
        const POINT centre = ImageCentre(r);
        EXPECT_EQ(canvas.At(centre.x, centre.y), c.image) << c.name;
        const POINT frameAt = ImageFrame(r);
        EXPECT_EQ(canvas.At(frameAt.x, frameAt.y), c.around) << c.name;
    }
    // The toolbar lets go of the list before the local object that owns it is destroyed.
    bar.GetToolBarCtrl().SetDisabledImageList(nullptr);
    parent.DestroyWindow();
}

namespace {

// Records what the menu update offers it. Commands in `self` answer the first question (they update
// themselves); 20 is disabled, 30 is replaced by two items, 40 removes itself.
class UpdateTarget : public CWnd
{
public:
    // One call as it arrived: the id and code passed as arguments, and the item's id and position
    // taken from the CCmdUI. The id argument is 0 on the first question, so the item is known from
    // itemId then.
    struct Call
    {
        UINT id;
        int code;
        UINT itemId;
        UINT index;
        bool operator==(const Call&) const = default;
    };
    // Handles both calls made for an item. A true answer to the first question means that the
    // target updated the item itself, and the second call, with CN_UPDATE_COMMAND_UI, is then left
    // out. The second call may change the menu while it is being walked.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO*) override
    {
        auto* state = static_cast<CCmdUI*>(pExtra);
        // Recorded before the menu is changed below, so the position is the one that was offered.
        calls.push_back({nID, nCode, state->m_nID, state->m_nIndex});
        menus.push_back(state->m_pMenu);
        others.push_back(state->m_pOther);
        if (nCode != CN_UPDATE_COMMAND_UI)
            return std::find(self.begin(), self.end(), state->m_nID) != self.end();
        if (nID == 20)
            state->Enable(FALSE);
        // Both insertions use the same position, so the later one pushes the earlier one down: 32
        // goes in first, then 31 before it, giving 31, 32 in place of 30.
        if (nID == 30) {
            state->m_pMenu->DeleteMenu(state->m_nIndex, MF_BYPOSITION);
            state->m_pMenu->InsertMenu(state->m_nIndex, MF_BYPOSITION | MF_STRING, 32, L"Second");
            state->m_pMenu->InsertMenu(state->m_nIndex, MF_BYPOSITION | MF_STRING, 31, L"First");
        }
        if (nID == 40)
            state->m_pMenu->DeleteMenu(state->m_nIndex, MF_BYPOSITION);
        return TRUE;
    }
    std::vector<UINT> self;
    std::vector<Call> calls;
    std::vector<CMenu*> menus;
    std::vector<CWnd*> others;
};

// The code that comes with the first question. The literal is too large for a signed int, hence
// the cast.
const int kQuery = static_cast<int>(0xBD1100FF);

// Keeps where and how each item was drawn.
class RecordingMenu : public CCtrlkitMenu
{
public:
    // Drawing comes first, so an entry in `drawn` means that the item has been painted. The copy
    // keeps the DC handle too, but that handle is of no use after the call; the tests read the
    // rectangle, id and state.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        CCtrlkitMenu::DrawItem(dis);
        drawn.push_back(*dis);
    }
    std::vector<DRAWITEMSTRUCT> drawn;
};

} // namespace

TEST(CtrlkitMenuHelpers, UpdateOffersEachItemFirstToTheTargetsOwnUpdate)
{
    using Call = UpdateTarget::Call;
    // A pop-up item has no command id; the menu functions report -1 for it.
    const UINT pop = static_cast<UINT>(-1);
    struct Case
    {
        const char* name;
        std::vector<UINT> self;
        std::vector<Call> calls;
    };
    // The positions start as 10 at 0, a separator at 1, the pop-up at 2, then 20, 30, 40 and 50 at
    // 3 to 6. The separator is not offered. Replacing 30 by two items moves 40 from 5 to 6, and
    // the new items are not offered. When 40 removes itself, 50 is at 6. In the second case 30
    // stays, so 40 is at 5 and 50 follows it there.
    const Case cases[] = {
        {"every item updated",
         {},
         {{0, kQuery, 10, 0},
          {10, CN_UPDATE_COMMAND_UI, 10, 0},
          {0, kQuery, pop, 2},
          {pop, CN_UPDATE_COMMAND_UI, pop, 2},
          {0, kQuery, 20, 3},
          {20, CN_UPDATE_COMMAND_UI, 20, 3},
          {0, kQuery, 30, 4},
          {30, CN_UPDATE_COMMAND_UI, 30, 4},
          {0, kQuery, 40, 6},
          {40, CN_UPDATE_COMMAND_UI, 40, 6},
          {0, kQuery, 50, 6},
          {50, CN_UPDATE_COMMAND_UI, 50, 6}}},
        {"items that update themselves",
         {10, 30, 50},
         {{0, kQuery, 10, 0},
          {0, kQuery, pop, 2},
          {pop, CN_UPDATE_COMMAND_UI, pop, 2},
          {0, kQuery, 20, 3},
          {20, CN_UPDATE_COMMAND_UI, 20, 3},
          {0, kQuery, 30, 4},
          {0, kQuery, 40, 5},
          {40, CN_UPDATE_COMMAND_UI, 40, 5},
          {0, kQuery, 50, 5}}},
    };
    for (const Case& c : cases) {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 10, L"Ten");
        menu.AppendMenu(MF_SEPARATOR);
        CMenu sub;
        sub.CreatePopupMenu();
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"Sub");
        menu.AppendMenu(MF_STRING, 20, L"Twenty");
        menu.AppendMenu(MF_STRING, 30, L"Placeholder");
        menu.AppendMenu(MF_STRING, 40, L"Gone");
        menu.AppendMenu(MF_STRING, 50, L"Fifty");
        UpdateTarget target;
        target.self = c.self;
        ctrlkitUpdateMenu(&target, &menu);
        EXPECT_EQ(target.calls, c.calls) << c.name;
        // Both calls carry the walked menu and the target itself as the other window, whatever the
        // item.
        for (size_t i = 0; i < target.menus.size(); ++i) {
            EXPECT_EQ(target.menus[i], &menu) << c.name;
            EXPECT_EQ(target.others[i], &target) << c.name;
        }
        // Command 20 is not in either list of self-updating items, so it ends up disabled in both
        // cases.
        EXPECT_EQ(menu.GetMenuState(20, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)) << c.name;
        EXPECT_EQ(menu.GetMenuState(10, MF_BYCOMMAND) & MF_GRAYED, 0u) << c.name;
    }
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 10, L"Ten");
    // A missing target or menu ends the update without a call.
    ctrlkitUpdateMenu(nullptr, &menu);
    UpdateTarget target;
    ctrlkitUpdateMenu(&target, nullptr);
    EXPECT_TRUE(target.calls.empty());
}

TEST(CtrlkitMenuHelpers, SubMenusAreFoundByTheirExactTextAtAnyDepth)
{
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMenu file, recent, deep, edit;
    file.CreatePopupMenu();
    recent.CreatePopupMenu();
    deep.CreatePopupMenu();
    edit.CreatePopupMenu();
    // The handles are noted now, since Detach empties the wrappers below and the results are
    // compared by handle.
    const HMENU hFile = file, hRecent = recent, hDeep = deep, hEdit = edit;
    // The tree is built from the inside out, because a menu can take items through its wrapper
    // only until it is detached. Each pop-up then belongs to the menu it was appended to.
    recent.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(deep.Detach()), L"Deep");
    file.AppendMenu(MF_STRING, 1, L"&Quit");
    file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(recent.Detach()), L"&Recent");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), L"&Edit");
    bar.AppendMenu(MF_STRING, 2, L"Help");

    struct Case
    {
        const wchar_t* text;
        HMENU found;
    };
    // The text must match to the letter, ampersand and case included. "&Quit" and "Help" exist but
    // open no sub-menu, so they are not found, while "Deep" is found two levels below the bar's
    // own pop-ups' parent.
    const Case cases[] = {
        {L"&File", hFile},     {L"File", nullptr}, {L"F&ile", nullptr}, {L"&file", nullptr},
        {L"&Recent", hRecent}, {L"Deep", hDeep},   {L"&Edit", hEdit},   {L"&Quit", nullptr},
        {L"Help", nullptr},    {L"", nullptr},
    };
    for (const Case& c : cases) {
        CMenu* found = ctrlkitGetSubMenu(&bar, c.text);
        EXPECT_EQ(found ? found->m_hMenu : nullptr, c.found) << CString(c.text).GetString();
    }
    // A CMenu without a menu handle is treated like a null pointer, in contrast to `none` below,
    // which has a handle but no items.
    CMenu empty;
    EXPECT_EQ(ctrlkitGetSubMenu(&empty, L"&File"), nullptr) << "no menu";
    EXPECT_EQ(ctrlkitGetSubMenu(nullptr, L"&File"), nullptr);
    CMenu none;
    none.CreatePopupMenu();
    EXPECT_EQ(ctrlkitGetSubMenu(&none, L""), nullptr) << "no items";
    // This test runs without the MenuTest fixture, so it drops the temporary wrappers of the found
    // menus itself.
    CMenu::DeleteTempMap();
}

namespace {

// Reads the selected item's pixels when it hears of the selection, which is drawn before.
class MenuOwner : public CWnd
{
public:
    // Called with the low word of the message's wParam, which is the command id for an ordinary
    // item. It may be empty, and is then skipped.
    std::function<void(UINT)> onSelect;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MENUSELECT && onSelect)
            onSelect(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(MenuTest, ATrackedMenuIsMeasuredAndDrawnThroughItsOwnersDispatch)
{
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(50, 50, 450, 350), nullptr, 0));
    ::SetActiveWindow(owner);
    ::SetFocus(owner);
    // Lets the new window settle before the menu opens. It was made active and given the focus so
    // that it is ready for the keys sent later.
    PumpUntilIdle();
    RecordingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, L"&Open\tCtrl+O");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_CHECKED, 20, L"Ruler");
    // The owner makes the items owner-drawn; their texts stay where the menu reads them.
    for (int pos = 0; pos < 3; ++pos) {
        // The type is read first and the owner-drawn flag added to it, so the separator remains a
        // separator. The mask names the type alone, which leaves the texts untouched.
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        ASSERT_TRUE(menu.GetMenuItemInfo(static_cast<UINT>(pos), &info, TRUE));
        info.fType |= MFT_OWNERDRAW;
        ASSERT_TRUE(menu.SetMenuItemInfo(static_cast<UINT>(pos), &info, TRUE));
    }

    // A direct measurement, to compare with the height the system gave the item while tracking.
    MEASUREITEMSTRUCT open{ODT_MENU, 0, 10, 0, 0, 0};
    menu.MeasureItem(&open);
    std::vector<std::pair<const char*, COLORREF>> seen;
    // Stays null until the menu is shown, so a selection reported earlier is not read.
    HWND popup = nullptr;
    CRect first;
    // Reads the same point as the "text area" entry, this time after the item has been selected.
    owner.onSelect = [&](UINT id) {
        if (id == 10 && popup)
            seen.push_back({"selected text area", ReadClientPixel(popup, first.right - 3, first.top + 2)});
    };
    // Runs once the menu is shown, with its three items already drawn in order. The colours are
    // read from the pop-up window itself, before the keys change the selection.
    AnswerNextMenu([&](HWND shown) {
        popup = shown;
        ASSERT_EQ(menu.drawn.size(), 3u);
        first = menu.drawn[0].rcItem;
        const CRect separator = menu.drawn[1].rcItem;
        const CRect checked = menu.drawn[2].rcItem;
        seen.push_back({"image column", ReadClientPixel(shown, first.left + 2, first.top + 2)});
        seen.push_back({"text area", ReadClientPixel(shown, first.right - 3, first.top + 2)});
        seen.push_back({"divider", ReadClientPixel(shown, first.left + ColumnWidth(), first.top + 1)});
        seen.push_back({"separator line",
                        ReadClientPixel(shown, separator.right - 3, (separator.top + separator.bottom) / 2)});
        seen.push_back({"check box", ReadClientPixel(shown, checked.left + ctrlkitData.cxBorder2,
                                                     (checked.top + checked.bottom) / 2)});
        // The down key selects the first item, which triggers onSelect; the return key then
        // chooses it and ends the tracking.
        KeyPress(VK_DOWN);
        KeyPress(VK_RETURN, L"\r");
    });
    // With TPM_RETURNCMD the call returns the chosen command's id, here 10, instead of sending a
    // command to the owner.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, owner), 10);
    // The callback refers to local variables, so it is removed before the owner handles further
    // messages.
    owner.onSelect = nullptr;
    // The order is that of the reading: five points while nothing is selected, then the one taken
    // on selection.
    const std::vector<std::pair<const char*, COLORREF>> expected = {
        {"image column", kImageBack}, {"text area", kMenuBack}, {"divider", kDivider},
        {"separator line", kShadow},  {"check box", kSelFrame}, {"selected text area", kSelBack},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_STREQ(seen[i].first, expected[i].first);
        EXPECT_EQ(seen[i].second, expected[i].second) << seen[i].first;
    }
    // Three draws come from showing the menu; the fourth is the redraw of item 10 as selected.
    ASSERT_GE(menu.drawn.size(), 4u);
    EXPECT_EQ(menu.drawn[0].rcItem.bottom - menu.drawn[0].rcItem.top, static_cast<LONG>(open.itemHeight));
    EXPECT_EQ(menu.drawn[1].rcItem.bottom - menu.drawn[1].rcItem.top, 2 * ctrlkitData.cyBorder2 + 1);
    EXPECT_EQ(menu.drawn[2].itemState & ODS_CHECKED, static_cast<UINT>(ODS_CHECKED));
    EXPECT_EQ(menu.drawn[3].itemID, 10u);
    EXPECT_EQ(menu.drawn[3].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
    owner.DestroyWindow();
}
