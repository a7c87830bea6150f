// Papers and what a printer tells about itself: device capabilities per paper and orientation, the PDF
// pages they give, the papers a printer offers, and sizes between HIMETRIC and a printer's units.

#include "printing_pdf.h"

#include <platform/olepicture.h>
#include <platform/system.h>
#include <platform/wingdi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the PDF printer's papers from several sides: what a DC reports for a requested DEVMODE,
// what page size the written PDF has, which papers are listed, and how sizes and fonts scale. One
// table pairs each request with the millimetres and resolution expected of it, and feeds both the
// capability test and the media box test. Only the latter prints a file; the others just query.
struct Paper
{
    const char* name;
    DEVMODE mode;
    double width, height; // mm, as the page lies
    // What the DC must report, not a request: 600 is expected unless the mode itself asks for
    // another.
    int dpi;
};

// Width and length are tenths of a millimetre, so 1000 by 1500 is 100 x 150 mm. The flags in
// dmFields name the members that count; DM_PAPERSIZE stays out, leaving the size to the two
// lengths alone.
DEVMODE CustomMode(short width, short length)
{
    DEVMODE mode{};
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode.dmPaperWidth = width;
    mode.dmPaperLength = length;
    return mode;
}

// Changes its own copy and adds its flag with |=, so the paper the mode already asks for stays in
// force. A positive dmPrintQuality is a resolution in dpi.
DEVMODE WithQuality(DEVMODE mode, short dpi)
{
    mode.dmFields |= DM_PRINTQUALITY;
    mode.dmPrintQuality = dpi;
    return mode;
}

const Paper kPapers[] = {
    {"A4", PaperMode(DMPAPER_A4), 210, 297, 600},
    {"Letter", PaperMode(DMPAPER_LETTER), 215.9, 279.4, 600},
    {"A5", PaperMode(DMPAPER_A5), 148, 210, 600},
    {"A4 landscape", PaperMode(DMPAPER_A4, DMORIENT_LANDSCAPE), 297, 210, 600},
    {"Legal landscape", PaperMode(DMPAPER_LEGAL, DMORIENT_LANDSCAPE), 355.6, 215.9, 600},
    {"100 x 150 mm of its own", CustomMode(1000, 1500), 100, 150, 600},
    {"A4 at 300 dpi", WithQuality(PaperMode(DMPAPER_A4), 300), 210, 297, 300},
};

TEST(PrinterPaper, CapabilitiesFollowThePaperAndOrientation)
{
    for (const Paper& paper : kPapers) {
        HDC dc = CreateIC(nullptr, L"PDF", nullptr, &paper.mode);
        ASSERT_NE(dc, nullptr) << paper.name;
        const double perMm = paper.dpi / 25.4;
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER) << paper.name;
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), paper.dpi) << paper.name;
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), paper.dpi) << paper.name;
        // Within a point of the paper: the print system keeps page sizes in whole points.
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALWIDTH), paper.width * perMm, perMm / 2.8) << paper.name;
        // At 600 dpi a millimetre is 23.6 pixels and the allowance 8.4, just over the 8.3 pixels
        // of a point.
        EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALHEIGHT), paper.height * perMm, perMm / 2.8) << paper.name;
        // Whole millimetres of a page kept in whole points.
        EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), paper.width, 0.7) << paper.name;
        // Rounding to whole millimetres can cost 0.5 mm and rounding to whole points 0.18 mm,
        // together just under 0.7.
        EXPECT_NEAR(GetDeviceCaps(dc, VERTSIZE), paper.height, 0.7) << paper.name;
        // The PDF printer prints on the whole sheet.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, PHYSICALWIDTH)) << paper.name;
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, PHYSICALHEIGHT)) << paper.name;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0) << paper.name;
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 0) << paper.name;
        const int raster = GetDeviceCaps(dc, RASTERCAPS);
        EXPECT_TRUE((raster & RC_BITBLT) && (raster & RC_STRETCHDIB)) << paper.name;
        DeleteDC(dc);
    }
}

TEST(PrinterPaper, PdfPagesHaveThePapersMediaBox)
{
    for (const Paper& paper : kPapers) {
        // A new folder for each paper, so a size can't come from the file of the paper before.
        PrintFolder folder;
        const auto file = folder.Path("paper.pdf");
        HDC dc = PdfPrinter(file.wstring(), &paper.mode);
        ASSERT_TRUE(StartDocument(dc)) << paper.name;
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        const PdfSize size = PdfPageSize(file, 1);
        EXPECT_NEAR(size.width, paper.width / 25.4 * 72, 1) << paper.name;
        EXPECT_NEAR(size.height, paper.height / 25.4 * 72, 1) << paper.name;
    }
}

