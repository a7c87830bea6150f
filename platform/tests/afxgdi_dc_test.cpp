// CDC: its handle map, the objects it selects, the output and attribute DCs, the framework's own
// drawing (FillSolidRect, Draw3dRect, DrawDragRect and the halftone brush) checked by pixels, and the
// members over the drawing layer's calls checked against the calls themselves.

#include "free_recorder.h"
#include "gdi_canvas.h"

#include <afx/CDC.h>
#include <platform/sysmetrics.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// One character per colour, so that Picture can give an area of a canvas as one string per row and
// a test can compare it with a drawing in text.
const std::map<COLORREF, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};

// GetObjectType answers 0 for a handle that no longer names an object. The ownership tests rely on
// this: 0 means the DC was deleted, OBJ_MEMDC means it is still alive.
DWORD TypeOf(HDC dc)
{
    return GetObjectType(reinterpret_cast<HGDIOBJ>(dc));
}

// A CDC over a canvas's DC for the length of a test; the canvas keeps the DC.
class CanvasDC : public CDC
{
public:
    // Attach makes this CDC the permanent wrapper of the DC. The Detach in the destructor is what
    // keeps the DC alive, since a CDC deletes a DC it still holds when it is destroyed. The canvas
    // must therefore outlive this object, so the tests declare it first.
    explicit CanvasDC(GdiCanvas& canvas) { Attach(canvas.dc); }
    ~CanvasDC() override { Detach(); }
};

// Whether a pixel lies in the frame `thickness` wide inside `outer`.
bool InFrame(const CRect& outer, int thickness, int x, int y)
{
    // PtInRect leaves out the right and bottom edges. For (1, 1, 9, 9) and thickness 2 the inside
    // is (3, 3, 7, 7), so columns 1, 2, 7 and 8 belong to the frame and columns 3 to 6 do so only
    // in the top and bottom two rows.
    CRect inside = outer;
    inside.DeflateRect(thickness, thickness);
    return outer.PtInRect(CPoint(x, y)) && !inside.PtInRect(CPoint(x, y));
}

// The pixels a halftone frame inverts on white: those of the frame with x + y odd.
std::vector<std::string> HalftoneFrame(int width, int height, const CRect& outer, int thickness)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // The halftone brush is white where x + y is odd, and inverting through white turns a
            // white pixel black, while the brush's black pixels change nothing. The parity is
            // counted from the canvas's corner and not from the frame's, so a frame that moves
            // does not carry its pattern along.
            row += InFrame(outer, thickness, x, y) && (x + y) % 2 == 1 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// ---- The handle map ------------------------------------------------------------------------------------

TEST(AfxGdiDC, FromHandleGivesATemporaryThatDeleteTempMapFreesAndThatNeverDeletesTheDC)
{
    // Starts from an empty temporary map, so that a wrapper left for an earlier DC with the same
    // handle value cannot be found in place of a new one.
    CDC::DeleteTempMap();
    HDC raw = CreateCompatibleDC(nullptr);
    ASSERT_NE(raw, nullptr);
    CDC* temporary = CDC::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hDC, raw);
    EXPECT_EQ(temporary->m_hAttribDC, raw) << "both DCs are the handle";
    EXPECT_EQ(temporary->GetSafeHdc(), raw);
    EXPECT_EQ(CDC::FromHandle(raw), temporary);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CDC)));
    {
        // The recorder must exist before the map is emptied in order to see the wrapper's memory
        // being released. From then on `temporary` dangles and serves only as an address to look
        // up.
        FreeRecorder frees;
        CDC::DeleteTempMap();
        EXPECT_TRUE(frees.Freed(temporary));
    }
    EXPECT_EQ(TypeOf(raw), static_cast<DWORD>(OBJ_MEMDC)) << "the DC outlives its temporary wrapper";
    // A successful save shows that the DC still works, beyond merely having a type. Nothing else
    // owns it now, so the test deletes it itself.
    EXPECT_GT(SaveDC(raw), 0);
    EXPECT_TRUE(DeleteDC(raw));
}

// Both halves use an inner block, so that the CDC's destructor has run before the handle is
// examined. The first leaves the DC in the CDC and expects it deleted, the second detaches it and
// expects it to survive.
TEST(AfxGdiDC, AnAttachedCDCIsPermanentDeletesItsDCAndLetsGoOnDetach)
{
    HDC owned = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        owned = dc.m_hDC;
        EXPECT_EQ(dc.m_hAttribDC, owned);
        EXPECT_EQ(CDC::FromHandle(owned), &dc);
        CDC::DeleteTempMap();
        // Emptying the temporary map must not touch a permanent entry: the lookup still finds the
        // same object and makes no new wrapper.
        EXPECT_EQ(CDC::FromHandle(owned), &dc);
        EXPECT_FALSE(dc.CreateCompatibleDC(nullptr)) << "one DC per CDC";
        EXPECT_FALSE(dc.IsPrinting());
    }
    EXPECT_EQ(TypeOf(owned), 0u) << "the destructor deleted the DC";

    HDC kept = CreateCompatibleDC(nullptr);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(kept));
        EXPECT_FALSE(dc.Attach(kept));
        EXPECT_EQ(dc.Detach(), kept);
        EXPECT_EQ(dc.m_hDC, nullptr);
        EXPECT_EQ(dc.m_hAttribDC, nullptr);
        // Detach also takes the CDC out of the permanent map, so this lookup makes a temporary
        // wrapper. The DeleteTempMap after the block frees that wrapper and leaves the DC alone.
        EXPECT_NE(CDC::FromHandle(kept), &dc);
    }
    CDC::DeleteTempMap();
    EXPECT_EQ(TypeOf(kept), static_cast<DWORD>(OBJ_MEMDC));
    DeleteDC(kept);
}

// ---- Objects -------------------------------------------------------------------------------------------

