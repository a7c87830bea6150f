// Store and Load of the template objects and their primitive parts.

#include "ArchiveFields.h"

#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZeverePrimitive.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <afx/CArchive.h>

using namespace ZevereArchive;

namespace {

// The count goes first and the values follow in order, so three values give the number 3 and then
// three doubles. An empty list is a lone 0. The primitive base's Load reads this back through
// readListCount, where the count is taken as signed.
void writeDoubles(CArchive& ar, const std::vector<double>& values)
{
    writeULong(ar, (unsigned long)values.size());
    for (double v : values)
        writeDouble(ar, v);
}

// Each entry takes four doubles after the leading count. Their order here is the only thing that
// tells x1 from y2, so readPoints2 has to take them in the same order.
void writePoints2(CArchive& ar, const std::vector<JPoint2>& points)
{
    writeULong(ar, (unsigned long)points.size());
    for (const JPoint2& p : points) {
        writeDouble(ar, p.x1);
        writeDouble(ar, p.y1);
        writeDouble(ar, p.x2);
        writeDouble(ar, p.y2);
    }
}

// A stored count is signed; zero or below means an empty list.
long readListCount(CArchive& ar, unsigned long long itemBytes)
{
    // The check comes before the caller reserves or reads anything. A zero or negative count skips
    // it and is handed back unchanged, so a caller has to guard the value before using it as a
    // size.
    const long count = readLong(ar);
    if (count > 0)
        checkCount(ar, (unsigned long long)count, itemBytes);
    return count;
}

void readPoints2(CArchive& ar, std::vector<JPoint2>& points)
{
    // Loading replaces the list. Without this, loading twice into one object would append the
    // second list to the first.
    points.clear();
    // 32 is the stored size of one entry: four doubles of 8 bytes each.
    const long count = readListCount(ar, 32);
    // A negative count turned into an unsigned size would be enormous, hence the 0. With a stored
    // -1 the reserve gets boundedReserve(0), the loop below runs no times, and the list stays
    // empty.
    points.reserve(boundedReserve(count > 0 ? count : 0));
    for (long i = 0; i < count; ++i) {
        JPoint2 p;
        p.x1 = readDouble(ar);
        p.y1 = readDouble(ar);
        p.x2 = readDouble(ar);
        p.y2 = readDouble(ar);
        points.push_back(p);
    }
}

void writePoint(CArchive& ar, const JPoint& p)
{
    writeDouble(ar, p.x);
    writeDouble(ar, p.y);
}

JPoint readPoint(CArchive& ar)
{
    JPoint p;
    p.x = readDouble(ar);
    p.y = readDouble(ar);
    return p;
}

} // namespace

// ---- Basic object ----

void DOZ_ZevereBasicObject::Store(CArchive& ar, unsigned long schema)
{
    // With a schema that is not accepted nothing is written. Load makes the same test and reads
    // nothing, so the two stay in step.
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    // Group and visibility are absent from a schema 1 archive, and where they exist they come
    // before all other fields. Load must branch on the same condition, or every later field would
    // be read from the wrong place. An object loaded from schema 1 keeps the group and visibility
    // it already had.
    if (schema != ZEVERE_SCHEMA_1) {
        writeWide(ar, m_group);
        writeLong(ar, m_visible);
    }
    writeLong(ar, m_flag.get());
    writeWide(ar, m_id);
    writeWide(ar, m_name);
    writeWide(ar, m_tip);
    writeLong(ar, m_objectType);
    writeLong(ar, m_type);
    writeLong(ar, m_line);
    writeLong(ar, m_parent);
    writeChildList(ar, m_children);
    writeLong(ar, m_filterDisable);
    writeWide(ar, m_filterMenu);
    writeDouble(ar, m_maxScale);
}

