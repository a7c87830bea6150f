/*
 * Turns drawing calls in logical coordinates into picture items in device space. Figures pass
 * through AddFigure, which maps their points at once and then adds them to the open path or hands
 * them to Emit, which copies pen, brush and clip from the current state into a new item. Text and
 * bitmaps build their items directly. A path needs BeginPath, figures, EndPath and FillPath, in
 * that order. Passing a limit on items, points or pixels sets an overflow flag that stays set.
 */
#include "QdeMetafileBuilder.h"

#include "QdeMatrix.h"

#include <cmath>
#include <numbers>

namespace qde {

namespace {

constexpr std::size_t kMaxPoints = 20u * 1000 * 1000;
constexpr std::size_t kMaxItems = 2u * 1000 * 1000;
constexpr std::size_t kMaxSavedStates = 10000;
constexpr std::size_t kMaxPixels = 128u * 1024 * 1024;
constexpr double kPi = std::numbers::pi;

// The angle is the ellipse's parameter, not the direction seen from the centre; on a flattened
// ellipse the two agree only on the axes.
PointQde OnEllipse(double cx, double cy, double rx, double ry, double a)
{
    return PointQde(cx + rx * std::cos(a), cy + ry * std::sin(a));
}

// Appends an elliptical arc as cubic Beziers. Angles grow clockwise on a page with y downwards.
void AppendArc(std::vector<PointQde>& pts, std::vector<BYTE>& types, double cx, double cy, double rx,
               double ry, double start, double sweep, BYTE firstType)
{
    pts.push_back(OnEllipse(cx, cy, rx, ry, start));
    types.push_back(firstType);
    // One cubic covers at most a quarter turn, where its error is tiny. The small subtraction
    // stops rounding from adding a piece: a full turn gives 4, not 5.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    const double d = sweep / n;
    // Length of the control arms relative to the radius, about 0.5523 for a quarter turn. A
    // negative sweep makes it negative, which turns the tangents round.
    const double k = 4.0 / 3.0 * std::tan(d / 4);
    for (int i = 0; i < n; ++i) {
        const double a = start + i * d;
        const double b = a + d;
        const PointQde p0 = OnEllipse(cx, cy, rx, ry, a);
        const PointQde p3 = OnEllipse(cx, cy, rx, ry, b);
        pts.emplace_back(p0.x - k * rx * std::sin(a), p0.y + k * ry * std::cos(a));
        pts.emplace_back(p3.x + k * rx * std::sin(b), p3.y - k * ry * std::cos(b));
        pts.push_back(p3);
        types.insert(types.end(), 3, PT_BEZIERTO);
    }
}

} // namespace

QdeMetafileBuilder::QdeMetafileBuilder(QdeMetafile& picture, Mapping mapping)
    : m_picture(picture), m_mapping(mapping)
{
}

void QdeMetafileBuilder::SetDevicePixelsPerMm(double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0) {
        m_pxPerMmX = x;
        m_pxPerMmY = y;
    }
}

void QdeMetafileBuilder::SetWindowOrg(double x, double y)
{
    m_state.windowOrg = PointQde(x, y);
}

void QdeMetafileBuilder::SetWindowExt(double x, double y)
{
    if (x == 0 || y == 0)
        return; // a zero extent would map everything onto a line
    m_state.windowExt = PointQde(x, y);
    m_windowSet = true;
}

// Only m_state is saved: the path, the window-set flag and the running totals are not affected by
// Save or Restore.
void QdeMetafileBuilder::Save()
{
    if (m_saved.size() < kMaxSavedStates)
        m_saved.push_back(m_state);
}

// Negative numbers count back from the latest save, positive ones up from the first. With 3 saved,
// -1 and 3 both pick the third and leave 2; 0 or a number out of range does nothing.
void QdeMetafileBuilder::Restore(int which)
{
    if (which < 0) {
        // Widened before the sign change, since the smallest int has no positive counterpart.
        const std::size_t n = static_cast<std::size_t>(-static_cast<long long>(which));
        if (n > m_saved.size())
            return;
        m_state = m_saved[m_saved.size() - n];
        m_saved.resize(m_saved.size() - n);
    } else if (which > 0 && static_cast<std::size_t>(which) <= m_saved.size()) {
        m_state = m_saved[which - 1];
        m_saved.resize(which - 1);
    }
}

