// The file dialogs: the desktop's own (native where the desktop has one, Qt's otherwise), or a test's
// script in its place. Either way the answer goes through the same rules: a name alone is taken in the
// folder shown, the default extension is added to a name without one, and the checks the flags ask for
// (the folder, the file, replacing it) may send the user back to the dialog.
#include "DesktopDialog.h"

#include "../dialogs/DialogScripts.h"

#include <platform/application.h>
#include <platform/commdlg.h>
#include <platform/dialogs.h>
#include <platform/paths.h>

#include <QFileDialog>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using platform::testing::FileDialogAnswer;
using platform::testing::FileDialogRequest;

namespace {

namespace fs = std::filesystem;

struct Filter
{
    std::wstring name;
    std::wstring patterns; // as given: "*.txt;*.text"
};

// A script whose answers the rules keep refusing would hold the dialog open for ever.
constexpr int kMaxScriptAnswers = 16;

std::vector<Filter> ReadFilters(LPCWSTR list)
{
    std::vector<Filter> filters;
    for (LPCWSTR p = list; p && *p;) {
        Filter f;
        f.name = p;
        p += f.name.size() + 1;
        // A name whose patterns are missing ends the list.
        bool last = *p == L'\0';
        f.patterns = p;
        p += f.patterns.size() + 1;
        filters.push_back(std::move(f));
        if (last)
            break;
    }
    return filters;
}

std::vector<std::wstring> SplitPatterns(const std::wstring& patterns)
{
    std::vector<std::wstring> list;
    size_t at = 0;
    while (at <= patterns.size()) {
        size_t end = patterns.find(L';', at);
        if (end == std::wstring::npos)
            end = patterns.size();
        std::wstring p = patterns.substr(at, end - at);
        p.erase(0, p.find_first_not_of(L' '));
        p.erase(p.find_last_not_of(L' ') + 1);
        if (!p.empty())
            list.push_back(p);
        at = end + 1;
    }
    return list;
}

// "*.txt" gives "txt"; patterns with wildcards in the extension ("*.*", "*") give none.
std::wstring FilterExtension(const Filter& f)
{
    std::vector<std::wstring> patterns = SplitPatterns(f.patterns);
    if (patterns.empty())
        return {};
    const std::wstring& first = patterns.front();
    size_t dot = first.rfind(L'.');
    if (dot == std::wstring::npos)
        return {};
    std::wstring ext = first.substr(dot + 1);
    if (ext.empty() || ext.find_first_of(L"*?") != std::wstring::npos)
        return {};
    return ext;
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

size_t NameOffset(const std::wstring& path)
{
    size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1]))
        --i;
    return i;
}

// After the name's last '.', the end when it has none, 0 when the name ends with the '.'.
size_t ExtensionOffset(const std::wstring& path)
{
    size_t name = NameOffset(path);
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot < name)
        return path.size();
    return dot + 1 == path.size() ? 0 : dot + 1;
}

bool HasDot(const std::wstring& path)
{
    return path.find(L'.', NameOffset(path)) != std::wstring::npos;
}

// The platform's path form: '/' between the folders.
std::wstring PlatformPath(const std::wstring& path)
{
    return platform::WidePath(platform::NativePath(path));
}

fs::path SystemPath(const std::wstring& path)
{
    return fs::path(platform::NativePath(path));
}

struct Setup
{
    bool save = false;
    std::vector<Filter> filters;
    FileDialogRequest request;
};

std::wstring DefaultExtension(const OPENFILENAME& ofn, const Setup& s, int index)
{
    // Without a default extension nothing is ever added; with one, a save takes the chosen filter's own.
    if (!ofn.lpstrDefExt)
        return {};
    if (s.save && index >= 1 && index <= static_cast<int>(s.filters.size())) {
        std::wstring ext = FilterExtension(s.filters[static_cast<size_t>(index - 1)]);
        if (!ext.empty())
            return ext;
    }
    std::wstring ext = ofn.lpstrDefExt;
    ext.erase(0, ext.find_first_not_of(L'.'));
    return ext;
}

void SetInitialPath(Setup& s, const std::wstring& file, const std::wstring& folder)
{
    std::wstring path = PlatformPath(file);
    size_t name = NameOffset(path);
    if (name > 0) {
        // A path in the file's place names the folder to start in as well.
        s.request.initialFolder = name > 1 ? path.substr(0, name - 1) : path.substr(0, name);
        s.request.initialName = path.substr(name);
    } else {
        s.request.initialFolder = PlatformPath(folder);
        s.request.initialName = path;
    }
}

