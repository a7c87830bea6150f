// printDump of the template objects and their primitive parts.

#include "DumpFormat.h"

#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZeverePrimitive.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <cstdint>

using namespace ZevereDump;

namespace {

// Colours print as signed 32-bit values: no fill is -1.
std::wstring colour(COLORREF c)
{
    // The cast to a signed 32-bit value has to come first: where long has 64 bits, 0xFFFFFFFF
    // would otherwise print as 4294967295.
    return decimal(long(std::int32_t(c)));
}

} // namespace

void DOZ_ZevereBasicObject::printDump(std::wstring& out)
{
    // The type is printed by name, the object type further down as a plain number.
    line(out, L"\tType = ", getTypeStr());
    line(out, L"\tId = ", m_id);
    line(out, L"\tName = ", m_name);
    line(out, L"\tObjectType = ", decimal(m_objectType));
    line(out, L"\tTip = ", m_tip);
    line(out, L"\tParentIndex = ", decimal(m_parent));
    // An object without children gets no Children line at all, rather than an empty one.
    if (!m_children.empty()) {
        std::wstring list;
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (i != 0)
                list += L", ";
            // These are indexes into the template's objects, the same ones the page drawing looks
            // up, joined as in "3, 7, 12".
            list += decimal(m_children[unsigned(i)]);
        }
        line(out, L"\tChildren = ", list);
    }
}

void DOZ_ZevereTemplateObject::printDump(std::wstring& out)
{
    // The common fields come first. The class name is needed: a plain printDump would call this
    // method again without end.
    DOZ_ZevereBasicObject::printDump(out);
    line(out, L"\tImage = ", m_image);
    line(out, L"\tImageTitle = ", m_imageTitle);
    line(out, L"\tLeftMargin = ", fixed6(m_leftMargin));
    line(out, L"\tTopMargin = ", fixed6(m_topMargin));
    line(out, L"\tRightMargin = ", fixed6(m_rightMargin));
    line(out, L"\tBottomMargin = ", fixed6(m_bottomMargin));
    line(out, L"\tWidth = ", decimal(m_width));
    line(out, L"\tHeight = ", decimal(m_height));
    // One of the two lines is written in every case; without the landscape flag it is portrait.
    out += getFlag().test(ZEVERE_FLAG_LANDSCAPE) ? L"\tOrientation = LANDSCAPE\r\n"
                                                 : L"\tOrientation = PORTRAIT\r\n";
}

void DOZ_ZeverePageObject::printDump(std::wstring& out)
{
    DOZ_ZevereBasicObject::printDump(out);
    line(out, L"\tInitialStringValue = ", m_initialStringValue);
}

void DOZ_ZeverePrimitive_Base::printDump(std::wstring& out)
{
    // The fraction is lost here, so a width of 0.5 shows as 0 although IsDrawn lets such a shape
    // be drawn.
    line(out, L"\tWidth = ", decimal(integralPart(m_width)));
    line(out, L"\tColor = ", colour(m_color));
    line(out, L"\tBkColor = ", colour(m_bkColor));
    // The padded index keeps the columns in line up to 99, as in "data[ 7]" and "data[12]".
    for (std::size_t i = 0; i < m_data.size(); ++i)
        out += L"\tdata[" + decimal2(long(i)) + L"] = " + fixed6(m_data[i]) + L"\r\n";
    // This list runs over its own length, not that of the data, so a mismatch between the two can
    // be seen in the dump.
    for (std::size_t i = 0; i < m_pointType.size(); ++i)
        out += L"\ttypes[" + decimal2(long(i)) + L"] = " + hex(m_pointType[i]) + L"\r\n";
}

void DOZ_ZeverePrimitive_Slot::printDump(std::wstring& out)
{
    line(out, L"\tSrcID = ", decimal(m_src));
    line(out, L"\tBoundID = ", decimal(m_bound));
    line(out, L"\tBoundID-Ext = ", decimal(m_boundExt));
    line(out, L"\tSrcStr = ", m_srcStr);
    line(out, L"\tBoundStr = ", m_boundStr);
}

void DOZ_ZeverePrimitive_Cut::printDump(std::wstring& out)
{
    // prepareDraw multiplies the radius by this value to get the inner one: a radius of 20 with a
    // cut of 0.5 leaves 10.
    line(out, L"\tCut = ", fixed6(m_cut));
}

void DOZ_ZeverePrimitive_Segmented::printDump(std::wstring& out)
{
    // Both angles are in degrees; prepareDraw converts them to radians for its own sums.
    line(out, L"\tStart Angle = ", fixed6(m_startAngle));
    line(out, L"\tSegment Angle = ", fixed6(m_segmentAngle));
    line(out, L"\tNumber = ", decimal(m_segmentNumber));
}

void DOZ_ZevereObjectObject::printDump(std::wstring& out)
{
    // Every part is written whatever the type, so a line also shows cut and segment fields. The
    // order of these calls is the order of the dump.
    DOZ_ZeverePageObject::printDump(out);
    DOZ_ZeverePrimitive_Base::printDump(out);
    DOZ_ZeverePrimitive_Slot::printDump(out);
    DOZ_ZeverePrimitive_Cut::printDump(out);
    DOZ_ZeverePrimitive_Segmented::printDump(out);
}
