#pragma once
// Identifiers of the library's own resources (ctrlkit/res/ctrlkit.rc).

// Cursors
#define IDC_CTRLKIT_CROSS 4000
#define IDC_CTRLKIT_SPLITCOLUMN 4001
#define IDC_CTRLKIT_SPLITCROSS 4002
#define IDC_CTRLKIT_ARROWMOVE 4003
#define IDC_CTRLKIT_VDOUBLE 4004
#define IDC_CTRLKIT_SPLITROW 4005

// Tip of the day
#define IDD_TIP 104
#define IDS_TIP_DIDYOUKNOW 107
#define IDS_TIP_FILE_ABSENT 108
#define IDS_TIP_FILE_CORRUPT 109
#define IDB_TIP_LIGHTBULB 142
#define IDC_TIP_STARTUP 1001
#define IDC_TIP_NEXTTIP 1002
#define IDC_TIP_BULB 1003
#define IDC_TIP_FRAME 1017

// Image file dialog filters
#define IDS_IMAGE_OPEN_FILTER 5010
#define IDS_IMAGE_SAVE_FILTER 5014

// Splash messages of the start-up steps
#define IDS_SPLASH_TOOLBARS 61447
#define IDS_SPLASH_OPERATIONS 61448
#define IDS_SPLASH_OPDICTIONARY 61449

// Control bars
#define IDS_CTRLKIT_HIDE_DOCKED 5005

// Toolbars: the dock-side menu of a bar inside a frame emulator, and the prompt of a palette carrier's
// show-or-hide command
#define IDR_CTRLKIT_BAR_LAYOUT 4008
#define IDM_CTRLKIT_BAR_LEFT 32772
#define IDM_CTRLKIT_BAR_TOP 32773
#define IDM_CTRLKIT_BAR_RIGHT 32774
#define IDM_CTRLKIT_BAR_BOTTOM 32775
#define IDS_CTRLKIT_SHOW_TOOLBAR 61467

// Resizable docking bar
#define IDS_CTRLKIT_EXPAND_DOCKED 5003
#define IDS_CTRLKIT_CONTRACT_DOCKED 5004

// Property list: the browse button's picture and the texts of refused numbers
#define IDB_CTRLKIT_BROWSE 4006
#define IDS_CTRLKIT_LESS_LONG 5006
#define IDS_CTRLKIT_MORE_LONG 5007
#define IDS_CTRLKIT_LESS_DOUBLE 5008
#define IDS_CTRLKIT_MORE_DOUBLE 5009

// Text edit window: its editing keys and the command of the Delete key
#define IDR_CTRLKIT_EDIT_ACCEL 5002
#define ID_CTRLKIT_EDIT_DELETE 34900
