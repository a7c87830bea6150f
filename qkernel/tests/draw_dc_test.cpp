// The draw engine painting through device contexts: the DC's mapping and clip are where the engine
// starts, the DC is as before once the engine is gone, and window DCs show what the engine drew.

#include "support/PrintingPdf.h"

#include <qkernel/CQdeFont.h>
#include <qkernel/QdeGlyphRun.h>
#include <qkernel/QdeStartup.h>

#include <platform/gdidc.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gdiregion.h>
#include <platform/messages.h>
#include <platform/paint.h>
#include <platform/printing.h>
#include <platform/window.h>
#include <platform/windowtesting.h>
#include <platform/wingdi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Fills rectangles through an engine created on a device context and compares the resulting pixels
// with hand-computed device rectangles. The bitmap tests set the DC's mapping and clip first,
// create the engine, draw, delete or end it, and only then read the canvas memory as rows of
// letters. Colours are compared exactly, so the rectangles are chosen to land on whole device
// pixels. The window test instead routes WM_PAINT through a shared handler, which it must set
// before pumping messages and clear before its locals go away. The last test prints glyphs to a
// file and inspects that with command line tools.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// A memory DC over a DIB section whose pixels are read back from the memory.
class DibCanvas
{
public:
    // 32 bits per pixel, or 8 with the palette white, red, blue, green, then black.
    DibCanvas(int width, int height, bool topDown = true, int bpp = 32)
        : m_width(width), m_height(height), m_topDown(topDown), m_bpp(bpp)
    {
        // The buffer holds the header plus a full 256-entry colour table, and the vector zeroes
        // it. Palette entries 4 to 255 therefore stay black without being written.
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
        bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi->bmiHeader.biWidth = width;
        // A negative height asks for top-down rows and a positive one for bottom-up rows. At() has
        // to undo the same choice when it reads the memory.
        bmi->bmiHeader.biHeight = topDown ? -height : height;
        bmi->bmiHeader.biPlanes = 1;
        bmi->bmiHeader.biBitCount = static_cast<WORD>(bpp);
        bmi->bmiHeader.biCompression = BI_RGB;
        if (bpp == 8) {
            bmi->bmiHeader.biClrUsed = 256;
            const COLORREF palette[] = {kWhite, kRed, kBlue, kGreen};
            for (int i = 0; i < 4; ++i)
                bmi->bmiColors[i] =
                    RGBQUAD{GetBValue(palette[i]), GetGValue(palette[i]), GetRValue(palette[i]), 0};
        }
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        m_bitmap = CreateDIBSection(dc, bmi, DIB_RGB_COLORS, &memory, nullptr, 0);
        m_bits = static_cast<BYTE*>(memory);
        // The previous bitmap is kept because the destructor must select it back before it can
        // delete this one.
        m_old = SelectObject(dc, m_bitmap);
        RECT all{0, 0, width, height};
        HBRUSH white = CreateSolidBrush(kWhite);
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    ~DibCanvas()
    {
        // The order matters: GDI does not delete a bitmap properly while it is selected into a DC,
        // so the old object goes back in first and the DC goes last.
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    // The canvas owns its DC and bitmap. A copy would release the same handles a second time.
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    bool Valid() const { return dc && m_bitmap && m_bits; }

    // The pixel at (x, y), row 0 at the top, from the memory.
    COLORREF At(int x, int y) const
    {
        // DIB rows are padded to a multiple of four bytes. A width of 5 at 8 bits gives 5 + 3 = 8,
        // and clearing the low two bits leaves 8; a width of 24 stays 24.
        const int stride = (m_width * m_bpp / 8 + 3) & ~3;
        // In a bottom-up bitmap the first row in memory is the lowest one, so with height 64 the
        // top row y = 0 is found at row 63.
        const BYTE* row = m_bits + static_cast<size_t>(m_topDown ? y : m_height - 1 - y) * stride;
        if (m_bpp == 8) {
            const COLORREF palette[] = {kWhite, kRed, kBlue, kGreen};
            // An index beyond the four named colours reads as black, which Picture() shows as '?',
            // so a wrong palette match is visible in a failure.
            return row[x] < 4 ? palette[row[x]] : RGB(0, 0, 0);
        }
        const BYTE* p = row + x * 4;
        // A 32-bit DIB stores blue, green, red and an unused byte in that order, hence the
        // reversed indices.
        return RGB(p[2], p[1], p[0]);
    }

    // The area as letters: 'R' red, 'B' blue, 'G' green, '.' white, '?' anything else.
    std::string Picture() const
    {
        std::ostringstream out;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const COLORREF c = At(x, y);
                // The comparison is exact. A blended edge pixel becomes '?' and makes the picture
                // differ from Expected(), which writes only the given letter and '.'.
                out << (c == kRed ? 'R' : c == kBlue ? 'B' : c == kGreen ? 'G' : c == kWhite ? '.' : '?');
            }
            out << '\n';
        }
        return out.str();
    }