MatrixQde QdeMetafileBuilder::LogicalToDevice() const
{
    const QdeMfState& s = m_state;
    if (m_mapping == Mapping::Wmf) {
        if (!m_windowSet)
            return MatrixQde();
        // A window starting at 100 with extent 2000 scales by 5 and shifts by -500, so 100 lands
        // on 0 and 2100 on 10000. The world transform is not used here.
        const double sx = kWmfFrame / s.windowExt.x, sy = kWmfFrame / s.windowExt.y;
        return MatrixQde(sx, 0, 0, sy, -s.windowOrg.x * sx, -s.windowOrg.y * sy);
    }
    double sx = 1, sy = 1;
    switch (s.mapMode) {
    // In modes 2 to 6 y grows upwards, hence the negative y scale. At 3.78 pixels per millimetre,
    // 100 units of mode 2 are 37.8 pixels.
    case 2: // 0.1 mm
        sx = 0.1 * m_pxPerMmX, sy = -0.1 * m_pxPerMmY;
        break;
    case 3: // 0.01 mm
        sx = 0.01 * m_pxPerMmX, sy = -0.01 * m_pxPerMmY;
        break;
    case 4: // 0.01 inch
        sx = 0.254 * m_pxPerMmX, sy = -0.254 * m_pxPerMmY;
        break;
    case 5: // 0.001 inch
        sx = 0.0254 * m_pxPerMmX, sy = -0.0254 * m_pxPerMmY;
        break;
    case 6: // twips
        sx = 25.4 / 1440 * m_pxPerMmX, sy = -25.4 / 1440 * m_pxPerMmY;
        break;
    case 7:
    case 8:
        sx = s.windowExt.x ? s.viewportExt.x / s.windowExt.x : 1;
        sy = s.windowExt.y ? s.viewportExt.y / s.windowExt.y : 1;
        // Mode 7 keeps proportions by using the smaller scale on both axes: 2 and -0.5 become 0.5
        // and -0.5. The signs stay, so a flipped axis stays flipped.
        if (s.mapMode == 7) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default:
        break;
    }
    const MatrixQde map(sx, 0, 0, sy, s.viewportOrg.x - s.windowOrg.x * sx,
                        s.viewportOrg.y - s.windowOrg.y * sy);
    // The world transform acts first, in logical units, and the mapping mode second.
    return Multiply(s.world, map);
}

PointQde QdeMetafileBuilder::ToDevice(const PointQde& logical) const
{
    return Map(LogicalToDevice(), logical);
}

// Square root of the area scale, one factor for pen widths and font heights when the axes differ:
// scales of 2 and 8 give 4.
double QdeMetafileBuilder::PenScale() const
{
    const MatrixQde m = LogicalToDevice();
    return std::sqrt(std::abs(m.m11 * m.m22 - m.m12 * m.m21));
}

void QdeMetafileBuilder::Emit(std::vector<PointQde>&& pts, std::vector<BYTE>&& types, bool stroke, bool fill)
{
    if (pts.empty() || (!stroke && !fill))
        return;
    m_totalPoints += pts.size();
    if (m_totalPoints > kMaxPoints || m_picture.items.size() >= kMaxItems) {
        m_overflow = true;
        return;
    }
    QdeMfItem item;
    item.kind = QdeMfItem::Kind::Shape;
    item.points = std::move(pts);
    item.types = std::move(types);
    item.stroke = stroke;
    item.fill = fill;
    item.winding = m_state.winding;
    item.penColor = m_state.pen.color;
    item.penWidth = m_state.pen.width > 0 ? m_state.pen.width * PenScale() : 0.0;
    item.brushColor = m_state.brush.color;
    item.penDash = m_state.pen.dash;
    item.brushHatch = m_state.brush.hatch;
    item.hatchOpaque = m_state.opaqueBackground;
    item.backColor = m_state.bkColor;
    ApplyClip(item);
    m_picture.items.push_back(std::move(item));
}