TEST(PrinterPaper, UnknownPrintersAndTheScreenAreNoPrinters)
{
    // Cleared so that the code read below comes from this CreateDC and not from an earlier call.
    SetLastError(0);
    EXPECT_EQ(CreateDC(nullptr, L"No Such Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(CreateIC(L"DISPLAY", nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(DeviceCapabilities(L"No Such Printer", nullptr, DC_PAPERS, nullptr, nullptr), -1);
    // The PDF printer is found whatever the case of its name.
    HDC dc = CreateIC(nullptr, L"pdf", nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
}

TEST(PrinterPaper, ThePdfPrinterOffersTheStandardPapers)
{
    const int count = DeviceCapabilities(L"PDF", nullptr, DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(count, 0);
    // The three lists are matched by index further down, so they must be equally long.
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_PAPERSIZE, nullptr, nullptr), count);
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_PAPERNAMES, nullptr, nullptr), count);
    std::vector<WORD> ids(count);
    std::vector<POINT> sizes(count);
    // Each name takes a fixed slot of 64 characters, so name i starts at i * 64.
    std::vector<wchar_t> names(count * 64);
    // The output parameter is typed as text for every query, but DC_PAPERS fills it with WORDs and
    // DC_PAPERSIZE with POINTs, hence the casts.
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()), nullptr),
              count);
    EXPECT_EQ(
        DeviceCapabilities(L"PDF", nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), nullptr),
        count);
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_PAPERNAMES, names.data(), nullptr), count);

    struct Expected
    {
        WORD id;
        LONG width, length; // tenths of a millimetre
        const wchar_t* name;
    };
    const Expected expected[] = {
        {DMPAPER_A4, 2100, 2970, L"A4"},       {DMPAPER_LETTER, 2159, 2794, L"Letter"},
        {DMPAPER_A5, 1480, 2100, L"A5"},       {DMPAPER_A3, 2970, 4200, L"A3"},
        {DMPAPER_LEGAL, 2159, 3556, L"Legal"},
    };
    for (const Expected& e : expected) {
        const auto at = std::find(ids.begin(), ids.end(), e.id);
        ASSERT_NE(at, ids.end()) << "paper " << e.id;
        const size_t i = static_cast<size_t>(at - ids.begin());
        EXPECT_EQ(sizes[i].x, e.width) << "paper " << e.id;
        EXPECT_EQ(sizes[i].y, e.length) << "paper " << e.id;
        EXPECT_EQ(std::wstring(&names[i * 64]), e.name);
    }
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DMPAPER_A4), 1);
    // The angle in degrees between portrait and landscape.
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_ORIENTATION, nullptr, nullptr), 90);
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_SIZE, nullptr, nullptr),
              static_cast<int>(sizeof(DEVMODE)));
    EXPECT_EQ(DeviceCapabilities(L"PDF", nullptr, DC_FIELDS, nullptr, nullptr) &
                  (DM_ORIENTATION | DM_PAPERSIZE),
              DM_ORIENTATION | DM_PAPERSIZE);
}

TEST(PrinterPaper, EveryOfferedPaperPrintsAtItsSize)
{
    const int count = DeviceCapabilities(L"PDF", nullptr, DC_PAPERS, nullptr, nullptr);
    std::vector<WORD> ids(count);
    std::vector<POINT> sizes(count);
    DeviceCapabilities(L"PDF", nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()), nullptr);
    DeviceCapabilities(L"PDF", nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), nullptr);
    for (int i = 0; i < count; ++i) {
        // Whole millimetres of a page kept in whole points.
        const DEVMODE mode = PaperMode(static_cast<short>(ids[i]));
        HDC dc = CreateIC(nullptr, L"PDF", nullptr, &mode);
        EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), sizes[i].x / 10.0, 0.7) << "paper " << ids[i];
        EXPECT_NEAR(GetDeviceCaps(dc, VERTSIZE), sizes[i].y / 10.0, 0.7) << "paper " << ids[i];
        DeleteDC(dc);
    }
}

