// Fitting an expression into a slot: the angle of the base line, the room the slot's kind leaves at
// its margins, the scale, and the top-left corner the expression is drawn from.

#include "PageGeometry.h"

#include "../geometry/GeometryConstants.h"

#include <model/DOZ_Draw.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

using namespace ZevereDraw;

namespace {

bool IsTurnedKind(long kind)
{
    return kind == ZEVERE_SLOT_SQUARE || kind == ZEVERE_SLOT_TRIANGLE || kind == ZEVERE_SLOT_LINE ||
           kind == ZEVERE_SLOT_SEGMENT || kind == ZEVERE_SLOT_RING_SEGMENT;
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

RectQde DOZ_DrawPlacement::GetBox() const
{
    const PointQde corners[4] = {
        position, PointQde(position.x + cosine * width, position.y + sine * width),
        PointQde(position.x + cosine * width - sine * height, position.y + sine * width + cosine * height),
        PointQde(position.x - sine * height, position.y + cosine * height)};
    RectQde box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const PointQde& c : corners) {
        box.left = std::min(box.left, c.x);
        box.top = std::min(box.top, c.y);
        box.right = std::max(box.right, c.x);
        box.bottom = std::max(box.bottom, c.y);
    }
    return box;
}

DOZ_DrawPlacement DOZ_Draw::Place(long kind, const PointQde& p1, const PointQde& p2, const JPoint2& extra,
                                  const SizeQde& size, double left, double top, double right, double bottom,
                                  double scale)
{
    DOZ_DrawPlacement pl;
    pl.p1 = p1;
    pl.p2 = p2;
    const double w = size.width;
    const double h = size.height;
    // A kind-less slot has no direction to turn to, and an empty expression has no ratio to fit by.
    const bool knownKind = IsTurnedKind(kind) || kind == ZEVERE_SLOT_BOX;
    // A scale that is not a number cannot be held to 0.5 to 5.0; it would let the fit through unbounded.
    if (!knownKind || !(w > 0.0) || !(h > 0.0) || !AllFinite({w, h, p1.x, p1.y, p2.x, p2.y}) ||
        std::isnan(scale))
        return pl;

    if (IsTurnedKind(kind))
        pl.angle = LineAngle(pl.p1, pl.p2);
    pl.angleDegrees = pl.angle * 180.0 / ZevereGeometry::kPi;
    pl.sine = std::sin(pl.angle);
    pl.cosine = std::cos(pl.angle);
    pl.sineBack = std::sin(-pl.angle);
    pl.cosineBack = std::cos(-pl.angle);

    switch (kind) {
    case ZEVERE_SLOT_SQUARE:
        pl.heightFactor = 2.0;
        break;
    case ZEVERE_SLOT_TRIANGLE:
        pl.heightFactor = ZevereGeometry::kTwoSqrt3;
        break;
    case ZEVERE_SLOT_LINE:
        pl.heightFactor = DBL_MAX;
        break;
    case ZEVERE_SLOT_SEGMENT:
    case ZEVERE_SLOT_RING_SEGMENT:
        pl.heightFactor = extra.x1;
        break;
    default:
        pl.heightFactor = 0.0;
        break;
    }

    pl.p2 = RotateAbout(pl.p1, pl.sineBack, pl.cosineBack, pl.p2);
    const double base = pl.p2.x - pl.p1.x;

    double aw = 0.0;
    double ah = 0.0;
    if (kind == ZEVERE_SLOT_LINE) {
        aw = base - (left + right);
        ah = DBL_MAX;
    } else if (kind == ZEVERE_SLOT_BOX) {
        aw = base - (left + right);
        ah = (pl.p2.y - pl.p1.y) - (top + bottom);
    } else {
        // The wedge: a box of height t fits at its foot when its width plus f times t is the base,
        // the base shortened at both ends by what the bottom margin costs in the wedge.
        const double d = bottom * pl.heightFactor / 2.0;
        const double t = (base - 2.0 * d) / (w / h + pl.heightFactor);
        double wide = (w / h) * t;
        // Written so that a ring depth that is not a number leaves no room rather than no limit.
        if (kind == ZEVERE_SLOT_RING_SEGMENT && !(wide <= extra.x2))
            wide = extra.x2;
        aw = wide - (left + right);
        ah = t - top;
    }
    if (!(aw >= 1.0))
        aw = 0.0;
    if (!(ah >= 1.0))
        ah = 0.0;
    pl.availableWidth = aw;
    pl.availableHeight = ah;

    const double fit = std::min(ah / h, aw / w);
    if (scale < 0.0)
        pl.scale = -scale;
    else
        pl.scale = std::min(fit, std::clamp(scale, 0.5, 5.0));

    pl.width = w * pl.scale;
    pl.height = h * pl.scale;

    PointQde at;
    at.x = ((pl.p1.x + left) + (pl.p2.x - right) - pl.width) / 2.0;
    if (kind == ZEVERE_SLOT_BOX)
        at.y = ((pl.p1.y + top) + (pl.p2.y - bottom) - pl.height) / 2.0;
    else
        at.y = (pl.p2.y - bottom) - pl.height;
    pl.position = RotateAbout(pl.p1, pl.sine, pl.cosine, at);

    // A slot too small for its expression shows nothing; so do numbers the engine could not take.
    pl.visible = pl.scale > 0.0 &&
                 AllFinite({pl.scale, pl.width, pl.height, pl.position.x, pl.position.y, pl.angleDegrees,
                            1.0 / pl.scale, pl.width / pl.scale, pl.height / pl.scale});
    return pl;
}
