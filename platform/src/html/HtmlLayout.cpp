// The HTML engine's drawing and measuring, through the layer's fonts, brushes, pens and pictures.
#include "HtmlLayout.h"

#include "HtmlSources.h"

#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gdiplus.h>
#include <platform/gditext.h>
#include <platform/htmlview.h>
#include <platform/memory.h>
#include <platform/objidl.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <mutex>

namespace platform::html {

namespace {

// Our defaults for the elements, from the usual rendering of HTML.
const char* const kDefaultStyles = R"CSS(
html, address, blockquote, body, center, dd, div, dl, dt, fieldset, form, frameset, h1, h2, h3, h4, h5, h6,
hr, menu, dir, noframes, ol, p, pre, ul, article, aside, footer, header, main, nav, section, figure,
figcaption, details, summary { display: block; }
head, script, style, title, meta, link, base, template, noscript, object, param, area, map { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
caption { display: table-caption; text-align: center; }
table[border] td, table[border] th { border-style: solid; border-width: 1px; border-color: #808080; }
body { margin: 8px; }
h1 { font-size: 2em; margin: 0.67em 0; }
h2 { font-size: 1.5em; margin: 0.75em 0; }
h3 { font-size: 1.17em; margin: 0.83em 0; }
h4 { margin: 1.12em 0; }
h5 { font-size: 0.83em; margin: 1.5em 0; }
h6 { font-size: 0.75em; margin: 1.67em 0; }
h1, h2, h3, h4, h5, h6, b, strong, th { font-weight: bold; }
p, blockquote, ul, ol, dl, pre, figure { margin: 1em 0; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
ul, ol, menu, dir { padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ul ul ul { list-style-type: square; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
big { font-size: larger; }
small, sub, sup { font-size: smaller; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
center { text-align: center; }
hr { border-style: inset; border-width: 1px; color: #808080; margin: 0.5em auto; }
a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
br { display: block; }
/* Pictures are laid out as boxes of their own on the line. */
img { display: inline-block; }
)CSS";

// Converts the engine's UTF-8 text to the UTF-16 that the GDI calls take. A null pointer becomes
// an empty string, so callers can pass optional engine strings straight in.
std::wstring Wide(const char* text)
{
    return text ? WideFromUtf8(text) : std::wstring();
}

// COLORREF has no room for alpha, so it is dropped here. A caller that cares about transparency
// has to test it first, as draw_background does.
COLORREF Colour(const litehtml::web_color& color)
{
    return RGB(color.red, color.green, color.blue);
}

// Fills a solid rectangle with a brush made for this one call. FillRect leaves out the right and
// bottom edges, so x 10 with width 5 paints columns 10 to 14.
void FillBox(HDC hdc, int x, int y, int width, int height, COLORREF color)
{
    // An empty or inverted box returns before a brush is created, so there is nothing to release
    // on this path.
    if (width <= 0 || height <= 0)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{x, y, x + width, y + height};
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Tells whether a start tag has no end tag to wait for, so that BoundSource does not count it as
// an open level. The comparison is case-sensitive and expects the name in lower case, which is how
// BoundSource builds it.
bool VoidElement(const std::string& name)
{
    static const char* const names[] = {"area",     "base",  "br",     "col",     "embed",  "hr",    "img",
                                        "input",    "link",  "meta",   "param",   "source", "track", "wbr",
                                        "basefont", "frame", "keygen", "isindex", "spacer"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Elements whose content is raw text up to their end tag.
bool RawTextElement(const std::string& name)
{
    // The name must be in lower case here too. Text inside these elements can look like markup,
    // such as a "<b>" within a script string, and must not be counted as tags.
    return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp" ||
           name == "plaintext" || name == "noscript" || name == "iframe" || name == "noembed";
}

// Starts GDI+ once for the process, however many layouts are created and on whichever thread. The
// token is not kept, so GDI+ stays started after the last layout is gone.
void StartGdiplus()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

} // namespace

// Returns the source cut to HTMLVIEW_MAX_SOURCE bytes and, where the counted nesting passes
// HTMLVIEW_MAX_DEPTH, cut again at the tag that passed it. It is a single scan from left to right,
// not a parser: it builds no tree and alters nothing before the cut. Load runs it before the
// engine sees the markup.
std::string BoundSource(const std::string& html)
{
    std::string text = html.size() > HTMLVIEW_MAX_SOURCE ? html.substr(0, HTMLVIEW_MAX_SOURCE) : html;
    // Counts open elements the way the markup states them; implied ends only make the real tree
    // shallower, so cutting where this count passes the bound keeps the engine's recursion bounded.
    int depth = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t tagStart = i;
        if (text.compare(i, 4, "<!--") == 0) {
            // Tags inside a comment do not count. A comment that is not closed takes the rest of
            // the text, which ends the scan.
            const size_t end = text.find("-->", i + 4);
            i = end == std::string::npos ? n : end + 3;
            continue;
        }
        size_t j = i + 1;
        const bool closing = j < n && text[j] == '/';
        if (closing)
            ++j;
        if (j >= n || !std::isalpha(static_cast<unsigned char>(text[j]))) {
            // "<!doctype", "<?xml" and stray '<'.
            const size_t end = text.find('>', i + 1);
            i = end == std::string::npos ? n : end + 1;
            continue;
        }
        std::string name;
        // Collects the name in lower case so that "<DIV>" and "<div>" match the same entries in
        // the tables above. Reading stops at the first character that cannot belong to a name,
        // such as a space, '/' or '>'.
        while (j < n &&
               (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '-' || text[j] == ':'))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[j++])));
        // The rest of the tag, with quoted attribute values.
        char quote = 0;
        bool selfClosed = false;
        while (j < n) {
            const char c = text[j];
            // Inside quotes just the matching quote character has a meaning, so the '>' in
            // title="a>b" does not end the tag, and an apostrophe within double quotes does not
            // open a new value.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                selfClosed = j > 0 && text[j - 1] == '/';
                break;
            }
            ++j;
        }
        // Continues after the '>', or at the end of the text if the tag was never finished.
        i = j < n ? j + 1 : n;
        if (closing) {
            // A stray end tag with nothing open leaves the count at zero. A negative count would
            // let later elements nest deeper than the bound before the cut came.
            depth = std::max(0, depth - 1);
            continue;
        }
        if (VoidElement(name) || selfClosed)
            continue;
        if (RawTextElement(name)) {
            std::string lower;
            const std::string endTag = "</" + name;
            size_t k = i;
            while (k < n) {
                // Looks for the element's own end tag without regard to case. Another "</" in the
                // content, such as a "</b>" inside a script string, is stepped over by two
                // characters and the search goes on.
                k = text.find("</", k);
                if (k == std::string::npos)
                    break;
                bool same = true;
                for (size_t m = 0; m < endTag.size() && same; ++m)
                    same = k + m < n && std::tolower(static_cast<unsigned char>(text[k + m])) == endTag[m];
                if (same)
                    break;
                k += 2;
            }
            i = k == std::string::npos ? n : k;
            continue;
        }
        // Cuts before the tag that goes too deep, dropping it and whatever follows. With a bound
        // of 2, "<div><p><b>x" counts 1, 2, 3 and comes back as "<div><p>"; the elements left open
        // are for the engine to close.
        if (++depth > HTMLVIEW_MAX_DEPTH) {
            text.resize(tagStart);
            break;
        }
    }
    return text;
}

// One cache entry of m_pictures. A null image with zero width and height records a picture that
// could not be loaded, and the code that measures and draws relies on that combination.
struct HtmlLayout::Picture
{
    std::unique_ptr<Gdiplus::Image> image;
    int width = 0;
    int height = 0;
};

// The memory DC made from a null handle matches the screen. It serves for measuring text, for
// resolution queries and as the target of the collecting pass. The default styles go into the
// shared context here, ahead of the first document that is created from it.
HtmlLayout::HtmlLayout()
{
    StartGdiplus();
    m_measure = CreateCompatibleDC(nullptr);
    m_context.load_master_stylesheet(kDefaultStyles);
}

HtmlLayout::~HtmlLayout()
{
    // The document goes first, by hand: while it is torn down the engine hands its fonts back
    // through delete_font, which needs this object still whole.
    m_document.reset();
    DeleteDC(m_measure);
}

// Replaces the page. Runs keep font handles that belong to the old document, so they are cleared
// together with it, and cached pictures go too, which gives failed ones another try. The new page
// has no runs until Render is called.
void HtmlLayout::Load(const std::string& html, const std::wstring& baseUrl)
{
    m_document.reset();
    m_pictures.clear();
    m_runs.clear();
    m_runAt.clear();
    m_selected = false;
    m_cursor.clear();
    // Must be set before the document is created, since the engine calls back during parsing for
    // style sheets and the page's base address, and both are resolved against this value.
    m_baseUrl = baseUrl;
    m_document = litehtml::document::createFromUTF8(BoundSource(html).c_str(), this, &m_context);
}

// Lays the page out for a view of this size and returns its height in pixels, or 0 without a
// document. Sizes below 1 are raised to 1. The view size is stored before layout because
// get_client_rect and get_media_features answer from it.
int HtmlLayout::Render(int width, int height)
{
    m_viewWidth = std::max(width, 1);
    m_viewHeight = std::max(height, 1);
    if (!m_document)
        return 0;
    m_document->render(m_viewWidth);
    // A new layout moves the text, so the recorded boxes are stale until they are gathered again.
    // Hit testing, selection and the highlight in Draw depend on this step.
    CollectRuns();
    return m_document->height();
}

int HtmlLayout::Width() const
{
    return m_document ? m_document->width() : 0;
}

int HtmlLayout::Height() const
{
    return m_document ? m_document->height() : 0;
}

// Gathers the text runs by having the engine draw the page with m_collecting set: draw_text then
// records text and boxes instead of painting, and the other drawing callbacks return at once. This
// yields the runs in the engine's own drawing order, which is also the order used for selecting
// and copying.
void HtmlLayout::CollectRuns()
{
    const bool hadSelection = m_selected;
    const TextPoint start = m_selStart, end = m_selEnd;
    m_runs.clear();
    m_runAt.clear();
    m_collecting = true;
    // With zero scroll the positions the engine reports are page positions already, so the boxes
    // are stored in page coordinates. Draw sets its own scroll values before painting.
    m_scrollX = m_scrollY = 0;
    // The null clip keeps the engine from skipping elements outside a view, so text further down
    // the page is recorded as well.
    m_document->draw(reinterpret_cast<litehtml::uint_ptr>(m_measure), 0, 0, nullptr);
    m_collecting = false;
    m_selected = hadSelection && !m_runs.empty();
    if (m_selected) {
        const int last = static_cast<int>(m_runs.size()) - 1;
        // A selection survives a new layout by run number. If the page had 10 runs and now has 6,
        // an end in run 9 moves to run 5. The offset may then exceed that run's text, which
        // SelectedRange allows for when it is read.
        m_selStart = {std::min(start.run, last), start.offset};
        m_selEnd = {std::min(end.run, last), end.offset};
    }
}

// Paints the page shifted by the scroll position. The scroll values are stored so that draw_text
// can turn device positions back into the page positions under which CollectRuns filed the runs.
// The caller's DC state is put back at the end.
void HtmlLayout::Draw(HDC hdc, int scrollX, int scrollY, const RECT& clip)
{
    if (!m_document)
        return;
    m_scrollX = scrollX;
    m_scrollY = scrollY;
    litehtml::position area(clip.left + scrollX, clip.top + scrollY, clip.right - clip.left,
                            clip.bottom - clip.top);
    const int saved = SaveDC(hdc);
    // Transparent mode also matters for borders: the gaps of dotted and dashed pens would
    // otherwise be filled with the background colour.
    SetBkMode(hdc, TRANSPARENT);
    m_document->draw(reinterpret_cast<litehtml::uint_ptr>(hdc), -scrollX, -scrollY, &area);
    RestoreDC(hdc, saved);
}

// Passes one point as both the document and the client position. The boxes the engine wants
// redrawn are collected because the call requires them, and are then discarded. MouseDown and
// MouseUp work the same way.
void HtmlLayout::MouseMove(int x, int y)
{
    if (!m_document)
        return;
    litehtml::position::vector boxes;
    m_document->on_mouse_over(x, y, x, y, boxes);
}

void HtmlLayout::MouseDown(int x, int y)
{
    if (!m_document)
        return;
    litehtml::position::vector boxes;
    m_document->on_lbutton_down(x, y, x, y, boxes);
}

// Returns the address of the link that this release clicked, or an empty string. The engine calls
// on_anchor_click from inside on_lbutton_up, so m_clicked is filled by the time that call returns.
std::wstring HtmlLayout::MouseUp(int x, int y)
{
    // Clearing first keeps the link of an earlier click from being returned when this release hits
    // none.
    m_clicked.clear();
    if (m_document) {
        litehtml::position::vector boxes;
        m_document->on_lbutton_up(x, y, x, y, boxes);
    }
    return m_clicked;
}

// Returns the page y of the first element, in document order, whose id or name equals the given
// text exactly, case included. The result is -1 if there is none; 0 is a valid position, so
// callers must test for a negative value.
int HtmlLayout::AnchorTop(const std::wstring& name)
{
    if (!m_document || name.empty())
        return -1;
    const std::string wanted = Utf8FromWide(name);
    // Walks the tree rather than building a selector from the name, which may hold any character.
    std::vector<litehtml::element::ptr> pending{m_document->root()};
    while (!pending.empty()) {
        litehtml::element::ptr el = pending.back();
        pending.pop_back();
        if (!el)
            continue;
        const char* id = el->get_attr("id");
        const char* anchor = el->get_attr("name");
        if ((id && wanted == id) || (anchor && wanted == anchor))
            return el->get_placement().y;
        // Children are pushed last to first so that the first one is popped next. That keeps the
        // walk in document order, and the earliest of several equal names wins.
        for (size_t i = el->get_children_count(); i-- > 0;)
            pending.push_back(el->get_child(static_cast<int>(i)));
    }
    return -1;
}

// ---- Selection ------------------------------------------------------------------------------------

TextPoint HtmlLayout::HitTest(int x, int y)
{
    // Turns a page point into a run number and a character offset within it, the form Select
    // takes. Without runs the default point is returned.
    if (m_runs.empty())
        return {};
    // The run under the point, else the nearest on its line, else the last run above it.
    int best = -1;
    int bestDistance = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const RECT& b = m_runs[i].box;
        if (y < b.top || y >= b.bottom)
            continue;
        // Horizontal distance to the run, zero when the point is inside. For a box from 10 to 50,
        // x 5 gives 5, x 30 gives 0 and x 50 gives 1, because the right edge is outside the box.
        // On a tie the earlier run is kept.
        const int distance = x < b.left ? b.left - x : (x >= b.right ? x - b.right + 1 : 0);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best < 0) {
        // No run crosses this height, as between paragraphs or below the text. The last run in
        // drawing order that starts at or above y is taken and the point is put after its text;
        // above the first line the result is the very start.
        for (size_t i = 0; i < m_runs.size(); ++i)
            if (m_runs[i].box.top <= y)
                best = static_cast<int>(i);
        if (best < 0)
            return {0, 0};
        return {best, static_cast<int>(m_runs[best].text.size())};
    }
    const TextRun& run = m_runs[best];
    if (x <= run.box.left)
        return {best, 0};
    HGDIOBJ old = SelectObject(m_measure, run.font);
    int fit = 0;
    SIZE size{};
    // Counts the characters that fit whole into the distance from the run's left edge, so a point
    // halfway through the third character gives offset 2. Past the right edge the whole text fits
    // and the offset is its length. The run's font has to be selected, or the widths would not
    // match what was drawn.
    GetTextExtentExPoint(m_measure, run.text.c_str(), static_cast<int>(run.text.size()), x - run.box.left,
                         &fit, nullptr, &size);
    SelectObject(m_measure, old);
    return {best, std::clamp(fit, 0, static_cast<int>(run.text.size()))};
}

void HtmlLayout::Select(TextPoint anchor, TextPoint focus)
{
    if (m_runs.empty()) {
        m_selected = false;
        return;
    }
    // Orders the two ends by run and then by offset, so a backward drag works as well: anchor {3,
    // 2} with focus {1, 5} is stored as start {1, 5} and end {3, 2}. SelectedRange relies on start
    // not being after end.
    if (std::make_pair(focus.run, focus.offset) < std::make_pair(anchor.run, anchor.offset))
        std::swap(anchor, focus);
    m_selStart = anchor;
    m_selEnd = focus;
    m_selected = true;
}

void HtmlLayout::SelectAll()
{
    if (m_runs.empty())
        return;
    // The end point lies after the last character of the last run, since end offsets are
    // exclusive.
    Select({0, 0}, {static_cast<int>(m_runs.size()) - 1, static_cast<int>(m_runs.back().text.size())});
}

void HtmlLayout::ClearSelection()
{
    m_selected = false;
}

// A selection whose two ends coincide, such as after a plain click, counts as none, so it is
// neither highlighted nor copied.
bool HtmlLayout::HasSelection() const
{
    return m_selected &&
           std::make_pair(m_selStart.run, m_selStart.offset) < std::make_pair(m_selEnd.run, m_selEnd.offset);
}

// Gives the selected part of one run as a half-open range of characters, with {0, 0} for none.
// From {2, 3} to {4, 1}, run 2 gives 3 to its length, run 3 its whole text and run 4 gives 0 to 1.
// The run number must be within m_runs.
std::pair<int, int> HtmlLayout::SelectedRange(size_t run) const
{
    if (!HasSelection())
        return {0, 0};
    const int index = static_cast<int>(run);
    if (index < m_selStart.run || index > m_selEnd.run)
        return {0, 0};
    const int length = static_cast<int>(m_runs[run].text.size());
    // Offsets are limited to the run's present length because a new layout may have put other text
    // under the same run number.
    const int from = index == m_selStart.run ? std::min(m_selStart.offset, length) : 0;
    const int to = index == m_selEnd.run ? std::min(m_selEnd.offset, length) : length;
    return {from, std::max(from, to)};
}

// Joins the selected pieces in run order. Spaces are runs of their own, so words come out
// separated without help; line breaks are inferred from the boxes, and spaces around a break are
// removed.
std::wstring HtmlLayout::SelectedText() const
{
    std::wstring text;
    const TextRun* previous = nullptr;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const auto [from, to] = SelectedRange(i);
        if (from >= to)
            continue;
        const TextRun& run = m_runs[i];
        // A run that starts below the previous one's middle begins a new line.
        if (previous && run.box.top >= (previous->box.top + previous->box.bottom) / 2) {
            while (!text.empty() && text.back() == L' ')
                text.pop_back();
            text += L'\n';
        }
        std::wstring piece = run.text.substr(from, to - from);
        // At the start of a line leading spaces are dropped. A piece made up of spaces alone
        // vanishes entirely, which is why the not-found case erases its full length.
        if (text.empty() || text.back() == L'\n')
            piece.erase(0, piece.find_first_not_of(L' ') == std::wstring::npos
                               ? piece.size()
                               : piece.find_first_not_of(L' '));
        text += piece;
        previous = &run;
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\n'))
        text.pop_back();
    return text;
}

// ---- Fonts and text -------------------------------------------------------------------------------

litehtml::uint_ptr HtmlLayout::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                           litehtml::font_style italic, unsigned int decoration,
                                           litehtml::font_metrics* fm)
{
    // The first family of the list; generic families go by the pitch and family bits.
    std::wstring face = Wide(faceName);
    // Without a comma find gives npos and substr keeps the whole string. From "'My Face', serif"
    // the steps here leave My Face.
    face = face.substr(0, face.find(L','));
    face.erase(std::remove(face.begin(), face.end(), L'"'), face.end());
    face.erase(std::remove(face.begin(), face.end(), L'\''), face.end());
    while (!face.empty() && std::iswspace(face.front()))
        face.erase(face.begin());
    while (!face.empty() && std::iswspace(face.back()))
        face.pop_back();
    // Used for named faces and for the generic names other than serif and monospace. With an empty
    // face name GDI chooses a font by these bits and the other attributes.
    BYTE family = DEFAULT_PITCH | FF_SWISS;
    std::wstring lower = face;
    for (auto& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    if (lower == L"serif") {
        family = VARIABLE_PITCH | FF_ROMAN;
        face.clear();
    } else if (lower == L"monospace") {
        family = FIXED_PITCH | FF_MODERN;
        face.clear();
    } else if (lower == L"sans-serif" || lower == L"cursive" || lower == L"fantasy" ||
               lower == L"system-ui") {
        face.clear();
    }
    // The negative height asks for the character height, which is what a CSS font size means,
    // rather than the taller cell height. Zero would select a default size, hence the minimum of
    // 1. The handle belongs to the engine until it comes back through delete_font.
    HFONT font = CreateFont(-std::max(size, 1), 0, 0, 0, weight, italic == litehtml::fontStyleItalic,
                            (decoration & litehtml::font_decoration_underline) != 0,
                            (decoration & litehtml::font_decoration_linethrough) != 0, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, family, face.c_str());
    if (fm) {
        HGDIOBJ old = SelectObject(m_measure, font);
        TEXTMETRIC tm{};
        GetTextMetrics(m_measure, &tm);
        SIZE x{};
        GetTextExtentPoint32(m_measure, L"x", 1, &x);
        SelectObject(m_measure, old);
        fm->ascent = tm.tmAscent;
        fm->descent = tm.tmDescent;
        fm->height = tm.tmHeight;
        // The x-height is estimated as 53 hundredths of the ascent in whole pixels: an ascent of
        // 20 gives 10. The minimum of 1 keeps tiny fonts from reporting zero.
        fm->x_height = std::max(1, static_cast<int>(tm.tmAscent * 53 / 100));
        // Spaces are drawn as runs of their own so that copied text keeps them.
        fm->draw_spaces = true;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void HtmlLayout::delete_font(litehtml::uint_ptr hFont)
{
    DeleteObject(reinterpret_cast<HFONT>(hFont));
}

// Measures on m_measure, not on the DC being painted, since layout runs when no paint DC exists.
// The engine places its words by these widths.
int HtmlLayout::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    const std::wstring wide = Wide(text);
    HGDIOBJ old = SelectObject(m_measure, reinterpret_cast<HFONT>(hFont));
    SIZE size{};
    GetTextExtentPoint32(m_measure, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(m_measure, old);
    return size.cx;
}

// Saves the DC and narrows its clipping to the rectangle most recently pushed by set_clip. The
// result must be passed to RestoreDC when the caller is done, or the clip would remain for
// whatever is drawn next.
int HtmlLayout::BeginClip(HDC hdc) const
{
    const int saved = SaveDC(hdc);
    if (!m_clips.empty()) {
        const litehtml::position& c = m_clips.back();
        IntersectClipRect(hdc, c.x, c.y, c.right(), c.bottom());
    }
    return saved;
}

void HtmlLayout::draw_text(litehtml::uint_ptr hdcValue, const litehtml::tchar_t* text,
                           litehtml::uint_ptr hFont, litehtml::web_color color, const litehtml::position& pos)
{
    const std::wstring wide = Wide(text);
    HFONT font = reinterpret_cast<HFONT>(hFont);
    // Undoes the shift applied by Draw to get the key used in m_runAt: with the page scrolled by
    // 120, a word at device y 380 is the one recorded at page y 500. While collecting, the scroll
    // is zero and both are the same.
    const int pageX = pos.x + m_scrollX, pageY = pos.y + m_scrollY;
    if (m_collecting) {
        TextRun run;
        run.text = wide;
        run.font = font;
        run.box = {pageX, pageY, pageX + pos.width, pageY + pos.height};
        // The index is taken before the run is appended, so it is the place the run will have. If
        // another run already starts at this exact position, the new one is left out of both
        // containers and they stay in step.
        if (m_runAt.emplace(std::make_pair(pageX, pageY), m_runs.size()).second)
            m_runs.push_back(std::move(run));
        return;
    }
    HDC hdc = reinterpret_cast<HDC>(hdcValue);
    const int saved = BeginClip(hdc);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    SetTextColor(hdc, Colour(color));
    TextOut(hdc, pos.x, pos.y, wide.c_str(), static_cast<int>(wide.size()));
    // The text has been painted in its normal colour by now. The selected part is then covered
    // with the highlight colour and written again on top, so that order matters.
    auto found = m_runAt.find(std::make_pair(pageX, pageY));
    if (found != m_runAt.end()) {
        const auto [from, to] = SelectedRange(found->second);
        if (from < to) {
            SIZE before{}, selected{};
            // The width of the text before the selection gives the left edge of the highlight. For
            // "hello" with the range 1 to 3, "h" is measured for the start and "el" for the width.
            GetTextExtentPoint32(hdc, wide.c_str(), from, &before);
            GetTextExtentPoint32(hdc, wide.c_str() + from, to - from, &selected);
            FillBox(hdc, pos.x + before.cx, pos.y, selected.cx, pos.height, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(hdc, pos.x + before.cx, pos.y, wide.c_str() + from, to - from);
        }
    }
    SelectObject(hdc, old);
    RestoreDC(hdc, saved);
}

int HtmlLayout::pt_to_px(int pt) const
{
    // A point is 1/72 inch, so at 96 dots per inch 12pt becomes 12 * 96 / 72 = 16 pixels. MulDiv
    // rounds to the nearest pixel rather than cutting off.
    return MulDiv(pt, GetDeviceCaps(m_measure, LOGPIXELSY), 72);
}

int HtmlLayout::get_default_font_size() const
{
    return 16;
}

const litehtml::tchar_t* HtmlLayout::get_default_font_name() const
{
    return "serif";
}

// Draws a picture, a disc or circle, a square or a number, in that order of choice. A marker
// picture that failed to load draws nothing, since DrawPicture ignores entries without an image.
void HtmlLayout::draw_list_marker(litehtml::uint_ptr hdcValue, const litehtml::list_marker& marker)
{
    if (m_collecting)
        return;
    HDC hdc = reinterpret_cast<HDC>(hdcValue);
    const int saved = BeginClip(hdc);
    const litehtml::position& p = marker.pos;
    if (!marker.image.empty()) {
        if (Picture* picture = PictureFor(marker.image.c_str(), marker.baseurl))
            DrawPicture(hdc, picture, p.x, p.y, p.width, p.height);
    } else if (marker.marker_type == litehtml::list_style_type_circle ||
               marker.marker_type == litehtml::list_style_type_disc) {
        HPEN pen = CreatePen(PS_SOLID, 1, Colour(marker.color));
        HBRUSH brush = marker.marker_type == litehtml::list_style_type_disc
                           ? CreateSolidBrush(Colour(marker.color))
                           : nullptr;
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        // A circle needs the null brush, because Ellipse fills its inside with whatever brush is
        // selected. The stock brush is not ours and is not deleted below.
        HGDIOBJ oldBrush = brush ? SelectObject(hdc, brush) : SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Ellipse(hdc, p.x, p.y, p.right(), p.bottom());
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        // The old pen and brush are selected back before this, because a GDI object must not be
        // deleted while a DC still holds it.
        DeleteObject(pen);
        if (brush)
            DeleteObject(brush);
    } else if (marker.marker_type == litehtml::list_style_type_square) {
        FillBox(hdc, p.x, p.y, p.width, p.height, Colour(marker.color));
    } else if (marker.marker_type != litehtml::list_style_type_none && marker.font) {
        // Counted markers the engine leaves to us: the number and a full stop, right-aligned.
        const std::wstring number = std::to_wstring(marker.index) + L".";
        HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HFONT>(marker.font));
        SetTextColor(hdc, Colour(marker.color));
        SetBkMode(hdc, TRANSPARENT);
        // With right alignment the x given to TextOut is the right edge of the text, so "9." and
        // "10." line up at their full stops.
        SetTextAlign(hdc, TA_RIGHT | TA_TOP);
        TextOut(hdc, p.right(), p.y, number.c_str(), static_cast<int>(number.size()));
        SetTextAlign(hdc, TA_LEFT | TA_TOP);
        SelectObject(hdc, old);
    }
    RestoreDC(hdc, saved);
}

// ---- Pictures ------------------------------------------------------------------------------------

HtmlLayout::Picture* HtmlLayout::PictureFor(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl)
{
    // Looks a picture up by its resolved address and loads it on first use. A style sheet passes
    // its own address as the base; without one the page's base applies. The cache owns the result,
    // and the pointer stays valid until Load clears the cache.
    const std::wstring base = baseurl && *baseurl ? Wide(baseurl) : m_baseUrl;
    const std::wstring url = ResolveUrl(base, Wide(src));
    auto found = m_pictures.find(url);
    if (found != m_pictures.end())
        return found->second.get();
    auto picture = std::make_unique<Picture>();
    std::string bytes;
    IStream* stream = nullptr;
    if (!url.empty() && ReadUrl(url, bytes) && !bytes.empty() &&
        CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK && stream) {
        ULONG written = 0;
        LARGE_INTEGER origin{};
        // Writing leaves the stream positioned at its end. Without the seek back to the start the
        // decoder would find nothing to read.
        if (stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written) == S_OK &&
            stream->Seek(origin, STREAM_SEEK_SET, nullptr) == S_OK) {
            std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromStream(stream));
            if (image && image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0) {
                picture->width = static_cast<int>(image->GetWidth());
                picture->height = static_cast<int>(image->GetHeight());
                picture->image = std::move(image);
            }
        }
        stream->Release();
    }
    Picture* result = picture.get();
    // Failed loads are stored as well, so a missing picture is not fetched again for each
    // measurement and each repaint.
    m_pictures.emplace(url, std::move(picture));
    return result;
}

void HtmlLayout::DrawPicture(HDC hdc, Picture* picture, int x, int y, int width, int height)
{
    if (!picture || !picture->image || width <= 0 || height <= 0)
        return;
    Gdiplus::Graphics graphics(hdc);
    graphics.DrawImage(picture->image.get(), x, y, width, height);
}

// Loads at once and ignores the last argument, so the size is known when the engine asks for it in
// get_image_size.
void HtmlLayout::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    PictureFor(src, baseurl);
}

void HtmlLayout::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                litehtml::size& sz)
{
    Picture* picture = PictureFor(src, baseurl);
    // A picture that could not be loaded reports zero by zero.
    sz.width = picture ? picture->width : 0;
    sz.height = picture ? picture->height : 0;
}

// ---- Boxes ---------------------------------------------------------------------------------------

void HtmlLayout::draw_background(litehtml::uint_ptr hdcValue, const litehtml::background_paint& bg)
{
    if (m_collecting)
        return;
    HDC hdc = reinterpret_cast<HDC>(hdcValue);
    const int saved = BeginClip(hdc);
    const litehtml::position& c = bg.clip_box;
    IntersectClipRect(hdc, c.x, c.y, c.right(), c.bottom());
    if (bg.color.alpha > 0)
        FillBox(hdc, c.x, c.y, c.width, c.height, Colour(bg.color));
    if (!bg.image.empty()) {
        Picture* picture = PictureFor(bg.image.c_str(), bg.baseurl.c_str());
        if (picture && picture->image) {
            // A size computed by the engine takes precedence over the picture's own, which lets
            // styles and attributes scale it.
            const int w = bg.image_size.width > 0 ? bg.image_size.width : picture->width;
            const int h = bg.image_size.height > 0 ? bg.image_size.height : picture->height;
            const int startX = bg.position_x, startY = bg.position_y;
            const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                                 bg.repeat == litehtml::background_repeat_repeat_x;
            const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                                 bg.repeat == litehtml::background_repeat_repeat_y;
            // Finds the last tile start at or before the left edge of the clip box. With the box
            // at 100, the picture at 20 and w 30, 80 % 30 is 20 and tiling starts at 80. Adding w
            // before the second remainder handles a picture placed to the right: box 5 and picture
            // 20 give -15, then 15, so the start is -10.
            const int x0 = repeatX ? c.x - ((c.x - startX) % w + w) % w : startX;
            const int y0 = repeatY ? c.y - ((c.y - startY) % h + h) % h : startY;
            // Without repetition the end is one past the start, so the loop below runs exactly
            // once in that direction.
            const int x1 = repeatX ? c.right() : startX + 1;
            const int y1 = repeatY ? c.bottom() : startY + 1;
            for (int y = y0; y < y1; y += h)
                for (int x = x0; x < x1; x += w)
                    DrawPicture(hdc, picture, x, y, w, h);
        }
    }
    RestoreDC(hdc, saved);
}

void HtmlLayout::draw_borders(litehtml::uint_ptr hdcValue, const litehtml::borders& borders,
                              const litehtml::position& p, bool)
{
    if (m_collecting)
        return;
    HDC hdc = reinterpret_cast<HDC>(hdcValue);
    const int saved = BeginClip(hdc);
    // One edge in two forms: box for filling a thick side, and from and to for the outermost pixel
    // line drawn with a pen.
    struct Side
    {
        const litehtml::border& border;
        RECT box;
        POINT from, to;
    };
    // The order matters: the pen branch below recognises top and left by their places, 0 and 2.
    // The bottom and right lines start at minus 1 because bottom() and right() lie just outside
    // the box, while the far ends need no such step since LineTo leaves out its last pixel.
    const Side sides[] = {
        {borders.top, {p.x, p.y, p.right(), p.y + borders.top.width}, {p.x, p.y}, {p.right(), p.y}},
        {borders.bottom,
         {p.x, p.bottom() - borders.bottom.width, p.right(), p.bottom()},
         {p.x, p.bottom() - 1},
         {p.right(), p.bottom() - 1}},
        {borders.left, {p.x, p.y, p.x + borders.left.width, p.bottom()}, {p.x, p.y}, {p.x, p.bottom()}},
        {borders.right,
         {p.right() - borders.right.width, p.y, p.right(), p.bottom()},
         {p.right() - 1, p.y},
         {p.right() - 1, p.bottom()}},
    };
    for (const Side& side : sides) {
        const litehtml::border& b = side.border;
        if (b.width <= 0 || b.style == litehtml::border_style_none ||
            b.style == litehtml::border_style_hidden)
            continue;
        // GDI draws dotted and dashed pens just at a width of one, so a broken border of several
        // pixels is built from parallel lines. Thicker borders of the remaining styles are filled
        // as one solid bar.
        if (b.width == 1 || b.style == litehtml::border_style_dotted ||
            b.style == litehtml::border_style_dashed) {
            // Thin and broken lines go with a pen.
            const int style = b.style == litehtml::border_style_dotted   ? PS_DOT
                              : b.style == litehtml::border_style_dashed ? PS_DASH
                                                                         : PS_SOLID;
            HPEN pen = CreatePen(style, 1, Colour(b.color));
            HGDIOBJ old = SelectObject(hdc, pen);
            for (int i = 0; i < b.width; ++i) {
                const bool horizontal = side.from.y == side.to.y;
                // The lines move towards the inside of the box: down or right for top and left, up
                // or left for the others. A dotted bottom border 3 wide on a box whose bottom() is
                // 100 is drawn at y 99, 98 and 97.
                const int inward = (&side == &sides[0] || &side == &sides[2]) ? i : -i;
                MoveToEx(hdc, side.from.x + (horizontal ? 0 : inward),
                         side.from.y + (horizontal ? inward : 0), nullptr);
                LineTo(hdc, side.to.x + (horizontal ? 0 : inward), side.to.y + (horizontal ? inward : 0));
            }
            SelectObject(hdc, old);
            DeleteObject(pen);
        } else {
            FillBox(hdc, side.box.left, side.box.top, side.box.right - side.box.left,
                    side.box.bottom - side.box.top, Colour(b.color));
        }
    }
    RestoreDC(hdc, saved);
}

// ---- The rest of the engine's questions -------------------------------------------------------------

void HtmlLayout::set_caption(const litehtml::tchar_t*) {}

// The new base may itself be relative, so it is resolved against the present one. A null or empty
// value leaves the base as it was.
void HtmlLayout::set_base_url(const litehtml::tchar_t* base_url)
{
    if (base_url && *base_url)
        m_baseUrl = ResolveUrl(m_baseUrl, Wide(base_url));
}

void HtmlLayout::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void HtmlLayout::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    // Only noted: following it here would free the page while the engine is still inside it.
    m_clicked = Wide(url);
}

void HtmlLayout::set_cursor(const litehtml::tchar_t* cursor)
{
    m_cursor = cursor ? cursor : "";
}

// Changes case one character at a time, so the text keeps its length. A word starts after white
// space or at the start of the given text: "two well-known" becomes "Two Well-known" when
// capitalised.
void HtmlLayout::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    std::wstring wide = Wide(text.c_str());
    bool startOfWord = true;
    for (auto& c : wide) {
        if (tt == litehtml::text_transform_uppercase ||
            (tt == litehtml::text_transform_capitalize && startOfWord))
            c = static_cast<wchar_t>(std::towupper(c));
        else if (tt == litehtml::text_transform_lowercase)
            c = static_cast<wchar_t>(std::towlower(c));
        startOfWord = std::iswspace(c) != 0;
    }
    text = Utf8FromWide(wide);
}

