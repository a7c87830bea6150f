// The resource compiler run on small scripts: errors name the file and line and fail the build; a
// good script gives a source of tables; the framework's identifiers are those of afx/afxres.h.

#include <afx/afxres.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every identifier of afx/afxres.h, as the C++ compiler reads it.
#define AFXRES_IDENTIFIERS(X)                                                                                                                               \
    X(ID_FILE_NEW)                                                                                                                                          \
    X(ID_FILE_OPEN) X(ID_FILE_CLOSE) X(ID_FILE_SAVE) X(ID_FILE_SAVE_AS) X(ID_FILE_PAGE_SETUP) X(                                                            \
        ID_FILE_PRINT_SETUP) X(ID_FILE_PRINT) X(ID_FILE_PRINT_DIRECT) X(ID_FILE_PRINT_PREVIEW) X(ID_FILE_UPDATE)                                            \
        X(ID_FILE_SAVE_COPY_AS) X(ID_FILE_SEND_MAIL) X(ID_FILE_NEW_FRAME) X(ID_FILE_MRU_FIRST) X(                                                           \
            ID_FILE_MRU_FILE1) X(ID_FILE_MRU_FILE2) X(ID_FILE_MRU_FILE3) X(ID_FILE_MRU_FILE4) X(ID_FILE_MRU_FILE5)                                          \
            X(ID_FILE_MRU_FILE6) X(ID_FILE_MRU_FILE7) X(ID_FILE_MRU_FILE8) X(ID_FILE_MRU_FILE9) X(                                                          \
                ID_FILE_MRU_FILE10) X(ID_FILE_MRU_FILE11) X(ID_FILE_MRU_FILE12) X(ID_FILE_MRU_FILE13)                                                       \
                X(ID_FILE_MRU_FILE14) X(ID_FILE_MRU_FILE15) X(ID_FILE_MRU_FILE16) X(ID_FILE_MRU_LAST) X(                                                    \
                    ID_EDIT_CLEAR) X(ID_EDIT_CLEAR_ALL) X(ID_EDIT_COPY) X(ID_EDIT_CUT) X(ID_EDIT_FIND) X(ID_EDIT_PASTE)                                     \
                    X(ID_EDIT_PASTE_LINK) X(ID_EDIT_PASTE_SPECIAL) X(ID_EDIT_REPEAT) X(ID_EDIT_REPLACE) X(                                                  \
                        ID_EDIT_SELECT_ALL) X(ID_EDIT_UNDO) X(ID_EDIT_REDO) X(ID_WINDOW_NEW) X(ID_WINDOW_ARRANGE) X(ID_WINDOW_CASCADE)                      \
                        X(ID_WINDOW_TILE_HORZ) X(ID_WINDOW_TILE_VERT) X(ID_WINDOW_SPLIT) X(AFX_IDM_WINDOW_FIRST) X(AFX_IDM_WINDOW_LAST) X(                  \
                            AFX_IDM_FIRST_MDICHILD) X(ID_APP_ABOUT) X(ID_APP_EXIT) X(ID_HELP_INDEX) X(ID_HELP_FINDER) X(ID_HELP_USING)                      \
                            X(ID_CONTEXT_HELP) X(ID_HELP) X(ID_DEFAULT_HELP) X(ID_NEXT_PANE) X(ID_PREV_PANE) X(ID_FORMAT_FONT) X(                           \
                                ID_OLE_INSERT_NEW) X(ID_OLE_EDIT_LINKS) X(ID_OLE_EDIT_CONVERT) X(ID_OLE_EDIT_CHANGE_ICON) X(ID_OLE_EDIT_PROPERTIES)         \
                                X(ID_OLE_VERB_FIRST) X(ID_OLE_VERB_LAST) X(ID_INDICATOR_EXT) X(ID_INDICATOR_CAPS) X(ID_INDICATOR_NUM) X(                    \
                                    ID_INDICATOR_SCRL) X(ID_INDICATOR_OVR) X(ID_INDICATOR_REC) X(ID_INDICATOR_KANA) X(ID_SEPARATOR)                         \
                                    X(ID_VIEW_TOOLBAR) X(ID_VIEW_STATUS_BAR) X(ID_VIEW_REBAR) X(ID_VIEW_AUTOARRANGE) X(                                     \
                                        ID_VIEW_SMALLICON) X(ID_VIEW_LARGEICON) X(ID_VIEW_LIST)                                                             \
                                        X(ID_VIEW_DETAILS) X(ID_VIEW_LINEUP) X(ID_VIEW_BYNAME) X(AFX_ID_VIEW_MINIMUM) X(                                    \
                                            AFX_ID_VIEW_MAXIMUM) X(ID_RECORD_FIRST) X(ID_RECORD_LAST) X(ID_RECORD_NEXT)                                     \
                                            X(ID_RECORD_PREV) X(AFX_IDW_CONTROLBAR_FIRST) X(AFX_IDW_CONTROLBAR_LAST) X(                                     \
                                                AFX_IDW_TOOLBAR) X(AFX_IDW_STATUS_BAR) X(AFX_IDW_PREVIEW_BAR) X(AFX_IDW_RESIZE_BAR)                         \
                                                X(AFX_IDW_REBAR) X(AFX_IDW_DIALOGBAR) X(AFX_IDW_DOCKBAR_TOP) X(AFX_IDW_DOCKBAR_LEFT) X(                     \
                                                    AFX_IDW_DOCKBAR_RIGHT) X(AFX_IDW_DOCKBAR_BOTTOM) X(AFX_IDW_DOCKBAR_FLOAT) X(AFX_IDW_PANE_FIRST)         \
                                                    X(AFX_IDW_PANE_LAST) X(AFX_IDW_HSCROLL_FIRST) X(                                                        \
                                                        AFX_IDW_VSCROLL_FIRST) X(AFX_IDW_SIZE_BOX) X(AFX_IDW_PANE_SAVE) X(AFX_IDS_APP_TITLE)                \
                                                        X(AFX_IDS_IDLEMESSAGE) X(AFX_IDS_HELPMODEMESSAGE) X(                                                \
                                                            AFX_IDS_APP_TITLE_EMBEDDING) X(AFX_IDS_COMPANY_NAME) X(AFX_IDS_OBJ_TITLE_INPLACE)               \
                                                            X(AFX_IDS_STATUS_FONT) X(AFX_IDS_TOOLTIP_FONT) X(                                               \
                                                                AFX_IDS_SCSIZE) X(AFX_IDS_SCFIRST) X(AFX_IDS_SCMOVE) X(AFX_IDS_SCMINIMIZE)                                     \
                                                                X(AFX_IDS_SCMAXIMIZE) X(AFX_IDS_SCNEXTWINDOW) X(AFX_IDS_SCPREVWINDOW) X(AFX_IDS_SCCLOSE) X( \
                                                                    AFX_IDS_SCRESTORE) X(AFX_IDS_SCTASKLIST) X(AFX_IDS_MDICHILD)                            \
                                                                    X(AFX_IDS_DESKACCESSORY) X(AFX_IDS_OPENFILE) X(AFX_IDS_SAVEFILE) X(                     \
                                                                        AFX_IDS_ALLFILTER) X(AFX_IDS_UNTITLED) X(AFX_IDS_SAVEFILECOPY)                      \
                                                                        X(AFX_IDS_PREVIEW_CLOSE) X(AFX_IDS_UNNAMED_FILE) X(                                 \
                                                                            AFX_IDS_HIDE) X(AFX_IDP_INVALID_FILENAME)                                       \
                                                                            X(AFX_IDP_FAILED_TO_OPEN_DOC) X(AFX_IDP_FAILED_TO_SAVE_DOC) X(                  \
                                                                                AFX_IDP_ASK_TO_SAVE) X(AFX_IDP_FAILED_TO_CREATE_DOC)                        \
                                                                                X(AFX_IDP_FILE_TOO_LARGE) X(AFX_IDP_FAILED_TO_START_PRINT) X(               \
                                                                                    AFX_IDP_FAILED_TO_LAUNCH_HELP) X(AFX_IDP_INTERNAL_FAILURE)              \
                                                                                    X(AFX_IDP_COMMAND_FAILURE) X(AFX_IDP_FAILED_MEMORY_ALLOC) X(            \
                                                                                        AFX_IDP_UNREG_DONE) X(AFX_IDP_UNREG_FAILURE)                        \
                                                                                        X(AFX_IDP_DLL_LOAD_FAILED) X(                                       \
                                                                                            AFX_IDP_DLL_BAD_VERSION) X(AFX_IDP_PARSE_INT)                   \
                                                                                            X(AFX_IDP_PARSE_REAL) X(                                        \
                                                                                                AFX_IDP_PARSE_INT_RANGE) X(AFX_IDP_PARSE_REAL_RANGE)        \
                                                                                                X(AFX_IDP_PARSE_STRING_SIZE) X(                             \
                                                                                                    AFX_IDP_PARSE_RADIO_BUTTON)                             \
                                                                                                    X(AFX_IDP_PARSE_BYTE) X(                                \
                                                                                                        AFX_IDP_PARSE_UINT) X(AFX_IDP_PARSE_DATETIME)       \
                                                                                                        X(AFX_IDP_PARSE_CURRENCY) X(                        \
                                                                                                            AFX_IDP_FAILED_INVALID_FORMAT)                  \
                                                                                                            X(AFX_IDP_FAILED_INVALID_PATH) X(               \
                                                                                                                AFX_IDP_FAILED_DISK_FULL)                   \
                                                                                                                X(AFX_IDP_FAILED_ACCESS_READ)               \
                                                                                                                    X(AFX_IDP_FAILED_ACCESS_WRITE)          \
                                                                                                                        X(AFX_IDP_FAILED_IO_ERROR_READ)     \
                                                                                                                            X(AFX_IDP_FAILED_IO_ERROR_WRITE)

