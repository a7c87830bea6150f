// Text: fonts by LOGFONT height, metrics, output with colours, background and alignment, formatted
// text in rectangles (sizes, word breaks, ellipses, prefixes, tabs).

#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// Follows text from the choice of a font to the pixels: heights and faces, extents, plain output,
// DrawText layout, tabs, and turned or scaled text. MakeFont builds the font, and TextCanvas keeps
// one selected for as long as the canvas lives; Extent measures with it and Ink finds the box of
// dark pixels. Expected sizes are mostly worked out from Extent and the text metrics instead of
// fixed numbers, so they hold for whichever font file is used. Pixel checks on glyphs use
// thresholds, because smoothed edges blend with the background. A font has to leave its DC before
// it is deleted.
HFONT MakeFont(int height, const wchar_t* face = L"Arial", int weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // Copies at most one character less than the field holds. The structure was zeroed, so the
    // name stays terminated however long it is.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// A canvas with a font selected.
struct TextCanvas : GdiCanvas
{
    // The base class is built first, so its dc already exists when the font is selected here.
    TextCanvas(int w, int h, int height = -13, const wchar_t* face = L"Arial") : GdiCanvas(w, h)
    {
        font = MakeFont(height, face);
        old = SelectObject(dc, font);
    }
    // Runs before the destructor of GdiCanvas, so the DC is still there to take its old font back,
    // and only then is the font deleted.
    ~TextCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(font);
    }
    // Measures with the font selected at the time of the call, in logical units, and draws
    // nothing.
    SIZE Extent(const wchar_t* text)
    {
        SIZE size{};
        GetTextExtentPoint32(dc, text, static_cast<int>(std::wcslen(text)), &size);
        return size;
    }
    // Columns and rows that hold dark pixels.
    RECT Ink() const
    {
        // Starts inside out, so the first dark pixel sets all four sides. Without any ink it comes
        // back unchanged, with right and bottom at -1.
        RECT box{Width(), Height(), -1, -1};
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (GetGValue(At(x, y)) < 128) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    // One past the last dark column, so the box has exclusive edges like any other
                    // RECT.
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    HFONT font;
    HGDIOBJ old;
};

} // namespace

TEST(GdiText, NegativeHeightIsTheCharacterHeightAndPositiveTheCellHeight)
{
    // With 20 as the example, height -20 gives an em of exactly 20 in a cell of at least 22, while
    // height 20 gives a cell of 19 to 21 and an em below 20.
    for (int size : {8, 11, 13, 16, 20, 32, 48}) {
        TextCanvas byCharacter(10, 10, -size);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(byCharacter.dc, &tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, size) << "character height " << size;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_GT(tm.tmInternalLeading, 0) << size;
        EXPECT_GE(tm.tmHeight, size + size / 10) << "the cell is taller than the em";

        TextCanvas byCell(10, 10, size);
        ASSERT_TRUE(GetTextMetrics(byCell.dc, &tm));
        // The cell height is reached by scaling the font, so rounding may leave it one pixel off.
        EXPECT_NEAR(tm.tmHeight, size, 1) << "cell height " << size;
        EXPECT_LT(tm.tmHeight - tm.tmInternalLeading, size) << size;
    }
}

TEST(GdiText, FacesMapToMetricCompatibleFamilies)
{
    TextCanvas mono(10, 10, -16, L"Courier New");
    TEXTMETRIC tm{};
    GetTextMetrics(mono.dc, &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch (the bit set means variable)";
    // In a fixed-pitch font the narrowest and the widest letters advance equally; the Arial check
    // below expects the opposite.
    EXPECT_EQ(mono.Extent(L"iiii").cx, mono.Extent(L"WWWW").cx);
    TextCanvas sans(10, 10, -16, L"Arial");
    GetTextMetrics(sans.dc, &tm);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_LT(sans.Extent(L"iiii").cx, sans.Extent(L"WWWW").cx);
    // Metric compatibility: Arial's "W" advance at 100 pixels is about 94 pixels.
    TextCanvas large(10, 10, -100, L"Arial");
    EXPECT_NEAR(large.Extent(L"W").cx, 94, 2);
    TextCanvas bold(10, 10, -16, L"Tahoma");
    wchar_t face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFace(bold.dc, LF_FACESIZE, face), 0);
    EXPECT_STREQ(face, L"Tahoma");
}

