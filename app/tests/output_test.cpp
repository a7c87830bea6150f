// The output views' page preview and printing: the printable area, the stacked pages as the window
// shows them at several zooms and expression scales, the current page, mirrored pages, the background
// picture, and the print loop's pages and scales on the PDF printer.

#include "support/PrintingPdf.h"
#include "support/AppTestSupport.h"
#include "support/ScopedSettingsFolders.h"

#include "COutputCtrl.h"
#include "COutputWnd.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "resource.h"

#include <afx/CClientDC.h>
#include <afx/CPrintInfo.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentDataRecord.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/paths.h>
#include <platform/printing.h>
#include <platform/system.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadWindowPixels;
using platform::testing::WindowPixels;

namespace {

// FillCells hands these out in turn. The printing tests search the PDF's text for "16" and "12",
// which come from the square root and the product here, so changing those two entries breaks that
// search.
const wchar_t* const kExpressions[] = {
    L"<math><mfrac><mn>3</mn><mn>4</mn></mfrac></math>",
    L"<math><msqrt><mn>16</mn></msqrt></math>",
    L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>2</mn><mi>x</mi></math>",
    L"<math><mn>7</mn><mo>+</mo><mn>5</mn></math>",
    L"<math><mn>12</mn><mo>&#x00D7;</mo><mn>3</mn></math>",
};

fs::path SourceDir()
{
    // The environment variable wins, so the tests can run against templates in another tree than
    // the one they were compiled from.
    if (const char* dir = std::getenv("QUILTRA_SOURCE_DIR"))
        return dir;
    // The three steps up go from this file to app/tests, then to app, then to the folder that
    // holds app, where LoadShipped expects data/templates.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Where the pictures of these tests go when QUILTRA_OUTPUT_PICTURES names a folder (PNG by the
// system's converter when there is one, else PPM).
void SavePicture(const WindowPixels& shot, const std::string& name)
{
    const char* folder = std::getenv("QUILTRA_OUTPUT_PICTURES");
    if (!folder || shot.pixels.empty())
        return;
    fs::create_directories(folder);
    const fs::path ppm = fs::path(folder) / (name + ".ppm");
    {
        // The inner block closes the stream before the converter runs, so the converter reads a
        // completely written file. Binary mode keeps pixel bytes that equal a line feed unchanged.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << shot.width << ' ' << shot.height << "\n255\n";
        // A COLORREF holds red in its lowest byte and has a fourth, unused byte, while PPM wants
        // exactly three bytes in the order red, green, blue. The pixels are therefore taken apart
        // instead of written as they lie in memory.
        for (COLORREF c : shot.pixels) {
            const char rgb[3] = {char(GetRValue(c)), char(GetGValue(c)), char(GetBValue(c))};
            out.write(rgb, 3);
        }
    }
    const fs::path png = fs::path(folder) / (name + ".png");
    const std::string command = "convert '" + ppm.string() + "' '" + png.string() + "' 2>/dev/null";
    // The PPM goes only when the converter reports success, so a system without it still keeps a
    // picture.
    if (std::system(command.c_str()) == 0)
        fs::remove(ppm);
}

// The output pages of one shipped template, in view order.
struct Shipped
{
    // The template and page pointers below are obtained through this collection and nothing here
    // frees them. Keep the whole struct alive while a document or a preview still uses them.
    DOZ_ZevereDocumentCollection collection;
    DOZ_ZevereDocumentTemplate* docTemplate = nullptr;
    std::vector<DOZ_ZeverePageObject*> pages;
};

// Loads a template file and picks the template with the given id. An unknown id still gives a
// non-null result, but with docTemplate null and pages empty, so callers check docTemplate before
// they use the rest.
std::unique_ptr<Shipped> LoadShipped(const char* file, const wchar_t* id)
{
    auto s = std::make_unique<Shipped>();
    DRMessageManager messages;
    s->collection.AddTemplate(
        platform::WidePath((SourceDir() / "data" / "templates" / file).string()).c_str(), messages, 0);
    s->docTemplate = s->collection.getDocumentTemplate(id);
    if (!s->docTemplate)
        return s;
    DOZ_ZevereDocumentTemplate& t = *s->docTemplate;
    DOZ_ZevereBasicObject* root = t.getRootObject();
    // The pages hang two levels below the root: root, view, page. Going through the child indices
    // in order is what makes pages[0] the first page of the first accepted view.
    for (long v = 0; v < root->getChildNumber(); ++v) {
        DOZ_ZevereBasicObject* view = t.getObject(root->getChildIdx(v));
        // Children that cannot be found, that are no views, or that are views of object type 0
        // contribute no pages.
        if (!view || view->getType() != ZEVERE_TYPE_VIEW || view->getObjectType() == 0)
            continue;
        for (long p = 0; p < view->getChildNumber(); ++p)
            if (auto* page = dynamic_cast<DOZ_ZeverePageObject*>(t.getObject(view->getChildIdx(p)));
                page && page->getType() == ZEVERE_TYPE_PAGE)
                s->pages.push_back(page);
    }
    return s;
}

// A shown top-level window with the preview filling it.
class PreviewHost : public CWnd
{
public:
    // Creates the host and its child preview at the same size. The host is a popup without border
    // or caption, so its client area is the full width and height, and tests can compute centred
    // positions straight from the numbers they pass.
    BOOL Make(int width, int height)
    {
        CRect rect(0, 0, width, height);
        if (!CreateEx(0, AfxRegisterWndClass(0), L"preview", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
            return FALSE;
        if (!preview.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), this, 0))
            return FALSE;
        PumpUntilIdle();
        return TRUE;
    }
    // A member, so it outlives its window: after DestroyWindow the object still has its page list
    // and can be created again by the next Make.
    COutputCtrl preview;
};

class OutputTest : public ::testing::Test
{
protected:
    // The order matters: the libraries and the engine start first, then the application object,
    // then the template, and last the document built from that template. TearDown undoes this from
    // the other end.
    void SetUp() override
    {
        EnsureLibrariesStarted();
        StartUpQDE(2);
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraTest", L"Editor", L"3.9", L"Quiltra");
        shipped = LoadShipped("hexagon24.xml", L"hexagon 24");
        ASSERT_NE(shipped->docTemplate, nullptr);
        ASSERT_FALSE(shipped->pages.empty());
        doc = std::make_unique<CZevereDoc>();
        // The fixture's unique_ptr owns the document. With automatic deletion left on, the
        // framework could delete it as well when its last view goes.
        doc->m_bAutoDelete = FALSE;
        ASSERT_EQ(doc->getData()->Create(shipped->docTemplate), 0);
        doc->setTemplate(shipped->docTemplate);
        // The expression scale is static, so a value set by one test would carry over into the
        // next. Zero is the automatic scale.
        COutputCtrl::SetExpressionScale(0);
    }
    void TearDown() override
    {
        // The window goes first, because the preview was given the document and the template's
        // pages. There is no host when a test never called Show or when SetUp stopped at an
        // assertion, since TearDown runs in that case too.
        if (host && host->GetSafeHwnd())
            host->DestroyWindow();
        host.reset();
        doc.reset();
        shipped.reset();
        app.reset();
        ShutDownQDE();
    }

    // Gives each record of the document an expression, repeating the list when there are more
    // records than entries: with five entries, record 7 gets entry 2.
    void FillCells()
    {
        DOZ_ZevereDocumentData& data = *doc->getData();
        for (unsigned i = 0; i < data.ArrayDim(); ++i)
            data[i].setMMLText(kExpressions[i % std::size(kExpressions)]);
    }

    // The preview in a window of the size, showing `count` pages (the template's first page again and
    // again) at the zoom.
    void Show(int width, int height, int count, double zoom)
    {
        if (!host)
            host = std::make_unique<PreviewHost>();
        ASSERT_TRUE(host->Make(width, height));
        // Pages are appended to those the preview already has. A test that calls Show twice must
        // destroy the window and call RemoveAllPages in between. A count of 0 leaves the list to
        // the caller.
        for (int i = 0; i < count; ++i)
            host->preview.AddPage(shipped->pages[0]);
        // The zoom is a property of the document's data, not of the preview, so it is set there
        // before the first picture is taken.
        doc->getData()->setScale(zoom);
        host->preview.SetDocument(doc.get());
        Repaint();
    }

    // Forces a complete redraw before reading the pixels, so a change made to the document, the
    // view or the static scale since the last picture shows up in the result.
    WindowPixels Repaint()
    {
        host->preview.Invalidate(TRUE);
        host->preview.UpdateWindow();
        PumpUntilIdle();
        return ReadWindowPixels(host->preview.GetSafeHwnd());
    }

    // The page size at 100 % in screen pixels.
    static CSize ScreenPage(CSize himetric)
    {
        // A client DC without a window stands for the whole screen. Sizes are in 0.01 mm, so 2540
        // units make an inch, and MulDiv rounds to the nearest pixel: 21000 at 96 dpi gives 793.7,
        // that is 794.
        CClientDC screen(nullptr);
        return CSize(MulDiv(himetric.cx, screen.GetDeviceCaps(LOGPIXELSX), 2540),
                     MulDiv(himetric.cy, screen.GetDeviceCaps(LOGPIXELSY), 2540));
    }

    // Declared first, so it exists before SetUp creates the application and is destroyed after
    // everything else in the fixture.
    ScopedSettingsFolders settings;
    std::unique_ptr<CZevereApp> app;
    std::unique_ptr<Shipped> shipped;
    std::unique_ptr<CZevereDoc> doc;
    std::unique_ptr<PreviewHost> host;
};

bool IsPaper(COLORREF c)
{
    // The match is exact: a pixel only slightly tinted by smoothing is not paper.
    return c == ctrlkitData.clrWindow;
}

// Runs of paper-coloured pixels along a column: [first, last] of each.
std::vector<std::pair<int, int>> PaperRunsDown(const WindowPixels& shot, int x)
{
    // Both ends of a run are inclusive, so its height is last - first + 1. One pixel of another
    // colour splits a run in two, which is why callers choose a column that is clear of the
    // drawing.
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < shot.height; ++y) {
        if (!IsPaper(shot.At(x, y)))
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

// Dark pixels (expressions and lines) inside a rectangle.
int InkIn(const WindowPixels& shot, const CRect& r)
{
    // The rectangle is clipped to the picture and its right and bottom edges are left out. Dark
    // means an average below 160 over the three channels. Anything dark counts, window background
    // included, so tests compare two counts rather than expect zero.
    int ink = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(shot.height, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(shot.width, int(r.right)); ++x) {
            const COLORREF c = shot.At(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160)
                ++ink;
        }
    return ink;
}

TEST(OutputLayout, ThePrintableAreaKeepsTheA4ProportionOfTheOrientationAndIsCentred)
{
    struct
    {
        const char* what;
        CRect margins;
        int orientation;
        CRect area;
    } cases[] = {
        {"wide margin area, portrait", CRect(10, 20, 410, 317), 1, CRect(105, 20, 315, 317)},
        {"tall margin area, portrait", CRect(0, 0, 210, 500), 1, CRect(0, 101, 210, 398)},
        {"exactly A4 portrait", CRect(5, 5, 215, 302), 1, CRect(5, 5, 215, 302)},
        {"tall margin area, landscape", CRect(0, 0, 297, 400), 2, CRect(0, 95, 297, 305)},
        {"wide margin area, landscape", CRect(0, 0, 600, 210), 2, CRect(151, 0, 448, 210)},
        {"empty area", CRect(30, 30, 30, 30), 1, CRect(30, 30, 30, 30)},
    };
    // The larger side is cut down and the rest split evenly, with half pixels dropped. The first
    // case is 400 by 297: the width becomes 210, and (400 - 210) / 2 = 95 moves the left edge from
    // 10 to 105. In the second, (500 - 297) / 2 = 101.5 becomes 101. The empty area must come back
    // unchanged instead of causing a division by zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(COutputCtrl::FitToA4(c.margins, c.orientation), c.area);
    }
}

TEST(OutputLayout, PagesStackWithTheGapAndCentreWhileSmallerThanTheWindow)
{
    // Only the vertical gap counts in the stack: page 2 starts at 2 * (140 + 4) = 288 and ends 140
    // lower, at 428, while its left edge stays at 0.
    EXPECT_EQ(COutputCtrl::PageRect(0, CSize(100, 140), CSize(4, 4)), CRect(0, 0, 100, 140));
    EXPECT_EQ(COutputCtrl::PageRect(2, CSize(100, 140), CSize(4, 4)), CRect(0, 288, 100, 428));
    struct
    {
        const char* what;
        CPoint scroll;
        double scale;
        CSize stack;
        CPoint origin;
    } cases[] = {
        {"smaller both ways: centred", CPoint(0, 0), 0.5, CSize(400, 600), CPoint(200, 50)},
        {"wider and taller: scrolled", CPoint(30, 70), 2.0, CSize(400, 600), CPoint(-30, -70)},
        {"taller only: centred across, scrolled down", CPoint(0, 90), 1.0, CSize(400, 900), CPoint(100, -90)},
        {"exactly as wide: not moved", CPoint(0, 0), 1.0, CSize(600, 400), CPoint(0, 0)},
    };
    // Each direction is decided separately by comparing the scaled stack with the 600 by 400
    // window. At scale 0.5 the stack is 200 by 300, leaving margins of (600 - 200) / 2 = 200 and
    // (400 - 300) / 2 = 50. Where the stack is larger, the origin is the negated scroll position.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(COutputCtrl::StackOrigin(c.scroll, c.scale, c.stack, CRect(0, 0, 600, 400)), c.origin);
    }
}

TEST(OutputLayout, ExpressionScalesBecomeTheModelsFactors)
{
    // A fixed percentage becomes a negative factor, the percentage divided by -100, while 0 stays
    // 0 for the automatic scale. The sample values have exact binary fractions, so comparing them
    // for equality is sound.
    EXPECT_EQ(COutputCtrl::ExpressionFactor(0), 0.0);
    EXPECT_EQ(COutputCtrl::ExpressionFactor(25), -0.25);
    EXPECT_EQ(COutputCtrl::ExpressionFactor(125), -1.25);
    EXPECT_EQ(COutputCtrl::ExpressionFactor(500), -5.0);
    // The two index functions look a percentage up in separate lists: 500 is entry 9 among the
    // expression scales but entry 7 among the page zooms. A value that is not listed, such as 80,
    // gives -1.
    EXPECT_EQ(COutputWnd::ExpressionScaleIndex(0), 0);
    EXPECT_EQ(COutputWnd::ExpressionScaleIndex(500), 9);
    EXPECT_EQ(COutputWnd::ExpressionScaleIndex(80), -1);
    EXPECT_EQ(COutputWnd::PageZoomIndex(50), 0);
    EXPECT_EQ(COutputWnd::PageZoomIndex(500), 7);
    EXPECT_EQ(COutputWnd::PageZoomIndex(80), -1);
}

TEST_F(OutputTest, StackedPagesSitWhereTheZoomPutsThemWithTheGapBetween)
{
    const CSize page = ScreenPage(doc->getPageSize());
    const CSize gap = ScreenPage(CSize(1000, 1000));
    struct
    {
        double zoom;
        int count;
    } cases[] = {{0.5, 3}, {0.75, 2}, {1.0, 1}};
    // Large enough that no stack needs scrolling, since the expected positions below assume
    // centring. For an A4 page at 96 dpi the tallest stack is three half-size pages and two gaps,
    // about 1722 pixels.
    const int width = 1300, height = 1900;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", " << c.count << " pages");
        Show(width, height, c.count, c.zoom);
        const WindowPixels shot = ReadWindowPixels(host->preview.GetSafeHwnd());
        SavePicture(shot, "preview-" + std::to_string(int(c.zoom * 100)));
        // The expected positions stay in floating point, so rounding does not add up from page to
        // page. The tolerance of two pixels below covers the rounding of the drawing itself.
        const double w = c.zoom * page.cx, h = c.zoom * page.cy, g = c.zoom * gap.cy;
        const double stack = c.count * h + (c.count - 1) * g;
        const double left = (width - w) / 2, top = (height - stack) / 2;
        // Down a column near the page's left edge, inside the margin: one paper run per page.
        const auto runs = PaperRunsDown(shot, int(left + 3));
        // This has to stop the test, because the loop below indexes one run per page.
        ASSERT_EQ(int(runs.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(runs[i].first, top + i * (h + g), 2.0) << "page " << i;
            // The run's last row is inclusive while the expected bottom edge is the first row
            // after the page, hence the added 1.
            EXPECT_NEAR(runs[i].second + 1, top + i * (h + g) + h, 2.0) << "page " << i;
        }
        // Beside the pages the window's background.
        EXPECT_EQ(shot.At(int(left) - 3, int(top) + 10), ctrlkitData.clr3DShadow);
        EXPECT_EQ(shot.At(int(left + w) + 3, int(top) + 10), ctrlkitData.clr3DShadow);
        EXPECT_TRUE(IsPaper(shot.At(int(left + w) - 3, int(top) + 3)));
        // Makes the host ready for the next case: without removing the pages, the next Show would
        // add its own to the ones already stacked.
        host->DestroyWindow();
        host->preview.RemoveAllPages();
    }
}

