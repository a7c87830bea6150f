/*
 * Keeps what template objects share: a type number, which gives the dump its type name and tells a
 * page what it may draw, and the list of child indexes the page walks through.
 */
#include <model/DOZ_ZevereBasicObject.h>

bool Zevere_IsAcceptedSchema(unsigned long schema)
{
    return schema == ZEVERE_SCHEMA_1 || schema == ZEVERE_SCHEMA_2 || schema == ZEVERE_SCHEMA_ANY;
}

DOZ_ZevereBasicObject::DOZ_ZevereBasicObject(long type)
    : m_flag(0), m_visible(1), m_objectType(1), m_type(type), m_line(1), m_parent(0), m_children(8, 0, 8),
      m_filterDisable(-1), m_maxScale(0.0)
{
}

DOZ_ZevereBasicObject::~DOZ_ZevereBasicObject() = default;

std::wstring DOZ_ZevereBasicObject::getTypeStr() const
{
    static const wchar_t* const names[] = {L"NONE",     L"TEMPLATE", L"VIEW",      L"OPTION",
                                           L"PAGE",     L"SLOT",     L"RECTANGLE", L"LINE",
                                           L"TRIANGLE", L"ELLIPSE",  L"CIRCLE",    L"SPLINE"};
    // The type number is the index into the names, so their order has to follow the type numbers.
    if (m_type >= 0 && m_type < long(sizeof names / sizeof names[0]))
        return names[m_type];
    return L"unknown";
}

long DOZ_ZevereBasicObject::addChild(long index)
{
    return long(m_children.Add(index));
}

long DOZ_ZevereBasicObject::getChildIdx(long i) const
{
    // The 0 returned here looks just like a child with index 0, so callers have to stay below
    // getChildNumber.
    if (i < 0 || i >= getChildNumber())
        return 0;
    return m_children[unsigned(i)];
}

int DOZ_ZevereBasicObject::isGraphicsObject() const
{
    // This range test relies on the slot, shape and unknown types having consecutive numbers.
    return (m_type >= ZEVERE_TYPE_SLOT && m_type <= ZEVERE_TYPE_UNKNOWN) ? 1 : 0;
}