    HDC dc = nullptr;

private:
    int m_width, m_height;
    bool m_topDown;
    int m_bpp;
    HBITMAP m_bitmap = nullptr;
    BYTE* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The picture a canvas of that size shows with exactly `areas` (device rectangles) in `letter`.
std::string Expected(int width, int height, const std::vector<RECT>& areas, char letter = 'R')
{
    // Rows are built in the same order and with the same line ends as Picture(), so the two
    // strings compare directly. Right and bottom edges are exclusive: {5, 6, 15, 14} covers
    // columns 5 to 14 and rows 6 to 13. Overlapping areas simply merge.
    std::string rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool in = false;
            for (const RECT& r : areas)
                in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            rows += in ? letter : '.';
        }
        rows += '\n';
    }
    return rows;
}

// Takes a width and height, whereas GdiFill takes right and bottom edges. The rectangle 2..18 by
// 2..26 is thus (2, 2, 16, 24) here and {2, 2, 18, 26} there.
void EngineFill(CQfmDrawEngine* qde, double x, double y, double w, double h, COLORREF color)
{
    const BrushQde brush{color, QDE_BS_SOLID};
    qde->FillRect(x, y, w, h, &brush);
}

void GdiFill(HDC dc, RECT r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The arguments follow the GDI layout, in which x' = m11 * x + m21 * y + dx and y' = m12 * x + m22
// * y + dy.
XFORM Xform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    return XFORM{m11, m12, m21, m22, dx, dy};
}

// Starts the library before a test body and shuts it down afterwards, so engines and fonts have to
// be gone by the end of the body. A failed start is a fatal failure and skips the body.
class DrawDc : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartUpQDE(2)); }
    void TearDown() override { ShutDownQDE(); }
};

// One row of the mapping table. setUp changes the DC before the engine exists, engine changes the
// engine's own transform after creation, and device is worked out by hand from the two.
struct MappingCase
{
    const char* name;
    std::function<void(HDC)> setUp;
    std::function<void(CQfmDrawEngine*)> engine; // the engine's own transform, if any
    RECT logical;                                // filled, left, top, right, bottom
    RECT device;                                 // where it lands
};

