/*
 * Draws shapes, glyphs, pictures and metafile backgrounds with a QPainter that is either the
 * engine's own or borrowed. Start notes the painter's transform as the base, and the painter then
 * normally works under the engine's transform followed by that base. Shape and picture methods
 * check that the engine is active and the input usable, reject what lands too far out on the
 * device, and only then paint. SaveState and RestoreState keep the painter's stack and m_saved in
 * step, which Finish relies on to hand a borrowed painter back. After Finish nothing more is
 * painted.
 */
#include "CQdeQtEngine.h"

#include <qkernel/CQdeFont.h>
#include <qkernel/CQdePicture.h>

#include "../draw/QdeMatrix.h"
#include "../draw/QdeMetafileReader.h"
#include "QdeFontImpl.h"
#include "QdeMetafilePainter.h"
#include "QdePictureImpl.h"
#include "QdeQtPath.h"

#include <QGlyphRun>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Beyond this the rasteriser's fixed-point arithmetic breaks down; such shapes are bad input.
constexpr double kMaxDeviceCoordinate = 1.0e7;

// A COLORREF keeps red in its low byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor Color(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QTransform ToQt(const MatrixQde& m)
{
    return QTransform(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
}

bool Fillable(const BrushQde* brush)
{
    return brush && brush->style != QDE_BS_NULL;
}

bool Strokable(const PenQde* pen)
{
    return pen && pen->style != QDE_PS_NULL;
}

// A positive width is in the engine's units and grows with the transform. Zero, negative, infinite
// and NaN widths all become 0, which makes the pen cosmetic, so its line stays thin at any scale.
QPen MakePen(const PenQde& pen)
{
    const double w = std::isfinite(pen.width) && pen.width > 0 ? pen.width : 0.0;
    QPen qpen(Color(pen.color), w);
    qpen.setCosmetic(w == 0.0); // the thinnest line the device shows
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    return qpen;
}

bool PositiveSize(double w, double h)
{
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

} // namespace

CQdeQtEngine::CQdeQtEngine(QPaintDevice* device)
{
    if (device && m_ownPainter.begin(device)) {
        m_painter = &m_ownPainter;
        Start();
    }
}

CQdeQtEngine::CQdeQtEngine(QPainter* painter, std::function<void()> release) : m_release(std::move(release))
{
    if (painter && painter->isActive()) {
        m_painter = painter;
        m_painter->save();
        Start();
    } else {
        // The release must run even when there is nothing to draw with. m_active is still false
        // here, so Finish leaves the given painter alone.
        Finish();
    }
}

void CQdeQtEngine::Start()
{
    m_painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                              QPainter::TextAntialiasing);
    // Must be read before any transform of the engine is set, since SetPainterTransform builds on
    // it each time.
    m_base = m_painter->worldTransform();
    m_active = true;
}

// May run more than once, from EndDraw and again from the destructor: m_active guards the
// painter's part and the emptied m_release guards the callback.
void CQdeQtEngine::Finish()
{
    if (m_active) {
        m_active = false;
        if (m_painter == &m_ownPainter) {
            m_ownPainter.end();
        } else {
            // A borrowed painter goes back as it came, whatever states are still saved.
            for (size_t i = 0; i < m_saved.size(); ++i)
                m_painter->restore();
            // This one matches the save made in the constructor. With two states still saved,
            // three restores run in all.
            m_painter->restore();
        }
        m_saved.clear();
    }
    m_painter = nullptr;
    // The member is emptied before the call, so a second Finish, even one made from inside the
    // callback, cannot release twice. It comes last because the painter must already be restored
    // by then.
    if (m_release)
        std::exchange(m_release, nullptr)();
}

void CQdeQtEngine::SetPainterTransform()
{
    // Qt applies the left factor first. With a translation by 10 over a base that scales by 2, x =
    // 1 goes to 11 and then to 22.
    m_painter->setWorldTransform(ToQt(m_transform) * m_base);
}

