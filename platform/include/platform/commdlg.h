#pragma once
// The desktop's own dialogs for choosing a file to open or save and for choosing a colour. They run
// modally over their owner (disabled meanwhile) while the owner's windows go on painting.

#include <platform/wintypes.h>

// ---- Files --------------------------------------------------------------------------------------------

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000

struct OPENFILENAME
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of a name and its patterns ("*.txt;*.text"), each ended by a zero, the list by another.
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    // 1-based; 0 starts on the first pair. Set to the pair chosen on return.
    DWORD nFilterIndex;
    // In: the initial name or path. Out: the chosen path, when it fits in nMaxFile characters.
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    // Positions in lpstrFile of the name and of its extension (after the '.'; the end when it has none).
    WORD nFileOffset;
    WORD nFileExtension;
    // Appended (without its '.') to a name typed without an extension; null appends nothing.
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
};
typedef OPENFILENAME* LPOPENFILENAME;

// FALSE when the user cancels or on failure (CommDlgExtendedError tells which).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);

// ---- Colours ------------------------------------------------------------------------------------------

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

struct CHOOSECOLOR
{
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    // In: the initial colour when Flags has CC_RGBINIT. Out: the colour chosen.
    COLORREF rgbResult;
    // 16 custom colours, read when the dialog opens and written back when it closes with OK.
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;

BOOL ChooseColor(LPCHOOSECOLOR cc);

// ---- Errors -------------------------------------------------------------------------------------------

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
// The chosen path did not fit in nMaxFile; lpstrFile[0] then holds the length it needs.
#define FNERR_BUFFERTOOSMALL 0x3003

// Why the last of these dialogs on the calling thread returned FALSE; 0 when the user cancelled.
DWORD CommDlgExtendedError();