TEST_F(OutputTest, ScrollingToTheThirdPageAtTwoHundredPerCentMakesItCurrent)
{
    Show(700, 900, 3, 2.0);
    EXPECT_EQ(host->preview.GetCurrentPage(), 1);
    // The low byte is the horizontal scroll code and the high byte the vertical one. 0xFF is no
    // scroll code, so the view moves only down.
    host->preview.OnScroll(MAKEWORD(0xFF, SB_BOTTOM), 0, TRUE);
    const WindowPixels shot = Repaint();
    // Read after the repaint, so the current page belongs to the position that was just drawn.
    EXPECT_EQ(host->preview.GetCurrentPage(), 3);
    // The bottom of the last page is in view and paper-coloured inside its margins.
    const auto runs = PaperRunsDown(shot, 350);
    ASSERT_FALSE(runs.empty());
    EXPECT_GT(runs.back().second, 700);
    host->preview.OnScroll(MAKEWORD(0xFF, SB_TOP), 0, TRUE);
    Repaint();
    EXPECT_EQ(host->preview.GetCurrentPage(), 1);
}

TEST_F(OutputTest, FilledCellsDrawTheirExpressionsAndAFixedScaleChangesTheirSize)
{
    Show(900, 1200, 1, 1.0);
    const CRect whole(0, 0, 900, 1200);
    // The baseline holds the lines of the empty pieces and any dark background. Comparing the
    // later counts with it leaves only what the expressions add.
    const int empty = InkIn(Repaint(), whole);
    FillCells();
    const int automatic = InkIn(Repaint(), whole);
    SavePicture(ReadWindowPixels(host->preview.GetSafeHwnd()), "preview-filled-auto");
    EXPECT_GT(automatic, empty + 1000) << "the expressions add ink to the pieces";
    // The setting is static and takes no window, so it needs the following Repaint to become
    // visible. The value left at the end is reset by the next SetUp.
    COutputCtrl::SetExpressionScale(25);
    const int small = InkIn(Repaint(), whole);
    COutputCtrl::SetExpressionScale(150);
    const int large = InkIn(Repaint(), whole);
    SavePicture(ReadWindowPixels(host->preview.GetSafeHwnd()), "preview-filled-150");
    EXPECT_GT(small, empty);
    EXPECT_GT(large, small + 1000) << "expressions at 150 % cover more than at 25 %";
}

