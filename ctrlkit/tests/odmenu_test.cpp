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

#include <string>
#include <utility>
#include <vector>

using namespace platform::testing;

namespace {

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
    Canvas(int w, int h)
    {
        HDC screen = ::GetDC(nullptr);
        m_bitmap.Attach(::CreateCompatibleBitmap(screen, w, h));
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
        m_old = dc.SelectObject(&m_bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    ~Canvas() { dc.SelectObject(m_old); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    int Count(const CRect& r, COLORREF colour) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }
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
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16 * static_cast<int>(colours.size()), 15);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    CDC* dc = CDC::FromHandle(mem);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int x = 16 * static_cast<int>(i);
        dc->FillSolidRect(x, 0, 16, 15, kGrey);
        dc->FillSolidRect(x + 4, 4, 8, 7, colours[i]);
    }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    CDC::DeleteTempMap();
    return bitmap;
}

int ColumnWidth()
{
    return ctrlkitData.cyMenuImage + 2 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
}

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
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        CCtrlkitMenu::ClearImageStorage();
        m_savedBrushes[0] = ctrlkitData.hbrMenuImageBack;
        m_savedBrushes[1] = ctrlkitData.hbrMenuBack;
        m_savedBrushes[2] = ctrlkitData.hbrMenuSelBack;
        m_savedPens[0] = ctrlkitData.hpenMenuDivider;
        m_savedPens[1] = ctrlkitData.hpenMenuSelFrame;
        m_savedColours = {ctrlkitData.clrMenuImageBack, ctrlkitData.clrMenuBack, ctrlkitData.clrMenuSelBack,
                          ctrlkitData.clr3DShadow};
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
        CMenu::DeleteTempMap();
        CDC::DeleteTempMap();
        CImageList::DeleteTempMap();
    }

    // Measures the item, then draws it at (4, 3) on a fresh canvas; the item rectangle is returned.
    CRect Draw(Canvas& canvas, CCtrlkitMenu& menu, UINT id, UINT state, int width = 240)
    {
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, id, 0, 0, 0};
        menu.MeasureItem(&mis);
        const CRect r(4, 3, 4 + width, 3 + static_cast<int>(mis.itemHeight));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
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
        return {r.left + (ColumnWidth() - ctrlkitData.cxMenuImage) / 2 + 1,
                r.top + (r.Height() - ctrlkitData.cyMenuImage) / 2 + 1};
    }

