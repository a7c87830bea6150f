// CGdiObject and its kinds: ownership of the handle, the handle map with its permanent and temporary
// wrappers, and each wrapper's calls checked against what the drawing layer reports.

#include "free_recorder.h"
#include "gdi_canvas.h"

#include "data/afxgdi/afxgdi_ids.h"

#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/CFont.h>
#include <afx/CPalette.h>
#include <afx/CPen.h>
#include <afx/CRgn.h>
#include <platform/sysmetrics.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <thread>
#include <vector>

namespace {

// Asks the drawing layer rather than a wrapper what a handle names. The answer is an OBJ_ constant
// while the object exists and 0 once it is gone, so the tests can tell, after a wrapper has died
// or been emptied, whether its object was deleted or merely let go.
DWORD TypeOf(HGDIOBJ object)
{
    return GetObjectType(object);
}

} // namespace

// ---- The handle map ------------------------------------------------------------------------------------

TEST(AfxGdiObjects, AnUnknownHandleGetsATemporaryWrapperThatDeleteTempMapFreesWithoutDeletingTheObject)
{
    // Start with no temporaries, so that a wrapper left by an earlier test on this thread cannot
    // be found under a handle value that has been used again.
    CGdiObject::DeleteTempMap();
    HPEN raw = CreatePen(PS_SOLID, 3, kRed);
    ASSERT_NE(raw, nullptr);

    CPen* temporary = CPen::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hObject, reinterpret_cast<HGDIOBJ>(raw));
    EXPECT_EQ(CPen::FromHandle(raw), temporary) << "one temporary per handle";
    EXPECT_EQ(CGdiObject::FromHandle(raw), temporary) << "the base class finds the same wrapper";
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CPen)));
    LOGPEN logPen{};
    EXPECT_EQ(temporary->GetLogPen(&logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnWidth.x, 3);

    {
        // The recorder lives just around the DeleteTempMap call, so what it reports comes from
        // that call. From here on temporary is only an address to look up and must not be
        // dereferenced.
        FreeRecorder frees;
        CGdiObject::DeleteTempMap();
        EXPECT_TRUE(frees.Freed(temporary)) << "DeleteTempMap frees the temporary wrapper";
    }
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(raw)), static_cast<DWORD>(OBJ_PEN))
        << "but never deletes the pen it wrapped";

    // A temporary made again after DeleteTempMap wraps the same handle.
    CPen* again = CPen::FromHandle(raw);
    ASSERT_NE(again, nullptr);
    // The handle is compared and not the wrapper's address, because a new wrapper may happen to
    // get the memory of the freed one.
    EXPECT_EQ(again->m_hObject, reinterpret_cast<HGDIOBJ>(raw));
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(raw)), static_cast<DWORD>(OBJ_PEN));
    // The pen was never attached to a wrapper, so the test still owns it and has to delete it.
    EXPECT_TRUE(DeleteObject(raw));
}

