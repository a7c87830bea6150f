// Pictures in formulas: an mglyph naming a picture file is laid out at the picture's size or the one
// its attributes give, drawn through the engine, and written back unchanged; one whose file cannot be
// read stays an error box with its alt text. The regular size is 16 units, so an em is 16.

#include "support/FormulaTestSupport.h"

#include <qkernel/CQdeImage.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <platform/paths.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using eqtest::ExtentOf;
using eqtest::Formula;
using eqtest::Item;
using eqtest::Text;

// Checks pictures in formulas from markup to pixels. The fixture paints a small four-coloured PNG
// in its own folder; each test puts its path, or a bad one, into an mglyph and parses it with
// Formula. The tests then look at the layout's paint items, the calls a recording engine receives,
// the pixels of a real image, or the text written back. PictureItem and ExtentOf dereference the
// node's layout, so each test calls GetSize or Draw on the formula before using them.
const RectQde kAll(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The result points into the node's own layout, so it must not outlive the formula or a new layout
// of it. Null means the node paints no picture, which is how the error box is told from a picture
// that was read.
const EqPaintItem* PictureItem(const CNode* node)
{
    for (const EqPaintItem& it : node->GetLayout()->items)
        if (it.kind == EqPaintItem::Picture)
            return &it;
    return nullptr;
}

// The tests share one 40 by 30 picture whose four quadrants differ in colour, so that a turned,
// mirrored or shifted drawing shows. googletest builds a new fixture for each test, so the file is
// written anew every time.
class FormulaPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartUpQDE(2));
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("eqlib-pictures-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // 40 by 30 pixels: red top left, green top right, blue bottom left, black bottom right.
        CQdeImage image(40, 30);
        CQfmDrawEngine* qde = CreateQDE(&image);
        ASSERT_NE(qde, nullptr);
        const COLORREF colors[] = {kRed, kGreen, kBlue, kBlack};
        // i % 2 is the column and i / 2 the row: i = 2 gives (0, 15), the blue quadrant at the
        // bottom left.
        for (int i = 0; i < 4; ++i) {
            const BrushQde brush{colors[i], 0};
            qde->FillRect((i % 2) * 20, (i / 2) * 15, 20, 15, &brush);
        }
        // The engine draws into the image, so it is ended before the image is saved.
        DeleteQDE(qde);
        picture = (dir / "pic.png").wstring();
        ASSERT_TRUE(image.SavePNG(picture.c_str()));
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        ShutDownQDE();
    }

    // The attributes go in right after alt="pic.png", so a string that is not empty must begin
    // with a space. The leading x makes the glyph item 1 of the line and gives it a neighbour to
    // compare base lines with.
    std::wstring Glyph(const std::wstring& attributes) const
    {
        return L"<math><mi>x</mi><mglyph src=\"" + picture + L"\" alt=\"pic.png\"" + attributes +
               L"/></math>";
    }

    fs::path dir;
    std::wstring picture;
};

// A side that is not given follows from the other by the picture's 40:30 shape: width 80px gives
// height 80 * 30 / 40 = 60. A percentage or a bare number scales the picture's own size, so "3"
// gives 120 by 90. Zero and unreadable lengths count as not given.
TEST_F(FormulaPictures, TheBoxIsThePicturesOwnSizeOrTheOneItsAttributesGive)
{
    // The picture's rectangle (its top from the base line, negative above it) and the box.
    const struct
    {
        // valign moves the picture up when positive. With -0.5em it sinks 8 units: top -30 + 8 =
        // -22, ascent 22, descent 8. With 10px it floats above the base line, yet the descent
        // stays 0 and the ascent reaches 40. In the last row 12pt is 16 units, and -50% is taken
        // of that laid-out height, so the picture sinks 8.
        const wchar_t* attributes;
        double width, height, top, ascent, descent;
    } cases[] = {
        {L"", 40, 30, -30, 30, 0},
        {L" width=\"80px\"", 80, 60, -60, 60, 0},
        {L" height=\"15px\"", 20, 15, -15, 15, 0},
        {L" width=\"2em\" height=\"1em\"", 32, 16, -16, 16, 0},
        {L" width=\"50%\"", 20, 15, -15, 15, 0},
        {L" width=\"3\"", 120, 90, -90, 90, 0},
        {L" width=\"0\" height=\"nonsense\"", 40, 30, -30, 30, 0},
        {L" valign=\"-0.5em\"", 40, 30, -22, 22, 8},
        {L" valign=\"10px\"", 40, 30, -40, 40, 0},
        {L" height=\"12pt\" valign=\"-50%\"", 40.0 * 16 / 30, 16, -8, 8, 8},
    };
    for (const auto& c : cases) {
        // 99 is a marker: the check below passes only if Formula has stored a result of its own.
        int status = 99;
        auto f = Formula(Glyph(c.attributes), &status);
        EXPECT_EQ(status, EQ_MATHML_OK) << c.attributes;
        const SizeQde size = f->GetSize();
        const CNode* x = Item(*f, 0);
        const CNode* glyph = Item(*f, 1);
        const EqBox& box = glyph->GetLayout()->box;
        EXPECT_NEAR(box.width, c.width, 1e-6) << c.attributes;
        EXPECT_NEAR(box.ascent, c.ascent, 1e-6) << c.attributes;
        EXPECT_NEAR(box.descent, c.descent, 1e-6) << c.attributes;
        const EqPaintItem* it = PictureItem(glyph);
        ASSERT_NE(it, nullptr) << c.attributes;
        // This is the file's pixel width, which stays 40 whatever size the attributes give.
        EXPECT_EQ(it->picture.GetWidth(), 40);
        EXPECT_NEAR(it->x, 0, 1e-9);
        EXPECT_NEAR(it->y, c.top, 1e-6) << c.attributes;
        EXPECT_NEAR(it->w, c.width, 1e-6) << c.attributes;
        EXPECT_NEAR(it->h, c.height, 1e-6) << c.attributes;
        // On the base line it shares with x, and the formula grows to hold it.
        EXPECT_NEAR(ExtentOf(glyph).baseline, ExtentOf(x).baseline, 1e-9);
        EXPECT_GE(size.height, c.ascent + c.descent - 1e-6) << c.attributes;
        EXPECT_GE(size.width, ExtentOf(glyph).right - 1e-6) << c.attributes;
    }
}