TEST_F(OutputTest, AMirroredViewDrawsItsPageMirroredLeftToRight)
{
    FillCells();
    Show(1300, 1000, 1, 1.0);
    const WindowPixels plain = Repaint();
    // The mirroring flag belongs to the view that contains the page, not to the page object.
    DOZ_ZevereBasicObject* view = shipped->docTemplate->getParentViewObject(shipped->pages[0]);
    ASSERT_NE(view, nullptr);
    view->getFlag().set(0x1000);
    const WindowPixels mirrored = Repaint();
    // The flag is cleared as soon as the picture is taken, so the shared template is back in its
    // earlier state for the rest of the test.
    view->getFlag().clear(0x1000);
    SavePicture(mirrored, "preview-mirrored");
    const CSize page = ScreenPage(doc->getPageSize());
    // Repeats the centring of the preview to find the page's columns. For a page 794 pixels wide,
    // left is 253 and right is 1047, one past the last column.
    const int left = (1300 - page.cx) / 2, right = left + page.cx;
    // Ink that differs from the plain page flipped, and from the plain page as it is.
    int inked = 0, offFlipped = 0, offPlain = 0;
    // Compares the mirrored picture with the plain one twice, once at the reflected column and
    // once at the same column. The reflection left + right - 1 - x exchanges the outermost
    // columns: 253 becomes 1046. Each comparison adds 1 where ink meets no ink.
    for (int y = 0; y < plain.height; ++y)
        for (int x = std::max(left, 0); x < std::min(right, plain.width); ++x) {
            const bool m = GetGValue(mirrored.At(x, y)) < 160;
            const bool flipped = GetGValue(plain.At(left + right - 1 - x, y)) < 160;
            const bool same = GetGValue(plain.At(x, y)) < 160;
            inked += m;
            offFlipped += m != flipped;
            offPlain += m != same;
        }
    // Guards the two ratios below: on a nearly empty page they would say nothing.
    ASSERT_GT(inked, 1000);
    // The hexagon's lines are symmetric; its expressions are not, and they follow the flip. Glyphs
    // fall on other sub-pixel positions when mirrored, so a little ink differs even then.
    EXPECT_GT(offPlain, inked / 20);
    // The flipped comparison must be at least ten times better than the direct one: with 900
    // pixels off the plain page, fewer than 90 may be off the flipped one.
    EXPECT_LT(offFlipped, offPlain / 10);
}

