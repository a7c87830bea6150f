// The recording engine keeps every call with its numbers, tracks the transform like a drawing engine
// and reads background pictures the same way.

#include <qkernel/CQdeFont.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives a CQdeRecordingEngine with drawing calls and compares what it stores: one QdeRecord a
// call, made of an operation name, a list of numbers and a text. The engine also keeps state
// beside the records, namely the current transform with its saved copies, the options and the
// printing flag, and the tests read that back separately. Fonts need the back end, so the glyph
// run test stands between StartUpQDE and ShutDownQDE, while the plain recording tests run without
// it.
TEST(DrawRecording, SmallDrawingGivesItsCallList)
{
    CQdeRecordingEngine qde;
    const PenQde pen{0x0000FF, 0, 2.5};
    const BrushQde brush{0x00FF00, 0};
    const PointQde pts[] = {{0, 0}, {10, 0}, {10, 10}};
    const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};

    qde.SetPrinting(true);
    qde.SaveState();
    qde.Translate(100, 200);
    qde.Scale(0.5, 0.5);
    qde.Rotate(90);
    qde.Transform(MatrixQde(-1, 0, 0, 1, 40, 0));
    qde.FillRect(1, 2, 3, 4, &brush);
    qde.FrameRect(1, 2, 3, 4, &pen);
    qde.Ellipse(5, 6, 7, 8, &pen);
    qde.Line(0, 0, 9, 9, &pen);
    qde.Arc(0, 0, 20, 10, -30, -90, &pen);
    qde.FillPath(pts, types, 3, &pen, &brush);
    EXPECT_TRUE(qde.RestoreState());
    qde.EndDraw();

    // Pens add colour, style and width, brushes colour and style. The path record starts with its
    // point count, then gives type, x and y for each point: 6 is PT_MOVETO, 2 is PT_LINETO, and 3
    // is PT_LINETO with the PT_CLOSEFIGURE bit added.
    const std::vector<QdeRecord> expected = {
        {"SetPrinting", {1}, L""},
        {"SaveState", {}, L""},
        {"Translate", {100, 200}, L""},
        {"Scale", {0.5, 0.5}, L""},
        {"Rotate", {90}, L""},
        {"Transform", {-1, 0, 0, 1, 40, 0}, L""},
        {"FillRect", {1, 2, 3, 4, 0x00FF00, 0}, L""},
        {"FrameRect", {1, 2, 3, 4, 0x0000FF, 0, 2.5}, L""},
        {"Ellipse", {5, 6, 7, 8, 0x0000FF, 0, 2.5}, L""},
        {"Line", {0, 0, 9, 9, 0x0000FF, 0, 2.5}, L""},
        {"Arc", {0, 0, 20, 10, -30, -90, 0x0000FF, 0, 2.5}, L""},
        {"FillPath", {3, 0, 0, 6, 10, 0, 2, 10, 10, 3, 0x0000FF, 0, 2.5, 0x00FF00, 0}, L""},
        {"RestoreState", {}, L""},
        {"EndDraw", {}, L""},
    };
    EXPECT_EQ(qde.GetRecords(), expected);
    EXPECT_TRUE(qde.IsPrinting());
}

TEST(DrawRecording, DumpIsOneReadableLinePerCall)
{
    CQdeRecordingEngine qde;
    const PenQde pen{255, 0, 1};
    qde.Line(0, 0.5, 10, 10, &pen);
    qde.CloseBackground(L"C:\\pics\\a.wmf");
    // Whole numbers print without decimals, and the text stands in quotes with its backslashes
    // left single.
    EXPECT_EQ(qde.Dump(), L"Line(0, 0.5, 10, 10, 255, 0, 1)\nCloseBackground(\"C:\\pics\\a.wmf\")\n");
}

TEST(DrawRecording, TransformsActBeforeTheCurrentOne)
{
    CQdeRecordingEngine qde;
    qde.Translate(100, 0);
    qde.Scale(2, 2);
    // A point is scaled first, then moved: (10, 10) -> (120, 20).
    MatrixQde m = qde.GetTransform();
    EXPECT_DOUBLE_EQ(10 * m.m11 + 10 * m.m21 + m.dx, 120);
    EXPECT_DOUBLE_EQ(10 * m.m12 + 10 * m.m22 + m.dy, 20);

    qde.SaveState();
    qde.Rotate(90); // clockwise on the page: (1, 0) -> (0, 1)
    m = qde.GetTransform();
    // (1, 0) turns to (0, 1), doubles to (0, 2) and moves to (100, 2). The comparison is loose
    // because the cosine of 90 degrees does not come out as exactly zero.
    EXPECT_NEAR(1 * m.m11 + m.dx, 100, 1e-12);
    EXPECT_NEAR(1 * m.m12 + m.dy, 2, 1e-12);
    EXPECT_TRUE(qde.RestoreState());
    EXPECT_EQ(qde.GetTransform(), MatrixQde(2, 0, 0, 2, 100, 0));
    // The single saved state is already used up, so a further restore reports failure.
    EXPECT_FALSE(qde.RestoreState());
}