TEST(AfxGdiObjects, TemporaryWrappersAreOfTheClassThatFitsTheObject)
{
    // The bitmap and the region are created through their wrappers, which own them. The raw
    // palette and brush below have no wrapper until FromHandle makes one.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, nullptr));
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 1, 1));
    const LOGPALETTE palette{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE rawPalette = CreatePalette(&palette);
    HBRUSH rawBrush = CreateSolidBrush(kBlue);
    HFONT rawFont = static_cast<HFONT>(static_cast<void*>(GetStockObject(DEFAULT_GUI_FONT)));

    struct Case
    {
        HGDIOBJ handle;
        CRuntimeClass* kind;
    };
    const Case cases[] = {
        {GetStockObject(BLACK_PEN), RUNTIME_CLASS(CPen)},
        {reinterpret_cast<HGDIOBJ>(rawBrush), RUNTIME_CLASS(CBrush)},
        {reinterpret_cast<HGDIOBJ>(rawFont), RUNTIME_CLASS(CFont)},
        {reinterpret_cast<HGDIOBJ>(rawPalette), RUNTIME_CLASS(CPalette)},
    };
    for (const Case& c : cases) {
        // The base class lookup has nothing but the handle to go by, so the class of the new
        // wrapper has to follow from the type of the object. Every row of the table relies on
        // that.
        CGdiObject* wrapper = CGdiObject::FromHandle(c.handle);
        ASSERT_NE(wrapper, nullptr) << c.kind->m_lpszClassName;
        EXPECT_TRUE(wrapper->IsKindOf(c.kind)) << c.kind->m_lpszClassName;
        EXPECT_EQ(wrapper->GetSafeHandle(), c.handle);
    }
    // The permanent wrappers are found as they are.
    EXPECT_EQ(CGdiObject::FromHandle(static_cast<HBITMAP>(bitmap)), &bitmap);
    EXPECT_EQ(CRgn::FromHandle(region), &region);

    // A typed FromHandle gives null when the handle's wrapper is of another class.
    EXPECT_EQ(CPen::FromHandle(reinterpret_cast<HPEN>(rawBrush)), nullptr);
    // The refused lookup left the map entry as it was: the same handle still gives its brush
    // wrapper.
    EXPECT_EQ(CBrush::FromHandle(rawBrush)->m_hObject, reinterpret_cast<HGDIOBJ>(rawBrush));
    EXPECT_EQ(CGdiObject::FromHandle(static_cast<HGDIOBJ>(nullptr)), nullptr);
    EXPECT_EQ(CPen::FromHandle(nullptr), nullptr);

    // Drop the temporaries before the raw objects are deleted, so that no wrapper stays in the map
    // under a dead handle.
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(rawBrush)), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(rawPalette)), static_cast<DWORD>(OBJ_PAL));
    // Only these two are deleted by hand. The pen and the font are stock objects, and the bitmap
    // and the region go with their own wrappers.
    DeleteObject(rawBrush);
    DeleteObject(rawPalette);
}

TEST(AfxGdiObjects, AnAttachedWrapperIsPermanentAndItsDestructorDeletesTheObject)
{
    HBRUSH raw = CreateSolidBrush(kGreen);
    {
        CBrush brush;
        // Attach passes ownership to the wrapper. The test must not delete raw afterwards, as the
        // destructor at the end of the block does.
        ASSERT_TRUE(brush.Attach(raw));
        EXPECT_EQ(brush.m_hObject, reinterpret_cast<HGDIOBJ>(raw));
        EXPECT_EQ(CBrush::FromHandle(raw), &brush);
        EXPECT_EQ(CGdiObject::FromHandle(raw), &brush);
        CGdiObject::DeleteTempMap();
        EXPECT_EQ(CBrush::FromHandle(raw), &brush) << "DeleteTempMap leaves permanent wrappers alone";
        HBRUSH other = CreateSolidBrush(kRed);
        EXPECT_FALSE(brush.Attach(other)) << "one handle per wrapper";
        EXPECT_EQ(brush.m_hObject, reinterpret_cast<HGDIOBJ>(raw));
        // A refused Attach takes no ownership, so the second brush is still the test's to delete.
        DeleteObject(other);
    }
    // This is checked before another object is created, since a new one could take over the handle
    // value and make the old brush look alive.
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(raw)), 0u) << "the destructor deleted the brush";

    // Create calls attach too.
    HGDIOBJ created = nullptr;
    {
        CPen pen(PS_SOLID, 1, kRed);
        created = pen.m_hObject;
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(pen)), &pen);
        EXPECT_FALSE(pen.CreatePen(PS_DOT, 1, kBlue)) << "a wrapper that holds a pen makes no second one";
        EXPECT_EQ(pen.m_hObject, created);
    }
    EXPECT_EQ(TypeOf(created), 0u);
}

