// The HTML control: what pages look like, links followed and reported, selection and copy, pages from
// text, files and resources, the error page and the bounds on huge pages.

#include <platform/dialogtesting.h>
#include <platform/gdihelpers.h>
#include <platform/htmlview.h>
#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// Puts the HTML control inside a plain host window and judges it by what it reports, what it gives
// back and what it paints. A test loads a page with SetHtml or Navigate, which pump messages until
// the page is painted, and then reads text with Get or scans the client area with Find, Count or
// InkBands. Notifications go through HostProc into the notes of the current fixture's Host, where
// the refuse flag also decides whether a navigation may go on. Tests that count notes clear them
// first, since loading a page can add some.
struct Host
{
    std::vector<std::pair<UINT, std::wstring>> notes;
    bool refuse = false;
};
// The window procedure has no fixture to work on, so it reaches the current test's Host through
// this pointer. It is set before the windows are made and cleared once they are destroyed.
Host* g_host = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_host) {
        // Any WM_NOTIFY is read as an NMHTMLVIEW, so the view must stay the only child that sends
        // one. The address is copied into the note, which may then outlive the message.
        const auto* nm = reinterpret_cast<const NMHTMLVIEW*>(lParam);
        g_host->notes.emplace_back(nm->hdr.code, nm->pszUrl);
        // A nonzero answer to HVN_BEFORENAVIGATE stops the navigation; other codes get 0 even
        // while refuse is set. The note is stored either way, so a refused attempt can still be
        // counted.
        return nm->hdr.code == HVN_BEFORENAVIGATE && g_host->refuse ? 1 : 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A window class lasts for the whole process and a second registration of the name would
        // fail, so the flag is shared by all the tests.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = HostProc;
            wc.lpszClassName = L"HtmlViewTestHost";
            wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            RegisterClass(&wc);
            registered = true;
        }
        g_host = &m_host;
        m_parent = CreateWindowEx(0, L"HtmlViewTestHost", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                  460, 380, nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu argument carries its id, here 7. The view's 400 by 300 size
        // is what the fixed mouse positions in the tests rely on.
        m_view = CreateWindowEx(0, WC_HTMLVIEW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 300,
                                m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
        ASSERT_NE(m_view, nullptr);
        // The process id keeps test runs at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("htmlview_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // Destroying the host destroys the view with it. This comes before the pointer is cleared
        // and the folder removed, so late notifications still find a Host and no page is open on a
        // deleted file.
        DestroyWindow(m_parent);
        g_host = nullptr;
        PumpUntilIdle();
        std::filesystem::remove_all(m_dir);
    }

    void SetHtml(const std::wstring& html, const std::wstring& base = std::wstring())
    {
        // An empty base is sent as null, meaning the page has no address to resolve its relative
        // links against.
        SendMessage(m_view, HVM_SETHTML, reinterpret_cast<WPARAM>(base.empty() ? nullptr : base.c_str()),
                    reinterpret_cast<LPARAM>(html.c_str()));
        PumpUntilIdle();
    }
    // Gives back the control's own answer: FALSE means the page did not load and the error page
    // took its place.
    BOOL Navigate(const std::wstring& url)
    {
        const BOOL loaded =
            static_cast<BOOL>(SendMessage(m_view, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(url.c_str())));
        PumpUntilIdle();
        return loaded;
    }
    std::wstring Get(UINT message)
    {
        // Asked twice: a zero size returns the length alone, then the buffer has one place more
        // for the null. An empty text still gets a buffer of one, cut to nothing at the end.
        const auto length = SendMessage(m_view, message, 0, 0);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessage(m_view, message, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }
    std::wstring WriteFile(const std::string& name, const std::string& content)
    {
        // Binary mode keeps line ends as written, and the unnamed stream closes at once so the
        // control can read the file. A subfolder in the name must exist already.
        std::ofstream(m_dir / name, std::ios::binary) << content;
        return (m_dir / name).wstring();
    }
    // The first client pixel (scanning rows) that `pick` accepts; {-1, -1} when none does.
    POINT Find(const std::function<bool(COLORREF)>& pick)
    {
        RECT r;
        GetClientRect(m_view, &r);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                if (pick(ReadClientPixel(m_view, x, y)))
                    return {x, y};
        return {-1, -1};
    }
    int Count(const std::function<bool(COLORREF)>& pick)
    {
        RECT r;
        GetClientRect(m_view, &r);
        int count = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                count += pick(ReadClientPixel(m_view, x, y)) ? 1 : 0;
        return count;
    }
    // Bands of rows holding dark ink, as [first, last] rows; gaps of two rows or less (a descender's
    // antialiased tip) do not split a band.
    std::vector<std::pair<int, int>> InkBands()
    {
        RECT r;
        GetClientRect(m_view, &r);
        std::vector<std::pair<int, int>> bands;
        bool inBand = false;
        for (int y = 0; y < r.bottom; ++y) {
            bool ink = false;
            for (int x = 0; x < r.right && !ink; ++x)
                ink = Dark(ReadClientPixel(m_view, x, y));
            // A band starts only after three or more blank rows. With the last ink on row 10, ink
            // on row 13 carries the band on (13 - 10 = 3), while ink on row 14 starts a new one.
            // The first ink row finds no bands and starts one, so back() below has something to
            // change.
            if (ink && !inBand && (bands.empty() || y - bands.back().second > 3))
                bands.push_back({y, y});
            if (ink)
                bands.back().second = y;
            inBand = ink || (!bands.empty() && y - bands.back().second <= 2);
        }
        return bands;
    }
    static bool Dark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }
    // No colour passes both this and Dark, as one wants blue above 160 and the other below 90. A
    // line holding only a link therefore makes no ink band.
    static bool LinkBlue(COLORREF c) { return GetBValue(c) > 160 && GetRValue(c) < 90 && GetGValue(c) < 90; }

    Host m_host;
    HWND m_parent = nullptr;
    HWND m_view = nullptr;
    std::filesystem::path m_dir;
};

