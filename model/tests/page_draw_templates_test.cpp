// Every shipped template as a document with every cell filled: each output page drawn to PNG in the
// build folder (page-draw/), once without expressions and once with, and every pixel the expressions
// change checked to lie inside the piece of its slot, a little inside its edges.

#include <model/DOZ_Draw.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <platform/paths.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/CQfmDrawEngine.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Used to turn template angles, given in degrees, into radians for the arc points.
constexpr double kPi = 3.141592653589793;
// Resolution of the test images. It sets both the bitmap sizes and the pixel scale, and kInside is
// counted in pixels of this size.
constexpr double kDpi = 150.0;
// A page unit is 1/96 inch, so one unit covers 150 / 96 = 1.5625 pixels. Render and ToPixel must
// use this same factor, or ink and pieces would not line up.
constexpr double kPixelsPerUnit = kDpi / 96.0;
// How far inside its piece's edges an expression's ink must stay, in pixels.
constexpr double kInside = 1.5;

// Typical school expressions of different widths.
const wchar_t* const kExpressions[] = {
    L"<math><mfrac><mn>3</mn><mn>4</mn></mfrac></math>",
    L"<math><msqrt><mn>16</mn></msqrt></math>",
    L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><mn>2</mn><mi>x</mi><mo>+</mo><mn>1</mn></math>",
    L"<math><mn>7</mn></math>",
    L"<math><mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></mfrac></math>",
    L"<math><mn>12</mn><mo>&#x00D7;</mo><mn>3</mn><mo>=</mo><mn>36</mn></math>",
    L"<math><mroot><mn>27</mn><mn>3</mn></mroot></math>",
    L"<math><msup><mn>2</mn><mn>10</mn></msup></math>",
};

// The environment variable wins. Without it the root is found from this source's own path by going
// up three levels: from the file to tests, to model, to the root.
fs::path SourceDir()
{
    if (const char* dir = std::getenv("QUILTRA_SOURCE_DIR"))
        return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Without the variable the pictures go to the system's temporary folder, so a run outside the
// build still has somewhere to write.
fs::path OutputDir()
{
    const char* dir = std::getenv("QUILTRA_BUILD_DIR");
    return (dir ? fs::path(dir) : fs::temp_directory_path()) / "page-draw";
}

// Converts character by character with no encoding step, which suits plain ASCII ids. The result
// goes only into trace messages and picture names.
std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// Loads the templates on the first call and hands out the same collection afterwards. It is
// deliberately reachable for the whole process, so references into it stay valid between calls.
DOZ_ZevereDocumentCollection& Shipped()
{
    static DOZ_ZevereDocumentCollection* collection = [] {
        auto* c = new DOZ_ZevereDocumentCollection;
        DRMessageManager messages;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(SourceDir() / "data" / "templates"))
            if (entry.path().extension() == ".xml")
                files.push_back(entry.path());
        // A directory iterator gives no fixed order. The template's index later picks the
        // expressions for its cells, so sorting keeps the pictures the same from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            c->AddTemplate(platform::WidePath(file.string()).c_str(), messages, 0);
        return c;
    }();
    return *collection;
}

// Direct children of the given type, in child order. An index that yields no object is passed
// over, so callers get no null pointers.
std::vector<DOZ_ZevereBasicObject*> Children(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* o,
                                             long type)
{
    std::vector<DOZ_ZevereBasicObject*> out;
    for (long i = 0; i < o->getChildNumber(); ++i)
        if (DOZ_ZevereBasicObject* c = t.getObject(o->getChildIdx(i)); c && c->getType() == type)
            out.push_back(c);
    return out;
}