CQdeQtEngine::~CQdeQtEngine()
{
    Finish();
}

void CQdeQtEngine::SetOption(long option, long value)
{
    for (auto& o : m_options) {
        if (o.first == option) {
            o.second = value;
            return;
        }
    }
    m_options.emplace_back(option, value);
}

long CQdeQtEngine::GetOption(long option) const
{
    for (const auto& o : m_options)
        if (o.first == option)
            return o.second;
    // An option that was never set reads the same as one set to 0.
    return 0;
}

void CQdeQtEngine::SaveState()
{
    if (!IsActive())
        return;
    m_painter->save();
    // The painter saves its clip and world transform, but m_transform is ours and has to be
    // stacked beside it. Both stacks must grow and shrink together.
    m_saved.push_back(m_transform);
}

bool CQdeQtEngine::RestoreState()
{
    // An unmatched restore is refused here; passed on to a borrowed painter, it would pop the
    // state saved in the constructor.
    if (!IsActive() || m_saved.empty())
        return false;
    m_painter->restore();
    m_transform = m_saved.back();
    m_saved.pop_back();
    return true;
}

void CQdeQtEngine::ApplyTransform(const MatrixQde& first)
{
    if (!qde::IsFinite(first))
        return;
    // Two finite matrices can still overflow when multiplied, for instance scales of 1e200 each,
    // so the product is checked too. A refused step leaves the previous transform in force.
    const MatrixQde combined = qde::Multiply(first, m_transform);
    if (!qde::IsFinite(combined))
        return;
    // Kept up to date even when the engine is not active, so GetTransform still answers; only the
    // painter is left out.
    m_transform = combined;
    if (IsActive())
        SetPainterTransform();
}

void CQdeQtEngine::Translate(double dx, double dy)
{
    ApplyTransform(qde::TranslationMatrix(dx, dy));
}

void CQdeQtEngine::Scale(double sx, double sy)
{
    ApplyTransform(qde::ScalingMatrix(sx, sy));
}

void CQdeQtEngine::Rotate(double degrees)
{
    if (std::isfinite(degrees))
        ApplyTransform(qde::RotationMatrix(degrees));
}

void CQdeQtEngine::Transform(const MatrixQde& matrix)
{
    ApplyTransform(matrix);
}

namespace {

// A clip rectangle as Qt can take it: empty when inverted, and cut to the part that can reach the
// device, since Qt's integer clipping overflows on a window's "everything" of 2^31.
QRectF ClipRectangle(const RectQde& r, const QTransform& toDevice)
{
    if (!PositiveSize(r.Width(), r.Height()))
        return QRectF(0, 0, 0, 0);
    // The limit is a square in device space, mapped back into the rectangle's own space before the
    // cut. Under a scale of 2 it reaches from -5e6 to 5e6 there, and an "everything" of 2^31 is
    // trimmed to that.
    const QRectF limit(-kMaxDeviceCoordinate, -kMaxDeviceCoordinate, 2 * kMaxDeviceCoordinate,
                       2 * kMaxDeviceCoordinate);
    bool invertible = false;
    const QTransform back = toDevice.inverted(&invertible);
    // A transform that flattens the plane, such as a scale by 0, leaves no visible area, so the
    // clip becomes empty instead of being skipped.
    if (!invertible)
        return QRectF(0, 0, 0, 0);
    const QRectF reach = back.mapRect(limit);
    const QRectF cut = QRectF(r.left, r.top, r.Width(), r.Height()).intersected(reach);
    return cut.isValid() ? cut : QRectF(0, 0, 0, 0);
}

} // namespace

void CQdeQtEngine::ClipRect(const RectQde& r)
{
    if (!IsActive() || !qde::AllFinite({r.left, r.top, r.right, r.bottom}))
        return;
    m_painter->setClipRect(ClipRectangle(r, m_painter->worldTransform()), Qt::IntersectClip);
}