TEST(AfxGdiDC, SelectObjectReturnsThePreviousObjectAsItsWrapper)
{
    GdiCanvas canvas(8, 6);
    // This wrapper is a temporary one, as are the wrappers returned for the stock objects. They
    // stay valid only until the maps are emptied, which is why that comes last in the test.
    CDC* dc = CDC::FromHandle(canvas.dc);
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);
    CPen* first = dc->SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN)) << "a temporary wrapper of the stock pen";
    EXPECT_EQ(dc->SelectObject(&blue), &red) << "the permanent wrapper of the pen selected before";
    EXPECT_EQ(dc->GetCurrentPen(), &blue);

    CBrush green(kGreen);
    CBrush* firstBrush = dc->SelectObject(&green);
    ASSERT_NE(firstBrush, nullptr);
    EXPECT_EQ(firstBrush->m_hObject, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc->GetCurrentBrush(), &green);
    dc->Rectangle(0, 0, 4, 3);
    // Rectangle leaves out its right and bottom edges: (0, 0, 4, 3) covers 4 x 3 pixels, a blue
    // outline around two green ones, and the fifth column stays white.
    EXPECT_EQ(canvas.Picture(0, 0, 5, 3, kLegend), (std::vector<std::string>{"bbbb.", "bggb.", "bbbb."}));

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"DejaVu Sans"));
    CFont* firstFont = dc->SelectObject(&font);
    ASSERT_NE(firstFont, nullptr);
    EXPECT_EQ(firstFont->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc->GetCurrentFont(), &font);

    // The generic forms, and stock objects.
    CGdiObject* previous = dc->SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(previous, &green);
    // The cast picks the overload for any kind of object. It puts the stock brush back, so `green`
    // is no longer selected when it is destroyed, and it returns the null brush selected just
    // before.
    CGdiObject* nullBrush = dc->SelectObject(static_cast<CGdiObject*>(firstBrush));
    ASSERT_NE(nullBrush, nullptr);
    EXPECT_EQ(nullBrush->m_hObject, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(dc->GetCurrentBrush(), firstBrush);
    // The overload for a raw handle answers with a raw handle, not a wrapper. It also puts the
    // stock pen back, so neither `red` nor `blue` is still selected at the end.
    EXPECT_EQ(dc->SelectObject(first->m_hObject), blue.m_hObject);

    // A region becomes the clip region.
    CRgn clip;
    clip.CreateRectRgn(1, 1, 3, 3);
    // For a region the result is the kind of the clip region and not the object selected before,
    // so there is nothing to keep and select again later.
    EXPECT_EQ(dc->SelectObject(&clip), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(1, 1, 3, 3));
    EXPECT_EQ(dc->SelectClipRgn(nullptr), SIMPLEREGION) << "without a clip region the whole bitmap shows";
    dc->GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 8, 6));

    // The font has to leave the DC before `font` is destroyed, and this must come before the maps
    // are emptied, because both `dc` and `firstFont` are temporary wrappers.
    dc->SelectObject(firstFont);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

// A bitmap can be selected into only one memory DC at a time, so unlike a pen or a font it cannot
// go to both DCs. Two separate DCs make it visible which one received it.
TEST(AfxGdiDC, BitmapsAreSelectedIntoTheOutputDCOnly)
{
    CDC output, attribute;
    ASSERT_TRUE(output.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(attribute.CreateCompatibleDC(nullptr));
    CDC dc;
    dc.SetOutputDC(output.m_hDC);
    dc.SetAttribDC(attribute.m_hDC);
    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(3, 3, 1, 32, nullptr));
    CBitmap* first = dc.SelectObject(&colour);
    ASSERT_NE(first, nullptr);
    BITMAP info{};
    first->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 1) << "a fresh memory DC holds a 1 x 1 monochrome bitmap";
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(dc.GetCurrentBitmap(), &colour);
    // Asks the DCs directly, since GetCurrentBitmap alone would not show which of the two holds
    // the bitmap.
    EXPECT_EQ(GetCurrentObject(output.m_hDC, OBJ_BITMAP), colour.m_hObject);
    EXPECT_NE(GetCurrentObject(attribute.m_hDC, OBJ_BITMAP), colour.m_hObject);
    // Putting the first bitmap back returns the wrapper of the one that leaves, and frees `colour`
    // from the DC before its destructor runs.
    EXPECT_EQ(dc.SelectObject(first), &colour);
    // Both DCs belong to `output` and `attribute`, which delete them. Releasing them here leaves
    // `dc` with nothing to delete.
    dc.ReleaseOutputDC();
    dc.ReleaseAttribDC();
    CGdiObject::DeleteTempMap();
}

// ---- The framework's drawing ---------------------------------------------------------------------------

TEST(AfxGdiDC, FillSolidRectFillsInOneColourAndRestoresTheBackgroundColour)
{
    GdiCanvas canvas(6, 5);
    CanvasDC dc(canvas);
    // A background colour other than the default makes a missing restore show up in the check
    // below.
    dc.SetBkColor(kGreen);
    dc.FillSolidRect(CRect(1, 1, 4, 3), kRed);
    // Given from the far corner, the rectangle is normalised.
    dc.FillSolidRect(6, 5, -2, -1, kBlue);
    // The corner (6, 5) with the size (-2, -1) covers columns 4 and 5 of row 4, the two blue
    // pixels at the end of the last row.
    const std::vector<std::string> expected = {"......", ".rrr..", ".rrr..", "......", "....bb"};
    EXPECT_EQ(canvas.Picture(0, 0, 6, 5, kLegend), expected);
    EXPECT_EQ(dc.GetBkColor(), kGreen);

    // In logical coordinates.
    canvas.Fill(kWhite);
    dc.SetViewportOrg(2, 1);
    // With the viewport origin at (2, 1), logical (0, 0) is device (2, 1), so the square lands on
    // columns 2 and 3 of rows 1 and 2.
    dc.FillSolidRect(0, 0, 2, 2, kBlue);
    EXPECT_EQ(canvas.Picture(0, 0, 6, 4, kLegend),
              (std::vector<std::string>{"......", "..bb..", "..bb..", "......"}));
}

