#pragma once
// Resource ids of the frame, emulator and schema tests.

#define IDR_TEST_FRAME 4100
#define IDR_TEST_SCHEMA_A 4101
#define IDR_TEST_SCHEMA_B 4102

#define ID_TEST_CUT 4110
#define ID_TEST_PASTE 4111
#define ID_TEST_CLIENT_ONLY 4112
#define ID_TEST_NOBODY 4113

#define IDS_TEST_LINE 4201
#define IDS_TEST_COLUMN 4202
#define IDS_TEST_TIP_LINE 4203
#define IDS_TEST_TIP_COLUMN 4204
#define IDS_TEST_LONG_TIP 4205