Setup Describe(const OPENFILENAME& ofn, bool save)
{
    Setup s;
    s.save = save;
    s.filters = ReadFilters(ofn.lpstrFilter);
    FileDialogRequest& rq = s.request;
    rq.save = save;
    rq.owner = ofn.hwndOwner;
    rq.title = ofn.lpstrTitle ? ofn.lpstrTitle : (save ? L"Save As" : L"Open");
    for (const Filter& f : s.filters)
        rq.filters.emplace_back(f.name, f.patterns);
    int count = static_cast<int>(s.filters.size());
    int index = static_cast<int>(ofn.nFilterIndex);
    rq.filterIndex = count == 0 ? 0 : (index >= 1 && index <= count ? index : 1);
    SetInitialPath(s, ofn.lpstrFile ? ofn.lpstrFile : L"", ofn.lpstrInitialDir ? ofn.lpstrInitialDir : L"");
    rq.defaultExtension = DefaultExtension(ofn, s, rq.filterIndex);
    rq.flags = ofn.Flags;
    return s;
}

int Ask(HWND owner, const std::wstring& title, const std::wstring& text, UINT type)
{
    return MessageBox(owner, text.c_str(), title.c_str(), type);
}

// The checks the flags ask for; false (after telling the user) sends them back to the dialog.
bool Acceptable(const OPENFILENAME& ofn, const Setup& s, const std::wstring& path, bool replaceAsked,
                HWND owner)
{
    const std::wstring& title = s.request.title;
    std::error_code ec;
    fs::path file = SystemPath(path);
    std::wstring name = path.substr(NameOffset(path));
    if (name.empty())
        return false;
    bool exists = fs::exists(file, ec);
    bool folderExists = fs::is_directory(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (!folderExists && (ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
        Ask(owner, title, path + L"\nThis folder does not exist.\nCheck the path and try again.",
            MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!s.save && !exists) {
        if (ofn.Flags & OFN_FILEMUSTEXIST) {
            Ask(owner, title, name + L"\nFile not found.\nCheck the file name and try again.",
                MB_OK | MB_ICONWARNING);
            return false;
        }
        if ((ofn.Flags & OFN_CREATEPROMPT) &&
            Ask(owner, title, name + L"\nThis file does not exist.\nDo you want to create it?",
                MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (s.save && exists) {
        if ((ofn.Flags & OFN_NOREADONLYRETURN) &&
            (fs::status(file, ec).permissions() & fs::perms::owner_write) == fs::perms::none) {
            Ask(owner, title, name + L"\nThis file is read-only.\nChoose another name.",
                MB_OK | MB_ICONWARNING);
            return false;
        }
        if ((ofn.Flags & OFN_OVERWRITEPROMPT) && !replaceAsked &&
            Ask(owner, title, name + L" already exists.\nDo you want to replace it?",
                MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    return true;
}

BOOL Deliver(OPENFILENAME& ofn, const std::wstring& path, int index)
{
    if (path.size() + 1 > ofn.nMaxFile || path.size() > 0xFFFF) {
        // The buffer says how much it would take instead of the path.
        platform::commdlg::SetError(FNERR_BUFFERTOOSMALL);
        if (ofn.nMaxFile >= 1)
            ofn.lpstrFile[0] = static_cast<wchar_t>(std::min<size_t>(path.size() + 1, 0xFFFF));
        return FALSE;
    }
    std::copy(path.begin(), path.end(), ofn.lpstrFile);
    ofn.lpstrFile[path.size()] = L'\0';
    ofn.nFileOffset = static_cast<WORD>(NameOffset(path));
    ofn.nFileExtension = static_cast<WORD>(ExtensionOffset(path));
    if (index > 0)
        ofn.nFilterIndex = static_cast<DWORD>(index);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        std::wstring name = path.substr(ofn.nFileOffset);
        size_t n = std::min<size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n), ofn.lpstrFileTitle);
        ofn.lpstrFileTitle[n] = L'\0';
    }
    // Tells the caller when the name's extension is not the default one.
    ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (ofn.lpstrDefExt) {
        std::wstring ext = ofn.nFileExtension ? path.substr(ofn.nFileExtension) : std::wstring();
        std::wstring def = ofn.lpstrDefExt;
        def.erase(0, def.find_first_not_of(L'.'));
        auto lower = [](std::wstring t) {
            for (auto& c : t)
                c = static_cast<wchar_t>(std::towlower(c));
            return t;
        };
        if (lower(ext) != lower(def))
            ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return TRUE;
}

// ---- The desktop's dialog ------------------------------------------------------------------------------

// Qt reads a filter's patterns from the parentheses at the end of its name, separated by blanks; a
// name with patterns of its own keeps its words and takes ours in their place.
QString QtFilter(const Filter& f)
{
    QStringList patterns;
    for (const std::wstring& p : SplitPatterns(f.patterns))
        patterns << QString::fromStdWString(p == L"*.*" ? L"*" : p);
    QString name = QString::fromStdWString(f.name).trimmed();
    if (name.endsWith(QLatin1Char(')')) && name.lastIndexOf(QLatin1Char('(')) > 0)
        name = name.left(name.lastIndexOf(QLatin1Char('('))).trimmed();
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

FileDialogAnswer AskDesktop(const OPENFILENAME& ofn, const Setup& s, HWND owner, bool* replaceAsked)
{
    *replaceAsked = false;
    if (!platform::EnsureApplication()) {
        platform::commdlg::SetError(CDERR_DIALOGFAILURE);
        return {};
    }
    const FileDialogRequest& rq = s.request;
    QFileDialog dialog(nullptr, QString::fromStdWString(rq.title));
    dialog.setAcceptMode(s.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!s.save && (ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
    // Without the flag nobody asks before a file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(ofn.Flags & OFN_OVERWRITEPROMPT));
    QStringList names;
    for (const Filter& f : s.filters)
        names << QtFilter(f);
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        dialog.selectNameFilter(names[rq.filterIndex - 1]);
    }
    if (!rq.initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(platform::NativePath(rq.initialFolder)));
    if (!rq.initialName.empty())
        dialog.selectFile(QString::fromStdWString(rq.initialName));
    // The extension added to a bare name follows the filter the user picks.
    dialog.setDefaultSuffix(QString::fromStdWString(DefaultExtension(ofn, s, rq.filterIndex)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromStdWString(DefaultExtension(ofn, s, names.indexOf(filter) + 1)));
    });
    if (platform::commdlg::RunDesktopDialog(dialog, owner) != QDialog::Accepted)
        return {};
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return {};
    FileDialogAnswer answer;
    answer.ok = true;
    answer.path = platform::WidePath(chosen.first().toStdString());
    answer.filterIndex = names.indexOf(dialog.selectedNameFilter()) + 1;
    // Qt has asked before replacing a file, when the flag wanted it.
    *replaceAsked = s.save;
    return answer;
}

BOOL Run(LPOPENFILENAME ofn, bool save)
{
    platform::commdlg::SetError(0);
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        platform::commdlg::SetError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        platform::commdlg::SetError(CDERR_INITIALIZATION);
        return FALSE;
    }
    Setup s = Describe(*ofn, save);
    platform::commdlg::OwnerDisabled disabled(ofn->hwndOwner);
    platform::dialogs::FileDialogScript script = platform::dialogs::TakeFileDialogScript();
    for (int answers = 0;; ++answers) {
        FileDialogAnswer answer;
        bool replaceAsked = false;
        if (script) {
            if (answers == kMaxScriptAnswers) {
                std::fprintf(stderr,
                             "A scripted file dialog kept getting refused answers; it is cancelled.\n");
                return FALSE;
            }
            answer = script(s.request);
        } else {
            answer = AskDesktop(*ofn, s, disabled.Owner(), &replaceAsked);
        }
        if (!answer.ok)
            return FALSE;
        int count = static_cast<int>(s.filters.size());
        int index = answer.filterIndex >= 1 && answer.filterIndex <= count ? answer.filterIndex
                                                                           : s.request.filterIndex;
        std::wstring path = PlatformPath(answer.path);
        if (!path.empty() && !IsSeparator(path.front())) {
            std::error_code ec;
            std::wstring folder = s.request.initialFolder.empty()
                                      ? platform::WidePath(fs::current_path(ec).string())
                                      : s.request.initialFolder;
            path = folder + (folder.empty() || IsSeparator(folder.back()) ? L"" : L"/") + path;
        }
        if (!HasDot(path) && path.size() > NameOffset(path)) {
            std::wstring ext = DefaultExtension(*ofn, s, index);
            if (!ext.empty())
                path += L"." + ext;
        }
        if (!Acceptable(*ofn, s, path, replaceAsked, disabled.Owner())) {
            // Back in the dialog, where the user left it.
            s.request.filterIndex = index;
            s.request.defaultExtension = DefaultExtension(*ofn, s, index);
            SetInitialPath(s, path, s.request.initialFolder);
            continue;
        }
        if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
            std::error_code ec;
            fs::current_path(SystemPath(path).parent_path(), ec);
        }
        return Deliver(*ofn, path, index);
    }
}

} // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn)
{
    return Run(ofn, false);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn)
{
    return Run(ofn, true);
}
