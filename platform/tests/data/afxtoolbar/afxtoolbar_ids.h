#pragma once
// Ids of the toolbar bar tests' resources.

#define IDR_TB_MAIN 310
#define IDR_TB_BIG 311
#define ID_TB_CUT 0x8101
#define ID_TB_COPY 0x8102
#define ID_TB_PASTE 0x8103
#define ID_TB_BOLD 0x8104
