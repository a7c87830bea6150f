// The resource compiler run on small scripts: errors name the file and line and fail the build; a
// good script gives a source of tables.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct CompileResult
{
    int exitCode = -1;
    std::string output;
};

class ResourcesCompiler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* build = std::getenv("QUILTRA_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "QUILTRA_BUILD_DIR is not set";
        m_tool = fs::path(build) / "bin" / "quiltra-rc";
        ASSERT_TRUE(fs::exists(m_tool)) << m_tool;
        char pattern[] = "/tmp/quiltra-rc-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_dir.empty())
            fs::remove_all(m_dir, error);
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    CompileResult Compile(const std::string& name)
    {
        std::string command = m_tool.string() + " " + (m_dir / name).string() + " -o " +
                              (m_dir / "out.cpp").string() + " --module test 2>&1";
        CompileResult run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path m_tool;
    fs::path m_dir;
};

TEST_F(ResourcesCompiler, ErrorsNameTheFileAndLine)
{
    struct Case
    {
        const char* what;
        std::string script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"missing END", "STRINGTABLE\nBEGIN\n    1 \"one\"\n    2 \"two\"\n", 2,
         "BEGIN without matching END"},
        {"missing END of a pop-up", "1 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"a\", 1\nEND\n",
         2, "BEGIN without matching END"},
        {"unknown keyword in a dialog",
         "1 DIALOG 0, 0, 100, 50\nBEGIN\n  PUSHBUTTON \"OK\", 1, 1, 1, 40, 14\n  PUSHBUTON \"No\", 2, 1, 20, "
         "40, 14\nEND\n",
         4, "unknown keyword 'PUSHBUTON'"},
        {"unknown keyword in a menu", "1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n  MENUITME \"b\", 2\nEND\n", 4,
         "unknown keyword 'MENUITME'"},
        {"misspelt statement", "\nSTRINGTABEL\nBEGIN\n 1 \"x\"\nEND\n", 2, "unknown keyword 'STRINGTABEL'"},
        {"missing bitmap file", "// pictures\n\n7 BITMAP \"nothere.bmp\"\n", 3,
         "cannot find file 'nothere.bmp'"},
        {"missing include file", "#include \"resource.h\"\n", 1, "cannot open include file 'resource.h'"},
        {"undefined symbol", "1 DIALOG 0, 0, 100, 50\nBEGIN\n  LTEXT \"x\", 1, 1, 1, WIDTH, 8\nEND\n", 3,
         "undefined symbol 'WIDTH'"},
        {"duplicate string", "STRINGTABLE\nBEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n", 4, "duplicate string 5"},
        {"string not closed", "STRINGTABLE\nBEGIN\n 5 \"a\nEND\n", 3, "string not closed"},
        {"#if without #endif", "#ifdef X\n1 RCDATA BEGIN 1 END\n", 2, "#if without #endif"},
        {"not a bitmap", "1 BITMAP \"plain.txt\"\n", 1, "is not a bitmap file"},
        {"accelerator option", "1 ACCELERATORS\nBEGIN\n \"A\", 1, VIRTKEY, CTRL\nEND\n", 3,
         "unknown accelerator option 'CTRL'"},
    };
    Write("plain.txt", "text, not a picture\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_dir / "out.cpp");
        Write("bad.rc", c.script);
        CompileResult run = Compile("bad.rc");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        std::string prefix = (m_dir / "bad.rc").string() + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(run.output.rfind(prefix, 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(m_dir / "out.cpp"));
    }
}

TEST_F(ResourcesCompiler, ErrorsInIncludedFilesNameThatFile)
{
    Write("ids.h", "#define IDS_A 1\n#define IDS_B\n#if IDS_A +\n#endif\n");
    Write("main.rc", "#include \"ids.h\"\n");
    CompileResult run = Compile("main.rc");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output.rfind((m_dir / "ids.h").string() + ":3: ", 0), 0u) << run.output;
}

TEST_F(ResourcesCompiler, GoodScriptGivesTables)
{
    // Windows-1252 bytes: 0xE9 is e-acute, 0x80 the euro sign.
    Write("ids.h", "#define IDS_CAFE 7\n#ifdef APSTUDIO_INVOKED\nnot script text\n#endif\n");
    Write("good.rc",
          "#include \"ids.h\"\n#include \"afxres.h\"\nSTRINGTABLE\nBEGIN\n IDS_CAFE \"caf\xe9 \x80\"\nEND\n");
    CompileResult run = Compile("good.rc");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(m_dir / "out.cpp");
    std::string text;
    for (char c; in.get(c);) {
        if (c != '\n' && c != ' ')
            text += c;
    }
    EXPECT_NE(text.find("platform::ResourceModuleRegistration"), std::string::npos);
    // Block 1 holds string 7: six empty strings before it, then 6 units "caf\u00e9 \u20ac".
    EXPECT_NE(text.find("{0,0,0,0,0,0,0,0,0,0,0,0,0,0,6,0,99,0,97,0,102,0,233,0,32,0,172,32,"),
              std::string::npos)
        << text;
}

TEST_F(ResourcesCompiler, ScriptEncodings)
{
    // The same string (Greek alpha, the euro sign) written as UTF-16LE with its signature, UTF-8 with
    // its signature, and UTF-8 after a code page pragma; 8-bit text is Windows-1252 otherwise.
    const std::string body = "STRINGTABLE\nBEGIN\n 1 \"\xCE\xB1\xE2\x82\xAC\"\nEND\n";
    std::string utf16 = "\xFF\xFE";
    for (unsigned char c : std::string("STRINGTABLE\nBEGIN\n 1 \"")) {
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    utf16 += std::string("\xB1\x03\xAC\x20", 4);
    for (unsigned char c : std::string("\"\nEND\n")) {
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    const std::pair<const char*, std::string> scripts[] = {
        {"utf16.rc", utf16},
        {"utf8.rc", "\xEF\xBB\xBF" + body},
        {"pragma.rc", "#pragma code_page(65001)\n" + body},
    };
    for (const auto& [name, text] : scripts) {
        SCOPED_TRACE(name);
        Write(name, text);
        CompileResult run = Compile(name);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(m_dir / "out.cpp");
        std::string out;
        for (char c; in.get(c);) {
            if (c != '\n' && c != ' ')
                out += c;
        }
        // String 1 after the empty string 0: two units, U+03B1 and U+20AC.
        EXPECT_NE(out.find("{0,0,2,0,177,3,172,32,"), std::string::npos) << out;
    }
}

} // namespace
