// The shipped templates: read from data/templates/, written as a collection file and read back, then
// every slot checked for its source and binding, for fitting inside its piece, and for reading upright
// from inside it. Every output page is also drawn, with a filled box in place of each expression, to
// PNG files in the build folder (shipped-templates/) so that a person can look at the layouts.

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <platform/paths.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/CQfmDrawEngine.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Short of pi by about 1.5e-7. LineAngle, the ring segments and the conversion back to degrees in
// DrawStandIn all use this same value, so the shortfall cancels there. Across the longest page
// side it would shift a point by less than 0.0002 units, far below the 0.5 tolerances of the
// checks.
constexpr double kPi = 3.141592502593994;
// Twice this value is 3.464101552963257, the factor PlaceSlot uses for kind 0x20, so triangle
// corners and the room left between them agree.
constexpr double kSqrt3 = 1.7320507764816284;

// The screen page at zoom 1, in page units, in the A4 proportion of either orientation.
constexpr double kPageShort = 794.0;
constexpr double kPageLong = 1123.0;

// Stand-ins for laid-out expressions at scale 1, in page units: a short one, a fraction, a long one.
struct ExpressionSize
{
    const char* name;
    // Both are divisors in PlaceSlot, so neither may be zero.
    double w, h;
};
constexpr ExpressionSize kTypical{"typical", 80.0, 24.0};
// kTypical has to stay first: the fitting test recognises it by the address of element 0 and holds
// that size alone to kLeastTypicalScale.
constexpr ExpressionSize kSizes[] = {kTypical, {"fraction", 40.0, 48.0}, {"long", 140.0, 24.0}};
// The automatic scale a typical expression must at least get in every slot.
constexpr double kLeastTypicalScale = 0.95;

// The read test and the built-collection test both compare their number of templates with the
// length of this list, so adding or removing a template file means changing it here too. The count
// of dissections further down may then change as well.
const char* const kExpectedIds[] = {"triangle 9",        "triangle 16", "hexagon 24",
                                    "rhombus 18",        "square 9",    "domino loop 12",
                                    "matching sheet 10", "ring 8",      "expressions library"};

