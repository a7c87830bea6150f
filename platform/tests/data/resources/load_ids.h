// Identifiers of the loading test's script.
#define IDS_HELLO 1
// String resources are stored sixteen to a block, so 17 lies in the block after the one that holds
// 1 and 2.
#define IDS_EMPTY_BLOCK_NEIGHBOUR 17
#define IDS_PROMPT 32800
#define IDS_SPECIAL 2
#define IDR_MAIN 128
#define IDR_CONTEXT 153
#define IDD_ABOUT 100
#define IDD_PROPS 145
#define IDC_NAME 1001
#define IDC_LIST 1002
#define IDB_STRIP 200
#define IDI_APP 128
#define IDC_ARROW_CUR 4000
#define ID_ZOOM_100 32823
#define ID_SMALLER 32795

#ifdef APSTUDIO_INVOKED
this line is never read
#endif
