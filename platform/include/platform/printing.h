#pragma once
// Printing: printer device contexts, print jobs made of pages, the device mode that describes a
// printer's settings, the device names that say which printer, and what a printer offers.
//
// Printers are those of the window system's print service, and one of our own that always exists:
// the PDF printer, named "PDF", which prints to PDF files. Where no printer is installed the PDF
// printer is the default one.
//
// A printer DC paints as vectors and text (never as a bitmap), with every drawing call of the layer.
// Its device coordinates are pixels at the printer's resolution with (0,0) at the top-left corner of
// the printable area. The PDF printer prints at 600 dots per inch (or at the positive dmPrintQuality of
// the device mode, from 72 to 2400) on A4 paper unless the device mode says otherwise, and its whole
// sheet is printable. The stock fonts keep their screen size on paper; fonts made by the program are
// as large as their logical height says. A printer has no pixels to read: GetPixel fails, a printer DC
// is no source for blits, and an operation that reads the destination (a mix mode or raster operation
// other than a plain copy) is drawn from what it does on white paper, leaving the paper alone where it
// would keep both white and black, and painting its result on black where it would keep white; so a
// mask put down with SRCAND and a picture with SRCPAINT print as they show on the screen.

#include <platform/gdidc.h>
#include <platform/wintypes.h>

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

#define DM_SPECVERSION 0x0401

// dmFields: which members of a device mode hold a value.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_POSITION 0x00000020L
#define DM_NUP 0x00000040L
#define DM_DISPLAYORIENTATION 0x00000080L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_TTOPTION 0x00004000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L
#define DM_LOGPIXELS 0x00020000L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

// Paper sizes (portrait width x length).
#define DMPAPER_LETTER 1       // 8.5 x 11 in
#define DMPAPER_LETTERSMALL 2  // 8.5 x 11 in
#define DMPAPER_TABLOID 3      // 11 x 17 in
#define DMPAPER_LEDGER 4       // 17 x 11 in
#define DMPAPER_LEGAL 5        // 8.5 x 14 in
#define DMPAPER_STATEMENT 6    // 5.5 x 8.5 in
#define DMPAPER_EXECUTIVE 7    // 7.25 x 10.5 in
#define DMPAPER_A3 8           // 297 x 420 mm
#define DMPAPER_A4 9           // 210 x 297 mm
#define DMPAPER_A4SMALL 10     // 210 x 297 mm
#define DMPAPER_A5 11          // 148 x 210 mm
#define DMPAPER_B4 12          // 257 x 364 mm (JIS)
#define DMPAPER_B5 13          // 182 x 257 mm (JIS)
#define DMPAPER_FOLIO 14       // 8.5 x 13 in
#define DMPAPER_QUARTO 15      // 215 x 275 mm
#define DMPAPER_10X14 16       // 10 x 14 in
#define DMPAPER_11X17 17       // 11 x 17 in
#define DMPAPER_NOTE 18        // 8.5 x 11 in
#define DMPAPER_ENV_9 19       // 3.875 x 8.875 in
#define DMPAPER_ENV_10 20      // 4.125 x 9.5 in
#define DMPAPER_ENV_11 21      // 4.5 x 10.375 in
#define DMPAPER_ENV_12 22      // 4.75 x 11 in
#define DMPAPER_ENV_14 23      // 5 x 11.5 in
#define DMPAPER_ENV_DL 27      // 110 x 220 mm
#define DMPAPER_ENV_C5 28      // 162 x 229 mm
#define DMPAPER_ENV_C3 29      // 324 x 458 mm
#define DMPAPER_ENV_C4 30      // 229 x 324 mm
#define DMPAPER_ENV_C6 31      // 114 x 162 mm
#define DMPAPER_ENV_B4 33      // 250 x 353 mm
#define DMPAPER_ENV_B5 34      // 176 x 250 mm
#define DMPAPER_ENV_B6 35      // 176 x 125 mm
#define DMPAPER_ENV_MONARCH 37 // 3.875 x 7.5 in
#define DMPAPER_ISO_B4 42      // 250 x 353 mm
#define DMPAPER_A2 66          // 420 x 594 mm
#define DMPAPER_A6 70          // 105 x 148 mm
// Paper kinds of a printer beyond the standard ones are numbered from here.
#define DMPAPER_USER 256

#define DMBIN_UPPER 1
#define DMBIN_LOWER 2
#define DMBIN_MANUAL 4
#define DMBIN_AUTO 7

#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2