// Leaves out views whose object type is 0. For each other view it takes the pages directly below
// it first, then those one level down inside its options. The casts rely on the page type
// belonging to DOZ_ZeverePageObject.
std::vector<DOZ_ZeverePageObject*> OutputPages(DOZ_ZevereDocumentTemplate& t)
{
    std::vector<DOZ_ZeverePageObject*> pages;
    for (DOZ_ZevereBasicObject* v : Children(t, t.getRootObject(), ZEVERE_TYPE_VIEW)) {
        if (v->getObjectType() == 0)
            continue;
        for (DOZ_ZevereBasicObject* p : Children(t, v, ZEVERE_TYPE_PAGE))
            pages.push_back(static_cast<DOZ_ZeverePageObject*>(p));
        for (DOZ_ZevereBasicObject* o : Children(t, v, ZEVERE_TYPE_OPTION))
            for (DOZ_ZevereBasicObject* p : Children(t, o, ZEVERE_TYPE_PAGE))
                pages.push_back(static_cast<DOZ_ZeverePageObject*>(p));
    }
    return pages;
}

// The page as the output window lays it out: the paper in page units (1/96 inch), less the margins,
// made to the A4 proportion of its orientation.
struct PageLayout
{
    double width = 0, height = 0; // page units
    // Template coordinates are percentages of this rectangle, not of the whole sheet.
    RectQde printable;
};

PageLayout Layout(const DOZ_ZevereDocumentData& data)
{
    // The document holds the size of its orientation already.
    const bool landscape = data.getFlag().test(ZEVERE_DOC_LANDSCAPE);
    const double wmm = double(data.getWidth()), hmm = double(data.getHeight());
    // Millimetres to page units: 210 mm becomes about 793.7 units. The margins go through the same
    // factor.
    const double k = 96.0 / 25.4;
    PageLayout l;
    l.width = wmm * k;
    l.height = hmm * k;
    RectQde m(data.getLeftMargin() * k, data.getTopMargin() * k, l.width - data.getRightMargin() * k,
              l.height - data.getBottomMargin() * k);
    // Only the ratio of these two matters, so their unit need not match the page's.
    const double a4w = landscape ? 29700.0 : 21000.0, a4h = landscape ? 21000.0 : 29700.0;
    // Compares height / width by cross multiplication, then shrinks the side that is too long and
    // centres it. A portrait area of 190 by 277 mm is too tall: its height becomes 190 * 297 / 210
    // = 268.7 mm and its top moves down by 4.1 mm.
    if (m.Height() * a4w < m.Width() * a4h) {
        const double w = m.Height() * a4w / a4h;
        // The old width is needed here, so the left edge moves before the right edge is set from
        // it.
        m.left += (m.Width() - w) / 2;
        m.right = m.left + w;
    } else if (m.Height() * a4w > m.Width() * a4h) {
        const double h = m.Width() * a4h / a4w;
        m.top += (m.Height() - h) / 2;
        m.bottom = m.top + h;
    }
    l.printable = m;
    return l;
}

// ---- Pieces, in pixels ----

struct Pt
{
    double x, y;
};

using Polygon = std::vector<Pt>;

// Page origin and pixel origin coincide, so scaling is enough. Y grows downwards in both.
Pt ToPixel(const PointQde& p)
{
    return {p.x * kPixelsPerUnit, p.y * kPixelsPerUnit};
}

// Inside the polygon (either winding) and at least kInside from each of its edges.
bool WellInside(const Polygon& poly, double x, double y)
{
    // Even-odd rule: each edge crossed by a ray going right from the point flips the answer. An
    // empty polygon runs no loop and gives false.
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[j], b = poly[i];
        // Comparing with > on both ends counts a vertex lying on the ray once and skips horizontal
        // edges, so the division never meets b.y == a.y.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // Nearest point of the edge, as a fraction from a to b, clamped so that the distance
        // beyond an end is measured to that end. Repeated points have zero length and are treated
        // as a single point; a sector with inner radius 0 has many of them at its centre.
        const double u = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(x - (a.x + u * dx), y - (a.y + u * dy)) < kInside)
            return false;
    }
    return inside;
}

// The sector of a circle or ring between two boundaries (template angles, counter-clockwise).
Polygon Sector(const PointQde& centre, double r, double ri, double from, double to)
{
    // Walks the outer arc forwards and the inner arc back, so the two join into one closed
    // outline. For a 90 degree segment each chord spans 1.875 degrees and strays from the true arc
    // by about 0.013 percent of the radius, far below kInside at page size.
    Polygon p;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * kPi / 180.0;
        // The sine is subtracted because angles run counter-clockwise while y grows down the page.
        p.push_back(ToPixel(PointQde(centre.x + r * std::cos(a), centre.y - r * std::sin(a))));
    }
    for (int i = steps; i >= 0; --i) {
        const double a = (from + (to - from) * i / steps) * kPi / 180.0;
        p.push_back(ToPixel(PointQde(centre.x + ri * std::cos(a), centre.y - ri * std::sin(a))));
    }
    return p;
}

