// Creating, selecting, querying and deleting drawing objects.

#include "DeviceContext.h"
#include "GdiBitmap.h"
#include "GdiBrush.h"
#include "GdiFont.h"
#include "GdiPalette.h"
#include "GdiPen.h"
#include "GdiRegion.h"
#include "StockObjects.h"

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdiobjects.h>
#include <platform/gdiregion.h>

#include <algorithm>
#include <cstring>

using namespace platform::gdi;

namespace platform::gdi {

// The masks repeat the 8 x 8 cell in both directions, negative coordinates included: for
// HS_BDIAGONAL, (10,-3) becomes (2,5), and 2 + 5 == 7 puts it on the line. An unknown hatch has no
// line pixels.
bool HatchBit(int hatch, int x, int y)
{
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL: // top left to bottom right
        return x == y;
    case HS_BDIAGONAL: // bottom left to top right
        return x + y == 7;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

int RegionKind(const QRegion& region)
{
    // Tested first because an empty region has no rectangles and would otherwise count as
    // COMPLEXREGION.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace platform::gdi

namespace {

// Makes a new object findable by its handle. From here on it is freed through DestroyObject, so
// creators fill it in before calling this.
template <class H> H Register(GdiObject* object)
{
    RegisterObject(object);
    return HandleOf<H>(object);
}

} // namespace

// Keeps just the line style bits. Styles beyond PS_INSIDEFRAME, among them PS_USERSTYLE, turn into
// PS_SOLID instead of failing, a negative width becomes 0, and the colour loses its top byte.
HPEN CreatePen(int style, int width, COLORREF color)
{
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME)
        style = PS_SOLID;
    auto* pen = new GdiPen;
    pen->style = static_cast<UINT>(style & PS_STYLE_MASK);
    pen->width = std::max(0, width);
    pen->color = color & 0xFFFFFF;
    return Register<HPEN>(pen);
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen)
        return nullptr;
    // The width comes from the x member alone; y is ignored.
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

// Checks everything before allocating, so that a refused call leaves no object behind. The style
// array is copied and may go away after the call.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL && brush->lbStyle != BS_HATCHED))
        return nullptr;
    // A user style needs between 1 and 16 entries.
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && (!styles || styleCount == 0 || styleCount > 16))
        return nullptr;
    // A cosmetic pen is accepted at width 1 alone.
    if ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1)
        return nullptr;
    auto* pen = new GdiPen;
    pen->MarkExtended();
    // A null brush replaces the whole style, type, cap and join bits included, so that IsNull
    // holds for the pen.
    pen->style = brush->lbStyle == BS_NULL ? PS_NULL : style;
    pen->width = static_cast<int>(width);
    pen->color = brush->lbColor & 0xFFFFFF;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE)
        pen->userStyle.assign(styles, styles + styleCount);
    return Register<HPEN>(pen);
}

// The style stays at GdiBrush's default, BS_SOLID.
HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* brush = new GdiBrush;
    brush->color = color & 0xFFFFFF;
    return Register<HBRUSH>(brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    // The range check relies on the HS_ constants being consecutive.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto* brush = new GdiBrush;
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->color = color & 0xFFFFFF;
    return Register<HBRUSH>(brush);
}

// Copies the pixels, so later drawing into the bitmap, or deleting it, does not change the brush.
// The bitmap handle is stored without a selection count and so does not keep the bitmap alive.
HBRUSH CreatePatternBrush(HBITMAP bitmapHandle)
{
    auto* bitmap = Lookup<GdiBitmap>(bitmapHandle);
    if (!bitmap)
        return nullptr;
    auto* brush = new GdiBrush;
    brush->style = BS_PATTERN;
    brush->sourceBitmap = bitmapHandle;
    brush->monoPattern = bitmap->IsMono();
    brush->pattern = QImage(bitmap->Width(), bitmap->Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x) {
            QRgb pixel = bitmap->PixelAt(x, y);
            // Reduces a monochrome bitmap's own colours to its bits: index 1 is stored as white
            // and index 0 as black, whatever its colour table holds.
            if (brush->monoPattern)
                pixel = bitmap->NearestIndex(pixel) ? 0xFFFFFFFFu : 0xFF000000u;
            brush->pattern.setPixel(x, y, pixel);
        }
    return Register<HBRUSH>(brush);
}