TEST_F(HtmlViewTest, HeadingIsTallerThanBodyText)
{
    SetHtml(L"<h1>Heading</h1><p>body text here</p>");
    const auto bands = InkBands();
    ASSERT_EQ(bands.size(), 2u);
    // Both ends of a band are rows with ink, hence the 1: rows 10 to 29 are 20 rows.
    const int heading = bands[0].second - bands[0].first + 1;
    const int body = bands[1].second - bands[1].first + 1;
    // Whole-number division: a body of 11 rows gives 16, so the heading needs at least 17.
    EXPECT_GT(heading, body * 3 / 2);
}

TEST_F(HtmlViewTest, PagesDrawTheirBoxesPicturesAndLinks)
{
    const std::string help = std::string(std::getenv("QUILTRA_SOURCE_DIR")) + "/platform/tests/data/help/";
    struct Case
    {
        const wchar_t* html;
        std::function<bool(COLORREF)> pick;
        // Both limits are included. Equal limits ask for an exact count, and 0 with 0 asks for
        // none of the colour.
        int least; // pixels the page must show
        int most;
    };
    // The red box is 56 by 26 outside. Its top and bottom take 2 * 3 * 56 = 336 pixels and its
    // sides between them 2 * 3 * 20 = 120, which gives the least, 456. The most, 492, counts the
    // four 3 by 3 corners twice.
    const Case cases[] = {
        // Two cells' frames: four sides each, in the border attribute's grey.
        {L"<table border=\"1\"><tr><td>A</td><td>B</td></tr></table>",
         [](COLORREF c) { return c == RGB(0x80, 0x80, 0x80); }, 4 * 10, 2000},
        {L"<div style=\"border: 3px solid #ff0000; width: 50px; height: 20px\"></div>",
         [](COLORREF c) { return c == RGB(255, 0, 0); }, 2 * 3 * (56 + 20), 3 * 2 * (56 + 26)},
        // The 8 by 8 green picture stretched to 32 by 32.
        {L"<p><img src=\"tile.png\" width=\"32\" height=\"32\"></p>",
         [](COLORREF c) { return c == RGB(0, 128, 0); }, 32 * 32, 32 * 32},
        {L"<p><a href=\"elsewhere.htm\">a link</a></p>", LinkBlue, 10, 2000},
        {L"<p>no link</p>", LinkBlue, 0, 0},
    };
    for (const Case& c : cases) {
        // The base names a page in the help data folder, so tile.png is looked for beside it.
        SetHtml(c.html, std::wstring(help.begin(), help.end()) + L"intro.htm");
        const int count = Count(c.pick);
        EXPECT_GE(count, c.least) << testing::PrintToString(std::wstring(c.html));
        EXPECT_LE(count, c.most) << testing::PrintToString(std::wstring(c.html));
    }
    // The table's frames stand as vertical lines on both sides of each cell.
    SetHtml(L"<table border=\"1\"><tr><td>AAAA</td><td>BBBB</td></tr></table>");
    RECT r;
    GetClientRect(m_view, &r);
    int columns = 0;
    for (int x = 0; x < r.right; ++x) {
        // Keeps the longest unbroken grey run in the column. A frame's top or bottom line adds a
        // run of one pixel only, so ten or more means an upright side.
        int run = 0, best = 0;
        for (int y = 0; y < r.bottom; ++y) {
            run = ReadClientPixel(m_view, x, y) == RGB(0x80, 0x80, 0x80) ? run + 1 : 0;
            best = std::max(best, run);
        }
        columns += best >= 10 ? 1 : 0;
    }
    // Two cells with two sides each, one pixel wide and not shared between neighbours.
    EXPECT_EQ(columns, 4);
}

