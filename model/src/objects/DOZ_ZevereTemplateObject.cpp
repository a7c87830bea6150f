/*
 * Holds the page size and orientation of the root object and the table of paper sizes. Widths and
 * heights share one index, and an index outside 0 to 4 gives 0 for either.
 */
#include <model/DOZ_ZevereTemplateObject.h>

#include <utility>

namespace {
// A1 to A5, portrait, millimetres.
const long paperWidths[] = {594, 420, 297, 210, 148};
const long paperHeights[] = {840, 594, 420, 297, 210};
} // namespace

DOZ_ZevereTemplateObject::DOZ_ZevereTemplateObject() : DOZ_ZevereBasicObject(ZEVERE_TYPE_TEMPLATE)
{
    // Starts as portrait, the way the paper tables are laid out.
    getFlag().clear(ZEVERE_FLAG_LANDSCAPE);
}

DOZ_ZevereTemplateObject::~DOZ_ZevereTemplateObject() = default;

void DOZ_ZevereTemplateObject::rotateSize()
{
    std::swap(m_width, m_height);
}

long DOZ_ZevereTemplateObject::getPaperWidth(long index)
{
    return (index >= 0 && index < 5) ? paperWidths[index] : 0;
}

long DOZ_ZevereTemplateObject::getPaperHeight(long index)
{
    return (index >= 0 && index < 5) ? paperHeights[index] : 0;
}
