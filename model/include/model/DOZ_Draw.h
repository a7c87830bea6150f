#pragma once
// The context of one drawing pass over a document's pages, and the placement that fits a cell's
// expression into a slot: turned to the slot's base line, scaled as large as fits (or by a fixed
// factor) and drawn through the draw engine.

#include <common/JPoint.h>
#include <qkernel/QdeTypes.h>

class CQfmDrawEngine;
class DOZ_ZevereDocumentData;
class DOZ_ZevereDocumentTemplate;

// What a slot fits its expression into.
enum DOZ_ZevereSlotKind : long
{
    ZEVERE_SLOT_NONE = 0,
    ZEVERE_SLOT_SQUARE = 0x10,       // a right-angled wedge over the base line
    ZEVERE_SLOT_TRIANGLE = 0x20,     // a 60-degree wedge over the base line
    ZEVERE_SLOT_BOX = 0x40,          // centred in a box, not turned
    ZEVERE_SLOT_LINE = 0x80,         // above the line, any height
    ZEVERE_SLOT_SEGMENT = 0x100,     // the wedge of a segment of an uncut circle
    ZEVERE_SLOT_RING_SEGMENT = 0x200 // the same, its width limited by the ring's depth
};

// Where and how large one expression is drawn. Lengths are page units, angles clockwise on the page.
struct DOZ_DrawPlacement
{
    PointQde p1, p2; // the base line (p2 turned onto the x axis through p1), or the box corners
    double angle = 0.0;
    double angleDegrees = 0.0;
    double sine = 0.0, cosine = 1.0;         // of angle
    double sineBack = 0.0, cosineBack = 1.0; // of -angle
    double scale = 0.0;
    double heightFactor = 0.0;
    double availableWidth = 0.0, availableHeight = 0.0;
    double width = 0.0, height = 0.0; // as drawn
    PointQde position;                // of the expression's top-left corner, on the page
    // False when nothing is drawn: no kind, an empty expression, no room in the automatic mode, or
    // numbers that came out of range. Then no other field may be handed to the engine.
    bool visible = false;

    // The page box covered by the turned expression.
    RectQde GetBox() const;
};

class DOZ_Draw
{
public:
    DOZ_Draw(DOZ_ZevereDocumentData& data, CQfmDrawEngine& qde);
    DOZ_Draw(const DOZ_Draw&) = default;
    virtual ~DOZ_Draw();

    DOZ_ZevereDocumentData& getData() const { return m_data; }
    CQfmDrawEngine& GetQDE() const { return m_qde; }

    // Draws the expression of the slot's cell. scale 0.0 (or positive) is automatic up to that factor
    // taken into 0.5 to 5.0; a negative scale -f draws at the fixed factor f.
    void Draw(DOZ_ZevereDocumentTemplate* docTemplate, long kind, long slot, const PointQde& p1,
              const PointQde& p2, JPoint2 extra, const double& left, const double& top, const double& right,
              const double& bottom, double scale);

    // The placement Draw would use for the slot's cell; not visible when the slot has no cell.
    DOZ_DrawPlacement GetPlacement(DOZ_ZevereDocumentTemplate* docTemplate, long kind, long slot,
                                   const PointQde& p1, const PointQde& p2, const JPoint2& extra, double left,
                                   double top, double right, double bottom, double scale) const;

    // The placement of an expression of the given size at scale 1.
    static DOZ_DrawPlacement Place(long kind, const PointQde& p1, const PointQde& p2, const JPoint2& extra,
                                   const SizeQde& size, double left, double top, double right, double bottom,
                                   double scale);

private:
    DOZ_ZevereDocumentData& m_data;
    CQfmDrawEngine& m_qde;
};
