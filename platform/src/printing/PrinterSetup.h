#pragma once
// A printer and its settings (output, paper, orientation, copies, resolution): found among the print
// system's printers and our PDF printer, read from and written to DEVMODE and DEVNAMES blocks, and
// turned into the print system's page layout and the device's page in pixels.

#include "../gdi/DeviceContext.h"

#include <platform/printing.h>

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::printing {

// The version our printers give as their driver's.
constexpr WORD kDriverVersion = 0x0100;

struct PaperOffer
{
    short id;
    QString name;
    QPageSize size;
    QSize tenths; // width and length in tenths of a millimetre
};

struct PrinterSetup
{
    QString device;
    QString port;
    short paperId = DMPAPER_A4; // 0: a size of its own
    QPageSize paper{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    short copies = 1;
    bool collate = false;
    short color = DMCOLOR_COLOR;
    short duplex = DMDUP_SIMPLEX;
    short defaultSource = DMBIN_AUTO;
    short scale = 100;
    int dpi = 600;

    bool IsPdf() const;
    // The paper's width and length in tenths of a millimetre: a standard paper's own, else measured.
    QSize PaperTenths() const;
    // The PDF file the port names, or empty.
    QString PortFile() const;
    // Whether the output goes to a file (the PDF printer's always does).
    bool PrintsToFile() const;
};

QString QStringOf(LPCWSTR text);
// Whether a path names a PDF file (by its extension).
bool IsPdfPath(const QString& path);

QString PdfPrinterName();
// The print system's printers, then the PDF printer.
QStringList PrinterNames();
// Whether the print system has any printer.
bool HasSystemPrinters();
// The print system's default printer, or the PDF printer where there is none.
QString DefaultPrinterName();
// A printer's name as the print system spells it (case is ignored, and a name cut to the device mode's
// 31 characters finds the printer it was cut from), or empty for an unknown printer.
QString FindPrinter(const QString& name);
// A printer's settings as it starts (its default paper, portrait); nothing for an unknown printer.
std::optional<PrinterSetup> DefaultSetup(const QString& name);

// The papers a printer offers: standard ids where the size is standard, DMPAPER_USER and up else.
std::vector<PaperOffer> PapersOf(const PrinterSetup& setup);
// Chooses a paper the printer offers (any standard one for the PDF printer); false for another id.
bool SetPaper(PrinterSetup& setup, short id);

// Takes the members that dmFields names, within dmSize.
void ApplyDevMode(PrinterSetup& setup, const DEVMODE& devMode);
void FillDevMode(const PrinterSetup& setup, DEVMODE& devMode);
// Writes into `block` (reused when large enough, else reallocated; null makes a new one) and returns
// the block, or null when memory fails.
HGLOBAL StoreDevMode(const PrinterSetup& setup, HGLOBAL block);
HGLOBAL StoreDevNames(const PrinterSetup& setup, HGLOBAL block);
// The printer named by the blocks (either may be null: then the device mode's name, or the default
// printer) with the device mode's settings; nothing for an unknown printer.
std::optional<PrinterSetup> SetupOfBlocks(HGLOBAL devMode, HGLOBAL devNames);

QPageLayout LayoutOf(const PrinterSetup& setup);
gdi::PageGeometry GeometryOf(const PrinterSetup& setup);

} // namespace platform::printing