TEST(AfxGdiDC, Draw3dRectDrawsTopLeftAndBottomRightEdges)
{
    GdiCanvas canvas(7, 6);
    CanvasDC dc(canvas);
    // The edges are one pixel wide and lie inside the rectangle, here 5 x 4 pixels. The top right
    // and bottom left corners, where the two colours meet, take the second colour, and the
    // interior is left untouched.
    dc.Draw3dRect(CRect(1, 1, 6, 5), kRed, kBlue);
    const std::vector<std::string> expected = {".......", ".rrrrb.", ".r...b.",
                                               ".r...b.", ".bbbbb.", "......."};
    EXPECT_EQ(canvas.Picture(0, 0, 7, 6, kLegend), expected);

    canvas.Fill(kWhite);
    dc.SetBkColor(kGreen);
    dc.Draw3dRect(0, 0, 3, 2, kBlack, kRed);
    // In a rectangle 3 wide and 2 high the first colour keeps only two pixels of the top row. The
    // left edge is one pixel high, because the bottom row belongs to the second colour.
    EXPECT_EQ(canvas.Picture(0, 0, 4, 3, kLegend), (std::vector<std::string>{"##r.", "rrr.", "...."}));
    EXPECT_EQ(dc.GetBkColor(), kGreen);
}

TEST(AfxGdiDC, TheHalftoneBrushIsOneCheckerPatternForTheWholeProcess)
{
    CBrush* brush = CDC::GetHalftoneBrush();
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(brush->m_hObject, nullptr);
    EXPECT_EQ(CDC::GetHalftoneBrush(), brush);
    CBrush* fromOtherThread = nullptr;
    // The handle maps give out wrappers of their own, so a second thread is asked as well: the
    // brush must be the same object there. The join comes before the comparison, so the captured
    // variable has been written when it is read.
    std::thread([&] { fromOtherThread = CDC::GetHalftoneBrush(); }).join();
    EXPECT_EQ(fromOtherThread, brush);
    LOGBRUSH logBrush{};
    brush->GetLogBrush(&logBrush);
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_PATTERN));

    GdiCanvas canvas(10, 10);
    CanvasDC dc(canvas);
    dc.FillRect(CRect(0, 0, 10, 10), brush);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // This fixes the phase as well as the pattern: (0, 0) is black and (1, 0) is white.
            // HalftoneFrame is built on the same parity, so the drag tests depend on it.
            EXPECT_EQ(canvas.At(x, y), (x + y) % 2 ? kWhite : kBlack) << x << "," << y;
        }
    }
}

// The frame is drawn by inverting pixels, so drawing it a second time removes it. Each call is
// given the last rectangle and its thickness to undo that frame, and the steps here build on what
// the previous call left on the canvas.
TEST(AfxGdiDC, DrawDragRectInvertsTheFrameMovesItAndErasesIt)
{
    GdiCanvas canvas(14, 14);
    CanvasDC dc(canvas);
    const CRect first(1, 1, 9, 9);
    const CRect second(3, 2, 12, 13);
    const CSize thickness(2, 2);

    // A null last rectangle means that nothing has been drawn yet and nothing needs erasing.
    dc.DrawDragRect(first, thickness, nullptr, CSize(0, 0));
    EXPECT_EQ(canvas.Picture(0, 0, 14, 14, kLegend), HalftoneFrame(14, 14, first, 2));

    // Moving it: the canvas shows only the new frame, as if drawn on white.
    dc.DrawDragRect(second, thickness, first, thickness);
    // The frames overlap, for instance at (4, 7), where x + y is odd. That pixel was black in the
    // old frame and must be black in the new one, so the result has to match a fresh drawing and
    // leave no holes at the crossings.
    EXPECT_EQ(canvas.Picture(0, 0, 14, 14, kLegend), HalftoneFrame(14, 14, second, 2));

    // The same frame again changes nothing.
    dc.DrawDragRect(second, thickness, second, thickness);
    // Without the last rectangle this call would invert the frame a second time and wipe it out.
    // Passing it lets a caller repeat the call while the rectangle stands still.
    EXPECT_EQ(canvas.Picture(0, 0, 14, 14, kLegend), HalftoneFrame(14, 14, second, 2));

    // An empty frame over the last one erases it.
    dc.DrawDragRect(second, CSize(0, 0), second, thickness);
    // A thickness of zero gives a frame without pixels, so only the erasing is left. All 196
    // pixels must be white again, with no trace of either frame.
    EXPECT_EQ(canvas.Count(kWhite), 14 * 14);
}

TEST(AfxGdiDC, DrawDragRectWithAnotherBrushErasesTheLastFrameFirst)
{
    GdiCanvas canvas(12, 12);
    CanvasDC dc(canvas);
    CBrush white(kWhite); // inverts every pixel of its frame
    const CRect first(0, 0, 8, 8);
    const CRect second(2, 2, 12, 12);
    // Only the brush for the new frame is given, as there is no last frame whose brush would
    // matter.
    dc.DrawDragRect(first, CSize(1, 1), nullptr, CSize(0, 0), &white);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(canvas.At(x, y), InFrame(first, 1, x, y) ? kBlack : kWhite) << x << "," << y;
        }
    }
    // The null brush stands for the halftone one, and the last argument is the brush of the last
    // frame. Erasing needs that very brush: inverting the solid frame through the halftone would
    // leave half of its pixels black. At (3, 7), which lies in both frames, black must go back to
    // white and stay white, since 3 + 7 is even.
    dc.DrawDragRect(second, CSize(3, 3), first, CSize(1, 1), nullptr, &white);
    EXPECT_EQ(canvas.Picture(0, 0, 12, 12, kLegend), HalftoneFrame(12, 12, second, 3));
}