// HIMETRIC is hundredths of a millimetre, so 2540 is an inch. Each case converts to logical units
// and back in the same SIZE.
TEST(PrinterPaper, HimetricSizesFollowResolutionAndMapping)
{
    struct Case
    {
        const char* name;
        int mapMode;
        SIZE window, viewport; // MM_ANISOTROPIC only
        SIZE himetric;
        SIZE logical;
    };
    // The last case goes by pixels: 2540 is 600 pixels, and 2000 units over 1000 pixels double
    // that to 1200. The height of -254 becomes -120 although the window's y extent is negative:
    // extents scale a size but don't flip its sign.
    const Case cases[] = {
        {"device pixels at 600 dpi", MM_TEXT, {}, {}, {2540, 5080}, {600, 1200}},
        {"tenths of a millimetre", MM_LOMETRIC, {}, {}, {2540, 1000}, {254, 100}},
        {"hundredths of a millimetre", MM_HIMETRIC, {}, {}, {1234, 5678}, {1234, 5678}},
        {"thousandths of an inch", MM_HIENGLISH, {}, {}, {2540, 254}, {1000, 100}},
        {"two units a pixel, signs kept",
         MM_ANISOTROPIC,
         {2000, -2000},
         {1000, 1000},
         {2540, -254},
         {1200, -120}},
    };
    HDC dc = CreateIC(nullptr, L"PDF", nullptr, nullptr);
    // The expected pixel counts hold at 600 dpi only, so another default resolution ends the test
    // here.
    ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    for (const Case& c : cases) {
        SetMapMode(dc, c.mapMode);
        if (c.mapMode == MM_ANISOTROPIC) {
            SetWindowExtEx(dc, c.window.cx, c.window.cy, nullptr);
            SetViewportExtEx(dc, c.viewport.cx, c.viewport.cy, nullptr);
        }
        SIZE size = c.himetric;
        ASSERT_TRUE(HIMETRICtoLP(dc, &size));
        EXPECT_EQ(size.cx, c.logical.cx) << c.name;
        EXPECT_EQ(size.cy, c.logical.cy) << c.name;
        ASSERT_TRUE(LPtoHIMETRIC(dc, &size));
        // A pixel at 600 dpi is about 4.2 HIMETRIC units, so rounding to whole pixels can shift a
        // value by 2.1.
        EXPECT_NEAR(size.cx, c.himetric.cx, 3) << c.name;
        EXPECT_NEAR(size.cy, c.himetric.cy, 3) << c.name;
    }
    // The last case's doubled window is still set, yet 2540 must give 600 and not 1200: the DP
    // calls ignore the mapping.
    SIZE device{2540, 1270};
    EXPECT_TRUE(HIMETRICtoDP(dc, &device));
    EXPECT_EQ(device.cx, 600);
    EXPECT_EQ(device.cy, 300);
    EXPECT_TRUE(DPtoHIMETRIC(dc, &device));
    EXPECT_EQ(device.cx, 2540);
    EXPECT_EQ(device.cy, 1270);
    DeleteDC(dc);

    // A screen DC counts at the screen's resolution.
    HDC memory = CreateCompatibleDC(nullptr);
    // 2540 is one inch, so the result must be the pixels per inch.
    SIZE screen{2540, 2540};
    EXPECT_TRUE(HIMETRICtoLP(memory, &screen));
    EXPECT_EQ(screen.cx, GetDeviceCaps(memory, LOGPIXELSX));
    DeleteDC(memory);
    SIZE none{1, 1};
    EXPECT_FALSE(HIMETRICtoLP(nullptr, &none));
}

// A DC with no font chosen must give text of about the same physical size on paper as on screen,
// whereas a font made from a LOGFONT height keeps its number of units on both.
TEST(PrinterPaper, StockFontsKeepTheirSizeOnPaperAndMadeFontsTheirLogicalHeight)
{
    HDC printer = CreateIC(nullptr, L"PDF", nullptr, nullptr);
    HDC screen = CreateCompatibleDC(nullptr);
    const double ratio = double(GetDeviceCaps(printer, LOGPIXELSY)) / GetDeviceCaps(screen, LOGPIXELSY);
    TEXTMETRIC onPaper{}, onScreen{};
    GetTextMetrics(printer, &onPaper);
    GetTextMetrics(screen, &onScreen);
    // Heights are whole pixels, so scaling up the screen's rounded value needs some slack, here
    // 5%.
    EXPECT_NEAR(onPaper.tmHeight, onScreen.tmHeight * ratio, onScreen.tmHeight * ratio * 0.05);

    LOGFONT lf{};
    // Negative means character height without internal leading, which is why tmHeight less
    // tmInternalLeading comes back as 100. Both DCs map a unit to a pixel by default, so
    // resolution plays no part.
    lf.lfHeight = -100;
    wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldPrinter = SelectObject(printer, font);
    HGDIOBJ oldScreen = SelectObject(screen, font);
    GetTextMetrics(printer, &onPaper);
    GetTextMetrics(screen, &onScreen);
    EXPECT_EQ(onPaper.tmHeight, onScreen.tmHeight);
    EXPECT_EQ(onPaper.tmHeight - onPaper.tmInternalLeading, 100);
    // The font is selected into two DCs and must leave both before it is deleted.
    SelectObject(printer, oldPrinter);
    SelectObject(screen, oldScreen);
    DeleteObject(font);
    DeleteDC(printer);
    DeleteDC(screen);
}

} // namespace
