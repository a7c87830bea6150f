#pragma once

#include "GdiObject.h"

#include <QRegion>

namespace platform::gdi {

class GdiRegion : public GdiObject
{
public:
    GdiRegion() : GdiObject(ObjectKind::Region) {}
    QRegion region;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const QRegion& region);

} // namespace platform::gdi
