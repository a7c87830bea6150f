#pragma once
// Identifiers of the program's resources: menus, accelerators, tool bars, bitmaps, icons, dialogs and
// their controls, strings, and the commands the program adds to the framework's standard ones. Read by
// the resource compiler and by the program's code alike, so only plain #defines.

// ---- Resources shared by number across kinds ----------------------------------------------------------

// Menu, accelerators, tool bar, strip bitmap, icon and title of the main frame (no document window).
#define IDR_MAINFRAME 128
// The document template's string and the document type's icon.
#define IDR_QUILTRTYPE 129
// Menus and tool bars of the input view and of the output view.
#define IDR_INPUTVIEW 130
#define IDR_OUTPUTVIEW 131
// A menu that is never shown: it only names the tab-strip notifications and the filter commands.
#define IDR_NOTIFICATIONS 132
// The context menu of every formula area.
#define IDR_EQUATION_CONTEXT 153

// ---- Bitmaps --------------------------------------------------------------------------------------------

// Image lists of the three tool bars: normal, hot and disabled, 24 x 24 per button, magenta transparent.
#define IDB_INPUTBAR_NORMAL 133
#define IDB_INPUTBAR_HOT 134
#define IDB_INPUTBAR_DISABLED 135
#define IDB_OUTPUTBAR_NORMAL 136
#define IDB_OUTPUTBAR_HOT 137
#define IDB_OUTPUTBAR_DISABLED 138
#define IDB_MAINBAR_NORMAL 139
#define IDB_MAINBAR_HOT 141
#define IDB_MAINBAR_DISABLED 142
// The About picture.
#define IDB_ABOUT 153

// ---- Dialogs and their controls ---------------------------------------------------------------------

#define IDD_ABOUTBOX 100
#define IDD_FILETYPE 144
#define IDD_DOCPROPERTIES 145
#define IDD_ERROR 147
#define IDD_LIBRARY 148

#define IDC_TEMPLATE_LIST 1001
#define IDC_SHOW_AT_STARTUP 1002
#define IDC_PROP_AUTHOR 1003
#define IDC_PROP_INSTITUTION 1004
#define IDC_PROP_COMMENTS 1005
#define IDC_PROP_BACKGROUND 1006
#define IDC_ERROR_TEXT 1008
#define IDC_ERROR_ICON 1009
#define IDC_TEMPLATE_TIP 1010
#define IDC_ERROR_HEADING 1011
#define IDC_PROP_TEMPLATE_NAME 1013
#define IDC_LIBRARY_DOCUMENT 1014
#define IDC_LIBRARY_LIBRARY 1015
#define IDC_LIBRARY_COPY 1016
#define IDC_LIBRARY_COPY_RUN 1017
#define IDC_LIBRARY_CLEAR 1018
#define IDC_GROUP_LIST 1018
#define IDC_PROP_CHANGE_TEMPLATE 1020
#define IDC_PROP_BROWSE_BACKGROUND 1021

// ---- Strings ----------------------------------------------------------------------------------------

// The message when the component system cannot be started.
#define IDS_OLE_INIT_FAILED 100
// Start-up found no template to offer.
#define IDS_NO_TEMPLATES 101
// A file name that would grow too long with its extension.
#define IDS_NAME_TOO_LONG 102
// The first line of the error dialog after a failed save.
#define IDS_SAVE_FAILED 103
// The ordinary tool bars' title, the page pane's format, and the library dialogs' filter and extension.
#define IDS_TOOLBAR_TITLE 61446
#define IDS_PAGE_FORMAT 61450
#define IDS_LIBRARY_FILTER 61451
#define IDS_LIBRARY_EXTENSION 61452
// Status panes of the main frame (their prompts' blanks size them).
#define ID_INDICATOR_ZOOM 59143
#define ID_INDICATOR_STYLE 59144
#define ID_INDICATOR_SIZE 59145
#define ID_INDICATOR_PAGE 59146

// ---- Commands ---------------------------------------------------------------------------------------

// Not on any menu: the tip of the day.
#define ID_TIP_OF_THE_DAY 105