private:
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
        wcscpy(text, c.in);
        wchar_t shortcut[260] = L"junk";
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
    const HMENU popupHandle = popup.Detach();
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popupHandle), L"&Recent");
    menu.AppendMenu(MF_STRING, 12, L"");

    const int column = ColumnWidth();
    const int pad = 2 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
    const int gap = 4 * ctrlkitData.cxDlgFrame;
    const SIZE open = Extent(ctrlkitData.fontMenu, L"Open");
    const SIZE keys = Extent(ctrlkitData.fontMenu, L"Ctrl+O");
    const SIZE recent = Extent(ctrlkitData.fontMenu, L"Recent");
    const int textHeight = std::max(open.cy + pad, column);
    struct Case
    {
        const char* name;
        UINT id;
        int width;
        int height;
    };
    const Case cases[] = {
        {"label and shortcut", 10, column + open.cx + gap + keys.cx + gap + ctrlkitData.cxVScroll,
         std::max<int>(textHeight, keys.cy + pad)},
        {"label", 11, column + open.cx + gap + ctrlkitData.cxVScroll, textHeight},
        {"pop-up found by its handle", static_cast<UINT>(reinterpret_cast<UINT_PTR>(popupHandle)),
         column + recent.cx + gap + ctrlkitData.cxVScroll, textHeight},
        {"empty text", 12, column + gap + ctrlkitData.cxVScroll, textHeight},
        {"separator keeps its width", 0, 77, 2 * ctrlkitData.cyBorder2 + 1},
    };
    for (const Case& c : cases) {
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
        EXPECT_EQ(canvas.At(r.left + 2, r.top + 2), c.column) << c.name;
        EXPECT_EQ(canvas.At(r.right - 3, r.top + 2), c.text) << c.name;
        EXPECT_EQ(canvas.At(r.left, r.top + r.Height() / 2), c.leftEdge) << c.name;
        EXPECT_EQ(canvas.At(r.right - 1, r.bottom - 1), c.rightEdge) << c.name;
        EXPECT_EQ(canvas.At(r.left - 1, r.top), kWhite) << c.name << ": nothing outside the item";
        EXPECT_EQ(canvas.At(r.right, r.bottom), kWhite) << c.name;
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
    const CRect r = Draw(canvas, menu, 0, ODS_SELECTED | ODS_CHECKED);
    EXPECT_EQ(r.Height(), 2 * ctrlkitData.cyBorder2 + 1);
    const int y = (r.top + r.bottom) / 2;
    const int from = r.left + ctrlkitData.cyMenuImage + 4 * (ctrlkitData.cyDlgFrame + ctrlkitData.cyBorder);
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
    const Case cases[] = {
        {"enabled", ODS_CHECKED, kSelBack, true},
        {"enabled, selected", ODS_CHECKED | ODS_SELECTED, kSelBack, true},
        {"disabled", ODS_CHECKED | ODS_GRAYED, kImageBack, false},
        {"disabled, selected", ODS_CHECKED | ODS_GRAYED | ODS_SELECTED, kMenuBack, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(260, 60);
        const CRect r = Draw(canvas, menu, 10, c.state);
        CRect box(r.left, r.top, r.left + ColumnWidth(), r.bottom);
        box.DeflateRect(ctrlkitData.cxBorder2, ctrlkitData.cyBorder2);
        EXPECT_EQ(canvas.At(box.left, box.top + box.Height() / 2), kSelFrame) << c.name;
        EXPECT_EQ(canvas.At(box.right - 1, box.top + 1), kSelFrame) << c.name;
        EXPECT_EQ(canvas.At(box.left + 1, box.top + 1), c.boxFill) << c.name;
        CRect inner = box;
        inner.DeflateRect(1, 1);
        const int fill = canvas.Count(inner, c.boxFill);
        EXPECT_LT(fill, inner.Width() * inner.Height()) << c.name << ": a mark is drawn";
        EXPECT_EQ(canvas.Count(inner, kBlack) > 0, c.blackStrokes) << c.name;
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
    Canvas marked(260, 60), bare(260, 60), bold(260, 60), grey(260, 60), selected(260, 60);
    const CRect r = Draw(marked, menu, 10, 0, width);
    Draw(bare, menu, 11, 0, width);
    Draw(bold, menu, 11, ODS_DEFAULT, width);
    Draw(grey, menu, 11, ODS_GRAYED, width);
    Draw(selected, menu, 11, ODS_SELECTED, width);
    const CRect text(r.left + ColumnWidth() + 1, r.top, r.right, r.bottom);
    EXPECT_EQ(marked.Pixels(text), bare.Pixels(text)) << "the ampersand is neither drawn nor underlines";

    const int area = text.Width() * text.Height();
    const int ink = area - bare.Count(text, kMenuBack);
    EXPECT_GT(ink, 20);
    EXPECT_GT(area - bold.Count(text, kMenuBack), ink) << "the default item is bold";
    EXPECT_NE(grey.Pixels(text), bare.Pixels(text));
    EXPECT_GT(area - grey.Count(text, kMenuBack), 20);
    EXPECT_GT(area - selected.Count(text, kSelBack) - selected.Count(text, kSelFrame), 20);

    // The label starts after the column's gap, the shortcut ends before the scroll-bar width.
    const int labelLeft = r.left + ColumnWidth() + 4 * ctrlkitData.cxDlgFrame;
    EXPECT_EQ(bare.Count(CRect(text.left, r.top, labelLeft, r.bottom), kMenuBack),
              (labelLeft - text.left) * r.Height());
    const int keysRight = r.right - ctrlkitData.cxVScroll;
    EXPECT_EQ(bare.Count(CRect(keysRight, r.top, r.right, r.bottom), kMenuBack),
              (r.right - keysRight) * r.Height());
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
    const UINT a_sep_b[] = {100, ID_SEPARATOR, 200};
    ASSERT_TRUE(first.SetButtons(a_sep_b, 3));
    ASSERT_TRUE(second.SetBitmap(MakeStrip({RGB(255, 255, 0), RGB(0, 160, 0), RGB(255, 0, 255)})));
    // Command 400 has no image of its own: the strip has only three.
    const UINT a_c_d[] = {100, 300, ID_SEPARATOR, 350, 400};
    ASSERT_TRUE(second.SetButtons(a_c_d, 5));
    const UINT none[] = {500};
    ASSERT_TRUE(empty.SetButtons(none, 1));

    EXPECT_FALSE(CCtrlkitMenu::AppendImages2Storage(&unmade)) << "no window";
    EXPECT_FALSE(CCtrlkitMenu::AppendImages2Storage(&empty)) << "no images";
    EXPECT_EQ(CCtrlkitMenu::GetImages(), nullptr) << "no storage made for nothing";
    ASSERT_TRUE(CCtrlkitMenu::AppendImages2Storage(&first));
    ASSERT_TRUE(CCtrlkitMenu::AppendImages2Storage(&second));
    const std::pair<UINT, int> expected[] = {{100, 0}, {200, 1}, {300, 2}, {350, 3}, {400, -1}, {500, -1}};
    for (const auto& [id, index] : expected)
        EXPECT_EQ(CCtrlkitMenu::FindImage(id), index) << id;
    EXPECT_EQ(ImageList_GetImageCount(CCtrlkitMenu::GetImages()), 4);
    EXPECT_EQ(ImageList_GetImageCount(CCtrlkitMenu::GetDisabledImages()), 4);

    // The images as drawn: 100 keeps the first toolbar's red.
    CCtrlkitMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const std::pair<UINT, COLORREF> colours[] = {
        {100, RGB(255, 0, 0)}, {200, RGB(0, 0, 255)}, {300, RGB(0, 160, 0)}, {350, RGB(255, 0, 255)}};
    for (const auto& [id, colour] : colours) {
        menu.AppendMenu(MF_STRING, id, L"Item");
        Canvas canvas(260, 60);
        const CRect r = Draw(canvas, menu, id, ODS_CHECKED);
        const POINT centre = ImageCentre(r);
        EXPECT_EQ(canvas.At(centre.x, centre.y), colour) << id;
        const POINT frameAt = ImageFrame(r);
        EXPECT_EQ(canvas.At(frameAt.x, frameAt.y), kImageBack) << id << ": drawn transparently";
        EXPECT_EQ(canvas.Count(CRect(r.left, r.top, r.left + ColumnWidth(), r.bottom), kSelFrame), 0)
            << id << ": the image replaces the check box";
    }

    // Clearing forgets the commands; the frame's toolbars are then taken in the frame's order.
    EXPECT_TRUE(CCtrlkitMenu::ClearImageStorage());
    EXPECT_EQ(CCtrlkitMenu::FindImage(100), -1);
    EXPECT_EQ(ImageList_GetImageCount(CCtrlkitMenu::GetImages()), 0);
    CFrameWnd unmadeFrame;
    EXPECT_FALSE(CCtrlkitMenu::AppendImages2Storage(&unmadeFrame));
    EXPECT_TRUE(CCtrlkitMenu::AppendImages2Storage(frame));
    for (const auto& [id, index] : expected)
        EXPECT_EQ(CCtrlkitMenu::FindImage(id), index) << id;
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
    ASSERT_TRUE(greyed.Create(16, 15, ILC_COLOR24 | ILC_MASK, 1, 1));
    CBitmap strip;
    strip.Attach(MakeStrip({RGB(96, 96, 96)}));
    ASSERT_EQ(greyed.Add(&strip, kGrey), 0);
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
    bar.GetToolBarCtrl().SetDisabledImageList(nullptr);
    parent.DestroyWindow();
}
