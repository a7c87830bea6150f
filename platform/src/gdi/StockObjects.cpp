/*
 * Builds the predefined GDI objects on demand and keeps them for the life of the process.
 * StockObject checks the index, then runs MakeStock once for that slot, marks and registers the
 * result, and returns the same pointer on later calls. NewDefaultBitmap bypasses the table and
 * makes a new object each time, though it is marked and registered in the same way.
 */
#include "StockObjects.h"

#include "GdiBitmap.h"
#include "GdiBrush.h"
#include "GdiFont.h"
#include "GdiPalette.h"
#include "GdiPen.h"

#include <platform/gdiobjects.h>

#include <array>
#include <cwchar>
#include <mutex>

namespace platform::gdi {

namespace {

GdiObject* MakeBrush(COLORREF color, UINT style = BS_SOLID)
{
    auto* brush = new GdiBrush;
    brush->style = style;
    brush->color = color;
    return brush;
}

GdiObject* MakePen(COLORREF color, int style = PS_SOLID)
{
    auto* pen = new GdiPen;
    pen->style = static_cast<UINT>(style);
    pen->color = color;
    return pen;
}

GdiObject* MakeFont(const wchar_t* face, int height, int weight, BYTE pitchAndFamily)
{
    auto* font = new GdiFont;
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = weight;
    font->logFont.lfCharSet = ANSI_CHARSET;
    font->logFont.lfPitchAndFamily = pitchAndFamily;
    // The copy stops short of the last element, so a name that fills the rest relies on that
    // element already being zero.
    std::wcsncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The twenty static colours of the default palette.
GdiObject* MakeDefaultPalette()
{
    static const BYTE colors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                       {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                       {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    auto* palette = new GdiPalette;
    // Table order becomes palette index order, so entry 7 is (192, 192, 192); the trailing 0 is
    // the entry's flags.
    for (const auto& c : colors)
        palette->entries.push_back({c[0], c[1], c[2], 0});
    return palette;
}

// A COLORREF holds blue in its high byte, but the colours here are greys, which read the same in
// either byte order.
GdiObject* MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return MakeBrush(0xFFFFFF);
    case LTGRAY_BRUSH:
        return MakeBrush(0xC0C0C0);
    case GRAY_BRUSH:
        return MakeBrush(0x808080);
    case DKGRAY_BRUSH:
        return MakeBrush(0x404040);
    case BLACK_BRUSH:
        return MakeBrush(0x000000);
    case NULL_BRUSH:
        return MakeBrush(0, BS_NULL);
    case WHITE_PEN:
        return MakePen(0xFFFFFF);
    case BLACK_PEN:
        return MakePen(0x000000);
    case NULL_PEN:
        return MakePen(0, PS_NULL);
    case OEM_FIXED_FONT:
        return MakeFont(L"Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    case ANSI_FIXED_FONT:
        return MakeFont(L"Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT:
        return MakeFont(L"MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        // Both indices get the same description but separate objects, since StockObject caches by
        // index.
        return MakeFont(L"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FIXED_FONT:
        return MakeFont(L"Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    case DEFAULT_GUI_FONT:
        // A negative height asks for the character height, without internal leading; the positive
        // heights above are cell heights.
        return MakeFont(L"MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    case DEFAULT_PALETTE:
        return MakeDefaultPalette();
    case DC_BRUSH: {
        auto* brush = static_cast<GdiBrush*>(MakeBrush(0xFFFFFF));
        // This flag is what sets the object apart from WHITE_BRUSH, which has the same style and
        // colour.
        brush->followsDcColor = true;
        return brush;
    }
    case DC_PEN: {
        auto* pen = static_cast<GdiPen*>(MakePen(0));
        pen->followsDcColor = true;
        return pen;
    }
    default:
        return nullptr;
    }
}

struct StockTable
{
    // One flag per slot, so building one object does not hold up a thread asking for another.
    std::once_flag once[DC_PEN + 1];
    std::array<GdiObject*, DC_PEN + 1> objects{};
};

StockTable& Table()
{
    // Never freed, so the pointers stay usable while static objects are destroyed at exit.
    static StockTable* table = new StockTable;
    return *table;
}

} // namespace

GdiObject* StockObject(int index)
{
    if (index < 0 || index > DC_PEN)
        return nullptr;
    StockTable& table = Table();
    // Concurrent first callers wait here until the slot is filled. An index without an object,
    // such as 9, stores null and is not tried again.
    std::call_once(table.once[index], [&] {
        GdiObject* object = MakeStock(index);
        if (object) {
            // Marked before registration, so the object is already stock when it becomes
            // registered.
            object->MarkStock();
            RegisterObject(object);
        }
        table.objects[index] = object;
    });
    return table.objects[index];
}

GdiBitmap* NewDefaultBitmap()
{
    GdiBitmap* bitmap =
        GdiBitmap::Create(1, -1, 1, BI_RGB, nullptr, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, false);
    bitmap->MarkStock();
    RegisterObject(bitmap);
    return bitmap;
}

} // namespace platform::gdi