// Without the environment variable the root is found by going up from this source file: file name,
// tests, model. If the compiler was given a relative path, the result is relative too and depends
// on the working directory.
fs::path SourceDir()
{
    if (const char* dir = std::getenv("QUILTRA_SOURCE_DIR"))
        return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The fallback is the temporary folder. The pictures then land there, and the test of the built
// collection looks there and skips when it finds no file.
fs::path BuildDir()
{
    if (const char* dir = std::getenv("QUILTRA_BUILD_DIR"))
        return dir;
    return fs::temp_directory_path();
}

fs::path TemplatesDir()
{
    return SourceDir() / "data" / "templates";
}

// Cuts each wide character down to one char, which keeps plain ASCII and loses anything beyond it.
// Identifiers and picture names compared or opened through it must therefore be ASCII.
std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// ---- Geometry of the page ----

struct Pt
{
    // Serves as a point and as a vector. On the page y grows downwards, and the signs in Turn,
    // Apex and the circle code depend on that.
    double x = 0.0, y = 0.0;
};

Pt operator+(Pt a, Pt b)
{
    return {a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b)
{
    return {a.x - b.x, a.y - b.y};
}
Pt operator*(double k, Pt a)
{
    return {k * a.x, k * a.y};
}
double Dot(Pt a, Pt b)
{
    return a.x * b.x + a.y * b.y;
}
// With y downwards a positive result means b lies clockwise from a as seen on the page: (1, 0) and
// (0, 1) give 1. Divided by the length of a, it is the signed distance of b from the line along a.
double Cross(Pt a, Pt b)
{
    return a.x * b.y - a.y * b.x;
}
double Dist(Pt a, Pt b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
// A positive angle turns clockwise as seen, because y grows downwards: the upward vector (0, -1)
// turned by a quarter becomes (1, 0), pointing right.
Pt Turn(Pt p, double a)
{
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

struct PageRect
{
    double w, h;
    // Template coordinates are percentages of the page, x of the width and y of the height. On the
    // portrait page (50, 50) becomes (397, 561.5).
    Pt point(double x, double y) const { return {w * x / 100.0, h * y / 100.0}; }
    // Lengths are percentages of the width in both directions, so a circle stays round on a page
    // that is not square. Positions must go through point() instead; mixing the two would stretch
    // or shift a shape.
    double length(double v) const { return w * v / 100.0; }
};

// Direction of the walk from a to b, clockwise on the page. atan alone cannot tell left from
// right, so a leftward line gets half a turn more: (10, 0) to (0, 10) gives atan(-1) + pi, or 135
// degrees. Swapping the ends turns the text over, and two equal points give 0.
double LineAngle(Pt a, Pt b)
{
    if (b.x > a.x)
        return std::atan((b.y - a.y) / (b.x - a.x));
    if (b.x < a.x)
        return std::atan((b.y - a.y) / (b.x - a.x)) + kPi;
    if (b.y == a.y)
        return 0.0;
    return b.y > a.y ? kPi / 2 : -kPi / 2;
}

// Third corner of the equilateral triangle on the base from a to b. The order of the ends picks
// the side: a = (0, 0) and b = (2, 0) give (1, -1.73), above the base on the page, while swapped
// ends put the corner below.
Pt Apex(Pt a, Pt b)
{
    return {(b.x + a.x + (b.y - a.y) * kSqrt3) / 2, (b.y + a.y - (b.x - a.x) * kSqrt3) / 2};
}

// ---- The stand-in of expression placement ----

struct SlotFrame
{
    // Stays false when SlotGeometry finds no base line or box. Position, size and corners then
    // hold their zero defaults, so callers test this first.
    bool drawn = false;
    // 0x40 is an upright box and 0x80 a line that limits the width alone. 0x10, 0x20, 0x100 and
    // 0x200 lie along an edge whose two corners narrow the room as the expression grows taller.
    long kind = 0;
    Pt p1, p2;        // the base line, or the box corners
    double angle = 0; // radians, clockwise on the page
    double scale = 0;
    double W = 0, H = 0;
    Pt pos;       // the expression's top-left corner
    // Order is top left, top right, bottom right, bottom left as the text itself sees them, before
    // turning. centre() needs 0 and 2 to be opposite, and Overlap needs 0-1 and 1-2 to be
    // neighbouring sides.
    Pt corner[4]; // of the placed expression, on the page
    Pt up() const { return Turn({0, -1}, angle); }
    Pt centre() const { return 0.5 * (corner[0] + corner[2]); }
};

// The base line or box a slot takes from its binding, and its kind.
bool SlotGeometry(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereObjectObject& slot, const PageRect& page,
                  long& kind, Pt& p1, Pt& p2, double extra[3])
{
    const long flag = slot.getFlag().get();
    kind = 0;
    // The lowest of the four bits wins, so a flag holding 0x10 and 0x20 gives 0x10. With none set,
    // kind stays 0 and each branch below picks a default to suit the shape.
    for (long bit : {0x10L, 0x20L, 0x40L, 0x80L})
        if (flag & bit) {
            kind = bit;
            break;
        }
    // Filled for circles alone: the wedge factor, which is a plain ratio, then half width and
    // depth converted to page units. The other shapes leave zeros.
    extra[0] = extra[1] = extra[2] = 0.0;
    if (slot.getInscribedCoord() == 0) {
        p1 = page.point(slot.getLeft(), slot.getTop());
        p2 = page.point(slot.getRight(), slot.getBottom());
        if (kind == 0)
            kind = 0x40;
        return true;
    }
    // The cast gives null for an object that is not a shape as well as for a null pointer, and the
    // slot is then reported as having no place.
    auto* bound = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(slot.getBound()));
    if (!bound)
        return false;
    const Pt a = page.point(bound->getLeft(), bound->getTop());
    const Pt b = page.point(bound->getRight(), bound->getBottom());
    const long side = slot.getBoundExt();
    switch (bound->getType()) {
    // Sides 3, 2 and 1 run a to b, b to apex, apex to a, which is one closed walk in a single
    // direction. That keeps the inside of the triangle on the up side of the text for each of
    // them; reversing one pair of ends would turn its expression to the outside.
    case ZEVERE_TYPE_TRIANGLE:
        if (side == 1) {
            p1 = Apex(a, b);
            p2 = a;
        } else if (side == 2) {
            p1 = b;
            p2 = Apex(a, b);
        } else if (side == 3) {
            p1 = a;
            p2 = b;
        } else
            return false;
        if (kind == 0)
            kind = 0x20;
        return true;
    case ZEVERE_TYPE_LINE:
    case ZEVERE_TYPE_RECTANGLE:
        p1 = a;
        p2 = b;
        if (kind == 0)
            kind = bound->getType() == ZEVERE_TYPE_LINE ? 0x80 : 0x40;
        return true;
    case ZEVERE_TYPE_CIRCLE: {
        const Pt z = page.point(bound->getCentre().x, bound->getCentre().y);
        const auto& bounds = bound->getSegmentBounds();
        // Each segment owns two side numbers, odd for its first boundary and even for its second.
        // Sides 1 and 2 are boundaries 0 and 1 of the first segment, sides 3 and 4 are boundaries
        // 1 and 2 of the next, so an inner boundary serves two slots.
        const long k = side / 2;
        // There is one more boundary than segments, so a usable circle has at least two records.
        // With four segments and five records, k may be 0 to 4.
        if (bounds.size() != bound->getSegmentLines().size() || bounds.size() <= 1 || side <= 0 ||
            k >= long(bounds.size()))
            return false;
        extra[0] = bound->getWedgeFactor();
        extra[1] = page.length(bound->getWedgeHalfWidth());
        extra[2] = page.length(bound->getWedgeDepth());
        const JPoint2& e = bounds[std::size_t(k)];
        Pt q1{page.length(e.x1), page.length(e.y1)};
        Pt q2{page.length(e.x2), page.length(e.y2)};
        // Records run from the centre outwards. Even sides are walked back to the centre, so that
        // the segment lies above the base line for both of its sides and the two texts along a
        // shared boundary face away from each other.
        if (side % 2 == 0)
            std::swap(q1, q2);
        // Boundary records have y upwards from the centre, the page has it downwards, hence the
        // minus on y alone.
        p1 = {z.x + q1.x, z.y - q1.y};
        p2 = {z.x + q2.x, z.y - q2.y};
        if (kind == 0)
            kind = bound->getSegmentNumber() < 1 ? 0x40 : (bound->getCut() > 0.0 ? 0x200 : 0x100);
        return true;
    }
    default:
        return false;
    }
}

// Places one expression the way the slot asks. The base line is turned level about P1, the scale
// and position are worked out there with plain x and y, and the finished box is turned back by the
// same angle.
SlotFrame PlaceSlot(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereObjectObject& slot, const PageRect& page,
                    double maxScale, ExpressionSize size)
{
    SlotFrame f;
    double extra[3];
    if (!SlotGeometry(t, slot, page, f.kind, f.p1, f.p2, extra))
        return f;
    const double w = size.w, h = size.h;
    const double left = slot.getLeftMargin(), top = slot.getTopMargin();
    const double right = slot.getRightMargin(), bottom = slot.getBottomMargin();
    const Pt P1 = f.p1;
    // For a box p1 and p2 are opposite corners, so their line is a diagonal; taking its angle
    // would tilt the text.
    f.angle = f.kind == 0x40 ? 0.0 : LineAngle(f.p1, f.p2);
    const Pt P2 = P1 + Turn(f.p2 - P1, -f.angle);
    double factor = 0.0;
    // The factor is the width lost at both ends together for each unit of height, 2 / tan(half the
    // corner). Half the corner is used so that texts on two neighbouring edges each keep to their
    // side of the bisector: 2 for right angles, 2 sqrt 3 for 60 degrees. The box and line kinds do
    // not read it.
    switch (f.kind) {
    case 0x10:
        factor = 2.0;
        break;
    case 0x20:
        factor = 3.464101552963257;
        break;
    case 0x80:
        factor = DBL_MAX;
        break;
    case 0x100:
    case 0x200:
        factor = extra[0];
        break;
    }
    double aw = 0, ah = 0;
    // A line has nothing above it to limit the height, so the huge value leaves the width to
    // decide the scale.
    if (f.kind == 0x80) {
        aw = (P2.x - P1.x) - (left + right);
        ah = DBL_MAX;
    } else if (f.kind == 0x40) {
        aw = (P2.x - P1.x) - (left + right);
        ah = (P2.y - P1.y) - (top + bottom);
    } else {
        // Lifting the text by the bottom margin moves it to where the room is already narrower.
        // Half the factor per unit is lost at each end: a margin of 5 with factor 2 costs 5 at the
        // left and 5 at the right.
        const double d = bottom * factor / 2;
        // Solves width + factor * height = base for the given proportion. A base of 200, factor 2,
        // no margins and an 80 by 24 expression give 200 / (3.33 + 2) = 37.5 high and 125 wide,
        // and 125 + 2 * 37.5 is 200 again.
        const double tt = (P2.x - P1.x - 2 * d) / (w / h + factor);
        double width = (w / h) * tt;
        // In a ring the radial room can be less than the wedge allows. Cutting the width is
        // enough, since the smaller of the two ratios below then sets the scale.
        if (f.kind == 0x200)
            width = std::min(width, extra[2]);
        aw = width - (left + right);
        ah = tt - top;
    }
    // Room of less than one unit counts as none, which also catches margins larger than the slot.
    // The scale becomes 0 in that case.
    if (aw < 1.0)
        aw = 0;
    if (ah < 1.0)
        ah = 0;
    const double fit = std::min(ah / h, aw / w);
    // The maximum itself is held to 0.5 to 5, so a page giving 0 still allows 0.5. It is purely an
    // upper limit: a fit of 0.4 stays 0.4.
    const double limit = std::clamp(maxScale, 0.5, 5.0);
    f.scale = std::min(fit, limit);
    f.W = w * f.scale;
    f.H = h * f.scale;
    Pt local;
    // Centred between the margins along the base. The line below centres upwards as well for a
    // box, while the other kinds stand on the base line, raised by the bottom margin.
    local.x = ((P1.x + left) + (P2.x - right) - f.W) / 2;
    local.y = f.kind == 0x40 ? ((P1.y + top) + (P2.y - bottom) - f.H) / 2 : (P2.y - bottom) - f.H;
    // Turning about P1 undoes the levelling above, which used the same point; another centre would
    // move the text off its edge.
    f.pos = P1 + Turn(local - P1, f.angle);
    const Pt box[4] = {{0, 0}, {f.W, 0}, {f.W, f.H}, {0, f.H}};
    for (int i = 0; i < 4; ++i)
        f.corner[i] = f.pos + Turn(box[i], f.angle);
    f.drawn = true;
    return f;
}

// ---- Pieces: the shape a slot belongs to ----

struct Piece
{
    // Distinguishes pieces within one page. Ring segments are numbered afresh on each page, so
    // grouping over a whole view needs the page identifier in front.
    std::string key;
    // A point inside the piece. The tests use it to tell which way is inwards and to order the
    // edges around the piece; for a ring segment it is the middle of the band, not the centre of
    // mass.
    Pt centroid;
    std::function<bool(Pt)> contains;
};

// The signed distances from all edges must agree in sign, so the corners may run either way round.
// An edge within tol of the point has no say, which lets a point lie up to tol outside.
// Neighbouring corners must differ, as their distance is a divisor.
bool InConvex(const std::vector<Pt>& poly, Pt p, double tol)
{
    double sign = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
        const double c = Cross(b - a, p - a) / Dist(a, b);
        if (std::fabs(c) <= tol)
            continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return true;
}

Piece ConvexPiece(std::string key, std::vector<Pt> poly)
{
    Pt c;
    for (Pt p : poly)
        c = c + p;
    c = (1.0 / double(poly.size())) * c;
    // The polygon is copied into the function, because the piece outlives this call and the
    // argument with it.
    return {std::move(key), c, [poly](Pt p) { return InConvex(poly, p, 0.5); }};
}

// Keeps the order of the children. PieceOfSlot depends on it to find the rectangle that stands
// before a slot.
std::vector<DOZ_ZevereObjectObject*> PageObjects(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* page)
{
    std::vector<DOZ_ZevereObjectObject*> out;
    for (long i = 0; i < page->getChildNumber(); ++i)
        if (auto* o = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(page->getChildIdx(i))))
            out.push_back(o);
    return out;
}

bool OnSegment(Pt a, Pt b, Pt p)
{
    // The first part is the distance from the line, the second tells whether p lies between the
    // ends: there the two vectors point apart and their product is negative. On a segment from 0
    // to 100, p = 50 gives -2500, p = 101 gives 101 and fails. The floor of 1e-9 avoids dividing
    // by zero.
    return std::fabs(Cross(b - a, p - a)) / std::max(Dist(a, b), 1e-9) < 0.5 && Dot(p - a, p - b) <= 0.5;
}

// The piece of a slot: its bound triangle, its ring segment, the rectangle its edge or box lies in, or
// for a slot on a line the band above that line.
bool PieceOfSlot(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereObjectObject& slot, DOZ_ZevereBasicObject* page,
                 const PageRect& pr, const SlotFrame& f, Piece& piece)
{
    if (slot.getInscribedCoord() != 0) {
        auto* b = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(slot.getBound()));
        if (!b)
            return false;
        const Pt a = pr.point(b->getLeft(), b->getTop());
        const Pt c = pr.point(b->getRight(), b->getBottom());
        if (b->getType() == ZEVERE_TYPE_TRIANGLE) {
            piece = ConvexPiece(Narrow(b->getID()), {a, c, Apex(a, c)});
            return true;
        }
        if (b->getType() == ZEVERE_TYPE_LINE) {
            // The band is level and starts at the higher end, the smaller y, reaching 80 units up.
            const double y = std::min(a.y, c.y);
            piece = ConvexPiece("line", {{std::min(a.x, c.x), y},
                                         {std::max(a.x, c.x), y},
                                         {std::max(a.x, c.x), y - 80},
                                         {std::min(a.x, c.x), y - 80}});
            return true;
        }
        if (b->getType() == ZEVERE_TYPE_CIRCLE) {
            const long side = slot.getBoundExt();
            // Undoes the side numbering of SlotGeometry: sides 1 and 2 give segment 0, sides 3 and
            // 4 give segment 1.
            const long segment = side % 2 ? (side - 1) / 2 : side / 2 - 1;
            const double seg = b->getSegmentAngle() * kPi / 180.0;
            const double a0 = b->getStartAngle() * kPi / 180.0 + double(segment) * seg;
            const Pt z = pr.point(b->getCentre().x, b->getCentre().y);
            const double r = pr.length(b->getRadius().x), ri = pr.length(b->getInnerRadius().x);
            const double mid = a0 + seg / 2, rm = (r + ri) / 2;
            piece.key = "segment " + std::to_string(segment);
            // Half way through the opening and half way between the two circles. Angles run
            // counter-clockwise, so the sine is subtracted on the page.
            piece.centroid = {z.x + rm * std::cos(mid), z.y - rm * std::sin(mid)};
            piece.contains = [=](Pt p) {
                const double dx = p.x - z.x, dy = z.y - p.y;
                const double d = std::hypot(dx, dy);
                if (d < ri - 0.5 || d > r + 0.5)
                    return false;
                // Angle from the segment's first boundary, counter-clockwise.
                double ang = std::atan2(dy, dx) - a0;
                // atan2 less the start angle can fall outside one turn, so it is brought back to
                // within half a turn of the first boundary. A point just before that boundary then
                // reads as slightly negative and meets the tolerance, not as almost 360 degrees.
                // This suits openings of up to 180 degrees.
                while (ang < -kPi)
                    ang += 2 * kPi;
                while (ang > kPi)
                    ang -= 2 * kPi;
                // Half a unit of distance expressed as an angle at this radius. The floor of 1
                // keeps it finite near the centre.
                const double tol = 0.5 / std::max(d, 1.0);
                return ang >= -tol && ang <= seg + tol;
            };
            return true;
        }
        return false;
    }
    // Explicit coordinates: the templates give each piece's rectangle just before its slots, so the piece
    // is the last rectangle ahead of the slot; its edge must carry the base line, or it must hold the box.
    DOZ_ZevereObjectObject* rect = nullptr;
    for (DOZ_ZevereObjectObject* o : PageObjects(t, page)) {
        if (o == &slot)
            break;
        if (o->getType() == ZEVERE_TYPE_RECTANGLE)
            rect = o;
    }
    if (!rect)
        return false;
    const Pt a = pr.point(rect->getLeft(), rect->getTop());
    const Pt c = pr.point(rect->getRight(), rect->getBottom());
    const std::vector<Pt> poly = {a, {c.x, a.y}, c, {a.x, c.y}};
    bool match = false;
    if (f.kind == 0x40) {
        match = InConvex(poly, f.p1, 0.5) && InConvex(poly, f.p2, 0.5);
    } else {
        // Both ends of the base must lie on the same edge, though the base may be shorter than it.
        // Ends on two different edges would mean a text cutting across the piece.
        for (std::size_t i = 0; i < 4 && !match; ++i)
            match =
                OnSegment(poly[i], poly[(i + 1) % 4], f.p1) && OnSegment(poly[i], poly[(i + 1) % 4], f.p2);
    }
    if (!match)
        return false;
    piece = ConvexPiece(Narrow(rect->getID()), poly);
    return true;
}

// Whether two placed boxes overlap by more than a touch (separating axes of two rectangles).
bool Overlap(const SlotFrame& a, const SlotFrame& b)
{
    for (const SlotFrame* f : {&a, &b}) {
        // Opposite sides of a rectangle are parallel, so two axes from each box are enough. If the
        // shadows of the boxes on one axis share no more than half a unit, they count as separate.
        // Both boxes need a size above zero, as the length of a side is a divisor.
        for (int i = 0; i < 2; ++i) {
            const Pt axis = f->corner[i + 1] - f->corner[i];
            double amin = DBL_MAX, amax = -DBL_MAX, bmin = DBL_MAX, bmax = -DBL_MAX;
            for (int k = 0; k < 4; ++k) {
                const double pa = Dot(a.corner[k], axis) / std::hypot(axis.x, axis.y);
                const double pb = Dot(b.corner[k], axis) / std::hypot(axis.x, axis.y);
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            if (amax <= bmin + 0.5 || bmax <= amin + 0.5)
                return false;
        }
    }
    return true;
}

// ---- Drawing a page with stand-ins ----

void DrawShapes(CQfmDrawEngine& e, DOZ_ZevereObjectObject& o, const PageRect& pr)
{
    // Zero width leaves the shape out altogether, including the fill of a rectangle.
    if (o.getWidth() == 0.0)
        return;
    PenQde pen;
    pen.color = o.getColor();
    pen.width = o.getWidth();
    const Pt a = pr.point(o.getLeft(), o.getTop());
    const Pt b = pr.point(o.getRight(), o.getBottom());
    switch (o.getType()) {
    case ZEVERE_TYPE_RECTANGLE:
        // The fill goes first so that the frame stays visible on top of it.
        if (o.getBkColor() != ZEVERE_NO_FILL) {
            BrushQde brush;
            brush.color = o.getBkColor();
            e.FillRect(a.x, a.y, b.x - a.x, b.y - a.y, &brush);
        }
        e.FrameRect(a.x, a.y, b.x - a.x, b.y - a.y, &pen);
        break;
    case ZEVERE_TYPE_LINE:
        e.Line(a.x, a.y, b.x, b.y, &pen);
        break;
    case ZEVERE_TYPE_TRIANGLE: {
        const Pt t = Apex(a, b);
        e.Line(a.x, a.y, b.x, b.y, &pen);
        e.Line(b.x, b.y, t.x, t.y, &pen);
        e.Line(t.x, t.y, a.x, a.y, &pen);
        break;
    }
    case ZEVERE_TYPE_CIRCLE: {
        const Pt z = pr.point(o.getCentre().x, o.getCentre().y);
        const double r = pr.length(o.getRadius().x), ri = pr.length(o.getInnerRadius().x);
        const bool cut = o.getCut() > 0.0;
        if (!o.isSegmented() || o.getSegmentLines().empty()) {
            e.Ellipse(z.x - r, z.y - r, z.x + r, z.y + r, &pen);
            if (cut)
                e.Ellipse(z.x - ri, z.y - ri, z.x + ri, z.y + ri, &pen);
            break;
        }
        // Stored angles run counter-clockwise; both the start and the sweep are negated for the
        // arcs, to match the y values subtracted for the lines below.
        double start = -o.getStartAngle();
        const double sweep = -o.getSegmentAngle();
        const auto& lines = o.getSegmentLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // There is one boundary more than there are segments, so the last pass draws a line
            // without an arc. Four segments give five lines and four arcs.
            if (long(i) < o.getSegmentNumber()) {
                e.Arc(z.x - r, z.y - r, 2 * r, 2 * r, start, sweep, &pen);
                if (cut)
                    e.Arc(z.x - ri, z.y - ri, 2 * ri, 2 * ri, start, sweep, &pen);
            }
            const JPoint2& l = lines[i];
            // A ring's line runs between its two circles. Without a cut the second point alone is
            // used, joined to the centre of the circle.
            if (cut)
                e.Line(z.x + pr.length(l.x1), z.y - pr.length(l.y1), z.x + pr.length(l.x2),
                       z.y - pr.length(l.y2), &pen);
            else
                e.Line(z.x + pr.length(l.x2), z.y - pr.length(l.y2), z.x, z.y, &pen);
            start += sweep;
        }
        break;
    }
    default:
        break;
    }
}

void DrawStandIn(CQfmDrawEngine& e, const SlotFrame& f, bool second)
{
    if (!f.drawn)
        return;
    e.SaveState();
    // Moving first and turning second makes the text's top-left corner the pivot, the same as in
    // PlaceSlot, so the box below can be drawn from 0, 0.
    e.Translate(f.pos.x, f.pos.y);
    e.Rotate(f.angle * 180.0 / kPi);
    BrushQde body;
    body.color = second ? RGB(250, 190, 120) : RGB(150, 190, 250);
    e.FillRect(0, 0, f.W, f.H, &body);
    // The top of the text, darker, and its first letter at the left.
    BrushQde mark;
    mark.color = second ? RGB(190, 90, 20) : RGB(30, 70, 170);
    e.FillRect(0, 0, f.W, f.H * 0.25, &mark);
    e.FillRect(0, 0, f.H * 0.3, f.H, &mark);
    // The shapes and slots that follow are given in page coordinates and need the state from
    // before the move and turn.
    e.RestoreState();
}

// ---- The collection under test ----

struct Shipped
{
    DOZ_ZevereDocumentCollection collection;
    DRMessageManager messages;
    std::vector<fs::path> files;
    // 0 when each file was read and the trip through the collection file worked. Results of single
    // files are joined with or, so one failure is not lost when later files succeed; -2 stands for
    // a failed write or read back.
    int readResult = 0;
};

// Built once, by whichever test asks first, and kept until the process ends. The tests share it,
// so one that changed a template would affect those after it.
Shipped& Collection()
{
    static Shipped* shipped = [] {
        auto* s = new Shipped;
        DOZ_ZevereDocumentCollection read;
        for (const auto& entry : fs::directory_iterator(TemplatesDir()))
            if (entry.path().extension() == ".xml")
                s->files.push_back(entry.path());
        // A directory is listed in no fixed order; sorting gives the same order of templates, and
        // of messages, on each run.
        std::sort(s->files.begin(), s->files.end());
        for (const fs::path& file : s->files)
            s->readResult |= read.AddTemplate(platform::WidePath(file.string()).c_str(), s->messages, 0);
        // Through the collection file and back, as the program gets it.
        const fs::path cts = fs::temp_directory_path() / ("shipped-" + std::to_string(::getpid()) + ".cts");
        // The file is read back only if writing returned 0. The process number in its name keeps
        // test processes running side by side from using each other's file.
        if (read.WriteFile(platform::WidePath(cts.string()).c_str()) != 0 ||
            s->collection.ReadFile(platform::WidePath(cts.string()).c_str()) != 0)
            s->readResult = -2;
        fs::remove(cts);
        return s;
    }();
    return *shipped;
}

std::vector<DOZ_ZevereBasicObject*> Children(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* o,
                                             long type)
{
    std::vector<DOZ_ZevereBasicObject*> out;
    for (long i = 0; i < o->getChildNumber(); ++i) {
        DOZ_ZevereBasicObject* c = t.getObject(o->getChildIdx(i));
        if (c && c->getType() == type)
            out.push_back(c);
    }
    return out;
}

// The pages of an output view, in or out of options.
std::vector<DOZ_ZevereBasicObject*> ViewPages(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* view)
{
    // Pages directly under the view come first, followed by those inside its options, one level
    // down.
    std::vector<DOZ_ZevereBasicObject*> pages = Children(t, view, ZEVERE_TYPE_PAGE);
    for (DOZ_ZevereBasicObject* option : Children(t, view, ZEVERE_TYPE_OPTION))
        for (DOZ_ZevereBasicObject* p : Children(t, option, ZEVERE_TYPE_PAGE))
            pages.push_back(p);
    return pages;
}

PageRect PageOf(DOZ_ZevereDocumentTemplate& t)
{
    const bool landscape = t.getRootObject()->getFlag().get() & ZEVERE_FLAG_LANDSCAPE;
    return landscape ? PageRect{kPageLong, kPageShort} : PageRect{kPageShort, kPageLong};
}

int BmpWidth(const fs::path& file, int& height)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char h[26] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // Gives -1 for a file that is missing, too short or without the BM mark, and leaves height as
    // it was. Otherwise the width is read from byte 18 and the height from byte 22, lowest byte
    // first.
    if (!in || h[0] != 'B' || h[1] != 'M')
        return -1;
    height = h[22] | (h[23] << 8) | (h[24] << 16) | (h[25] << 24);
    return h[18] | (h[19] << 8) | (h[20] << 16) | (h[21] << 24);
}