void CQdeQtEngine::ClipDeviceRect(const RectQde& r)
{
    if (!IsActive() || !qde::AllFinite({r.left, r.top, r.right, r.bottom}))
        return;
    // The rectangle is in the coordinates the painter had when the engine was made, so the
    // engine's transform is lifted while the clip is set. Qt keeps the clip in place on the device
    // when the transform is put back, which later drawing depends on.
    m_painter->setWorldTransform(m_base);
    m_painter->setClipRect(ClipRectangle(r, m_base), Qt::IntersectClip);
    SetPainterTransform();
}

bool CQdeQtEngine::Stroke(const QPainterPath& path, const PenQde* pen)
{
    // Only the pen is checked here. Callers must already have made sure that the engine is active
    // and the path is of reasonable extent.
    if (!Strokable(pen))
        return false;
    m_painter->strokePath(path, MakePen(*pen));
    return true;
}

namespace {

// A shape whose device box is out of all proportion draws nothing.
bool Reasonable(const QPainter& painter, const QRectF& box)
{
    // The box is judged after the transform: x = 200000 is fine at scale 1, but at scale 100 it
    // lands on 2e7 and is refused.
    const QRectF d = painter.worldTransform().mapRect(box);
    return std::isfinite(d.left()) && std::isfinite(d.top()) && std::isfinite(d.right()) &&
           std::isfinite(d.bottom()) && std::abs(d.left()) < kMaxDeviceCoordinate &&
           std::abs(d.right()) < kMaxDeviceCoordinate && std::abs(d.top()) < kMaxDeviceCoordinate &&
           std::abs(d.bottom()) < kMaxDeviceCoordinate;
}

} // namespace

void CQdeQtEngine::FillRect(double x, double y, double width, double height, const BrushQde* brush)
{
    if (!IsActive() || !Fillable(brush) || !qde::AllFinite({x, y}) || !PositiveSize(width, height))
        return;
    const QRectF rect(x, y, width, height);
    if (!Reasonable(*m_painter, rect))
        return;
    QPainterPath path;
    path.addRect(rect);
    m_painter->fillPath(path, Color(brush->color));
}

void CQdeQtEngine::FrameRect(double x, double y, double width, double height, const PenQde* pen)
{
    if (!IsActive() || !Strokable(pen) || !qde::AllFinite({x, y}) || !PositiveSize(width, height))
        return;
    const QRectF rect(x, y, width, height);
    if (!Reasonable(*m_painter, rect))
        return;
    QPainterPath path;
    path.addRect(rect);
    Stroke(path, pen);
}

void CQdeQtEngine::Ellipse(double x1, double y1, double x2, double y2, const PenQde* pen)
{
    if (!IsActive() || !Strokable(pen) || !qde::AllFinite({x1, y1, x2, y2}))
        return;
    // The corners may come in any order. (30, 40) and (10, 20) give the box from (10, 20) to (30,
    // 40), while equal x or equal y leaves no area and draws nothing.
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (!PositiveSize(rect.width(), rect.height()) || !Reasonable(*m_painter, rect))
        return;
    QPainterPath path;
    path.addEllipse(rect);
    Stroke(path, pen);
}

void CQdeQtEngine::Line(double x1, double y1, double x2, double y2, const PenQde* pen)
{
    if (!IsActive() || !Strokable(pen) || !qde::AllFinite({x1, y1, x2, y2}))
        return;
    // No positive size is asked for here, since a horizontal or vertical line has a box of zero
    // height or width.
    if (!Reasonable(*m_painter, QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized()))
        return;
    QPainterPath path(QPointF(x1, y1));
    path.lineTo(x2, y2);
    Stroke(path, pen);
}

