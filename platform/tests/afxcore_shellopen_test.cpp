// Shell open: the desktop entry and the file types a file manager reads to start the program with a file.

#include <afx/CDocTemplate.h>
#include <afx/afxwin.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Starts shell registration with a document template and checks the files it leaves in the user's
// data folder. The first test has the desktop entry and the file types made from the application's
// name and the template's strings; the second puts ready-made files beside the test program and
// expects those to be installed instead. Both point XDG_DATA_HOME at a temporary folder before
// calling EnableShellOpen and put the variable back at the end. ShellDoc exists only to give the
// templates a document class.
class ShellDoc : public CDocument
{
    DECLARE_DYNCREATE(ShellDoc)
};
IMPLEMENT_DYNCREATE(ShellDoc, CDocument)

std::string ReadFile(const std::filesystem::path& p)
{
    // A file that can't be opened reads as an empty string, so the searches in the tests then fail
    // instead of crashing.
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShellOpen, TheDesktopEntryAndTheTypesPatternsAreWrittenToTheDataFolder)
{
    // The process id keeps two runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("quiltra-shell-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned; later,
    // previous is only tested for null.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);

    CWinApp app(L"Puzzle Maker");
    auto* pTemplate = new CMultiDocTemplate(0x7FF0, RUNTIME_CLASS(ShellDoc), nullptr, nullptr);
    // The parts are separated by line breaks. The fifth, ".zare;.qjsw", yields the two patterns,
    // the sixth, "Puzzle.Document", the end of the MIME type, and the seventh the comment text.
    pTemplate->m_strDocStrings =
        L"\nPuzzle\nPuzzle\nPuzzles (*.zare;*.qjsw)\n.zare;.qjsw\nPuzzle.Document\nPuzzle & <Co>";
    app.AddDocTemplate(pTemplate);
    EXPECT_TRUE(app.EnableShellOpen());

    // The file name is the application's name in lower case without its space: "Puzzle Maker"
    // becomes "puzzlemaker".
    std::string entry = ReadFile(dir / "applications" / "puzzlemaker.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Puzzle Maker\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find(" %f\n"), std::string::npos) << "the file's path goes to the program";
    EXPECT_NE(entry.find("MimeType=application/x-puzzlemaker-puzzledocument;\n"), std::string::npos) << entry;
    std::string types = ReadFile(dir / "mime" / "packages" / "puzzlemaker.xml");
    EXPECT_NE(types.find("<glob pattern=\"*.zare\"/>"), std::string::npos) << types;
    EXPECT_NE(types.find("<glob pattern=\"*.qjsw\"/>"), std::string::npos);
    EXPECT_NE(types.find("<comment>Puzzle &amp; &lt;Co&gt;</comment>"), std::string::npos)
        << "names are escaped";

    // A second start finds the same text and leaves the files alone.
    auto stamp = std::filesystem::last_write_time(dir / "applications" / "puzzlemaker.desktop");
    EXPECT_TRUE(app.EnableShellOpen());
    // An unchanged write time shows that the second call did not write the entry again.
    EXPECT_EQ(std::filesystem::last_write_time(dir / "applications" / "puzzlemaker.desktop"), stamp);

    // A variable that was not set must be removed again, not set to an empty text.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

TEST(ShellOpen, ARunnableTreeThatShipsItsEntryTypesAndIconsHasThemInstalled)
{
    auto dir = std::filesystem::temp_directory_path() / ("quiltra-shell-tree-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const char* previous = std::getenv("XDG_DATA_HOME");
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);

    // The tree beside this test program: <build>/tests/program -> <build>/share.
    wchar_t program[1024] = {};
    ASSERT_GT(::GetModuleFileName(nullptr, program, 1024), 0u);
    const std::filesystem::path self = std::filesystem::path(std::wstring(program));
    const std::filesystem::path tree = self.parent_path().parent_path() / "share";
    // This must equal the name derived from the application's name below: "Tree Shell 123" gives
    // "treeshell123". The process id also keeps the files apart from others in the shared build
    // tree.
    const std::string slug = "treeshell" + std::to_string(::getpid());
    const auto entryFile = tree / "applications" / (slug + ".desktop");
    const auto typesFile = tree / "mime" / "packages" / (slug + ".xml");
    const auto iconFile = tree / "icons" / "hicolor" / "48x48" / "apps" / (slug + ".png");
    for (const auto& f : {entryFile, typesFile, iconFile})
        std::filesystem::create_directories(f.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before EnableShellOpen reads it. The Exec path is wrong on purpose, to show that it gets
    // replaced.
    std::ofstream(entryFile) << "[Desktop Entry]\nType=Application\nName=Tree Shell\n"
                                "Exec=\"/somewhere/else\" %f\nIcon="
                             << slug << "\nMimeType=application/x-tree-both;\n";
    const std::string types =
        "<?xml version=\"1.0\"?>\n<mime-info><mime-type type=\"application/x-tree-both\">"
        "<glob pattern=\"*.zare\"/><glob pattern=\"*.qjsw\"/></mime-type></mime-info>\n";
    std::ofstream(typesFile) << types;
    // The length 12 counts the byte 0x89 and the eleven characters after it; binary mode keeps
    // them as they are.
    std::ofstream(iconFile, std::ios::binary) << std::string("\x89PNG picture", 12);

    CWinApp app((L"Tree Shell " + std::to_wstring(::getpid())).c_str());
    auto* pTemplate = new CMultiDocTemplate(0x7FF1, RUNTIME_CLASS(ShellDoc), nullptr, nullptr);
    // The template names only .zare while the tree's types name both endings, so the results tell
    // which source was used.
    pTemplate->m_strDocStrings = L"\nPuzzle\nPuzzle\nPuzzles (*.zare)\n.zare\nPuzzle.Document\nPuzzle";
    app.AddDocTemplate(pTemplate);
    EXPECT_TRUE(app.EnableShellOpen());

    std::string entry = ReadFile(dir / "applications" / (slug + ".desktop"));
    EXPECT_NE(entry.find("Name=Tree Shell\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=" + slug + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-tree-both;\n"), std::string::npos) << "the tree's types";
    EXPECT_EQ(entry.find("/somewhere/else"), std::string::npos) << "Exec names the running program";
    EXPECT_NE(entry.find("Exec=\"" + self.string() + "\" %f\n"), std::string::npos) << entry;
    // Unlike the entry, whose Exec line changes, the types and the icon are copied byte for byte.
    EXPECT_EQ(ReadFile(dir / "mime" / "packages" / (slug + ".xml")), types);
    EXPECT_EQ(ReadFile(dir / "icons" / "hicolor" / "48x48" / "apps" / (slug + ".png")),
              std::string("\x89PNG picture", 12));

    // Only the three files are taken out of the build tree; the folders made for them stay.
    for (const auto& f : {entryFile, typesFile, iconFile})
        std::filesystem::remove(f);
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

} // namespace