// Style of the selection (input view).
#define ID_STYLE_MATH 32769
#define ID_STYLE_GREEK 32770
#define ID_STYLE_FIXED 32771
#define ID_STYLE_VARIABLE 32772
#define ID_STYLE_VECTOR 32773
#define ID_STYLE_FUNCTION 32777
#define ID_STYLE_OPERATOR 32778
#define ID_STYLE_TEXT 32779
#define ID_STYLE_USER1 32781
#define ID_STYLE_USER2 32782
#define ID_STYLE_OTHER 32783
#define ID_STYLE_DEFINE 32784
// Type size of the selection (input view).
#define ID_SIZE_SYMBOL 32790
#define ID_SIZE_REGULAR 32791
#define ID_SIZE_SUBSCRIPT 32792
#define ID_SIZE_SUBSUBSCRIPT 32793
#define ID_SIZE_OTHER 32794
#define ID_SIZE_SMALLER 32795
#define ID_SIZE_LARGER 32796
#define ID_SIZE_DEFINE 32797

#define ID_FILE_NEW_FROM_TEMPLATE 32800
#define ID_FILE_PROPERTIES 32801
#define ID_EDIT_INSERT_IMAGE 32810

#define ID_FILTER_MODE 32820
#define ID_VIEW_NESTING 32821
#define ID_VIEW_READONLY 32822
#define ID_INPUT_ZOOM_100 32823
#define ID_INPUT_ZOOM_200 32824
#define ID_INPUT_ZOOM_300 32825
#define ID_INPUT_ZOOM_500 32826
#define ID_INPUT_ZOOM_1000 32827
#define ID_LINE_SPACING 32828
// Tool bars: no document, input view, output view; the bars carry the numbers of their commands.
#define ID_VIEW_MAINBAR 32829
#define ID_VIEW_INPUTBAR 32830
#define ID_VIEW_OUTPUTBAR 32831
#define ID_VIEW_CHANGE_LAYOUT 32832
#define ID_VIEW_TABBED_TOOLBAR 32833

#define ID_PAGE_ZOOM_50 32840
#define ID_PAGE_ZOOM_75 32841
#define ID_PAGE_ZOOM_100 32842
#define ID_PAGE_ZOOM_125 32843
#define ID_PAGE_ZOOM_150 32844
#define ID_PAGE_ZOOM_200 32845
#define ID_PAGE_ZOOM_300 32846
#define ID_PAGE_ZOOM_500 32847
#define ID_ZOOM_DROPDOWN 32851

#define ID_MATHML_NO_NAMESPACE 32860
#define ID_MATHML_M_NAMESPACE 32861
#define ID_MATHML_NAMESPACE_ATTRIBUTE 32862
#define ID_VIEW_OPTIONS 32863

// Sent by the tab strips straight to their owner.
#define ID_PROJECTBAR_ITEM_ACTIVATED 32870
#define ID_PROJECTBAR_ITEM_DEACTIVATED 32871
#define ID_PROJECTBAR_ITEM_CHANGED 32872

#define ID_INPUT_NEXT 32880
#define ID_INPUT_SWITCH 32881
#define ID_INPUT_PREVIOUS 32882

// The filter menu built at run time: 16 entries.
#define ID_FILTER_FIRST 32890
#define ID_FILTER_LAST 32905

// Scrolling of the page preview by keys.
#define ID_SCROLL_PAGE_UP 32920
#define ID_SCROLL_PAGE_DOWN 32921
#define ID_SCROLL_LINE_DOWN 32922
#define ID_SCROLL_LINE_UP 32923
#define ID_SCROLL_LINE_LEFT 32924
// Outside every other range, so that no other handler can take it.
#define ID_SCROLL_LINE_RIGHT 32950

#define ID_LIBRARY_IMPORT 32925
#define ID_LIBRARY_EXPORT 32926
#define ID_LIBRARY_NEW 32927
#define ID_EXPRESSION_SCALE_DROPDOWN 32929
#define ID_EXPRESSION_SCALE_AUTO 32930
#define ID_EXPRESSION_SCALE_25 32931
#define ID_EXPRESSION_SCALE_50 32932
#define ID_EXPRESSION_SCALE_75 32933
#define ID_EXPRESSION_SCALE_100 32934
#define ID_EXPRESSION_SCALE_125 32935
#define ID_EXPRESSION_SCALE_150 32936
#define ID_EXPRESSION_SCALE_200 32937
#define ID_EXPRESSION_SCALE_300 32938
#define ID_EXPRESSION_SCALE_500 32939