TEST(AfxGdiObjects, DetachHandsTheObjectBackAndForgetsTheWrapper)
{
    HPEN raw = nullptr;
    {
        CPen pen;
        ASSERT_TRUE(pen.CreatePen(PS_SOLID, 2, kBlue));
        raw = static_cast<HPEN>(pen);
        // Detach returns the handle and empties the wrapper in one step. From here the test owns
        // the pen, until it is attached again below.
        EXPECT_EQ(reinterpret_cast<HPEN>(pen.Detach()), raw);
        EXPECT_EQ(pen.m_hObject, nullptr);
        CPen* found = CPen::FromHandle(raw);
        ASSERT_NE(found, nullptr);
        EXPECT_NE(found, &pen) << "after Detach the handle has only a temporary wrapper";
        // An emptied wrapper has nothing to delete and reports failure. The pen it used to hold is
        // not affected.
        EXPECT_FALSE(pen.DeleteObject());
    }
    CGdiObject::DeleteTempMap();
    // By now the emptied wrapper's destructor has run and the temporary has been dropped, and the
    // pen must have survived both.
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(raw)), static_cast<DWORD>(OBJ_PEN));

    // DeleteObject deletes at once and leaves the wrapper empty and reusable.
    CPen pen;
    // Ownership moves back into a wrapper here, and the DeleteObject that follows ends the pen's
    // life, so raw needs no cleanup of its own.
    ASSERT_TRUE(pen.Attach(raw));
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_EQ(pen.m_hObject, nullptr);
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(raw)), 0u);
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 1, kRed));
}

