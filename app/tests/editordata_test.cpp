// The editor's data files as the platform reads them: the tool bar strips and image lists at the sizes
// and depths the bars load, clean masks, the icons at all their sizes, the About and splash pictures
// (the splash with a plain place for the progress line), the tips, the compiled help with working
// contents, index and search, and the desktop entry of the runnable tree.

#include "support/HelpWindowTesting.h"
#include "support/TabStripTesting.h"

#include <afx/CBitmap.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/ctllistbox.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/htmlhelp.h>
#include <platform/htmlview.h>
#include <platform/images.h>
#include <platform/messages.h>
#include <platform/paths.h>
#include <platform/window.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::testing::PumpUntilIdle;
using platform::testing::help::Choose;
using platform::testing::help::Source;
using platform::testing::help::Url;

// An unset variable gives an empty path instead of a crash on a null pointer, and SetUp turns that
// into a failed assertion.
std::filesystem::path FromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

// A file that can't be opened gives an empty string, not an error, so callers check the size
// before they index into the result.
std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into the upper
// bits. There is no bounds check: the caller must know that at + 1 lies inside the string. The
// bytes 18 00 (hex) read as 24.
unsigned Le16(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// Needs four bytes from at on. Le16 returns unsigned, so the high half can be shifted up without
// touching a sign bit.
unsigned Le32(const std::string& b, size_t at)
{
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

// A copy of a bitmap's pixels that holds no handle, so the bitmap may be deleted as soon as Read
// returns. It stays 0 x 0 when the bitmap can't be read.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> at; // RGB(), row by row from the top

    // Column and row must be inside the picture. With a width of 100, (3, 2) is element 203.
    COLORREF Get(int x, int y) const { return at[static_cast<size_t>(y) * width + x]; }
};

// The bitmap's pixels through the platform's own reader.
Pixels Read(HBITMAP bitmap)
{
    Pixels p;
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm))
        return p;
    p.width = bm.bmWidth;
    p.height = bm.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for the rows from the top down. With a positive one row 0 would be
    // the bottom row, and the checks by y would look at a flipped picture.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row is exactly width DWORDs with no padding, so raw needs no stride and can be
    // walked from end to end whatever the depth of the source bitmap.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> raw(static_cast<size_t>(p.width) * p.height);
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(p.height), raw.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // A DIB pixel has blue in its low byte while a COLORREF has red there, so the channels are
    // swapped: 0x00FF8000 becomes RGB(255, 128, 0). The top byte is dropped, which lets the tests
    // compare colours with ==.
    for (DWORD v : raw)
        p.at.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return p;
}