TEST_F(HtmlViewTest, ClickingALinkNotifiesTheParentAndLoadsThePage)
{
    const std::wstring a = WriteFile("a.htm", "<p><a href=\"sub/b.htm\">go on</a></p>");
    // Made before the next WriteFile, which does not create folders.
    std::filesystem::create_directories(m_dir / "sub");
    const std::wstring b = WriteFile("sub/b.htm", "<p>Page B <a href=\"../a.htm\">back</a></p>");
    ASSERT_TRUE(Navigate(a));
    const POINT link = Find(LinkBlue);
    ASSERT_GE(link.x, 0);

    // Refused by the host: the page stays.
    m_host.refuse = true;
    // Drops the notes from loading the first page, so what follows counts the click alone.
    m_host.notes.clear();
    MouseClick(m_view, link.x, link.y);
    PumpUntilIdle();
    // A single note: a refused navigation is never reported as complete.
    ASSERT_EQ(m_host.notes.size(), 1u);
    EXPECT_EQ(m_host.notes[0].first, HVN_BEFORENAVIGATE);
    // The host is told the full path, already resolved against the page's folder, and not the
    // link's own text.
    EXPECT_EQ(m_host.notes[0].second, b);
    EXPECT_EQ(Get(HVM_GETURL), a);

    m_host.refuse = false;
    m_host.notes.clear();
    // The same point still hits the link because the refused click left the page as it was.
    MouseClick(m_view, link.x, link.y);
    PumpUntilIdle();
    EXPECT_EQ(Get(HVM_GETURL), b);
    EXPECT_EQ(Get(HVM_GETHTML), L"<p>Page B <a href=\"../a.htm\">back</a></p>");
    ASSERT_EQ(m_host.notes.size(), 2u);
    EXPECT_EQ(m_host.notes[1].first, HVN_NAVIGATECOMPLETE);

    // The history goes back and forward.
    EXPECT_TRUE(SendMessage(m_view, HVM_CANGOBACK, 0, 0));
    EXPECT_FALSE(SendMessage(m_view, HVM_CANGOFORWARD, 0, 0));
    EXPECT_TRUE(SendMessage(m_view, HVM_GOBACK, 0, 0));
    EXPECT_EQ(Get(HVM_GETURL), a);
    // Nothing lies before the first page, so the refused click added no entry. The failed step
    // must also leave the position alone, or going forward would not reach the second page.
    EXPECT_FALSE(SendMessage(m_view, HVM_GOBACK, 0, 0));
    EXPECT_TRUE(SendMessage(m_view, HVM_GOFORWARD, 0, 0));
    EXPECT_EQ(Get(HVM_GETURL), b);
}

TEST_F(HtmlViewTest, AnInPageLinkScrollsToItsAnchor)
{
    std::string page = "<p><a href=\"#last\">to the end</a></p>";
    // The filler makes the page much taller than the 300 pixel view, so the anchor starts out of
    // sight.
    for (int i = 0; i < 80; ++i)
        page += "<p>filler " + std::to_string(i) + "</p>";
    page += "<h2 id=\"last\">The end</h2><p>after</p>";
    const std::wstring path = WriteFile("long.htm", page);
    ASSERT_TRUE(Navigate(path));
    EXPECT_EQ(GetScrollPos(m_view, SB_VERT), 0);
    const POINT link = Find(LinkBlue);
    ASSERT_GE(link.x, 0);
    MouseClick(m_view, link.x, link.y);
    PumpUntilIdle();
    EXPECT_EQ(Get(HVM_GETURL), path + L"#last");
    // Over 80 paragraphs this asks for only 12.5 pixels each, so it holds for quite different
    // fonts.
    EXPECT_GT(GetScrollPos(m_view, SB_VERT), 1000);
    // The sizes can be compared because the page is plain ASCII, with one character for each byte.
    EXPECT_EQ(Get(HVM_GETHTML).size(), page.size()) << "the page was not read again";
}