fs::path PicturePath(const std::wstring& name)
{
    std::string n = Narrow(name);
    // Templates may write picture names with backslashes, which are not separators on this
    // platform.
    std::replace(n.begin(), n.end(), '\\', '/');
    return TemplatesDir() / n;
}

} // namespace

TEST(ShippedTemplates, AllFilesReadWithoutAMessage)
{
    Shipped& s = Collection();
    ASSERT_FALSE(s.files.empty()) << TemplatesDir();
    EXPECT_EQ(s.readResult, 0);
    for (long i = 0; i < s.messages.getCount(); ++i)
        ADD_FAILURE() << Narrow(s.messages.getFormatedText(i).GetString());
    std::set<std::string> ids;
    for (long i = 0; i < long(s.collection.ArrayDim()); ++i)
        ids.insert(Narrow(s.collection.getRootObject(i)->getID()));
    for (const char* id : kExpectedIds)
        EXPECT_TRUE(ids.count(id)) << id;
    // Each expected identifier has been looked up above, so equal sizes leave no room for one that
    // is not listed.
    EXPECT_EQ(ids.size(), std::size(kExpectedIds));
    // The expression library is found under the identifier the program asks for.
    EXPECT_NE(s.collection.getDocumentTemplate(L"expressions library"), nullptr);
}

