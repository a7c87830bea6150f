#pragma once
// The base of all template objects: the placeholder, the views and options, and the part that the
// root, the pages and the shapes share.

#include <common/CDSRMap.h>
#include <common/MArray.h>
#include <common/QKFlag.h>

#include <string>

class AST_TXML_Tag;
class CArchive;
class DRMessageManager;

// Type codes of template objects.
enum DOZ_ZevereObjectTypeCode : long
{
    ZEVERE_TYPE_NONE = 0,
    ZEVERE_TYPE_TEMPLATE = 1,
    ZEVERE_TYPE_VIEW = 2,
    ZEVERE_TYPE_OPTION = 3,
    ZEVERE_TYPE_PAGE = 4,
    ZEVERE_TYPE_SLOT = 5,
    ZEVERE_TYPE_RECTANGLE = 6,
    ZEVERE_TYPE_LINE = 7,
    ZEVERE_TYPE_TRIANGLE = 8,
    ZEVERE_TYPE_ELLIPSE = 9,
    ZEVERE_TYPE_CIRCLE = 10,
    ZEVERE_TYPE_SPLINE = 11,
    ZEVERE_TYPE_UNKNOWN = 12
};

// Flag bits of template objects.
enum DOZ_ZevereObjectFlag : long
{
    ZEVERE_FLAG_LANDSCAPE = 0x1,       // root
    ZEVERE_FLAG_BOUND_SQUARE = 0x10,   // slot
    ZEVERE_FLAG_BOUND_TRIANGLE = 0x20, // slot
    ZEVERE_FLAG_BOUND_RECTANGLE = 0x40,
    ZEVERE_FLAG_BOUND_LINE = 0x80,
    ZEVERE_FLAG_MIRRORING = 0x1000, // slot, view
    ZEVERE_FLAG_ROTATING = 0x2000   // slot
};

// Archive schemas the records accept; 2 and 0xFFFFFFFF share one layout, 1 lacks Group and Visible.
inline constexpr unsigned long ZEVERE_SCHEMA_1 = 1;
inline constexpr unsigned long ZEVERE_SCHEMA_2 = 2;
inline constexpr unsigned long ZEVERE_SCHEMA_ANY = 0xFFFFFFFF;
bool Zevere_IsAcceptedSchema(unsigned long schema);

class DOZ_ZevereBasicObject
{
public:
    explicit DOZ_ZevereBasicObject(long type = ZEVERE_TYPE_NONE);
    DOZ_ZevereBasicObject(const DOZ_ZevereBasicObject&) = default;
    DOZ_ZevereBasicObject& operator=(const DOZ_ZevereBasicObject&) = default;
    virtual ~DOZ_ZevereBasicObject();

    virtual void Store(CArchive& ar, unsigned long schema);
    virtual void Load(CArchive& ar, unsigned long schema);
    virtual void printDump(std::wstring& out);
    // Fill the fields from the element's attributes, then from the apply-attr values around it. The
    // prefix is the parent's identifier; problems go to the messages at the given level.
    virtual void readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent, DRMessageManager& messages,
                          long level);
    virtual void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                         DRMessageManager& messages, long level, long line);

    QKFlag<long>& getFlag() { return m_flag; }
    const QKFlag<long>& getFlag() const { return m_flag; }
    std::wstring getID() const { return m_id; }
    std::wstring getGroup() const { return m_group; }
    std::wstring getName() const { return m_name; }
    std::wstring getTip() const { return m_tip; }
    long getVisible() const { return m_visible; }
    long getObjectType() const { return m_objectType; }
    long getType() const { return m_type; }
    long getLine() const { return m_line; }
    long getParent() const { return m_parent; }
    long getFilterDisable() const { return m_filterDisable; }
    std::wstring getFilterMenu() const { return m_filterMenu; }
    double getMaxScale() const { return m_maxScale; }
    std::wstring getTypeStr() const;

    void setID(std::wstring id) { m_id = std::move(id); }
    void setGroup(std::wstring group) { m_group = std::move(group); }
    void setName(std::wstring name) { m_name = std::move(name); }
    void setTip(std::wstring tip) { m_tip = std::move(tip); }
    void setVisible(long visible) { m_visible = visible; }
    void setObjectType(long objectType) { m_objectType = objectType; }
    void setType(long type) { m_type = type; }
    void setLine(long line) { m_line = line; }
    void setParent(long parent) { m_parent = parent; }
    void setFilterDisable(long value) { m_filterDisable = value; }
    void setFilterMenu(std::wstring menu) { m_filterMenu = std::move(menu); }
    void setMaxScale(double scale) { m_maxScale = scale; }

    // Appends a child index; returns its position in the child list.
    long addChild(long index);
    long getChildNumber() const { return long(m_children.ArrayDim()); }
    // Child index i, or 0 for a position outside the list.
    long getChildIdx(long i) const;
    const MArray<long>& getChildren() const { return m_children; }

    // Template objects have no content equality: any two compare equal.
    int operator==(const DOZ_ZevereBasicObject&) const { return 1; }

    int isGraphicsObject() const;

private:
    QKFlag<long> m_flag;
    std::wstring m_id;
    std::wstring m_group;
    std::wstring m_name;
    std::wstring m_tip;
    long m_visible;
    long m_objectType;
    long m_type;
    long m_line;
    long m_parent;
    MArray<long> m_children;
    long m_filterDisable;
    std::wstring m_filterMenu;
    double m_maxScale;
};
