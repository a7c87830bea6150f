// Compiled help files through chmlib, and the "chm:" URLs that serve their pages to the HTML control.
#include "HelpFile.h"

#include "../html/HtmlSources.h"

#include <platform/textcodec.h>

#include <chm_lib.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace platform::help {

namespace {

// Changes one byte at a time and keeps the length, so a position found in the lowered copy also
// fits the original text. Attribute, PageText and ParseSitemap search the one and cut from the
// other.
std::string Lower(std::string text)
{
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which UTF-8 bytes above 127 become where char is signed.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only the text is lowered, so the suffix must be passed in lower case. The size test comes first
// because substr would throw on a start past the end.
bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s = suffix;
    return text.size() >= s.size() && Lower(text.substr(text.size() - s.size())) == s;
}

// The value of attribute `name` inside one tag's text, or empty.
std::string Attribute(const std::string& tag, const std::string& name)
{
    // Names are matched in the lowered copy, so `name` must be lower case; the value is cut from
    // `tag` and keeps its case.
    const std::string lower = Lower(tag);
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        size_t i = at + name.size();
        const bool starts = at == 0 || !std::isalnum(static_cast<unsigned char>(lower[at - 1]));
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        // A hit counts only if it starts a word and is followed by '='. Looking for "value" in
        // <param name="value" value="x">, the first hit is followed by a quote and skipped, and
        // the second gives x.
        if (!starts || i >= tag.size() || tag[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        // Zero means an unquoted value, which ends at a space or '>'. A quoted one runs to the
        // same quote character, or to the end of the tag if that is missing.
        const char quote = i < tag.size() && (tag[i] == '"' || tag[i] == '\'') ? tag[i++] : 0;
        size_t end = i;
        while (end < tag.size() && (quote ? tag[end] != quote : (tag[end] != ' ' && tag[end] != '>')))
            ++end;
        return tag.substr(i, end - i);
    }
    return {};
}

// Works in a single pass and doesn't rescan its output, so "&amp;lt;" becomes "&lt;" and not "<".
// Entities outside the table are copied unchanged.
std::string DecodeEntities(const std::string& text)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&#39;", "'"}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& [entity, value] : entities)
                if (text.compare(i, std::strlen(entity), entity) == 0) {
                    out += value;
                    // The loop's own ++i steps over the last character: for "&lt;" at 0, i becomes
                    // 3 here and then 4.
                    i += std::strlen(entity) - 1;
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += text[i];
    }
    return out;
}

// The visible text of a page and its title.
std::wstring PageText(const std::string& html, std::wstring& title)
{
    std::string text;
    const std::string lower = Lower(html);
    const size_t t = lower.find("<title");
    if (t != std::string::npos) {
        // For "<title>Intro</title>" start is 6 and end is 12, so five characters are taken from
        // 7. If either mark is missing, `title` stays as the caller passed it.
        const size_t start = lower.find('>', t);
        const size_t end = lower.find("</title", t);
        if (start != std::string::npos && end != std::string::npos && end > start)
            title = WideFromUtf8(DecodeEntities(html.substr(start + 1, end - start - 1)));
    }
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            text += html[i++];
            continue;
        }
        // The content of these elements is skipped up to the closing tag, or to the end of the
        // page if there is none. The title is left out too, as it is returned separately.
        for (const char* raw : {"<script", "<style", "<title"}) {
            if (lower.compare(i, std::strlen(raw), raw) == 0) {
                const size_t end = lower.find(std::string("</") + (raw + 1), i);
                i = end == std::string::npos ? html.size() : end;
                break;
            }
        }
        const size_t close = html.find('>', i);
        i = close == std::string::npos ? html.size() : close + 1;
        // A space stands in for each tag so that "one</p><p>two" gives two words.
        text += ' ';
    }
    // Entities are decoded after the tags are gone; otherwise a written "&lt;b&gt;" would be
    // dropped as a tag.
    return WideFromUtf8(DecodeEntities(text));
}

