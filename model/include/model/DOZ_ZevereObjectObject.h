#pragma once
// A shape or a slot on a page, with the geometry prepared for drawing ellipses and circles.

#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZeverePrimitive.h>

#include <common/JPoint.h>

#include <vector>

struct PointQde;

class DOZ_ZevereObjectObject : public DOZ_ZeverePageObject,
                               public DOZ_ZeverePrimitive_Base,
                               public DOZ_ZeverePrimitive_Slot,
                               public DOZ_ZeverePrimitive_Cut,
                               public DOZ_ZeverePrimitive_Segmented
{
public:
    // Starts as an unknown shape until its real type is set.
    DOZ_ZevereObjectObject();
    DOZ_ZevereObjectObject(const DOZ_ZevereObjectObject&) = default;
    DOZ_ZevereObjectObject& operator=(const DOZ_ZevereObjectObject&) = default;
    ~DOZ_ZevereObjectObject() override;

    void Store(CArchive& ar, unsigned long schema) override;
    void Load(CArchive& ar, unsigned long schema) override;
    void printDump(std::wstring& out) override;
    void readAttr(AST_TXML_Tag* tag, std::wstring prefix, long parent, DRMessageManager& messages,
                  long level) override;
    void addAttr(CDSRMap<std::wstring, std::wstring>& attributes, std::wstring prefix,
                 DRMessageManager& messages, long level, long line) override;

    // How many of left, top, right and bottom are exactly -1.0 (an inscribed slot).
    long getInscribedCoord() const;

    // Fills the prepared geometry of an ellipse or circle from its box, cut and segments; any other
    // type is left as it is.
    void prepareDraw();
    // The two records of the segment boundary at this angle (radians); fields a shape does not use
    // keep what they held.
    void prepareDraw_findSegmentAttributes(JPoint2& line, JPoint2& bound, double angle,
                                           double segmentAngle) const;

    // The line or box a slot bound to this object takes from it: p1 and p2 in page coordinates, and
    // for a segment boundary the wedge (factor, half width, depth) in extra.
    void getBoundCoord(const RectQde& page, PointQde& p1, PointQde& p2, JPoint2& extra, long side) const;
    void getBoundCoord_Segmented(const RectQde& page, PointQde& p1, PointQde& p2, JPoint2& extra,
                                 long side) const;

    // Draws this object (the one at index in the template) by its type; nothing without a template.
    void Draw(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
              DOZ_ZevereDocumentTemplate* docTemplate, long index, double scale);
    void Draw_Rectangle(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                        DOZ_ZevereDocumentTemplate* docTemplate);
    void Draw_Line(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                   DOZ_ZevereDocumentTemplate* docTemplate);
    void Draw_Triangle(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                       DOZ_ZevereDocumentTemplate* docTemplate);
    void Draw_Ellipse(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                      DOZ_ZevereDocumentTemplate* docTemplate);
    void Draw_Circle(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                     DOZ_ZevereDocumentTemplate* docTemplate);
    void Draw_Spline(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                     DOZ_ZevereDocumentTemplate* docTemplate);
    // Fits the slot's cell into the slot; see DOZ_Draw::Draw.
    void Draw_Slot(DOZ_Draw* draw, const RectQde& page, const RectQde& clip,
                   DOZ_ZevereDocumentTemplate* docTemplate, long index, double scale);

    // Prepared geometry, in template coordinates and per-cent lengths.
    JPoint getCorner1() const { return m_corner1; }
    JPoint getCorner2() const { return m_corner2; }
    JPoint getInnerCorner1() const { return m_innerCorner1; }
    JPoint getInnerCorner2() const { return m_innerCorner2; }
    JPoint getCentre() const { return m_centre; }
    JPoint getRadius() const { return m_radius; }
    JPoint getInnerRadius() const { return m_innerRadius; }
    std::vector<JPoint2>& getSegmentLines() { return m_segmentLines; }
    const std::vector<JPoint2>& getSegmentLines() const { return m_segmentLines; }
    double getWedgeFactor() const { return m_wedgeFactor; }
    double getWedgeHalfWidth() const { return m_wedgeHalfWidth; }
    double getWedgeDepth() const { return m_wedgeDepth; }
    std::vector<JPoint2>& getSegmentBounds() { return m_segmentBounds; }
    const std::vector<JPoint2>& getSegmentBounds() const { return m_segmentBounds; }

    void setCorner1(JPoint p) { m_corner1 = p; }
    void setCorner2(JPoint p) { m_corner2 = p; }
    void setInnerCorner1(JPoint p) { m_innerCorner1 = p; }
    void setInnerCorner2(JPoint p) { m_innerCorner2 = p; }
    void setCentre(JPoint p) { m_centre = p; }
    void setRadius(JPoint p) { m_radius = p; }
    void setInnerRadius(JPoint p) { m_innerRadius = p; }
    void setWedgeFactor(double v) { m_wedgeFactor = v; }
    void setWedgeHalfWidth(double v) { m_wedgeHalfWidth = v; }
    void setWedgeDepth(double v) { m_wedgeDepth = v; }

private:
    JPoint m_corner1;
    JPoint m_corner2;
    JPoint m_innerCorner1;
    JPoint m_innerCorner2;
    JPoint m_centre;
    JPoint m_radius;
    JPoint m_innerRadius;
    std::vector<JPoint2> m_segmentLines;
    double m_wedgeFactor = 0.0;
    double m_wedgeHalfWidth = 0.0;
    double m_wedgeDepth = 0.0;
    std::vector<JPoint2> m_segmentBounds;
};