TEST(ShippedTemplates, VisibleTemplatesComeInSeveralGroupsWithTheirPictures)
{
    Shipped& s = Collection();
    std::set<std::wstring> groups;
    for (long i = 0; i < long(s.collection.ArrayDim()); ++i) {
        DOZ_ZevereDocumentTemplate& t = *s.collection.getDocumentTemplate(i);
        DOZ_ZevereTemplateObject* root = t.getRootObject();
        SCOPED_TRACE(Narrow(root->getID()));
        if (root->getVisible())
            groups.insert(root->getGroup());
        EXPECT_FALSE(root->getName().empty());
        EXPECT_FALSE(root->getTip().empty());
        // The view strip has one image of 16 by 16 per child of the root.
        int height = 0;
        const int width = BmpWidth(PicturePath(root->getImage()), height);
        // A root with three views needs a strip 48 wide.
        EXPECT_EQ(width, 16 * root->getChildNumber()) << Narrow(root->getImage());
        EXPECT_EQ(height, 16);
        for (const std::wstring& name : {root->getImageTitle(), root->getImageGroup()}) {
            EXPECT_EQ(BmpWidth(PicturePath(name), height), 64) << Narrow(name);
            EXPECT_EQ(height, 64);
        }
    }
    EXPECT_GE(groups.size(), 2u);
}

