// The shipped palette description as the program finds it beside itself (build/bin/-quiltra/palettes/,
// written by the palettepics build step): it loads, holds the palettes a formula editor offers, every
// fragment imports cleanly, and every picture is there, of the right size, with nothing but the key
// colour and greys in it.

#include "support/FormulaTestSupport.h"

#include <eqlib/CRootNode.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <qkernel/DRMessageManager.h>
#include <qkernel/QKToolBarSet.h>

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdiobjects.h>
#include <platform/images.h>
#include <platform/paths.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Loads the palette description once through QKToolBarSet and checks its toolbars, MathML
// fragments and pictures. Shipped holds the one loaded set that the tests read, so they assert its
// rc before relying on the content. ReadPicture turns picture files into plain RGB values, which
// PinkPixels and InkedPixels then count. Paths derive from the running program's own location, and
// the last test uses this: it copies the program into a fresh folder tree and starts it there,
// with an environment variable telling the child which branch to take.
constexpr int kButtonSize = 24;
constexpr int kIconSize = 16;
// Laid out as 0xRRGGBB like the pixels in Picture. They are compared for equality, so their top
// byte has to be cleared first.
constexpr DWORD kKey = 0xFF00FF;
// Searched for as raw text in the fragments, so a button that writes the same character in another
// way, such as a decimal reference, would not match.
const std::wstring kPlaceHolder = L"<mi>&#x25A1;</mi>";

fs::path PaletteFolder()
{
    // Goes up from the program's folder and down into bin, so build/tests/x and build/bin/x both
    // lead to build/bin/-quiltra/palettes. Only the program path goes through canonical, which
    // throws for a missing file; a missing palette folder shows up later as a failed load.
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "-quiltra" / "palettes";
}

std::wstring ImagesFolder()
{
    // The closing slash is needed because ReadPicture appends file names directly.
    return (PaletteFolder() / "images").wstring() + L"/";
}

// Markers take up a position among a toolbar's buttons without being real ones, so the counts of
// real buttons, the fragment checks and the picture strips leave them out.
bool IsMarker(const std::wstring& name)
{
    return name == L"@b@Separator@" || name == L"@b@Empty@";
}

struct Loaded
{
    QKToolBarSet set;
    int rc = -1;
    std::string problems;
};

const Loaded& Shipped()
{
    // The static is filled on the first call, whichever test makes it. A failed load is kept too,
    // so later tests see the same rc and messages instead of trying again.
    static Loaded loaded = [] {
        Loaded l;
        DRMessageManager messages;
        const std::wstring images = ImagesFolder();
        l.rc = l.set.Load((PaletteFolder() / "palettes.qtbs").wstring().c_str(), messages, 0, images.c_str());
        for (long i = 0; i < messages.getCount(); ++i)
            l.problems += platform::NativePath(messages.getFormatedText(i).GetString()) + "\n";
        return l;
    }();
    return loaded;
}

// A picture read the way the program reads it: 0xRRGGBB pixels, top row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// Returns false if the file cannot be loaded or not all its rows can be read. In the second case
// width and height are already set while pixels is left as it was, so use the picture only after
// true.
bool ReadPicture(const std::wstring& relative, Picture& picture)
{
    // Names in the description may contain backslashes, which are no folder separators on this
    // platform.
    std::wstring name = relative;
    for (wchar_t& c : name)
        if (c == L'\\')
            c = L'/';
    const std::wstring path = ImagesFolder() + name;
    // Zero for both sizes together with LR_LOADFROMFILE keeps the picture's own size, which the
    // tests then measure.
    HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap)
        return false;
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    picture.width = bm.bmWidth;
    picture.height = bm.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for the top row first. With a positive one the rows would arrive
    // bottom up.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel fills exactly one DWORD and rows need no padding, so the pixel at x, y is
    // at y * width + x.
    std::vector<DWORD> rows(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, bitmap, 0, bm.bmHeight, rows.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // Released before the row count is checked, so the early return leaks nothing.
    DeleteObject(bitmap);
    if (lines != bm.bmHeight)
        return false;
    picture.pixels.clear();
    // The top byte of a 32-bit pixel carries no colour. Left in, it could make a key pixel differ
    // from kKey.
    for (DWORD p : rows)
        picture.pixels.push_back(p & 0xFFFFFF);
    return true;
}

// Nothing blended with the key colour: every pixel is the key or a grey.
int PinkPixels(const Picture& picture)
{
    int pink = 0;
    for (DWORD p : picture.pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Greys may be off by up to 8 between channels. All three pairs are needed: 0x80888F
        // differs by 8 and 7 between neighbours but by 15 from red to blue, and is counted. A key
        // pixel half blended with grey, such as 0xC040C0, differs by 128.
        if (p != kKey && (std::abs(r - g) > 8 || std::abs(g - b) > 8 || std::abs(r - b) > 8))
            ++pink;
    }
    return pink;
}