// Width 2em is 32 units, so the height is 32 * 30 / 40 = 24. The recorded rectangle must be the
// node's extent moved by the drawing point (5, 7).
TEST_F(FormulaPictures, TheEngineIsAskedToDrawThePictureOverItsBox)
{
    auto f = Formula(Glyph(L" width=\"2em\" valign=\"-4px\""));
    CQdeRecordingEngine qde;
    f->Draw(qde, PointQde(5, 7), kAll);
    const QdeRecord* call = nullptr;
    for (const QdeRecord& r : qde.GetRecords())
        if (r.op == "DrawPicture")
            call = &r;
    ASSERT_NE(call, nullptr) << qde.Dump();
    const eqtest::Extent e = ExtentOf(Item(*f, 1));
    ASSERT_EQ(call->args.size(), 6u);
    EXPECT_NEAR(call->args[0], 5 + e.left, 1e-9);
    EXPECT_NEAR(call->args[1], 7 + e.top, 1e-9);
    EXPECT_NEAR(call->args[2], 32, 1e-9);
    EXPECT_NEAR(call->args[3], 24, 1e-9);
    // valign -4px puts the bottom edge 4 units below the base line.
    EXPECT_NEAR(call->args[1] + call->args[3], 7 + e.baseline + 4, 1e-9);
    // The last two arguments are the picture's size in pixels, not the size it is drawn at.
    EXPECT_EQ(call->args[4], 40);
    EXPECT_EQ(call->args[5], 30);
    EXPECT_EQ(call->text, picture);
}

// The pixel the formula's point (x, y) lands on.
struct Spot
{
    double x, y;
    COLORREF color;
};

TEST_F(FormulaPictures, ThePicturesPixelsAppearWhereTheFormulaIsDrawnAlsoTurned)
{
    auto f = Formula(L"<math><mglyph src=\"" + picture + L"\" alt=\"pic.png\"/></math>");
    f->GetSize();
    const eqtest::Extent e = ExtentOf(Item(*f, 0));
    // Quadrant centres in the formula's coordinates.
    const Spot spots[] = {{e.left + 10, e.top + 7.5, kRed},
                          {e.left + 30, e.top + 7.5, kGreen},
                          {e.left + 10, e.top + 22.5, kBlue},
                          {e.left + 30, e.top + 22.5, kBlack}};
    const struct
    {
        double scale, degrees;
    } cases[] = {{1, 0}, {2, 0}, {2, 90}, {1.5, -90}};
    // The origin is moved to the middle of a 200 by 200 image because a turn can send the picture
    // to either side of it. At scale 2 it reaches about 80 pixels from there, so it still fits.
    for (const auto& c : cases) {
        CQdeImage image(200, 200);
        CQfmDrawEngine* qde = CreateQDE(&image);
        ASSERT_NE(qde, nullptr);
        // The matrix is read back from the engine, so the expected pixels do not depend on how the
        // test thinks the three calls combine.
        const MatrixQde placed = [&] {
            qde->Translate(100, 100);
            qde->Rotate(c.degrees);
            qde->Scale(c.scale, c.scale);
            return qde->GetTransform();
        }();
        f->Draw(*qde, PointQde(0, 0), kAll);
        DeleteQDE(qde);
        for (const Spot& s : spots) {
            const int px = static_cast<int>(s.x * placed.m11 + s.y * placed.m21 + placed.dx);
            const int py = static_cast<int>(s.x * placed.m12 + s.y * placed.m22 + placed.dy);
            const DWORD got = image.GetPixel(px, py);
            // GetPixel holds red in bits 16 to 23, while a COLORREF holds it in the lowest byte,
            // so the channels are compared one by one. The limit of 60 allows for smoothing; two
            // different quadrant colours are at least 255 apart.
            const int r = (got >> 16) & 0xFF, g = (got >> 8) & 0xFF, b = got & 0xFF;
            EXPECT_LT(std::abs(r - GetRValue(s.color)) + std::abs(g - GetGValue(s.color)) +
                          std::abs(b - GetBValue(s.color)),
                      60)
                << "scale " << c.scale << " turned " << c.degrees << " at (" << px << ", " << py << ") 0x"
                << std::hex << got;
        }
    }
}

