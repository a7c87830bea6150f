// Drawing one cell's expression into its slot: the placement turned into engine transforms around
// the cell's own drawing, undone afterwards so that slots do not affect each other.

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentDataRecord.h>
#include <model/DOZ_ZevereDocumentTemplate.h>

#include <qkernel/CQfmDrawEngine.h>

// Looks up the cell that belongs to a slot and has Place fit the cell's size into the given shape.
// GetPlacement hands that result back without drawing, while Draw applies it to the engine and
// lets the cell draw itself. Both pass the same values to Place, so a caller can learn beforehand
// where an expression will land.
DOZ_Draw::DOZ_Draw(DOZ_ZevereDocumentData& data, CQfmDrawEngine& qde) : m_data(data), m_qde(qde) {}

DOZ_Draw::~DOZ_Draw() = default;

DOZ_DrawPlacement DOZ_Draw::GetPlacement(DOZ_ZevereDocumentTemplate* docTemplate, long kind, long slot,
                                         const PointQde& p1, const PointQde& p2, const JPoint2& extra,
                                         double left, double top, double right, double bottom,
                                         double scale) const
{
    DOZ_ZevereDocumentDataRecord* cell =
        docTemplate ? m_data.getDocDataRecBySlot(docTemplate, slot) : nullptr;
    // Without a template or a cell for the slot, the caller gets a default placement.
    if (!cell)
        return DOZ_DrawPlacement();
    return Place(kind, p1, p2, extra, cell->getSize(), left, top, right, bottom, scale);
}

void DOZ_Draw::Draw(DOZ_ZevereDocumentTemplate* docTemplate, long kind, long slot, const PointQde& p1,
                    const PointQde& p2, JPoint2 extra, const double& left, const double& top,
                    const double& right, const double& bottom, double scale)
{
    DOZ_ZevereDocumentDataRecord* cell =
        docTemplate ? m_data.getDocDataRecBySlot(docTemplate, slot) : nullptr;
    // This also covers a null template, which docTemplate->getObject below relies on.
    if (!cell)
        return;
    const DOZ_DrawPlacement pl = Place(kind, p1, p2, extra, cell->getSize(), left, top, right, bottom, scale);
    // Leaving before SaveState keeps each save paired with its restore.
    if (!pl.visible)
        return;

    m_qde.SaveState();
    m_qde.Translate(pl.position.x, pl.position.y);
    m_qde.Scale(pl.scale, pl.scale);
    m_qde.Rotate(pl.angleDegrees);
    if (const DOZ_ZevereBasicObject* object = docTemplate->getObject(slot)) {
        // The flips work in the cell's own units, before scaling, so the page size is divided by
        // the scale. With width 100 and scale 2, w is 50 and mirroring takes x = 10 to 40, inside
        // the same box.
        const double w = pl.width / pl.scale;
        const double h = pl.height / pl.scale;
        // Mirroring wins over the half turn when a slot asks for both.
        if (object->getFlag().test(ZEVERE_FLAG_MIRRORING))
            m_qde.Transform(MatrixQde(-1.0, 0.0, 0.0, 1.0, w, 0.0));
        else if (object->getFlag().test(ZEVERE_FLAG_ROTATING))
            m_qde.Transform(MatrixQde(-1.0, 0.0, 0.0, -1.0, w, h));
    }
    cell->draw(m_qde);
    m_qde.RestoreState();
}