TEST(ShippedTemplates, OneEditViewOfPairsAndOutputViewsThatUseEveryCellOnce)
{
    Shipped& s = Collection();
    for (long i = 0; i < long(s.collection.ArrayDim()); ++i) {
        DOZ_ZevereDocumentTemplate& t = *s.collection.getDocumentTemplate(i);
        DOZ_ZevereTemplateObject* root = t.getRootObject();
        SCOPED_TRACE(Narrow(root->getID()));
        const auto views = Children(t, root, ZEVERE_TYPE_VIEW);
        ASSERT_EQ(long(views.size()), root->getChildNumber());
        long edits = 0;
        // Object type 0 marks the edit view; the other views are output. The tests below skip it
        // by the same value.
        for (DOZ_ZevereBasicObject* v : views)
            edits += v->getObjectType() == 0;
        ASSERT_EQ(edits, 1);
        DOZ_ZevereBasicObject* edit = t.getEditView();
        ASSERT_NE(edit, nullptr);

        // Every option of the edit view is a pair of cells, and nothing else stands there.
        std::set<long> cells;
        EXPECT_EQ(long(Children(t, edit, ZEVERE_TYPE_OPTION).size()), edit->getChildNumber());
        for (DOZ_ZevereBasicObject* option : Children(t, edit, ZEVERE_TYPE_OPTION)) {
            const auto pages = Children(t, option, ZEVERE_TYPE_PAGE);
            EXPECT_EQ(pages.size(), 2u) << Narrow(option->getID());
            // The variable table turns a page's identifier into its object index, the same number
            // a slot gives as its source, so the two can be compared directly.
            for (DOZ_ZevereBasicObject* p : pages)
                cells.insert(t.getVarTable()[p->getID()]);
        }

        bool solution = false;
        long outputs = 0;
        for (DOZ_ZevereBasicObject* v : views) {
            if (v->getObjectType() == 0)
                continue;
            ++outputs;
            solution |= v->getID() == L"solution";
            // A multiset, so that a cell used twice in one view is counted as 2 and not hidden.
            std::multiset<long> used;
            for (DOZ_ZevereBasicObject* page : ViewPages(t, v)) {
                // The automatic scale must not stop at 0.5 for want of a maximum.
                EXPECT_GE(static_cast<DOZ_ZeverePageObject*>(page)->getMaxScale(&t), 1.0)
                    << Narrow(page->getID());
                for (DOZ_ZevereObjectObject* o : PageObjects(t, page)) {
                    if (o->getType() != ZEVERE_TYPE_SLOT)
                        continue;
                    SCOPED_TRACE(Narrow(o->getID()));
                    // Stops the test here, because the source is used as an object index in the
                    // next lines.
                    ASSERT_NE(o->getSrc(), -1) << Narrow(o->getSrcStr());
                    DOZ_ZevereBasicObject* src = t.getObject(o->getSrc());
                    ASSERT_NE(src, nullptr);
                    EXPECT_EQ(src->getType(), ZEVERE_TYPE_PAGE);
                    EXPECT_EQ(t.getParentViewObject(src), edit);
                    EXPECT_TRUE(cells.count(o->getSrc()));
                    if (o->getInscribedCoord() != 0) {
                        EXPECT_EQ(o->getInscribedCoord(), 4);
                        EXPECT_NE(o->getBound(), -1) << Narrow(o->getBoundStr());
                    }
                    used.insert(o->getSrc());
                }
            }
            for (long c : cells)
                EXPECT_EQ(used.count(c), 1u)
                    << Narrow(v->getID()) << " cell " << Narrow(t.getObject(c)->getID());
            // With each cell found exactly once, an equal total shows that no slot takes its
            // source from elsewhere.
            EXPECT_EQ(used.size(), cells.size()) << Narrow(v->getID());
        }
        EXPECT_GE(outputs, 1);
        if (root->getID() != L"expressions library") {
            EXPECT_TRUE(solution);
        }
    }
}

