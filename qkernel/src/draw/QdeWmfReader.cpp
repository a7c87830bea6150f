// Windows metafiles: an optional placeable header (bounding box and units per inch), the metafile
// header, then records of a size in 16-bit words, a function number and parameters.

#include "QdeByteReader.h"
#include "QdeMetafileBuilder.h"
#include "QdeMetafileReader.h"

#include <platform/textcodec.h>

#include <cmath>
#include <limits>
#include <optional>

namespace qde {

namespace {

// A file whose first 32-bit value equals this key starts with the 22-byte placeable header, and
// the metafile header follows at byte 22. In a file without it the metafile header stands at byte
// 0.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// One entry of the object table. Only the member that matches kind has a meaning. Other marks an
// object that is not drawn with but still has to fill its slot, because later records name objects
// by slot number.
struct WmfObject
{
    enum class Kind
    {
        Pen,
        Brush,
        Font,
        Other
    };
    Kind kind = Kind::Other;
    QdeMfPen pen;
    QdeMfBrush brush;
    QdeMfFont font;
};

// Reads one metafile in one pass. Read walks the records, Record turns each into calls on m_dc,
// and m_dc adds the shapes to the picture. The reader keeps references to the input and the
// picture, so both have to outlive it.
class WmfReader
{
public:
    WmfReader(const QdeByteReader& in, QdeMetafile& picture)
        : m_in(in), m_picture(picture), m_dc(picture, QdeMetafileBuilder::Mapping::Wmf)
    {
    }

    bool Read();

private:
    bool Record(std::uint16_t function, const QdeByteReader& p);
    // Single points are stored with y before x, so the caller passes the offset of y and x is
    // taken two bytes later. In MOVETO, y is at 6 and x at 8. The points of polylines and polygons
    // are stored x first and must not be read with this.
    PointQde Pt(const QdeByteReader& p, std::size_t offY) const
    {
        return PointQde(p.S16(offY + 2), p.S16(offY));
    }
    void AddObject(WmfObject&& obj);
    static std::wstring Ansi(const QdeByteReader& p, std::size_t off, std::size_t count);
    bool Bitmap(const QdeByteReader& p, std::size_t dibOffset, double x, double y, double w, double h, int sx,
                int sy, int sw, int sh);