// Outcome of one run of the tool. An exitCode of -1 means it could not be started or did not end
// by a normal exit; output holds standard output and standard error together.
struct CompileResult
{
    int exitCode = -1;
    std::string output;
};

// Gives each test a new scratch folder and runs the real command line tool in it. A test writes
// its scripts with Write, runs Compile, then looks at the exit code, the messages and the
// generated out.cpp.
class ResourcesCompiler : public ::testing::Test
{
protected:
    // Needs QUILTRA_BUILD_DIR to point at a build that holds bin/quiltra-rc. A failed ASSERT here
    // makes the framework skip the test body but still call TearDown, so m_dir is set last.
    void SetUp() override
    {
        const char* build = std::getenv("QUILTRA_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "QUILTRA_BUILD_DIR is not set";
        m_tool = fs::path(build) / "bin" / "quiltra-rc";
        ASSERT_TRUE(fs::exists(m_tool)) << m_tool;
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/quiltra-rc-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failed clean-up through it instead of throwing
        // from TearDown.
        std::error_code error;
        // Empty when SetUp stopped before the folder was made.
        if (!m_dir.empty())
            fs::remove_all(m_dir, error);
    }

    // Replaces any file of that name. Binary mode and std::string keep each byte as given, zero
    // bytes included, which the encoding tests rely on. The stream is a temporary, so the file is
    // closed before the tool is started.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

    // Compiles one script of the scratch folder. The output name is fixed, so a test that compiles
    // several scripts must read out.cpp before the next call replaces it.
    CompileResult Compile(const std::string& name)
    {
        // popen passes on standard output only; 2>&1 brings the error messages into the same pipe.
        std::string command = m_tool.string() + " " + (m_dir / name).string() + " -o " +
                              (m_dir / "out.cpp").string() + " --module test 2>&1";
        CompileResult run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return run;
        // A line longer than 511 characters comes in several pieces, which the appending joins
        // again.
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        // Called only after the pipe has been read to its end, so the tool cannot be stuck on a
        // full pipe while this waits for it.
        int status = pclose(pipe);
        // WEXITSTATUS means something only after a normal exit. A run killed by a signal gives -1,
        // or a code above 128 if the shell reports it, and so matches neither the 0 nor the 1 that
        // the tests expect.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path m_tool;
    // Empty until mkdtemp has succeeded; TearDown uses that to tell whether there is anything to
    // delete.
    fs::path m_dir;
};

// Each script has one mistake. The tool must exit with 1, start its output with the script's path
// and the right line, and leave no out.cpp behind.
TEST_F(ResourcesCompiler, ErrorsNameTheFileAndLine)
{
    struct Case
    {
        const char* what;
        std::string script;
        // Counted from 1. For an unclosed block it is the line of the BEGIN left open, not the end
        // of the file where the lack is noticed.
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
    // This file must exist, so that the "not a bitmap" case fails on the content and not on a
    // missing file.
    Write("plain.txt", "text, not a picture\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed before each run, so the check at the end of the loop speaks of this case alone.
        fs::remove(m_dir / "out.cpp");
        Write("bad.rc", c.script);
        CompileResult run = Compile("bad.rc");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        std::string prefix = (m_dir / "bad.rc").string() + ":" + std::to_string(c.line) + ": ";
        // rfind with position 0 can match only at the very start, so this is a "starts with" test:
        // nothing may be printed before the located message.
        EXPECT_EQ(run.output.rfind(prefix, 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(m_dir / "out.cpp"));
    }
}

// Scripts that press on the tool's limits: 64-bit arithmetic, things that are not regular files,
// file and line size, nesting depth and macro growth. Each must end in one short message, like an
// ordinary mistake.
TEST_F(ResourcesCompiler, HostileScriptsAreReportedNotFatal)
{
    // Each is refused with file:line: message and exit code 1, in a few seconds, never by a signal.
    const auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    std::string macros = "#define A0 1\n";
    for (int i = 1; i <= 12; ++i)
        macros += "#define A" + std::to_string(i) + repeat(" A" + std::to_string(i - 1), 10) + "\n";
    std::string chain = "#define M0 1\n";
    for (int i = 1; i < 100000; ++i)
        chain += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + "\n";
    // The folder has the ending of a script, so only its being a folder can cause the refusal.
    fs::create_directory(m_dir / "folder.rc");
    fs::create_directory(m_dir / "sub");
    {
        // The inner block only creates the file and closes it, so that it can be resized by path
        // afterwards.
        std::ofstream big(m_dir / "big.bin", std::ios::binary);
    }
    fs::resize_file(m_dir / "big.bin", 100u << 20); // sparse: takes no room on the disk

    struct Case
    {
        const char* what;
        // A named entry must already exist in the scratch folder, since its script text is not
        // written.
        std::string name; // of the script compiled; empty: bad.rc holding the script
        std::string script;
        // With 0 the expected prefix stops at the colon after the path. A folder has no lines, and
        // for the deep blocks the line depends on where the tool's limit lies.
        int line;         // 0: any line
        const char* message;
    };
    // 9223372036854775807 is the largest signed 64-bit number. The smallest is spelt as minus
    // that, minus 1, because the digits 9223372036854775808 would be too large before the sign is
    // applied. Dividing it by -1 would give 2^63, which does not fit; the remainder and the
    // negation run into the same limit. 4611686018427387904 is 2^62, so times 4 it is 2^64, which
    // would wrap to 0 if unchecked.
    const Case cases[] = {
        {"addition overflows", "", "#if 9223372036854775807 + 1\n#endif\n", 1, "overflow"},
        {"subtraction overflows", "", "\n#if -9223372036854775807 - 2\n#endif\n", 2, "overflow"},
        {"multiplication overflows", "", "1 RCDATA\nBEGIN\n 4611686018427387904 * 4\nEND\n", 3, "overflow"},
        {"the smallest number over -1", "", "#if (-9223372036854775807 - 1) / -1\n#endif\n", 1, "overflow"},
        {"its remainder over -1", "", "#if (-9223372036854775807 - 1) % -1\n#endif\n", 1, "overflow"},
        {"the smallest number negated", "", "#if -(-9223372036854775807 - 1)\n#endif\n", 1, "overflow"},
        {"a number too large", "", "1 RCDATA\nBEGIN\n 99999999999999999999\nEND\n", 3, "too large"},
        {"a folder as the script", "folder.rc", "", 0, "not a file"},
        {"a folder included", "", "#include \"sub\"\n", 1, "sub"},
        {"a device included", "", "#include \"/dev/zero\"\n", 1, "/dev/zero"},
        {"a device as a resource file", "", "\n1 RCDATA \"/dev/zero\"\n", 2, "/dev/zero"},
        {"a resource file too large", "", "1 RCDATA \"big.bin\"\n", 1, "too large"},
        {"parentheses 10,000 deep", "", "#if " + repeat("(", 10000) + "1" + repeat(")", 10000) + "\n#endif\n",
         1, "nested too deeply"},
        {"operators 100,000 deep", "", "#if " + repeat("-", 100000) + "1\n#endif\n", 1, "nested too deeply"},
        {"pop-ups 100,000 deep", "",
         "1 MENU\nBEGIN\n" + repeat("POPUP \"a\"\nBEGIN\n", 100000) + repeat("END\n", 100001), 0,
         "nested too deeply"},
        {"version blocks 100,000 deep", "",
         "1 VERSIONINFO\nBEGIN\n" + repeat("BLOCK \"a\"\nBEGIN\n", 100000) + repeat("END\n", 100001), 0,
         "nested too deeply"},
        {"macros that expand to 10^12 tokens", "", macros + "1 RCDATA\nBEGIN\n A12\nEND\n", 16, "too much"},
        {"macros 100,000 deep", "", chain + "1 RCDATA\nBEGIN\n M99999\nEND\n", 100003, "too deeply"},
        {"a line of 2 MB", "", "1 RCDATA\nBEGIN\n \"" + std::string(2u << 20, 'x') + "\"\nEND\n", 3,
         "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.name.empty() ? "bad.rc" : c.name;
        if (c.name.empty())
            Write(name, c.script);
        // Run here and not through Compile because of the time limit: timeout stops a run after 60
        // seconds and exits with 124, so a hang shows up as a wrong exit code instead of blocking
        // the whole test program.
        const std::string command = "timeout 60 " + m_tool.string() + " " + (m_dir / name).string() + " -o " +
                                    (m_dir / "out.cpp").string() + " --module test 2>&1";
        CompileResult run;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Cut to 2000 characters here and below, to keep the report readable if the tool does
        // print a lot.
        EXPECT_EQ(run.exitCode, 1) << run.output.substr(0, 2000);
        const std::string prefix =
            (m_dir / name).string() + ":" + (c.line ? std::to_string(c.line) + ": " : std::string());
        EXPECT_EQ(run.output.rfind(prefix, 0), 0u) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 2000);
        EXPECT_LT(run.output.size(), 4096u) << "one message, not a flood";
        // Nothing is deleted between these cases: the folder starts without out.cpp, and no run
        // may create it.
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

// Follows one string from script to table. Success also shows that APSTUDIO_INVOKED is not defined
// while compiling, since the text under it would not parse.
TEST_F(ResourcesCompiler, GoodScriptGivesTables)
{
    // Windows-1252 bytes: 0xE9 is e-acute, 0x80 the euro sign.
    Write("ids.h", "#define IDS_CAFE 7\n#ifdef APSTUDIO_INVOKED\nnot script text\n#endif\n");
    // No afxres.h is written to the scratch folder, so the tool has to supply that header by
    // itself.
    Write("good.rc",
          "#include \"ids.h\"\n#include \"afxres.h\"\nSTRINGTABLE\nBEGIN\n IDS_CAFE \"caf\xe9 \x80\"\nEND\n");
    CompileResult run = Compile("good.rc");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The expected bytes are 16-bit words, low byte first. The fourteen zeros are the lengths of
    // strings 0 to 6, then 6,0 is the length of string 7. Its euro sign, byte 0x80 in the script,
    // is U+20AC and comes out as 172,32.
    std::ifstream in(m_dir / "out.cpp");
    std::string text;
    // Spaces and line breaks are dropped, so the search does not depend on how the generated
    // source is laid out.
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

// Three encodings of one script must give the same table, so the expected bytes stand once, inside
// the loop.
TEST_F(ResourcesCompiler, ScriptEncodings)
{
    // The same string (Greek alpha, the euro sign) written as UTF-16LE with its signature, UTF-8 with
    // its signature, and UTF-8 after a code page pragma; 8-bit text is Windows-1252 otherwise.
    const std::string body = "STRINGTABLE\nBEGIN\n 1 \"\xCE\xB1\xE2\x82\xAC\"\nEND\n";
    // FF FE is U+FEFF with the low byte first, the mark by which UTF-16LE text is known.
    std::string utf16 = "\xFF\xFE";
    // ASCII characters become UTF-16LE by adding a zero byte after each.
    for (unsigned char c : std::string("STRINGTABLE\nBEGIN\n 1 \"")) {
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    // The two characters outside ASCII are written out as byte pairs: B1 03 is U+03B1 and AC 20 is
    // U+20AC.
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
    // The text is held as std::string, not const char*, because the UTF-16 script is full of zero
    // bytes that would end a C string early.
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

// The bytes of the first resource in a compiled source.
std::vector<unsigned> FirstResourceBytes(const fs::path& source)
{
    std::ifstream in(source);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned> bytes;
    // Relies on the exact way the tool writes its first table. If that text is not found the
    // result is empty, which the callers catch by checking the size before they index.
    size_t start = text.find("kData0[] = {");
    if (start == std::string::npos)
        return bytes;
    // The length of the searched text, so reading begins right after the opening brace.
    start += 12;
    // Cut at the first closing "};", so the tables that follow are left out.
    std::istringstream list(text.substr(start, text.find("};", start) - start));
    std::string item;
    while (std::getline(list, item, ','))
        if (item.find_first_of("0123456789") != std::string::npos)
            bytes.push_back(static_cast<unsigned>(std::stoul(item)));
    return bytes;
}

// Compares three views of the same identifiers: their values as C++ sees them, the names found in
// the header's text, and the values the tool gives them. A new identifier in the header fails this
// test until it is added to the list above.
TEST_F(ResourcesCompiler, TheFrameworkIdentifiersAreThoseOfTheHeader)
{
    // The list is expanded with an entry macro that turns each name into its text and its value. A
    // map keeps them sorted by name; the script and the check below both walk it, so the n-th word
    // belongs to the n-th name.
    const std::map<std::string, long> cpp = {
#define AFXRES_ENTRY(name) {#name, static_cast<long>(name)},
        AFXRES_IDENTIFIERS(AFXRES_ENTRY)
#undef AFXRES_ENTRY
    };

    // The header's names, read from the file: the list above must not miss any.
    const char* source = std::getenv("QUILTRA_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "QUILTRA_SOURCE_DIR is not set";
    std::ifstream header(fs::path(source) / "platform" / "include" / "afx" / "afxres.h");
    // Without this, an unreadable header would give an empty set of names and a misleading
    // difference below.
    ASSERT_TRUE(header) << "afx/afxres.h not found";
    std::set<std::string> names;
    // Takes only names followed by a value. An include guard, which has none, is passed over, and
    // so is a macro with parameters, because the bracket follows its name directly.
    const std::regex define(R"(^\s*#\s*define\s+(\w+)\s+\S.*$)");
    for (std::string line; std::getline(header, line);) {
        std::smatch m;
        if (std::regex_match(line, m, define))
            names.insert(m[1]);
    }
    std::set<std::string> listed;
    for (const auto& [name, value] : cpp)
        listed.insert(name);
    // Equal sets, so it fails both for a name the list lacks and for one the header no longer
    // defines with a value.
    EXPECT_EQ(names, listed) << "AFXRES_IDENTIFIERS must name every identifier of afx/afxres.h";

    // What the compiler makes of each name, as WORDs of one RCDATA block, with and without including
    // the header by either of its names.
    const char* const preambles[] = {"", "#include <afx/afxres.h>\n", "#include \"afxres.h\"\n"};
    // The first preamble is empty: the identifiers must be known to a script that includes
    // nothing. The other two show that including the header changes no value.
    for (const char* preamble : preambles) {
        SCOPED_TRACE(preamble);
        std::string script = std::string(preamble) + "1 RCDATA\nBEGIN\n";
        for (const auto& [name, value] : cpp)
            script += "    " + name + ",\n";
        // Every name is followed by a comma, so a last 0 ends the list. It adds one word to the
        // expected size.
        script += "    0\nEND\n";
        Write("ids.rc", script);
        CompileResult run = Compile("ids.rc");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::vector<unsigned> bytes = FirstResourceBytes(m_dir / "out.cpp");
        // Two bytes for each word, the closing 0 included. This has to be an ASSERT, because the
        // loop below indexes by these positions.
        ASSERT_EQ(bytes.size(), 2 * (cpp.size() + 1));
        size_t i = 0;
        for (const auto& [name, value] : cpp) {
            // Puts the word together again, low byte first. Only 0 to 65535 can pass through two
            // bytes, so an identifier outside that range would fail here.
            EXPECT_EQ(static_cast<long>(bytes[2 * i] | (bytes[2 * i + 1] << 8)), value) << name;
            ++i;
        }
    }
}

// Takes a definition away, then replaces one, to show that the tool gets these names from ordinary
// macro definitions and has no built-in table behind them.
TEST_F(ResourcesCompiler, TheFrameworkIdentifiersHaveNoSecondSource)
{
    // With the header's definition gone the name is unknown: nothing else defines it.
    Write("undef.rc", "#undef ID_FILE_NEW\n1 RCDATA\nBEGIN\n    ID_FILE_OPEN, ID_FILE_NEW\nEND\n");
    // ID_FILE_OPEN in the same block is still defined; only the name removed by #undef may be
    // reported. The script includes nothing, so the definition was in force before its first line.
    CompileResult run = Compile("undef.rc");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("undefined symbol 'ID_FILE_NEW'"), std::string::npos) << run.output;

    // A script's own definition wins, before or after including the header.
    Write("own.h", "#define ID_FILE_OPEN 40001\n");
    // Both orders matter: the header must not overwrite a value set before it, and a later
    // definition must replace the header's without an error.
    for (const char* order :
         {"#include \"own.h\"\n#include \"afxres.h\"\n", "#include \"afxres.h\"\n#include \"own.h\"\n"}) {
        SCOPED_TRACE(order);
        Write("own.rc", std::string(order) + "1 RCDATA\nBEGIN\n    ID_FILE_OPEN, ID_APP_EXIT\nEND\n");
        run = Compile("own.rc");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::vector<unsigned> bytes = FirstResourceBytes(m_dir / "out.cpp");
        // Two identifiers of two bytes each.
        ASSERT_EQ(bytes.size(), 4u);
        // 40001 is 0x9C41, stored as 65 and 156: 65 + 156 * 256 = 40001.
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), 40001u);
        // The neighbour that own.h does not touch keeps the header's value, so replacing one name
        // leaves the others in force.
        EXPECT_EQ(bytes[2] | (bytes[3] << 8), static_cast<unsigned>(ID_APP_EXIT));
    }
}

} // namespace