#define DMDUP_SIMPLEX 1
#define DMDUP_VERTICAL 2
#define DMDUP_HORIZONTAL 3

#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1

// A printer's settings; only the members that dmFields names and that lie within dmSize are read.
// Paper length and width are in tenths of a millimetre, of the sheet held upright: a printer's device
// mode gives them for its paper, and a device mode handed in sets a paper of its own with them (both
// DM_PAPERLENGTH and DM_PAPERWIDTH) where dmPaperSize names none. dmPrintQuality is a resolution in
// dots per inch or one of DMRES_*; dmScale and dmDefaultSource are kept but change nothing. The
// members of display modes follow the printer's, unused by printers. dmSize is sizeof(DEVMODE); no
// private driver bytes follow (dmDriverExtra 0).
struct DEVMODE
{
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
typedef DEVMODE* LPDEVMODE;
typedef DEVMODE* PDEVMODE;

// Which printer: the offsets (in characters, from the start of the block) of three terminated strings
// that follow in the same block: the driver ("spooler"), the device (the printer's name) and the
// output port. wDefault holds DN_DEFAULTPRN when the printer is the default one.
struct DEVNAMES
{
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// A print job's name and output: lpszOutput names a PDF file to print into instead of the printer.
struct DOCINFO
{
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
};
typedef DOCINFO* LPDOCINFO;

// Print job results: a job number above 0, or one of these.
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

#ifndef ERROR_CANCELLED
#define ERROR_CANCELLED 1223L
#endif
#ifndef ERROR_INVALID_PRINTER_NAME
#define ERROR_INVALID_PRINTER_NAME 1801L
#endif

#ifndef CALLBACK
#define CALLBACK
#endif
// Asked between pages; returning FALSE cancels the job.
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

// A DC on a printer. `device` names the printer (null or empty: the printer of the device mode's
// dmDeviceName, or else the default one); `driver` is not used, except that "DISPLAY" without a device
// is refused (the screen is no printer). `port` chooses the output: null, empty
// or the printer's own port prints to the printer; "FILE:" prints to a PDF file asked for when the
// document starts (unless DOCINFO names one); a path ending in ".pdf" prints into that file. The PDF
// printer always prints to a file and asks for it when no port or DOCINFO names one. `devMode` (may be
// null) sets orientation, paper, copies, colour, duplex and resolution where its dmFields say so.
// Null for an unknown printer (last error ERROR_INVALID_PRINTER_NAME).
HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODE* devMode);
// The same DC for asking only: capabilities and text measurement, no document.
HDC CreateIC(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODE* devMode);
// DeleteDC (gdidc.h) ends a document still open as EndDoc would.

// Starts a document: returns its job number, or SP_ERROR (last error ERROR_CANCELLED when the file
// dialog for the output was cancelled). A document started on a file is written to a file beside it
// and put in its place only by EndDoc, so that an aborted document leaves no file.
int StartDoc(HDC hdc, const DOCINFO* docInfo);
// Pages: drawing reaches the paper only between StartPage and EndPage. The DC keeps its state (objects,
// mapping, clipping) from page to page. EndPage asks the abort procedure, and aborts the document
// (returning SP_APPABORT) when it says so.
int StartPage(HDC hdc);
int EndPage(HDC hdc);
// Finishes the document (a page left open is ended first). A document without pages prints nothing.
int EndDoc(HDC hdc);
// Throws the document away: nothing reaches the printer, and a file being written is removed.
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);

// DeviceCapabilities queries.
#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_DUPLEX 7
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_DRIVER 11
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18
#define DC_COLLATE 22
#define DC_COLORDEVICE 32

// What a printer offers. DC_PAPERS fills WORDs with paper ids, DC_PAPERSIZE POINTs with the portrait
// sizes in tenths of a millimetre, DC_PAPERNAMES 64-character names (each terminated); each returns the
// number of papers, and `output` may be null to ask only for the count. DC_ORIENTATION gives 90 (a
// landscape page is a portrait one turned a quarter counter-clockwise); DC_FIELDS the dmFields the
// printer takes; DC_SIZE and DC_EXTRA sizeof(DEVMODE) and 0; DC_VERSION DM_SPECVERSION; DC_DRIVER the
// driver version; DC_COPIES the most copies; DC_DUPLEX, DC_COLLATE and DC_COLORDEVICE 1 or 0. -1 for
// an unknown printer or query. The papers are the printer's own list, for the PDF printer
// the standard sizes above (A4 among them).
int DeviceCapabilities(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output, const DEVMODE* devMode);
