// The program's resource tables: the keys that the menus show are the keys that act, the accelerator
// table's own bindings, the prompts and other strings, the dialog templates and the version block.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"

#include "resource.h"

#include <afx/afxres.h>
#include <ctrlkit/CCLApp.h>
#include <platform/accelerators.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/input.h>
#include <platform/menus.h>
#include <platform/resources.h>
#include <platform/textcodec.h>
#include <platform/window.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The string, menu, accelerator and dialog loads below all take this module handle, so they read
// one module's resources.
HINSTANCE Program()
{
    return platform::ProgramModule();
}

// LoadString returns the number of characters copied, without the terminator, and 0 when the id
// has no string. An absent string therefore comes back as an empty one, and HasString is the way
// to ask about presence. Text beyond 1023 characters would be cut off.
std::wstring String(UINT id)
{
    wchar_t buffer[1024] = {};
    const int length = ::LoadString(Program(), id, buffer, 1024);
    return std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

bool HasString(UINT id)
{
    // Eight characters are enough because only a positive count matters; a longer string is cut to
    // seven and still counts as present.
    wchar_t buffer[8] = {};
    return ::LoadString(Program(), id, buffer, 8) > 0;
}

// Returns a copy of the main frame's table that outlives the handle. The table is copied in two
// steps: a call with a null buffer gives the number of entries, and a second call fills a vector
// of that size.
std::vector<ACCEL> Accelerators()
{
    HACCEL table = ::LoadAccelerators(Program(), MAKEINTRESOURCE(IDR_MAINFRAME));
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_NE(table, nullptr);
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTable(table, nullptr, 0)));
    ::CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
    ::DestroyAcceleratorTable(table);
    return entries;
}

// The command that a key with these modifiers sends, if any (the NOINVERT flag aside).
std::optional<WORD> CommandOf(const std::vector<ACCEL>& table, BYTE flags, WORD key)
{
    for (const ACCEL& a : table) {
        // The flags must match exactly, so Ctrl+N does not find the entry for Ctrl+Shift+N, and a
        // character entry never matches a virtual key. With NOINVERT masked out, an entry of 0x0B
        // (virtual key, NOINVERT, Ctrl) equals the wanted 0x09. The first match wins.
        if ((a.fVirt & ~FNOINVERT) == flags && a.key == key)
            return a.cmd;
    }
    // An empty result keeps an unbound key distinct from any command number.
    return std::nullopt;
}

// The keys a menu text shows after its tab ("Ctrl+Shift+T", "Alt+<", "Shift+Tab"), as an entry.
bool KeysOfText(const std::wstring& shown, BYTE& flags, WORD& key)
{
    // The flags are built up bit by bit, so they start from zero whatever the caller passed. After
    // a false return they may hold some modifiers, while the key is unchanged.
    flags = 0;
    std::wstring rest = shown;
    for (;;) {
        const size_t plus = rest.find(L'+');
        // A plus at the very end is the key itself and not a separator. "Ctrl++" gives the
        // modifier "Ctrl" and then stops with "+" left over.
        if (plus == std::wstring::npos || plus + 1 == rest.size())
            break;
        // Modifiers are matched by exact spelling and case and may come in any order; an unknown
        // one rejects the whole text.
        const std::wstring modifier = rest.substr(0, plus);
        if (modifier == L"Ctrl")
            flags |= FCONTROL;
        else if (modifier == L"Shift")
            flags |= FSHIFT;
        else if (modifier == L"Alt")
            flags |= FALT;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    // Longer key names must be listed here. Any other name of more than one character is refused
    // below, which fails the shortcut test for the menu item that shows it.
    static const std::map<std::wstring, WORD> named = {{L"Up", VK_UP}, {L"Down", VK_DOWN}, {L"Tab", VK_TAB}};
    if (auto it = named.find(rest); it != named.end()) {
        flags |= FVIRTKEY;
        key = it->second;
        return true;
    }
    if (rest.size() != 1)
        return false;
    // These two are bound by character, so the virtual key flag stays off: "Alt+<" becomes FALT
    // with '<', the form the accelerator table holds.
    if (rest == L"<" || rest == L">") {
        key = rest[0]; // a character entry
        return true;
    }
    flags |= FVIRTKEY;
    // Virtual key codes of letters are their capital ASCII codes, so a shown "z" and "Z" both give
    // 0x5A.
    key = static_cast<WORD>(std::towupper(rest[0]));
    return true;
}

// A menu command with its full text, including the ampersand and whatever follows the tab.
struct MenuItem
{
    UINT id;
    std::wstring text;
};

// Walks the menu depth first and appends in menu order, without clearing the vector first. Popups
// are entered but not recorded themselves, so the result holds commands only.
void CollectItems(HMENU menu, std::vector<MenuItem>& items)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU popup = ::GetSubMenu(menu, i)) {
            CollectItems(popup, items);
            continue;
        }
        wchar_t text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        const UINT id = ::GetMenuItemID(menu, i);
        // Separators report 0, and GetMenuItemID reports -1 where there is no command to name.
        if (id != 0 && id != static_cast<UINT>(-1))
            items.push_back({id, text});
    }
}