// Splits at everything that is not a letter or digit: "Set-up 2" gives "set", "up" and "2". Search
// uses it for pages and queries alike, so both sides match.
std::vector<std::wstring> Words(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    // The added space flushes a word that ends the text.
    for (wchar_t c : text + L" ") {
        if (std::iswalnum(c)) {
            word += static_cast<wchar_t>(std::towlower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Callback for chm_enumerate; `context` is the vector that Files passes. It runs while Files holds
// m_lock, so it must not call Read.
int CollectFile(chmFile*, chmUnitInfo* ui, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back(ui->path);
    return CHM_ENUMERATOR_CONTINUE;
}

// Guards g_open. The weak pointers let later calls share an open file without keeping it open.
std::mutex g_openLock;
std::map<std::wstring, std::weak_ptr<HelpFile>> g_open;

struct SchemeRegistration
{
    SchemeRegistration()
    {
        // chm:<file>::<path inside>
        html::RegisterUrlScheme(L"chm", [](const std::wstring& url, std::string& bytes) {
            // In "chm:C:\a.chm::/intro.htm" the mark is at 12, so the file is the eight characters
            // from 4 and the page starts at 14.
            const size_t split = url.find(L"::");
            if (split == std::wstring::npos)
                return false;
            // While a help window holds the file this returns the same object; with no other
            // holder it is opened for this one request and closed again.
            auto file = HelpFile::Open(url.substr(4, split - 4));
            return file && file->Read(url.substr(split + 2), bytes);
        });
    }
};
const SchemeRegistration registration;

} // namespace

std::wstring HelpUrl(const std::wstring& file, const std::wstring& inner)
{
    return L"chm:" + file + L"::" + (inner.empty() || inner[0] != L'/' ? L"/" : L"") + inner;
}

// The lock is held until the file is filled and stored, so two threads asking for one path share
// one object. Read and Files take m_lock inside it; keep that order.
std::shared_ptr<HelpFile> HelpFile::Open(const std::wstring& path)
{
    std::lock_guard<std::mutex> hold(g_openLock);
    if (auto open = g_open[path].lock())
        return open;
    chmFile* chm = chm_open(Utf8FromWide(path).c_str());
    if (!chm)
        return nullptr;
    std::shared_ptr<HelpFile> file(new HelpFile);
    file->m_path = path;
    file->m_chm = chm;
    // Files returns a finished list, so Read can take the non-recursive m_lock in the loop. The
    // first sitemap of each kind that yields entries is kept.
    for (const std::string& name : file->Files()) {
        std::string bytes;
        const std::wstring inner = WideFromUtf8(name);
        if (EndsWith(name, ".hhc") && file->m_contents.empty() && file->Read(inner, bytes))
            file->m_contents = ParseSitemap(bytes);
        else if (EndsWith(name, ".hhk") && file->m_index.empty() && file->Read(inner, bytes))
            file->m_index = ParseSitemap(bytes);
        else if (EndsWith(name, ".htm") || EndsWith(name, ".html"))
            file->m_pages.push_back(inner);
    }
    g_open[path] = file;
    return file;
}

HelpFile::~HelpFile()
{
    if (m_chm)
        chm_close(m_chm);
}

std::vector<std::string> HelpFile::Files()
{
    std::vector<std::string> files;
    std::lock_guard<std::mutex> hold(m_lock);
    chm_enumerate(m_chm, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectFile, &files);
    return files;
}

// The lock keeps calls on the shared chmlib handle apart. Use `bytes` only after true: a failure
// may leave it untouched or full of zeros.
bool HelpFile::Read(const std::wstring& inner, std::string& bytes)
{
    std::string path = Utf8FromWide(inner);
    if (path.empty() || path[0] != '/')
        path.insert(path.begin(), '/');
    std::lock_guard<std::mutex> hold(m_lock);
    chmUnitInfo ui{};
    if (chm_resolve_object(m_chm, path.c_str(), &ui) != CHM_RESOLVE_SUCCESS) {
        // Sitemaps and links often differ from the stored names in case.
        if (chm_resolve_object(m_chm, Lower(path).c_str(), &ui) != CHM_RESOLVE_SUCCESS)
            return false;
    }
    // A damaged file may claim any length; nothing inside a help file is that large.
    if (ui.length > 64u * 1024 * 1024)
        return false;
    // chmlib writes straight into this buffer, so it needs its full size beforehand.
    bytes.assign(static_cast<size_t>(ui.length), '\0');
    const LONGINT64 got =
        ui.length ? chm_retrieve_object(m_chm, &ui, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                        static_cast<LONGINT64>(ui.length))
                  : 0;
    if (got < 0)
        return false;
    // Fewer bytes than announced still count as success, and the string shrinks to what was read.
    bytes.resize(static_cast<size_t>(got));
    return true;
}

// Walks the tags once, with list nesting giving the level. An object in the outermost <ul> with
// the params Name "Intro" and Local "intro.htm" becomes {"Intro", "/intro.htm", 0}.
std::vector<SitemapEntry> HelpFile::ParseSitemap(const std::string& text)
{
    std::vector<SitemapEntry> entries;
    const std::string lower = Lower(text);
    int level = 0;
    SitemapEntry entry;
    bool inObject = false;
    for (size_t i = lower.find('<'); i != std::string::npos; i = lower.find('<', i + 1)) {
        const size_t end = lower.find('>', i);
        if (end == std::string::npos)
            break;
        const std::string tag = text.substr(i, end - i + 1);
        const std::string name = Lower(tag.substr(1, tag.find_first_of(" >\t\r\n", 1) - 1));
        if (name == "ul") {
            ++level;
        } else if (name == "/ul") {
            // Surplus closing tags must not push the level below zero.
            level = std::max(0, level - 1);
        } else if (name == "object" && Lower(Attribute(tag, "type")) == "text/sitemap") {
            inObject = true;
            entry = SitemapEntry{};
            entry.level = std::max(0, level - 1);
        } else if (name == "param" && inObject) {
            const std::string param = Lower(Attribute(tag, "name"));
            const std::wstring value = WideFromUtf8(DecodeEntities(Attribute(tag, "value")));
            // The first name stays the label even if the object has more; for "local" the last one
            // wins.
            if (param == "name" && entry.name.empty())
                entry.name = value;
            else if (param == "local")
                entry.local = value.empty() || value[0] == L'/' ? value : L"/" + value;
        } else if (name == "/object" && inObject) {
            inObject = false;
            // An entry without a name is dropped, but one without a page is kept as a heading, so
            // users of `local` must expect it to be empty.
            if (!entry.name.empty())
                entries.push_back(entry);
        }
    }
    return entries;
}

// Headings without a page are passed over. The result is empty if the file has neither linked
// contents nor pages.
std::wstring HelpFile::DefaultTopic() const
{
    for (const auto& entry : m_contents)
        if (!entry.local.empty())
            return entry.local;
    return m_pages.empty() ? std::wstring() : m_pages.front();
}

std::vector<std::pair<std::wstring, std::wstring>> HelpFile::Search(const std::wstring& query)
{
    if (!m_indexed) {
        m_indexed = true;
        for (size_t p = 0; p < m_pages.size(); ++p) {
            std::string bytes;
            std::wstring title;
            std::wstring text;
            if (Read(m_pages[p], bytes))
                text = PageText(bytes, title);
            // Pushed even when the page can't be read, because m_titles and m_words use the same
            // page numbers as m_pages.
            m_titles.push_back(title.empty() ? m_pages[p] : title);
            for (const auto& word : Words(text + L" " + title))
                m_words[word].insert(p);
        }
    }
    std::vector<std::pair<std::wstring, std::wstring>> found;
    const auto words = Words(query);
    // Without this, all_of over no words would be true and every page would match.
    if (words.empty())
        return found;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        // Whole words must match: "print" doesn't find a page that holds only "printer".
        const bool all = std::all_of(words.begin(), words.end(), [&](const std::wstring& w) {
            auto it = m_words.find(w);
            return it != m_words.end() && it->second.count(p);
        });
        if (all)
            found.emplace_back(m_titles[p], m_pages[p]);
    }
    return found;
}

} // namespace platform::help