// Takes logical points with one type each. Inside a path the fill argument, pen and brush are
// ignored, since FillPath decides on them later.
void QdeMetafileBuilder::AddFigure(std::vector<PointQde>&& pts, std::vector<BYTE>&& types, bool closed,
                                   bool fill)
{
    if (pts.empty())
        return;
    // Mapping here, not when the path is drawn, fixes each figure under the transform in force
    // when it is added.
    const MatrixQde m = LogicalToDevice();
    for (PointQde& p : pts)
        p = Map(m, p);
    if (closed)
        types.back() |= PT_CLOSEFIGURE;
    if (m_inPath) {
        m_totalPoints += pts.size();
        if (m_totalPoints > kMaxPoints) {
            m_overflow = true;
            return;
        }
        // A figure that starts where the open one ends continues it (line to line inside a path).
        std::size_t first = 0;
        // Successive LineTo calls each bring their own start point; dropping the repeated one
        // turns A-B and B-C into one figure A-B-C, so that closing and filling see the whole
        // outline.
        if (!m_path.empty() && !(m_pathTypes.back() & PT_CLOSEFIGURE) && types[0] == PT_MOVETO &&
            pts[0] == m_path.back())
            first = 1;
        m_path.insert(m_path.end(), pts.begin() + first, pts.end());
        m_pathTypes.insert(m_pathTypes.end(), types.begin() + first, types.end());
        return;
    }
    Emit(std::move(pts), std::move(types), !m_state.pen.null, fill && !m_state.brush.null);
}

void QdeMetafileBuilder::MoveTo(const PointQde& p)
{
    m_state.position = p;
}

void QdeMetafileBuilder::LineTo(const PointQde& p)
{
    AddFigure({m_state.position, p}, {PT_MOVETO, PT_LINETO}, false, false);
    m_state.position = p;
}

// A closed line is also filled, an open one only stroked; neither moves the current position.
void QdeMetafileBuilder::Polyline(const std::vector<PointQde>& points, bool closed)
{
    if (points.empty())
        return;
    std::vector<PointQde> pts(points);
    std::vector<BYTE> types(pts.size(), PT_LINETO);
    types[0] = PT_MOVETO;
    AddFigure(std::move(pts), std::move(types), closed, closed);
}

void QdeMetafileBuilder::PolyPolygon(const std::vector<std::vector<PointQde>>& polygons)
{
    // One shape, so that holes stay holes under the fill rule.
    std::vector<PointQde> pts;
    std::vector<BYTE> types;
    for (const auto& poly : polygons) {
        if (poly.empty())
            continue;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            pts.push_back(poly[i]);
            types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
        }
        // Each polygon needs its own close flag, as AddFigure marks just the last point of the
        // whole list.
        types.back() |= PT_CLOSEFIGURE;
    }
    if (!pts.empty()) {
        const bool wasClosed = (types.back() & PT_CLOSEFIGURE) != 0;
        AddFigure(std::move(pts), std::move(types), wasClosed, true);
    }
}

void QdeMetafileBuilder::PolyBezier(const std::vector<PointQde>& points, bool fromCurrent)
{
    std::vector<PointQde> pts;
    std::vector<BYTE> types;
    std::size_t i = 0;
    if (fromCurrent) {
        pts.push_back(m_state.position);
    } else {
        if (points.empty())
            return;
        pts.push_back(points[0]);
        i = 1;
    }
    types.push_back(PT_MOVETO);
    // Takes whole triples of two control points and an end point; one or two points left over are
    // dropped.
    for (; i + 3 <= points.size(); i += 3) {
        pts.insert(pts.end(), points.begin() + i, points.begin() + i + 3);
        types.insert(types.end(), 3, PT_BEZIERTO);
    }
    m_state.position = pts.back();
    if (pts.size() > 1)
        AddFigure(std::move(pts), std::move(types), false, false);
}

void QdeMetafileBuilder::Rectangle(double l, double t, double r, double b)
{
    AddFigure({{l, t}, {r, t}, {r, b}, {l, b}}, {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO}, true, true);
}

void QdeMetafileBuilder::RoundRect(double l, double t, double r, double b, double w, double h)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // w and h are the full size of the corner ellipse, so they are halved and then held to half
    // the side: a w of 40 gives a radius of 20, but 15 on a rectangle 30 wide.
    const double rx = std::min(std::abs(w) / 2, (r - l) / 2), ry = std::min(std::abs(h) / 2, (b - t) / 2);
    if (rx <= 0 || ry <= 0) {
        Rectangle(l, t, r, b);
        return;
    }
    std::vector<PointQde> pts;
    std::vector<BYTE> types;
    // Goes clockwise from the top right corner. The later arcs start with PT_LINETO, which draws
    // the straight side leading to them, and closing the figure adds the top side.
    AppendArc(pts, types, r - rx, t + ry, rx, ry, -kPi / 2, kPi / 2, PT_MOVETO);
    AppendArc(pts, types, r - rx, b - ry, rx, ry, 0, kPi / 2, PT_LINETO);
    AppendArc(pts, types, l + rx, b - ry, rx, ry, kPi / 2, kPi / 2, PT_LINETO);
    AppendArc(pts, types, l + rx, t + ry, rx, ry, kPi, kPi / 2, PT_LINETO);
    AddFigure(std::move(pts), std::move(types), true, true);
}