TEST_F(HtmlViewTest, SelectAllAndCopyPutThePageTextOnTheClipboard)
{
    SetHtml(L"<h1>Title</h1><p>Hello <b>bold</b> world</p><ul><li>one</li><li>two</li></ul>");
    SendMessage(m_view, HVM_SELECTALL, 0, 0);
    // One newline stands between blocks and between list items, with no bullets and none at the
    // end. The bold word does not break its line.
    EXPECT_EQ(Get(HVM_GETSELTEXT), L"Title\nHello bold world\none\ntwo");
    SendMessage(m_view, WM_COPY, 0, 0);
    EXPECT_EQ(SystemClipboardText(), L"Title\nHello bold world\none\ntwo");
    PumpUntilIdle();
    // The highlight shows.
    EXPECT_GT(Count([](COLORREF c) { return c == GetSysColor(COLOR_HIGHLIGHT); }), 100);

    // The keys do the same.
    SetSystemClipboard(L"something else");
    SetHtml(L"<p>Typed keys</p>");
    // KeyPress names no window, so the view needs the focus to get the keys.
    SetFocus(m_view);
    KeyPress('A', L"", MK_CONTROL);
    KeyPress('C', L"", MK_CONTROL);
    PumpUntilIdle();
    EXPECT_EQ(SystemClipboardText(), L"Typed keys");
}

TEST_F(HtmlViewTest, DraggingSelectsTextWithoutFollowingLinks)
{
    SetHtml(L"<p>Alpha beta gamma</p><p><a href=\"x.htm\">delta</a> epsilon</p>");
    const auto bands = InkBands();
    ASSERT_EQ(bands.size(), 2u);
    // The middle row of each band is a height that surely lies within its line of text.
    const int firstLine = (bands[0].first + bands[0].second) / 2;
    const int secondLine = (bands[1].first + bands[1].second) / 2;
    const POINT link = Find(LinkBlue);
    ASSERT_GE(link.x, 0);
    m_host.notes.clear();
    // From the first line's start into the link on the second.
    MouseDown(m_view, 2, firstLine);
    MouseMove(m_view, 60, firstLine);
    // The release is well to the right of the link and the expected text ends with the whole
    // second line, so a point past the end of a line selects up to its end.
    MouseMove(m_view, link.x + 200, secondLine);
    MouseUp(m_view, link.x + 200, secondLine);
    PumpUntilIdle();
    EXPECT_TRUE(m_host.notes.empty());
    EXPECT_EQ(Get(HVM_GETSELTEXT), L"Alpha beta gamma\ndelta epsilon");
    // A click clears it.
    MouseClick(m_view, 300, 250);
    PumpUntilIdle();
    EXPECT_EQ(Get(HVM_GETSELTEXT), L"");
}

