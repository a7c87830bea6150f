#pragma once
// The four parts a shape or slot is made of: outline and points, slot binding, inner cut, segments.
// Plain classes without virtual functions; the object stores, loads and dumps them in this order.

#include <common/CDSRMap.h>
#include <platform/wintypes.h>

#include <string>
#include <vector>

class AST_TXML_Tag;
class CArchive;
class DRMessageManager;

// Point types of a path (as GDI paths name them).
inline constexpr unsigned char ZEVERE_PT_CLOSEFIGURE = 0x01;
inline constexpr unsigned char ZEVERE_PT_LINETO = 0x02;
inline constexpr unsigned char ZEVERE_PT_BEZIERTO = 0x04;
inline constexpr unsigned char ZEVERE_PT_MOVETO = 0x06;

// A fill colour of all bits set: no fill.
inline constexpr COLORREF ZEVERE_NO_FILL = 0xFFFFFFFF;

class DOZ_ZeverePrimitive_Base
{
public:
    DOZ_ZeverePrimitive_Base();
    DOZ_ZeverePrimitive_Base(const DOZ_ZeverePrimitive_Base&) = default;
    DOZ_ZeverePrimitive_Base& operator=(const DOZ_ZeverePrimitive_Base&) = default;

    void Store(CArchive& ar, unsigned long schema);
    void Load(CArchive& ar, unsigned long schema);
    void printDump(std::wstring& out);
    // This part's attributes of an object element, and of the apply-attr values around it.
    void readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level);
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, DRMessageManager& messages, long level,
                 long line);

    double getWidth() const { return m_width; }
    COLORREF getColor() const { return m_color; }
    COLORREF getBkColor() const { return m_bkColor; }
    // Coordinates 0 to 3: the corners (left, top) and (right, bottom), or a spline's first two points.
    double getLeft() const { return coord(0); }
    double getTop() const { return coord(1); }
    double getRight() const { return coord(2); }
    double getBottom() const { return coord(3); }
    long getDataSize() const { return long(m_data.size()); }
    long getPointNumber() const { return long(m_data.size() / 2); }
    std::vector<unsigned char>& getPointType() { return m_pointType; }
    const std::vector<unsigned char>& getPointType() const { return m_pointType; }
    const std::vector<double>& getData() const { return m_data; }

    void setWidth(double width) { m_width = width; }
    void setColor(COLORREF color) { m_color = color; }
    void setBkColor(COLORREF color) { m_bkColor = color; }
    void setLeft(double v) { setCoord(0, v); }
    void setTop(double v) { setCoord(1, v); }
    void setRight(double v) { setCoord(2, v); }
    void setBottom(double v) { setCoord(3, v); }

    // Overwrites point i when the lists hold it, else appends it.
    void setPoint(long i, unsigned char type, double x, double y);
    // Point i of a valid spline; otherwise type 0 at (0, 0).
    void getPoint(long i, unsigned char& type, double& x, double& y) const;
    void getFirstPoint(unsigned char& type, double& x, double& y) const { getPoint(0, type, x, y); }
    // The last point; with no point x and y are 0.0 and the type is left as it was.
    void getLastPoint(unsigned char& type, double& x, double& y) const;
    int isValidSpline() const;
    int isValidSpline(long i) const;
    // Marks the last point as closing its figure.
    void readAttr_CloseFigure();
    // Reads a point element into point i; 1 when the point was taken, 0 when it was refused.
    int readAttr_Point(long i, AST_TXML_Tag* tag, DRMessageManager& messages, long level);

private:
    double coord(std::size_t i) const { return i < m_data.size() ? m_data[i] : 0.0; }
    void setCoord(std::size_t i, double v);

    double m_width;
    COLORREF m_color;
    COLORREF m_bkColor;
    std::vector<double> m_data;
    std::vector<unsigned char> m_pointType;
};

class DOZ_ZeverePrimitive_Slot
{
public:
    DOZ_ZeverePrimitive_Slot() = default;
    DOZ_ZeverePrimitive_Slot(const DOZ_ZeverePrimitive_Slot&) = default;
    DOZ_ZeverePrimitive_Slot& operator=(const DOZ_ZeverePrimitive_Slot&) = default;