// Counts pixels other than the key in the columns from left to left + width. These must lie inside
// the picture, because a larger x would run on into the next row.
int InkedPixels(const Picture& picture, int left, int width)
{
    int inked = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = left; x < left + width; ++x)
            inked += picture.pixels[static_cast<size_t>(y * picture.width + x)] != kKey;
    return inked;
}

TEST(PaletteDescription, LoadsWithEveryPictureItNames)
{
    const Loaded& l = Shipped();
    ASSERT_EQ(l.rc, 0) << PaletteFolder() << "\n" << l.problems;
    // Messages fail the test even when the load returned 0.
    EXPECT_TRUE(l.problems.empty()) << l.problems;
}

TEST(PaletteDescription, HoldsThePalettesOfAFormulaEditor)
{
    const Loaded& l = Shipped();
    ASSERT_EQ(l.rc, 0) << l.problems;
    // name -> (group, least number of real buttons)
    const std::map<std::wstring, std::pair<std::wstring, long>> expected = {
        {L"GreekSmall", {L"Symbols", 24}},      {L"GreekCapital", {L"Symbols", 24}},
        {L"Relations", {L"Symbols", 16}},       {L"Operators", {L"Symbols", 14}},
        {L"Arrows", {L"Symbols", 8}},           {L"Fences", {L"Templates", 8}},
        {L"FractionsRoots", {L"Templates", 4}}, {L"Scripts", {L"Templates", 7}},
        {L"BigOperators", {L"Templates", 14}},  {L"Matrices", {L"Templates", 6}},
        {L"Accents", {L"Templates", 10}},
    };
    std::set<std::wstring> seen;
    long carrierButtons = 0;
    for (long i = 0; i < l.set.getToolBarCount(); ++i) {
        const QKToolBar* t = l.set.getToolBar(i);
        // Counted before separators are skipped, since they use up carrier positions too.
        ++carrierButtons;
        // The program removes the group "Content"; the palettes must not be in it.
        EXPECT_NE(t->getGroup(), L"Content");
        if (t->getName() == L"@t@Separator@")
            continue;
        EXPECT_TRUE(t->isInUse());
        EXPECT_FALSE(t->getTitle().empty());
        seen.insert(t->getName());
        const auto it = expected.find(t->getName());
        // Ends the test on an unknown name, because it is dereferenced in the next check.
        ASSERT_NE(it, expected.end()) << "unexpected toolbar";
        EXPECT_EQ(t->getGroup(), it->second.first);
        long real = 0;
        for (long k = 0; k < t->getButtonCount(); ++k)
            real += !IsMarker(t->getButton(k)->getName());
        EXPECT_GE(real, it->second.second);
        // Palette buttons are addressed by 0xE980 + their position, up to 0xE9FF.
        EXPECT_LE(t->getButtonCount(), 128);
    }
    // Each name seen was found in the table, so equal sizes mean that none is missing.
    EXPECT_EQ(seen.size(), expected.size());
    // The carrier buttons of all groups share 0xE900 to 0xE97F.
    EXPECT_LE(carrierButtons, 128);
}

TEST(PaletteDescription, EveryFragmentImportsCleanlyAndTemplatesHavePlaceHolders)
{
    const Loaded& l = Shipped();
    ASSERT_EQ(l.rc, 0) << l.problems;
    const std::set<std::wstring> templates = {L"Fences",       L"FractionsRoots", L"Scripts",
                                              L"BigOperators", L"Matrices",       L"Accents"};
    int fragments = 0;
    for (long i = 0; i < l.set.getToolBarCount(); ++i) {
        const QKToolBar* t = l.set.getToolBar(i);
        for (long k = 0; k < t->getButtonCount(); ++k) {
            const QKToolBarButton* b = t->getButton(k);
            if (IsMarker(b->getName()))
                continue;
            SCOPED_TRACE(std::string(platform::NativePath(b->getName())));
            EXPECT_FALSE(b->getTip().empty());
            // Starts at -2 so that a result the import never wrote is noticed.
            int rc = -2;
            auto root = eqtest::Formula(b->getMathML(), &rc);
            EXPECT_EQ(rc, EQ_MATHML_OK);
            EXPECT_FALSE(root->IsEmpty());
            EXPECT_GT(root->GetSize().width, 0);
            if (templates.count(t->getName())) {
                EXPECT_NE(b->getMathML().find(kPlaceHolder), std::wstring::npos);
            }
            ++fragments;
        }
    }
    // Guards against loops that run over too little and so pass without checking much. The least
    // counts in the table of the test above add up to 135.
    EXPECT_GT(fragments, 130);
}

