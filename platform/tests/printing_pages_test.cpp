// A document of three pages printed to a PDF file and read back: the pages, their text (as text),
// and the shapes at the places their mapping modes put them.

#include "printing_pdf.h"

#include <platform/wingdi.h>

#include <string>

namespace {

// Prints a three-page PDF once for the whole suite, each page's shapes in another mapping mode,
// and checks it only through what the PDF tools read back. The setup leaves the path in a static
// member; the tests only read the document, so their order doesn't matter. Size and text are
// compared page by page, while colours are sampled from rendered pages at points given in
// millimetres.
struct Ink
{
    int page;
    double x, y; // millimetres from the sheet's top-left corner
    COLORREF color;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Takes x and y in device pixels whatever mapping mode the caller has set, because it switches to
// MM_TEXT for the call. RestoreDC brings back that mode and the caller's font, which also releases
// the new font for deletion.
void Label(HDC dc, int x, int y, const std::wstring& text)
{
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    LOGFONT lf{};
    // 12 points in pixels: 12 * 600 / 72 = 100 at 600 dpi. The minus sign asks for character
    // height, not cell height.
    lf.lfHeight = -(12 * GetDeviceCaps(dc, LOGPIXELSY) / 72);
    wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    RestoreDC(dc, saved);
    DeleteObject(font);
}

// Coordinates are logical units of the current mapping mode. The null pen leaves out the outline
// and stays selected on return; the caller's brush is put back before the new one is deleted.
void FillBox(HDC dc, COLORREF color, int left, int top, int right, int bottom)
{
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ old = SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, old);
    DeleteObject(brush);
}

class PrintedPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new PrintFolder;
        file = folder->Path("three.pdf");
        HDC dc = PdfPrinter(file.wstring());
        ASSERT_NE(dc, nullptr);
        DOCINFO info{sizeof(DOCINFO), L"Three pages", nullptr, nullptr, 0};
        ASSERT_GT(StartDoc(dc, &info), 0);

        // Page 1: hundredths of a millimetre, y up.
        ASSERT_GT(StartPage(dc), 0);
        SetMapMode(dc, MM_HIMETRIC);
        // With y up from the sheet's top, places down the page are negative: -2000 to -4000 is 20
        // to 40 mm from the top.
        FillBox(dc, kGreen, 2000, -2000, 6000, -4000);
        Label(dc, DevicePixels(dc, 20), DevicePixels(dc, 50), L"Page 1 of 3");
        ASSERT_GT(EndPage(dc), 0);

        // Page 2: tenths of a millimetre; an ellipse and a line 2 mm wide.
        ASSERT_GT(StartPage(dc), 0);
        SetMapMode(dc, MM_LOMETRIC);
        HBRUSH blue = CreateSolidBrush(kBlue);
        SelectObject(dc, blue);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, 300, -300, 900, -900);
        // The pen width is in logical units too: 20 tenths make 2 mm, so the line at 120 mm covers
        // 119 to 121 mm.
        HPEN red = CreatePen(PS_SOLID, 20, kRed);
        SelectObject(dc, red);
        MoveToEx(dc, 100, -1200, nullptr);
        LineTo(dc, 1900, -1200);
        // Stock objects take over first, since a pen or brush must not be deleted while selected.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
        DeleteObject(blue);
        Label(dc, DevicePixels(dc, 20), DevicePixels(dc, 140), L"Page 2 of 3");
        ASSERT_GT(EndPage(dc), 0);

        // Page 3: a window of 1000 x 1000 units over 80 x 40 mm from (100 mm, 150 mm).
        ASSERT_GT(StartPage(dc), 0);
        Label(dc, DevicePixels(dc, 20), DevicePixels(dc, 20), L"Page 3 of 3");
        SetMapMode(dc, MM_ANISOTROPIC);
        // Extents take effect only in a mode that allows them, so SetMapMode comes first. A unit
        // is 0.08 mm across and 0.04 mm down: the box to (500, 500) ends at 100 + 40 = 140 mm and
        // 150 + 20 = 170 mm.
        SetWindowExtEx(dc, 1000, 1000, nullptr);
        SetViewportExtEx(dc, DevicePixels(dc, 80), DevicePixels(dc, 40, LOGPIXELSY), nullptr);
        SetViewportOrgEx(dc, DevicePixels(dc, 100), DevicePixels(dc, 150, LOGPIXELSY), nullptr);
        FillBox(dc, kBlack, 0, 0, 500, 500);
        FillBox(dc, kMagenta, 500, 500, 1000, 1000);
        ASSERT_GT(EndPage(dc), 0);

        ASSERT_GT(EndDoc(dc), 0);
        ASSERT_TRUE(DeleteDC(dc));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static PrintFolder* folder;
    static std::filesystem::path file;
};

