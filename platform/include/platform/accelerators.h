#pragma once
// Accelerator tables: keys bound to commands, loaded from compiled ACCELERATORS resources or made
// from entries. TranslateAccelerator (with the menus) reads a table through CopyAcceleratorTable.

#include <platform/wintypes.h>

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
    BYTE fVirt; // FVIRTKEY: key is a virtual-key code; otherwise a character
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// The table `name` of the module (null: the program); null with the last error set when missing.
HACCEL LoadAccelerators(HINSTANCE instance, LPCWSTR name);
HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
// With a null destination returns the number of entries; otherwise copies up to `count` of them and
// returns the number copied.
int CopyAcceleratorTable(HACCEL table, LPACCEL destination, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
