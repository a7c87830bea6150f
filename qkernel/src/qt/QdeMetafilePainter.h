#pragma once
// Paints a background picture read from a metafile, its frame fitted into a rectangle.

#include "../draw/QdeMetafile.h"

#include <QPainter>

namespace qde {

void PaintMetafile(QPainter& painter, const QdeMetafile& picture, const RectQde& target);

} // namespace qde