// Reads texts by position because popups have no command id to look them up by. Submenus are not
// entered, and ampersands stay in the text.
std::vector<std::wstring> TopLevel(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

TEST(Resources, TheMenusOfTheSchemasAndTheContextMenu)
{
    struct
    {
        UINT id;
        std::vector<std::wstring> popups;
    } cases[] = {
        {IDR_MAINFRAME, {L"&File", L"&View", L"&Help"}},
        {IDR_INPUTVIEW, {L"&File", L"&Edit", L"&View", L"&Style", L"Si&ze", L"&Window", L"&Help"}},
        {IDR_OUTPUTVIEW, {L"&File", L"&View", L"&Window", L"&Help"}},
        {IDR_NOTIFICATIONS, {L"PROJECTBAR", L"FILTER"}},
        {IDR_EQUATION_CONTEXT, {L"&Equation"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        HMENU menu = ::LoadMenu(Program(), MAKEINTRESOURCE(c.id));
        // A failed load ends the test here, before the null handle is used.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(TopLevel(menu), c.popups);
        ::DestroyMenu(menu);
    }

    // The filter commands are 32890 to 32905, named "1" to "16".
    HMENU hidden = ::LoadMenu(Program(), MAKEINTRESOURCE(IDR_NOTIFICATIONS));
    std::vector<MenuItem> items;
    // Position 1 is the second popup, the one the table above calls FILTER.
    CollectItems(::GetSubMenu(hidden, 1), items);
    // The count is checked first, so a short or long list stops here instead of giving misleading
    // matches below.
    ASSERT_EQ(items.size(), 16u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].id, ID_FILTER_FIRST + i);
        EXPECT_EQ(items[i].text, std::to_wstring(i + 1));
    }
    ::DestroyMenu(hidden);
}

// The check runs from menus to keys only: a shortcut shown without a binding fails, while a
// binding that no menu shows passes unnoticed. IDR_NOTIFICATIONS is not among the menus examined.
TEST(Resources, EveryShortcutAMenuShowsIsBoundToItsCommand)
{
    const std::vector<ACCEL> table = Accelerators();
    for (UINT menuId : {IDR_MAINFRAME, IDR_INPUTVIEW, IDR_OUTPUTVIEW, IDR_EQUATION_CONTEXT}) {
        HMENU menu = ::LoadMenu(Program(), MAKEINTRESOURCE(menuId));
        std::vector<MenuItem> items;
        CollectItems(menu, items);
        ::DestroyMenu(menu);
        for (const MenuItem& item : items) {
            const size_t tab = item.text.find(L'\t');
            if (tab == std::wstring::npos)
                continue;
            SCOPED_TRACE(platform::Utf8FromWide(item.text));
            BYTE flags = 0;
            WORD key = 0;
            // A text ending in a tab and "Ctrl+Shift+T" yields the virtual key, Ctrl and Shift
            // flags with 'T', which the table binds to ID_VIEW_NESTING.
            ASSERT_TRUE(KeysOfText(item.text.substr(tab + 1), flags, key));
            const std::optional<WORD> bound = CommandOf(table, flags, key);
            // The optional must hold a value before it is dereferenced below.
            ASSERT_TRUE(bound.has_value());
            // The New item opens the dialog; its key makes a document of the last template at once.
            EXPECT_EQ(*bound, item.id == ID_FILE_NEW_FROM_TEMPLATE ? ID_FILE_NEW : item.id);
        }
    }
}

// Covers keys that the menu test cannot vouch for, such as a second key for the same command: both
// Ctrl+Shift+N and Ctrl+Shift+T send ID_VIEW_NESTING.
TEST(Resources, TheAcceleratorTablesOwnBindings)
{
    const std::vector<ACCEL> table = Accelerators();
    struct
    {
        BYTE flags;
        WORD key;
        WORD command;
    } cases[] = {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
        {FVIRTKEY | FCONTROL | FSHIFT, 'N', ID_VIEW_NESTING},
        {FVIRTKEY | FCONTROL | FSHIFT, 'T', ID_VIEW_NESTING},
        {FVIRTKEY | FCONTROL, 'Y', ID_EDIT_REDO},
        {FVIRTKEY | FCONTROL, 'A', ID_EDIT_SELECT_ALL},
        {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
        {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
        {FVIRTKEY | FCONTROL | FSHIFT | FALT, 'U', ID_STYLE_USER2},
        {FALT, '<', ID_SIZE_SMALLER},
        {FALT, '>', ID_SIZE_LARGER},
        {FVIRTKEY, VK_PRIOR, ID_SCROLL_PAGE_UP},
        {FVIRTKEY, VK_NEXT, ID_SCROLL_PAGE_DOWN},
        {FVIRTKEY, VK_DOWN, ID_SCROLL_LINE_DOWN},
        {FVIRTKEY, VK_UP, ID_SCROLL_LINE_UP},
        {FVIRTKEY, VK_LEFT, ID_SCROLL_LINE_LEFT},
        {FVIRTKEY, VK_RIGHT, ID_SCROLL_LINE_RIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Comparing optionals makes a missing binding an ordinary failure, and the remaining rows
        // are still checked.
        EXPECT_EQ(CommandOf(table, c.flags, c.key), std::optional<WORD>(c.command));
    }
    // Every entry leaves the menu bar alone.
    for (const ACCEL& a : table)
        EXPECT_TRUE(a.fVirt & FNOINVERT) << a.cmd;

    // The line-right scroll command lies outside every range that another handler takes.
    const std::pair<UINT, UINT> ranges[] = {{32769, 32939}, {0xE87F, 0xE9FF}, {57344, 61999}};
    // Both ends belong to a range. The second range is 59519 to 59903 in decimal and so lies
    // wholly inside the third.
    for (const auto& [first, last] : ranges)
        EXPECT_FALSE(ID_SCROLL_LINE_RIGHT >= first && ID_SCROLL_LINE_RIGHT <= last);
}

TEST(Resources, PromptsTipsAndOtherStrings)
{
    // In command strings the part before the newline is the status bar prompt and the part after
    // it the tooltip. The document type string has seven fields split by newlines, the first of
    // them empty. Texts are compared character for character, trailing blanks included.
    struct
    {
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {IDR_MAINFRAME, L"Quiltra"},
        {IDR_QUILTRTYPE, L"\nQuiltra\nQuiltra\nQuiltra Files - Unicode (*.zare)\n.zare\nQuiltra.Document\nQuiltra Document"},
        {AFX_IDS_APP_TITLE, L"Quiltra"},
        {AFX_IDS_IDLEMESSAGE, L"Ready"},
        {ID_FILE_NEW_FROM_TEMPLATE, L"Create a new document\nNew"},
        {ID_FILE_NEW, L"Create a new document\nNew"},
        {ID_VIEW_MAINBAR, L"Show or hide the Standard toolbar\nToggle Standard toolbar"},
        {ID_VIEW_OUTPUTBAR, L"Show or hide the Standard toolbar\nToggle Standard toolbar"},
        {ID_FILTER_MODE, L"Set the filtering mode\nFiltering mode "},
        {ID_STYLE_DEFINE, L"Change fonts and charakter styles in style definitions"},
        {ID_SIZE_DEFINE, L"Change typsizes in size definitions"},
        {ID_EXPRESSION_SCALE_AUTO, L"Select Auto expression scale mode\nAuto scale mode"},
        {ID_EXPRESSION_SCALE_25, L"Select expression scale 25 %\nScale 25 %"},
        {ID_EXPRESSION_SCALE_500, L"Select expression scale 500 %\nScale 500 %"},
        {ID_FILE_MRU_FILE1, L"Open this document"},
        {ID_FILE_MRU_FILE16, L"Open this document"},
        {ID_INDICATOR_ZOOM, L"Zoom:                "},
        {ID_INDICATOR_PAGE, L"Page:        "},
        {IDS_TOOLBAR_TITLE, L"Standard"},
        {IDS_PAGE_FORMAT, L"%d"},
        {IDS_LIBRARY_FILTER, L"Expression Library Files (*.xml)|*.xml|All Files (*.*)|*.*||"},
        {IDS_LIBRARY_EXTENSION, L"xml"},
        {AFX_IDS_SCCLOSE, L"Close the active window and prompts to save the documents"},
        {ID_HELP_INDEX, L"Display the Index to the online documentation"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(String(c.id), c.text) << c.id;

    // The component failure has a text to show.
    EXPECT_FALSE(String(IDS_OLE_INIT_FAILED).empty());
    // Commands without a prompt have no string at all.
    const UINT silent[] = {ID_LIBRARY_NEW, ID_LIBRARY_EXPORT, ID_LIBRARY_IMPORT, ID_PAGE_ZOOM_50, ID_PAGE_ZOOM_500,
                           ID_HELP_FINDER, ID_TIP_OF_THE_DAY, ID_PROJECTBAR_ITEM_CHANGED};
    // Giving one of these commands a string means taking it off this list.
    for (UINT id : silent)
        EXPECT_FALSE(HasString(id)) << id;

    // Every other item of the input view's menu has its prompt.
    const std::set<UINT> without = {ID_LIBRARY_NEW, ID_LIBRARY_EXPORT, ID_LIBRARY_IMPORT};
    HMENU menu = ::LoadMenu(Program(), MAKEINTRESOURCE(IDR_INPUTVIEW));
    std::vector<MenuItem> items;
    CollectItems(menu, items);
    ::DestroyMenu(menu);
    for (const MenuItem& item : items) {
        // The exempt commands are also in the silent list, so a prompt added to one of them fails
        // there, while this loop passes over it.
        if (!without.count(item.id)) {
            EXPECT_TRUE(HasString(item.id)) << platform::Utf8FromWide(item.text);
        }
    }
}

// Returning FALSE leaves every message to the default handling, and nothing here closes the
// dialog; the callback in the test has to do that.
INT_PTR CALLBACK PlainDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

TEST(Resources, TheDialogTemplatesWithTheirTitlesAndControls)
{
    struct
    {
        UINT id;
        const wchar_t* title;
        std::vector<int> controls;
    } cases[] = {
        {IDD_ABOUTBOX, L"About Equarion Quiltra", {IDOK}},
        {IDD_FILETYPE, L"New", {IDOK, IDCANCEL, IDC_GROUP_LIST, IDC_TEMPLATE_LIST, IDC_TEMPLATE_TIP, IDC_SHOW_AT_STARTUP}},
        {IDD_DOCPROPERTIES, L"Document Properties",
         {IDOK, IDCANCEL, IDC_PROP_CHANGE_TEMPLATE, IDC_PROP_TEMPLATE_NAME, IDC_PROP_AUTHOR, IDC_PROP_INSTITUTION,
          IDC_PROP_COMMENTS, IDC_PROP_BACKGROUND, IDC_PROP_BROWSE_BACKGROUND}},
        {IDD_ERROR, L"Error", {IDOK, IDC_ERROR_TEXT, IDC_ERROR_ICON, IDC_ERROR_HEADING}},
        {IDD_LIBRARY, L"Experssion Library Manager",
         {IDOK, IDCANCEL, IDC_LIBRARY_DOCUMENT, IDC_LIBRARY_LIBRARY, IDC_LIBRARY_COPY, IDC_LIBRARY_COPY_RUN,
          IDC_LIBRARY_CLEAR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::wstring title;
        std::vector<int> missing;
        // The answer must be set up before the dialog opens, because DialogBoxParam returns only
        // once the dialog has ended. The callback writes to the locals by reference, which is
        // sound as they outlive that call.
        platform::testing::AnswerNextDialog([&](HWND dialog) {
            title = WindowText(dialog);
            // Absent controls are collected and not asserted one by one, so the dialog still
            // reaches EndDialog and the test cannot hang on it.
            for (int control : c.controls) {
                if (!::GetDlgItem(dialog, control))
                    missing.push_back(control);
            }
            ::EndDialog(dialog, IDOK);
        });
        // IDOK comes from the callback's EndDialog, so this also shows that the template loaded; a
        // dialog that cannot be created returns another value.
        EXPECT_EQ(::DialogBoxParam(Program(), MAKEINTRESOURCE(c.id), nullptr, PlainDialog, 0), IDOK);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(missing.empty());
    }
}

// The using declaration makes the inherited member public, so the test can call it directly.
class VersionReader : public CCLApp
{
public:
    using CCLApp::GetProductInfo;
};

TEST(Resources, TheVersionBlockNamesTheProductAndItsBuild)
{
    VersionReader app;
    CString product, version, build;
    // The three strings are filled through references, so their values mean something only after
    // success. The build is the last of the four version numbers: "3, 9, 0, 10123" gives "10123".
    ASSERT_TRUE(app.GetProductInfo(product, version, build));
    EXPECT_EQ(std::wstring(product.GetString()), L"Equarion Quiltra");
    EXPECT_EQ(std::wstring(version.GetString()), L"3, 9, 0, 10123");
    EXPECT_EQ(std::wstring(build.GetString()), L"10123");
}

} // namespace