TEST(GdiText, TextOutUsesTextColourAndOpaqueBackground)
{
    TextCanvas canvas(60, 20);
    SetTextColor(canvas.dc, kRed);
    SetBkColor(canvas.dc, kBlue);
    // The extent is the size of the cell that opaque mode fills: from x = 5 the last filled column
    // is 5 + cx - 1, and 5 + cx is already outside.
    const SIZE size = canvas.Extent(L"Hi");
    ASSERT_TRUE(TextOut(canvas.dc, 5, 2, L"Hi", 2));
    EXPECT_EQ(canvas.At(5, 2), kBlue) << "the cell is filled in opaque mode";
    EXPECT_EQ(canvas.At(5 + size.cx - 1, 2 + size.cy - 1), kBlue);
    EXPECT_EQ(canvas.At(5 + size.cx, 2), kWhite) << "and nothing beyond it";
    EXPECT_EQ(canvas.At(4, 2), kWhite);
    // Glyph edges mix red with the blue behind them, so mostly red pixels count as well as pure
    // ones.
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            red += GetRValue(canvas.At(x, y)) > 160 && GetBValue(canvas.At(x, y)) < 96;
    EXPECT_GT(red, 5) << "glyphs in the text colour";

    canvas.Fill(kWhite);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 5, 2, L"Hi", 2);
    // Only the glyphs are painted in transparent mode, so no pixel takes the background colour
    // even though it is still set.
    EXPECT_EQ(canvas.Count(kBlue), 0);
}

TEST(GdiText, AlignmentMovesTheReferencePoint)
{
    // Four canvases with the same font and the same reference point (50, 10), so any difference in
    // the ink comes from the alignment alone.
    TextCanvas left(100, 40), right(100, 40), centre(100, 40), baseline(100, 40);
    TEXTMETRIC tm{};
    GetTextMetrics(left.dc, &tm);
    TextOut(left.dc, 50, 10, L"Text", 4);
    SetTextAlign(right.dc, TA_RIGHT);
    TextOut(right.dc, 50, 10, L"Text", 4);
    SetTextAlign(centre.dc, TA_CENTER);
    TextOut(centre.dc, 50, 10, L"Text", 4);
    SetTextAlign(baseline.dc, TA_BASELINE);
    TextOut(baseline.dc, 50, 10, L"Text", 4);
    const RECT l = left.Ink(), r = right.Ink(), c = centre.Ink(), b = baseline.Ink();
    EXPECT_GE(l.left, 50);
    EXPECT_LE(r.right, 50);
    EXPECT_LT(c.left, 50);
    EXPECT_GT(c.right, 50);
    // By default y = 10 is the top of the cell. With TA_BASELINE it is the baseline, so the same
    // glyphs move up by exactly the ascent.
    EXPECT_EQ(b.top, l.top - tm.tmAscent) << "baseline alignment raises the text by the ascent";
    EXPECT_EQ(GetTextAlign(right.dc), UINT(TA_RIGHT));
}

TEST(GdiText, UpdateCurrentPositionAdvancesByTheExtent)
{
    TextCanvas canvas(100, 20);
    // From here on TextOut ignores the coordinates it is given, writes at the current position and
    // moves that position on.
    SetTextAlign(canvas.dc, TA_UPDATECP);
    MoveToEx(canvas.dc, 10, 0, nullptr);
    TextOut(canvas.dc, 0, 0, L"abc", 3);
    POINT p{};
    GetCurrentPositionEx(canvas.dc, &p);
    // The text started at 10, set by MoveToEx, and not at the 0 passed to TextOut.
    EXPECT_EQ(p.x, 10 + canvas.Extent(L"abc").cx);
}

TEST(GdiText, ExtTextOutOpaqueRectangleAndClipping)
{
    TextCanvas canvas(60, 20);
    SetBkColor(canvas.dc, kGreen);
    SetBkMode(canvas.dc, TRANSPARENT);
    RECT r{2, 2, 12, 18};
    // Six wide letters need far more than the 10 pixels of the rectangle, so without clipping they
    // would run into the columns checked below.
    ExtTextOut(canvas.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &r, L"WWWWWW", 6, nullptr);
    EXPECT_EQ(canvas.At(2, 17), kGreen) << "the rectangle is filled whatever the background mode";
    EXPECT_EQ(canvas.At(11, 2), kGreen);
    for (int y = 0; y < 20; ++y)
        for (int x = 12; x < 60; ++x)
            ASSERT_EQ(canvas.At(x, y), kWhite) << "clipped at " << x << "," << y;
    // Character advances given by the caller.
    TextCanvas spaced(100, 20);
    const INT dx[3] = {30, 30, 30};
    // The array replaces the font's own advances. The letters start at 0, 30 and 60, so the ink
    // from the first to the third spans at least 60 pixels.
    ExtTextOut(spaced.dc, 0, 0, 0, nullptr, L"lll", 3, dx);
    const RECT ink = spaced.Ink();
    EXPECT_GE(ink.right - ink.left, 60);
}

