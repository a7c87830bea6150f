// Printer DCs and their documents, and what a printer offers.

#include "PaperKinds.h"
#include "PrinterDC.h"
#include "PrinterSetup.h"

#include <platform/printing.h>
#include <platform/system.h>

#include <QPrinterInfo>

#include <algorithm>

using namespace platform::printing;

namespace {

// The printer a DC call names, with the device mode's settings and the port; nothing when unknown.
std::optional<PrinterSetup> SetupFor(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODE* devMode)
{
    // The screen is not a printer.
    if (QStringOf(driver).compare(QLatin1String("DISPLAY"), Qt::CaseInsensitive) == 0 &&
        QStringOf(device).isEmpty())
        return std::nullopt;
    // The names are tried in order: the device argument, then the device mode's own name, then the
    // default printer. Each step runs just when the ones before it gave an empty name.
    QString name = QStringOf(device);
    // A name that fills the whole array has no terminator, so its length is searched for within
    // CCHDEVICENAME characters and passed explicitly.
    if (name.isEmpty() && devMode && devMode->dmDeviceName[0])
        name = QString::fromWCharArray(
            devMode->dmDeviceName,
            static_cast<int>(std::find(devMode->dmDeviceName, devMode->dmDeviceName + CCHDEVICENAME, 0) -
                             devMode->dmDeviceName));
    if (name.isEmpty())
        name = DefaultPrinterName();
    std::optional<PrinterSetup> setup = DefaultSetup(name);
    if (!setup)
        return std::nullopt;
    // The port is set on the printer's defaults before the device mode is applied, so fields the
    // mode leaves out keep those defaults.
    setup->port = QStringOf(port);
    if (devMode)
        ApplyDevMode(*setup, *devMode);
    return setup;
}

// An information context goes the same way as a full DC and differs by the flag alone, which makes
// StartDoc refuse it later.
HDC MakePrinterDC(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODE* devMode, bool informationOnly)
{
    const std::optional<PrinterSetup> setup = SetupFor(driver, device, port, devMode);
    if (!setup) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    auto* dc = new PrinterDC(*setup, informationOnly);
    platform::gdi::RegisterObject(dc);
    return platform::gdi::HandleOf<HDC>(dc);
}

} // namespace

HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODE* devMode)
{
    return MakePrinterDC(driver, device, port, devMode, false);
}

HDC CreateIC(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODE* devMode)
{
    return MakePrinterDC(driver, device, port, devMode, true);
}

// A successful call gives the job number, which starts at 1, so a caller can tell it from SP_ERROR
// by its sign.
int StartDoc(HDC hdc, const DOCINFO* docInfo)
{
    PrinterDC* dc = PrinterDcOf(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return SP_ERROR;
    }
    return dc->StartDoc(docInfo);
}

int StartPage(HDC hdc)
{
    PrinterDC* dc = PrinterDcOf(hdc);
    return dc ? dc->StartPage() : SP_ERROR;
}

// The handle goes along because the abort procedure, called when a page ends, is given the DC it
// belongs to.
int EndPage(HDC hdc)
{
    PrinterDC* dc = PrinterDcOf(hdc);
    return dc ? dc->EndPage(hdc) : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    PrinterDC* dc = PrinterDcOf(hdc);
    return dc ? dc->EndDoc(hdc) : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    PrinterDC* dc = PrinterDcOf(hdc);
    return dc ? dc->AbortDoc() : SP_ERROR;
}

// The procedure is just stored here and first called at the next EndPage; null takes it away
// again.
int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    PrinterDC* dc = PrinterDcOf(hdc);
    if (!dc)
        return SP_ERROR;
    dc->abortProc = proc;
    return 1;
}

// An unknown printer gives -1. An empty device name does too, although SetupFor would have fallen
// back on the device mode's name or the default printer.
int DeviceCapabilities(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output, const DEVMODE* devMode)
{
    const std::optional<PrinterSetup> setup = SetupFor(nullptr, device, port, devMode);
    if (!setup || QStringOf(device).isEmpty())
        return -1;
    const bool pdf = setup->IsPdf();
    switch (capability) {
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES: {
        const std::vector<PaperOffer> papers = PapersOf(*setup);
        // With no output buffer just the count is returned. A caller asks that way first, makes
        // room for that many entries and calls again, since nothing here checks the buffer's size.
        if (output) {
            for (size_t i = 0; i < papers.size(); ++i) {
                // The buffer's real element type depends on the capability: a WORD for ids, a
                // POINT for sizes, and a run of 64 characters for names.
                if (capability == DC_PAPERS) {
                    reinterpret_cast<WORD*>(output)[i] = static_cast<WORD>(papers[i].id);
                } else if (capability == DC_PAPERSIZE) {
                    const QSize& tenths = papers[i].tenths;
                    reinterpret_cast<POINT*>(output)[i] = POINT{tenths.width(), tenths.height()};
                } else {
                    constexpr int kNameLength = 64;
                    wchar_t* name = output + i * kNameLength;
                    // Cutting at 63 characters leaves room for a terminator in a field of 64. The
                    // fill with zeros before the copy supplies it.
                    const std::wstring text = papers[i].name.left(kNameLength - 1).toStdWString();
                    std::fill(name, name + kNameLength, 0);
                    std::copy(text.begin(), text.end(), name);
                }
            }
        }
        return static_cast<int>(papers.size());
    }
    case DC_ORIENTATION:
        return 90;
    case DC_FIELDS:
        // These are the same fields that FillDevMode marks as set, so the two lists have to change
        // together.
        return static_cast<int>(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                                DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                                DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME);
    case DC_SIZE:
        return static_cast<int>(sizeof(DEVMODE));
    case DC_EXTRA:
        return 0;
    case DC_VERSION:
        return DM_SPECVERSION;
    case DC_DRIVER:
        return kDriverVersion;
    case DC_COPIES:
        // The PDF branch of StartDoc sets neither a copy count nor collation, so PDF reports one
        // copy and, below, no collating.
        return pdf ? 1 : 999;
    case DC_DUPLEX:
        // A single supported mode means there is nothing to choose between, so duplex is reported
        // from two modes on.
        return !pdf && QPrinterInfo::printerInfo(setup->device).supportedDuplexModes().size() > 1 ? 1 : 0;
    case DC_COLLATE:
        return pdf ? 0 : 1;
    case DC_COLORDEVICE:
        return 1;
    default:
        return -1;
    }
}