PrintFolder* PrintedPages::folder = nullptr;
std::filesystem::path PrintedPages::file;

TEST_F(PrintedPages, HasThreeA4Pages)
{
    ASSERT_EQ(PdfPageCount(file), 3);
    for (int page = 1; page <= 3; ++page) {
        const PdfSize size = PdfPageSize(file, page);
        EXPECT_NEAR(size.width, 210 / 25.4 * 72, 1) << "page " << page;
        EXPECT_NEAR(size.height, 297 / 25.4 * 72, 1) << "page " << page;
    }
}

TEST_F(PrintedPages, EachPageCarriesItsOwnTextAsText)
{
    for (int page = 1; page <= 3; ++page) {
        const std::string text = PdfText(file, page);
        for (int other = 1; other <= 3; ++other) {
            const std::string label = "Page " + std::to_string(other) + " of 3";
            // Compares both ways: a page must hold its own label and neither of the others.
            EXPECT_EQ(text.find(label) != std::string::npos, other == page)
                << "page " << page << " and \"" << label << "\" in: " << text;
        }
    }
}

TEST_F(PrintedPages, ShapesLieWhereTheirMappingModesPutThem)
{
    // White probes lie just outside an edge: (17, 30) is 3 mm left of the green box, and 117.5 mm
    // is 1.5 mm above the red line.
    const Ink inks[] = {
        // MM_HIMETRIC: a green box from (20, 20) to (60, 40) mm.
        {1, 40, 30, kGreen},
        {1, 17, 30, kWhite},
        {1, 63, 30, kWhite},
        {1, 40, 17, kWhite},
        {1, 40, 43, kWhite},
        // MM_LOMETRIC: a blue disc of radius 30 mm about (60, 60) mm, a red line 2 mm wide at 120 mm.
        {2, 60, 60, kBlue},
        {2, 87, 60, kBlue},
        {2, 60, 33, kBlue},
        {2, 93, 60, kWhite},
        {2, 60, 93, kWhite},
        {2, 100, 120, kRed},
        {2, 15, 120, kRed},
        {2, 100, 117.5, kWhite},
        {2, 100, 122.5, kWhite},
        {2, 5, 120, kWhite},
        // MM_ANISOTROPIC: black in the window's first quarter, magenta in its last.
        {3, 120, 160, kBlack},
        {3, 160, 180, kMagenta},
        {3, 160, 160, kWhite},
        {3, 120, 180, kWhite},
        {3, 97, 160, kWhite},
        {3, 183, 180, kWhite},
        {3, 120, 147, kWhite},
    };
    for (int page = 1; page <= 3; ++page) {
        const RenderedPage render(file, page, 100);
        // A failed render has no width and no pixels, so AtMm must not be reached with it.
        ASSERT_GT(render.Width(), 0);
        for (const Ink& ink : inks) {
            if (ink.page != page)
                continue;
            EXPECT_TRUE(Near(render.AtMm(ink.x, ink.y), ink.color))
                << "page " << page << " at " << ink.x << ", " << ink.y << " mm: " << std::hex
                << render.AtMm(ink.x, ink.y) << " instead of " << ink.color;
        }
    }
}

TEST_F(PrintedPages, EdgesFallOnTheirMillimetres)
{
    struct Edge
    {
        int page;
        double y;    // the row, mm
        double from; // where the scan starts, mm
        double edge; // where the colour first shows, mm
        COLORREF color;
    };
    const Edge edges[] = {
        {1, 30, 0, 20, kGreen},       {1, 30, 40, 60, kWhite},    {3, 160, 50, 100, kBlack},
        {3, 180, 100, 140, kMagenta}, {3, 180, 160, 180, kWhite},
    };
    for (const Edge& e : edges) {
        const RenderedPage render(file, e.page, 200);
        const int row = render.Pixel(e.y);
        int x = render.Pixel(e.from);
        // A colour that never shows stops the scan at the page width, and a failed render, whose
        // width is 0, stops it at once; either way x lies far from the edge and the check fails.
        while (x < render.Width() && !Near(render.At(x, row), e.color, 60))
            ++x;
        // At 200 dpi a pixel is 0.127 mm, so 0.3 mm allows about two pixels.
        EXPECT_NEAR(render.Mm(x), e.edge, 0.3) << "page " << e.page << " row " << e.y;
    }
}

} // namespace
