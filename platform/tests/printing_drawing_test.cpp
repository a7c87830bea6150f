// Drawing calls on a printer's page, read back from the rendered PDF: bitmaps blitted as pictures, the
// mask idiom of transparent bitmaps, clipping, world transforms, hatched brushes and turned text.

#include "printing_pdf.h"

#include <platform/gdiinterop.h>
#include <platform/wingdi.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A memory DC holding a bitmap of the given pixels, row by row.
class MemoryPicture
{
public:
    // The pixels must hold at least width times height colours, because they are indexed without a
    // check.
    MemoryPicture(int width, int height, const std::vector<COLORREF>& pixels)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        // A new memory DC has only a one-pixel monochrome bitmap, so the real one has to be
        // selected before any pixel is set. The old one is kept for the destructor.
        old = SelectObject(dc, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixel(dc, x, y, pixels[static_cast<size_t>(y * width + x)]);
    }
    ~MemoryPicture()
    {
        // The bitmap has to be out of the DC before it can be deleted, so the old one goes back in
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would hold the same handles, and the second destructor would delete them again.
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The corners are in whatever map mode the DC has. Callers pass negative y values with MM_LOMETRIC
// and device pixels with MM_TEXT.
void FillBox(HDC dc, COLORREF color, int left, int top, int right, int bottom)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Mix modes whose result on paper is what they give on a screen (the paper having no pixels to read,
// those that keep white and black both leave it alone).
struct Mix
{
    const char* name;
    int mode;
    COLORREF pen;
    COLORREF over; // over blue
};
// Black XORed or ORed and white ANDed leave the blue as it was. R2_NOTCOPYPEN draws the inverse of
// the pen, so black prints white. The rest ignore what lies below altogether.
const Mix kMixes[] = {
    {"copy", R2_COPYPEN, kRed, kRed},           {"nothing", R2_NOP, kRed, kBlue},
    {"black XORed", R2_XORPEN, kBlack, kBlue},  {"black ORed", R2_MERGEPEN, kBlack, kBlue},
    {"white ANDed", R2_MASKPEN, kWhite, kBlue}, {"black inverted", R2_NOTCOPYPEN, kBlack, kWhite},
    {"black", R2_BLACK, kRed, kBlack},          {"white", R2_WHITE, kRed, kWhite},
};

struct Ink
{
    const char* what;
    // Positions are millimetres from the top left corner of the page, whatever map mode the
    // drawing used.
    double x, y;
    COLORREF color;
};

// All drawing is done once, on a single page, before the first test runs. The tests only read the
// rendered page and the few results noted along the way, so their order does not matter, but a new
// drawing needs a spot of its own on the paper.
class PrintedDrawing : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new PrintFolder;
        file = folder->Path("drawing.pdf");
        HDC dc = PdfPrinter(file.wstring());
        ASSERT_TRUE(StartDocument(dc, L"Drawing"));
        outsidePixel = GetPixel(dc, 10, 10);
        SetMapMode(dc, MM_LOMETRIC);

        // A 2 x 2 picture stretched over 40 x 40 mm, and mirrored beside it.
        MemoryPicture quadrants(2, 2, {kRed, kGreen, kBlue, kYellow});
        // The height is negative because y grows upwards in this map mode. The picture covers 20
        // to 60 mm both ways, and each of its four pixels becomes a 20 mm square.
        StretchBlt(dc, 200, -200, 400, -400, quadrants.dc, 0, 0, 2, 2, SRCCOPY);
        // A negative width starts at the right edge, 120 mm, and runs left to 80 mm, so the red
        // pixel ends up at the top right.
        StretchBlt(dc, 1200, -200, -400, -400, quadrants.dc, 0, 0, 2, 2, SRCCOPY);
        copiedFromPrinter = BitBlt(quadrants.dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY);

        // A transparent picture over blue: its mask ANDed in, then its colours ORed.
        FillBox(dc, kBlue, 200, -800, 600, -1200);
        MemoryPicture mask(3, 3, {kWhite, kWhite, kWhite, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite});
        MemoryPicture picture(3, 3, {kBlack, kBlack, kBlack, kBlack, kRed, kBlack, kBlack, kBlack, kBlack});
        // White in the mask keeps the blue and black clears the middle, from 30 to 40 mm across
        // and 90 to 100 mm down. The OR then puts red on black. The other way round, red over blue
        // would give magenta and the mask would turn it black.
        StretchBlt(dc, 200, -800, 300, -300, mask.dc, 0, 0, 3, 3, SRCAND);
        StretchBlt(dc, 200, -800, 300, -300, picture.dc, 0, 0, 3, 3, SRCPAINT);

        // Clipped to a rectangle (logical) and, after, to an ellipse (device).
        SaveDC(dc);
        IntersectClipRect(dc, 800, -800, 1000, -1000);
        // The fill is larger than the clip on all sides, so green outside 80 to 100 mm would mean
        // that the clip was ignored. RestoreDC then removes the clip for what follows.
        FillBox(dc, kGreen, 700, -700, 1100, -1100);
        RestoreDC(dc, -1);
        const int mm = GetDeviceCaps(dc, LOGPIXELSX);
        // Here mm holds dots per inch, so the helper turns millimetres into device pixels and cuts
        // off the fraction. At 600 dots, px(40) is 944.
        auto px = [&](double millimetres) { return static_cast<int>(millimetres * mm / 25.4); };
        // Clip regions are in device pixels whatever the map mode, so px is used here while the
        // fill below stays in tenths of a millimetre.
        HRGN disc = CreateEllipticRgn(px(120), px(80), px(160), px(120));
        SelectClipRgn(dc, disc);
        FillBox(dc, kRed, 1100, -700, 1700, -1300);
        // A null region lifts the clipping. The DC works with a copy of the region, so the disc
        // can be deleted by its owner.
        SelectClipRgn(dc, nullptr);
        DeleteObject(disc);

        // Turned a quarter clockwise on the page by the world transform.
        SetMapMode(dc, MM_TEXT);
        // World transforms are accepted only in the advanced mode, and the mode can be set back
        // only once the transform is the identity again.
        SetGraphicsMode(dc, GM_ADVANCED);
        // A point x, y goes to 150 mm - y across and 150 mm + x down. The box of 40 by 10 mm
        // therefore lands from 140 to 150 mm across and from 150 to 190 mm down.
        const XFORM turn{0, 1, -1, 0, static_cast<FLOAT>(px(150)), static_cast<FLOAT>(px(150))};
        SetWorldTransform(dc, &turn);
        FillBox(dc, kBlack, 0, 0, px(40), px(10));
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        SetGraphicsMode(dc, GM_COMPATIBLE);

        // A red cross hatch with transparent gaps over yellow.
        FillBox(dc, kYellow, px(20), px(150), px(60), px(190));
        HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
        // With an opaque background the gaps of the hatch would be filled with the background
        // colour and the yellow would be lost.
        SetBkMode(dc, TRANSPARENT);
        RECT hatched{px(20), px(150), px(60), px(190)};
        FillRect(dc, &hatched, hatch);
        DeleteObject(hatch);

        // Text turned a quarter counter-clockwise.
        LOGFONT lf{};
        // A negative height asks for the size of the characters without the internal leading. The
        // escapement is in tenths of a degree, so 900 is a quarter turn.
        lf.lfHeight = -px(5);
        lf.lfEscapement = 900;
        wcscpy(lf.lfFaceName, L"Arial");
        HFONT font = CreateFontIndirect(&lf);
        SelectObject(dc, font);
        TextOut(dc, px(100), px(250), L"Turned text", 11);
        // Selecting a stock font frees the made one from the DC, so that it can be deleted.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);

        // Mix modes over blue boxes, each crossed by a line 4 mm wide.
        for (size_t i = 0; i < std::size(kMixes); ++i) {
            // The boxes are 18 mm wide and start 22 mm apart, which leaves gaps of 4 mm. The sixth
            // one ends at 148 mm, well within the paper.
            const int left = px(20 + 22.0 * i);
            FillBox(dc, kBlue, left, px(260), left + px(18), px(280));
            HPEN pen = CreatePen(PS_SOLID, px(4), kMixes[i].pen);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            const int oldMix = SetROP2(dc, kMixes[i].mode);
            // The line runs from 3 to 15 mm inside the box and covers about 268 to 272 mm down, so
            // the blue above it stays visible for comparison.
            MoveToEx(dc, left + px(3), px(270), nullptr);
            LineTo(dc, left + px(15), px(270));
            SetROP2(dc, oldMix);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }

        void* painter = platform::BeginNativePaint(dc);
        nativeInPage = painter != nullptr;
        // A painter that was handed out has to be given back before the page goes on. The attempt
        // between pages below expects none, so it has nothing to return.
        if (painter)
            platform::EndNativePaint(dc, painter);
        ASSERT_GT(EndPage(dc), 0);
        nativeBetweenPages = platform::BeginNativePaint(dc) != nullptr;
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        // The file is complete only after EndDoc, so it is rendered here at the end and shared by
        // the tests.
        render = new RenderedPage(file, 1, 100);
    }
    static void TearDownTestSuite()
    {
        delete render;
        delete folder;
    }

    static void Check(const std::vector<Ink>& inks)
    {
        // A failure prints the place and both colours in hexadecimal, where a COLORREF reads blue,
        // green, red from left to right.
        for (const Ink& ink : inks)
            EXPECT_TRUE(Near(render->AtMm(ink.x, ink.y), ink.color))
                << ink.what << " at " << ink.x << ", " << ink.y << " mm: " << std::hex
                << render->AtMm(ink.x, ink.y) << " instead of " << ink.color;
    }

    static PrintFolder* folder;
    static std::filesystem::path file;
    static RenderedPage* render;
    static COLORREF outsidePixel;
    static BOOL copiedFromPrinter;
    static bool nativeInPage, nativeBetweenPages;
};

PrintFolder* PrintedDrawing::folder = nullptr;
std::filesystem::path PrintedDrawing::file;
RenderedPage* PrintedDrawing::render = nullptr;
// These four start with the opposite of what the tests expect, so a set-up that stops early cannot
// pass for a good result.
COLORREF PrintedDrawing::outsidePixel = 0;
BOOL PrintedDrawing::copiedFromPrinter = TRUE;
bool PrintedDrawing::nativeInPage = false;
bool PrintedDrawing::nativeBetweenPages = true;

TEST_F(PrintedDrawing, BitmapsArePicturesStretchedAndMirrored)
{
    Check({
        {"top left", 30, 30, kRed},
        {"top right", 50, 30, kGreen},
        {"bottom left", 30, 50, kBlue},
        {"bottom right", 50, 50, kYellow},
        {"mirrored top left", 90, 30, kGreen},
        {"mirrored top right", 110, 30, kRed},
        {"mirrored bottom right", 110, 50, kBlue},
        {"beside", 65, 30, kWhite},
    });
}

TEST_F(PrintedDrawing, AMaskAndItsPicturePrintAsTheyShow)
{
    // The picture's cells are 10 mm wide. The points 22, 82 and 48, 108 lie in its first and last
    // cell, and 35, 95 in the middle one.
    Check({
        {"the picture's middle", 35, 95, kRed},
        {"the picture's border keeps the blue", 22, 82, kBlue},
        {"the picture's border keeps the blue", 48, 108, kBlue},
        {"blue beyond the picture", 55, 115, kBlue},
    });
}

TEST_F(PrintedDrawing, ClippingKeepsToTheRectangleAndTheRegion)
{
    // The disc has its centre at 140, 100 and a radius of 20 mm. The point 122, 82 is about 25 mm
    // away, outside the disc but inside its bounding square, so clipping to the bounds alone would
    // be noticed.
    Check({
        {"inside the clip rectangle", 90, 90, kGreen},
        {"outside it", 75, 90, kWhite},
        {"outside it", 90, 105, kWhite},
        {"inside the disc", 140, 100, kRed},
        {"the disc's bounds but not the disc", 122, 82, kWhite},
        {"beside the disc", 165, 100, kWhite},
    });
}

TEST_F(PrintedDrawing, TheWorldTransformTurnsShapes)
{
    // Moved but not turned, the box would cover 150 to 190 mm across and 150 to 160 mm down. The
    // second point lies there and must be white.
    Check({
        {"turned down the page", 145, 170, kBlack},
        {"where it lay before turning", 170, 155, kWhite},
    });
}

TEST_F(PrintedDrawing, HatchesLeaveTheirGapsAlone)
{
    // The page is rendered again more finely, because hatch lines are thin and would blend with
    // their gaps at the shared resolution.
    const RenderedPage fine(file, 1, 300);
    int red = 0, yellow = 0, other = 0;
    // The scan stays 2 mm inside the hatched square, so its outer edges do not add blended pixels
    // to the count.
    for (int y = fine.Pixel(152); y < fine.Pixel(188); ++y)
        for (int x = fine.Pixel(22); x < fine.Pixel(58); ++x) {
            const COLORREF c = fine.At(x, y);
            if (Near(c, kRed, 60))
                ++red;
            else if (Near(c, kYellow, 60))
                ++yellow;
            else
                ++other;
        }
    EXPECT_GT(red, 0);
    // If the gaps had been filled, or the fill had come out solid red, yellow could not outnumber
    // red.
    EXPECT_GT(yellow, red) << "the gaps are wider than the lines";
    EXPECT_LT(other, yellow) << "edges blend, nothing else shows";
}

TEST_F(PrintedDrawing, MixModesThatNeedNoPixelsPrintAsTheyShow)
{
    for (size_t i = 0; i < std::size(kMixes); ++i) {
        // This has to match the spacing in the set-up. The line is read at its middle, 9 mm into
        // the box, and the box at 263 mm, which is above the line.
        const double left = 20 + 22.0 * i;
        Check({{kMixes[i].name, left + 9, 270, kMixes[i].over},
               {"the box beside the line", left + 9, 263, kBlue}});
    }
}

TEST_F(PrintedDrawing, TurnedTextStaysText)
{
    // The words can be found only if the turned text was written as characters and not as shapes
    // or a picture.
    EXPECT_NE(PdfText(file, 1).find("Turned text"), std::string::npos);
}

TEST_F(PrintedDrawing, PaperHasNoPixelsToRead)
{
    // Both results were taken while the page was open, since the DC is gone by the time this test
    // runs.
    EXPECT_EQ(outsidePixel, CLR_INVALID);
    EXPECT_FALSE(copiedFromPrinter);
}

TEST_F(PrintedDrawing, DirectPaintingWorksWithinAPage)
{
    EXPECT_TRUE(nativeInPage);
    EXPECT_FALSE(nativeBetweenPages);
}

} // namespace