TEST_F(DrawDc, FillLandsWhereTheMappingOfTheDcSays)
{
    const auto none = [](CQfmDrawEngine*) {};
    const std::vector<MappingCase> cases = {
        {"MM_TEXT", [](HDC) {}, none, {5, 6, 15, 14}, {5, 6, 15, 14}},
        {"MM_TEXT with a viewport origin",
         [](HDC dc) { SetViewportOrgEx(dc, 10, 20, nullptr); },
         none,
         {0, 0, 10, 10},
         {10, 20, 20, 30}},
        {"MM_TEXT with window and viewport origins",
         [](HDC dc) {
             // The window origin is subtracted and the viewport origin added: x = 0 + 4 + 10 = 14
             // and y = 0 + 2 + 0 = 2, so the 6 by 6 square ends at (20, 8).
             SetWindowOrgEx(dc, -4, -2, nullptr);
             SetViewportOrgEx(dc, 10, 0, nullptr);
         },
         none,
         {0, 0, 6, 6},
         {14, 2, 20, 8}},
        {"MM_ANISOTROPIC with extents and origins",
         [](HDC dc) {
             // The mode has to come first, since extents are ignored in MM_TEXT. The scale is
             // 200/100 = 2 across and 50/100 = 0.5 down: x runs from (10 - 10) * 2 + 4 = 4 to 24,
             // y from 20 * 0.5 + 4 = 14 to 24.
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 100, 100, nullptr);
             SetViewportExtEx(dc, 200, 50, nullptr);
             SetWindowOrgEx(dc, 10, 0, nullptr);
             SetViewportOrgEx(dc, 4, 4, nullptr);
         },
         none,
         {10, 20, 20, 40},
         {4, 14, 24, 24}},
        {"MM_ANISOTROPIC with y growing upwards",
         [](HDC dc) {
             // Here device y = 60 - y, so logical 10 lands on 50 and 30 on 30. Top and bottom
             // change places, and the engine must still fill the area between them.
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, 1, -1, nullptr);
             SetViewportOrgEx(dc, 0, 60, nullptr);
         },
         none,
         {5, 10, 15, 30},
         {5, 30, 15, 50}},
        {"world transform acting before the viewport origin",
         [](HDC dc) {
             // SetWorldTransform fails unless the DC is in GM_ADVANCED. The world scale turns 0..5
             // into 0..10 and the origin then moves it to 10..20; the reverse order would give
             // 20..30.
             SetGraphicsMode(dc, GM_ADVANCED);
             const XFORM scale = Xform(2, 0, 0, 2, 0, 0);
             SetWorldTransform(dc, &scale);
             SetViewportOrgEx(dc, 10, 0, nullptr);
         },
         none,
         {0, 0, 5, 5},
         {10, 0, 20, 10}},
        {"world translation under an anisotropic scale",
         [](HDC dc) {
             // The world move happens in logical units and is scaled afterwards: x = (0 + 3) * 2 =
             // 6 to (5 + 3) * 2 = 16, and y = 7 * 2 = 14 to 12 * 2 = 24.
             SetGraphicsMode(dc, GM_ADVANCED);
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, 2, 2, nullptr);
             const XFORM move = Xform(1, 0, 0, 1, 3, 7);
             SetWorldTransform(dc, &move);
         },
         none,
         {0, 0, 5, 5},
         {6, 14, 16, 24}},
        {"world quarter turn",
         [](HDC dc) {
             // This matrix gives x' = 40 - y and y' = x, so corner (0, 0) goes to (40, 0) and (10,
             // 5) to (35, 10). The 10 by 5 rectangle comes out 5 wide and 10 high.
             SetGraphicsMode(dc, GM_ADVANCED);
             const XFORM turn = Xform(0, 1, -1, 0, 40, 0);
             SetWorldTransform(dc, &turn);
         },
         none,
         {0, 0, 10, 5},
         {35, 0, 40, 10}},
        {"engine transform acting before the DC's",
         [](HDC dc) { SetViewportOrgEx(dc, 10, 0, nullptr); },
         [](CQfmDrawEngine* qde) {
             // The call made last acts first on the coordinates: 5 is scaled to 10, then moved by
             // 4 to 14 in y, and finally the DC's origin adds 10 in x.
             qde->Translate(0, 4);
             qde->Scale(2, 2);
         },
         {0, 0, 5, 5},
         {10, 4, 20, 14}},
    };
    // Both row orders must give the same picture, because At() already hides the storage order
    // from the comparison.
    for (bool topDown : {true, false}) {
        for (const MappingCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
            DibCanvas canvas(48, 64, topDown);
            ASSERT_TRUE(canvas.Valid());
            c.setUp(canvas.dc);
            CQfmDrawEngine* qde = CreateQDE(canvas.dc);
            ASSERT_NE(qde, nullptr);
            c.engine(qde);
            const RECT& l = c.logical;
            EngineFill(qde, l.left, l.top, l.right - l.left, l.bottom - l.top, kRed);
            // The engine is deleted before the picture is read, so its drawing has ended by then.
            DeleteQDE(qde);
            EXPECT_EQ(canvas.Picture(), Expected(48, 64, {c.device}));
        }
    }
}

TEST_F(DrawDc, EngineAndGdiAgreeOnTheDcsMapping)
{
    // The DC's own FillRect of the same logical rectangle covers the same pixels.
    DibCanvas byEngine(48, 48), byGdi(48, 48);
    for (DibCanvas* canvas : {&byEngine, &byGdi}) {
        SetGraphicsMode(canvas->dc, GM_ADVANCED);
        SetMapMode(canvas->dc, MM_ANISOTROPIC);
        SetWindowExtEx(canvas->dc, 4, 4, nullptr);
        SetViewportExtEx(canvas->dc, 6, 2, nullptr);
        SetWindowOrgEx(canvas->dc, -2, -6, nullptr);
        SetViewportOrgEx(canvas->dc, 1, 3, nullptr);
        const XFORM world = Xform(1, 0, 0, 1, 4, 8);
        SetWorldTransform(canvas->dc, &world);
    }
    CQfmDrawEngine* qde = CreateQDE(byEngine.dc);
    ASSERT_NE(qde, nullptr);
    EngineFill(qde, 2, 2, 16, 24, kRed);
    DeleteQDE(qde);
    GdiFill(byGdi.dc, {2, 2, 18, 26}, kRed);
    EXPECT_EQ(byEngine.Picture(), byGdi.Picture());
    // Two blank canvases would also be equal, so this makes sure that something was painted.
    EXPECT_NE(byEngine.Picture().find('R'), std::string::npos);
}

