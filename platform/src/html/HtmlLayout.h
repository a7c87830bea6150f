#pragma once
// A page laid out by the HTML engine and drawn through the layer's device contexts, without a window:
// fonts, text, boxes, borders, pictures and list markers, the text runs for selection, the anchors
// for in-page links. The HTML control owns one; the fuzz target drives one alone.
#include <platform/wintypes.h>

#include <litehtml/litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::html {

// A piece of text as laid out, in page coordinates.
struct TextRun
{
    std::wstring text;
    RECT box{};
    HFONT font = nullptr;
};

// A place in the text: run and character within it.
struct TextPoint
{
    int run = 0;
    int offset = 0;
};

// Cuts the source so that the engine never sees more than HTMLVIEW_MAX_SOURCE bytes nor elements nested
// deeper than HTMLVIEW_MAX_DEPTH.
std::string BoundSource(const std::string& html);

class HtmlLayout : public litehtml::document_container
{
public:
    HtmlLayout();
    ~HtmlLayout();
    HtmlLayout(const HtmlLayout&) = delete;
    HtmlLayout& operator=(const HtmlLayout&) = delete;

    // UTF-8 HTML; `baseUrl` resolves its pictures and style sheets.
    void Load(const std::string& html, const std::wstring& baseUrl);
    // Lays the page out for a view of that size; returns the page's height.
    int Render(int width, int height);
    int Width() const;
    int Height() const;
    // Draws the part of the page that lies at (scrollX, scrollY) onwards, into `clip` of the DC.
    void Draw(HDC hdc, int scrollX, int scrollY, const RECT& clip);

    // The mouse at page coordinates. MouseUp gives the href of a link clicked, or empty.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    std::wstring MouseUp(int x, int y);
    bool OverLink() const { return m_cursor == "pointer"; }

    // The top of the element whose id or anchor name is `name`, or -1.
    int AnchorTop(const std::wstring& name);

    const std::vector<TextRun>& Runs() const { return m_runs; }
    TextPoint HitTest(int x, int y);
    void Select(TextPoint anchor, TextPoint focus);
    void SelectAll();
    void ClearSelection();
    bool HasSelection() const;
    std::wstring SelectedText() const;

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element>
    create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
                   const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Picture;
    Picture* PictureFor(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl);
    void DrawPicture(HDC hdc, Picture* picture, int x, int y, int width, int height);
    void CollectRuns();
    int BeginClip(HDC hdc) const;
    std::pair<int, int> SelectedRange(size_t run) const;

    HDC m_measure = nullptr;
    litehtml::context m_context;
    litehtml::document::ptr m_document;
    std::wstring m_baseUrl;
    std::map<std::wstring, std::unique_ptr<Picture>> m_pictures;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    std::string m_cursor;
    std::wstring m_clicked;

    // Drawing state: collecting runs instead of painting, and where the page sits on the DC.
    bool m_collecting = false;
    int m_scrollX = 0;
    int m_scrollY = 0;
    std::vector<litehtml::position> m_clips;
    std::vector<TextRun> m_runs;
    std::map<std::pair<int, int>, size_t> m_runAt;
    TextPoint m_selStart, m_selEnd;
    bool m_selected = false;
};

} // namespace platform::html
