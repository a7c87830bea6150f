// Slots drawn through the recording engine: the kind and line a slot takes from itself or from its
// shape, the transforms around the cell's drawing, mirroring and the half turn, the scale contract,
// the clip test over the expression's box, and slots that must draw nothing (and never hand the
// engine a number that is not finite).

#include "support/TemplateBuilder.h"

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereDocumentData.h>

#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kSqrt3 = 1.7320507764816284;
constexpr double kPi = 3.141592502593994;
const wchar_t* const kTwo = L"<math><mn>2</mn></math>";

class PageDrawSlots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartUpQDE(2));
        edit = AddObject(t, NewView(true), 1, L"e");
        const long option = AddObject(t, NewOption(), edit, L"e.o1");
        cellPage = AddObject(t, new DOZ_ZeverePageObject(), option, L"e.o1.a");
        view = AddObject(t, NewView(false), 1, L"v");
        page = AddObject(t, new DOZ_ZeverePageObject(), view, L"v.p");
    }
    void TearDown() override { ShutDownQDE(); }

    // After the shapes are added: the document's cells, the one cell holding the text.
    void Fill(const wchar_t* text = kTwo)
    {
        ASSERT_EQ(0, data.Create(&t));
        data.setMMLData(text, L"e.o1.a");
        size = data.getDocDataRecBySlot(&t, slotIndex) ? data.getDocDataRecBySlot(&t, slotIndex)->getSize()
                                                       : SizeQde();
    }

    DOZ_ZevereObjectObject* AddShape(long type, double l, double tp, double r, double b, const wchar_t* id)
    {
        DOZ_ZevereObjectObject* s = NewShape(type);
        s->setLeft(l);
        s->setTop(tp);
        s->setRight(r);
        s->setBottom(b);
        shapeIndex = AddObject(t, s, page, std::wstring(L"v.p.") + id);
        return s;
    }

    DOZ_ZevereObjectObject* AddSlot(double l, double tp, double r, double b)
    {
        DOZ_ZevereObjectObject* s = NewShape(ZEVERE_TYPE_SLOT);
        s->setLeft(l);
        s->setTop(tp);
        s->setRight(r);
        s->setBottom(b);
        s->setSrc(cellPage);
        slotIndex = AddObject(t, s, page, L"v.p.s" + std::to_wstring(t.ArrayDim()));
        return s;
    }

    DOZ_ZevereObjectObject* AddBoundSlot(long bound, long side)
    {
        DOZ_ZevereObjectObject* s = AddSlot(-1, -1, -1, -1);
        s->setBound(bound);
        s->setBoundExt(side);
        return s;
    }

    // Draws the page and returns the records, dropping nothing.
    const std::vector<QdeRecord>& DrawPage(double scale = 0.0,
                                           const RectQde& clip = RectQde(-1e9, -1e9, 1e9, 1e9))
    {
        qde.Clear();
        static_cast<DOZ_ZeverePageObject*>(t.getObject(page))->Draw(&draw, pageRect, clip, &t, scale);
        return qde.GetRecords();
    }

    static const QdeRecord* Find(const std::vector<QdeRecord>& r, const char* op)
    {
        for (const QdeRecord& rec : r)
            if (rec.op == op)
                return &rec;
        return nullptr;
    }

    static int Count(const std::vector<QdeRecord>& r, const char* op)
    {
        int n = 0;
        for (const QdeRecord& rec : r)
            n += rec.op == op;
        return n;
    }

    DOZ_ZevereDocumentTemplate t;
    DOZ_ZevereDocumentData data;
    CQdeRecordingEngine qde;
    DOZ_Draw draw{data, qde};
    long edit = 0, cellPage = 0, view = 0, page = 0, slotIndex = 0, shapeIndex = 0;
    RectQde pageRect{0, 0, 1000, 1000};
    SizeQde size;
};

// A box slot: saved state, translated to the placement, scaled, turned by nothing, the cell's glyphs,
// the state restored.
TEST_F(PageDrawSlots, BoxSlotWrapsTheCellInItsTransforms)
{
    AddSlot(10, 10, 50, 30);
    Fill();
    ASSERT_GT(size.width, 0.0);
    const auto& r = DrawPage(-1.0);
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ("SaveState", r[0].op);
    EXPECT_EQ("Translate", r[1].op);
    EXPECT_EQ("Scale", r[2].op);
    EXPECT_EQ("Rotate", r[3].op);
    EXPECT_EQ("RestoreState", r.back().op);
    EXPECT_GE(Count(r, "DrawGlyphRun"), 1);
    // Centred in the box (100, 100) to (500, 300) at the fixed factor 1.
    EXPECT_NEAR((600 - size.width) / 2, r[1].args[0], 1e-9);
    EXPECT_NEAR((400 - size.height) / 2, r[1].args[1], 1e-9);
    EXPECT_EQ((std::vector<double>{1.0, 1.0}), r[2].args);
    EXPECT_EQ((std::vector<double>{0.0}), r[3].args);
    EXPECT_EQ(nullptr, Find(r, "Transform"));
}

