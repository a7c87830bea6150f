#pragma once
// Identifiers of the demonstration's property pages (properties.rc).
#define IDD_DEMO_PAGE_SHAPE 401
#define IDD_DEMO_PAGE_SLOTS 402
#define IDD_DEMO_PAGE_NOTES 403
#define IDC_DEMO_WIDTH 1201
#define IDC_DEMO_HEIGHT 1202
#define IDC_DEMO_TOP 1203
#define IDC_DEMO_BOTTOM 1204
#define IDC_DEMO_NOTES 1205