// The piece an expression of the slot must stay inside; empty when the slot has no piece to test.
Polygon PieceOf(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereObjectObject& slot, const RectQde& page)
{
    // Percent of the printable area to page units.
    auto pp = [&](double x, double y) {
        return PointQde(page.left + page.Width() * x / 100, page.top + page.Height() * y / 100);
    };
    // A slot on its own line: the wedge of its kind over the line.
    auto wedge = [&](const PointQde& a, const PointQde& b, double height) -> Polygon {
        // The height is a multiple of the base length. With pixels (0, 100) to (100, 100) and
        // height 0.5 the tip is (50, 50). Height 0 stands for no tip: a strip 4000 pixels deep,
        // more than the roughly 2150 pixel diagonal of an A4 page at this resolution.
        const Pt pa = ToPixel(a), pb = ToPixel(b);
        const double dx = pb.x - pa.x, dy = pb.y - pa.y, len = std::hypot(dx, dy);
        // Above the line as it is walked from a to b: to its left as seen on the page.
        const Pt n{dy / len, -dx / len};
        const Pt mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
        if (height <= 0)
            return {pa, pb, {pb.x + n.x * 4000, pb.y + n.y * 4000}, {pa.x + n.x * 4000, pa.y + n.y * 4000}};
        return {pa, pb, {mid.x + n.x * len * height, mid.y + n.y * len * height}};
    };
    // The slot's own coordinates are used. The square and triangle kinds take the box's diagonal
    // as their base, and they are tested before the rectangle and line bits. With none of these
    // bits set, the box itself is the piece.
    if (slot.getInscribedCoord() == 0) {
        const PointQde a = pp(slot.getLeft(), slot.getTop()), b = pp(slot.getRight(), slot.getBottom());
        const long flag = slot.getFlag().get();
        if (flag & ZEVERE_FLAG_BOUND_SQUARE)
            return wedge(a, b, 0.5);
        if (flag & ZEVERE_FLAG_BOUND_TRIANGLE)
            return wedge(a, b, std::sqrt(3.0) / 2);
        if (!(flag & ZEVERE_FLAG_BOUND_RECTANGLE) && (flag & ZEVERE_FLAG_BOUND_LINE))
            return wedge(a, b, 0.0);
        return {ToPixel(a), ToPixel(PointQde(b.x, a.y)), ToPixel(b), ToPixel(PointQde(a.x, b.y))};
    }
    // An index with no object, or one of another class, gives null and so an empty piece.
    auto* bound = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(slot.getBound()));
    if (!bound)
        return {};
    const PointQde a = pp(bound->getLeft(), bound->getTop()), b = pp(bound->getRight(), bound->getBottom());
    switch (bound->getType()) {
    case ZEVERE_TYPE_TRIANGLE: {
        const double s3 = std::sqrt(3.0);
        // Third corner of the equilateral triangle on the base: its midpoint moved by half the
        // square root of 3 times the base, at right angles. From (0, 100) to (100, 100) it is
        // about (50, 13.4). The bound side plays no part, since all sides enclose the same piece.
        const PointQde apex((b.x + a.x + (b.y - a.y) * s3) / 2, (b.y + a.y - (b.x - a.x) * s3) / 2);
        return {ToPixel(a), ToPixel(b), ToPixel(apex)};
    }
    case ZEVERE_TYPE_RECTANGLE:
        return {ToPixel(a), ToPixel(PointQde(b.x, a.y)), ToPixel(b), ToPixel(PointQde(a.x, b.y))};
    case ZEVERE_TYPE_LINE:
        // The half strip over the line.
        return wedge(a, b, 0.0);
    case ZEVERE_TYPE_CIRCLE: {
        if (bound->getSegmentNumber() < 1)
            return {};
        const PointQde z = pp(bound->getCentre().x, bound->getCentre().y);
        // Both radii are scaled by the page width, so the circle stays round on a page that is
        // taller than wide. The centre's y still follows the height.
        const double r = page.Width() * bound->getRadius().x / 100;
        const double ri = page.Width() * bound->getInnerRadius().x / 100;
        // Integer division picks the boundary and the remainder picks the side of it. With a start
        // angle of 0 and 90 degree segments, 1 gives the segment from 0 to 90 seen from boundary
        // 0, and 2 gives the same segment seen from boundary 90.
        const double edge = bound->getStartAngle() + (slot.getBoundExt() / 2) * bound->getSegmentAngle();
        // The odd side runs outwards along the boundary, with the segment after it on its left.
        return slot.getBoundExt() % 2 == 1 ? Sector(z, r, ri, edge, edge + bound->getSegmentAngle())
                                           : Sector(z, r, ri, edge - bound->getSegmentAngle(), edge);
    }
    default:
        return {};
    }
}