    void Store(CArchive& ar, unsigned long schema);
    void Load(CArchive& ar, unsigned long schema);
    void printDump(std::wstring& out);
    // This part's attributes of an object element, and of the apply-attr values around it.
    void readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level);
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, DRMessageManager& messages, long level,
                 long line);

    double getLeftMargin() const { return m_leftMargin; }
    double getTopMargin() const { return m_topMargin; }
    double getRightMargin() const { return m_rightMargin; }
    double getBottomMargin() const { return m_bottomMargin; }
    // Index of the edit-view page whose cell fills the slot; -1 for none.
    long getSrc() const { return m_src; }
    // Index of the graphics object the slot is bound to, and which side or segment of it; -1 for none.
    long getBound() const { return m_bound; }
    long getBoundExt() const { return m_boundExt; }
    // The attribute texts before resolution; not stored.
    std::wstring getSrcStr() const { return m_srcStr; }
    std::wstring getBoundStr() const { return m_boundStr; }

    void setLeftMargin(double v) { m_leftMargin = v; }
    void setTopMargin(double v) { m_topMargin = v; }
    void setRightMargin(double v) { m_rightMargin = v; }
    void setBottomMargin(double v) { m_bottomMargin = v; }
    void setSrc(long index) { m_src = index; }
    void setBound(long index) { m_bound = index; }
    void setBoundExt(long side) { m_boundExt = side; }
    void setSrcStr(std::wstring text) { m_srcStr = std::move(text); }
    void setBoundStr(std::wstring text) { m_boundStr = std::move(text); }

private:
    double m_leftMargin = 0.0;
    double m_topMargin = 0.0;
    double m_rightMargin = 0.0;
    double m_bottomMargin = 0.0;
    long m_src = -1;
    long m_bound = -1;
    long m_boundExt = -1;
    std::wstring m_srcStr;
    std::wstring m_boundStr;
};

class DOZ_ZeverePrimitive_Cut
{
public:
    DOZ_ZeverePrimitive_Cut() = default;
    DOZ_ZeverePrimitive_Cut(const DOZ_ZeverePrimitive_Cut&) = default;
    DOZ_ZeverePrimitive_Cut& operator=(const DOZ_ZeverePrimitive_Cut&) = default;

    void Store(CArchive& ar, unsigned long schema);
    void Load(CArchive& ar, unsigned long schema);
    void printDump(std::wstring& out);
    // This part's attributes of an object element, and of the apply-attr values around it.
    void readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level);
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, DRMessageManager& messages, long level,
                 long line);

    // The inner cut of an ellipse or circle, a ratio from 0 (none) to 1.
    double getCut() const { return m_cut; }
    void setCut(double cut) { m_cut = cut; }

private:
    double m_cut = 0.0;
};

class DOZ_ZeverePrimitive_Segmented
{
public:
    DOZ_ZeverePrimitive_Segmented() = default;
    DOZ_ZeverePrimitive_Segmented(const DOZ_ZeverePrimitive_Segmented&) = default;
    DOZ_ZeverePrimitive_Segmented& operator=(const DOZ_ZeverePrimitive_Segmented&) = default;

    void Store(CArchive& ar, unsigned long schema);
    void Load(CArchive& ar, unsigned long schema);
    void printDump(std::wstring& out);
    // This part's attributes of an object element, and of the apply-attr values around it.
    void readAttr(AST_TXML_Tag* tag, DRMessageManager& messages, long level);
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, DRMessageManager& messages, long level,
                 long line);

    // Angles in degrees, counter-clockwise.
    double getStartAngle() const { return m_startAngle; }
    double getSegmentAngle() const { return m_segmentAngle; }
    long getSegmentNumber() const { return m_segmentNumber; }
    int isSegmented() const { return m_segmentNumber > 0 ? 1 : 0; }

    void setStartAngle(double angle) { m_startAngle = angle; }
    void setSegmentAngle(double angle) { m_segmentAngle = angle; }
    void setSegmentNumber(long number) { m_segmentNumber = number; }

private:
    double m_startAngle = 0.0;
    double m_segmentAngle = 0.0;
    long m_segmentNumber = 0;
};