TEST_F(PageDrawSlots, ScaleContract)
{
    t.getObject(view)->setMaxScale(2.0);
    AddSlot(0, 0, 100, 100); // far larger than the expression at 2
    Fill();
    EXPECT_EQ((std::vector<double>{2.0, 2.0}), Find(DrawPage(0.0), "Scale")->args) << "the view's maximum";
    EXPECT_EQ((std::vector<double>{1.25, 1.25}), Find(DrawPage(-1.25), "Scale")->args) << "fixed";
    EXPECT_EQ((std::vector<double>{0.5, 0.5}), Find(DrawPage(0.3), "Scale")->args) << "at least 0.5";
    EXPECT_EQ((std::vector<double>{5.0, 5.0}), Find(DrawPage(9.0), "Scale")->args) << "at most 5";
}

TEST_F(PageDrawSlots, MirroringWinsOverTheHalfTurn)
{
    DOZ_ZevereObjectObject* slot = AddSlot(10, 10, 50, 30);
    Fill();
    slot->getFlag().set(ZEVERE_FLAG_ROTATING);
    const QdeRecord* turn = Find(DrawPage(-2.0), "Transform");
    ASSERT_NE(nullptr, turn);
    EXPECT_EQ((std::vector<double>{-1, 0, 0, -1, size.width, size.height}), turn->args);

    slot->getFlag().set(ZEVERE_FLAG_MIRRORING);
    const QdeRecord* mirror = Find(DrawPage(-2.0), "Transform");
    ASSERT_NE(nullptr, mirror);
    EXPECT_EQ((std::vector<double>{-1, 0, 0, 1, size.width, 0}), mirror->args);
}

TEST_F(PageDrawSlots, SquareKindOnItsOwnBoxRunsAlongTheDiagonal)
{
    DOZ_ZevereObjectObject* slot = AddSlot(10, 10, 50, 50);
    slot->getFlag().set(ZEVERE_FLAG_BOUND_SQUARE);
    Fill();
    EXPECT_NEAR(45.0, Find(DrawPage(), "Rotate")->args[0], 1e-4);
}

// A slot bound to a side of a triangle, a boundary of a segmented circle, or a shape's box takes its
// kind and line from it.
TEST_F(PageDrawSlots, BoundSlotsTakeKindAndLineFromTheirShape)
{
    AddShape(ZEVERE_TYPE_TRIANGLE, 10, 50, 90, 50, L"t");
    const long triangle = shapeIndex;
    DOZ_ZevereObjectObject* slot = AddBoundSlot(triangle, 3);
    Fill();
    struct
    {
        long side;
        double degrees;
    } sides[] = {{3, 0.0}, {2, -120.0}, {1, 120.0}};
    for (const auto& s : sides) {
        slot->setBoundExt(s.side);
        const auto& r = DrawPage(-1.0);
        ASSERT_NE(nullptr, Find(r, "Rotate")) << s.side;
        EXPECT_NEAR(0.0, std::remainder(Find(r, "Rotate")->args[0] - s.degrees, 360.0), 1e-4) << s.side;
        // The triangle kind: the expression stands on the base inside the triangle, apex above.
        const DOZ_DrawPlacement pl =
            DOZ_Draw::Place(0x20, {100, 500}, {900, 500}, {}, size, 0, 0, 0, 0, -1.0);
        if (s.side == 3) {
            EXPECT_NEAR(pl.position.x, Find(r, "Translate")->args[0], 1e-6);
            EXPECT_NEAR(pl.position.y, Find(r, "Translate")->args[1], 1e-6);
        }
    }
    // A side that a triangle does not have leaves the line at (0, 0): nothing to fit.
    slot->setBoundExt(4);
    EXPECT_EQ(nullptr, Find(DrawPage(0.0), "Translate"));
}

TEST_F(PageDrawSlots, RingSegmentIsLimitedByTheRingDepth)
{
    DOZ_ZevereObjectObject* ring = AddShape(ZEVERE_TYPE_CIRCLE, 10, 10, 90, 90, L"c");
    ring->setSegmentNumber(4);
    ring->setSegmentAngle(90);
    ring->setCut(0.5);
    ring->prepareDraw();
    const long circle = shapeIndex;
    AddBoundSlot(circle, 1);
    Fill();
    const auto& r = DrawPage(5.0);
    const QdeRecord* scale = Find(r, "Scale");
    ASSERT_NE(nullptr, scale);
    // Boundary 0 runs along the x axis from the inner circle outwards.
    EXPECT_NEAR(0.0, Find(r, "Rotate")->args[0], 1e-4);
    // Not wider than the ring's depth.
    const double depth = 1000 * ring->getWedgeDepth() / 100;
    EXPECT_LE(size.width * scale->args[0], depth + 1e-9);

    // The same boundary of an uncut circle: the segment kind, limited by the wedge only.
    ring->setCut(0.0);
    ring->prepareDraw();
    const DOZ_DrawPlacement pl = DOZ_Draw::Place(0x100, {500, 500}, {900, 500},
                                                 {ring->getWedgeFactor(), 0, 0, 0}, size, 0, 0, 0, 0, 5.0);
    EXPECT_NEAR(pl.scale, Find(DrawPage(5.0), "Scale")->args[0], 1e-9);
}