    const QdeByteReader& m_in;
    QdeMetafile& m_picture;
    QdeMetafileBuilder m_dc;
    // Sized once from the header. The index is the object number that SELECTOBJECT and
    // DELETEOBJECT use, so entries must never be moved.
    std::vector<std::optional<WmfObject>> m_objects;
    std::size_t m_firstFree = 0; // no free slot below it
};

// Returns false for a damaged or truncated file. The picture is not cleared in that case, so its
// contents count only after true.
bool WmfReader::Read()
{
    std::size_t pos = 0;
    std::optional<RectQde> bounds;
    if (m_in.U32(0) == kPlaceableKey) {
        if (!m_in.Has(0, 22))
            return false;
        const double l = m_in.S16(6), t = m_in.S16(8), r = m_in.S16(10), b = m_in.S16(12);
        // A box without width or height would give a window extent of zero, so it is dropped and
        // the file is read as if it had no box.
        if (l != r && t != b)
            bounds = RectQde(l, t, r, b);
        pos = 22;
    }
    if (!m_in.Has(pos, 18))
        return false;
    const std::uint16_t type = m_in.U16(pos);
    const std::uint16_t headerWords = m_in.U16(pos + 2);
    const std::uint64_t totalWords = m_in.U32(pos + 6);
    if ((type != 1 && type != 2) || headerWords != 9)
        return false;
    // The total is held in 64 bits, so doubling even the largest 32-bit count cannot wrap. The
    // smallest valid file has the 9-word header and the 3-word end record, 24 bytes in all.
    if (totalWords * 2 > m_in.Size() - pos || totalWords < 9 + 3)
        return false; // the header promises more than the file holds
    m_objects.resize(m_in.U16(pos + 10));
    // The records end where the header says, not where the file ends. Bytes behind that point are
    // not looked at.
    const std::size_t end = pos + static_cast<std::size_t>(totalWords) * 2;
    // The box serves as the window from the start. This comes before the records so that a window
    // set by a record is applied after it and not overwritten.
    if (bounds) {
        m_dc.SetWindowOrg(bounds->left, bounds->top);
        m_dc.SetWindowExt(bounds->right - bounds->left, bounds->bottom - bounds->top);
    }

    pos += 18;
    bool sawEnd = false;
    while (pos < end) {
        // Six bytes are the size and the function number, the least that any record has.
        if (end - pos < 6)
            return false;
        const std::uint64_t words = m_in.U32(pos);
        const std::uint16_t function = m_in.U16(pos + 4);
        // A size below three words would not cover the record's own size and function number, and
        // a size of zero would leave pos where it is and loop forever.
        if (words < 3 || words * 2 > end - pos)
            return false;
        if (function == 0) {
            sawEnd = true;
            break;
        }
        const std::size_t bytes = static_cast<std::size_t>(words) * 2;
        // The record gets a view of its own bytes only, so the length checks in Record are against
        // the record and a bad count cannot read into the next one.
        if (!Record(function, m_in.Sub(pos, bytes)) || m_dc.Overflow())
            return false;
        pos += bytes;
    }
    // Without the end record the file was cut off, even if each record before was whole.
    if (!sawEnd)
        return false;

    if (m_dc.WindowSet()) {
        m_picture.frame = RectQde(0, 0, QdeMetafileBuilder::kWmfFrame, QdeMetafileBuilder::kWmfFrame);
        // A window with a negative extent flips the frame; keep it the right way round.
    } else {
        // No window: the picture is as large as what it draws.
        double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
        // The limits start inside out, left at the largest double and right at its negative, so
        // the first point replaces all four. If nothing was drawn, left stays greater than right,
        // which the test below uses to fall back to a 1 by 1 frame.
        for (const QdeMfItem& item : m_picture.items) {
            for (const PointQde& p : item.points) {
                l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
            }
            // The width of a text is not known here, so it counts with its origin and one font
            // height above it.
            if (item.kind == QdeMfItem::Kind::Text) {
                l = std::min(l, item.origin.x), t = std::min(t, item.origin.y - item.fontHeight);
                r = std::max(r, item.origin.x), b = std::max(b, item.origin.y);
            }
        }
        // The frame is at least one unit in each direction. A vertical line at x = 5 would have no
        // width and gets a frame from 5 to 6.
        m_picture.frame =
            l <= r ? RectQde(l, t, std::max(r, l + 1), std::max(b, t + 1)) : RectQde(0, 0, 1, 1);
    }
    return true;
}

// The caller must have checked that count bytes are present at off, since the bytes are copied
// here without a test.
std::wstring WmfReader::Ansi(const QdeByteReader& p, std::size_t off, std::size_t count)
{
    std::string bytes(reinterpret_cast<const char*>(p.Data() + off), count);
    return platform::WideFromAnsi(bytes);
}

// A create record does not say which slot it fills, so this has to follow the Windows rule exactly
// or later selections would pick the wrong object. With slots 0 to 2 filled and 1 deleted, the
// next object goes to 1 and the one after it to 3.
void WmfReader::AddObject(WmfObject&& obj)
{
    // An object takes the lowest free slot of the table; a full table takes no more.
    while (m_firstFree < m_objects.size() && m_objects[m_firstFree])
        ++m_firstFree;
    if (m_firstFree < m_objects.size())
        m_objects[m_firstFree++] = std::move(obj);
}

// Draws the part of a packed bitmap given by sx, sy, sw and sh into the target rectangle. Only a
// damaged bitmap fails the file. One that cannot be decoded for another reason, or whose crop
// fails, is left out and reading goes on. The length checks before each call keep dibOffset within
// the record, so the subtraction cannot wrap.
bool WmfReader::Bitmap(const QdeByteReader& p, std::size_t dibOffset, double x, double y, double w, double h,
                       int sx, int sy, int sw, int sh)
{
    QdeDib dib;
    const QdeDibResult r = DecodePackedDib(p.Sub(dibOffset, p.Size() - dibOffset), dib);
    if (r == QdeDibResult::Damaged)
        return false;
    if (r == QdeDibResult::Ok && CropDib(dib, sx, sy, sw, sh))
        m_dc.Bitmap(x, y, w, h, std::move(dib));
    return true;
}

// Carries out one record. False means the record is too short for its parameters or holds a
// damaged bitmap, and it ends the whole read; an unknown function is passed over with true. Most
// parameters are stored last first, which is why x and left are read from higher offsets than y
// and top.
bool WmfReader::Record(std::uint16_t function, const QdeByteReader& p)
{
    // p holds the whole record; parameters start at 6.
    const std::size_t n = p.Size();
    auto need = [&](std::size_t bytes) { return p.Has(6, bytes); };
    QdeMfState& s = m_dc.State();
    switch (function) {
    case 0x0201: // SETBKCOLOR
        if (!need(4))
            return false;
        // The low 24 bits hold the three colour bytes; the top byte is no part of the colour and
        // is masked off.
        s.bkColor = p.U32(6) & 0xFFFFFF;
        return true;
    case 0x0209: // SETTEXTCOLOR
        if (!need(4))
            return false;
        s.textColor = p.U32(6) & 0xFFFFFF;
        return true;
    case 0x0102: // SETBKMODE
        if (!need(2))
            return false;
        s.opaqueBackground = p.U16(6) == 2;
        return true;
    case 0x0106: // SETPOLYFILLMODE
        if (!need(2))
            return false;
        s.winding = p.U16(6) == 2;
        return true;
    case 0x012E: // SETTEXTALIGN
        if (!need(2))
            return false;
        s.textAlign = p.U16(6);
        return true;
    case 0x020B: // SETWINDOWORG
        if (!need(4))
            return false;
        m_dc.SetWindowOrg(p.S16(8), p.S16(6));
        return true;
    case 0x020C: // SETWINDOWEXT
        if (!need(4))
            return false;
        m_dc.SetWindowExt(p.S16(8), p.S16(6));
        return true;
    case 0x020F: // OFFSETWINDOWORG
        if (!need(4))
            return false;
        m_dc.SetWindowOrg(s.windowOrg.x + p.S16(8), s.windowOrg.y + p.S16(6));
        return true;
    case 0x0410: { // SCALEWINDOWEXT
        if (!need(8))
            return false;
        const double yDen = p.S16(6), yNum = p.S16(8), xDen = p.S16(10), xNum = p.S16(12);
        // A zero denominator leaves the extent as it is and does not fail the file. Otherwise an
        // extent of 1000 scaled by 1/2 becomes 500.
        if (xDen != 0 && yDen != 0)
            m_dc.SetWindowExt(s.windowExt.x * xNum / xDen, s.windowExt.y * yNum / yDen);
        return true;
    }
    case 0x0214: // MOVETO
        if (!need(4))
            return false;
        m_dc.MoveTo(Pt(p, 6));
        return true;
    case 0x0213: // LINETO
        if (!need(4))
            return false;
        m_dc.LineTo(Pt(p, 6));
        return true;
    case 0x0325:   // POLYLINE
    case 0x0324: { // POLYGON
        if (!need(2))
            return false;
        const int count = p.S16(6);
        // The count is checked against the record before memory is reserved, so a false count
        // cannot ask for more points than there are bytes.
        if (count < 0 || !p.Has(8, static_cast<std::size_t>(count) * 4))
            return false;
        std::vector<PointQde> pts;
        pts.reserve(count);
        for (int i = 0; i < count; ++i)
            pts.emplace_back(p.S16(8 + 4 * i), p.S16(10 + 4 * i));
        m_dc.Polyline(pts, function == 0x0324);
        return true;
    }
    case 0x0538: { // POLYPOLYGON
        if (!need(2))
            return false;
        const std::size_t polys = p.U16(6);
        if (!p.Has(8, polys * 2))
            return false;
        // The counts of all polygons come first and their points follow in one run, which at walks
        // through. With two polygons of 3 and 4 points the counts are at 8 and 10, the first
        // points at 12 and the second polygon's at 24.
        std::size_t at = 8 + polys * 2;
        std::vector<std::vector<PointQde>> all(polys);
        for (std::size_t k = 0; k < polys; ++k) {
            const std::size_t count = p.U16(8 + 2 * k);
            if (!p.Has(at, count * 4))
                return false;
            for (std::size_t i = 0; i < count; ++i, at += 4)
                all[k].emplace_back(p.S16(at), p.S16(at + 2));
        }
        m_dc.PolyPolygon(all);
        return true;
    }
    case 0x041B: // RECTANGLE
    case 0x0418: // ELLIPSE
        if (!need(8))
            return false;
        // The record stores bottom, right, top, left from 6 on. Reading from 12 down gives left,
        // top, right, bottom.
        if (function == 0x041B)
            m_dc.Rectangle(p.S16(12), p.S16(10), p.S16(8), p.S16(6));
        else
            m_dc.Ellipse(p.S16(12), p.S16(10), p.S16(8), p.S16(6));
        return true;
    case 0x061C: // ROUNDRECT
        if (!need(12))
            return false;
        // The corner ellipse's height and width come first, at 6 and 8, and the rectangle follows
        // from 10 in reverse order.
        m_dc.RoundRect(p.S16(16), p.S16(14), p.S16(12), p.S16(10), p.S16(8), p.S16(6));
        return true;
    case 0x0817:   // ARC
    case 0x081A:   // PIE
    case 0x0830: { // CHORD
        if (!need(16))
            return false;
        const auto kind = function == 0x0817   ? QdeMetafileBuilder::ArcKind::Arc
                          : function == 0x081A ? QdeMetafileBuilder::ArcKind::Pie
                                               : QdeMetafileBuilder::ArcKind::Chord;
        // The end point is stored at 6 and the start point at 10, so the later one is passed
        // first. Swapping them would draw the other part of the ellipse.
        m_dc.ArcShape(kind, p.S16(20), p.S16(18), p.S16(16), p.S16(14), Pt(p, 10), Pt(p, 6));
        return true;
    }
    case 0x0521: { // TEXTOUT
        if (!need(2))
            return false;
        const int count = p.S16(6);
        // The string is padded to a whole number of 16-bit words and the position follows it. A
        // count of 5 takes 6 bytes, a count of 4 takes 4. A negative count is raised to zero here
        // so that it does not turn into a huge size before the next line refuses it.
        const std::size_t padded = (static_cast<std::size_t>(std::max(count, 0)) + 1) & ~std::size_t(1);
        if (count < 0 || !p.Has(8, padded + 4))
            return false;
        // Bit 0 of the alignment is TA_UPDATECP: the text then starts at the current position
        // instead of the point in the record.
        m_dc.Text(Pt(p, 8 + padded), Ansi(p, 8, count), (s.textAlign & 1) != 0);
        return true;
    }
    case 0x0A32: { // EXTTEXTOUT
        if (!need(8))
            return false;
        const PointQde at = Pt(p, 6);
        const int count = p.S16(10);
        const std::uint16_t options = p.U16(12);
        std::size_t str = 14;
        // Either bit means that 8 bytes of rectangle stand before the string, which then starts at
        // 22 and not at 14. This rectangle is stored left, top, right, bottom, not in reverse.
        if (options & 0x0006) { // a rectangle follows
            if (!p.Has(14, 8))
                return false;
            if (options & 0x0002) // opaque: the rectangle is filled with the background colour
                m_dc.FillRectColor(p.S16(14), p.S16(16), p.S16(18), p.S16(20), s.bkColor);
            str = 22;
        }
        if (count < 0 || !p.Has(str, static_cast<std::size_t>(count)))
            return false;
        m_dc.Text(at, Ansi(p, str, count), (s.textAlign & 1) != 0);
        return true;
    }
    case 0x0416: // INTERSECTCLIPRECT
        if (!need(8))
            return false;
        m_dc.IntersectClip(p.S16(12), p.S16(10), p.S16(8), p.S16(6));
        return true;
    case 0x001E: // SAVEDC
        m_dc.Save();
        return true;
    case 0x0127: // RESTOREDC
        if (!need(2))
            return false;
        m_dc.Restore(p.S16(6));
        return true;
    case 0x02FA: { // CREATEPENINDIRECT
        if (!need(10))
            return false;
        WmfObject obj;
        obj.kind = WmfObject::Kind::Pen;
        // The low four bits are the line style. 5 is the null pen, 0 to 4 are solid and the dashed
        // styles, and higher ones such as PS_INSIDEFRAME are drawn solid.
        obj.pen.null = (p.U16(6) & 0x0F) == 5;
        obj.pen.dash = (p.U16(6) & 0x0F) <= 4 ? (p.U16(6) & 0x0F) : 0;
        // The width is the x of a stored point. Its y at 10 has no use, so the colour is at 12.
        obj.pen.width = std::abs(p.S16(8));
        obj.pen.color = p.U32(12) & 0xFFFFFF;
        AddObject(std::move(obj));
        return true;
    }
    case 0x02FC: { // CREATEBRUSHINDIRECT
        if (!need(8))
            return false;
        WmfObject obj;
        obj.kind = WmfObject::Kind::Brush;
        // Style 1 is the null brush and style 2 a hatched one, whose pattern number may be 0 to 5.
        // With a number outside that range the brush keeps its default hatch.
        obj.brush.null = p.U16(6) == 1;
        obj.brush.color = p.U32(8) & 0xFFFFFF;
        if (p.U16(6) == 2 && p.U16(12) <= 5)
            obj.brush.hatch = p.U16(12);
        AddObject(std::move(obj));
        return true;
    }
    case 0x02FB: { // CREATEFONTINDIRECT
        if (!need(18))
            return false;
        WmfObject obj;
        obj.kind = WmfObject::Kind::Font;
        obj.font.height = p.S16(6);
        obj.font.escapement = p.S16(10);
        obj.font.weight = p.S16(14);
        obj.font.italic = p.U8(16) != 0;
        std::size_t len = 0;
        // The face name ends at a zero byte, after 32 bytes or with the record, whichever comes
        // first, so a name without a terminator is accepted.
        while (len < 32 && p.Has(24 + len, 1) && p.U8(24 + len) != 0)
            ++len;
        obj.font.face = Ansi(p, 24, len);
        AddObject(std::move(obj));
        return true;
    }
    case 0x0142: { // DIBCREATEPATTERNBRUSH: drawn as a plain middle grey
        WmfObject obj;
        obj.kind = WmfObject::Kind::Brush;
        obj.brush.color = 0x808080;
        AddObject(std::move(obj));
        return true;
    }
    case 0x00F7: // CREATEPALETTE
    case 0x01F9: // CREATEPATTERNBRUSH
    case 0x06FF: // CREATEREGION
        // Nothing is drawn with these objects, but each must take a slot, or the numbers of all
        // objects created later would be off by one.
        AddObject(WmfObject{});
        return true;
    case 0x012D: { // SELECTOBJECT
        if (!need(2))
            return false;
        const std::size_t i = p.U16(6);
        // A number outside the table or an empty slot keeps what was selected before. The values
        // are assigned to the state, so deleting the object later does not change what is drawn
        // with it.
        if (i < m_objects.size() && m_objects[i]) {
            const WmfObject& obj = *m_objects[i];
            if (obj.kind == WmfObject::Kind::Pen)
                s.pen = obj.pen;
            else if (obj.kind == WmfObject::Kind::Brush)
                s.brush = obj.brush;
            else if (obj.kind == WmfObject::Kind::Font)
                s.font = obj.font;
        }
        return true;
    }
    case 0x01F0: { // DELETEOBJECT
        if (!need(2))
            return false;
        const std::size_t i = p.U16(6);
        if (i < m_objects.size()) {
            m_objects[i].reset();
            // m_firstFree has to come down to a slot freed below it, or AddObject would pass over
            // that slot.
            m_firstFree = std::min(m_firstFree, i);
        }
        return true;
    }
    case 0x0F43: // STRETCHDIB
        if (!need(22))
            return false;
        // From 12 upwards the record holds the source height, width, y and x, then the same four
        // for the target, then the bitmap at 28.
        return Bitmap(p, 28, p.S16(26), p.S16(24), p.S16(22), p.S16(20), p.S16(18), p.S16(16), p.S16(14),
                      p.S16(12));
    case 0x0B41: // DIBSTRETCHBLT
        // A record of exactly 14 words has no room for a bitmap behind its parameters, so decoding
        // is not tried.
        if (n == 14 * 2)
            return true; // without a bitmap: a raster operation on the destination only
        if (!need(20))
            return false;
        return Bitmap(p, 26, p.S16(24), p.S16(22), p.S16(20), p.S16(18), p.S16(16), p.S16(14), p.S16(12),
                      p.S16(10));
    case 0x0940: // DIBBITBLT
        if (n == 12 * 2)
            return true;
        if (!need(16))
            return false;
        // This record has one width and height for both sides, so they are passed twice and the
        // bitmap is copied without scaling.
        return Bitmap(p, 22, p.S16(20), p.S16(18), p.S16(16), p.S16(14), p.S16(12), p.S16(10), p.S16(16),
                      p.S16(14));
    case 0x061D: { // PATBLT
        if (!need(12))
            return false;
        const std::uint32_t rop = p.U32(6);
        const double h = p.S16(10), w = p.S16(12), y = p.S16(14), x = p.S16(16);
        // Only three raster operations are drawn: PATCOPY fills with the brush colour, BLACKNESS
        // and WHITENESS fill with black or white whatever the brush. Others would need the pixels
        // already there and are passed over.
        if (rop == 0x00F00021 && !s.brush.null)
            m_dc.FillRectColor(x, y, x + w, y + h, s.brush.color);
        else if (rop == 0x00000042 || rop == 0x00FF0062)
            m_dc.FillRectColor(x, y, x + w, y + h, rop == 0x42 ? 0x000000 : 0xFFFFFF);
        return true;
    }
    default:
        // Records that change nothing we draw (clipping, palettes, escapes, stretch modes).
        return true;
    }
}

} // namespace

// The byte reader is declared before the metafile reader because the latter holds a reference to
// it.
bool ReadWmf(const std::uint8_t* data, std::size_t size, QdeMetafile& picture)
{
    const QdeByteReader in(data, size);
    WmfReader reader(in, picture);
    return reader.Read();
}

} // namespace qde
