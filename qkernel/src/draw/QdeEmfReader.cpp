// Enhanced metafiles: a header record with the picture's frame in 0.01 mm and the reference device,
// then records of a type and a size in bytes.

#include "QdeByteReader.h"
#include "QdeMetafileBuilder.h"
#include "QdeMetafileReader.h"

#include "QdeMatrix.h"

#include <platform/textcodec.h>

#include <cmath>
#include <map>

namespace qde {

namespace {

// The bytes 20 45 4D 46 read as a little-endian number, which is " EMF" in ASCII.
constexpr std::uint32_t kEmfSignature = 0x464D4520;

// A pen, brush or font made by a record and kept until it is selected. Only the member that kind
// names is meaningful; kind starts as Pen, so the pen records do not set it.
struct EmfObject
{
    enum class Kind
    {
        Pen,
        Brush,
        Font
    };
    Kind kind = Kind::Pen;
    QdeMfPen pen;
    QdeMfBrush brush;
    QdeMfFont font;
};

// Walks the records of one metafile and replays them on a QdeMetafileBuilder. Read checks the
// header, sets the frame and feeds Record one record at a time; Record changes the builder's state
// or calls its drawing methods. False from any of the steps ends the reading, while records that
// are merely not drawn return true.
class EmfReader
{
public:
    EmfReader(const QdeByteReader& in, QdeMetafile& picture)
        : m_in(in), m_picture(picture), m_dc(picture, QdeMetafileBuilder::Mapping::Emf)
    {
    }

    bool Read();

private:
    bool Record(std::uint32_t type, const QdeByteReader& r);
    bool Points(const QdeByteReader& r, std::size_t countOff, std::size_t ptsOff, bool small,
                std::vector<PointQde>& pts);
    bool PolyPoly(const QdeByteReader& r, bool small, std::vector<std::vector<PointQde>>& polys);
    bool Bitmap(const QdeByteReader& r, std::size_t offBmi, std::size_t cbBmi, std::size_t offBits,
                std::size_t cbBits, double x, double y, double w, double h, long long sx, long long sy,
                long long sw, long long sh, bool yFromTop);
    void Select(std::uint32_t index);
    static RectQde Rect(const QdeByteReader& r, std::size_t off)
    {
        return RectQde(r.S32(off), r.S32(off + 4), r.S32(off + 8), r.S32(off + 12));
    }
    static PointQde Pt(const QdeByteReader& r, std::size_t off)
    {
        return PointQde(r.S32(off), r.S32(off + 4));
    }

