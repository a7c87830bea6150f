// Identifiers of the property page tests' scripts.
#define IDD_NAME_PAGE 600
#define IDD_LIST_PAGE 601
#define IDS_NAME_PAGE 602
#define IDC_PAGE_NAME 1300
#define IDC_PAGE_LIST 1301
// Report view with the selection always shown.
#define PAGE_LIST_STYLE 0x0009