// Finds the two trees the tests read from. Pictures and icons come from the source tree, while the
// splash, tips, help and desktop entry come from the build tree, where the build must have put
// them first.
class EditorDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        source = FromEnv("QUILTRA_SOURCE_DIR");
        build = FromEnv("QUILTRA_BUILD_DIR");
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use both
        // paths without checking them again.
        ASSERT_FALSE(source.empty());
        ASSERT_FALSE(build.empty());
    }
    std::filesystem::path Res(const char* name) const { return source / "app" / "res" / "res" / name; }
    // The zero sizes without LR_DEFAULTSIZE keep the file's own dimensions, which the tests then
    // measure. The caller owns the handle and must delete it; it is null when loading fails.
    static HBITMAP LoadBmp(const std::filesystem::path& p)
    {
        return static_cast<HBITMAP>(
            LoadImage(nullptr, platform::WidePath(p.string()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }

    std::filesystem::path source, build;
};

TEST_F(EditorDataTest, ToolBarStripsHaveOneImagePerButtonInSixteenColours)
{
    struct Case
    {
        const char* file;
        int buttons;
    };
    const Case cases[] = {{"toolbar.bmp", 4}, {"toolbar_input.bmp", 12}, {"toolbar_output.bmp", 8}};
    for (const Case& c : cases) {
        const std::string bytes = ReadBytes(Res(c.file));
        // The file header takes 14 bytes and the info header 40, so this also makes the read at
        // offset 28 valid.
        ASSERT_GT(bytes.size(), 54u) << c.file;
        // The bit count is at 14 bytes into the info header, 14 + 14 = 28. It is taken from the
        // file because Read turns every bitmap into 32 bits and hides the stored depth.
        EXPECT_EQ(Le16(bytes, 28), 4u) << c.file << ": 16 colours";
        HBITMAP bitmap = LoadBmp(Res(c.file));
        ASSERT_NE(bitmap, nullptr) << c.file;
        const Pixels p = Read(bitmap);
        // A button cell is 25 pixels wide, so 4 buttons make a strip of 100 and 12 make one of
        // 300.
        EXPECT_EQ(p.width, 25 * c.buttons) << c.file;
        EXPECT_EQ(p.height, 24) << c.file;
        // Every button has a picture on the button face.
        for (int b = 0; b < c.buttons; ++b) {
            // Counts the pixels that differ from the face grey. More than 60 of the cell's 600
            // must differ, so a blank or nearly blank cell fails.
            int drawn = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = b * 25; x < b * 25 + 25; ++x)
                    drawn += p.Get(x, y) != RGB(192, 192, 192) ? 1 : 0;
            EXPECT_GT(drawn, 60) << c.file << " button " << b;
            EXPECT_EQ(p.Get(b * 25, 0), RGB(192, 192, 192)) << c.file << " button " << b;
        }
        DeleteObject(bitmap);
    }
}

TEST_F(EditorDataTest, ImageListsAreTrueColourWithCleanMagentaMasks)
{
    struct Case
    {
        const char* bar;
        int images;
    };
    const Case cases[] = {{"main", 4}, {"input", 12}, {"output", 8}};
    const COLORREF magenta = RGB(255, 0, 255);
    for (const Case& c : cases) {
        // Filled in the order normal, hot, disabled. The comparison after the loop relies on these
        // being 0, 1 and 2.
        std::vector<Pixels> kinds;
        for (const char* kind : {"normal", "hot", "disabled"}) {
            const std::string file = std::string(c.bar) + "_" + kind + ".bmp";
            const std::string bytes = ReadBytes(Res(file.c_str()));
            ASSERT_GT(bytes.size(), 54u) << file;
            EXPECT_EQ(Le16(bytes, 28), 24u) << file << ": true colour";
            HBITMAP bitmap = LoadBmp(Res(file.c_str()));
            ASSERT_NE(bitmap, nullptr) << file;
            kinds.push_back(Read(bitmap));
            DeleteObject(bitmap);
            const Pixels& p = kinds.back();
            EXPECT_EQ(p.width, 24 * c.images) << file;
            EXPECT_EQ(p.height, 24) << file;
            for (int i = 0; i < c.images; ++i) {
                int opaque = 0;
                for (int y = 0; y < 24; ++y) {
                    for (int x = i * 24; x < i * 24 + 24; ++x) {
                        const COLORREF v = p.Get(x, y);
                        if (v == magenta)
                            continue;
                        ++opaque;
                        // No pink fringe: a pixel is the mask colour exactly or far from it.
                        const int d =
                            std::abs(GetRValue(v) - 255) + GetGValue(v) + std::abs(GetBValue(v) - 255);
                        // The distance adds up over the channels, and green counts as it is
                        // because magenta has none. An edge pixel blended to RGB(240, 20, 240)
                        // gives 15 + 20 + 15 = 50 and fails; a mid grey of 192 gives 63 + 192 + 63
                        // = 318 and passes. A near miss would not be masked out and would show as
                        // pink.
                        EXPECT_GT(d, 60) << file << " image " << i << " at " << x << "," << y;
                        // The string is needed for a comparison by content, since == on two char
                        // pointers compares addresses.
                        if (std::string(kind) == "disabled") {
                            EXPECT_TRUE(GetRValue(v) == GetGValue(v) && GetGValue(v) == GetBValue(v))
                                << file << " is grey";
                        }
                    }
                }
                EXPECT_EQ(p.Get(i * 24, 0), magenta) << file << " image " << i;
                EXPECT_GT(opaque, 60) << file << " image " << i;
                // Of the 576 pixels in an image at most 535 may be opaque, so a picture with no
                // usable transparent area fails.
                EXPECT_LT(opaque, 24 * 24 - 40) << file << " image " << i << " leaves the bar showing";
            }
        }
        // The three kinds share the masks but differ in colour.
        ASSERT_EQ(kinds.size(), 3u);
        // The first counter takes the positions where all three kinds agree on being mask or
        // picture, and must reach the full pixel count. The second takes those where normal and
        // hot differ, and must exceed one row of the strip: more than 96 of 2304 pixels for four
        // images.
        int same = 0, differentHot = 0;
        for (size_t k = 0; k < kinds[0].at.size(); ++k) {
            same += (kinds[0].at[k] == magenta) == (kinds[1].at[k] == magenta) &&
                            (kinds[0].at[k] == magenta) == (kinds[2].at[k] == magenta)
                        ? 1
                        : 0;
            differentHot += kinds[0].at[k] != kinds[1].at[k] ? 1 : 0;
        }
        EXPECT_EQ(same, static_cast<int>(kinds[0].at.size())) << c.bar;
        EXPECT_GT(differentHot, 24 * c.images) << c.bar;
    }
}

TEST_F(EditorDataTest, IconsHoldThreeSizesInTwoDepths)
{
    for (const char* file : {"Quiltra.ico", "QuiltraDoc.ico"}) {
        const std::string bytes = ReadBytes(Res(file));
        ASSERT_GE(bytes.size(), 6u) << file;
        // The second field of the icon header is 1 for icons and 2 for cursors, which otherwise
        // share the layout.
        ASSERT_EQ(Le16(bytes, 2), 1u) << file << " is an icon file";
        // Pairs of size and depth. As a set it ignores the order of the images in the file, and a
        // repeated pair counts once.
        std::set<std::pair<unsigned, unsigned>> entries;
        for (unsigned i = 0; i < Le16(bytes, 4); ++i) {
            // The directory entries are 16 bytes each and follow the 6-byte header, so entry 2
            // starts at 38.
            const size_t at = 6 + 16 * i;
            const unsigned size = static_cast<unsigned char>(bytes[at]);
            const unsigned offset = Le32(bytes, at + 12);
            // Keeps the depth read at offset + 14 inside the file even if the directory points
            // past its end.
            ASSERT_LT(offset + 16, bytes.size());
            // The depth comes from the image's own bitmap header, not from the bit count in the
            // directory entry, so it describes the stored pixels.
            entries.insert({size, Le16(bytes, offset + 14)});
        }
        const std::set<std::pair<unsigned, unsigned>> wanted = {{48, 8},  {48, 32}, {32, 8},
                                                                {32, 32}, {16, 8},  {16, 32}};
        EXPECT_EQ(entries, wanted) << file;
        for (int size : {16, 32, 48}) {
            HICON icon = static_cast<HICON>(LoadImage(nullptr, platform::WidePath(Res(file).string()).c_str(),
                                                      IMAGE_ICON, size, size, LR_LOADFROMFILE));
            ASSERT_NE(icon, nullptr) << file << " " << size;
            // GetIconInfo hands out new copies of the colour and mask bitmaps. They belong to the
            // caller and have to be deleted apart from the icon.
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bm{};
            GetObject(info.hbmColor, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, size) << file;
            EXPECT_EQ(bm.bmHeight, size) << file;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

// The pixel bounds of the button match its dialog units at 6/4 across and 13/8 down: 131 gives
// 196, 179 gives 291, and 56 x 14 gives 84 x 23, so the area ends at 280 and 314. Every fourth
// pixel is sampled.
TEST_F(EditorDataTest, TheAboutPictureFillsTheAboutBox)
{
    HBITMAP bitmap = LoadBmp(Res("about.bmp"));
    ASSERT_NE(bitmap, nullptr);
    const Pixels p = Read(bitmap);
    DeleteObject(bitmap);
    EXPECT_EQ(p.width, 479);
    EXPECT_EQ(p.height, 322);
    // The OK button (131, 179 dialog units, 56 x 14) sits on the box's own colour.
    for (int y = 291; y < 314; y += 4)
        for (int x = 196; x < 280; x += 4)
            EXPECT_EQ(p.Get(x, y), RGB(255, 242, 204)) << x << "," << y;
}

TEST_F(EditorDataTest, TheSplashPictureLeavesAPlainPlaceForTheProgressLine)
{
    const auto path = build / "bin" / "-quiltra" / "bin" / "ziro.jpg";
    ASSERT_TRUE(std::filesystem::exists(path)) << "copied into the runnable tree";
    CBitmap picture;
    // This two-argument loader reports success as 0, unlike LoadImage, which returns a handle.
    ASSERT_EQ(LoadImageW(platform::WidePath(path.string()).c_str(), &picture), 0);
    const Pixels p = Read(reinterpret_cast<HBITMAP>(picture.GetSafeHandle()));
    // Text from (195, 290), 175 wide and 12 high; the bar to (370, 309).
    ASSERT_GE(p.width, 195 + 175 + 10);
    // Together with the width check this keeps the loops below, which go up to (372, 311), inside
    // the picture.
    ASSERT_GE(p.height, 309 + 10);
    // The area is the text and the bar with two pixels added on each side: 195 - 2 = 193 and 370 +
    // 2 = 372 across, 288 to 311 down.
    for (int y = 288; y <= 311; ++y) {
        for (int x = 193; x <= 372; ++x) {
            const COLORREF v = p.Get(x, y);
            // Weighted brightness on a scale of 0 to 255. RGB(255, 242, 204) comes to about 242
            // and passes, while a grey of 192 stays at 192 and fails.
            EXPECT_GT(0.299 * GetRValue(v) + 0.587 * GetGValue(v) + 0.114 * GetBValue(v), 200.0)
                << "black text must read at " << x << "," << y;
        }
    }
}

TEST_F(EditorDataTest, TheTipsFileHoldsPlainOneLineTips)
{
    const auto path = build / "bin" / "help" / "tips.txt";
    ASSERT_TRUE(std::filesystem::exists(path)) << "copied into the runnable tree";
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int tips = 0;
    while (std::getline(in, line)) {
        // The stream is binary, so a CR LF ending leaves the CR on the line. It would fail both
        // the printable check and the check of the last character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Runs before the skip below, so comment lines have to be plain text too.
        for (unsigned char ch : line)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "plain 8-bit text: " << line;
        // The test for an empty line comes first because line[0] and the later line.back() need at
        // least one character.
        if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '\t')
            continue;
        ++tips;
        EXPECT_LT(line.size(), 999u) << "one read holds the whole tip";
        EXPECT_EQ(line.find("  "), std::string::npos) << line;
        EXPECT_TRUE(line.back() == '.' || line.back() == '!') << "a whole sentence: " << line;
    }
    // Without a minimum, a file with no tips at all would pass, since the checks in the loop would
    // never run.
    EXPECT_GE(tips, 20);
}

class HelpFileTest : public EditorDataTest
{
protected:
    void SetUp() override
    {
        EditorDataTest::SetUp();
        m_chm = platform::WidePath((build / "bin" / "help" / "Quiltra Help.chm").string());
        // Skipping in SetUp keeps the test body from running, so a machine without the help
        // compiler reports a skip and not a failure.
        if (!std::filesystem::exists(build / "bin" / "help" / "Quiltra Help.chm"))
            GTEST_SKIP() << "no compiled help file: chmcmd (fp-utils) was missing when the program was built";
    }
    void TearDown() override
    {
        // Closes the help windows so that the next test opens its own, and pumps the messages so
        // that the closing is finished before it starts.
        HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        PumpUntilIdle();
    }
    static std::vector<std::wstring> Lines(HWND help, int id)
    {
        HWND list = GetDlgItem(help, id);
        std::vector<std::wstring> lines;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT also writes the terminating null, which LB_GETTEXTLEN doesn't count,
            // hence the extra character. The resize to the returned length cuts it off again.
            std::wstring text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            text.resize(
                static_cast<size_t>(SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            // Leading spaces go, so entries compare by their text alone. A line of nothing but
            // spaces becomes empty, because the search then returns npos and everything is erased.
            text.erase(0, text.find_first_not_of(L' '));
            lines.push_back(text);
        }
        return lines;
    }
    // Takes what follows the last "::/", so an address ending in "::/welcome.htm" gives
    // "welcome.htm". An address without the separator gives an empty string.
    static std::wstring Page(const std::wstring& url)
    {
        const size_t at = url.rfind(L"::/");
        return at == std::wstring::npos ? std::wstring() : url.substr(at + 3);
    }

    std::wstring m_chm;
};

TEST_F(HelpFileTest, TheContentsListEveryTopicAndOpenIt)
{
    HWND help = HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_TOC, 0);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Page(Url(help)), L"welcome.htm") << "the help opens on its first page";
    const std::vector<std::wstring> titles = {
        L"Welcome to Quiltra", L"Starting Quiltra",     L"Choosing a template",
        L"Typing expressions", L"The output views",     L"Printing a puzzle",
        L"Puzzle files",       L"Expression libraries", L"Keyboard shortcuts"};
    // Fatal on a mismatch, because the loop uses one index for both the list row and the expected
    // title.
    ASSERT_EQ(Lines(help, IDC_HELP_CONTENTS), titles);
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        Choose(help, IDC_HELP_CONTENTS, i);
        // The page shown carries the title its entry names.
        EXPECT_NE(Source(help).find(L"<h1>" + titles[static_cast<size_t>(i)] + L"</h1>"), std::wstring::npos)
            << Url(help);
    }
}

TEST_F(HelpFileTest, EveryIndexKeywordOpensAPageThatTalksAboutIt)
{
    HWND help = HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_INDEX, 0);
    ASSERT_NE(help, nullptr);
    const std::vector<std::wstring> keywords = Lines(help, IDC_HELP_INDEX);
    ASSERT_GE(keywords.size(), 40u);
    for (int i = 0; i < static_cast<int>(keywords.size()); ++i) {
        Choose(help, IDC_HELP_INDEX, i);
        std::wstring page = Source(help);
        std::wstring lower;
        for (wchar_t ch : page)
            lower += static_cast<wchar_t>(std::towlower(ch));
        // The keyword's first word is on its page.
        std::wstring word = keywords[static_cast<size_t>(i)];
        // Reduces a keyword to one lower-case word: "..Templates, choosing" loses its dots, is cut
        // at the comma and ends as "template". A keyword needs something besides dots, since
        // substr throws when the search finds nothing.
        word = word.substr(word.find_first_not_of(L'.'));
        word = word.substr(0, word.find_first_of(L" ,"));
        for (wchar_t& ch : word)
            ch = static_cast<wchar_t>(std::towlower(ch));
        // Words of four letters or fewer keep their s. Dropping it elsewhere still lets the plural
        // match, because the search below is for a substring.
        if (word.size() > 4 && word.back() == L's')
            word.pop_back(); // "templates" is on a page that says "template"
        EXPECT_NE(lower.find(word), std::wstring::npos)
            << keywords[static_cast<size_t>(i)] << " on " << Url(help);
    }
}