TEST(AfxGdiDC, DrawDragRectStaysInsideTheClipAndLeavesItAndTheBrushAsTheyWere)
{
    GdiCanvas canvas(12, 12);
    CanvasDC dc(canvas);
    CBrush red(kRed);
    // Selecting a brush of its own lets the test see that the drawing puts back whatever was
    // selected, and not just a stock brush.
    CBrush* before = dc.SelectObject(&red);
    dc.IntersectClipRect(0, 0, 12, 5);
    const CRect frame(1, 1, 11, 11);
    dc.DrawDragRect(frame, CSize(2, 2), nullptr, CSize(0, 0));
    std::vector<std::string> expected = HalftoneFrame(12, 12, frame, 2);
    for (int y = 5; y < 12; ++y) {
        // The clip ends above row 5, so the sides and the bottom of the frame must be missing from
        // there on.
        expected[static_cast<size_t>(y)] = std::string(12, '.');
    }
    EXPECT_EQ(canvas.Picture(0, 0, 12, 12, kLegend), expected);
    CRect box;
    // The clip box must be the caller's again, whatever narrowing the drawing of the frame needed.
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 12, 5));
    EXPECT_EQ(dc.GetCurrentBrush(), &red);
    dc.SelectObject(before);
    CGdiObject::DeleteTempMap();
}

TEST(AfxGdiDC, DrawDragRectFollowsTheMapping)
{
    GdiCanvas canvas(12, 12);
    CanvasDC dc(canvas);
    dc.SetWindowOrg(-3, -2); // logical (0, 0) is device (3, 2)
    dc.DrawDragRect(CRect(0, 0, 6, 6), CSize(1, 1), nullptr, CSize(0, 0));
    // The frame moves with the mapping, but the checker does not. Device (3, 2) has an odd sum and
    // is black, whereas a pattern that began at logical (0, 0) would leave it white.
    EXPECT_EQ(canvas.Picture(0, 0, 12, 12, kLegend), HalftoneFrame(12, 12, CRect(3, 2, 9, 8), 1));
}

// ---- The output and attribute DCs ----------------------------------------------------------------------

TEST(AfxGdiDC, QueriesReadTheAttributeDCSettersGoToBothAndDrawingToTheOutput)
{
    GdiCanvas output(20, 10);
    GdiCanvas attribute(30, 16);
    CDC dc;
    ASSERT_TRUE(dc.Attach(output.dc));
    // Attach sets both DCs to the output canvas, so the attribute DC has to be replaced after it.
    dc.SetAttribDC(attribute.dc);
    EXPECT_EQ(dc.m_hDC, output.dc);
    EXPECT_EQ(dc.m_hAttribDC, attribute.dc);

    // Text measurement with a large font that only the attribute DC holds.
    CFont large;
    ASSERT_TRUE(
        large.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans"));
    // Selected through the raw call, because the CDC's own SelectObject would put the font into
    // both DCs and remove the difference the test needs.
    HGDIOBJ oldFont = SelectObject(attribute.dc, static_cast<HFONT>(large));
    SIZE onAttribute{}, onOutput{};
    GetTextExtentPoint32(attribute.dc, L"Wide", 4, &onAttribute);
    GetTextExtentPoint32(output.dc, L"Wide", 4, &onOutput);
    // A precondition: if both DCs measured the same, the checks below could not tell which one
    // answered.
    ASSERT_NE(onAttribute.cx, onOutput.cx);
    EXPECT_EQ(dc.GetTextExtent(L"Wide", 4), CSize(onAttribute));
    EXPECT_EQ(dc.GetTextExtent(CString(L"Wide")), CSize(onAttribute));
    EXPECT_EQ(dc.GetOutputTextExtent(L"Wide", 4), CSize(onOutput));
    TEXTMETRIC metrics{}, attributeMetrics{}, outputMetrics{};
    GetTextMetrics(attribute.dc, &attributeMetrics);
    GetTextMetrics(output.dc, &outputMetrics);
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, attributeMetrics.tmHeight);
    ASSERT_TRUE(dc.GetOutputTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, outputMetrics.tmHeight);
    INT width = 0, outputWidth = 0;
    dc.GetCharWidth('W', 'W', &width);
    dc.GetOutputCharWidth('W', 'W', &outputWidth);
    EXPECT_GT(width, outputWidth);
    EXPECT_EQ(dc.GetTabbedTextExtent(L"a\tb", 3, 0, nullptr).cy, attributeMetrics.tmHeight);

    // Device capabilities and coordinate conversions.
    // (All memory DCs have the same capabilities: a CDC with one of the two DCs only tells them apart.)
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), GetDeviceCaps(attribute.dc, LOGPIXELSY));
    CDC attributeOnly, outputOnly;
    attributeOnly.SetAttribDC(attribute.dc);
    outputOnly.SetOutputDC(output.dc);
    EXPECT_EQ(attributeOnly.GetDeviceCaps(LOGPIXELSY), 96);
    // Without an attribute DC a query answers zero or an empty size, and does not fall back on the
    // output DC.
    EXPECT_EQ(outputOnly.GetDeviceCaps(LOGPIXELSY), 0);
    EXPECT_EQ(outputOnly.GetTextExtent(L"Wide", 4), CSize(0, 0));
    // The canvases own these DCs, so both helpers let go of them before they are destroyed.
    attributeOnly.ReleaseAttribDC();
    outputOnly.ReleaseOutputDC();
    SetWindowOrgEx(attribute.dc, 5, 7, nullptr); // the attribute DC's mapping alone
    CPoint point(0, 0);
    dc.DPtoLP(&point);
    EXPECT_EQ(point, CPoint(5, 7));
    dc.LPtoDP(&point);
    EXPECT_EQ(point, CPoint(0, 0));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(5, 7));
    // Puts the origin back, since the drawing below counts on both DCs having the same mapping.
    SetWindowOrgEx(attribute.dc, 0, 0, nullptr);

    // Setters reach both DCs and answer with the attribute DC's previous value.
    SetTextColor(attribute.dc, kGreen);
    // The output DC still has its default text colour, so the green in the result can only come
    // from the attribute DC.
    EXPECT_EQ(dc.SetTextColor(kRed), kGreen);
    EXPECT_EQ(GetTextColor(output.dc), kRed);
    EXPECT_EQ(GetTextColor(attribute.dc), kRed);
    dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(GetBkMode(output.dc), TRANSPARENT);
    EXPECT_EQ(GetBkMode(attribute.dc), TRANSPARENT);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(2, 2);
    EXPECT_EQ(GetMapMode(output.dc), MM_ANISOTROPIC);
    EXPECT_EQ(GetMapMode(attribute.dc), MM_ANISOTROPIC);
    SIZE extent{};
    GetViewportExtEx(output.dc, &extent);
    EXPECT_EQ(CSize(extent), CSize(2, 2));
    // Back to one unit per pixel, so that the coordinates of the line and the fill below can be
    // read as pixels.
    dc.SetMapMode(MM_TEXT);
    CPen red(PS_SOLID, 1, kRed);
    CPen* oldPen = dc.SelectObject(&red);
    EXPECT_EQ(GetCurrentObject(output.dc, OBJ_PEN), red.m_hObject);
    EXPECT_EQ(GetCurrentObject(attribute.dc, OBJ_PEN), red.m_hObject);
    CPoint before = dc.MoveTo(3, 4);
    EXPECT_EQ(before, CPoint(0, 0));
    dc.LineTo(8, 4);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(8, 4)) << "the attribute DC's position follows the line";

    // Drawing goes to the output DC only.
    dc.FillSolidRect(0, 0, 2, 2, kBlue);
    EXPECT_EQ(output.At(0, 0), kBlue);
    // The line runs from (3, 4) to (8, 4), so (5, 4) lies on it.
    EXPECT_EQ(output.At(5, 4), kRed);
    EXPECT_EQ(attribute.At(0, 0), kWhite);
    EXPECT_EQ(attribute.At(5, 4), kWhite);

    // Saving both: only -1 restores both.
    EXPECT_EQ(dc.SaveDC(), -1);
    dc.SetTextColor(kBlue);
    // -1 names the latest save of each DC. A level number could differ between the two DCs, so it
    // would not do for both, and SaveDC answers -1 for the same reason.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(GetTextColor(output.dc), kRed);
    EXPECT_EQ(GetTextColor(attribute.dc), kRed);

    // The pen has to leave both DCs and the font the attribute DC before their objects are
    // destroyed. Detach then clears both handles, so the canvases keep their DCs.
    dc.SelectObject(oldPen);
    SelectObject(attribute.dc, oldFont);
    EXPECT_EQ(dc.Detach(), output.dc);
    EXPECT_EQ(dc.m_hAttribDC, nullptr);
    CGdiObject::DeleteTempMap();
}