// Every expression fits inside its piece, reads upright from inside it, and no two overlap.
TEST(ShippedTemplates, EverySlotFitsInsideItsPieceAndReadsUprightFromInside)
{
    Shipped& s = Collection();
    for (long i = 0; i < long(s.collection.ArrayDim()); ++i) {
        DOZ_ZevereDocumentTemplate& t = *s.collection.getDocumentTemplate(i);
        SCOPED_TRACE(Narrow(t.getRootObject()->getID()));
        const PageRect pr = PageOf(t);
        for (DOZ_ZevereBasicObject* v : Children(t, t.getRootObject(), ZEVERE_TYPE_VIEW)) {
            if (v->getObjectType() == 0)
                continue;
            for (DOZ_ZevereBasicObject* page : ViewPages(t, v)) {
                const double maxScale = static_cast<DOZ_ZeverePageObject*>(page)->getMaxScale(&t);
                for (const ExpressionSize& size : kSizes) {
                    // Starts empty for each size on each page: overlaps matter among expressions
                    // placed together, not between different trial sizes.
                    std::vector<SlotFrame> placed;
                    for (DOZ_ZevereObjectObject* o : PageObjects(t, page)) {
                        if (o->getType() != ZEVERE_TYPE_SLOT)
                            continue;
                        SCOPED_TRACE(Narrow(o->getID()) + " " + size.name);
                        const SlotFrame f = PlaceSlot(t, *o, pr, maxScale, size);
                        ASSERT_TRUE(f.drawn);
                        EXPECT_GT(f.scale, 0.3);
                        if (&size == &kSizes[0]) {
                            EXPECT_GE(f.scale, kLeastTypicalScale);
                        }
                        Piece piece;
                        ASSERT_TRUE(PieceOfSlot(t, *o, page, pr, f, piece));
                        // For a convex piece, four corners inside mean the whole box is inside.
                        for (const Pt& c : f.corner)
                            EXPECT_TRUE(piece.contains(c)) << piece.key << " corner " << c.x << ", " << c.y;
                        // A box is never turned; anything along an edge has its top towards the inside.
                        if (f.kind == 0x40)
                            EXPECT_EQ(f.angle, 0.0);
                        else
                            EXPECT_GT(Dot(f.up(), piece.centroid - f.centre()), 0.0) << piece.key;
                        // Comparing with the earlier slots alone covers each pair once.
                        for (const SlotFrame& other : placed)
                            EXPECT_FALSE(Overlap(f, other)) << "at " << f.centre().x << ", " << f.centre().y;
                        placed.push_back(f);
                    }
                }
            }
        }
    }
}

