// Formulas drawn by the image back end, compared with reference pictures within a tolerance. A
// reference is the picture reduced to cells of 4 by 4 pixels, each the darkness of its cell from 0
// (white) to 9 (black), kept as text in data/. With EQLIB_WRITE_REFERENCES set the test writes the
// references anew (into data/ of the source folder) instead of comparing.

#include "support/FormulaTestSupport.h"

#include <qkernel/CQdeImage.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A cell is 4 pixels wide and the scale 2, so it covers 2 by 2 units of the formula.
constexpr int kCell = 4;
constexpr double kScale = 2.0;

std::filesystem::path DataFolder()
{
    if (const char* src = std::getenv("QUILTRA_SOURCE_DIR"))
        return std::filesystem::path(src) / "eqlib" / "tests" / "data";
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

// One string for each row of cells, top to bottom, with one digit for each cell.
struct Grid
{
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
};

Grid Draw(const std::wstring& mathml)
{
    auto f = eqtest::Formula(mathml);
    const SizeQde size = f->GetSize();
    // Adds 8 pixels of margin and rounds up to whole cells: a width of 50 gives 100 + 8 = 108, 27
    // cells; 50.5 gives 109, rounded up to 112, 28 cells.
    const int w = (static_cast<int>(std::ceil(size.width * kScale)) + 8 + kCell - 1) / kCell * kCell;
    const int h = (static_cast<int>(std::ceil(size.height * kScale)) + 8 + kCell - 1) / kCell * kCell;
    CQdeImage image(w, h);
    image.Fill(RGB(255, 255, 255));
    CQfmDrawEngine* qde = CreateQDE(&image);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is noted
    // and an empty grid returned, which the width check in the test then stops at.
    EXPECT_NE(qde, nullptr);
    Grid g;
    if (!qde)
        return g;
    qde->Translate(4, 4);
    qde->Scale(kScale, kScale);
    // The visible area is unbounded, so no part of the formula is left out.
    f->Draw(*qde, PointQde(0, 0), RectQde(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX));
    // Drawing is ended and the engine deleted before the pixels are read.
    qde->EndDraw();
    DeleteQDE(qde);
    g.width = w / kCell;
    g.height = h / kCell;
    for (int cy = 0; cy < g.height; ++cy) {
        std::string row;
        for (int cx = 0; cx < g.width; ++cx) {
            double dark = 0;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const DWORD p = image.GetPixel(cx * kCell + x, cy * kCell + y);
                    // 765 is three channels of 255, so white adds 0 and black 1. The channels are
                    // summed, so their order does not matter.
                    dark += 1.0 - (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 765.0;
                }
            // Sixteen black pixels give 9, four give 2.25 and so '2'; the result is always a
            // single digit.
            row.push_back(static_cast<char>('0' + std::lround(9 * dark / (kCell * kCell))));
        }
        g.rows.push_back(row);
    }
    return g;
}

bool Read(const std::filesystem::path& file, Grid& g)
{
    std::ifstream in(file);
    // The file starts with width and height in cells. A row has no blanks, so each later read
    // takes one whole row.
    if (!(in >> g.width >> g.height))
        return false;
    std::string row;
    while (in >> row)
        g.rows.push_back(row);
    // Refuses a file with rows missing or left over.
    return static_cast<int>(g.rows.size()) == g.height;
}

void Write(const std::filesystem::path& file, const Grid& g)
{
    std::ofstream out(file);
    out << g.width << ' ' << g.height << '\n';
    for (const std::string& r : g.rows)
        out << r << '\n';
}

class DrawingReference : public ::testing::TestWithParam<std::pair<const char*, const wchar_t*>>
{
protected:
    void SetUp() override { ASSERT_TRUE(StartUpQDE(2)); }
    void TearDown() override { ShutDownQDE(); }
};

TEST_P(DrawingReference, PictureMatchesItsReference)
{
    const auto [name, mathml] = GetParam();
    const Grid now = Draw(mathml);
    ASSERT_GT(now.width, 0);
    const std::filesystem::path file = DataFolder() / (std::string(name) + ".txt");
    if (std::getenv("EQLIB_WRITE_REFERENCES")) {
        Write(file, now);
        // Skipped rather than passed, as nothing was compared.
        GTEST_SKIP() << "reference written: " << file;
    }
    Grid ref;
    ASSERT_TRUE(Read(file, ref)) << file;
    // The size may move by a cell; the picture must stay the same.
    ASSERT_NEAR(now.width, ref.width, 1) << name;
    ASSERT_NEAR(now.height, ref.height, 1) << name;
    int cells = 0, off = 0, inked = 0;
    // Sizes may differ by a cell, so only the part both grids share is compared.
    for (int y = 0; y < std::min(now.height, ref.height); ++y)
        for (int x = 0; x < std::min(now.width, ref.width); ++x) {
            const int a = now.rows[y][x] - '0', b = ref.rows[y][x] - '0';
            ++cells;
            inked += b > 0;
            // Two steps of darkness are tolerated for smoothing at edges: 5 against 7 passes, 5
            // against 8 counts as off.
            off += std::abs(a - b) > 2;
        }
    // Ink is counted in the reference, so a blank picture cannot pass by matching a blank
    // reference.
    EXPECT_GT(inked, 20) << name;
    // Up to 2 percent of the cells may be off, rounded down: 24 of 1234.
    EXPECT_LE(off, cells / 50) << name << ": " << off << " of " << cells << " cells differ";
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, DrawingReference,
    ::testing::Values(
        std::make_pair(
            "reference-quadratic",
            L"<math><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b"
            L"</mi><mn>2</mn></msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</"
            L"mn><mi>"
            L"a</mi></mrow></mfrac></math>"),
        std::make_pair(
            "reference-sum",
            L"<math><munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi>"
            L"</munderover><msup><mi>k</mi><mn>2</mn></msup></math>"),
        std::make_pair(
            "reference-matrix",
            L"<math><mrow><mo>(</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr><mtr><mtd>"
            L"<mn>0</mn></mtd><mtd><mn>1</mn></mtd></mtr></mtable><mo>)</mo></mrow></math>")),
    [](const auto& info) {
        // Test names may not contain hyphens, so "reference-sum" runs as "reference_sum"; the data
        // file keeps the hyphen.
        std::string n = info.param.first;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

} // namespace
