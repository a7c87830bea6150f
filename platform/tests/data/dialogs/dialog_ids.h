// Identifiers of the menu and dialog tests' script.
#define IDR_EDITOR 300
#define IDR_EDITOR_EX 301
#define IDD_NAME 400
#define IDD_CHOICE 401
#define IDC_NAME_LABEL 1100
#define IDC_NAME 1101
#define IDC_SMALL 1102
#define IDC_LARGE 1103
#define IDC_SHOUT 1104
#define ID_FILE_OPEN 40001
#define ID_FILE_SAVE 40002
#define ID_FILE_EXIT 40003
#define ID_VIEW_SMALL 40010
#define ID_VIEW_LARGE 40011
#define ID_VIEW_GRID 40012
