#pragma once
// A compiled help file read with chmlib: its files, the contents and index sitemaps and a word index
// of its pages built on first search.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct chmFile;

namespace platform::help {

struct SitemapEntry
{
    std::wstring name;
    std::wstring local; // path inside the file, from its root ("/intro.htm")
    int level = 0;
};

class HelpFile
{
public:
    // Null when the file is missing or not a compiled help file.
    static std::shared_ptr<HelpFile> Open(const std::wstring& path);
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    const std::wstring& Path() const { return m_path; }
    bool Read(const std::wstring& inner, std::string& bytes);
    const std::vector<SitemapEntry>& Contents() const { return m_contents; }
    const std::vector<SitemapEntry>& Index() const { return m_index; }
    // The first page to show: the first of the contents, else the first page of the file.
    std::wstring DefaultTopic() const;
    // Pages holding every word of the query, as (title, path), in the order of the file.
    std::vector<std::pair<std::wstring, std::wstring>> Search(const std::wstring& query);

private:
    HelpFile() = default;
    std::vector<std::string> Files();
    static std::vector<SitemapEntry> ParseSitemap(const std::string& text);

    std::wstring m_path;
    chmFile* m_chm = nullptr;
    std::mutex m_lock;
    std::vector<SitemapEntry> m_contents;
    std::vector<SitemapEntry> m_index;
    std::vector<std::wstring> m_pages;
    bool m_indexed = false;
    std::map<std::wstring, std::set<size_t>> m_words;
    std::vector<std::wstring> m_titles;
};

// The URL that the HTML control reads a page of a help file through.
std::wstring HelpUrl(const std::wstring& file, const std::wstring& inner);

} // namespace platform::help