void CQdeQtEngine::Arc(double x, double y, double width, double height, double startAngle, double sweepAngle,
                       const PenQde* pen)
{
    if (!IsActive() || !Strokable(pen) || !qde::AllFinite({x, y, startAngle, sweepAngle}) ||
        !PositiveSize(width, height) || sweepAngle == 0.0)
        return;
    const QRectF rect(x, y, width, height);
    if (!Reasonable(*m_painter, rect))
        return;
    // A sweep of 400 degrees becomes one full turn. The start is only reduced by whole turns and
    // keeps its sign, so 450 becomes 90 and -450 becomes -90.
    const double sweep = std::clamp(sweepAngle, -360.0, 360.0);
    const double start = std::fmod(startAngle, 360.0);
    // Qt counts angles counter-clockwise; ours run clockwise on the page.
    QPainterPath path;
    // Without this move arcTo would draw a line from the path's current position to the start of
    // the arc.
    path.arcMoveTo(rect, -start);
    path.arcTo(rect, -start, -sweep);
    Stroke(path, pen);
}

void CQdeQtEngine::Path(const PointQde* points, const BYTE* types, int count, const PenQde* pen)
{
    QPainterPath path;
    // The order of the tests matters: BuildQtPath fills the path, and only then does its bounding
    // box mean anything.
    if (!IsActive() || !Strokable(pen) || !qde::BuildQtPath(points, types, count, path) ||
        !Reasonable(*m_painter, path.boundingRect()))
        return;
    Stroke(path, pen);
}

void CQdeQtEngine::FillPath(const PointQde* points, const BYTE* types, int count, const PenQde* pen,
                            const BrushQde* brush)
{
    QPainterPath path;
    if (!IsActive() || !qde::BuildQtPath(points, types, count, path) ||
        !Reasonable(*m_painter, path.boundingRect()))
        return;
    // The fill goes first so that the inner half of the outline is not painted over. Either part
    // may be missing: Stroke itself skips a null pen, and the brush is tested here.
    if (Fillable(brush))
        m_painter->fillPath(path, Color(brush->color));
    Stroke(path, pen);
}