// A placeable metafile of one red rectangle over its whole frame.
std::string RedMetafile()
{
    // The numbers are written low byte first, and 32-bit ones low word first, as the metafile
    // format wants. The placeable header comes first, then the standard header, then the records.
    std::string b;
    auto put16 = [&](int v) {
        b += char(v & 0xFF);
        b += char((v >> 8) & 0xFF);
    };
    auto put32 = [&](unsigned v) {
        put16(int(v & 0xFFFF));
        put16(int(v >> 16));
    };
    put32(0x9AC6CDD7);
    put16(0);
    put16(0), put16(0), put16(1000), put16(1000);
    put16(1440);
    put32(0);
    put16(0);
    // Each row is a function number and its parameters, ended by -1. The third row has all five
    // parameters and so no end mark, which is why the loop below also stops at five.
    const int records[][6] = {
        {0x02FC, 0, 0x00FF, 0, 0, -1}, // red brush
        {0x012D, 0, -1},               // selected
        {0x02FA, 5, 0, 0, 0, 0},       // no outline
        {0x012D, 1, -1},
        {0x041B, 1000, 1000, 0, 0, -1}, // rectangle: bottom, right, top, left
    };
    std::string body;
    // The two writers append to b only. Swapping parks the placeable header in body and leaves b
    // empty, so the records can be collected alone and measured before the standard header that
    // states their size is written.
    std::swap(b, body);
    for (const auto& r : records) {
        int n = 0;
        while (n < 5 && r[1 + n] != -1)
            ++n;
        // A record's size is counted in 16-bit words: two for the size itself, one for the
        // function number and one for each parameter. The brush with four parameters is 7 words.
        put32(unsigned(3 + n));
        put16(r[0]);
        for (int i = 0; i < n; ++i)
            put16(r[1 + i]);
    }
    // A record of three words with function 0 ends the metafile.
    put32(3);
    put16(0);
    std::string records_ = b;
    b.swap(body);
    put16(1), put16(9), put16(0x0300);
    // The total is in words too and includes the 9 words of this header but not the placeable one.
    // The records here come to 33 words, so the field holds 42.
    put32(unsigned(9 + records_.size() / 2));
    // Two objects are created, the brush and the pen. The next field is an upper bound for the
    // largest record, which is the pen with 8 words.
    put16(2);
    put32(64);
    put16(0);
    return b + records_;
}