TEST(AfxGdiObjects, StockAndSystemColourObjectsOutliveTheirWrappers)
{
    HGDIOBJ stock = GetStockObject(GRAY_BRUSH);
    HBRUSH system = GetSysColorBrush(COLOR_BTNFACE);
    {
        // The base class can hold an object of any kind; GetObjectType then tells which kind it
        // is.
        CGdiObject gray;
        ASSERT_TRUE(gray.CreateStockObject(GRAY_BRUSH));
        EXPECT_EQ(gray.m_hObject, stock);
        EXPECT_EQ(gray.GetObjectType(), static_cast<UINT>(OBJ_BRUSH));
        CBrush face;
        ASSERT_TRUE(face.CreateSysColorBrush(COLOR_BTNFACE));
        // The same handle comes back, so the wrapper holds the shared system brush and not a new
        // brush of the same colour.
        EXPECT_EQ(static_cast<HBRUSH>(face), system);
        LOGBRUSH logBrush{};
        ASSERT_EQ(face.GetLogBrush(&logBrush), static_cast<int>(sizeof logBrush));
        EXPECT_EQ(logBrush.lbColor, GetSysColor(COLOR_BTNFACE));
    }
    // Both wrappers have been destroyed at this point. Their handles are shared by other users of
    // the drawing layer, so destruction must not have deleted them, unlike the brush and pens in
    // the tests above.
    EXPECT_EQ(TypeOf(stock), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(system)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(AfxGdiObjects, EachThreadHasItsOwnMap)
{
    HPEN raw = CreatePen(PS_SOLID, 1, kRed);
    CPen attached(PS_DASH, 1, kBlue);
    // Make this thread's temporary before the other thread starts, so that both threads look up a
    // handle which is already wrapped here.
    CPen* here = CPen::FromHandle(raw);
    CPen* thereTemporary = nullptr;
    CPen* therePermanent = nullptr;
    // The thread only stores the pointers, and they are read after join, which orders the
    // accesses. Its temporaries end with it, so afterwards the pointers may be compared but not
    // followed.
    std::thread other([&] {
        thereTemporary = CPen::FromHandle(raw);
        therePermanent = CPen::FromHandle(static_cast<HPEN>(attached));
    });
    other.join();
    EXPECT_NE(thereTemporary, nullptr);
    // here stays alive the whole time, so the other thread's wrapper cannot have been given the
    // same address. Different pointers therefore mean different wrappers.
    EXPECT_NE(thereTemporary, here);
    EXPECT_NE(therePermanent, nullptr);
    EXPECT_NE(therePermanent, &attached) << "permanent wrappers belong to the thread that attached them";
    // The other thread's temporaries went with it; neither pen was deleted.
    EXPECT_EQ(TypeOf(reinterpret_cast<HGDIOBJ>(raw)), static_cast<DWORD>(OBJ_PEN));
    // The other thread had a temporary for this pen too. Its end must not delete a pen that is
    // owned by a wrapper on this thread.
    EXPECT_EQ(TypeOf(attached.m_hObject), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(CPen::FromHandle(raw), here);
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(attached)), &attached);
    CGdiObject::DeleteTempMap();
    DeleteObject(raw);
}

// ---- The kinds -----------------------------------------------------------------------------------------

TEST(AfxGdiObjects, PensReportWhatTheyWereMadeOf)
{
    CPen solid;
    ASSERT_TRUE(solid.CreatePen(PS_DASH, 1, kRed));
    LOGPEN logPen{};
    ASSERT_EQ(solid.GetLogPen(&logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(logPen.lopnColor, kRed);
    EXPECT_EQ(solid.GetObjectType(), static_cast<UINT>(OBJ_PEN));

    CPen indirect;
    // A LOGPEN keeps its width in a POINT, of which only x counts; the y of 0 is filler.
    const LOGPEN wide{PS_SOLID, {5, 0}, kBlue};
    ASSERT_TRUE(indirect.CreatePenIndirect(&wide));
    ASSERT_EQ(indirect.GetLogPen(&logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnWidth.x, 5);
    EXPECT_EQ(logPen.lopnColor, kBlue);

    const LOGBRUSH brush{BS_SOLID, kGreen, 0};
    // A geometric pen takes its colour from a LOGBRUSH. It is reported as OBJ_EXTPEN and not
    // OBJ_PEN, so it is read back with GetExtLogPen.
    CPen geometric(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, &brush);
    ASSERT_NE(geometric.m_hObject, nullptr);
    EXPECT_EQ(geometric.GetObjectType(), static_cast<UINT>(OBJ_EXTPEN));
    EXTLOGPEN ext{};
    // Only a positive size is asked for, because the length of an EXTLOGPEN depends on how many
    // style entries it carries.
    ASSERT_GT(geometric.GetExtLogPen(&ext), 0);
    EXPECT_EQ(ext.elpWidth, 4u);
    EXPECT_EQ(ext.elpColor, kGreen);
    EXPECT_TRUE(CPen::FromHandle(static_cast<HPEN>(geometric)) == &geometric);
    EXPECT_TRUE(solid != indirect);
    EXPECT_TRUE(*CGdiObject::FromHandle(static_cast<HPEN>(solid)) == solid);
}

TEST(AfxGdiObjects, BrushesOfEachStyleFillAsMade)
{
    GdiCanvas canvas(8, 2);
    CBrush solid(kRed);
    CBrush hatched(HS_VERTICAL, kBlue);
    // Rows of a monochrome bitmap are padded to 16 bits and only 8 pixels are used. Both bytes of
    // each word are equal, so byte order does not matter. 0xAA is 10101010 from the left and 0x55
    // is 01010101.
    const WORD rows[8] = {0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555};
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, rows));
    CBrush patterned(&pattern);
    CBrush indirect;
    const LOGBRUSH green{BS_SOLID, kGreen, 0};
    ASSERT_TRUE(indirect.CreateBrushIndirect(&green));

    LOGBRUSH logBrush{};
    ASSERT_EQ(hatched.GetLogBrush(&logBrush), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(logBrush.lbHatch, static_cast<ULONG_PTR>(HS_VERTICAL));
    ASSERT_EQ(patterned.GetLogBrush(&logBrush), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_PATTERN));

    // The right and bottom edges are excluded, so each rectangle covers one full row of the
    // canvas, which is 8 pixels.
    RECT row0{0, 0, 8, 1};
    RECT row1{0, 1, 8, 2};
    FillRect(canvas.dc, &row0, solid);
    FillRect(canvas.dc, &row1, indirect);
    EXPECT_EQ(canvas.Count(kRed), 8);
    EXPECT_EQ(canvas.Count(kGreen), 8);
    // The pattern copies the bitmap: its 0 bits take the text colour (black), 1 bits the background.
    FillRect(canvas.dc, &row0, patterned);
    const std::map<COLORREF, char> legend = {{kWhite, '.'}, {kBlack, '#'}, {kBlue, 'b'}, {kGreen, 'g'}};
    // Row 0 of the pattern starts with a 1 bit, so its first pixel is background and the picture
    // starts with a dot.
    EXPECT_EQ(canvas.Picture(0, 0, 8, 1, legend), std::vector<std::string>{".#.#.#.#"});
    pattern.DeleteObject();
    // Patterns are aligned to the brush origin and not to the filled rectangle. Canvas row 1
    // therefore gets pattern row 1, which starts with a 0 bit and so with black.
    FillRect(canvas.dc, &row1, patterned);
    EXPECT_EQ(canvas.Picture(0, 1, 8, 1, legend), std::vector<std::string>{"#.#.#.#."})
        << "the brush keeps its copy after the bitmap is deleted";
}

TEST(AfxGdiObjects, FontsKeepTheirLogFontAndPointFontsScaleToTheDevice)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"DejaVu Sans"));
    LOGFONT logFont{};
    ASSERT_EQ(font.GetLogFont(&logFont), static_cast<int>(sizeof logFont));
    // A negative height asks for character height and a positive one for cell height, so the sign
    // has to be kept along with the number.
    EXPECT_EQ(logFont.lfHeight, -20);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfItalic, TRUE);
    EXPECT_STREQ(logFont.lfFaceName, L"DejaVu Sans");

    CFont copy;
    ASSERT_TRUE(copy.CreateFontIndirect(&logFont));
    LOGFONT copied{};
    copy.GetLogFont(&copied);
    EXPECT_EQ(copied.lfWeight, FW_BOLD);

    // 12 points at 96 pixels an inch are 16 pixels of character height.
    CFont point;
    // The size is in tenths of a point: 120 * 96 / 720 = 16. It is stored as -16 because it is a
    // character height.
    ASSERT_TRUE(point.CreatePointFont(120, L"DejaVu Sans"));
    point.GetLogFont(&logFont);
    EXPECT_EQ(logFont.lfHeight, -16);
    // logFont still held ANSI_CHARSET from the first font, so this value can only come from the
    // new one.
    EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_STREQ(logFont.lfFaceName, L"DejaVu Sans");

    // On a DC with two device pixels a logical unit, the same size is half as many units.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The mapping mode has to be set first, because the extents are ignored in the default MM_TEXT
    // mode.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    CFont scaled;
    // The 16 pixels of the 12 point size are divided by the 2 pixels of a logical unit, which
    // gives 8 units.
    ASSERT_TRUE(scaled.CreatePointFont(120, L"DejaVu Sans", &dc));
    scaled.GetLogFont(&logFont);
    EXPECT_EQ(logFont.lfHeight, -8);
    // 10.5 points: 14 pixels.
    CFont odd;
    // 105 * 96 / 720 = 14. The face name may be null.
    ASSERT_TRUE(odd.CreatePointFont(105, nullptr));
    odd.GetLogFont(&logFont);
    EXPECT_EQ(logFont.lfHeight, -14);
}

