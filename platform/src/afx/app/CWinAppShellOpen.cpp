// Shell open on a Linux desktop: a desktop entry that starts the program with a file, and the file
// types of the document templates as shared MIME types with their patterns. A runnable tree that ships
// its own entry, types and icons beside the program (<tree>/bin/program, <tree>/share/...) has those
// installed instead, with the entry's Exec line pointing at the running program.
#include <afx/CDocTemplate.h>
#include <afx/CWinApp.h>

#include <platform/system.h>
#include <platform/textcodec.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The user's data folder under the XDG rules. A relative value is ignored, as those rules ask, and
// HOME is tried next; an empty result means neither was usable, and EnableShellOpen then gives up.
std::string DataHome()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return std::string();
}

bool MakeFolders(const std::string& path)
{
    // Starts at 1 so that the leading '/' is not taken for an empty folder name. "/a/b" is checked
    // as "/a" and then "/a/b", parents first, because mkdir makes one level at a time.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            struct stat st
            {
            };
            if (::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0755) != 0)
                return false;
        }
    }
    return true;
}

// Writes the file only when its text changed, so that the desktop does not re-read it at every start.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            // Equal text counts as success with the file untouched.
            if (old.str() == text)
                return true;
        }
    }
    // The new text goes to a neighbour that is then renamed over the target, so a reader finds
    // either the old file or the complete new one. Keeping it in the same folder keeps the rename
    // within one file system.
    std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        // Flushed here so that a full disk shows up before the old file is replaced.
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// A desktop entry's value: the characters the format reserves are escaped.
std::string EntryValue(const std::string& s)
{
    // One pass over the input, so the added backslashes are not escaped again.
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The program's path as an argument of Exec: quoted, with the characters quoting reserves escaped.
std::string ExecArgument(const std::string& path)
{
    std::string out = "\"";
    for (char c : path) {
        // An entry's value is unescaped twice, first as a string and then as a quoted argument.
        // Thus '$' is written with two backslashes: the first reading leaves one, and the second
        // takes it away.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += "\\\\";
        // A single '%' would begin a field code such as %f, so one that belongs to the path is
        // doubled.
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

// An apostrophe is left as it is, which is valid because the attributes written below are in
// double quotes.
std::string XmlText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A name for files and types: letters, digits and '-' only.
std::string Slug(const std::string& s)
{
    // Capitals are lowered and other characters dropped: "My App 2" gives "myapp2". Different
    // names can therefore end up the same, and one with nothing usable in it becomes "program".
    std::string out;
    for (char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            out += c;
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
    }
    return out.empty() ? std::string("program") : out;
}

// A missing file and an empty one both give an empty string, and EnableShellOpen takes either as
// absent.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tree's desktop entry with its Exec lines replaced by this program's.
std::string TreeEntry(const std::string& text, const std::string& exec)
{
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // Matches at the start of the line only, so "TryExec=" passes through unchanged. An Exec
        // line in an action group is replaced as well, losing its own arguments. The exec text
        // must already be quoted.
        if (line.rfind("Exec=", 0) == 0)
            out << "Exec=" << exec << " %f\n";
        else
            out << line << "\n";
    }
    return out.str();
}

// The tree's icons (icons/<theme>/<size>/<context>/*.png and .svg) into the user's icon folders.
bool InstallTreeIcons(const std::filesystem::path& treeIcons, const std::string& data)
{
    std::error_code error;
    // Icons are optional, so a tree without the folder is a success.
    if (!std::filesystem::is_directory(treeIcons, error))
        return true;
    // Errors are collected in the code instead of thrown. One from opening or advancing the walk
    // ends the loop and is reported by the return after it.
    for (auto it = std::filesystem::recursive_directory_iterator(treeIcons, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        // The path below the icon folder is kept, so "hicolor/48x48/apps/x.png" lands under the
        // same theme, size and context in the user's folder.
        const std::filesystem::path relative = std::filesystem::relative(it->path(), treeIcons, error);
        const std::string target = data + "/icons/" + relative.generic_string();
        if (!MakeFolders(std::filesystem::path(target).parent_path().string()) ||
            !WriteIfChanged(target, ReadText(it->path())))
            return false;
    }
    return !error;
}

// What one document template contributes: the type's name, the description shown to the user and
// the file patterns that select it.
struct FileType
{
    std::string mime;
    std::string comment;
    std::vector<std::string> patterns;
};

} // namespace

// Writes the entry and the types for the current user, from the program's own tree if it has an
// entry there and otherwise from the templates, which must be registered beforehand. It can run at
// every start, since unchanged files are left alone. FALSE may come after some files have already
// been written.
BOOL CWinApp::EnableShellOpen()
{
    std::string data = DataHome();
    if (data.empty())
        return FALSE;
    wchar_t program[1024] = {};
    if (!::GetModuleFileName(nullptr, program, 1024))
        return FALSE;
    std::string programPath = platform::Utf8FromWide(program);
    // This name links everything: the files looked for in the tree, the files installed and the
    // MIME types all carry it, so changing the application's name makes new ones beside the old.
    std::string name = Slug(platform::Utf8FromWide(m_pszAppName ? m_pszAppName : L"program"));

    // Two steps up from the program: "/opt/app/bin/prog" gives "/opt/app/share".
    const std::filesystem::path tree =
        std::filesystem::path(programPath).parent_path().parent_path() / "share";
    const std::string treeEntry = ReadText(tree / "applications" / (name + ".desktop"));
    // A shipped entry settles the matter, and the templates are then not consulted. The types file
    // beside it is optional.
    if (!treeEntry.empty()) {
        const std::string treeTypes = ReadText(tree / "mime" / "packages" / (name + ".xml"));
        if (!MakeFolders(data + "/applications") ||
            !WriteIfChanged(data + "/applications/" + name + ".desktop",
                            TreeEntry(treeEntry, ExecArgument(programPath))))
            return FALSE;
        if (!treeTypes.empty() && (!MakeFolders(data + "/mime/packages") ||
                                   !WriteIfChanged(data + "/mime/packages/" + name + ".xml", treeTypes)))
            return FALSE;
        return InstallTreeIcons(tree / "icons", data) ? TRUE : FALSE;
    }

    std::vector<FileType> types;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CString exts, id, typeName;
        // A template without a file extension cannot be matched to files, so it gets no type.
        if (!pTemplate->GetDocString(exts, CDocTemplate::filterExt))
            continue;
        pTemplate->GetDocString(id, CDocTemplate::regFileTypeId);
        pTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
        FileType type;
        type.comment = platform::Utf8FromWide(std::wstring(typeName.IsEmpty() ? exts : typeName));
        std::wstring list(exts);
        size_t start = 0;
        // Splits the list at ';': ".txt;.md" gives "*.txt" and "*.md", and a piece without a
        // leading dot is kept as written. After a trailing ';' start equals the size, which yields
        // one empty piece that is skipped.
        while (start <= list.size()) {
            size_t end = list.find(L';', start);
            std::wstring one =
                list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (!one.empty() && one[0] == L'.')
                type.patterns.push_back("*" + platform::Utf8FromWide(one));
            else if (!one.empty())
                type.patterns.push_back(platform::Utf8FromWide(one));
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
        if (type.patterns.empty())
            continue;
        // Without a registered ID the first pattern names the type: for a program "myapp", "*.txt"
        // is reduced to "txt" and gives "application/x-myapp-txt".
        std::string base = id.IsEmpty() ? type.patterns.front() : platform::Utf8FromWide(std::wstring(id));
        type.mime = "application/x-" + name + "-" + Slug(base);
        types.push_back(type);
    }

    std::ostringstream entry;
    entry << "[Desktop Entry]\nType=Application\nName="
          << EntryValue(platform::Utf8FromWide(m_pszAppName ? m_pszAppName : L"Program"))
          << "\nExec=" << ExecArgument(programPath) << " %f\nTerminal=false\nNoDisplay=false\n";
    // With no types the key is left out and the entry merely starts the program. Otherwise each
    // type ends with ';', the last one included.
    if (!types.empty()) {
        entry << "MimeType=";
        for (const auto& t : types)
            entry << t.mime << ";";
        entry << "\n";
    }
    if (!MakeFolders(data + "/applications") ||
        !WriteIfChanged(data + "/applications/" + name + ".desktop", entry.str()))
        return FALSE;

    // The package defines the types the entry has just named, using the same strings, and its
    // patterns are what ties file names to them.
    if (!types.empty()) {
        std::ostringstream mime;
        mime << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
        for (const auto& t : types) {
            mime << "  <mime-type type=\"" << XmlText(t.mime) << "\">\n    <comment>" << XmlText(t.comment)
                 << "</comment>\n";
            for (const auto& p : t.patterns)
                mime << "    <glob pattern=\"" << XmlText(p) << "\"/>\n";
            mime << "  </mime-type>\n";
        }
        mime << "</mime-info>\n";
        if (!MakeFolders(data + "/mime/packages") ||
            !WriteIfChanged(data + "/mime/packages/" + name + ".xml", mime.str()))
            return FALSE;
    }
    return TRUE;
}