TEST(AfxGdiDC, SetOutputDCMovesAnAttachedCDCInTheMap)
{
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(first));
        // Only the output DC decides under which handle a CDC is found. The attribute DC keeps the
        // first handle, which from now on has no permanent wrapper.
        dc.SetOutputDC(second);
        EXPECT_EQ(CDC::FromHandle(second), &dc);
        EXPECT_NE(CDC::FromHandle(first), &dc);
        EXPECT_EQ(dc.m_hAttribDC, first);
        dc.ReleaseAttribDC();
    }
    EXPECT_EQ(TypeOf(second), 0u) << "the destructor deletes the output DC";
    CDC::DeleteTempMap();
    // The destructor took only the DC the CDC held at the end, so `first` is still alive and the
    // test deletes it.
    EXPECT_EQ(TypeOf(first), static_cast<DWORD>(OBJ_MEMDC));
    DeleteDC(first);
}

// ---- Mapping and clipping ------------------------------------------------------------------------------

TEST(AfxGdiDC, MappingCallsReturnThePreviousValuesAndConvertPointsRectanglesAndSizes)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The mode is set first, because MM_TEXT has fixed extents and would ignore the calls that
    // change them.
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.SetWindowExt(100, 100), CSize(1, 1));
    EXPECT_EQ(dc.SetViewportExt(CSize(50, -200)), CSize(1, 1));
    EXPECT_EQ(dc.SetWindowOrg(10, 20), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetWindowOrg(1, 1), CPoint(10, 20));
    EXPECT_EQ(dc.SetViewportOrg(CPoint(5, 5)), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetViewportOrg(1, -1), CPoint(5, 5));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(11, 21));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(6, 4));
    EXPECT_EQ(dc.GetWindowExt(), CSize(100, 100));
    EXPECT_EQ(dc.GetViewportExt(), CSize(50, -200));

    // device = (logical - window origin) * viewport extent / window extent + viewport origin
    POINT points[2] = {{11, 21}, {31, 31}};
    dc.LPtoDP(points, 2);
    EXPECT_EQ(CPoint(points[0]), CPoint(6, 4));
    // For (31, 31): x = (31 - 11) * 50 / 100 + 6 = 16 and y = (31 - 21) * -200 / 100 + 4 = -16.
    // The negative extent turns the y axis over.
    EXPECT_EQ(CPoint(points[1]), CPoint(16, -16));
    dc.DPtoLP(points, 2);
    EXPECT_EQ(CPoint(points[1]), CPoint(31, 31));
    CRect rect(11, 21, 31, 31);
    dc.LPtoDP(rect);
    // Each corner is converted by itself and the result is not normalised, so the bottom ends up
    // above the top. That also lets the way back give the same rectangle.
    EXPECT_EQ(rect, CRect(6, 4, 16, -16));
    dc.DPtoLP(rect);
    EXPECT_EQ(rect, CRect(11, 21, 31, 31));
    // Sizes by the extents, signs dropped.
    CSize size(10, 10);
    dc.LPtoDP(&size);
    // 10 * 50 / 100 = 5 and 10 * 200 / 100 = 20. The origins play no part in a size.
    EXPECT_EQ(size, CSize(5, 20));
    dc.DPtoLP(&size);
    EXPECT_EQ(size, CSize(10, 10));
    CSize odd(3, 3); // 1.5 rounds away from zero
    dc.LPtoDP(&odd);
    EXPECT_EQ(odd, CSize(2, 6));

    EXPECT_EQ(dc.ScaleViewportExt(2, 1, 1, 2), CSize(50, -200));
    // Each extent is multiplied by the first number of its pair and divided by the second: 50 * 2
    // / 1 = 100 and -200 * 1 / 2 = -100.
    EXPECT_EQ(dc.GetViewportExt(), CSize(100, -100));
    EXPECT_EQ(dc.ScaleWindowExt(1, 2, 1, 1), CSize(100, 100));
    EXPECT_EQ(dc.GetWindowExt(), CSize(50, 100));

    // A save restores the whole mapping.
    const int level = dc.SaveDC();
    // Both DCs are the same handle here, so SaveDC gives a real level, unlike the -1 it gives for
    // two different DCs.
    EXPECT_GT(level, 0);
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(11, 21));

    // World transforms.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    // World transforms can be set only in the advanced mode, so this has to come first.
    EXPECT_EQ(dc.SetGraphicsMode(GM_ADVANCED), GM_COMPATIBLE);
    const XFORM twice{2, 0, 0, 2, 1, 0};
    ASSERT_TRUE(dc.SetWorldTransform(&twice));
    XFORM read{};
    ASSERT_TRUE(dc.GetWorldTransform(&read));
    EXPECT_EQ(read.eM11, 2.0f);
    EXPECT_EQ(read.eDx, 1.0f);
    CPoint p(3, 4);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(7, 8));
    const XFORM shift{1, 0, 0, 1, 0, 10};
    ASSERT_TRUE(dc.ModifyWorldTransform(&shift, MWT_RIGHTMULTIPLY));
    p = CPoint(3, 4);
    dc.LPtoDP(&p);
    // A right multiplication applies the shift after the doubling: 4 * 2 + 10 = 18. The other
    // order would give (4 + 10) * 2 = 28.
    EXPECT_EQ(p, CPoint(7, 18));
    ASSERT_TRUE(dc.ModifyWorldTransform(nullptr, MWT_IDENTITY));
    EXPECT_EQ(dc.GetGraphicsMode(), GM_ADVANCED);
    // The mode can go back only while the world transform is the identity, hence the reset just
    // before.
    EXPECT_EQ(dc.SetGraphicsMode(GM_COMPATIBLE), GM_ADVANCED);
}