// The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle for
// the pattern styles.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return nullptr;
    switch (logBrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: {
        auto* brush = new GdiBrush;
        brush->style = BS_NULL;
        return Register<HBRUSH>(brush);
    }
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN:
    // Ends up as a BS_PATTERN brush, and GetObject reports it as that.
    case BS_PATTERN8X8:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return nullptr;
    auto* font = new GdiFont;
    font->logFont = *logFont;
    // The caller's face name may fill the array without a terminator. Forcing one limits the name
    // to LF_FACESIZE - 1 characters.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return Register<HFONT>(font);
}

// Packs the arguments into a LOGFONT and leaves the rest to CreateFontIndirect. A null face name
// gives an empty one.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with 0 before narrowing, because a plain cast to BYTE would turn a true value such
    // as 256 into 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Stops one short of the array's end; the zero-filled record supplies the terminator.
    if (faceName)
        for (int i = 0; i < LF_FACESIZE - 1 && faceName[i]; ++i)
            lf.lfFaceName[i] = faceName[i];
    return CreateFontIndirect(&lf);
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette || logPalette->palNumEntries == 0)
        return nullptr;
    auto* palette = new GdiPalette;
    // palPalEntry is declared with one element but runs on past the struct, so the caller must
    // really provide palNumEntries entries.
    palette->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return Register<HPALETTE>(palette);
}

// With null entries, returns the palette's size. Otherwise it returns the number copied, cut at
// the palette's end: start 10 and count 20 on 16 entries copy 6, and a start past the end copies
// 0.
UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto* palette = Lookup<GdiPalette>(handle);
    if (!palette)
        return 0;
    if (!entries)
        return static_cast<UINT>(palette->entries.size());
    UINT copied = 0;
    for (; copied < count && start + copied < palette->entries.size(); ++copied)
        entries[copied] = palette->entries[start + copied];
    return copied;
}

// The last argument, background or foreground, has no effect here. A handle to another kind of
// object fails the typed lookup and gives null.
HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL)
{
    auto* dc = DcOf(hdc);
    auto* palette = Lookup<GdiPalette>(handle);
    if (!dc || !palette)
        return nullptr;
    return HandleOf<HPALETTE>(dc->Select(palette));
}

// Maps no colours: 0 for a live DC says that no entries changed, and 0xFFFFFFFF is GDI_ERROR for
// an unknown one.
UINT RealizePalette(HDC hdc)
{
    return DcOf(hdc) ? 0 : 0xFFFFFFFFu;
}

HGDIOBJ GetStockObject(int index)
{
    return HandleOf<HGDIOBJ>(StockObject(index));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    auto* dc = DcOf(hdc);
    GdiObject* object = LookupObject(handle);
    // A DC sits in the same handle table as the objects it selects, so it could be passed to
    // itself.
    if (!dc || !object || object == dc)
        return nullptr;
    // A region becomes the clip instead of a selected object. The result is then the region kind
    // cast to a handle, not a previous object, and must not be selected back.
    if (object->Kind() == ObjectKind::Region) {
        const int kind = SelectClipRgn(hdc, reinterpret_cast<HRGN>(handle));
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(kind));
    }
    if (object->Kind() == ObjectKind::Dc || object->Kind() == ObjectKind::MemoryDc)
        return nullptr;
    return HandleOf<HGDIOBJ>(dc->Select(object));
}

// Refuses DCs, which are not deleted through this call.
BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = LookupObject(handle);
    if (!object || object->Kind() == ObjectKind::Dc || object->Kind() == ObjectKind::MemoryDc)
        return FALSE;
    // Has to come before DestroyObject, which returns false for a stock object; here the caller is
    // told of success and the object stays.
    if (object->IsStock())
        return TRUE;
    // An object still selected somewhere lives on until it is deselected.
    return DestroyObject(object) ? TRUE : FALSE;
}