// In the solution of a dissection the two cells of a pair sit on the two sides of one shared edge; the
// pieces view holds the same pieces, moved and turned.
TEST(ShippedTemplates, PairsMeetOnSharedEdgesAndThePiecesAreTheSolutionsPieces)
{
    Shipped& s = Collection();
    long dissections = 0;
    for (long i = 0; i < long(s.collection.ArrayDim()); ++i) {
        DOZ_ZevereDocumentTemplate& t = *s.collection.getDocumentTemplate(i);
        SCOPED_TRACE(Narrow(t.getRootObject()->getID()));
        const PageRect pr = PageOf(t);
        DOZ_ZevereBasicObject* solution = nullptr;
        std::vector<DOZ_ZevereBasicObject*> others;
        for (DOZ_ZevereBasicObject* v : Children(t, t.getRootObject(), ZEVERE_TYPE_VIEW)) {
            if (v->getID() == L"solution")
                solution = v;
            else if (v->getObjectType() != 0)
                others.push_back(v);
        }
        if (!solution)
            continue;

        // Each piece as the cycle of its cells in the order of its edges around it.
        auto pieceCycles = [&](DOZ_ZevereBasicObject* view, bool& edgeSlots,
                               std::map<long, SlotFrame>* frames) {
            std::map<std::string, std::vector<std::pair<double, long>>> byPiece;
            edgeSlots = false;
            for (DOZ_ZevereBasicObject* page : ViewPages(t, view))
                for (DOZ_ZevereObjectObject* o : PageObjects(t, page)) {
                    if (o->getType() != ZEVERE_TYPE_SLOT)
                        continue;
                    // The check is about base lines, which do not depend on the expression size or
                    // scale, so one size and a maximum of 1 will do.
                    const SlotFrame f = PlaceSlot(t, *o, pr, 1.0, kTypical);
                    Piece piece;
                    if (!f.drawn || !PieceOfSlot(t, *o, page, pr, f, piece))
                        continue;
                    if (f.kind == 0x10 || f.kind == 0x20 || f.kind == 0x100 || f.kind == 0x200)
                        edgeSlots = true;
                    // The middle of the slot's edge as seen from inside the piece. Its direction
                    // orders the cells around the piece, counter-clockwise, since y is negated
                    // below.
                    const Pt mid = 0.5 * (f.p1 + f.p2) - piece.centroid;
                    byPiece[Narrow(page->getID()) + piece.key].push_back(
                        {std::atan2(-mid.y, mid.x), o->getSrc()});
                    if (frames)
                        (*frames)[o->getSrc()] = f;
                }
            std::multiset<std::vector<long>> cycles;
            for (auto& [key, list] : byPiece) {
                std::sort(list.begin(), list.end());
                std::vector<long> cycle;
                for (auto& e : list)
                    cycle.push_back(e.second);
                // Starts the cycle at its smallest cell, so a piece that was turned compares
                // equal: 7, 3, 9 and 9, 7, 3 both become 3, 9, 7. The direction is kept, so a
                // mirrored piece, 3, 7, 9, still differs.
                std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
                cycles.insert(cycle);
            }
            return cycles;
        };

        bool edgeSlots = false;
        std::map<long, SlotFrame> frames;
        const auto solved = pieceCycles(solution, edgeSlots, &frames);
        // Templates whose solution has just boxes or plain lines have no shared edges to compare.
        if (!edgeSlots)
            continue;
        ++dissections;
        DOZ_ZevereBasicObject* edit = t.getEditView();
        for (DOZ_ZevereBasicObject* option : Children(t, edit, ZEVERE_TYPE_OPTION)) {
            const auto cells = Children(t, option, ZEVERE_TYPE_PAGE);
            ASSERT_EQ(cells.size(), 2u);
            // A cell without a slot gets an empty frame here, which the check of drawn below
            // reports. Adding to a map leaves references to its other entries valid, so a survives
            // the lookup of b.
            const SlotFrame& a = frames[t.getVarTable()[cells[0]->getID()]];
            const SlotFrame& b = frames[t.getVarTable()[cells[1]->getID()]];
            SCOPED_TRACE(Narrow(option->getID()));
            ASSERT_TRUE(a.drawn && b.drawn);
            // One edge walked both ways, with the expressions on its two sides.
            EXPECT_LT(Dist(a.p1, b.p2), 0.5);
            EXPECT_LT(Dist(a.p2, b.p1), 0.5);
            // Both are unit vectors, so the product is the cosine between them; -0.99 allows about
            // 8 degrees away from exactly opposite.
            EXPECT_LT(Dot(a.up(), b.up()), -0.99);
        }
        ASSERT_FALSE(others.empty());
        for (DOZ_ZevereBasicObject* v : others) {
            bool dummy = false;
            // Equal multisets mean the same pieces in the same numbers, wherever they stand on the
            // page and in whatever order they come.
            EXPECT_EQ(pieceCycles(v, dummy, nullptr), solved) << Narrow(v->getID());
        }
    }
    EXPECT_EQ(dissections, 6);
}