// Fetches a style sheet for the engine, cut to HTMLVIEW_MAX_SOURCE bytes. If the address is empty
// or cannot be read, text and baseurl keep the values they came with.
void HtmlLayout::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    const std::wstring base = baseurl.empty() ? m_baseUrl : Wide(baseurl.c_str());
    const std::wstring resolved = ResolveUrl(base, Wide(url.c_str()));
    std::string bytes;
    if (!resolved.empty() && ReadUrl(resolved, bytes)) {
        text = bytes.substr(0, HTMLVIEW_MAX_SOURCE);
        // From here on the sheet's own address is the base, so relative pictures and imports
        // inside it resolve against the sheet and not the page.
        baseurl = Utf8FromWide(resolved);
    }
}

// Pushes a clip rectangle that BeginClip applies to later drawing until del_clip removes it. The
// corner radii are ignored, so the clip has square corners.
void HtmlLayout::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool)
{
    m_clips.push_back(pos);
}

void HtmlLayout::del_clip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
}

void HtmlLayout::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, m_viewWidth, m_viewHeight);
}

std::shared_ptr<litehtml::element> HtmlLayout::create_element(const litehtml::tchar_t*,
                                                              const litehtml::string_map&,
                                                              const std::shared_ptr<litehtml::document>&)
{
    // A null result tells the engine to create its own element for the tag.
    return nullptr;
}

// Answers media queries. Width and height are the view size stored by the latest Render, while the
// device values describe the whole screen through the measuring DC.
void HtmlLayout::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = m_viewWidth;
    media.height = m_viewHeight;
    media.device_width = GetDeviceCaps(m_measure, HORZRES);
    media.device_height = GetDeviceCaps(m_measure, VERTRES);
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = GetDeviceCaps(m_measure, LOGPIXELSX);
}

void HtmlLayout::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}

} // namespace platform::html