void DOZ_ZevereBasicObject::Load(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    LoadScope scope(ar);
    if (schema != ZEVERE_SCHEMA_1) {
        m_group = readWide(ar);
        m_visible = readLong(ar);
    }
    // The flag was stored as its plain long value, so the whole set of bits is replaced here, not
    // merged with the current ones.
    m_flag = QKFlag<long>(readLong(ar));
    m_id = readWide(ar);
    m_name = readWide(ar);
    m_tip = readWide(ar);
    m_objectType = readLong(ar);
    m_type = readLong(ar);
    m_line = readLong(ar);
    m_parent = readLong(ar);
    readChildList(ar, m_children);
    m_filterDisable = readLong(ar);
    m_filterMenu = readWide(ar);
    m_maxScale = readDouble(ar);
}

// ---- Root ----

void DOZ_ZevereTemplateObject::Store(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    // The common fields precede the template's own. Load calls the base in the same place; moving
    // either call alone would break the order of the fields.
    DOZ_ZevereBasicObject::Store(ar, schema);
    writeWide(ar, m_image);
    writeWide(ar, m_imageTitle);
    writeWide(ar, m_imageGroup);
    writeDouble(ar, m_leftMargin);
    writeDouble(ar, m_topMargin);
    writeDouble(ar, m_rightMargin);
    writeDouble(ar, m_bottomMargin);
    writeLong(ar, m_width);
    writeLong(ar, m_height);
}

void DOZ_ZevereTemplateObject::Load(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    LoadScope scope(ar);
    DOZ_ZevereBasicObject::Load(ar, schema);
    m_image = readWide(ar);
    m_imageTitle = readWide(ar);
    m_imageGroup = readWide(ar);
    m_leftMargin = readDouble(ar);
    m_topMargin = readDouble(ar);
    m_rightMargin = readDouble(ar);
    m_bottomMargin = readDouble(ar);
    m_width = readLong(ar);
    m_height = readLong(ar);
}

// ---- Page ----

void DOZ_ZeverePageObject::Store(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    // A page adds a single string after the common fields. DOZ_ZevereObjectObject builds on this
    // layout, so a field added here also shifts everything it stores.
    DOZ_ZevereBasicObject::Store(ar, schema);
    writeWide(ar, m_initialStringValue);
}

void DOZ_ZeverePageObject::Load(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    LoadScope scope(ar);
    DOZ_ZevereBasicObject::Load(ar, schema);
    m_initialStringValue = readWide(ar);
}

// ---- Primitives: written whatever the schema ----

void DOZ_ZeverePrimitive_Base::Store(CArchive& ar, unsigned long)
{
    // The schema parameter is unnamed because it plays no part in the four primitives. They make
    // no test of their own, so a caller that must write nothing for an unaccepted schema has to
    // return before it gets here.
    writeULong(ar, m_bkColor);
    writeDouble(ar, m_width);
    writeULong(ar, m_color);
    writeDoubles(ar, m_data);
    // The point types carry their own count, separate from that of m_data, so the two lists may
    // differ in length and still be read back correctly.
    writeULong(ar, (unsigned long)m_pointType.size());
    for (unsigned char t : m_pointType)
        writeByte(ar, t);
}

void DOZ_ZeverePrimitive_Base::Load(CArchive& ar, unsigned long)
{
    LoadScope scope(ar);
    m_bkColor = COLORREF(readULong(ar));
    m_width = readDouble(ar);
    m_color = COLORREF(readULong(ar));
    m_data.clear();
    // 8 is the stored size of one double. The same variable is used again below for the point
    // types, which take 1 byte each.
    long count = readListCount(ar, 8);
    m_data.reserve(boundedReserve(count > 0 ? count : 0));
    for (long i = 0; i < count; ++i)
        m_data.push_back(readDouble(ar));
    m_pointType.clear();
    count = readListCount(ar, 1);
    m_pointType.reserve(boundedReserve(count > 0 ? count : 0));
    for (long i = 0; i < count; ++i)
        m_pointType.push_back(readByte(ar));
}

void DOZ_ZeverePrimitive_Slot::Store(CArchive& ar, unsigned long)
{
    writeLong(ar, m_src);
    writeLong(ar, m_bound);
    writeLong(ar, m_boundExt);
    writeDouble(ar, m_leftMargin);
    writeDouble(ar, m_topMargin);
    writeDouble(ar, m_rightMargin);
    writeDouble(ar, m_bottomMargin);
}