TEST(AfxGdiObjects, BitmapsReportTheirSizeBitsAndDimension)
{
    CBitmap bitmap;
    // Monochrome rows padded to 16 bits: 1 bits white.
    const WORD rows[2] = {0x00F0, 0x0000};
    ASSERT_TRUE(bitmap.CreateBitmap(8, 2, 1, 1, rows));
    BITMAP info{};
    ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Two rows of 2 bytes make 4. The low byte of 0x00F0 comes first in memory, so row 0 is in
    // bits[0], bits[1] is padding and row 1 starts at bits[2].
    BYTE bits[4] = {};
    EXPECT_EQ(bitmap.GetBitmapBits(sizeof bits, bits), 4u);
    EXPECT_EQ(bits[0], 0xF0);
    EXPECT_EQ(bits[2], 0x00);
    const BYTE changed[4] = {0x0F, 0, 0xFF, 0};
    EXPECT_EQ(bitmap.SetBitmapBits(sizeof changed, changed), 4u);
    bitmap.GetBitmapBits(sizeof bits, bits);
    EXPECT_EQ(bits[0], 0x0F);
    EXPECT_EQ(bits[2], 0xFF);

    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(0, 0)) << "no dimension until one is set";
    // The setter returns the dimension it replaces, so this first call gives 0, 0 and the next one
    // gives 254, 127.
    EXPECT_EQ(bitmap.SetBitmapDimension(254, 127), CSize(0, 0));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(254, 127));
    EXPECT_EQ(bitmap.SetBitmapDimension(1, 2), CSize(254, 127));
    EXPECT_EQ(CBitmap::FromHandle(static_cast<HBITMAP>(bitmap))->GetBitmapDimension(), CSize(1, 2))
        << "the dimension belongs to the bitmap, not the wrapper";

    // A bitmap compatible with a fresh memory DC is monochrome; with a colour one selected, colour.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap mono;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&dc, 3, 3));
    mono.GetBitmap(&info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(4, 4, 1, 32, nullptr));
    CBitmap* previous = dc.SelectObject(&colour);
    ASSERT_NE(previous, nullptr);
    CBitmap compatible;
    ASSERT_TRUE(compatible.CreateCompatibleBitmap(&dc, 5, 6));
    compatible.GetBitmap(&info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 5);
    // colour is declared after dc and so is destroyed before it. It has to be selected out first,
    // since a bitmap should not be deleted while a DC still holds it.
    dc.SelectObject(previous);

    // A device-dependent bitmap made from device-independent pixels, compatible with the screen.
    BITMAPINFO dib{};
    dib.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    dib.bmiHeader.biWidth = 2;
    // A negative height means that the rows run from the top down.
    dib.bmiHeader.biHeight = -1;
    dib.bmiHeader.biPlanes = 1;
    dib.bmiHeader.biBitCount = 32;
    // These pixels are laid out as 0x00RRGGBB, the reverse of a COLORREF, so red sits in the high
    // byte here while RGB puts it in the low one.
    const DWORD pixels[2] = {0x00FF0000, 0x000000FF}; // red, blue
    CBitmap fromPixels;
    // CBM_INIT makes the call fill the new bitmap from pixels; without it the contents would not
    // be set.
    ASSERT_TRUE(fromPixels.CreateDIBitmap(nullptr, &dib.bmiHeader, CBM_INIT, pixels, &dib, DIB_RGB_COLORS));
    dc.SelectObject(&fromPixels);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 0), kBlue);
    dc.SelectObject(previous);
}