TEST(DrawRecording, BadNumbersAreRecordedButLeaveTheTransformAlone)
{
    CQdeRecordingEngine qde;
    qde.Translate(NAN, 1);
    qde.Scale(INFINITY, 1);
    qde.Transform(MatrixQde(NAN, 0, 0, 1, 0, 0));
    EXPECT_EQ(qde.GetTransform(), MatrixQde());
    ASSERT_EQ(qde.GetRecords().size(), 3u);
    EXPECT_EQ(qde.GetRecords()[0].op, "Translate");
    // NaN is unequal to itself, so comparing whole records with == could not confirm this value.
    EXPECT_TRUE(std::isnan(qde.GetRecords()[0].args[0]));
}

TEST(DrawRecording, NullPenOrPathAddsNoNumbers)
{
    CQdeRecordingEngine qde;
    qde.Line(1, 2, 3, 4, nullptr);
    qde.Path(nullptr, nullptr, 5, nullptr);
    EXPECT_EQ(qde.GetRecords()[0].args, (std::vector<double>{1, 2, 3, 4}));
    // Without points the stored count is 0, not the 5 that was passed in.
    EXPECT_EQ(qde.GetRecords()[1].args, (std::vector<double>{0}));
}

TEST(DrawRecording, OptionsAreKept)
{
    CQdeRecordingEngine qde;
    EXPECT_EQ(qde.GetOption(2), 0);
    qde.SetOption(2, 2);
    qde.SetOption(2, 3);
    EXPECT_EQ(qde.GetOption(2), 3);
    EXPECT_EQ(qde.GetRecords().back(), (QdeRecord{"SetOption", {2, 3}, L""}));
}

TEST(DrawRecording, MissingBackgroundFailsToOpen)
{
    CQdeRecordingEngine qde;
    EXPECT_FALSE(qde.OpenBackground(L"/nonexistent/picture.emf"));
    EXPECT_FALSE(qde.DrawBackground(RectQde(0, 0, 100, 100)));
    EXPECT_FALSE(qde.OpenBackground(nullptr));
    // A failed open still leaves a record, with the path as its text.
    EXPECT_EQ(qde.GetRecords()[0], (QdeRecord{"OpenBackground", {0}, L"/nonexistent/picture.emf"}));
}

TEST(DrawRecording, GlyphRunsAreRecordedWithTheirGlyphs)
{
    ASSERT_TRUE(StartUpQDE(2));
    {
        // The inner block destroys the font, the run and the engine before ShutDownQDE is called.
        const CQdeFont font(QdeFontSpec{L"DejaVu Sans", 24.0, 400, false});
        const QdeGlyphRun run = font.Shape(L"ab");
        ASSERT_EQ(run.glyphs.size(), 2u);
        CQdeRecordingEngine qde;
        qde.DrawGlyphRun(font, run, 5, 30, 0x123456);
        // Position, colour, font size and glyph count come first, then three numbers a glyph: its
        // id, its x and a zero.
        const std::vector<double> expected = {
            5, 30, 0x123456, 24, 2, double(run.glyphs[0].id), 0, 0, double(run.glyphs[1].id), run.glyphs[1].x,
            0};
        ASSERT_EQ(qde.GetRecords().size(), 1u);
        EXPECT_EQ(qde.GetRecords()[0], (QdeRecord{"DrawGlyphRun", expected, L"DejaVu Sans"}));
        EXPECT_GT(run.glyphs[1].x, 0.0);
    }
    ShutDownQDE();
}

TEST(DrawStartup, OnlyKindTwoStarts)
{
    EXPECT_FALSE(StartUpQDE(1));
    EXPECT_TRUE(StartUpQDE(2));
    EXPECT_EQ(CreateQDE(nullptr), nullptr);
    ShutDownQDE();
    // Deleting a null engine must be harmless, even after the shutdown.
    DeleteQDE(nullptr);
}

} // namespace