TEST(GdiText, DrawTextCalcRectMeasuresWithoutDrawing)
{
    TextCanvas canvas(200, 100);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    const SIZE one = canvas.Extent(L"Hello world");
    // An empty rectangle away from the origin: measuring moves only right and bottom, and the
    // width has to be taken from left.
    RECT r{10, 10, 10, 10};
    EXPECT_EQ(DrawText(canvas.dc, L"Hello world", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(r.right - r.left, one.cx);
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
    EXPECT_EQ(canvas.Count(kWhite), 200 * 100);

    r = RECT{0, 0, 0, 0};
    // A lone line feed and a carriage return with a line feed each count as one break, which makes
    // three lines. The width is that of the widest.
    DrawText(canvas.dc, L"one\ntwo three\r\nfour", -1, &r, DT_CALCRECT);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(r.right, canvas.Extent(L"two three").cx);

    // Prefix characters take no room.
    r = RECT{0, 0, 0, 0};
    DrawText(canvas.dc, L"&Open", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    // The ampersand marks the next letter and has no width of its own, while DT_NOPREFIX measures
    // it as an ordinary character.
    EXPECT_EQ(r.right, canvas.Extent(L"Open").cx);
    r = RECT{0, 0, 0, 0};
    DrawText(canvas.dc, L"&Open", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, canvas.Extent(L"&Open").cx);
}

TEST(GdiText, WordBreakWrapsAtSpacesWithinTheWidth)
{
    TextCanvas canvas(200, 200);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    // Wide enough for either pair of words, with two pixels to spare, so the only fitting layout
    // is two words on each line.
    const int width = std::max(canvas.Extent(L"alpha beta").cx, canvas.Extent(L"gamma delta").cx) + 2;
    RECT r{0, 0, width, 0};
    const int height = DrawText(canvas.dc, L"alpha beta gamma delta", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 2 * tm.tmHeight);
    EXPECT_LE(r.right, width);
    // The measured width shrinks to the longest line and does not stay at the width that was
    // offered.
    EXPECT_EQ(r.right, std::max(canvas.Extent(L"alpha beta").cx, canvas.Extent(L"gamma delta").cx));
    // A word wider than the line stays whole on a line of its own.
    r = RECT{0, 0, 10, 0};
    // Neither word fits in 10 pixels, and each still gets exactly one line.
    EXPECT_EQ(DrawText(canvas.dc, L"unbreakable word", -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    // Drawn: the second line sits one line height below the first.
    RECT box{0, 0, width, 100};
    DrawText(canvas.dc, L"alpha beta gamma delta", -1, &box, DT_WORDBREAK);
    const RECT ink = canvas.Ink();
    EXPECT_GT(ink.bottom, tm.tmHeight);
    // The bottom of the ink is exclusive, so it may reach but not pass the end of the second line.
    EXPECT_LE(ink.bottom, 2 * tm.tmHeight);
    EXPECT_LE(ink.right, width);
}

TEST(GdiText, AnEditControlsWordBreakBreaksAWordLongerThanTheLine)
{
    TextCanvas canvas(200, 200);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    const wchar_t* word = L"unbreakable";
    const int whole = canvas.Extent(word).cx;
    // Room for five letters and one pixel more, so the first line has to break inside the word.
    const int width = canvas.Extent(L"unbre").cx + 1;
    ASSERT_LT(width, whole);
    // As in a multi-line edit: broken between characters, never wider than given.
    RECT r{0, 0, width, 0};
    const int height = DrawText(canvas.dc, word, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_GE(height, 2 * tm.tmHeight);
    EXPECT_EQ(r.bottom, height);
    EXPECT_LE(r.right, width);
    EXPECT_GE(r.right, canvas.Extent(L"unbre").cx) << "the first line holds as much as fits";
    // Words that fit still break at spaces first.
    r = RECT{0, 0, width, 0};
    // The short word keeps the first line to itself, and the long one starts on the next and
    // breaks as before, hence one line more than the height measured above.
    EXPECT_EQ(DrawText(canvas.dc, L"a unbreakable", -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL),
              height + tm.tmHeight);
    // Without DT_EDITCONTROL the word stays whole, wider than the line.
    r = RECT{0, 0, width, 0};
    // The same width without the flag gives one line, and the rectangle grows beyond the width it
    // was given.
    EXPECT_EQ(DrawText(canvas.dc, word, -1, &r, DT_CALCRECT | DT_WORDBREAK), tm.tmHeight);
    EXPECT_EQ(r.right, whole);
    // Drawn, nothing passes the right edge even unclipped.
    RECT box{0, 0, width, 100};
    DrawText(canvas.dc, word, -1, &box, DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP);
    const RECT ink = canvas.Ink();
    EXPECT_LE(ink.right, width);
    // Ink below two line heights means that the word ran on to a third line.
    EXPECT_GT(ink.bottom, 2 * tm.tmHeight);
}

TEST(GdiText, EmptyTextMeasuresNoLinesUnlessSingleLine)
{
    TextCanvas canvas(100, 100);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    RECT r{10, 20, 90, 80};
    // With no lines to measure, right falls back to left and bottom to top, whatever size the
    // rectangle had before.
    DrawText(canvas.dc, L"", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 20) << "an empty rectangle";
    EXPECT_EQ(r.right, 10);
    r = RECT{10, 20, 90, 80};
    // A length of 0 makes the text empty although the string itself is not.
    DrawText(canvas.dc, L"text", 0, &r, DT_CALCRECT);
    EXPECT_EQ(r.bottom, 20);
    // A single line is one line high, empty or not.
    r = RECT{10, 20, 90, 80};
    DrawText(canvas.dc, L"", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.bottom, 20 + tm.tmHeight);
    EXPECT_EQ(canvas.Count(kWhite), 100 * 100);
}

TEST(GdiText, EndAndPathEllipsesShortenTextToFit)
{
    TextCanvas canvas(300, 40);
    const int width = canvas.Extent(L"A rather long").cx;
    // A writable array with room to spare, because DT_MODIFYSTRING writes the shortened text back
    // into it.
    wchar_t text[64] = L"A rather long caption that does not fit";
    RECT r{0, 0, width, 20};
    DrawText(canvas.dc, text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    const std::wstring shortened = text;
    // Guards the substr call below, which needs at least three characters.
    ASSERT_GE(shortened.size(), 3u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), L"...");
    // Found at position 0, so what is left before the dots is an unchanged beginning of the
    // caption.
    EXPECT_EQ(std::wstring(L"A rather long caption").find(shortened.substr(0, shortened.size() - 3)), 0u);
    EXPECT_LE(canvas.Extent(text).cx, width);
    EXPECT_LE(canvas.Ink().right, width);

    wchar_t path[64] = L"C:\\Documents\\Puzzles\\Fractions\\lesson.zev";
    // The width is that of a shortened form which keeps the drive and the file name, so dots are
    // needed in the middle of the path.
    const int pathWidth = canvas.Extent(L"C:\\Doc...\\lesson.zev").cx;
    r = RECT{0, 0, pathWidth, 20};
    // With DT_CALCRECT nothing is drawn, yet the string is still rewritten.
    DrawText(canvas.dc, path, -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    const std::wstring p = path;
    EXPECT_NE(p.find(L"..."), std::wstring::npos);
    // The backslash and lesson.zev are 11 characters together.
    EXPECT_EQ(p.substr(p.size() - 11), L"\\lesson.zev") << "the file name is kept";
    EXPECT_EQ(p.substr(0, 3), L"C:\\");
}

TEST(GdiText, AlignmentInTheRectangleAndReturnValues)
{
    TextCanvas canvas(100, 60);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    RECT r{0, 0, 100, 60};
    EXPECT_EQ(DrawText(canvas.dc, L"X", 1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER),
              (60 - tm.tmHeight) / 2 + tm.tmHeight);
    RECT ink = canvas.Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2);
    // The cell is centred, not the ink. The letter has no descender and sits off the middle of its
    // cell, so the tolerance is wider than for x.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 4);
    canvas.Fill(kWhite);
    EXPECT_EQ(DrawText(canvas.dc, L"X", 1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM), 60);
    ink = canvas.Ink();
    EXPECT_GE(ink.right, 97);
    // The letter stands on the baseline, which lies the descent above the bottom of the rectangle.
    EXPECT_GE(ink.bottom, 60 - tm.tmDescent - 2);
}

TEST(GdiText, PrefixUnderlinesTheMarkedCharacter)
{
    TextCanvas canvas(100, 30);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    SetBkMode(canvas.dc, TRANSPARENT);
    RECT r{0, 0, 100, 30};
    DrawText(canvas.dc, L"F&ile", -1, &r, DT_SINGLELINE);
    // The text starts at y = 0, so tmAscent is the baseline and the underline is drawn one row
    // below it.
    const int underlineY = tm.tmAscent + 1;
    // The extents of the text before and up to the marked letter bound its cell, and the underline
    // has to fill that cell from side to side.
    const int start = canvas.Extent(L"F").cx;
    const int end = canvas.Extent(L"Fi").cx;
    for (int x = start; x < end; ++x)
        EXPECT_EQ(canvas.At(x, underlineY), kBlack) << x;
    EXPECT_EQ(canvas.At(end + 1, underlineY), kWhite) << "only the marked character";
    // Hidden prefixes and "&&" draw no underline.
    canvas.Fill(kWhite);
    DrawText(canvas.dc, L"F&ile", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(canvas.At(start, underlineY), kWhite);
    canvas.Fill(kWhite);
    RECT calc{0, 0, 0, 0};
    DrawText(canvas.dc, L"A&&B", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    // A doubled ampersand stands for one printed character, so the pair is as wide as a single
    // one.
    EXPECT_EQ(calc.right, canvas.Extent(L"A&B").cx);
}

TEST(GdiText, TabsExpandToEightAverageCharacters)
{
    TextCanvas canvas(300, 30);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    RECT r{0, 0, 0, 0};
    DrawText(canvas.dc, L"a\tb", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // The tab moves on to a stop at 8 average widths and does not add that much, so the width of
    // the first letter drops out of the sum.
    EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + canvas.Extent(L"b").cx);
    const DWORD extent = GetTabbedTextExtent(canvas.dc, L"a\tb", 3, 0, nullptr);
    // One DWORD carries both sizes, the width in the low word and the height in the high word.
    // Passing no stops gives the same default of 8 average widths.
    EXPECT_EQ(LOWORD(extent), 8 * tm.tmAveCharWidth + canvas.Extent(L"b").cx);
    EXPECT_EQ(HIWORD(extent), tm.tmHeight);
    const INT stops[1] = {40};
    // A single stop value repeats at its multiples: the first tab goes to 40 and the second to 80,
    // where the last letter begins.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc, L"a\tb\tc", 5, 1, stops)), 80 + canvas.Extent(L"c").cx);
    const LONG drawn = TabbedTextOut(canvas.dc, 0, 0, L"a\tb", 3, 1, stops, 0);
    // TabbedTextOut returns the same kind of packed extent, 40 for the tab stop plus the last
    // letter.
    EXPECT_EQ(LOWORD(drawn), 40 + canvas.Extent(L"b").cx);
    EXPECT_GE(canvas.Ink().right, 40);
}

TEST(GdiText, EscapementTurnsTheText)
{
    GdiCanvas canvas(60, 120);
    LOGFONT lf{};
    lf.lfHeight = -16;
    // Given in tenths of a degree, counted anticlockwise, so 900 is a quarter turn.
    lf.lfEscapement = 900; // reads upwards
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    // Starts near the bottom edge, since the text runs upwards and needs the height above this
    // point.
    TextOut(canvas.dc, 10, 110, L"Turned text", 11);
    int top = 120, bottom = -1, left = 60, right = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 60; ++x)
            if (GetGValue(canvas.At(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(bottom - top, 3 * (right - left)) << "taller than wide";
    EXPECT_LE(bottom, 110);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

TEST(GdiText, BottomUpBitmapsShowTextUpright)
{
    // The same drawing goes to two memory layouts, and At uses picture coordinates in both, so
    // text drawn upside down in one of them would show as a difference.
    GdiCanvas topDown(60, 20, kWhite, true);
    GdiCanvas bottomUp(60, 20, kWhite, false);
    for (HDC dc : {topDown.dc, bottomUp.dc}) {
        HFONT font = MakeFont(-14);
        HGDIOBJ old = SelectObject(dc, font);
        TextOut(dc, 2, 2, L"Tg", 2);
        MoveToEx(dc, 0, 19, nullptr);
        // LineTo leaves out its end point, so a target of 60 covers columns 0 to 59 and no more.
        LineTo(dc, 60, 19);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    int ink = 0, differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool a = GetGValue(topDown.At(x, y)) < 128, b = GetGValue(bottomUp.At(x, y)) < 128;
            ink += a;
            differ += a != b;
        }
    // The line alone gives 60 dark pixels, so anything above that has to come from the glyphs.
    EXPECT_GT(ink, 60);
    // The glyphs may differ in at most a tenth of the ink.
    EXPECT_LE(differ * 10, ink);
    EXPECT_EQ(bottomUp.At(5, 19), kBlack) << "row 19 is the bottom row, the first in memory";
}

TEST(GdiText, WeightAndItalicReachTheFont)
{
    GdiCanvas canvas(10, 10);
    struct Case
    {
        int weight;
        BYTE italic;
    };
    SIZE normalSize{};
    HFONT normal = MakeFont(-20, L"Arial", FW_NORMAL);
    HGDIOBJ old = SelectObject(canvas.dc, normal);
    GetTextExtentPoint32(canvas.dc, L"Weight", 6, &normalSize);
    HFONT bold = MakeFont(-20, L"Arial", FW_BOLD);
    // Replaces the normal font. The handle in old still names the DC's first font, and that one
    // has to go back before all three fonts are deleted.
    SelectObject(canvas.dc, bold);
    SIZE boldSize{};
    GetTextExtentPoint32(canvas.dc, L"Weight", 6, &boldSize);
    EXPECT_GT(boldSize.cx, normalSize.cx) << "bold glyphs are wider";
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    // The metrics describe the selected font, so they show that the weight asked for got through
    // and did not bring italics with it.
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 0);
    LOGFONT lf{};
    lf.lfHeight = -20;
    lf.lfItalic = TRUE;
    lf.lfUnderline = TRUE;
    std::wcscpy(lf.lfFaceName, L"Times New Roman");
    HFONT italic = CreateFontIndirect(&lf);
    // The italic font must be selected before the metrics are read again, or they would still
    // describe the bold one.
    SelectObject(canvas.dc, italic);
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_NE(tm.tmItalic, 0);
    EXPECT_NE(tm.tmUnderlined, 0);
    SelectObject(canvas.dc, old);
    for (HFONT f : {normal, bold, italic})
        DeleteObject(f);
}

TEST(GdiText, ExtTextOutWithoutTextFillsTheRectangle)
{
    // The framework's solid fill: background colour and an opaque, empty text output.
    GdiCanvas canvas(6, 4);
    SetBkColor(canvas.dc, kBlue);
    RECT r{1, 1, 5, 3};
    // With ETO_OPAQUE the rectangle is painted even when there is no string, so a null text with a
    // count of 0 is a valid call. It covers (5 - 1) * (3 - 1) = 8 pixels.
    EXPECT_TRUE(ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(canvas.Count(kBlue), 8);
    EXPECT_EQ(canvas.At(4, 2), kBlue);
    EXPECT_EQ(canvas.At(5, 2), kWhite);
}

TEST(GdiText, MetricModeTextStaysUprightBelowItsReferencePoint)
{
    GdiCanvas canvas(200, 100);
    // A unit is a tenth of a millimetre and y grows upwards, so glyphs could come out upside down
    // if the axis were applied to them as well as to their position.
    SetMapMode(canvas.dc, MM_LOMETRIC);
    LOGFONT lf{};
    lf.lfHeight = -100; // 10 mm: about 38 pixels
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    // 100 units are 100 * 96 / 254, about 38 pixels. The metrics must be converted back to units,
    // and the tolerance covers that rounding.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 100, 3) << "metrics in logical units";
    SetBkMode(canvas.dc, TRANSPARENT);
    // 50 * 96 / 254 is 18.9, rounded to 19. The y is negative because the canvas lies below the
    // origin in this mode.
    TextOut(canvas.dc, 50, -50, L"Ty", 2); // device (19, 19)
    int top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetGValue(canvas.At(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(top, 19) << "the cell hangs down from the reference point";
    // The cell is taller than the 38-pixel em, and 48 leaves room for that.
    EXPECT_LE(bottom, 19 + 48);
    // "T" has its bar at the top: the first ink row is wide.
    int topRow = 0;
    // Looks one row below the first ink, where a smoothed edge no longer makes the bar look thin.
    for (int x = 0; x < 200; ++x)
        topRow += GetGValue(canvas.At(x, top + 1)) < 128;
    EXPECT_GT(topRow, 12);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}