int RedIn(const WindowPixels& shot)
{
    int red = 0;
    // The limits leave some room around pure red, so pixels blended slightly by scaling still
    // count.
    for (COLORREF c : shot.pixels)
        red += GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
    return red;
}

TEST_F(OutputTest, TheBackgroundPictureIsDrawnOnlyFromARegularFile)
{
    ScopedTempFolder folder;
    Show(1300, 1000, 1, 0.5);
    // Shows that the pieces themselves contain no red, so red found later can come only from the
    // picture.
    EXPECT_EQ(RedIn(Repaint()), 0);
    // A folder or a missing file named as the picture is no picture.
    fs::create_directories(platform::NativePath(folder.Path(L"folder.wmf")));
    doc->getData()->setBackground(folder.Path(L"folder.wmf"));
    EXPECT_EQ(RedIn(Repaint()), 0);
    doc->getData()->setBackground(folder.Path(L"missing.wmf"));
    EXPECT_EQ(RedIn(Repaint()), 0);
    // A real picture covers the page, under the shapes.
    WriteBytes(folder.Path(L"red.wmf"), RedMetafile());
    doc->getData()->setBackground(folder.Path(L"red.wmf"));
    const WindowPixels shot = Repaint();
    SavePicture(shot, "preview-background");
    const CSize page = ScreenPage(doc->getPageSize());
    // At zoom 0.5 the page covers a quarter of its full area, and a fifth of that is allowed for
    // the shapes drawn on top. For 794 by 1123 pixels the limit is 178332.
    EXPECT_GT(RedIn(shot), page.cx * page.cy / 4 * 8 / 10);
}