TEST_F(HtmlViewTest, TheSourceReadsBackExactlyAsSet)
{
    // Line ends, tabs, entities, a script and unclosed tags must come back untouched, which a
    // source rebuilt from the parsed page would not manage.
    const std::wstring sources[] = {
        L"",
        L"plain text, no markup",
        L"<html>\r\n <body>\t<p class='x'>&amp; &lt;b&gt; caf\u00e9 \u4e2d\u6587</p>   <script>var x = 1 < "
        L"2;</script>\r\n",
        L"<p>unclosed <b>bold <i>italic",
    };
    for (const auto& source : sources) {
        SetHtml(source);
        EXPECT_EQ(Get(HVM_GETHTML), source);
        EXPECT_EQ(SendMessage(m_view, HVM_GETHTML, 0, 0), static_cast<LRESULT>(source.size()));
    }
    // A short buffer takes what fits.
    SetHtml(L"<p>abcdef</p>");
    wchar_t buffer[5] = {};
    // With a buffer the result is the number of characters copied, not the full length: five
    // places hold four characters and the null.
    EXPECT_EQ(SendMessage(m_view, HVM_GETHTML, 5, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, L"<p>a");
}

TEST_F(HtmlViewTest, ResourcePagesLoadByNameNumberAndType)
{
    struct Case
    {
        const wchar_t* url;
        BOOL loaded;
        const wchar_t* text;
    };
    // Names are matched without regard to case, and a type may stand before the name. A single
    // part is taken as a page's name, so the type NOTES alone finds nothing.
    const Case cases[] = {
        {L"res://platform_htmlview/WELCOME", TRUE, L"Resource page"},
        {L"res://platform_htmlview/welcome", TRUE, L"Resource page"},
        {L"res://platform_htmlview/7", TRUE, L"Numbered resource page"},
        {L"res://platform_htmlview/NOTES/HELPTEXT", TRUE, L"Notes of a custom type"},
        {L"res://platform_htmlview/NOTES", FALSE, L"Cannot open the page"},
        {L"res://no_such_module/WELCOME", FALSE, L"Cannot open the page"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Navigate(c.url), c.loaded) << testing::PrintToString(std::wstring(c.url));
        // The error page is read back like any other source, so one check serves the pages that
        // load and those that fail.
        EXPECT_NE(Get(HVM_GETHTML).find(c.text), std::wstring::npos)
            << testing::PrintToString(std::wstring(c.url));
    }
    // A relative link inside a resource page goes to the same module.
    Navigate(L"res://platform_htmlview/WELCOME");
    const POINT link = Find(LinkBlue);
    ASSERT_GE(link.x, 0);
    MouseClick(m_view, link.x, link.y);
    PumpUntilIdle();
    EXPECT_EQ(Get(HVM_GETURL), L"res://platform_htmlview/7");
}

TEST_F(HtmlViewTest, ResourcePagesOfAModuleNamedByItsFile)
{
    // Every module's file is the program's here: its pages are looked for in the modules loaded.
    wchar_t program[1024] = {};
    ASSERT_GT(GetModuleFileName(nullptr, program, 1024), 0u);
    const std::wstring byFile = std::wstring(L"res://") + program + L"/WELCOME";
    EXPECT_TRUE(Navigate(byFile));
    EXPECT_NE(Get(HVM_GETHTML).find(L"Resource page"), std::wstring::npos);
    EXPECT_EQ(Get(HVM_GETURL), byFile);
    EXPECT_TRUE(Navigate(std::wstring(L"res://") + program + L"/7"));
    EXPECT_NE(Get(HVM_GETHTML).find(L"Numbered resource page"), std::wstring::npos);
    // Another file is never loaded to find a page.
    EXPECT_FALSE(Navigate(L"res:///tmp/libelsewhere.so/WELCOME"));
    EXPECT_NE(Get(HVM_GETHTML).find(L"Cannot open the page"), std::wstring::npos);
}

TEST_F(HtmlViewTest, AMissingFileShowsTheErrorPage)
{
    const std::wstring missing = (m_dir / "nothing-here.htm").wstring();
    EXPECT_FALSE(Navigate(missing));
    // The address stays that of the page asked for, though the source is now the error page's.
    EXPECT_EQ(Get(HVM_GETURL), missing);
    const std::wstring source = Get(HVM_GETHTML);
    EXPECT_NE(source.find(L"Cannot open the page"), std::wstring::npos);
    EXPECT_NE(source.find(missing), std::wstring::npos);
    EXPECT_FALSE(InkBands().empty()) << "the error page is drawn";
    // The history still holds it, so Back returns to the page before.
    const std::wstring good = WriteFile("good.htm", "<p>good</p>");
    ASSERT_TRUE(Navigate(good));
    // The history now ends with the good page and then the missing one, so one step back must land
    // on the good page.
    EXPECT_FALSE(Navigate(missing));
    EXPECT_TRUE(SendMessage(m_view, HVM_GOBACK, 0, 0));
    EXPECT_EQ(Get(HVM_GETURL), good);
}

TEST_F(HtmlViewTest, HugeAndDeepPagesRenderWithinTheBounds)
{
    // Far deeper than the bound: the text inside the bound shows, the rest is cut.
    std::wstring deep = L"<p>top</p>";
    for (int i = 0; i < 20000; ++i)
        deep += L"<div>";
    deep += L"deep text";
    SetHtml(deep);
    // The depth bound cuts only what is laid out; the source is kept whole.
    EXPECT_EQ(Get(HVM_GETHTML), deep);
    SendMessage(m_view, HVM_SELECTALL, 0, 0);
    EXPECT_EQ(Get(HVM_GETSELTEXT), L"top");

    // Wider than the source bound: laid out up to it, and scrollable.
    std::wstring huge;
    const std::wstring paragraph = L"<p>a paragraph of text that repeats</p>";
    // Stops at least ten paragraphs past the bound. A paragraph is 39 characters, so the source is
    // too long by 390 or more.
    while (huge.size() < HTMLVIEW_MAX_SOURCE + paragraph.size() * 10)
        huge += paragraph;
    SetHtml(huge);
    EXPECT_EQ(SendMessage(m_view, HVM_GETHTML, 0, 0), static_cast<LRESULT>(huge.size()));
    const LRESULT height = SendMessage(m_view, HVM_GETDOCHEIGHT, 0, 0);
    // Taller than a 16-bit scroll position can hold, so the range is read with GetScrollInfo,
    // whose fields are 32 bits wide.
    EXPECT_GT(height, 100000);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE};
    GetScrollInfo(m_view, SB_VERT, &si);
    // The range includes its last value: a document 1000 pixels high would have nMax 999.
    EXPECT_EQ(si.nMax + 1, height);
}

} // namespace