TEST_F(DrawDc, ClipRegionOfTheDcLimitsTheEngine)
{
    struct ClipCase
    {
        const char* name;
        std::function<void(CQfmDrawEngine*)> engineClip;
        std::vector<RECT> painted; // device
    };
    const std::vector<ClipCase> cases = {
        {"the DC's region alone", [](CQfmDrawEngine*) {}, {{0, 0, 20, 20}, {30, 30, 50, 50}}},
        {"narrowed by the engine's clip (logical, through the viewport origin)",
         [](CQfmDrawEngine* qde) {
             // Logical 10..40 becomes device 15..45 through the origin at 5. Intersected with the
             // two squares of the region, that leaves 15..20 of the first and 30..45 of the
             // second.
             qde->ClipRect(RectQde{10, 10, 40, 40});
         },
         {{15, 15, 20, 20}, {30, 30, 45, 45}}},
        {"narrowed by the engine's device clip",
         [](CQfmDrawEngine* qde) {
             // The scale must not reach the device clip, but the DC's origin does: 0..35 by 0..10
             // becomes 5..40 by 5..15. Only the first square meets it, in 5..20 by 5..15, as the
             // second one starts at row 30.
             qde->Scale(3, 3);
             qde->ClipDeviceRect(RectQde{0, 0, 35, 10});
         },
         {{5, 5, 20, 15}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(56, 56);
        // The region is in device coordinates and does not move with the viewport origin.
        SetViewportOrgEx(canvas.dc, 5, 5, nullptr);
        HRGN region = CreateRectRgn(0, 0, 20, 20);
        HRGN second = CreateRectRgn(30, 30, 50, 50);
        CombineRgn(region, region, second, RGN_OR);
        // SelectClipRgn works on a copy of the region, so both handles can be deleted straight
        // away.
        SelectClipRgn(canvas.dc, region);
        DeleteObject(second);
        DeleteObject(region);
        CQfmDrawEngine* qde = CreateQDE(canvas.dc);
        ASSERT_NE(qde, nullptr);
        c.engineClip(qde);
        // In device units this covers -95 to 205, far more than the canvas, so the shape of the
        // result comes from clipping alone.
        EngineFill(qde, -100, -100, 300, 300, kRed);
        DeleteQDE(qde);
        EXPECT_EQ(canvas.Picture(), Expected(56, 56, c.painted));
    }
}

TEST_F(DrawDc, IntersectClipRectInLogicalUnitsLimitsTheEngine)
{
    DibCanvas canvas(40, 40);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 1, 1, nullptr);
    SetViewportExtEx(canvas.dc, 2, 2, nullptr);
    // The rectangle is converted with the mapping in force, so the extents must be set before this
    // call. At scale 2, columns 2..10 become 4..20 and rows 3..8 become 6..16.
    IntersectClipRect(canvas.dc, 2, 3, 10, 8);
    CQfmDrawEngine* qde = CreateQDE(canvas.dc);
    ASSERT_NE(qde, nullptr);
    EngineFill(qde, 0, 0, 100, 100, kRed);
    DeleteQDE(qde);
    EXPECT_EQ(canvas.Picture(), Expected(40, 40, {{4, 6, 20, 16}}));
}

// Leaves the engine with changed transform, clip and unbalanced saves, then checks the DC in three
// ways: by querying its state, by drawing with GDI, and by creating a new engine on it.
TEST_F(DrawDc, DcIsAsBeforeOnceTheEngineIsGone)
{
    DibCanvas canvas(64, 64);
    SetGraphicsMode(canvas.dc, GM_ADVANCED);
    const XFORM world = Xform(1, 0, 0, 1, 2, 0);
    SetWorldTransform(canvas.dc, &world);
    SetViewportOrgEx(canvas.dc, 10, 10, nullptr);
    IntersectClipRect(canvas.dc, 0, 0, 30, 30); // device 12..42 x 10..40

    CQfmDrawEngine* qde = CreateQDE(canvas.dc);
    ASSERT_NE(qde, nullptr);
    qde->SaveState();
    qde->Translate(5, 5);
    // The clip is set before the scale below, so it stays 4 device pixels wide although the fill
    // that follows is enlarged.
    qde->ClipRect(RectQde{0, 0, 4, 4});
    qde->SaveState(); // left unbalanced on purpose
    qde->Scale(2, 2);
    EngineFill(qde, 0, 0, 100, 100, kRed);
    DeleteQDE(qde);
    // The engine drew under its own transform and clip: logical 5..9 -> device 17..21 x 15..19.
    EXPECT_EQ(canvas.Picture(), Expected(64, 64, {{17, 15, 21, 19}}));

    // The DC keeps its state, and its own drawing has its transform and clip as before.
    POINT origin{};
    GetViewportOrgEx(canvas.dc, &origin);
    EXPECT_EQ(origin.x, 10);
    EXPECT_EQ(origin.y, 10);
    XFORM after{};
    GetWorldTransform(canvas.dc, &after);
    EXPECT_EQ(after.eDx, 2.0f);
    EXPECT_EQ(after.eM11, 1.0f);
    RECT box{};
    // GetClipBox answers in logical units. Device 12..42 less the world move of 2 and the origin
    // of 10 is 0..30 again, the rectangle that was given above.
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 30);
    // The fill is larger than the canvas and covers the engine's red square, so the blue area
    // shows exactly the DC's own clip.
    GdiFill(canvas.dc, {-50, -50, 100, 100}, kBlue);
    EXPECT_EQ(canvas.Picture(), Expected(64, 64, {{12, 10, 42, 40}}, 'B'));

    // A second engine starts from the DC's mapping again, not from what the first one left.
    qde = CreateQDE(canvas.dc);
    ASSERT_NE(qde, nullptr);
    EngineFill(qde, 0, 0, 4, 4, kGreen);
    DeleteQDE(qde);
    // Green covers device 12..16 by 10..14. (15, 13) is its last pixel, (16, 14) is already blue,
    // and (11, 10) lies left of the clip.
    EXPECT_EQ(canvas.At(12, 10), kGreen);
    EXPECT_EQ(canvas.At(15, 13), kGreen);
    EXPECT_EQ(canvas.At(16, 14), kBlue);
    EXPECT_EQ(canvas.At(11, 10), kWhite);
}

