#pragma once
// Compiled help: HtmlHelp opens our own help window on a compiled help file (.chm) with its contents,
// index and search panes beside an HTML control (htmlview.h) that shows the pages from inside the file.
// `file` may name a page after the file: "guide.chm::/topics/intro.htm".
#include <platform/wintypes.h>

#define HH_DISPLAY_TOPIC 0x0000  // dwData: a page (LPCWSTR) or 0 for the file's named or first page
#define HH_DISPLAY_TOC 0x0001    // the contents pane
#define HH_DISPLAY_INDEX 0x0002  // the index pane
#define HH_DISPLAY_SEARCH 0x0003 // the search pane
#define HH_CLOSE_ALL 0x0012      // closes every help window; returns null

// The help window's class and its children's identifiers (GetDlgItem).
#define WC_HELPWINDOW L"QuiltraHelpWindow"
#define IDC_HELP_TAB_CONTENTS 1001
#define IDC_HELP_TAB_INDEX 1002
#define IDC_HELP_TAB_SEARCH 1003
#define IDC_HELP_BACK 1004
#define IDC_HELP_FORWARD 1005
#define IDC_HELP_CONTENTS 1010 // list box: the contents, indented by level
#define IDC_HELP_INDEX 1011    // list box: the keywords
#define IDC_HELP_QUERY 1012    // edit: the words to search for
#define IDC_HELP_FIND 1013     // button: search
#define IDC_HELP_RESULTS 1014  // list box: the titles of the pages found
#define IDC_HELP_VIEW 1020     // the HTML control

// Returns the help window, or null after HH_CLOSE_ALL or when the file cannot be opened (a message box
// "Cannot open the file: <path>" tells so first).
HWND HtmlHelp(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);