void QdeMetafileBuilder::Ellipse(double l, double t, double r, double b)
{
    std::vector<PointQde> pts;
    std::vector<BYTE> types;
    AppendArc(pts, types, (l + r) / 2, (t + b) / 2, std::abs(r - l) / 2, std::abs(b - t) / 2, 0, 2 * kPi,
              PT_MOVETO);
    AddFigure(std::move(pts), std::move(types), true, true);
}

void QdeMetafileBuilder::ArcShape(ArcKind kind, double l, double t, double r, double b, const PointQde& start,
                                  const PointQde& end)
{
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    if (rx <= 0 || ry <= 0)
        return;
    // The two points only give directions from the centre and need not lie on the curve. Dividing
    // by the radii turns the ellipse into a unit circle, so the angles suit AppendArc.
    const double a0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
    const double a1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
    double sweep = a1 - a0;
    // From angle 0 to -pi/2 the sweep is 3*pi/2 clockwise, or -pi/2 the other way. Equal
    // directions give a full turn.
    if (m_state.clockwiseArcs) {
        if (sweep <= 0)
            sweep += 2 * kPi;
    } else if (sweep >= 0) {
        sweep -= 2 * kPi; // counter-clockwise on the page
    }
    std::vector<PointQde> pts;
    std::vector<BYTE> types;
    switch (kind) {
    case ArcKind::Arc:
        AppendArc(pts, types, cx, cy, rx, ry, a0, sweep, PT_MOVETO);
        AddFigure(std::move(pts), std::move(types), false, false);
        break;
    case ArcKind::ArcTo:
        // A line leads from the current position to the start of the arc; the new position must be
        // read before the points are moved away.
        pts.push_back(m_state.position);
        types.push_back(PT_MOVETO);
        AppendArc(pts, types, cx, cy, rx, ry, a0, sweep, PT_LINETO);
        m_state.position = pts.back();
        AddFigure(std::move(pts), std::move(types), false, false);
        break;
    case ArcKind::Chord:
        AppendArc(pts, types, cx, cy, rx, ry, a0, sweep, PT_MOVETO);
        AddFigure(std::move(pts), std::move(types), true, true);
        break;
    case ArcKind::Pie:
        pts.emplace_back(cx, cy);
        types.push_back(PT_MOVETO);
        AppendArc(pts, types, cx, cy, rx, ry, a0, sweep, PT_LINETO);
        AddFigure(std::move(pts), std::move(types), true, true);
        break;
    }
}

// Borrows the state for one solid rectangle without an outline. The path bracket is suspended too,
// as Rectangle would otherwise add to the path instead of drawing. The clip still applies.
void QdeMetafileBuilder::FillRectColor(double l, double t, double r, double b, COLORREF color)
{
    const QdeMfBrush saved = m_state.brush;
    const QdeMfPen savedPen = m_state.pen;
    m_state.brush = QdeMfBrush{false, color};
    m_state.pen.null = true;
    const bool inPath = m_inPath;
    m_inPath = false;
    Rectangle(l, t, r, b);
    m_inPath = inPath;
    m_state.brush = saved;
    m_state.pen = savedPen;
}

void QdeMetafileBuilder::Text(const PointQde& reference, const std::wstring& text, bool useCurrentPosition)
{
    if (text.empty() || m_inPath)
        return;
    if (m_picture.items.size() >= kMaxItems) {
        m_overflow = true;
        return;
    }
    const MatrixQde m = LogicalToDevice();
    QdeMfItem item;
    item.kind = QdeMfItem::Kind::Text;
    item.text = text;
    item.origin = Map(m, useCurrentPosition ? m_state.position : reference);
    const double h = m_state.font.height;
    // A positive cell height includes leading, so 85 percent of it is taken as the em: 20 gives
    // 17. Zero falls back to 12 logical units.
    const double logicalEm = h < 0 ? -h : (h > 0 ? h * 0.85 : 12.0);
    item.fontHeight = logicalEm * PenScale();
    // Turns the escapement into a direction with y downwards and maps it without the matrix's
    // shift. Under the identity, 900 gives (0, -1) and so an angle of -90.
    const double e = m_state.font.escapement / 10.0 * kPi / 180.0;
    const double dx = std::cos(e), dy = -std::sin(e);
    item.angle = std::atan2(dx * m.m12 + dy * m.m22, dx * m.m11 + dy * m.m21) * 180.0 / kPi;
    item.face = m_state.font.face;
    item.weight = m_state.font.weight;
    item.italic = m_state.font.italic;
    item.textColor = m_state.textColor;
    item.align = m_state.textAlign & (6 | 24);
    ApplyClip(item);
    m_picture.items.push_back(std::move(item));
}