// Draws every output page with stand-ins to PNG files in the build folder.
TEST(ShippedTemplates, EveryOutputPageDrawsWithStandInExpressions)
{
    Shipped& s = Collection();
    ASSERT_TRUE(StartUpQDE(2));
    const fs::path dir = BuildDir() / "shipped-templates";
    fs::create_directories(dir);
    long drawn = 0;
    for (long i = 0; i < long(s.collection.ArrayDim()); ++i) {
        DOZ_ZevereDocumentTemplate& t = *s.collection.getDocumentTemplate(i);
        const PageRect pr = PageOf(t);
        for (DOZ_ZevereBasicObject* v : Children(t, t.getRootObject(), ZEVERE_TYPE_VIEW)) {
            if (v->getObjectType() == 0)
                continue;
            for (DOZ_ZevereBasicObject* page : ViewPages(t, v)) {
                // One page unit becomes one pixel, so a portrait page is 794 by 1123 pixels.
                CQdeImage image(int(pr.w), int(pr.h));
                ASSERT_TRUE(image.IsValid());
                image.Fill(RGB(255, 255, 255));
                CQfmDrawEngine* e = CreateQDE(&image);
                ASSERT_NE(e, nullptr);
                const double maxScale = static_cast<DOZ_ZeverePageObject*>(page)->getMaxScale(&t);
                long slots = 0;
                for (DOZ_ZevereObjectObject* o : PageObjects(t, page)) {
                    if (o->getType() == ZEVERE_TYPE_SLOT) {
                        const SlotFrame f = PlaceSlot(t, *o, pr, maxScale, kTypical);
                        // The second cell of a pair in another colour.
                        const DOZ_ZevereBasicObject* cell = t.getObject(o->getSrc());
                        DrawStandIn(*e, f, cell && !cell->getID().empty() && cell->getID().back() == L'b');
                        // Adds 1 for a placed slot and 0 otherwise; the page must end with at
                        // least one.
                        slots += f.drawn;
                    } else
                        DrawShapes(*e, *o, pr);
                }
                // The engine is finished and deleted before the picture is saved and its pixels
                // are read, and while the image it draws on still exists.
                e->EndDraw();
                DeleteQDE(e);
                std::string name = Narrow(t.getRootObject()->getID() + L"-" + page->getID()) + ".png";
                std::replace(name.begin(), name.end(), ' ', '-');
                EXPECT_TRUE(image.SavePNG(platform::WidePath((dir / name).string()).c_str()));
                EXPECT_GT(slots, 0);
                // Something was drawn: the page is not left blank.
                long ink = 0;
                // Looks at every fourth pixel both ways, about 56,000 on a full page. The mask
                // drops the top byte, so the three colour parts alone decide what counts as white.
                for (int y = 0; y < image.GetHeight(); y += 4)
                    for (int x = 0; x < image.GetWidth(); x += 4)
                        ink += (image.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
                EXPECT_GT(ink, 100) << name;
                ++drawn;
            }
        }
    }
    ShutDownQDE();
    EXPECT_GE(drawn, 18);
}

// The collection the build compiles for the program holds the same templates.
TEST(ShippedTemplates, TheBuiltCollectionFileHoldsThem)
{
    const fs::path cts = BuildDir() / "bin" / "-quiltra" / "bin" / "qtemplate.cts";
    if (!fs::exists(cts))
        GTEST_SKIP() << "no built collection at " << cts;
    // Loads into the program's own shared collection, separate from the one the other tests read
    // from the XML files.
    ASSERT_EQ(Zevere_LoadDocumentCollection(platform::WidePath(cts.string()).c_str()), 0);
    DOZ_ZevereDocumentCollection& built = getDocumentCollection();
    for (const char* id : kExpectedIds)
        EXPECT_NE(built.getDocumentTemplate(std::wstring(id, id + std::strlen(id))), nullptr) << id;
    EXPECT_EQ(long(built.ArrayDim()), long(std::size(kExpectedIds)));
}