TEST_F(DrawDc, EndedDrawingLeavesTheDcToGdiBeforeTheEngineIsDeleted)
{
    DibCanvas canvas(32, 32);
    SetViewportOrgEx(canvas.dc, 4, 4, nullptr);
    CQfmDrawEngine* qde = CreateQDE(canvas.dc);
    ASSERT_NE(qde, nullptr);
    qde->Translate(10, 0);
    qde->ClipRect(RectQde{0, 0, 2, 2});
    EngineFill(qde, 0, 0, 2, 2, kRed);
    // From here on the DC belongs to GDI again although the engine object still exists; the later
    // delete must not disturb what GDI draws in between.
    qde->EndDraw();
    EngineFill(qde, 0, 0, 32, 32, kGreen); // ended: draws nothing
    GdiFill(canvas.dc, {0, 10, 8, 12}, kBlue);
    DeleteQDE(qde);
    // Red from the engine under its transform and clip, blue from GDI under the viewport origin alone.
    std::string want = Expected(32, 32, {{14, 4, 16, 6}});
    const std::string blue = Expected(32, 32, {{4, 14, 12, 16}}, 'B');
    // Both strings have the same size and layout, so an index means the same pixel in each and the
    // blue area can be laid over the red picture.
    for (size_t i = 0; i < want.size(); ++i)
        if (blue[i] == 'B')
            want[i] = 'B';
    EXPECT_EQ(canvas.Picture(), want);
    // These single pixels repeat the corners of both rectangles, so that a failure names the edge
    // that moved.
    EXPECT_EQ(canvas.At(14, 4), kRed);
    EXPECT_EQ(canvas.At(15, 5), kRed);
    EXPECT_EQ(canvas.At(16, 5), kWhite);
    EXPECT_EQ(canvas.At(4, 14), kBlue);
    EXPECT_EQ(canvas.At(11, 15), kBlue);
    EXPECT_EQ(canvas.At(12, 15), kWhite);
    EXPECT_EQ(canvas.At(3, 14), kWhite);
}