TEST_F(FormulaPictures, APictureThatCannotBeReadStaysAnErrorBoxWithItsAltText)
{
    // The temporary stream is destroyed at the end of this statement, so the file is complete and
    // closed before a formula reads it.
    std::ofstream(dir / "broken.png") << "not a picture";
    const struct
    {
        std::wstring src;
        const wchar_t* alt;
    } cases[] = {
        {(dir / "missing.png").wstring(), L"missing.png"},
        {(dir / "broken.png").wstring(), L"broken.png"},
        {dir.wstring(), L"a folder"},
        {L"", L"no file"},
        {(dir / "missing.png").wstring(), nullptr},
    };
    for (const auto& c : cases) {
        std::wstring mathml = L"<math><mglyph src=\"" + c.src + L"\"";
        // A null alt leaves the attribute out altogether; the box then has a frame but no text
        // node.
        if (c.alt)
            mathml += std::wstring(L" alt=\"") + c.alt + L"\"";
        mathml += L"/></math>";
        auto f = Formula(mathml);
        CQdeRecordingEngine qde;
        f->Draw(qde, PointQde(0, 0), kAll);
        const CNode* glyph = Item(*f, 0);
        EXPECT_EQ(PictureItem(glyph), nullptr) << mathml;
        bool frame = false, picture = false;
        for (const QdeRecord& r : qde.GetRecords()) {
            frame = frame || r.op == "FrameRect";
            picture = picture || r.op == "DrawPicture";
        }
        EXPECT_TRUE(frame) << mathml;
        EXPECT_FALSE(picture) << mathml;
        const auto& extra = glyph->GetLayout()->extra;
        if (c.alt) {
            ASSERT_EQ(extra.size(), 1u) << mathml;
            // The kind is asserted first because the static_cast below does not check it.
            ASSERT_EQ(extra[0]->GetKind(), EqNodeKind::Token);
            EXPECT_EQ(static_cast<const CTokenNode&>(*extra[0]).GetText(), c.alt);
            // The text lies inside the frame.
            const eqtest::Extent box = ExtentOf(glyph);
            const eqtest::Extent text = ExtentOf(extra[0].get());
            EXPECT_GT(box.right - box.left, text.right - text.left);
            // The box must be wider than 8 units, half an em.
            EXPECT_GT(glyph->GetLayout()->box.width, 0.5 * 16);
        } else {
            EXPECT_TRUE(extra.empty());
            EXPECT_GT(glyph->GetLayout()->box.width, 0);
        }
        // Nothing of what was written is lost.
        EXPECT_EQ(Text(*f), Text(*Formula(Text(*f))));
        EXPECT_NE(Text(*f).find(L"src=\""), std::wstring::npos);
    }
}

TEST_F(FormulaPictures, ThePictureIsWrittenBackUnchangedAndShowsAgainWhenReadBack)
{
    // A path with characters the markup must escape.
    const std::wstring odd = dir.wstring() + L"/a & b \"c\" \u00e9.png";
    fs::copy_file(fs::path(platform::NativePath(picture)), fs::path(platform::NativePath(odd)));
    // The same file name as the writer spells it, with é as an upper-case hexadecimal reference.
    // The search below compares character by character, so the spelling and the order of the
    // attributes both matter.
    const std::wstring src = L"a &amp; b &quot;c&quot; &#xE9;.png";
    const std::wstring glyph =
        L"<mglyph src=\"" + dir.wstring() + L"/" + src + L"\" alt=\"pic\" width=\"2em\" valign=\"-3px\"/>";
    auto f = Formula(L"<math>" + glyph + L"</math>");
    const std::wstring text = Text(*f);
    EXPECT_NE(text.find(glyph), std::wstring::npos) << text;
    const auto* node = static_cast<const CElementNode*>(Item(*f, 0));
    // A std::wstring must not be built from a null pointer, so the attribute is asserted first.
    // Its value is the unescaped path.
    ASSERT_NE(node->GetAttribute(L"src"), nullptr);
    EXPECT_EQ(std::wstring(node->GetAttribute(L"src")), odd);

    // Saved and opened again: the same text, and the picture drawn at the same place.
    auto again = Formula(text);
    EXPECT_EQ(Text(*again), text);
    f->GetSize();
    again->GetSize();
    const EqPaintItem* before = PictureItem(Item(*f, 0));
    const EqPaintItem* after = PictureItem(Item(*again, 0));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->picture.GetPath(), odd);
    EXPECT_DOUBLE_EQ(after->w, before->w);
    EXPECT_DOUBLE_EQ(after->h, before->h);
    EXPECT_DOUBLE_EQ(after->y, before->y);
}

} // namespace