void DOZ_ZeverePrimitive_Slot::Load(CArchive& ar, unsigned long)
{
    // The seven fields are read in the order in which Store wrote them: three longs, then the four
    // margins as left, top, right, bottom.
    LoadScope scope(ar);
    m_src = readLong(ar);
    m_bound = readLong(ar);
    m_boundExt = readLong(ar);
    m_leftMargin = readDouble(ar);
    m_topMargin = readDouble(ar);
    m_rightMargin = readDouble(ar);
    m_bottomMargin = readDouble(ar);
}

void DOZ_ZeverePrimitive_Cut::Store(CArchive& ar, unsigned long)
{
    writeDouble(ar, m_cut);
}

void DOZ_ZeverePrimitive_Cut::Load(CArchive& ar, unsigned long)
{
    LoadScope scope(ar);
    m_cut = readDouble(ar);
}

void DOZ_ZeverePrimitive_Segmented::Store(CArchive& ar, unsigned long)
{
    writeDouble(ar, m_startAngle);
    writeDouble(ar, m_segmentAngle);
    writeLong(ar, m_segmentNumber);
}

void DOZ_ZeverePrimitive_Segmented::Load(CArchive& ar, unsigned long)
{
    LoadScope scope(ar);
    m_startAngle = readDouble(ar);
    m_segmentAngle = readDouble(ar);
    m_segmentNumber = readLong(ar);
}

// ---- Shape or slot ----

void DOZ_ZevereObjectObject::Store(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    // The page part comes first, then the four primitives, then the object's own geometry. The
    // early return above matters here: the page part would test the schema itself, but the
    // primitives would be written regardless.
    DOZ_ZeverePageObject::Store(ar, schema);
    DOZ_ZeverePrimitive_Base::Store(ar, schema);
    DOZ_ZeverePrimitive_Slot::Store(ar, schema);
    DOZ_ZeverePrimitive_Cut::Store(ar, schema);
    DOZ_ZeverePrimitive_Segmented::Store(ar, schema);
    // Seven points make fourteen doubles with no count in front, so the number and order of the
    // points are fixed by this list and must match the one in Load.
    for (const JPoint& p :
         {m_corner1, m_corner2, m_innerCorner1, m_innerCorner2, m_centre, m_radius, m_innerRadius})
        writePoint(ar, p);
    writePoints2(ar, m_segmentLines);
    writeDouble(ar, m_wedgeFactor);
    writeDouble(ar, m_wedgeHalfWidth);
    writeDouble(ar, m_wedgeDepth);
    writePoints2(ar, m_segmentBounds);
}

void DOZ_ZevereObjectObject::Load(CArchive& ar, unsigned long schema)
{
    if (!Zevere_IsAcceptedSchema(schema))
        return;
    LoadScope scope(ar);
    DOZ_ZeverePageObject::Load(ar, schema);
    DOZ_ZeverePrimitive_Base::Load(ar, schema);
    DOZ_ZeverePrimitive_Slot::Load(ar, schema);
    DOZ_ZeverePrimitive_Cut::Load(ar, schema);
    DOZ_ZeverePrimitive_Segmented::Load(ar, schema);
    // The list holds pointers because the elements of an initializer list are constant copies;
    // reading into those would leave the members unchanged.
    for (JPoint* p :
         {&m_corner1, &m_corner2, &m_innerCorner1, &m_innerCorner2, &m_centre, &m_radius, &m_innerRadius})
        *p = readPoint(ar);
    // Three wedge values stand between the two lists of segments. Each list carries its own count,
    // so the reader knows where the wedge values begin.
    readPoints2(ar, m_segmentLines);
    m_wedgeFactor = readDouble(ar);
    m_wedgeHalfWidth = readDouble(ar);
    m_wedgeDepth = readDouble(ar);
    readPoints2(ar, m_segmentBounds);
}