TEST(AfxGdiDC, ClipCallsNarrowWhatCanBeDrawn)
{
    GdiCanvas canvas(10, 10);
    CanvasDC dc(canvas);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 10, 10));
    EXPECT_EQ(dc.IntersectClipRect(CRect(2, 2, 8, 8)), SIMPLEREGION);
    // Cutting columns 4 and 5 out of the 6 x 6 square leaves two strips, so the region is no
    // longer a single rectangle.
    EXPECT_EQ(dc.ExcludeClipRect(4, 2, 6, 8), COMPLEXREGION);
    EXPECT_TRUE(dc.PtVisible(2, 2));
    EXPECT_FALSE(dc.PtVisible(CPoint(4, 4)));
    EXPECT_FALSE(dc.PtVisible(1, 1));
    EXPECT_TRUE(dc.RectVisible(CRect(0, 0, 3, 3)));
    EXPECT_FALSE(dc.RectVisible(CRect(4, 0, 6, 10)));
    dc.FillSolidRect(0, 0, 10, 10, kRed);
    // Two strips, each 2 wide and 6 high, make 24 red pixels.
    EXPECT_EQ(canvas.Count(kRed), 2 * 6 * 2);
    EXPECT_EQ(dc.OffsetClipRgn(CSize(1, 0)), COMPLEXREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(3, 2, 9, 8));

    CRgn region;
    region.CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    // A region taken away from itself leaves nothing, and the result says so. Selecting null
    // afterwards removes the clip, so the whole bitmap can be drawn on again.
    EXPECT_EQ(dc.SelectClipRgn(&region, RGN_DIFF), NULLREGION);
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
}

// ---- Members over the drawing layer --------------------------------------------------------------------