void CQdeQtEngine::DrawGlyphRun(const CQdeFont& font, const QdeGlyphRun& run, double x, double y,
                                COLORREF color)
{
    const CQdeFont::Impl* impl = font.GetImpl();
    if (!IsActive() || !impl || run.glyphs.empty() || !qde::AllFinite({x, y}))
        return;
    const double k = impl->Scale();
    const QTransform toDevice = m_painter->worldTransform();
    // The em size in device pixels along the larger axis. From 1000 pixels up, glyphs are filled
    // as outlines instead of being kept as masks.
    const double emPixels = std::max(std::abs(toDevice.m11()), std::abs(toDevice.m22())) * impl->size;
    // Where the painter rasterises pixel for pixel and the page is neither turned nor slanted, glyphs
    // are rasterised once and copied; elsewhere (a printer keeps outlines) each outline is filled on
    // its own. Never one path for the whole run: the rasteriser's time for it grows with the square of
    // its length.
    const QPaintEngine* engine = m_painter->paintEngine();
    const QPaintDevice* device = m_painter->device();
    // The tests for type and sign let through only translation and unmirrored scaling, which are
    // the cases a mask described by sx and sy alone can show.
    const bool copies = engine && engine->type() == QPaintEngine::Raster && device &&
                        device->devicePixelRatio() == 1.0 && toDevice.type() <= QTransform::TxScale &&
                        toDevice.m11() > 0 && toDevice.m22() > 0 && emPixels < 1000;
    if (copies) {
        const double sx = k * toDevice.m11(), sy = k * toDevice.m22();
        // The masks are already in device pixels. Under the page's transform they would be scaled
        // a second time, so they are drawn with none.
        m_painter->setWorldTransform(QTransform());
        for (const QdeGlyph& g : run.glyphs) {
            const QPointF d = toDevice.map(QPointF(x + g.x, y + g.y));
            if (!qde::AllFinite({d.x(), d.y()}) || std::abs(d.x()) > kMaxDeviceCoordinate ||
                std::abs(d.y()) > kMaxDeviceCoordinate)
                continue;
            double px = std::floor(d.x()), py = std::floor(d.y());
            // The position within the pixel is rounded to quarters, so a glyph needs at most 16
            // masks per size and colour. For 12.3 the rest gives 1.2, thus pixel 12 and quarter 1.
            int qx = static_cast<int>(std::lround((d.x() - px) * 4));
            int qy = static_cast<int>(std::lround((d.y() - py) * 4));
            // Rounding can reach a whole pixel: 12.9 gives 3.6, rounded to 4, which is the same as
            // pixel 13 and quarter 0.
            if (qx == 4) {
                px += 1;
                qx = 0;
            }
            if (qy == 4) {
                py += 1;
                qy = 0;
            }
            const qde::QdeGlyphMasks::Mask mask = impl->face->GlyphMask(g.id, sx, sy, qx, qy, color);
            if (!mask.image.isNull())
                m_painter->drawImage(
                    QPoint(static_cast<int>(px) + mask.offset.x(), static_cast<int>(py) + mask.offset.y()),
                    mask.image);
        }
        // Puts back exactly what was read above, the engine's transform and the base together.
        m_painter->setWorldTransform(toDevice);
        return;
    }
    // A PDF file keeps the glyphs as text, so that a reader finds the expressions' numbers and names.
    if (engine && engine->type() == QPaintEngine::Pdf && DrawGlyphsAsText(font, run, x, y, color))
        return;
    const QColor fill = Color(color);
    for (const QdeGlyph& g : run.glyphs) {
        if (!qde::AllFinite({g.x, g.y}))
            continue;
        const QPainterPath outline = impl->face->Outline(g.id);
        if (outline.isEmpty())
            continue;
        // Outlines are in font units with the baseline at 0, so they are scaled by k first and
        // then moved to the glyph's place in the run.
        const QPainterPath placed = QTransform(k, 0, 0, k, x + g.x, y + g.y).map(outline);
        if (Reasonable(*m_painter, placed.boundingRect()))
            m_painter->fillPath(placed, fill);
    }
}

bool CQdeQtEngine::DrawGlyphsAsText(const CQdeFont& qdeFont, const QdeGlyphRun& run, double x, double y,
                                    COLORREF color)
{
    const CQdeFont::Impl& font = *qdeFont.GetImpl();
    const qde::QdeFontFace& face = *font.face;
    // The system font is looked up once per face and drawing. A failed lookup is stored as an
    // invalid QRawFont, so it is not tried again for every run.
    auto it = m_rawFonts.find(&face);
    if (it == m_rawFonts.end()) {
        QFont qfont(QString::fromStdWString(face.Family()));
        qfont.setWeight(static_cast<QFont::Weight>(face.Weight()));
        qfont.setItalic(face.Italic());
        // These settings match those in QdeFontFace::Get, so that Qt picks the same font. The size
        // is only a placeholder, replaced below for each run.
        qfont.setPixelSize(64);
        qfont.setHintingPreference(QFont::PreferNoHinting);
        qfont.setStyleStrategy(QFont::NoFontMerging);
        QRawFont raw = QRawFont::fromFont(qfont);
        // Only the very font the glyphs were shaped in has the same glyph numbers.
        if (!raw.isValid() || raw.familyName().compare(qfont.family(), Qt::CaseInsensitive) != 0)
            raw = QRawFont();
        it = m_rawFonts.emplace(&face, raw).first;
    }
    // False sends the caller on to filling outlines. The comparison is written as a negation so
    // that a NaN size is caught as well.
    if (!it->second.isValid() || !(font.size > 0) || !std::isfinite(font.size))
        return false;
    QRawFont raw = it->second;
    raw.setPixelSize(font.size);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(run.glyphs.size()));
    positions.reserve(static_cast<qsizetype>(run.glyphs.size()));
    for (const QdeGlyph& g : run.glyphs) {
        if (!qde::AllFinite({g.x, g.y}))
            continue;
        glyphs.append(g.id);
        positions.append(QPointF(g.x, g.y));
    }
    // Nothing is left to draw, and that counts as done; the outline way would skip the same
    // glyphs.
    if (glyphs.isEmpty())
        return true;
    QGlyphRun text;
    text.setRawFont(raw);
    text.setGlyphIndexes(glyphs);
    text.setPositions(positions);
    // The text takes its colour from the pen, so the change is kept between save and restore.
    m_painter->save();
    m_painter->setPen(Color(color));
    m_painter->drawGlyphRun(QPointF(x, y), text);
    m_painter->restore();
    return true;
}