// ---- Printing ---------------------------------------------------------------------------------------

HDC PdfPrinter(const std::wstring& file, short paperSize, short orientation)
{
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    // Only the fields named here are taken from the structure; the others stay zero. The caller
    // receives the device context and has to delete it.
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    mode.dmPaperSize = paperSize;
    mode.dmOrientation = orientation;
    return ::CreateDC(nullptr, L"PDF", file.c_str(), &mode);
}

TEST_F(OutputTest, ThePrintLayoutFitsThePageOntoThePaperInRealNumbers)
{
    ScopedTempFolder folder;
    struct
    {
        const char* what;
        CSize paper; // held upright, 0.01 mm
        int printerOrientation;
        CSize page;
        // The fit is the smaller of paper width / page width and paper height / page height, after
        // the paper is turned for a landscape printer. On A3 the ratios are 1.4143 and 1.4141, so
        // the height decides; on letter they are 1.028 and 0.941.
        double fit;
    } cases[] = {
        {"A4 page on A4", CSize(21000, 29700), 1, CSize(21000, 29700), 1.0},
        {"A4 page on A5", CSize(14800, 21000), 1, CSize(21000, 29700), 14800.0 / 21000},
        {"A4 page on A3: the height limits", CSize(29700, 42000), 1, CSize(21000, 29700), 42000.0 / 29700},
        {"A4 page on letter: the height limits", CSize(21590, 27940), 1, CSize(21000, 29700),
         27940.0 / 29700},
        {"a narrow paper: the width limits", CSize(10500, 29700), 1, CSize(21000, 29700), 0.5},
        {"portrait page on a landscape printer", CSize(21000, 29700), 2, CSize(21000, 29700),
         21000.0 / 29700},
        {"landscape page on a portrait printer", CSize(21000, 29700), 1, CSize(29700, 21000),
         21000.0 / 29700},
        {"landscape page on a landscape printer", CSize(21000, 29700), 2, CSize(29700, 21000), 1.0},
        {"no paper known yet: A4 portrait", CSize(0, 0), 1, CSize(21000, 29700), 1.0},
        {"no paper known yet, landscape page", CSize(0, 0), 1, CSize(29700, 21000), 21000.0 / 29700},
    };
    // The device is needed only for its resolution. The paper of each case is passed separately,
    // so one A4 printer serves them all.
    HDC hdc = PdfPrinter(folder.Path(L"layout.pdf"), DMPAPER_A4, 1);
    ASSERT_NE(hdc, nullptr);
    CDC printer;
    printer.Attach(hdc);
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX), dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const COutputCtrl::PrintLayout layout = COutputCtrl::LayoutForPrinting(
            c.paper, c.printerOrientation, c.page, CRect(1000, 1500, 2000, 2500), 96, 96, &printer);
        ASSERT_TRUE(layout.valid);
        // In screen units the page is as large as the preview shows it at 100 %.
        EXPECT_NEAR(layout.page.cx, c.page.cx * 96.0 / 2540, 1.0);
        EXPECT_NEAR(layout.page.cy, c.page.cy * 96.0 / 2540, 1.0);
        EXPECT_NEAR(layout.margins.left, 1000 * 96.0 / 2540, 1.0);
        EXPECT_NEAR(layout.margins.bottom, 2500 * 96.0 / 2540, 1.0);
        // The engine takes it to the printer: page times the fit, in the printer's dots.
        const double drawnX = layout.page.cx * layout.sx, drawnY = layout.page.cy * layout.sy;
        // The page in screen units is rounded to whole pixels, and scaling to the printer enlarges
        // that error. The tolerance of 0.02 inch covers it.
        EXPECT_NEAR(drawnX, c.page.cx * c.fit * dpiX / 2540.0, dpiX * 0.02);
        EXPECT_NEAR(drawnY, c.page.cy * c.fit * dpiY / 2540.0, dpiY * 0.02);
        // The scale itself must not be rounded. On a 600 dpi printer, A4 on A5 gives 14800 / 21000
        // * 600 / 96, about 4.405.
        EXPECT_NEAR(layout.sx, c.fit * dpiX / 96.0, 1e-9);
    }
    // A page of no size prints nothing; nor does a screen without a resolution.
    EXPECT_FALSE(
        COutputCtrl::LayoutForPrinting(CSize(21000, 29700), 1, CSize(0, 29700), CRect(), 96, 96, &printer)
            .valid);
    EXPECT_FALSE(
        COutputCtrl::LayoutForPrinting(CSize(21000, 29700), 1, CSize(21000, -5), CRect(), 96, 96, &printer)
            .valid);
    // A screen resolution of 0 would be a divisor in the scale, so the layout is reported as
    // invalid instead.
    EXPECT_FALSE(
        COutputCtrl::LayoutForPrinting(CSize(21000, 29700), 1, CSize(21000, 29700), CRect(), 0, 96, &printer)
            .valid);
    // Resolutions that do not divide evenly keep their fraction.
    const COutputCtrl::PrintLayout odd = COutputCtrl::LayoutForPrinting(
        CSize(21000, 29700), 1, CSize(21000, 29700), CRect(), 144, 120, &printer);
    // The two directions are scaled separately, each with its own screen resolution, so 144 and
    // 120 give different factors on a printer with equal ones.
    EXPECT_NEAR(odd.sx, double(dpiX) / 144, 1e-9);
    EXPECT_NEAR(odd.sy, double(dpiY) / 120, 1e-9);
    printer.DeleteDC();
}