TEST(AfxGdiDC, DrawingMembersDrawWhatTheirCallsDraw)
{
    const POINT triangle[3] = {{2, 2}, {14, 4}, {5, 13}};
    const POINT bezier[4] = {{1, 1}, {15, 1}, {1, 15}, {15, 15}};
    const INT counts[2] = {3, 3};
    const POINT two[6] = {{1, 1}, {6, 1}, {1, 6}, {9, 9}, {14, 9}, {9, 14}};
    // Each case states one drawing twice, through the CDC member and through the plain call, with
    // the same numbers. Some lambdas capture the point arrays by reference, so the cases must not
    // outlive this test.
    struct Case
    {
        const char* what;
        std::function<void(CDC&)> member;
        std::function<void(HDC)> call;
    };
    const std::vector<Case> cases = {
        {"Rectangle", [](CDC& dc) { dc.Rectangle(CRect(1, 2, 12, 9)); },
         [](HDC h) { Rectangle(h, 1, 2, 12, 9); }},
        {"RoundRect", [](CDC& dc) { dc.RoundRect(CRect(1, 1, 15, 12), CPoint(6, 6)); },
         [](HDC h) { RoundRect(h, 1, 1, 15, 12, 6, 6); }},
        {"Ellipse", [](CDC& dc) { dc.Ellipse(CRect(0, 2, 16, 14)); },
         [](HDC h) { Ellipse(h, 0, 2, 16, 14); }},
        {"Pie", [](CDC& dc) { dc.Pie(CRect(0, 0, 16, 16), CPoint(16, 8), CPoint(8, 0)); },
         [](HDC h) { Pie(h, 0, 0, 16, 16, 16, 8, 8, 0); }},
        {"Chord", [](CDC& dc) { dc.Chord(CRect(0, 0, 16, 16), CPoint(0, 8), CPoint(16, 8)); },
         [](HDC h) { Chord(h, 0, 0, 16, 16, 0, 8, 16, 8); }},
        {"Arc", [](CDC& dc) { dc.Arc(CRect(1, 1, 15, 15), CPoint(15, 8), CPoint(1, 8)); },
         [](HDC h) { Arc(h, 1, 1, 15, 15, 15, 8, 1, 8); }},
        {"Polygon", [&](CDC& dc) { dc.Polygon(triangle, 3); }, [&](HDC h) { Polygon(h, triangle, 3); }},
        {"PolyPolygon", [&](CDC& dc) { dc.PolyPolygon(two, counts, 2); },
         [&](HDC h) { PolyPolygon(h, two, counts, 2); }},
        {"Polyline", [&](CDC& dc) { dc.Polyline(triangle, 3); }, [&](HDC h) { Polyline(h, triangle, 3); }},
        {"PolyBezier", [&](CDC& dc) { dc.PolyBezier(bezier, 4); }, [&](HDC h) { PolyBezier(h, bezier, 4); }},
        {"MoveTo LineTo",
         [](CDC& dc) {
             dc.MoveTo(CPoint(1, 14));
             dc.LineTo(14, 3);
         },
         [](HDC h) {
             MoveToEx(h, 1, 14, nullptr);
             LineTo(h, 14, 3);
         }},
        {"SetPixel", [](CDC& dc) { EXPECT_EQ(dc.SetPixel(CPoint(3, 3), kRed), kRed); },
         [](HDC h) { SetPixel(h, 3, 3, kRed); }},
        {"PatBlt", [](CDC& dc) { dc.PatBlt(2, 2, 9, 5, DSTINVERT); },
         [](HDC h) { PatBlt(h, 2, 2, 9, 5, DSTINVERT); }},
        {"FillRect FrameRect InvertRect",
         [](CDC& dc) {
             CBrush red(kRed), blue(kBlue);
             dc.FillRect(CRect(1, 1, 9, 9), &red);
             dc.FrameRect(CRect(3, 3, 14, 14), &blue);
             dc.InvertRect(CRect(5, 0, 7, 16));
         },
         [](HDC h) {
             HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
             RECT a{1, 1, 9, 9}, b{3, 3, 14, 14}, c{5, 0, 7, 16};
             FillRect(h, &a, red);
             FrameRect(h, &b, blue);
             InvertRect(h, &c);
             DeleteObject(red);
             DeleteObject(blue);
         }},
        {"DrawFocusRect", [](CDC& dc) { dc.DrawFocusRect(CRect(1, 1, 15, 10)); },
         [](HDC h) {
             RECT r{1, 1, 15, 10};
             DrawFocusRect(h, &r);
         }},
        {"DrawEdge",
         [](CDC& dc) {
             CRect r(1, 1, 15, 15);
             EXPECT_TRUE(dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
             // BF_ADJUST moves each side in by the two pixels of the edge, from (1, 1, 15, 15) to
             // (3, 3, 13, 13). The member must therefore write to the caller's rectangle and not
             // to a copy.
             EXPECT_EQ(r, CRect(3, 3, 13, 13));
         },
         [](HDC h) {
             RECT r{1, 1, 15, 15};
             DrawEdge(h, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
         }},
        {"DrawFrameControl",
         [](CDC& dc) {
             CRect r(0, 0, 16, 16);
             dc.DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
         },
         [](HDC h) {
             RECT r{0, 0, 16, 16};
             DrawFrameControl(h, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
         }},
        {"Regions",
         [](CDC& dc) {
             CRgn region;
             region.CreateEllipticRgn(1, 1, 15, 12);
             CBrush red(kRed), blue(kBlue);
             dc.FillRgn(&region, &red);
             dc.FrameRgn(&region, &blue, 1, 1);
             region.OffsetRgn(2, 3);
             dc.InvertRgn(&region);
         },
         [](HDC h) {
             HRGN region = CreateEllipticRgn(1, 1, 15, 12);
             HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
             FillRgn(h, region, red);
             FrameRgn(h, region, blue, 1, 1);
             OffsetRgn(region, 2, 3);
             InvertRgn(h, region);
             DeleteObject(region);
             DeleteObject(red);
             DeleteObject(blue);
         }},
        {"TextOut", [](CDC& dc) { dc.TextOut(1, 1, CString(L"Ag")); },
         [](HDC h) { TextOut(h, 1, 1, L"Ag", 2); }},
        {"ExtTextOut",
         [](CDC& dc) { dc.ExtTextOut(0, 0, ETO_OPAQUE, CRect(0, 0, 16, 8), CString(L"x"), nullptr); },
         [](HDC h) {
             RECT r{0, 0, 16, 8};
             ExtTextOut(h, 0, 0, ETO_OPAQUE, &r, L"x", 1, nullptr);
         }},
        {"DrawText",
         [](CDC& dc) {
             CRect r(0, 0, 16, 16);
             dc.DrawText(CString(L"Hi"), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         },
         [](HDC h) {
             RECT r{0, 0, 16, 16};
             DrawText(h, L"Hi", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         }},
        {"TabbedTextOut",
         [](CDC& dc) {
             INT stop = 8;
             const CSize extent = dc.TabbedTextOut(0, 2, CString(L"a\tb"), 1, &stop, 0);
             // The drawing returns the extent it covered, which must agree with the pure
             // measurement for the same tab stop.
             EXPECT_EQ(extent, dc.GetTabbedTextExtent(CString(L"a\tb"), 1, &stop));
         },
         [](HDC h) {
             INT stop = 8;
             TabbedTextOut(h, 0, 2, L"a\tb", 3, 1, &stop, 0);
         }},
        {"DrawState text",
         [](CDC& dc) { dc.DrawState(CPoint(1, 1), CSize(0, 0), L"&Go", DSS_NORMAL, TRUE, 0); },
         [](HDC h) {
             // A length of 0 means that the text ends at its null character. DST_PREFIXTEXT reads
             // the & as the mark of the underlined letter, which the member is told by its TRUE.
             DrawState(h, nullptr, nullptr, reinterpret_cast<LPARAM>(L"&Go"), 0, 1, 1, 0, 0, DST_PREFIXTEXT);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GdiCanvas byMember(16, 16, kGreen);
        GdiCanvas byCall(16, 16, kGreen);
        // Two canvases on which nothing was drawn would be equal too. The untouched picture is
        // kept so that such a case fails.
        const std::vector<DWORD> blank = byMember.Snapshot();
        {
            // The block detaches the CDC before the pictures are compared. The plain call has a
            // canvas of its own, so no state carries over from one to the other.
            CanvasDC dc(byMember);
            c.member(dc);
        }
        c.call(byCall.dc);
        EXPECT_NE(byMember.Snapshot(), blank) << "the call draws something";
        EXPECT_EQ(byMember.Snapshot(), byCall.Snapshot());
    }
    CGdiObject::DeleteTempMap();
}

TEST(AfxGdiDC, BlockTransfersTakeTheSourceCDC)
{
    GdiCanvas source(4, 4);
    source.Set(0, 0, kRed);
    source.Set(3, 3, kBlue);
    CDC* from = CDC::FromHandle(source.dc);
    GdiCanvas target(8, 8);
    CanvasDC dc(target);
    ASSERT_TRUE(dc.BitBlt(1, 1, 4, 4, from, 0, 0, SRCCOPY));
    // Source (0, 0) lands on (1, 1) and source (3, 3) on (4, 4).
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(4, 4), kBlue);
    target.Fill(kWhite);
    ASSERT_TRUE(dc.StretchBlt(0, 0, 8, 8, from, 0, 0, 4, 4, SRCCOPY));
    // Each source pixel becomes a 2 x 2 block: red covers (0, 0) to (1, 1), blue (6, 6) to (7, 7),
    // and (4, 1) comes from the white source pixel (2, 0).
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(7, 7), kBlue);
    EXPECT_EQ(target.At(4, 1), kWhite);
    target.Fill(kGreen);
    ASSERT_TRUE(dc.TransparentBlt(0, 0, 4, 4, from, 0, 0, 4, 4, kWhite));
    EXPECT_EQ(target.At(0, 0), kRed);
    EXPECT_EQ(target.At(1, 1), kGreen) << "the source's white is left out";
    // A raster operation without a source takes no source DC.
    ASSERT_TRUE(dc.BitBlt(0, 0, 8, 8, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(target.Count(kWhite), 64);
    CDC::DeleteTempMap();
}

TEST(AfxGdiDC, TextQueriesAndFormattedText)
{
    GdiCanvas canvas(80, 30);
    CanvasDC dc(canvas);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"DejaVu Sans"));
    CFont* old = dc.SelectObject(&font);
    CString face;
    EXPECT_GT(dc.GetTextFace(face), 0);
    wchar_t buffer[LF_FACESIZE] = {};
    // LF_FACESIZE counts the terminating null as well, so the buffer holds the longest face name a
    // LOGFONT can.
    dc.GetTextFace(LF_FACESIZE, buffer);
    EXPECT_EQ(face, CString(buffer));
    EXPECT_FALSE(face.IsEmpty());

    // DT_CALCRECT measures the same extent as GetTextExtent.
    CRect measured(0, 0, 0, 0);
    const int height = dc.DrawText(CString(L"Hello"), measured, DT_CALCRECT | DT_SINGLELINE);
    const CSize extent = dc.GetTextExtent(L"Hello", 5);
    EXPECT_EQ(measured.Width(), extent.cx);
    EXPECT_EQ(height, extent.cy);
    EXPECT_EQ(canvas.Count(kWhite), 80 * 30) << "measuring draws nothing";

    // The CString form never writes the shortened text back.
    CString text(L"A rather long line of text");
    CRect narrow(0, 0, 30, 20);
    // DT_MODIFYSTRING asks for the shortened text to be written to the string's buffer. The
    // rectangle is much narrower than the text, so there is something to shorten, and the caller's
    // CString must still keep its full text.
    dc.DrawText(text, narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(text, CString(L"A rather long line of text"));
    EXPECT_LT(canvas.Count(kWhite), 80 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 30; x < 80; ++x) {
            // ASSERT stops at the first wrong pixel, where EXPECT could report up to 1500 of them.
            ASSERT_EQ(canvas.At(x, y), kWhite) << "clipped to the rectangle at " << x << "," << y;
        }
    }
    ABC abc{};
    EXPECT_TRUE(dc.GetCharABCWidths('W', 'W', &abc));
    EXPECT_GT(abc.abcB, 0u);
    // `font` is destroyed before `dc` and the canvas, so it has to leave the DC here.
    dc.SelectObject(old);
}