TEST(AfxGdiObjects, LoadBitmapFindsTheResourceThroughTheChain)
{
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDB_AFXGDI_STRIP));
    BITMAP info{};
    ASSERT_EQ(strip.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 12);
    EXPECT_EQ(info.bmHeight, 4);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* previous = dc.SelectObject(&strip);
    // The samples include the first and the last pixel of the strip, so an image that was flipped
    // or shifted would show up.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(dc.GetPixel(1, 0), kRed);
    EXPECT_EQ(dc.GetPixel(5, 1), kGreen);
    EXPECT_EQ(dc.GetPixel(11, 3), kBlue);
    dc.SelectObject(previous);

    CBitmap byName; // "#501" names the number 501
    EXPECT_TRUE(byName.LoadBitmap(L"#501"));
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(9999));
    // A failed load leaves the wrapper empty, not holding some stale handle.
    EXPECT_EQ(missing.m_hObject, nullptr);
    EXPECT_FALSE(strip.LoadBitmap(IDB_AFXGDI_STRIP)) << "one bitmap per wrapper";
}

TEST(AfxGdiObjects, RegionsCombineCopyCompareAndMove)
{
    CRgn a, b;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    // The two squares overlap for x from 5 up to but not including 10, and the results below
    // follow from that.
    ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(5, 0, 15, 10)));
    CRect box;

    CRgn both; // made by CombineRgn
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    ASSERT_NE(both.m_hObject, nullptr);
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(5, 0, 10, 10));
    CRgn either;
    // The squares have the same top and bottom, so their union is a single rectangle from 0 to 15
    // and counts as simple.
    EXPECT_EQ(either.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
    either.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 15, 10));
    CRgn apart;
    // XOR removes the overlap and leaves two pieces, x 0 to 5 and 10 to 15. The point at x 7 falls
    // in the gap between them.
    EXPECT_EQ(apart.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    EXPECT_TRUE(apart.PtInRegion(2, 2));
    EXPECT_FALSE(apart.PtInRegion(CPoint(7, 2)));
    EXPECT_TRUE(apart.PtInRegion(12, 9));
    EXPECT_FALSE(apart.RectInRegion(CRect(6, 1, 9, 9)));
    // This rectangle starts in the gap but reaches x 11, inside the right piece. Touching any part
    // of the region is enough.
    EXPECT_TRUE(apart.RectInRegion(CRect(6, 1, 12, 9)));

    CRgn copy;
    EXPECT_EQ(copy.CopyRgn(&apart), COMPLEXREGION);
    EXPECT_TRUE(copy.EqualRgn(&apart));
    // The copy now covers x 1 to 6 and 11 to 16, so 0, 0 is left in the original alone.
    EXPECT_EQ(copy.OffsetRgn(1, 0), COMPLEXREGION);
    EXPECT_FALSE(copy.EqualRgn(&apart)) << "a copy moves on its own";
    EXPECT_TRUE(apart.PtInRegion(0, 0));
    EXPECT_FALSE(copy.PtInRegion(0, 0));
    copy.OffsetRgn(CPoint(-1, 0));
    EXPECT_TRUE(copy.EqualRgn(&apart));

    // SetRectRgn replaces the old shape and does not add to it, so nothing of the two pieces
    // remains in the box.
    copy.SetRectRgn(CRect(1, 2, 3, 4));
    copy.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(1, 2, 3, 4));
    CRgn set; // SetRectRgn makes the region when there is none
    set.SetRectRgn(2, 2, 4, 4);
    set.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(2, 2, 4, 4));

    CRgn ellipse, triangle, rounded;
    ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 20, 10));
    EXPECT_TRUE(ellipse.PtInRegion(10, 5));
    EXPECT_FALSE(ellipse.PtInRegion(0, 0));
    // The slanted side runs along x + y = 10: the point 1, 1 lies inside it, and 8, 8, with a sum
    // of 16, lies outside.
    const POINT corners[3] = {{0, 0}, {10, 0}, {0, 10}};
    ASSERT_TRUE(triangle.CreatePolygonRgn(corners, 3, ALTERNATE));
    EXPECT_TRUE(triangle.PtInRegion(1, 1));
    EXPECT_FALSE(triangle.PtInRegion(8, 8));
    // The corner ellipse is 10 by 10, so the rounding takes up 5 pixels from each end of a side.
    // That cuts off 0, 0 but leaves the middle of the top edge, at x 10.
    ASSERT_TRUE(rounded.CreateRoundRectRgn(0, 0, 20, 20, 10, 10));
    EXPECT_FALSE(rounded.PtInRegion(0, 0));
    EXPECT_TRUE(rounded.PtInRegion(10, 0));

    CRgn empty;
    // Without a region the calls report failure: ERROR is a different result from NULLREGION,
    // which stands for a region that exists but is empty.
    EXPECT_EQ(empty.OffsetRgn(1, 1), ERROR);
    EXPECT_FALSE(empty.PtInRegion(0, 0));
}