// With 8 bits per pixel the engine's colours have to end up as palette indices. Blue must come
// back as the exact table entry, in both row orders.
TEST_F(DrawDc, PalettedBitmapReceivesThePixels)
{
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        DibCanvas canvas(24, 16, topDown, 8);
        ASSERT_TRUE(canvas.Valid());
        SetViewportOrgEx(canvas.dc, 2, 3, nullptr);
        CQfmDrawEngine* qde = CreateQDE(canvas.dc);
        ASSERT_NE(qde, nullptr);
        EngineFill(qde, 0, 0, 6, 4, kBlue);
        DeleteQDE(qde);
        EXPECT_EQ(canvas.Picture(), Expected(24, 16, {{2, 3, 8, 7}}, 'B'));
        // GDI drawing afterwards keeps the engine's pixels.
        GdiFill(canvas.dc, {10, 0, 12, 2}, kGreen);
        // The green fill lands on 12..14 by 3..5 through the viewport origin, next to the engine's
        // area but not over it.
        EXPECT_EQ(canvas.At(2, 3), kBlue);
        EXPECT_EQ(canvas.At(12, 3), kGreen);
    }
}

TEST_F(DrawDc, NoEngineWithoutAUsableDc)
{
    // The pixel tests call CreateQDE with an image pointer, so the three spellings of null need
    // not select the same declaration. Whichever is called has to answer null.
    EXPECT_EQ(CreateQDE(nullptr), nullptr);
    EXPECT_EQ(CreateQDE(NULL), nullptr);
    EXPECT_EQ(CreateQDE(static_cast<HDC>(nullptr)), nullptr);
    HDC gone = CreateCompatibleDC(nullptr);
    ASSERT_NE(gone, nullptr);
    DeleteDC(gone);
    // The handle is not null but its DC is deleted, so a null check alone would not catch it.
    EXPECT_EQ(CreateQDE(gone), nullptr);
    // Some other kind of object is no DC either.
    HBRUSH brush = CreateSolidBrush(kRed);
    // The brush is still alive here, so the handle is valid and only its kind is wrong.
    EXPECT_EQ(CreateQDE(reinterpret_cast<HDC>(brush)), nullptr);
    DeleteObject(brush);
}

// Windows painted by a handler that the test sets.
std::function<void(HWND, HDC)> g_paint;

// Hands the paint DC to g_paint. BeginPaint and EndPaint run even when no handler is set, because
// the update region would otherwise stay invalid and WM_PAINT would keep coming.
LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (g_paint)
            g_paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reports the background as erased without drawing, so the pixels seen by the tests come from
    // g_paint alone.
    if (message == WM_ERASEBKGND)
        return TRUE;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

const wchar_t* PaintClass()
{
    // The static local registers the class on the first call only; registering the same name again
    // would fail.
    static const bool registered = [] {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &PaintProc;
        wc.lpszClassName = L"QdeDcPaintTest";
        return RegisterClassEx(&wc) != 0;
    }();
    (void)registered;
    return L"QdeDcPaintTest";
}