// ---- Drawing ----

void Render(CQdeImage& image, DOZ_ZevereDocumentData& data, DOZ_ZevereDocumentTemplate& t,
            DOZ_ZeverePageObject& page, const PageLayout& layout, long onlyChild = -1)
{
    // The images are reused from page to page and slot to slot, and Ink counts everything not
    // white, so each drawing must start from a blank sheet.
    image.Fill(RGB(255, 255, 255));
    CQfmDrawEngine* qde = CreateQDE(&image);
    ASSERT_NE(nullptr, qde);
    qde->SetPrinting(true);
    // From here on drawing is in page units, as in the layout.
    qde->Scale(kPixelsPerUnit, kPixelsPerUnit);
    DOZ_Draw draw(data, *qde);
    const RectQde clip(0, 0, layout.width, layout.height);
    // A negative index draws the whole page with scale 0.0, which leaves the limit to the page. A
    // single child is drawn directly, so it is handed the page's maximum scale here.
    if (onlyChild < 0) {
        page.Draw(&draw, layout.printable, clip, &t, 0.0);
    } else if (auto* o = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(onlyChild))) {
        const double scale = page.getMaxScale(&t);
        o->Draw(&draw, layout.printable, clip, &t, onlyChild, scale);
    }
    DeleteQDE(qde);
}

// The top byte is masked off because it carries no colour. Faint antialiased edges count as ink
// too.
bool Ink(DWORD pixel)
{
    return (pixel & 0xFFFFFF) != 0xFFFFFF;
}

// The engine is started before the test body and shut down after it, when the body's images and
// documents are already gone.
class PageDrawTemplates : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartUpQDE(2)); }
    void TearDown() override { ShutDownQDE(); }
};

