#pragma once
// Painting of a laid-out formula: a walk over the nodes' layout records, drawing their glyphs and
// rules through the engine at its current transform. Nothing is measured here.

#include <qkernel/QdeTypes.h>

class CNode;
class CQfmDrawEngine;

namespace eqdraw {

// Paints the node with its parent's origin at (x, y); nodes whose box lies wholly outside visible
// are skipped.
void PaintNode(const CNode& node, CQfmDrawEngine& qde, double x, double y, const RectQde& visible);

} // namespace eqdraw