// The child covers 20..80 by 10..60 of its parent, which the handler paints grey. Painting from
// the child must therefore stop at those edges.
TEST_F(DrawDc, EngineOnAPaintDcPaintsIntoTheWindow)
{
    using platform::testing::ReadClientPixel;
    HWND top = CreateWindowEx(0, PaintClass(), L"", WS_POPUP | WS_VISIBLE, 50, 50, 120, 100, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = CreateWindowEx(0, PaintClass(), L"", WS_CHILD | WS_VISIBLE, 20, 10, 60, 50, top, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    COLORREF childColour = kBlue;
    // The handler captures locals by reference, so it must not outlive this test body.
    g_paint = [&](HWND hwnd, HDC dc) {
        if (hwnd == top) {
            GdiFill(dc, {0, 0, 120, 100}, kGrey);
            return;
        }
        SetViewportOrgEx(dc, 5, 5, nullptr);
        CQfmDrawEngine* qde = CreateQDE(dc);
        ASSERT_NE(qde, nullptr);
        // Far larger than the child, so only the paint DC's clip keeps it out of the parent.
        EngineFill(qde, -1000, -1000, 3000, 3000, childColour);
        // Red is drawn in the first pass only. In the second pass any red left in the child is
        // therefore old content that was not repainted.
        if (childColour == kBlue)
            EngineFill(qde, 0, 0, 20, 20, kRed);
        qde->EndDraw();
        DeleteQDE(qde);
    };
    platform::testing::PumpUntilIdle();
    // Under the DC's viewport origin, and within the child however far the engine reaches.
    EXPECT_EQ(ReadClientPixel(child, 5, 5), kRed);
    EXPECT_EQ(ReadClientPixel(child, 24, 24), kRed);
    EXPECT_EQ(ReadClientPixel(child, 25, 24), kBlue);
    EXPECT_EQ(ReadClientPixel(child, 4, 5), kBlue);
    EXPECT_EQ(ReadClientPixel(child, 0, 0), kBlue);
    EXPECT_EQ(ReadClientPixel(child, 59, 49), kBlue);
    // These parent pixels touch the child's corners and edges from outside, so painting that
    // spills over by one pixel would show.
    EXPECT_EQ(ReadClientPixel(top, 19, 9), kGrey);
    EXPECT_EQ(ReadClientPixel(top, 80, 60), kGrey);
    EXPECT_EQ(ReadClientPixel(top, 79, 60), kGrey);
    EXPECT_EQ(ReadClientPixel(top, 80, 59), kGrey);

    // A later paint touches only the part that was invalidated.
    childColour = kGreen;
    RECT part{30, 30, 40, 40};
    InvalidateRect(child, &part, FALSE);
    platform::testing::PumpUntilIdle();
    // The part is half open: 30 and 39 are repainted, while 29 and 40 keep their blue from the
    // first pass.
    EXPECT_EQ(ReadClientPixel(child, 30, 30), kGreen);
    EXPECT_EQ(ReadClientPixel(child, 39, 39), kGreen);
    EXPECT_EQ(ReadClientPixel(child, 29, 30), kBlue);
    EXPECT_EQ(ReadClientPixel(child, 40, 39), kBlue);
    EXPECT_EQ(ReadClientPixel(child, 10, 10), kRed);
    EXPECT_EQ(ReadClientPixel(top, 50, 45), kGreen); // child (30, 35)
    // Cleared before the windows are destroyed and messages pumped, so a late paint cannot call a
    // handler whose locals are going away.
    g_paint = nullptr;
    DestroyWindow(top);
    platform::testing::PumpUntilIdle();
}

TEST_F(DrawDc, GlyphsPrintedIntoAPdfFileStayText)
{
    // The process id keeps test runs going on at the same time from writing the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qkernel-glyphs-" + std::to_string(::getpid()) + ".pdf");
    HDC printer = CreateDC(nullptr, L"PDF", file.wstring().c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = L"glyphs";
    ASSERT_GT(StartDoc(printer, &info), 0);
    ASSERT_GT(StartPage(printer), 0);
    CQdeFont font(QdeFontSpec{L"TeX Gyre Termes Math", 200.0});
    const QdeGlyphRun run = font.Shape(L"x+2718");
    ASSERT_FALSE(run.glyphs.empty());
    CQfmDrawEngine* qde = CreateQDE(printer);
    ASSERT_NE(qde, nullptr);
    qde->DrawGlyphRun(font, run, 300, 600, RGB(0, 0, 0));
    // Turned and mirrored as a mirrored page draws it: still text.
    qde->SaveState();
    // Here x' = 3000 - x, so the run starting at 300 starts at 2700 and extends to the left.
    qde->Transform(MatrixQde{-1.0, 0.0, 0.0, 1.0, 3000.0, 0.0});
    qde->DrawGlyphRun(font, font.Shape(L"365"), 300, 1200, RGB(0, 0, 0));
    qde->RestoreState();
    // The engine has to go before the page is ended, and the document and DC are closed before the
    // tools open the file.
    DeleteQDE(qde);
    EndPage(printer);
    EndDoc(printer);
    DeleteDC(printer);
    const std::string text = RunTool("pdftotext '" + file.string() + "' -");
    const std::string fonts = RunTool("pdffonts '" + file.string() + "'");
    // Removed before the checks, which work on the captured output, so a failed expectation leaves
    // no file behind.
    std::filesystem::remove(file);
    // Finding the digits shows that the glyphs were written with their characters; outlines alone
    // would yield no text. The font listing confirms which face they use.
    EXPECT_NE(text.find("2718"), std::string::npos) << text;
    EXPECT_NE(fonts.find("TermesMath"), std::string::npos) << fonts;
}

} // namespace
