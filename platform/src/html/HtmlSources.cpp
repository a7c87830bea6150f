// The HTML control's URLs: resolution against the page and reading from files, resources and
// registered schemes.
#include "HtmlSources.h"

#include <platform/resources.h>
#include <platform/system.h>

#include <QFile>
#include <QString>

#include <cwctype>
#include <map>
#include <mutex>
#include <vector>

namespace platform::html {

namespace {

std::mutex& SchemeLock()
{
    // A function-local static is built on first use, so RegisterUrlScheme also works from static
    // initialisers in other source files, whatever order they run in.
    static std::mutex lock;
    return lock;
}

// Keyed by the scheme without its colon. Hold SchemeLock as long as the map or an iterator into it
// is in use.
std::map<std::wstring, SchemeReader>& Schemes()
{
    static std::map<std::wstring, SchemeReader> schemes;
    return schemes;
}

// The scheme of a URL in lower case, or empty. One letter before the colon is a drive, not a scheme.
std::wstring SchemeOf(const std::wstring& url)
{
    size_t i = 0;
    while (i < url.size() && (std::iswalnum(url[i]) || url[i] == L'+' || url[i] == L'-' || url[i] == L'.'))
        ++i;
    if (i < 2 || i >= url.size() || url[i] != L':' || !std::iswalpha(url[0]))
        return {};
    std::wstring scheme = url.substr(0, i);
    for (auto& c : scheme)
        c = static_cast<wchar_t>(std::towlower(c));
    return scheme;
}

// Splits a URL into the part that relative references keep ("res://module", "<file>::") and its path.
void SplitRoot(const std::wstring& url, std::wstring& root, std::wstring& path)
{
    const size_t inner = url.find(L"::");
    if (inner != std::wstring::npos) {
        root = url.substr(0, inner + 2);
        path = url.substr(inner + 2);
    } else if (SchemeOf(url).size() > 0 && url.compare(SchemeOf(url).size(), 3, L"://") == 0) {
        const size_t start = SchemeOf(url).size() + 3;
        const size_t slash = url.find(L'/', start);
        root = slash == std::wstring::npos ? url : url.substr(0, slash);
        path = slash == std::wstring::npos ? std::wstring() : url.substr(slash);
    } else {
        root.clear();
        path = url;
    }
    // The path leaves with a leading slash in every case: FoldDots starts reading at index 1 and
    // ResolveUrl cuts at the last slash, so both depend on it.
    if (path.empty() || path[0] != L'/')
        path.insert(path.begin(), L'/');
}

// Rebuilds the path from its segments, each ".." dropping the one before it: "/a/b/../c" gives
// "/a/c". A ".." with nothing left to drop is ignored, so the result stays below the root.
std::wstring FoldDots(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring part = path.substr(start, end - start);
        const bool last = end == path.size();
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
            // A final ".." or "." names a directory, so an empty segment keeps the closing slash:
            // "/a/b/.." becomes "/a/".
            if (last)
                parts.emplace_back();
        } else if (part == L".") {
            if (last)
                parts.emplace_back();
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring folded;
    for (const auto& part : parts)
        folded += L"/" + part;
    return folded.empty() ? L"/" : folded;
}

// Gathers bytes first and reads them as UTF-8 at the end, since one character may span several
// escapes: "%C3%A9" is two bytes but one letter. A '%' without two hex digits after it stays as it
// is.
std::wstring DecodePercents(const std::wstring& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 2 < text.size() && std::iswxdigit(text[i + 1]) &&
            std::iswxdigit(text[i + 2])) {
            bytes += static_cast<char>(std::stoi(std::wstring(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            bytes += QString::fromWCharArray(&text[i], 1).toStdString();
        }
    }
    return QString::fromStdString(bytes).toStdWString();
}

// Numbers from 1 to 65535 become integer resource ids; "0", "70000" and other text stay names. A
// name's result points into `storage`, which must outlive it. The limit of five digits keeps
// std::stoi in range.
LPCWSTR ResourceKey(const std::wstring& text, std::wstring& storage)
{
    if (!text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos && text.size() <= 5) {
        const int number = std::stoi(text);
        if (number > 0 && number <= 0xFFFF)
            return MAKEINTRESOURCE(number);
    }
    storage = text;
    return storage.c_str();
}

bool ReadResource(const std::wstring& url, std::string& bytes)
{
    // res://<module>/<name>[/<type>]
    const std::wstring rest = url.substr(6);
    // The module may be named by its file, which here is the program's for every module (and holds
    // slashes): its resources are then looked for in the modules already loaded. No file a URL names
    // is ever loaded.
    wchar_t program[1024] = {};
    GetModuleFileName(nullptr, program, 1024);
    const std::wstring programPath = program;
    const std::wstring decoded = DecodePercents(rest);
    const bool byFile = !programPath.empty() && decoded.size() > programPath.size() &&
                        decoded.compare(0, programPath.size(), programPath) == 0 &&
                        decoded[programPath.size()] == L'/';
    const size_t slash = byFile ? programPath.size() : rest.find(L'/');
    if (slash == std::wstring::npos)
        return false;
    const std::wstring module = byFile ? programPath : DecodePercents(rest.substr(0, slash));
    std::wstring name = byFile ? decoded.substr(slash + 1) : DecodePercents(rest.substr(slash + 1));
    std::wstring type;
    const size_t typeSlash = name.find(L'/');
    if (typeSlash != std::wstring::npos) {
        type = name.substr(typeSlash + 1);
        name.resize(typeSlash);
    }
    if (name.empty())
        return false;
    std::wstring nameStorage, typeStorage;
    LPCWSTR nameKey = ResourceKey(name, nameStorage);
    LPCWSTR typeKey = type.empty() ? RT_HTML : ResourceKey(type, typeStorage);
    // GetModuleHandle finds only modules already loaded; null, passed for an empty module name,
    // means the program itself.
    HMODULE handle = byFile ? AfxFindResourceHandle(nameKey, typeKey)
                            : GetModuleHandle(module.empty() ? nullptr : module.c_str());
    if (!handle)
        return false;
    HRSRC found = FindResource(handle, nameKey, typeKey);
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(handle, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return false;
    // Copied, because the resource's memory belongs to its module.
    bytes.assign(static_cast<const char*>(data), SizeofResource(handle, found));
    return true;
}

bool ReadFile(const std::wstring& path, std::string& bytes)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

} // namespace

void RegisterUrlScheme(const std::wstring& scheme, SchemeReader reader)
{
    std::lock_guard<std::mutex> hold(SchemeLock());
    // The key is stored as given, while ReadUrl looks up a lower-cased scheme, so a key with
    // capitals would not be found. ReadUrl handles "file" and "res" before it gets to this map.
    Schemes()[scheme] = std::move(reader);
}

std::wstring WithoutFragment(const std::wstring& url)
{
    const size_t hash = url.find(L'#');
    return hash == std::wstring::npos ? url : url.substr(0, hash);
}

std::wstring FragmentOf(const std::wstring& url)
{
    const size_t hash = url.find(L'#');
    return hash == std::wstring::npos ? std::wstring() : url.substr(hash + 1);
}

std::wstring ResolveUrl(const std::wstring& base, const std::wstring& relative)
{
    if (relative.empty())
        return base;
    if (base.empty() || !SchemeOf(relative).empty())
        return relative;
    if (relative[0] == L'#')
        return WithoutFragment(base) + relative;
    std::wstring root, path;
    SplitRoot(WithoutFragment(base), root, path);
    std::wstring target;
    if (relative[0] == L'/' || relative[0] == L'\\') {
        target = relative;
    } else {
        target = path.substr(0, path.rfind(L'/') + 1) + relative;
    }
    for (auto& c : target)
        if (c == L'\\')
            c = L'/';
    const std::wstring fragment =
        relative.find(L'#') == std::wstring::npos ? std::wstring() : L"#" + FragmentOf(target);
    // Only the path is folded, so dots and slashes in a fragment survive.
    return root + FoldDots(WithoutFragment(target)) + fragment;
}

bool ReadUrl(const std::wstring& address, std::string& bytes)
{
    const std::wstring url = WithoutFragment(address);
    const std::wstring scheme = SchemeOf(url);
    if (scheme.empty())
        return ReadFile(DecodePercents(url), bytes);
    if (scheme == L"file") {
        std::wstring path = url.substr(5);
        if (path.compare(0, 2, L"//") == 0)
            path = path.substr(path.find(L'/', 2) == std::wstring::npos ? path.size() : path.find(L'/', 2));
        return ReadFile(DecodePercents(path), bytes);
    }
    if (scheme == L"res")
        return url.compare(0, 6, L"res://") == 0 && ReadResource(url, bytes);
    SchemeReader reader;
    {
        // The reader is copied under the lock and called after its release, so it may itself call
        // ReadUrl or RegisterUrlScheme; a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> hold(SchemeLock());
        auto it = Schemes().find(scheme);
        if (it == Schemes().end())
            return false;
        reader = it->second;
    }
    return reader(url, bytes);
}

} // namespace platform::html
