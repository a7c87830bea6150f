// Shell open: the desktop entry and the file types a file manager reads to start the program with a file.

#include <afx/CDocTemplate.h>
#include <afx/afxwin.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class ShellDoc : public CDocument
{
    DECLARE_DYNCREATE(ShellDoc)
};
IMPLEMENT_DYNCREATE(ShellDoc, CDocument)

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShellOpen, TheDesktopEntryAndTheTypesPatternsAreWrittenToTheDataFolder)
{
    auto dir = std::filesystem::temp_directory_path() / ("quiltra-shell-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const char* previous = std::getenv("XDG_DATA_HOME");
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);

    CWinApp app(L"Puzzle Maker");
    auto* pTemplate = new CMultiDocTemplate(0x7FF0, RUNTIME_CLASS(ShellDoc), nullptr, nullptr);
    pTemplate->m_strDocStrings =
        L"\nPuzzle\nPuzzle\nPuzzles (*.zare;*.qjsw)\n.zare;.qjsw\nPuzzle.Document\nPuzzle & <Co>";
    app.AddDocTemplate(pTemplate);
    EXPECT_TRUE(app.EnableShellOpen());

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
    EXPECT_EQ(std::filesystem::last_write_time(dir / "applications" / "puzzlemaker.desktop"), stamp);

    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

} // namespace
