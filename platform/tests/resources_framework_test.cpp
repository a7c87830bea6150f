// The framework's own strings and prompts (platform/res/platform.rc), found through the resource
// chain after the program (tests/data/resources/framework_program.rc) and after a library with
// resources of its own (chain_library.rc), both of which override some of them.

#include <afx/afxres.h>
#include <platform/CString.h>
#include <platform/resources.h>
#include <platform/system.h>

#include <gtest/gtest.h>

#include <string>

// Checks which text a string identifier yields when the program, a library with its own resources
// and the framework's library may all hold one. Chain and CString::LoadString go through the
// search order, whereas LoadString with a module handle asks that module alone, so putting the two
// side by side shows whose text won. The last test also changes the resource handle that the chain
// consults and sets it back to null, because that state outlives a single lookup.
extern "C" const char* QuiltraResourceFixtureName();

namespace {

// Returns whatever text the lookup left, even after a failure, so that the caller's comparison
// still runs. The check has to be EXPECT_TRUE: the fatal ASSERT forms of googletest only compile
// in functions returning void.
std::wstring Chain(UINT id)
{
    std::wstring text;
    EXPECT_TRUE(platform::LoadChainString(id, text)) << id;
    return text;
}

TEST(ResourcesFramework, ThePlatformLibraryIsAModuleOfItsOwn)
{
    // Besides comparing the name, the call gives the program a real reference to the fixture
    // library, so a linker that drops unreferenced libraries has a reason to keep it.
    ASSERT_STREQ(QuiltraResourceFixtureName(), "platform_resources_fixture");
    HMODULE framework = GetModuleHandle(L"platform");
    // This must be fatal: a null module means the program itself to LoadString, so the checks
    // below would read the program's strings instead of the framework's.
    ASSERT_NE(framework, nullptr);
    EXPECT_NE(framework, GetModuleHandle(nullptr));
    // The short name and the file name with its prefix and suffix have to lead to one and the same
    // handle.
    EXPECT_EQ(GetModuleHandle(L"libplatform.so"), framework);
    EXPECT_NE(framework, GetModuleHandle(L"platform_resources_fixture"));
    wchar_t buffer[64];
    // The result counts characters without the terminator, so "Ready" gives 5. Through the chain
    // the same identifier gives the program's text, which is why the module is asked directly
    // here.
    EXPECT_EQ(LoadString(framework, AFX_IDS_IDLEMESSAGE, buffer, 64), 5);
    EXPECT_STREQ(buffer, L"Ready");
}

// Each identifier is loaded twice, through the chain and through CString, and both must give the
// same text. The table holds only strings that neither the program nor the fixture library
// overrides; overridden ones belong in the next test.
TEST(ResourcesFramework, TheFrameworksStringsAreFoundThroughTheChain)
{
    struct Case
    {
        UINT id;
        const wchar_t* text;
    };
    // Texts are compared as stored: %1 and %2 stay unfilled, and a newline stays in the string. In
    // the command texts it parts the longer prompt from the short tip, as in "Create a new
    // document" and "New".
    const Case cases[] = {
        {AFX_IDS_OPENFILE, L"Open"},
        {AFX_IDS_SAVEFILE, L"Save As"},
        {AFX_IDS_SAVEFILECOPY, L"Save As"},
        {AFX_IDS_ALLFILTER, L"All Files (*.*)"},
        {AFX_IDS_HELPMODEMESSAGE, L"Select an object on which to get Help"},
        {AFX_IDP_ASK_TO_SAVE, L"Save changes to %1?"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, L"Failed to create empty document."},
        {AFX_IDP_FAILED_TO_OPEN_DOC, L"Failed to open document."},
        {AFX_IDP_FAILED_TO_SAVE_DOC, L"Failed to save document."},
        {AFX_IDP_INVALID_FILENAME, L"Invalid filename."},
        {AFX_IDP_FILE_TOO_LARGE, L"The file is too large to open."},
        {AFX_IDP_FAILED_TO_START_PRINT, L"Could not start print job."},
        {AFX_IDP_FAILED_TO_LAUNCH_HELP, L"Failed to launch help."},
        {AFX_IDP_INTERNAL_FAILURE, L"Internal application error."},
        {AFX_IDP_COMMAND_FAILURE, L"Command failed."},
        {AFX_IDP_FAILED_MEMORY_ALLOC, L"Insufficient memory to perform operation."},
        {AFX_IDP_PARSE_INT, L"Please enter an integer."},
        {AFX_IDP_PARSE_REAL, L"Please enter a number."},
        {AFX_IDP_PARSE_INT_RANGE, L"Please enter an integer between %1 and %2."},
        {AFX_IDP_PARSE_REAL_RANGE, L"Please enter a number between %1 and %2."},
        {AFX_IDP_PARSE_STRING_SIZE, L"Please enter no more than %1 characters."},
        {AFX_IDP_PARSE_RADIO_BUTTON, L"Please select a button."},
        {AFX_IDP_PARSE_BYTE, L"Please enter an integer between 0 and 255."},
        {AFX_IDP_PARSE_UINT, L"Please enter a positive integer."},
        {AFX_IDP_FAILED_INVALID_FORMAT, L"%1 has an invalid format."},
        {AFX_IDP_FAILED_INVALID_PATH,
         L"%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {AFX_IDP_FAILED_DISK_FULL, L"%1 could not be saved: the disk is full."},
        {AFX_IDP_FAILED_ACCESS_READ, L"Unable to read from %1, it is opened by someone else."},
        {AFX_IDP_FAILED_ACCESS_WRITE, L"Unable to write to %1, it is read-only or opened by someone else."},
        {AFX_IDP_FAILED_IO_ERROR_READ, L"An unexpected error occurred while reading %1."},
        {AFX_IDP_FAILED_IO_ERROR_WRITE, L"An unexpected error occurred while writing %1."},
        {ID_INDICATOR_EXT, L"EXT"},
        {ID_INDICATOR_NUM, L"NUM"},
        {ID_INDICATOR_SCRL, L"SCRL"},
        {ID_INDICATOR_OVR, L"OVR"},
        {ID_INDICATOR_REC, L"REC"},
        {ID_INDICATOR_KANA, L"KANA"},
        {AFX_IDS_SCSIZE, L"Change the window size"},
        {AFX_IDS_SCMOVE, L"Change the window position"},
        {AFX_IDS_SCMINIMIZE, L"Reduce the window to an icon"},
        {AFX_IDS_SCMAXIMIZE, L"Enlarge the window to full size"},
        {AFX_IDS_SCNEXTWINDOW, L"Switch to the next document window"},
        {AFX_IDS_SCPREVWINDOW, L"Switch to the previous document window"},
        {AFX_IDS_SCCLOSE, L"Close the active window and prompts to save the documents"},
        {AFX_IDS_SCRESTORE, L"Restore the window to normal size"},
        {AFX_IDS_SCTASKLIST, L"Activate Task List"},
        {AFX_IDS_MDICHILD, L"Activate this window"},
        {ID_FILE_NEW, L"Create a new document\nNew"},
        {ID_FILE_OPEN, L"Open an existing document\nOpen"},
        {ID_FILE_CLOSE, L"Close the active document\nClose"},
        {ID_FILE_SAVE, L"Save the active document\nSave"},
        {ID_FILE_SAVE_AS, L"Save the active document with a new name\nSave As"},
        {ID_FILE_PAGE_SETUP, L"Change the printing options\nPage Setup"},
        {ID_FILE_PRINT_SETUP, L"Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, L"Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, L"Display full pages\nPrint Preview"},
        {ID_FILE_MRU_FILE1, L"Open this document"},
        {ID_FILE_MRU_FILE16, L"Open this document"},
        {ID_APP_ABOUT, L"Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, L"Quit the application; prompts to save documents\nExit"},
        {ID_HELP_INDEX, L"Opens Help\nHelp Topics"},
        {ID_HELP_FINDER, L"List Help topics\nHelp Topics"},
        {ID_HELP, L"Display help for current task or command\nHelp"},
        {ID_CONTEXT_HELP, L"Display help for clicked on buttons, menus and windows\nHelp"},
        {ID_EDIT_CLEAR, L"Erase the selection\nErase"},
        {ID_EDIT_COPY, L"Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_CUT, L"Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_PASTE, L"Insert Clipboard contents\nPaste"},
        {ID_EDIT_SELECT_ALL, L"Select the entire document\nSelect All"},
        {ID_EDIT_UNDO, L"Undo the last action\nUndo"},
        {ID_EDIT_REDO, L"Redo the previously undone action\nRedo"},
        {ID_WINDOW_NEW, L"Open another window for the active document\nNew Window"},
        {ID_WINDOW_ARRANGE, L"Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_WINDOW_CASCADE, L"Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, L"Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_TILE_VERT, L"Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_VIEW_TOOLBAR, L"Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, L"Show or hide the status bar\nToggle StatusBar"},
        {ID_NEXT_PANE, L"Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, L"Switch back to the previous window pane\nPrevious Pane"},
    };
    for (const Case& c : cases) {
        // All rows share the same assertions, so the identifier in the trace is what tells a
        // failing row from the others.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Chain(c.id), c.text);
        CString loaded;
        EXPECT_TRUE(loaded.LoadString(c.id));
        EXPECT_EQ(loaded, c.text);
    }
    // Of the framework's identifiers only those with a text have one.
    std::wstring text;
    // The whole chain is searched, not just the framework, so these two checks also depend on the
    // program and the fixture library having no string under either identifier.
    EXPECT_FALSE(platform::LoadChainString(AFX_IDS_APP_TITLE, text));
    EXPECT_FALSE(platform::LoadChainString(ID_FILE_SEND_MAIL, text));
}

// Follows the same identifiers through the chain and then through the framework's handle, to show
// that an override hides the framework's text without replacing it.
TEST(ResourcesFramework, TheProgramAndTheLibrariesComeFirst)
{
    // The program's own idle message and caps indicator win over the framework's ...
    EXPECT_EQ(Chain(AFX_IDS_IDLEMESSAGE), L"Waiting for you");
    // One letter tells the sources apart: the program has "CAPS" with four characters, the
    // framework "CAP" with three.
    EXPECT_EQ(Chain(ID_INDICATOR_CAPS), L"CAPS");
    // ... as does a library's, though the library registered after the framework.
    EXPECT_EQ(Chain(AFX_IDS_UNTITLED), L"Nameless");
    // The framework's module still answers for itself.
    HMODULE framework = GetModuleHandle(L"platform");
    wchar_t buffer[64];
    // The fixture library's "Nameless" also has eight characters, so the count alone does not
    // prove the source; the text comparison after it does.
    EXPECT_EQ(LoadString(framework, AFX_IDS_UNTITLED, buffer, 64), 8);
    EXPECT_STREQ(buffer, L"Untitled");
    // The buffer still holds "Untitled" here. The shorter text needs its own terminator at index
    // 3, or the comparison would see the leftover "titled" after it.
    EXPECT_EQ(LoadString(framework, ID_INDICATOR_CAPS, buffer, 64), 3);
    EXPECT_STREQ(buffer, L"CAP");
    // Made the resource handle, it is searched first.
    AfxSetResourceHandle(framework);
    // The idle message suits this check because the program and the framework both have one: it
    // goes from "Waiting for you" to "Ready" and, after the reset, back again.
    EXPECT_EQ(Chain(AFX_IDS_IDLEMESSAGE), L"Ready");
    // Null takes the preference away again. Without this the framework would stay in front for the
    // tests that run later in the same process.
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(Chain(AFX_IDS_IDLEMESSAGE), L"Waiting for you");
}

} // namespace