void QdeMetafileBuilder::Bitmap(double x, double y, double w, double h, QdeDib&& dib)
{
    if (w == 0 || h == 0 || dib.pixels.empty() || m_inPath)
        return;
    m_totalPixels += dib.pixels.size();
    if (m_picture.items.size() >= kMaxItems || m_totalPixels > kMaxPixels) {
        m_overflow = true;
        return;
    }
    QdeMfItem item;
    item.kind = QdeMfItem::Kind::Bitmap;
    // Three mapped corners carry rotation, shear and mirroring; a negative w or h mirrors the
    // picture.
    item.points = {ToDevice({x, y}), ToDevice({x + w, y}), ToDevice({x, y + h})};
    item.width = dib.width;
    item.height = dib.height;
    item.pixels = std::move(dib.pixels);
    ApplyClip(item);
    m_picture.items.push_back(std::move(item));
}

// Each item gets its own copy, so later clip changes leave earlier items as they were.
void QdeMetafileBuilder::ApplyClip(QdeMfItem& item) const
{
    item.clipped = m_state.clipped;
    item.clip = m_state.clip;
}

void QdeMetafileBuilder::IntersectClip(double l, double t, double r, double b)
{
    // A turned rectangle is clipped by its bounding box.
    const PointQde c[] = {ToDevice({l, t}), ToDevice({r, t}), ToDevice({r, b}), ToDevice({l, b})};
    RectQde box(c[0].x, c[0].y, c[0].x, c[0].y);
    for (const PointQde& p : c) {
        box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
    IntersectDeviceClip(box);
}

void QdeMetafileBuilder::IntersectDeviceClip(const RectQde& d)
{
    if (!m_state.clipped) {
        SetDeviceClip(d);
        return;
    }
    RectQde& c = m_state.clip;
    c = RectQde(std::max(c.left, d.left), std::max(c.top, d.top), std::min(c.right, d.right),
                std::min(c.bottom, d.bottom));
    // An empty result must still count as a clip, or everything would show: 0 to 10 against 20 to
    // 30 gives left 20 and right 10, which shrinks to an empty rectangle.
    if (c.right < c.left || c.bottom < c.top)
        c = RectQde(c.left, c.top, c.left, c.top);
}

void QdeMetafileBuilder::SetDeviceClip(const RectQde& d)
{
    m_state.clipped = true;
    m_state.clip = RectQde(d.left, d.top, std::max(d.left, d.right), std::max(d.top, d.bottom));
}

void QdeMetafileBuilder::ResetClip()
{
    m_state.clipped = false;
}

void QdeMetafileBuilder::BeginPath()
{
    m_path.clear();
    m_pathTypes.clear();
    m_inPath = true;
}

// Keeps the collected points, unlike AbortPath, so that FillPath can draw them.
void QdeMetafileBuilder::EndPath()
{
    m_inPath = false;
}

void QdeMetafileBuilder::AbortPath()
{
    m_path.clear();
    m_pathTypes.clear();
    m_inPath = false;
}

void QdeMetafileBuilder::CloseFigure()
{
    if (m_inPath && !m_pathTypes.empty())
        m_pathTypes.back() |= PT_CLOSEFIGURE;
}

void QdeMetafileBuilder::FillPath(bool stroke, bool fill)
{
    if (m_inPath)
        return; // only a finished path can be drawn
    std::vector<PointQde> pts;
    std::vector<BYTE> types;
    // Swapping empties the stored path, so a second call draws nothing. Pen and brush are those
    // selected now, not while the path was built.
    pts.swap(m_path);
    types.swap(m_pathTypes);
    Emit(std::move(pts), std::move(types), stroke && !m_state.pen.null, fill && !m_state.brush.null);
}

} // namespace qde