int PdfPages(const std::wstring& file)
{
    // Reads the page count from the tool's report. The offset of 6 skips the label and atoi skips
    // the blanks after it. Without the label, as when the file could not be read, the result is
    // -1, which differs from a count of zero.
    const std::string info = RunTool("pdfinfo '" + platform::Utf8FromWide(file) + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// One sheet of a PDF rendered grey at a low resolution.
struct Sheet
{
    int width = 0, height = 0;
    std::vector<unsigned char> grey;
    // Ink: pixels darker than mid grey; its bounding box in pixels.
    int ink = 0;
    // The starting values are extremes that the first ink pixel replaces. On a blank sheet they
    // stay as they are, so check ink before using the box.
    int inkLeft = INT_MAX, inkRight = -1, inkTop = INT_MAX, inkBottom = -1;
};

Sheet RenderSheet(const std::wstring& file, int page, int dpi = 30)
{
    Sheet sheet;
    const std::string pgm =
        RunTool("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                std::to_string(page) + " '" + platform::Utf8FromWide(file) + "'");
    int maxValue = 0, consumed = 0;
    // The %n conversion stores how far the header reached and is not counted in the result, so
    // success is 3. When the tool delivers no picture, the sheet comes back with a width of 0.
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &sheet.width, &sheet.height, &maxValue, &consumed) != 3)
        return sheet;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow a pixel whose value happens to be a whitespace code.
    const size_t start = size_t(consumed) + 1, count = size_t(sheet.width) * sheet.height;
    // A cut-off picture keeps its width and height but has no pixels and no ink.
    if (pgm.size() < start + count)
        return sheet;
    sheet.grey.assign(pgm.begin() + start, pgm.begin() + start + count);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            if (sheet.grey[size_t(y) * sheet.width + x] < 128) {
                ++sheet.ink;
                sheet.inkLeft = std::min(sheet.inkLeft, x);
                sheet.inkRight = std::max(sheet.inkRight, x);
                sheet.inkTop = std::min(sheet.inkTop, y);
                sheet.inkBottom = std::max(sheet.inkBottom, y);
            }
    return sheet;
}

// The print loop of the framework, on the PDF printer: the preview says how many pages there are and
// prints the one asked for.
int PrintAll(COutputCtrl& preview, const std::wstring& file, short orientation, UINT extraPage = 0)
{
    HDC hdc = PdfPrinter(file, DMPAPER_A4, orientation);
    if (!hdc)
        return -1;
    CDC printer;
    printer.Attach(hdc);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = L"output test";
    printer.StartDoc(&info);
    CPrintInfo job;
    // The preview writes its page range into the job here, so this has to come before the range is
    // read.
    preview.OnBeginPrinting(&printer, &job);
    int sheets = 0;
    std::vector<UINT> pages;
    // With no pages the maximum is 0, below the minimum of 1, and the loop adds nothing.
    for (UINT p = job.GetMinPage(); p <= job.GetMaxPage(); ++p)
        pages.push_back(p);
    // Lets a test ask for a page outside the range that the preview reported; 0 means none.
    if (extraPage)
        pages.push_back(extraPage);
    for (UINT p : pages) {
        // OnPrint finds out which page to draw from this field. The StartPage and EndPage around
        // it produce a sheet even when nothing is drawn.
        job.m_nCurPage = p;
        printer.StartPage();
        preview.OnPrint(&printer, &job);
        printer.EndPage();
        ++sheets;
    }
    printer.EndDoc();
    preview.OnEndPrinting(&printer, &job);
    printer.DeleteDC();
    return sheets;
}

TEST_F(OutputTest, EachPageOfTheViewPrintsOnASheetOfItsOwn)
{
    ScopedTempFolder folder;
    FillCells();
    // Starts with no pages, since Show can only repeat the first one and this test needs each page
    // of the template once.
    Show(600, 800, 0, 1.0);
    for (DOZ_ZeverePageObject* page : shipped->pages)
        host->preview.AddPage(page);
    const std::wstring file = folder.Path(L"pages.pdf");
    ASSERT_EQ(PrintAll(host->preview, file, 1), int(shipped->pages.size()));
    EXPECT_EQ(PdfPages(file), int(shipped->pages.size()));
    for (int i = 1; i <= int(shipped->pages.size()); ++i) {
        SCOPED_TRACE(testing::Message() << "sheet " << i);
        // The pieces and their expressions are on it.
        EXPECT_GT(RenderSheet(file, i).ink, 500);
    }
    // The expressions are text on paper: a reader finds their numbers.
    const std::string text = RunTool("pdftotext '" + platform::Utf8FromWide(file) + "' -");
    EXPECT_NE(text.find("16"), std::string::npos) << text;
    EXPECT_NE(text.find("12"), std::string::npos) << text;
    // Under 200 KB a page.
    EXPECT_LT(fs::file_size(platform::NativePath(file)), 200u * 1024 * shipped->pages.size());
    if (const char* dir = std::getenv("QUILTRA_OUTPUT_PICTURES"))
        fs::copy_file(platform::NativePath(file), fs::path(dir) / "printed-hexagon.pdf",
                      fs::copy_options::overwrite_existing);
}

TEST_F(OutputTest, APageNumberBeyondThePagesPrintsNothingAndNoPagesGiveNoSheet)
{
    ScopedTempFolder folder;
    FillCells();
    Show(600, 800, 1, 1.0);
    // The framework asks for the page after the last: that sheet stays blank.
    const std::wstring file = folder.Path(L"beyond.pdf");
    // The preview has one page, so the extra page number 2 is the one just past the end.
    ASSERT_EQ(PrintAll(host->preview, file, 1, 2), 2);
    ASSERT_EQ(PdfPages(file), 2);
    EXPECT_GT(RenderSheet(file, 1).ink, 500);
    EXPECT_NE(RunTool("pdftotext -f 1 -l 1 '" + platform::Utf8FromWide(file) + "' -").find("16"),
              std::string::npos);
    const Sheet second = RenderSheet(file, 2);
    // A sheet that could not be rendered also has no ink, so the width proves that there is a real
    // sheet before it is called blank.
    ASSERT_GT(second.width, 0);
    EXPECT_EQ(second.ink, 0);
    // Without pages the job has none, and the PDF printer leaves no file.
    host->preview.RemoveAllPages();
    CPrintInfo job;
    // Asks only for the page range, without a device, to see the maximum of 0 that makes PrintAll
    // print nothing.
    host->preview.OnBeginPrinting(nullptr, &job);
    EXPECT_EQ(job.GetMaxPage(), 0u);
    const std::wstring none = folder.Path(L"none.pdf");
    EXPECT_EQ(PrintAll(host->preview, none, 1), 0);
    EXPECT_FALSE(FileExists(none));
}

TEST_F(OutputTest, ALandscapeDocumentIsFittedOntoAPortraitSheetWithoutItsBackground)
{
    ScopedTempFolder folder;
    FillCells();
    // Size and flag are changed together and before Show, so the preview sees a consistent
    // landscape page of 297 by 210 mm from its first drawing on.
    doc->getData()->setWidth(297);
    doc->getData()->setHeight(210);
    doc->getData()->getFlag().set(ZEVERE_DOC_LANDSCAPE);
    Show(600, 800, 1, 1.0);
    WriteBytes(folder.Path(L"red.wmf"), RedMetafile());
    doc->getData()->setBackground(folder.Path(L"red.wmf"));
    const std::wstring file = folder.Path(L"landscape.pdf");
    ASSERT_EQ(PrintAll(host->preview, file, 1), 1);
    ASSERT_EQ(PdfPages(file), 1);
    // The landscape page lies across the top of the portrait sheet, as wide as the sheet allows.
    const Sheet sheet = RenderSheet(file, 1);
    ASSERT_GT(sheet.ink, 500);
    // The red background that the preview shows is not printed: it would be ink all over.
    EXPECT_LT(sheet.ink, sheet.width * sheet.height / 10);
    EXPECT_LT(sheet.inkRight, sheet.width);
    // Together with the next check this tells fitting from stretching. Scaled by 210 / 297, the
    // 210 mm high page becomes about 148.5 mm, half of the 297 mm sheet, so its ink should end
    // well above three quarters of the height.
    EXPECT_GT(sheet.inkRight - sheet.inkLeft, sheet.width / 2);
    EXPECT_LT(sheet.inkBottom, sheet.height * 3 / 4) << "the page is fitted, not stretched down the sheet";
    if (const char* dir = std::getenv("QUILTRA_OUTPUT_PICTURES"))
        fs::copy_file(platform::NativePath(file), fs::path(dir) / "printed-landscape.pdf",
                      fs::copy_options::overwrite_existing);
}

} // namespace