    // Held by reference, so the byte reader passed to the constructor must outlive this object.
    const QdeByteReader& m_in;
    QdeMetafile& m_picture;
    QdeMetafileBuilder m_dc;
    // Keyed by the index the create records carry. Select copies from here into the builder's
    // state.
    std::map<std::uint32_t, EmfObject> m_objects;
};

// Returns true only when an end record is reached. On false the picture may already have its
// frame, so the caller has to go by the result and not by what the picture holds.
bool EmfReader::Read()
{
    // The header must itself be a record of type 1, with the signature at offset 40; 88 bytes is
    // the smallest header the format has.
    if (!m_in.Has(0, 88) || m_in.U32(0) != 1 || m_in.U32(40) != kEmfSignature)
        return false;
    const std::size_t headerSize = m_in.U32(4);
    const std::uint64_t totalBytes = m_in.U32(48);
    // The declared total may be smaller than the data, in which case the bytes after it are
    // ignored. It has to leave 20 bytes after the header, the size of an end record.
    if (headerSize < 88 || headerSize > m_in.Size() || totalBytes > m_in.Size() ||
        totalBytes < headerSize + 20)
        return false;
    const RectQde bounds = Rect(m_in, 8);
    const RectQde frame01mm = Rect(m_in, 24);
    const double devW = m_in.S32(72), devH = m_in.S32(76), mmW = m_in.S32(80), mmH = m_in.S32(84);
    const bool haveDevice = devW > 0 && devH > 0 && mmW > 0 && mmH > 0;
    // A reference device with a zero or negative size is not used, since it would give a
    // meaningless scale or a division by zero.
    if (haveDevice)
        m_dc.SetDevicePixelsPerMm(devW / mmW, devH / mmH);
    if (haveDevice && frame01mm.right > frame01mm.left && frame01mm.bottom > frame01mm.top) {
        // Frame units are 0.01 mm, hence the further division by 100. A device of 1920 pixels over
        // 480 mm has 4 pixels per mm, so kx is 0.04 and a frame edge at 10000 lands at 400.
        const double kx = devW / mmW / 100, ky = devH / mmH / 100;
        m_picture.frame =
            RectQde(frame01mm.left * kx, frame01mm.top * ky, frame01mm.right * kx, frame01mm.bottom * ky);
    } else if (bounds.right >= bounds.left && bounds.bottom >= bounds.top) {
        // Without a usable frame the bounds serve instead. Their right and bottom edges are
        // inclusive, so 0..99 becomes a frame 100 wide.
        m_picture.frame = RectQde(bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1);
    } else {
        return false;
    }

    const std::size_t end = static_cast<std::size_t>(totalBytes);
    std::size_t pos = headerSize;
    while (pos < end) {
        if (end - pos < 8)
            return false;
        const std::uint32_t type = m_in.U32(pos);
        const std::uint64_t size = m_in.U32(pos + 4);
        // A record is at least its own type and size fields. This minimum also guarantees that pos
        // advances, as a size of 0 would loop for ever.
        if (size < 8 || size > end - pos)
            return false;
        if (type == 14) // EOF
            return true;
        // Record sees just the bytes of its own record, so offsets in it count from the record's
        // start and cannot reach into the next one. The builder's Overflow() is asked after each
        // record, which stops a picture that has grown too large before more is added.
        if (!Record(type, m_in.Sub(pos, static_cast<std::size_t>(size))) || m_dc.Overflow())
            return false;
        pos += static_cast<std::size_t>(size);
    }
    return false; // no end record: the file was cut short
}

bool EmfReader::Points(const QdeByteReader& r, std::size_t countOff, std::size_t ptsOff, bool small,
                       std::vector<PointQde>& pts)
{
    if (!r.Has(countOff, 4))
        return false;
    const std::uint64_t count = r.U32(countOff);
    const std::size_t each = small ? 4 : 8;
    // The count is compared with the bytes present before the reserve, so a damaged count cannot
    // ask for a huge allocation. Three small points need 12 bytes, three large ones 24.
    if (!r.Has(ptsOff, count * each))
        return false;
    pts.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ptsOff + i * each;
        pts.push_back(small ? PointQde(r.S16(at), r.S16(at + 2)) : Pt(r, at));
    }
    return true;
}

// Reads several point lists: the number of lists at 24, the total number of points at 28, one
// count per list from 32, then the points of all lists in a row. On false the lists may be partly
// filled.
bool EmfReader::PolyPoly(const QdeByteReader& r, bool small, std::vector<std::vector<PointQde>>& polys)
{
    if (!r.Has(24, 8))
        return false;
    const std::uint64_t nPolys = r.U32(24);
    const std::uint64_t total = r.U32(28);
    const std::size_t each = small ? 4 : 8;
    if (!r.Has(32, nPolys * 4) || !r.Has(32 + nPolys * 4, total * each))
        return false;
    // The points begin after the table of counts, at 40 for two lists. This position runs on
    // through all the lists and is not reset between them.
    std::size_t at = 32 + static_cast<std::size_t>(nPolys) * 4;
    std::uint64_t used = 0;
    polys.resize(static_cast<std::size_t>(nPolys));
    for (std::size_t k = 0; k < nPolys; ++k) {
        const std::uint64_t count = r.U32(32 + 4 * k);
        used += count;
        // The range check above covered total points, so the counts together must not exceed it. A
        // sum below the total is accepted and the remaining points stay unread.
        if (used > total)
            return false;
        for (std::size_t i = 0; i < count; ++i, at += each)
            polys[k].push_back(small ? PointQde(r.S16(at), r.S16(at + 2)) : Pt(r, at));
    }
    return true;
}

// Decodes, crops and draws one embedded bitmap. Damaged data returns false and so ends the whole
// file, but an unsupported kind, or a source rectangle outside the bitmap, is skipped with true
// and the picture goes on.
bool EmfReader::Bitmap(const QdeByteReader& r, std::size_t offBmi, std::size_t cbBmi, std::size_t offBits,
                       std::size_t cbBits, double x, double y, double w, double h, long long sx, long long sy,
                       long long sw, long long sh, bool yFromTop)
{
    if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
        return false;
    QdeDib dib;
    const QdeDibResult res = DecodeDib(r.Sub(offBmi, cbBmi), r.Sub(offBits, cbBits), dib);
    if (res == QdeDibResult::Damaged)
        return false;
    // The decoded pixels are top-down already, so clearing the flag flips nothing; it just changes
    // how CropDib reads sy.
    if (yFromTop)
        dib.bottomUp = false; // the source of a block transfer is a device, its y counts from the top
    if (res == QdeDibResult::Ok && CropDib(dib, sx, sy, sw, sh))
        m_dc.Bitmap(x, y, w, h, std::move(dib));
    return true;
}

// Makes a stock or a created object current by copying it into the state. An index that is not in
// the table leaves the state as it is.
void EmfReader::Select(std::uint32_t index)
{
    QdeMfState& s = m_dc.State();
    // The top bit marks a stock object, which no record creates: 0x80000005 is the null brush.
    // Stock fonts, 10 to 17, all become the default QdeMfFont, and numbers without a case are
    // ignored.
    if (index & 0x80000000u) {
        switch (index & 0x7FFFFFFFu) {
        case 0:
            s.brush = QdeMfBrush{false, 0xFFFFFF};
            break;
        case 1:
            s.brush = QdeMfBrush{false, 0xC0C0C0};
            break;
        case 2:
            s.brush = QdeMfBrush{false, 0x808080};
            break;
        case 3:
            s.brush = QdeMfBrush{false, 0x404040};
            break;
        case 4:
            s.brush = QdeMfBrush{false, 0x000000};
            break;
        case 5:
            s.brush = QdeMfBrush{true, 0};
            break;
        case 6:
            s.pen = QdeMfPen{false, 0xFFFFFF, 0};
            break;
        case 7:
            s.pen = QdeMfPen{false, 0x000000, 0};
            break;
        case 8:
            s.pen = QdeMfPen{true, 0, 0};
            break;
        default:
            if ((index & 0x7FFFFFFFu) >= 10 && (index & 0x7FFFFFFFu) <= 17)
                s.font = QdeMfFont{};
            break;
        }
        return;
    }
    const auto it = m_objects.find(index);
    if (it == m_objects.end())
        return;
    switch (it->second.kind) {
    case EmfObject::Kind::Pen:
        s.pen = it->second.pen;
        break;
    case EmfObject::Kind::Brush:
        s.brush = it->second.brush;
        break;
    case EmfObject::Kind::Font:
        s.font = it->second.font;
        break;
    }
}

// Plays one record. Offsets include the 8 bytes of type and size, so the first field is at 8.
// Returns false if the record is too short for its type or its contents do not hold together.
bool EmfReader::Record(std::uint32_t type, const QdeByteReader& r)
{
    QdeMfState& s = m_dc.State();
    // Reads past the end give 0, which looks like a real value, so the fixed part of a record is
    // measured before its fields are used.
    auto need = [&](std::size_t bytes) { return r.Has(0, bytes); };
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: // POLYBEZIER, POLYGON, POLYLINE, POLYBEZIERTO, POLYLINETO
    case 85:
    case 86:
    case 87:
    case 88:
    case 89: { // the same with 16-bit points
        const bool small = type >= 85;
        // Maps the 16-bit types to their 32-bit twins, 85 to 2 and 89 to 6, so that one switch
        // serves both. The point layout is the sole difference.
        const std::uint32_t kind = small ? type - 83 : type;
        std::vector<PointQde> pts;
        if (!Points(r, 24, 28, small, pts))
            return false;
        switch (kind) {
        case 2:
            m_dc.PolyBezier(pts, false);
            break;
        case 3:
            m_dc.Polyline(pts, true);
            break;
        case 4:
            m_dc.Polyline(pts, false);
            break;
        case 5:
            m_dc.PolyBezier(pts, true);
            break;
        case 6:
            for (const PointQde& p : pts)
                m_dc.LineTo(p);
            break;
        }
        return true;
    }
    case 7:
    case 8:
    case 90:
    case 91: { // POLYPOLYLINE, POLYPOLYGON (and 16-bit)
        std::vector<std::vector<PointQde>> polys;
        if (!PolyPoly(r, type >= 90, polys))
            return false;
        // Polygons go over in one call because GDI fills them as a single area, where an inner
        // outline can cut a hole. Polylines have no interior and can be drawn one by one.
        if (type == 8 || type == 91) {
            m_dc.PolyPolygon(polys);
        } else {
            for (const auto& poly : polys)
                m_dc.Polyline(poly, false);
        }
        return true;
    }
    case 9:
    case 10:
    case 11:
    case 12: // window and viewport extent and origin
        if (!need(16))
            return false;
        // A viewport extent with a zero side is dropped and the former one stays. Once stored, a
        // zero would also survive the scaling records, which multiply the present extent.
        if (type == 9)
            m_dc.SetWindowExt(r.S32(8), r.S32(12));
        else if (type == 10)
            m_dc.SetWindowOrg(r.S32(8), r.S32(12));
        else if (type == 11 && r.S32(8) != 0 && r.S32(12) != 0)
            s.viewportExt = PointQde(r.S32(8), r.S32(12));
        else if (type == 12)
            s.viewportOrg = PointQde(r.S32(8), r.S32(12));
        return true;
    case 31:
    case 32: { // SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX
        if (!need(24))
            return false;
        // Held as doubles, so the product formed before the division cannot overflow a 32-bit
        // integer. An extent of 1000 scaled by 1/2 becomes 500.
        const double xNum = r.S32(8), xDen = r.S32(12), yNum = r.S32(16), yDen = r.S32(20);
        // A zero factor would divide by zero or flatten the picture; the record is skipped without
        // failing the file.
        if (xDen == 0 || yDen == 0 || xNum == 0 || yNum == 0)
            return true;
        if (type == 31)
            s.viewportExt = PointQde(s.viewportExt.x * xNum / xDen, s.viewportExt.y * yNum / yDen);
        else
            m_dc.SetWindowExt(s.windowExt.x * xNum / xDen, s.windowExt.y * yNum / yDen);
        return true;
    }
    case 17:
    case 18:
    case 19:
    case 22:
    case 24:
    case 25:
    case 57: // single-value settings
        if (!need(12))
            return false;
        // For background mode, fill mode and arc direction, 2 is the value for opaque, winding and
        // clockwise; anything else selects the opposite. The colours lose their top byte and keep
        // the file's order, with red lowest.
        if (type == 17)
            s.mapMode = static_cast<int>(r.U32(8));
        else if (type == 18)
            s.opaqueBackground = r.U32(8) == 2;
        else if (type == 19)
            s.winding = r.U32(8) == 2;
        else if (type == 22)
            s.textAlign = static_cast<int>(r.U32(8));
        else if (type == 24)
            s.textColor = r.U32(8) & 0xFFFFFF;
        else if (type == 25)
            s.bkColor = r.U32(8) & 0xFFFFFF;
        else if (type == 57)
            s.clockwiseArcs = r.U32(8) == 2;
        return true;
    case 27:
    case 54: // MOVETOEX, LINETO
        if (!need(16))
            return false;
        if (type == 27)
            m_dc.MoveTo(Pt(r, 8));
        else
            m_dc.LineTo(Pt(r, 8));
        return true;
    case 30: // INTERSECTCLIPRECT
        if (!need(24))
            return false;
        m_dc.IntersectClip(r.S32(8), r.S32(12), r.S32(16), r.S32(20));
        return true;
    case 75: { // EXTSELECTCLIPRGN: a region in device units, kept as its bounding box
        if (!need(16))
            return false;
        const std::uint64_t cb = r.U32(8);
        const std::uint32_t mode = r.U32(12);
        // Checked together with the 32-byte minimum below, this puts the whole region header
        // inside the record before the bounds are read.
        if (!r.Has(16, cb))
            return false;
        if (cb == 0) {
            if (mode == 5) // RGN_COPY of no region: no clip
                m_dc.ResetClip();
            return true;
        }
        if (cb < 32)
            return false;
        // The region starts at 16 and its bounding box lies 16 bytes into the region header, hence
        // the sums.
        const RectQde bound(r.S32(16 + 16), r.S32(16 + 20), r.S32(16 + 24), r.S32(16 + 28));
        // Modes other than copy and intersect leave the clip unchanged.
        if (mode == 5)
            m_dc.SetDeviceClip(bound);
        else if (mode == 1) // RGN_AND
            m_dc.IntersectDeviceClip(bound);
        return true;
    }
    case 33: // SAVEDC
        m_dc.Save();
        return true;
    case 34: // RESTOREDC
        if (!need(12))
            return false;
        // The value is signed: in GDI a negative one counts back from the latest save, so -1
        // undoes the last one.
        m_dc.Restore(r.S32(8));
        return true;
    case 35:
    case 36: { // SETWORLDTRANSFORM, MODIFYWORLDTRANSFORM
        // Six floats after the 8-byte start make 32 bytes; the modify record has its mode behind
        // them.
        if (!need(type == 35 ? 32 : 36))
            return false;
        const MatrixQde x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
        // An infinity or NaN in the world transform would spread to the coordinates of later
        // records, so the file is rejected.
        if (!IsFinite(x))
            return false;
        // A plain set is treated as mode 4, replace. Modes 2 and 3 differ in the order of the
        // product, which matters: scaling by 2 and then moving by 10 takes 1 to 12, the other way
        // round to 22.
        const std::uint32_t mode = type == 35 ? 4 : r.U32(32);
        if (mode == 1)
            s.world = MatrixQde();
        else if (mode == 2)
            s.world = Multiply(x, s.world);
        else if (mode == 3)
            s.world = Multiply(s.world, x);
        else if (mode == 4)
            s.world = x;
        return true;
    }
    case 37:
    case 40: // SELECTOBJECT, DELETEOBJECT
        if (!need(12))
            return false;
        // Deleting an object that is still selected does not disturb the drawing, because the
        // state has its own copy.
        if (type == 37)
            Select(r.U32(8));
        else
            m_objects.erase(r.U32(8));
        return true;
    case 38: { // CREATEPEN
        if (!need(28))
            return false;
        EmfObject obj;
        // The low four bits are the line style: 5 is no line, 0 to 4 are solid and the dash
        // patterns, and the rest are drawn solid.
        obj.pen.null = (r.U32(12) & 0x0F) == 5;
        obj.pen.dash = (r.U32(12) & 0x0F) <= 4 ? static_cast<int>(r.U32(12) & 0x0F) : 0;
        obj.pen.width = std::abs(r.S32(16));
        obj.pen.color = r.U32(24) & 0xFFFFFF;
        // A create record for an index in use replaces the old object.
        m_objects[r.U32(8)] = obj;
        return true;
    }
    case 95: { // EXTCREATEPEN
        if (!need(52))
            return false;
        EmfObject obj;
        // The pen is also null when its brush style at 36 is 1, the null brush.
        obj.pen.null = (r.U32(28) & 0x0F) == 5 || r.U32(36) == 1;
        obj.pen.dash = (r.U32(28) & 0x0F) <= 4 ? static_cast<int>(r.U32(28) & 0x0F) : 0;
        // The bit 0x00010000 marks a geometric pen, the kind whose width counts.
        obj.pen.width = (r.U32(28) & 0x00010000) ? r.U32(32) : 0; // cosmetic pens are one pixel
        obj.pen.color = r.U32(40) & 0xFFFFFF;
        m_objects[r.U32(8)] = obj;
        return true;
    }
    case 39:
    case 93:
    case 94: { // CREATEBRUSHINDIRECT; mono and pattern brushes become grey
        // The pattern kinds need just the index at 8, because their bitmap is not read.
        if (!need(type == 39 ? 24 : 12))
            return false;
        EmfObject obj;
        obj.kind = EmfObject::Kind::Brush;
        if (type == 39) {
            obj.brush.null = r.U32(12) == 1;
            obj.brush.color = r.U32(16) & 0xFFFFFF;
            // Style 2 is a hatched brush, with patterns numbered 0 to 5. A larger number leaves
            // hatch at its default, and the brush keeps its colour.
            if (r.U32(12) == 2 && r.U32(20) <= 5)
                obj.brush.hatch = static_cast<int>(r.U32(20));
        } else {
            obj.brush.color = 0x808080;
        }
        m_objects[r.U32(8)] = obj;
        return true;
    }
    case 82: { // EXTCREATEFONTINDIRECTW
        if (!need(104))
            return false;
        EmfObject obj;
        obj.kind = EmfObject::Kind::Font;
        obj.font.height = r.S32(12);
        obj.font.escapement = r.S32(20);
        obj.font.weight = r.S32(28);
        obj.font.italic = r.U8(32) != 0;
        std::u16string face;
        // The name takes up to 32 units from 40 to 104, the length checked above, so a name that
        // fills the field without a closing zero still ends inside the record.
        for (std::size_t i = 0; i < 32 && r.U16(40 + 2 * i) != 0; ++i)
            face.push_back(static_cast<char16_t>(r.U16(40 + 2 * i)));
        obj.font.face = platform::WideFromUtf16(face);
        m_objects[r.U32(8)] = obj;
        return true;
    }
    case 42:
    case 43: // ELLIPSE, RECTANGLE
        if (!need(24))
            return false;
        if (type == 42)
            m_dc.Ellipse(r.S32(8), r.S32(12), r.S32(16), r.S32(20));
        else
            m_dc.Rectangle(r.S32(8), r.S32(12), r.S32(16), r.S32(20));
        return true;
    case 44: // ROUNDRECT
        if (!need(32))
            return false;
        m_dc.RoundRect(r.S32(8), r.S32(12), r.S32(16), r.S32(20), r.S32(24), r.S32(28));
        return true;
    case 45:
    case 46:
    case 47:
    case 55: { // ARC, CHORD, PIE, ARCTO
        if (!need(40))
            return false;
        const auto kind = type == 45   ? QdeMetafileBuilder::ArcKind::Arc
                          : type == 46 ? QdeMetafileBuilder::ArcKind::Chord
                          : type == 47 ? QdeMetafileBuilder::ArcKind::Pie
                                       : QdeMetafileBuilder::ArcKind::ArcTo;
        // The box comes first, then two points that, as GDI defines it, fix the start and end of
        // the arc by their direction from the centre.
        m_dc.ArcShape(kind, r.S32(8), r.S32(12), r.S32(16), r.S32(20), Pt(r, 24), Pt(r, 32));
        return true;
    }
    case 59:
        m_dc.BeginPath();
        return true;
    case 60:
        m_dc.EndPath();
        return true;
    case 61:
        m_dc.CloseFigure();
        return true;
    case 62:
        // Type 62 fills, 63 outlines and fills, 64 outlines, so the first flag is the outline and
        // the second the interior.
        m_dc.FillPath(false, true);
        return true;
    case 63:
        m_dc.FillPath(true, true);
        return true;
    case 64:
        m_dc.FillPath(true, false);
        return true;
    case 68:
        m_dc.AbortPath();
        return true;
    case 83:
    case 84: { // EXTTEXTOUTA, EXTTEXTOUTW
        if (!need(76))
            return false;
        const PointQde at = Pt(r, 36);
        const std::uint64_t chars = r.U32(44);
        const std::size_t off = r.U32(48);
        const std::uint32_t options = r.U32(52);
        // Computed in 64 bits, as twice a 32-bit count may not fit in 32.
        const std::uint64_t bytes = chars * (type == 84 ? 2 : 1);
        if (!r.Has(off, bytes))
            return false;
        // The background goes down before the text, or it would cover it. It is also drawn when
        // the text is skipped below as glyph indices.
        if (options & 0x0002)
            m_dc.FillRectColor(r.S32(56), r.S32(60), r.S32(64), r.S32(68), s.bkColor);
        if (options & 0x0010)
            return true; // glyph indices of a font we do not have, not characters
        std::wstring text;
        if (type == 84) {
            std::u16string u;
            for (std::size_t i = 0; i < chars; ++i)
                u.push_back(static_cast<char16_t>(r.U16(off + 2 * i)));
            text = platform::WideFromUtf16(u);
        } else {
            text = platform::WideFromAnsi(std::string(reinterpret_cast<const char*>(r.Data() + off), chars));
        }
        // Bit 0 of the alignment is GDI's request to start at the current position, not at the
        // point given, and to move that position along.
        m_dc.Text(at, text, (s.textAlign & 1) != 0);
        return true;
    }
    case 76:
    case 77: { // BITBLT, STRETCHBLT
        if (!need(type == 76 ? 100 : 108))
            return false;
        const double x = r.S32(24), y = r.S32(28), w = r.S32(32), h = r.S32(36);
        const std::uint32_t rop = r.U32(40);
        const std::size_t cbBmi = r.U32(88);
        if (cbBmi == 0) {
            // No source: the operation paints the destination with the brush or a fixed colour.
            if (rop == 0x00F00021 && !s.brush.null)
                m_dc.FillRectColor(x, y, x + w, y + h, s.brush.color);
            else if (rop == 0x00000042 || rop == 0x00FF0062)
                m_dc.FillRectColor(x, y, x + w, y + h, rop == 0x42 ? 0x000000 : 0xFFFFFF);
            return true;
        }
        // A plain block transfer does not scale, so its source is as large as its destination; the
        // stretching kind has its own source size in the extra 8 bytes.
        const double sw = type == 77 ? r.S32(100) : w, sh = type == 77 ? r.S32(104) : h;
        return Bitmap(r, r.U32(84), cbBmi, r.U32(92), r.U32(96), x, y, w, h, r.S32(44), r.S32(48), sw, sh,
                      true);
    }
    case 81: // STRETCHDIBITS
        if (!need(80))
            return false;
        // Without a bitmap header there is nothing to draw, and the record is passed over.
        if (r.U32(52) == 0)
            return true;
        return Bitmap(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.S32(24), r.S32(28), r.S32(72),
                      r.S32(76), r.S32(32), r.S32(36), r.S32(40), r.S32(44), false);
    case 80: // SETDIBITSTODEVICE
        if (!need(76))
            return false;
        if (r.U32(52) == 0)
            return true;
        // This record has no scaling, so the source size at 40 and 44 is used for the destination
        // as well.
        return Bitmap(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.S32(24), r.S32(28), r.S32(40),
                      r.S32(44), r.S32(32), r.S32(36), r.S32(40), r.S32(44), false);
    case 1: // a second header is a damaged file
        return false;
    default:
        // Clipping, palettes, comments and the like change nothing we draw.
        return true;
    }
}

} // namespace

bool ReadEmf(const std::uint8_t* data, std::size_t size, QdeMetafile& picture)
{
    // Declared ahead of the EmfReader, which keeps a reference to it.
    const QdeByteReader in(data, size);
    EmfReader reader(in, picture);
    return reader.Read();
}

} // namespace qde