TEST_F(PageDrawSlots, NothingDrawnWithoutKindBoundShapeOrCell)
{
    AddSlot(10, 10, 50, 30);
    const long other = slotIndex;
    DOZ_ZevereObjectObject* toSlot = AddBoundSlot(other, 0); // bound to a slot: no kind
    DOZ_ZevereObjectObject* missing = AddBoundSlot(999, 0);
    DOZ_ZevereObjectObject* toPage = AddBoundSlot(page, 0);
    DOZ_ZevereObjectObject* noCell = AddSlot(10, 10, 50, 30);
    noCell->setSrc(-1);
    Fill();
    // Only the first slot draws: one save.
    EXPECT_EQ(1, Count(DrawPage(-1.0), "SaveState"));
    (void)toSlot, (void)missing, (void)toPage;
}

// An empty cell and a slot too small for its expression draw nothing at all; the fixed mode draws
// at its factor whatever the room. Nothing ever reaches the engine that is not a finite number.
TEST_F(PageDrawSlots, EmptyCellsAndTinySlotsDrawNothing)
{
    AddSlot(10, 10, 50, 30);
    Fill(L"");
    EXPECT_EQ(0.0, size.width);
    EXPECT_TRUE(DrawPage(0.0).empty());
    EXPECT_TRUE(DrawPage(-1.0).empty());

    DOZ_ZevereObjectObject* tiny = AddSlot(10, 10, 10.05, 10.05);
    Fill();
    (void)tiny;
    EXPECT_EQ(1, Count(DrawPage(0.0), "SaveState")) << "only the roomy slot";
    EXPECT_EQ(2, Count(DrawPage(-1.0), "SaveState")) << "fixed: both";
}

TEST_F(PageDrawSlots, DegenerateSlotsHandTheEngineOnlyFiniteNumbers)
{
    AddShape(ZEVERE_TYPE_TRIANGLE, 50, 50, 50, 50, L"t"); // no base
    const long flat = shapeIndex;
    DOZ_ZevereObjectObject* c = AddShape(ZEVERE_TYPE_CIRCLE, 50, 50, 50, 50, L"c");
    c->setSegmentNumber(3);
    c->setSegmentAngle(0);
    c->setCut(1.0);
    c->prepareDraw();
    const long dot = shapeIndex;
    for (long side = 0; side < 4; ++side) {
        AddBoundSlot(flat, side);
        AddBoundSlot(dot, side);
    }
    for (long bit : {0x10L, 0x20L, 0x40L, 0x80L}) {
        AddSlot(20, 20, 20, 20)->getFlag().set(bit);
        AddSlot(30, 30, 30, 40)->getFlag().set(bit);
    }
    for (const wchar_t* text : {L"", kTwo, L"<math><mfrac><mn>1</mn><mn>2</mn></mfrac></math>"}) {
        Fill(text);
        for (double scale : {0.0, 1.0, -1.0, -1e-300, 1e300}) {
            for (const QdeRecord& rec : DrawPage(scale))
                for (double v : rec.args)
                    ASSERT_TRUE(std::isfinite(v)) << rec.op << " at scale " << scale;
        }
    }
}

// A line slot's expression stands above its base line: scrolled so that only the expression is in
// view, it is still drawn; scrolled past it, it is not.
TEST_F(PageDrawSlots, ClipTestCoversTheExpressionNotOnlyItsBaseLine)
{
    DOZ_ZevereObjectObject* slot = AddSlot(10, 50, 90, 50);
    slot->getFlag().set(ZEVERE_FLAG_BOUND_LINE);
    slot->setBottomMargin(5);
    Fill();
    const double top = 500 - 5 - 3 * size.height; // at the fixed factor 3
    EXPECT_EQ(1, Count(DrawPage(-3.0, RectQde(0, 0, 1000, top + 1)), "SaveState"));
    EXPECT_EQ(1, Count(DrawPage(-3.0, RectQde(0, 0, 1000, 499)), "SaveState"));
    EXPECT_EQ(0, Count(DrawPage(-3.0, RectQde(0, 0, 1000, top - 1)), "SaveState"));
    EXPECT_EQ(1, Count(DrawPage(-3.0, RectQde(0, 500, 1000, 600)), "SaveState")) << "the line itself";
}

TEST_F(PageDrawSlots, EachSlotRestoresWhatItChanged)
{
    AddSlot(10, 10, 50, 30)->getFlag().set(ZEVERE_FLAG_MIRRORING);
    AddSlot(10, 50, 90, 60)->getFlag().set(ZEVERE_FLAG_BOUND_LINE);
    AddShape(ZEVERE_TYPE_LINE, 0, 0, 10, 10, L"l");
    Fill();
    data.setMMLData(kTwo, L"e.o1.a");
    const auto& r = DrawPage(-1.0);
    EXPECT_EQ(Count(r, "SaveState"), Count(r, "RestoreState"));
    EXPECT_EQ(MatrixQde(), qde.GetTransform());
    ASSERT_EQ("Line", r.back().op);
    (void)kPi, (void)kSqrt3;
}

} // namespace
