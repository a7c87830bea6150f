#pragma once
// The print dialog: choosing a printer, its paper and orientation, the pages and the copies; and the
// default printer's settings without a dialog. Shown with the window system's print dialog, which
// offers printing to a PDF file where no printer exists. Tests answer it with a script
// (AnswerNextPrintDialog in dialogtesting.h).

#include <platform/printing.h>
#include <platform/wintypes.h>

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_NONETWORKBUTTON 0x00200000
#define PD_CURRENTPAGE 0x00400000
#define PD_NOCURRENTPAGE 0x00800000

// Why the last common dialog failed (0 when the user cancelled).
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_PARSEFAILURE 0x1002
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_GETDEVMODEFAIL 0x1005
#define PDERR_INITFAILURE 0x1006
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_DNDMMISMATCH 0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_DEFAULTDIFFERENT 0x100C

typedef UINT_PTR(CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR(CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// hDevMode and hDevNames are movable global memory (clipboard.h) holding a DEVMODE and a DEVNAMES, or
// null. Hooks and templates are not used.
struct PRINTDLG
{
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCWSTR lpPrintTemplateName;
    LPCWSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLG* LPPRINTDLG;

// With PD_RETURNDEFAULT nothing is shown: hDevMode and hDevNames (which must come in null, else
// PDERR_RETDEFFAILURE) receive the default printer's settings. Otherwise the dialog starts from the printer,
// orientation and paper of hDevMode and hDevNames (the default printer where they are null), and from the
// page range (PD_PAGENUMS with nFromPage to nToPage, within nMinPage to nMaxPage; the range is offered unless
// PD_NOPAGENUMS, the selection unless PD_NOSELECTION); PD_PRINTSETUP asks for the printer and paper only.
// Printing to a file is offered unless PD_HIDEPRINTTOFILE or PD_DISABLEPRINTTOFILE, and always where no
// printer is installed. On OK both handles hold the choice (blocks given in are reused or reallocated), Flags
// say which pages (PD_ALLPAGES, PD_PAGENUMS with nFromPage and nToPage, or PD_SELECTION) and whether to a
// file (PD_PRINTTOFILE: DEVNAMES then names the chosen PDF file as its output, so that nobody needs to ask
// again); copies go to nCopies, or with PD_USEDEVMODECOPIES to dmCopies (nCopies 1). PD_RETURNDC or
// PD_RETURNIC put a printer DC or IC of the choice into hDC. FALSE when cancelled or failed
// (CommDlgExtendedError tells which).
BOOL PrintDlg(LPPRINTDLG printDialog);
DWORD CommDlgExtendedError();