TEST_F(HelpFileTest, SearchFindsThePagesOfAWord)
{
    HWND help = HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_SEARCH, 0);
    ASSERT_NE(help, nullptr);
    struct Case
    {
        const wchar_t* query;
        // Titles that have to be among the results. Further hits and their order are left open.
        std::vector<std::wstring> mustFind;
    };
    const Case cases[] = {
        {L"landscape", {L"Printing a puzzle"}},
        {L"qjsw", {L"Puzzle files"}},
        {L"palettes", {L"Typing expressions"}},
        {L"expression scale", {L"The output views", L"Printing a puzzle"}},
        {L"library manager", {L"Expression libraries"}},
    };
    for (const Case& c : cases) {
        SetWindowText(GetDlgItem(help, IDC_HELP_QUERY), c.query);
        // Sends the command a click on the find button would send. The query has to be in its box
        // before this, and the results are read only after the pump.
        SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_FIND, BN_CLICKED), 0);
        PumpUntilIdle();
        const std::vector<std::wstring> found = Lines(help, IDC_HELP_RESULTS);
        for (const std::wstring& title : c.mustFind)
            EXPECT_NE(std::find(found.begin(), found.end(), title), found.end())
                << std::wstring(c.query) << " -> " << title;
    }
    // The list still holds the hits of the last query here, so this also checks that a search
    // without a match clears them.
    SetWindowText(GetDlgItem(help, IDC_HELP_QUERY), L"nothingofthatsort");
    SendMessage(help, WM_COMMAND, MAKEWPARAM(IDC_HELP_FIND, BN_CLICKED), 0);
    PumpUntilIdle();
    EXPECT_TRUE(Lines(help, IDC_HELP_RESULTS).empty());
}