TEST(AfxGdiObjects, PalettesCountAndCopyOutTheirEntries)
{
    // LOGPALETTE declares room for one entry only. The array behind it supplies the other two in
    // adjacent memory, so the count of 3 covers both members.
    struct
    {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } table{{0x300, 3, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {70, 80, 90, 0}}};
    CPalette palette;
    EXPECT_EQ(palette.GetEntryCount(), 0);
    ASSERT_TRUE(palette.CreatePalette(&table.head));
    EXPECT_EQ(palette.GetEntryCount(), 3);
    PALETTEENTRY entries[3] = {};
    // Five entries are asked for from index 1, but only 1 and 2 exist, so 2 are copied. They land
    // at the start of the buffer: entries[0] is palette entry 1.
    EXPECT_EQ(palette.GetPaletteEntries(1, 5, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 40);
    EXPECT_EQ(entries[1].peBlue, 90);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPalette* previous = dc.SelectPalette(&palette, FALSE);
    ASSERT_NE(previous, nullptr);
    // A new DC starts out with the stock default palette, so that is what the first selection
    // hands back.
    EXPECT_EQ(previous->m_hObject, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(dc.GetCurrentPalette(), &palette);
    // Selecting the old palette back returns the test's own wrapper, as the handle is in the map
    // as permanent, and leaves the DC no longer using it.
    EXPECT_EQ(dc.SelectPalette(previous, FALSE), &palette);
}