TEST(PaletteDescription, PicturesHaveTheirSizesAndNoPinkFringes)
{
    const Loaded& l = Shipped();
    ASSERT_EQ(l.rc, 0) << l.problems;
    for (long i = 0; i < l.set.getToolBarCount(); ++i) {
        const QKToolBar* t = l.set.getToolBar(i);
        if (t->getName() == L"@t@Separator@")
            continue;
        SCOPED_TRACE(std::string(platform::NativePath(t->getName())));
        int real = 0;
        for (long k = 0; k < t->getButtonCount(); ++k)
            real += !IsMarker(t->getButton(k)->getName());
        // Both looks must cover the same buttons, so each is held to the same count.
        for (long look : {QKToolBar::lookNormal, QKToolBar::lookDisabled}) {
            Picture strip;
            ASSERT_TRUE(ReadPicture(t->getStripFile(look), strip));
            // The strip is cut into one image per real button.
            EXPECT_EQ(strip.width, kButtonSize * real);
            EXPECT_EQ(strip.height, kButtonSize);
            EXPECT_EQ(PinkPixels(strip), 0);
            // Looks at each 24-pixel cell separately, so one blank button picture is found even
            // when the rest of the strip is full.
            for (int k = 0; k < real; ++k)
                EXPECT_GT(InkedPixels(strip, k * kButtonSize, kButtonSize), 2) << "button picture " << k;
            Picture icon;
            ASSERT_TRUE(ReadPicture(t->getIconFile(look), icon));
            EXPECT_EQ(icon.width, kIconSize);
            EXPECT_EQ(icon.height, kIconSize);
            EXPECT_EQ(PinkPixels(icon), 0);
            EXPECT_GT(InkedPixels(icon, 0, kIconSize), 4);
        }
    }
}

// The storage reads the description beside the running program. The test program copies itself into
// a folder laid out like the runnable tree and runs this test there.
TEST(PaletteDescription, StorageLoadsItBesideTheProgram)
{
    // The child's branch. It returns before the code below, which would otherwise start yet
    // another child.
    if (std::getenv("QUILTRA_PALETTE_CHILD")) {
        EQUARION__GlobalsStorage* s = getProjectGlobalsStorage();
        ASSERT_EQ(s->loadToolBarSet(), 0);
        const QKToolBarSet* set = s->getCurrentToolBarSet();
        // In the child Shipped reads the copied tree, because its folder also follows from the
        // running program. Both sets therefore come from the same files and must agree in names,
        // order and button counts.
        ASSERT_EQ(Shipped().rc, 0);
        ASSERT_EQ(set->getToolBarCount(), Shipped().set.getToolBarCount());
        for (long i = 0; i < set->getToolBarCount(); ++i) {
            EXPECT_EQ(set->getToolBar(i)->getName(), Shipped().set.getToolBar(i)->getName());
            EXPECT_EQ(set->getToolBar(i)->getButtonCount(), Shipped().set.getToolBar(i)->getButtonCount());
        }
        return;
    }
    ASSERT_EQ(Shipped().rc, 0) << Shipped().problems;
    // The process id keeps test runs going on at the same time apart. The folder is removed first
    // in case an earlier process with the same id left one behind.
    const fs::path tree = fs::temp_directory_path() / ("quiltra-palette-" + std::to_string(::getpid()));
    fs::remove_all(tree);
    fs::create_directories(tree / "bin" / "-quiltra");
    fs::copy(PaletteFolder(), tree / "bin" / "-quiltra" / "palettes", fs::copy_options::recursive);
    // Placed in bin so that -quiltra lies right beside it.
    const fs::path program = tree / "bin" / "palette_child";
    fs::copy_file(fs::canonical("/proc/self/exe"), program);
    // The single quotes keep paths with blanks in one piece, and the filter limits the child to
    // this one test.
    const std::string command = "QUILTRA_PALETTE_CHILD=1 '" + program.string() +
                                "' --gtest_filter=PaletteDescription.StorageLoadsItBesideTheProgram"
                                " > '" +
                                (tree / "log.txt").string() + "' 2>&1";
    // Waits for the child to end, so the log is complete when it is read.
    const int rc = std::system(command.c_str());
    std::ifstream log(tree / "log.txt");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // A filter that matched nothing would pass as well: the one test must have run.
    const bool passed = rc == 0 && output.find("[  PASSED  ] 1 test.") != std::string::npos;
    EXPECT_TRUE(passed) << output;
    // After a failure the tree and its log stay in place for inspection.
    if (passed)
        fs::remove_all(tree);
}

} // namespace