TEST_F(EditorDataTest, TheRunnableTreeCarriesADesktopEntryForBothFileTypes)
{
    const auto share = build / "share";
    const std::string entry = ReadBytes(share / "applications" / "quiltra.desktop");
    ASSERT_FALSE(entry.empty());
    // The line break at the end of these search strings makes the value match to its end:
    // "Name=Quiltra" followed by more text would not pass.
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("Name=Quiltra\n"), std::string::npos);
    // The entry must name the program by the same spelling of the build path as the environment
    // variable, in quotes so that a path with spaces stays one argument. %f stands for a single
    // file to open.
    const std::string program = (build / "bin" / "quiltra").string();
    EXPECT_NE(entry.find("Exec=\"" + program + "\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=quiltra\n"), std::string::npos);
    for (int size : {16, 32, 48, 64, 128}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::string icon = ReadBytes(share / "icons" / "hicolor" / folder / "apps" / "quiltra.png");
        // A PNG starts with an 8-byte signature, then the length and name of the first chunk, then
        // width and height, 24 bytes in all. This makes the reads at 16 to 19 valid.
        ASSERT_GT(icon.size(), 24u) << folder;
        EXPECT_EQ(icon.substr(0, 4), "\x89PNG");
        // The width in the header (big-endian at 16).
        const unsigned width =
            (static_cast<unsigned char>(icon[16]) << 24) | (static_cast<unsigned char>(icon[17]) << 16) |
            (static_cast<unsigned char>(icon[18]) << 8) | static_cast<unsigned char>(icon[19]);
        EXPECT_EQ(width, static_cast<unsigned>(size)) << folder;
        // The icon for the documents is named after their type, with the slash turned into a
        // hyphen, and is needed at each of the sizes.
        EXPECT_TRUE(std::filesystem::exists(share / "icons" / "hicolor" / folder / "mimetypes" /
                                            "application-x-quiltra-quiltradocument.png"));
    }
    // The type the entry names is the one shell open makes for the document template, with both patterns.
    EXPECT_NE(entry.find("MimeType=application/x-quiltra-quiltradocument;\n"), std::string::npos);
    const std::string types = ReadBytes(share / "mime" / "packages" / "quiltra.xml");
    EXPECT_NE(types.find("<mime-type type=\"application/x-quiltra-quiltradocument\">"), std::string::npos);
    EXPECT_NE(types.find("<glob pattern=\"*.zare\"/>"), std::string::npos);
    EXPECT_NE(types.find("<glob pattern=\"*.qjsw\"/>"), std::string::npos);
}

} // namespace
