// Escaping, number forms, encodings and the safe replacement of a document file.

#include "DocumentXmlText.h"

#include <afx/CFile.h>
#include <platform/paths.h>
#include <platform/system.h>
#include <platform/textcodec.h>
#include <qkernel/QKHelpers.h>
#include <qkernel/QKXmlEscape.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace ZevereDocXml {

namespace {

void appendReference(std::wstring& out, unsigned long code)
{
    wchar_t digits[16];
    int n = 0;
    do {
        digits[n++] = L"0123456789ABCDEF"[code % 16];
        code /= 16;
    } while (code != 0);
    out += L"&#x";
    while (n > 0)
        out += digits[--n];
    out += L';';
}

bool inCodePage(wchar_t c)
{
    if ((unsigned long)c < 0x80)
        return true;
    const wchar_t one[1] = {c};
    const std::string byte = platform::AnsiFromWide(std::wstring_view(one, 1));
    const std::wstring back = platform::WideFromAnsi(byte);
    return back.size() == 1 && back[0] == c;
}

} // namespace

// Attribute values are quoted with apostrophes. Reading turns raw line breaks and tabs in them into
// blanks, so there they are always references.
std::wstring escape(const std::wstring& text, bool attribute, bool keepBreaks)
{
    unsigned flags = 0;
    if (attribute)
        flags |= QK_XML_ESCAPE_APOS | QK_XML_ESCAPE_CR | QK_XML_ESCAPE_LF_TAB;
    if (keepBreaks)
        flags |= QK_XML_ESCAPE_CR | QK_XML_ESCAPE_LF_TAB;
    std::wstring out;
    out.reserve(text.size());
    QKAppendXmlEscaped(out, text, flags);
    return out;
}

std::wstring formatFixed2(double value)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return L"0.00";
    return std::wstring(buffer, result.ptr);
}

std::wstring formatLong(long value)
{
    return std::to_wstring(value);
}

std::string utf16Bytes(const std::wstring& text)
{
    std::string bytes(reinterpret_cast<const char*>(get_utf16_sign()), QK_UTF16_SIGN_LENGTH);
    bytes += platform::Utf16LEBytesFromWide(text);
    return bytes;
}

std::string ansiBytes(const std::wstring& text)
{
    std::wstring encodable;
    encodable.reserve(text.size());
    for (wchar_t c : text) {
        if (inCodePage(c))
            encodable += c;
        else
            appendReference(encodable, (unsigned long)c);
    }
    return platform::AnsiFromWide(encodable);
}

namespace {

// The folder part of a path, with its separator; empty for a bare name.
std::wstring folderOf(const std::wstring& path)
{
    const std::size_t cut = path.find_last_of(L"/\\");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// New files beside a document are named ".~q<hash of the document's name>-<process>-<n>.tmp": short
// whatever the document's name, and telling whose they are.
const wchar_t kTempPrefix[] = L".~q";
const wchar_t kTempSuffix[] = L".tmp";

std::wstring nameTag(const std::wstring& path)
{
    const std::size_t cut = path.find_last_of(L"/\\");
    const std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (wchar_t c : name) {
        hash ^= static_cast<std::uint32_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17];
    for (int i = 15; i >= 0; --i, hash >>= 4)
        digits[i] = L"0123456789abcdef"[hash & 0xF];
    digits[16] = 0;
    return std::wstring(kTempPrefix) + digits + L"-";
}

// A name beside the target that nothing else uses.
std::wstring besideName(const std::wstring& path)
{
    static std::atomic<unsigned> counter{0};
    const std::wstring start = folderOf(path) + nameTag(path) + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring name = start + std::to_wstring(counter++) + kTempSuffix;
        if (GetFileAttributes(name.c_str()) == INVALID_FILE_ATTRIBUTES)
            return name;
    }
    return std::wstring();
}

// New files of the same document that saves of processes no longer running left behind (killed half
// way): nothing else will ever remove them.
void removeLeftovers(const std::wstring& path)
{
    const std::wstring tag = nameTag(path);
    const std::wstring folder = folderOf(path);
    std::error_code ec;
    std::filesystem::directory_iterator it(platform::NativePath(folder.empty() ? L"." : folder), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::wstring name = platform::WidePath(it->path().filename().string());
        if (name.size() <= tag.size() + 4 || name.compare(0, tag.size(), tag) != 0 ||
            name.compare(name.size() - 4, 4, kTempSuffix) != 0)
            continue;
        const std::size_t dash = name.find(L'-', tag.size());
        if (dash == std::wstring::npos || dash == tag.size() || dash - tag.size() > 10)
            continue;
        unsigned long long process = 0;
        bool digits = true;
        for (std::size_t i = tag.size(); i < dash; ++i) {
            digits = digits && name[i] >= L'0' && name[i] <= L'9';
            process = process * 10 + unsigned(name[i] - L'0');
        }
        if (!digits || process > 0xFFFFFFFFull || DWORD(process) == GetCurrentProcessId())
            continue;
        if (HANDLE running = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process))) {
            CloseHandle(running);
            continue;
        }
        DeleteFile((folder + name).c_str());
    }
}

// The replaced file keeps who may read and write it.
void copyPermissions(const std::wstring& from, const std::wstring& to)
{
    std::error_code ec;
    const auto status = std::filesystem::status(platform::NativePath(from), ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return;
    std::filesystem::permissions(platform::NativePath(to), status.permissions(),
                                 std::filesystem::perm_options::replace, ec);
}

} // namespace

bool replaceFile(const wchar_t* path, const std::string& bytes)
{
    if (path == nullptr || *path == 0)
        return false;
    std::wstring target = path;
    // A link stays a link: the file it names is the one replaced.
    std::error_code ec;
    if (std::filesystem::is_symlink(platform::NativePath(target), ec)) {
        const auto resolved = std::filesystem::weakly_canonical(platform::NativePath(target), ec);
        if (ec)
            return false;
        target = platform::WidePath(resolved.string());
    }
    path = target.c_str();
    // A folder in place of the file, or a file that may not be changed, stays as it is.
    const DWORD attributes = GetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    const std::wstring folder = folderOf(target);
    if (!folder.empty() && GetFileAttributes(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    removeLeftovers(target);
    const std::wstring temp = besideName(target);
    if (temp.empty())
        return false;

    bool written = false;
    {
        CFile file;
        if (!file.Open(temp.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return false;
        TRY
        {
            if (!bytes.empty())
                file.Write(bytes.data(), UINT(bytes.size()));
            file.Flush();
            file.Close();
            written = true;
        }
        CATCH_ALL(e)
        {
            file.Abort();
        }
        END_CATCH_ALL
    }
    if (written && attributes != INVALID_FILE_ATTRIBUTES)
        copyPermissions(target, temp);
    if (!written || !MoveFileEx(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFile(temp.c_str());
        return false;
    }
    return true;
}

} // namespace ZevereDocXml
