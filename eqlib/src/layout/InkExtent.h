#pragma once
// The extent of what a laid-out node paints (glyph ink, rules, frames), which may reach beyond its box:
// italic letters lean out on the left, large operators and accents past the top.

#include <qkernel/QdeTypes.h>

class CNode;

namespace eqlayout {

// In the coordinates of the node's parent; false when the node paints nothing.
bool InkExtent(const CNode& node, RectQde& extent);

} // namespace eqlayout
