// System colours, their shared brushes, metrics and parameters: the classic values.

#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

// Checks what programs ask of the system at run time: colours and their shared brushes, metrics,
// parameter records and device capabilities. Most expected values form one fixed classic look,
// while the screen is only required to have a positive size. Colours and wheel settings are shared
// by the whole process, so the tests that change them must put them back, or the tests that expect
// the classic values would depend on the order of the run.
TEST(GdiSysMetrics, ClassicColoursAndTheirAliases)
{
    struct Case
    {
        int index;
        COLORREF color;
    };
    const Case cases[] = {{COLOR_BTNFACE, RGB(192, 192, 192)},       {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                          {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},  {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
                          {COLOR_3DLIGHT, RGB(223, 223, 223)},       {COLOR_WINDOW, RGB(255, 255, 255)},
                          {COLOR_WINDOWTEXT, RGB(0, 0, 0)},          {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
                          {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                          {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},   {COLOR_GRAYTEXT, RGB(128, 128, 128)},
                          {COLOR_MENU, RGB(192, 192, 192)},          {COLOR_MENUTEXT, RGB(0, 0, 0)},
                          {COLOR_MENUHILIGHT, RGB(0, 0, 128)},       {COLOR_MENUBAR, RGB(192, 192, 192)},
                          {COLOR_INFOBK, RGB(255, 255, 225)},        {COLOR_WINDOWFRAME, RGB(0, 0, 0)}};
    for (const Case& c : cases)
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
    // The 3-D names and the button names are two spellings of the same index, so a change to one
    // always shows in the other.
    EXPECT_EQ(GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(GdiSysMetrics, SystemColourBrushesAreSharedAndNeverDeleted)
{
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    // Both names must give the very same handle, not merely a brush of equal colour.
    EXPECT_EQ(GetSysColorBrush(COLOR_3DFACE), face);
    LOGBRUSH lb{};
    GetObject(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    // The call reports success but leaves the brush alive, so code that wrongly frees a shared
    // brush does no harm to its other users.
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(GetObjectType(face), DWORD(OBJ_BRUSH));
    // An index outside the colour table has no brush.
    EXPECT_EQ(GetSysColorBrush(99), nullptr);

    // A colour change reaches the shared brush.
    const INT index = COLOR_INFOBK;
    const COLORREF original = GetSysColor(index);
    const COLORREF yellow = RGB(255, 255, 0);
    // Index and colour are parallel arrays, here with one entry each.
    ASSERT_TRUE(SetSysColors(1, &index, &yellow));
    GdiCanvas canvas(2, 2);
    RECT r{0, 0, 2, 2};
    // The brush is fetched after the change, and the painted pixel shows the colour it really
    // uses, whatever its description says.
    FillRect(canvas.dc, &r, GetSysColorBrush(COLOR_INFOBK));
    EXPECT_EQ(canvas.At(1, 1), yellow);
    // Puts the classic colour back, which ClassicColoursAndTheirAliases expects for COLOR_INFOBK.
    SetSysColors(1, &index, &original);
}

TEST(GdiSysMetrics, ClassicMetrics)
{
    struct Case
    {
        int index;
        int value;
    };
    // Several entries belong together: the caption, small caption and menu heights are each one
    // pixel more than the matching fields of NONCLIENTMETRICS checked further down, 19 against 18
    // and 16 against 15. Change them in pairs.
    const Case cases[] = {
        {SM_CXBORDER, 1},     {SM_CYBORDER, 1},     {SM_CXEDGE, 2},      {SM_CYEDGE, 2},
        {SM_CXDLGFRAME, 3},   {SM_CXFIXEDFRAME, 3}, {SM_CXFRAME, 4},     {SM_CXSIZEFRAME, 4},
        {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},   {SM_CXHTHUMB, 16},   {SM_CYVTHUMB, 16},
        {SM_CYCAPTION, 19},   {SM_CYSMCAPTION, 16}, {SM_CXSIZE, 18},     {SM_CYSIZE, 18},
        {SM_CXSMSIZE, 12},    {SM_CYSMSIZE, 15},    {SM_CYMENU, 19},     {SM_CXMENUSIZE, 18},
        {SM_CXMENUCHECK, 13}, {SM_CYMENUCHECK, 13}, {SM_CXICON, 32},     {SM_CYICON, 32},
        {SM_CXSMICON, 16},    {SM_CYSMICON, 16},    {SM_CXDOUBLECLK, 4}, {SM_CMOUSEBUTTONS, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

TEST(GdiSysMetrics, NonClientMetricsWithThePlatformSizeWriteNoMoreThanThat)
{
    // The guard follows directly after the record, so a write past its end shows up as a changed
    // byte instead of damaging the stack.
    struct Guarded
    {
        NONCLIENTMETRICS metrics;
        unsigned char guard[64];
    } block;
    // Every byte gets a known value, so any byte the call writes can be told from one it left
    // alone.
    std::memset(&block, 0xAB, sizeof block);
    // The caller states here which layout it knows, the 500-byte record without the last member.
    // The call must go by this size and not by that of its own structure.
    block.metrics.cbSize = NONCLIENTMETRICS_PLATFORM_SIZE_NO_PADDING;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 500, &block.metrics, 0));
    EXPECT_EQ(block.metrics.iScrollWidth, 16);
    EXPECT_EQ(block.metrics.iCaptionHeight, 18);
    EXPECT_EQ(block.metrics.iSmCaptionHeight, 15);
    EXPECT_EQ(block.metrics.iMenuHeight, 18);
    EXPECT_EQ(block.metrics.lfMenuFont.lfHeight, -11);
    EXPECT_EQ(block.metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(block.metrics.lfMenuFont.lfFaceName, L"Tahoma");
    // The size field comes back as the caller set it, not raised to the full structure size.
    EXPECT_EQ(block.metrics.cbSize, 500u);
    int padding;
    std::memcpy(&padding, &block.metrics.iPaddedBorderWidth, sizeof padding);
    // Four bytes of the fill pattern read as one int, so the member still holds what memset put
    // there.
    EXPECT_EQ(static_cast<unsigned>(padding), 0xABABABABu)
        << "the member after the 500-byte record is untouched";
    for (unsigned char c : block.guard)
        ASSERT_EQ(c, 0xAB);

    NONCLIENTMETRICS whole{};
    whole.cbSize = sizeof whole;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof whole, &whole, 0));
    EXPECT_EQ(whole.iPaddedBorderWidth, 0);
    NONCLIENTMETRICS wrong{};
    // 12 matches neither of the two accepted layouts, so the call has to fail rather than fill in
    // part of a record.
    wrong.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 12, &wrong, 0));

    // The menu font makes a usable font.
    HFONT menu = CreateFontIndirect(&whole.lfMenuFont);
    GdiCanvas canvas(4, 4);
    HGDIOBJ old = SelectObject(canvas.dc, menu);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    // The menu font's height is -11, a character height, so the cell without its internal leading
    // must come to 11.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    SelectObject(canvas.dc, old);
    DeleteObject(menu);
}

TEST(GdiSysMetrics, WorkAreaAndWheelLines)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_GT(work.right - work.left, 0);
    // A taskbar may reduce the work area, so the screen width is only an upper limit.
    EXPECT_LE(work.right - work.left, GetSystemMetrics(SM_CXSCREEN));
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
    // Starts as TRUE, so the FALSE below shows that the call really wrote the answer.
    BOOL flat = TRUE;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETFLATMENU, 0, &flat, 0));
    EXPECT_FALSE(flat);
    EXPECT_FALSE(SystemParametersInfo(0xFFFF, 0, &flat, 0)) << "unknown parameters are refused";
}

TEST(GdiSysMetrics, TheWheelSettingsCanBeChangedForTheProcess)
{
    UINT lines = 0, chars = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0));
    EXPECT_EQ(chars, 3u);
    // The set calls take the new value itself in the second argument and no pointer, while the get
    // calls write through the pointer in the third.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, WHEEL_PAGESCROLL);
    EXPECT_EQ(WHEEL_PAGESCROLL, 0xFFFFFFFFu);
    // The notification flag must not keep the value from being stored.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLCHARS, 7, nullptr, SPIF_SENDCHANGE));
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0));
    EXPECT_EQ(chars, 7u);
    // Both settings go back to 3, which WorkAreaAndWheelLines and the start of this test expect.
    // The check at the end confirms it for the lines.
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    SystemParametersInfo(SPI_SETWHEELSCROLLCHARS, 3, nullptr, 0);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);
}

TEST(GdiSysMetrics, DeviceCapsOfAMemoryDc)
{
    // Without a reference DC the memory DC follows the screen, so its horizontal resolution is the
    // screen width even though its own bitmap is tiny.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    // RASTERCAPS is a set of bits, so only the one of interest is tested.
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT, 0);
    DeleteDC(dc);
}