// Two passes for each page. Each slot drawn alone must stay in its own piece, which catches ink
// that strays into a neighbour. Then the full page is compared with the bare one, and each sampled
// change must lie in some piece.
TEST_F(PageDrawTemplates, EveryExpressionLiesInsideItsPiece)
{
    DOZ_ZevereDocumentCollection& shipped = Shipped();
    // Guards against a wrong or empty template folder, which would let the loops below pass
    // without testing anything.
    ASSERT_GE(shipped.ArrayDim(), 9u);
    fs::create_directories(OutputDir());
    long pagesDrawn = 0, slotsChecked = 0;
    for (unsigned ti = 0; ti < shipped.ArrayDim(); ++ti) {
        DOZ_ZevereDocumentTemplate& t = *shipped.getDocumentTemplate(long(ti));
        const std::string tid = Narrow(t.getRootObject()->getID());
        SCOPED_TRACE(tid);
        // Both documents come from the same template, so their pages differ only in the
        // expressions.
        DOZ_ZevereDocumentData bare, full;
        ASSERT_EQ(0, bare.Create(&t));
        ASSERT_EQ(0, full.Create(&t));
        for (unsigned i = 0; i < bare.ArrayDim(); ++i) {
            bare[i].setMMLText(L"");
            // The step 5 shares no factor with the 8 expressions, so eight cells in a row get all
            // of them: 0, 5, 2, 7, 4, 1, 6, 3 for the first template. Adding ti shifts the start
            // for each template.
            full[i].setMMLText(kExpressions[(i * 5 + ti) % std::size(kExpressions)]);
        }
        const PageLayout layout = Layout(full);
        // A4 portrait gives 1240 by 1754 pixels.
        const int w = int(std::lround(layout.width * kPixelsPerUnit));
        const int h = int(std::lround(layout.height * kPixelsPerUnit));
        CQdeImage without(w, h, kDpi), with(w, h, kDpi), alone(w, h, kDpi);
        ASSERT_TRUE(without.IsValid() && with.IsValid() && alone.IsValid());

        for (DOZ_ZeverePageObject* page : OutputPages(t)) {
            std::string name = tid + "-" + Narrow(page->getID());
            std::replace(name.begin(), name.end(), ' ', '-');
            SCOPED_TRACE(name);
            Render(without, bare, t, *page, layout);
            Render(with, full, t, *page, layout);
            // Saved before the checks, so the picture is there to look at when they fail.
            EXPECT_TRUE(with.SavePNG(platform::WidePath((OutputDir() / (name + ".png")).string()).c_str()));
            ++pagesDrawn;

            // Each slot alone: it draws, and its ink stays inside its piece.
            std::vector<Polygon> pieces;
            for (long c = 0; c < page->getChildNumber(); ++c) {
                const long index = page->getChildIdx(c);
                auto* slot = dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(index));
                if (!slot || slot->getType() != ZEVERE_TYPE_SLOT ||
                    full.getDocDataRecBySlot(&t, index) == nullptr)
                    continue;
                // No lines or shapes of the page are drawn here, so all ink belongs to this slot.
                // The separate image leaves the two page pictures intact for the comparison below.
                Render(alone, full, t, *page, layout, index);
                long inkCount = 0;
                std::vector<Pt> inked;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (Ink(alone.GetPixel(x, y))) {
                            // Pixel centres, since the pieces are in continuous pixel coordinates.
                            inked.push_back({x + 0.5, y + 0.5});
                            ++inkCount;
                        }
                const std::string sid = Narrow(slot->getID());
                // More than a few stray dots are required before a slot counts as drawn.
                EXPECT_GT(inkCount, 20) << sid << " draws nothing";
                if (inkCount == 0)
                    continue;
                const Polygon piece = PieceOf(t, *slot, layout.printable);
                // Such a slot is only checked for drawing something. It adds no piece to the
                // comparison of the whole page.
                if (piece.empty())
                    continue;
                pieces.push_back(piece);
                ++slotsChecked;
                long outside = 0;
                Pt first{};
                // Counts the offending pixels and keeps the first, in row order, for the message.
                for (const Pt& p : inked)
                    if (!WellInside(piece, p.x, p.y) && outside++ == 0)
                        first = p;
                EXPECT_EQ(0, outside) << sid << ": " << outside << " pixels outside its piece, first at ("
                                      << first.x << ", " << first.y << ")";
            }

            // With all expressions: what they change lies inside the pieces.
            long changed = 0, stray = 0;
            // Every second pixel in both directions, a quarter of them all, keeps this pass cheap.
            // The slots with a piece were already checked pixel by pixel.
            for (int y = 0; y < h; y += 2)
                for (int x = 0; x < w; x += 2)
                    if (with.GetPixel(x, y) != without.GetPixel(x, y)) {
                        ++changed;
                        // With no pieces on the page there is nothing to compare against, so no
                        // change counts as stray.
                        bool in = pieces.empty();
                        for (const Polygon& p : pieces)
                            in = in || WellInside(p, x + 0.5, y + 0.5);
                        stray += !in;
                    }
            // Shows that the expressions also appear when drawn through the page, not only slot by
            // slot.
            EXPECT_GT(changed, 0);
            EXPECT_EQ(0, stray) << "changed pixels outside every piece";
        }
    }
    // Lower limits over all templates, so the test cannot pass by finding few pages or skipping
    // most slots. Only slots that drew ink and have a piece are counted.
    EXPECT_GE(pagesDrawn, 18);
    EXPECT_GT(slotsChecked, 300);
}

} // namespace