void CQdeQtEngine::DrawPicture(const CQdePicture& picture, double x, double y, double width, double height)
{
    const CQdePicture::Impl* impl = picture.GetImpl();
    if (!IsActive() || !impl || impl->image.isNull() || !qde::AllFinite({x, y}) ||
        !PositiveSize(width, height))
        return;
    const QRectF target(x, y, width, height);
    if (!Reasonable(*m_painter, target))
        return;
    const QImage& image = impl->image;
    // A device of pixels gets the picture at about the size it is shown, since filtering between
    // neighbouring pixels alone samples a much larger picture too sparsely and leaves it grainy. A device
    // that keeps pictures (a PDF file, a printer) gets every pixel.
    const QPaintEngine* engine = m_painter->paintEngine();
    const QPaintDevice* device = m_painter->device();
    if (engine && engine->type() == QPaintEngine::Raster) {
        const QTransform t = m_painter->worldTransform();
        const double ratio = device ? device->devicePixelRatio() : 1.0;
        // The length of each transformed side in pixels, which also holds when the page is turned:
        // at 90 degrees m11 is 0 and m12 carries the scale.
        const double shownWidth = std::hypot(t.m11(), t.m12()) * width * ratio;
        const double shownHeight = std::hypot(t.m21(), t.m22()) * height * ratio;
        // Shrinking starts beyond a factor of two on either side. A picture 4000 pixels wide shown
        // at 1000 is scaled down first, while one shown at 2500 is left to the painter's own
        // filter.
        if (shownWidth * 2 < image.width() || shownHeight * 2 < image.height()) {
            // Each side is at least 1 pixel and never more than the source has, so a side that is
            // shown enlarged keeps its pixels and the painter stretches it.
            const int w = std::clamp(static_cast<int>(std::ceil(shownWidth)), 1, image.width());
            const int h = std::clamp(static_cast<int>(std::ceil(shownHeight)), 1, image.height());
            const QImage smaller = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_painter->drawImage(target, smaller, QRectF(smaller.rect()));
            return;
        }
    }
    m_painter->drawImage(target, image, QRectF(image.rect()));
}

void CQdeQtEngine::EndDraw()
{
    Finish();
}

bool CQdeQtEngine::OpenBackground(const wchar_t* path)
{
    // Replaces a background that was open before. If the new one cannot be had, none is open
    // afterwards.
    m_background = qde::SharedMetafile(path);
    m_backgroundOpen = m_background != nullptr;
    return m_backgroundOpen;
}

bool CQdeQtEngine::DrawBackground(const RectQde& r)
{
    if (!IsActive() || !m_backgroundOpen || !qde::AllFinite({r.left, r.top, r.right, r.bottom}) ||
        !PositiveSize(r.Width(), r.Height()))
        return false;
    const QRectF rect(r.left, r.top, r.Width(), r.Height());
    if (!Reasonable(*m_painter, rect))
        return false;
    // m_background is not null here, because m_backgroundOpen is set only together with it.
    qde::PaintMetafile(*m_painter, *m_background, r);
    return true;
}

void CQdeQtEngine::CloseBackground(const wchar_t*)
{
    // The path is ignored, as there is at most one background open at a time.
    m_backgroundOpen = false;
    m_background.reset();
}