// Picks the record by the object's kind. A null buffer asks for the size; otherwise at most size
// bytes are copied and their number returned, so a short buffer gets the start of the record.
int GetObject(HGDIOBJ handle, int size, LPVOID buffer)
{
    GdiObject* object = LookupObject(handle);
    if (!object || size < 0)
        return 0;
    auto copyOut = [&](const void* record, int recordSize) {
        if (!buffer)
            return recordSize;
        const int copied = std::min(size, recordSize);
        std::memcpy(buffer, record, static_cast<size_t>(copied));
        return copied;
    };
    switch (object->Kind()) {
    // CreatePen's pens report a LOGPEN, those marked extended an EXTLOGPEN, though both are GdiPen
    // objects.
    case ObjectKind::Pen: {
        auto* pen = static_cast<GdiPen*>(object);
        LOGPEN record{pen->style, {pen->width, 0}, pen->color};
        return copyOut(&record, sizeof record);
    }
    case ObjectKind::ExtPen: {
        auto* pen = static_cast<GdiPen*>(object);
        EXTLOGPEN record{};
        record.elpPenStyle = pen->style;
        record.elpWidth = static_cast<DWORD>(pen->width);
        record.elpBrushStyle = pen->IsNull() ? BS_NULL : BS_SOLID;
        record.elpColor = pen->color;
        record.elpNumEntries = static_cast<DWORD>(pen->userStyle.size());
        if (!pen->userStyle.empty())
            record.elpStyleEntry[0] = pen->userStyle[0];
        return copyOut(&record, sizeof record);
    }
    case ObjectKind::Brush: {
        auto* brush = static_cast<GdiBrush*>(object);
        LOGBRUSH record{brush->style, brush->color, 0};
        if (brush->style == BS_HATCHED)
            record.lbHatch = static_cast<ULONG_PTR>(brush->hatch);
        else if (brush->style == BS_PATTERN)
            record.lbHatch = reinterpret_cast<ULONG_PTR>(brush->sourceBitmap);
        return copyOut(&record, sizeof record);
    }
    case ObjectKind::Font:
        return copyOut(&static_cast<GdiFont*>(object)->logFont, sizeof(LOGFONT));
    // A palette reports just its entry count, as a WORD; GetPaletteEntries gives the colours.
    case ObjectKind::Palette: {
        const WORD count = static_cast<WORD>(static_cast<GdiPalette*>(object)->entries.size());
        return copyOut(&count, sizeof count);
    }
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<GdiBitmap*>(object);
        // DIBSECTION begins with a BITMAP, so one record serves both answers.
        DIBSECTION record{};
        record.dsBm.bmType = 0;
        record.dsBm.bmWidth = bitmap->Width();
        record.dsBm.bmHeight = bitmap->Height();
        record.dsBm.bmPlanes = 1;
        record.dsBm.bmBitsPixel = static_cast<WORD>(bitmap->Depth());
        if (bitmap->IsDibSection()) {
            record.dsBm.bmWidthBytes = bitmap->Stride();
            record.dsBm.bmBits = bitmap->Bits();
            BITMAPINFOHEADER& h = record.dsBmih;
            h.biSize = sizeof(BITMAPINFOHEADER);
            h.biWidth = bitmap->Width();
            // A negative height marks rows stored from the top down.
            h.biHeight = bitmap->TopDown() ? -bitmap->Height() : bitmap->Height();
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(bitmap->Depth());
            h.biCompression = bitmap->Compression();
            h.biSizeImage = static_cast<DWORD>(bitmap->ByteSize());
            h.biClrUsed = static_cast<DWORD>(bitmap->Palette().size());
            std::memcpy(record.dsBitfields, bitmap->Masks(), sizeof record.dsBitfields);
            // The full record goes out just when the buffer can hold all of it. A smaller buffer,
            // or a size query with null, falls through to the plain BITMAP.
            if (buffer && size >= static_cast<int>(sizeof(DIBSECTION)))
                return copyOut(&record, sizeof record);
        } else {
            // Rows are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 =
            // 2 words, or 4 bytes. bmBits stays null, since these pixels are not shared with the
            // caller.
            record.dsBm.bmWidthBytes = ((bitmap->Width() * bitmap->Depth() + 15) / 16) * 2;
        }
        return copyOut(&record.dsBm, sizeof(BITMAP));
    }
    case ObjectKind::Region:
    case ObjectKind::Dc:
    case ObjectKind::MemoryDc:
        return 0;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    GdiObject* object = LookupObject(handle);
    return object ? static_cast<DWORD>(object->Kind()) : 0;
}

// Reads the selection without changing it or any selection count.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    auto* dc = DcOf(hdc);
    if (!dc)
        return nullptr;
    const DcState& state = dc->State();
    switch (type) {
    // Both pen types share the DC's one pen slot, so either returns the current pen whatever its
    // kind.
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return HandleOf<HGDIOBJ>(state.pen);
    case OBJ_BRUSH:
        return HandleOf<HGDIOBJ>(state.brush);
    case OBJ_FONT:
        return HandleOf<HGDIOBJ>(state.font);
    case OBJ_BITMAP:
        return HandleOf<HGDIOBJ>(state.bitmap);
    case OBJ_PAL:
        return HandleOf<HGDIOBJ>(state.palette);
    default:
        return nullptr;
    }
}

// Changes nothing; the result just tells whether the handle is live.
BOOL UnrealizeObject(HGDIOBJ handle)
{
    return LookupObject(handle) ? TRUE : FALSE;
}

BOOL GdiFlush()
{
    return TRUE;
}
