/*
 * Holds the printer settings in one plain setup and converts them to and from the forms others
 * use: device modes, global memory blocks, page layouts and page geometry. A setup starts from a
 * printer's defaults, found by name, and a device mode is then laid over it field by field. The
 * built-in PDF printer stands beside the system's printers and takes its papers from the standard
 * table, while the others list their own. Paper id and page size are changed together so that they
 * keep describing the same sheet.
 */
#include "PrinterSetup.h"

#include "PaperKinds.h"

#include <platform/application.h>
#include <platform/clipboard.h>

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstring>

namespace platform::printing {

namespace {

// Without a name or a running application a null printer info is returned, whose lists are empty
// and whose default page size is invalid.
QPrinterInfo SystemPrinter(const QString& name)
{
    if (name.isEmpty() || !platform::EnsureApplication())
        return {};
    return QPrinterInfo::printerInfo(name);
}

// Resolutions that the device mode names by quality.
int QualityDpi(short quality)
{
    // The DMRES names are negative numbers, so they cannot collide with a plain resolution. A
    // positive value counts as dots per inch between 72 and 2400: 600 gives 600, while 5000 gives
    // 0, which callers ignore.
    switch (quality) {
    case DMRES_DRAFT:
        return 150;
    case DMRES_LOW:
        return 300;
    case DMRES_MEDIUM:
        return 600;
    case DMRES_HIGH:
        return 1200;
    default:
        return quality >= 72 && quality <= 2400 ? quality : 0;
    }
}

// One place is kept for the terminator, so a name in a field of 32 is cut to 31 characters.
// FindPrinter relies on this length to recognise cut names.
void CopyName(WCHAR* to, size_t capacity, const QString& name)
{
    const std::wstring wide = name.left(static_cast<int>(capacity) - 1).toStdWString();
    std::copy(wide.begin(), wide.end(), to);
    to[wide.size()] = 0;
}

// The field may be full and lack a terminator, so the search stops at its capacity.
QString NameOf(const WCHAR* text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n])
        ++n;
    return QString::fromWCharArray(text, static_cast<int>(n));
}

// Whether a member lies within the part of the device mode that its dmSize covers.
template <class Member> bool Within(const DEVMODE& devMode, const Member& member)
{
    // The end of the member counts, not its start: a member that ends at byte 48 needs a dmSize of
    // at least 48, so one that is half covered is not read.
    const auto end =
        reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&devMode) + sizeof(Member);
    return static_cast<size_t>(end) <= devMode.dmSize;
}

// A block of at least `bytes`: `block` when it is large enough, else reallocated or new.
HGLOBAL BlockOf(HGLOBAL block, SIZE_T bytes)
{
    // A larger block is kept as it is. After a reallocation the handle may be a different one, so
    // callers must go on with the returned handle; null means no memory.
    if (block && GlobalSize(block) >= bytes)
        return block;
    if (block)
        return GlobalReAlloc(block, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    return GlobalAlloc(GHND, bytes);
}

} // namespace

QString QStringOf(LPCWSTR text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

bool IsPdfPath(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool PrinterSetup::IsPdf() const
{
    return device == PdfPrinterName();
}

// A standard paper gives the sizes from the table, free of rounding from points or inches; other
// papers are converted from the page size.
QSize PrinterSetup::PaperTenths() const
{
    if (const PaperKind* kind = StandardPaper(paperId))
        return QSize(kind->width, kind->length);
    return TenthsOf(paper);
}

// A port counts as a file by its .pdf ending alone. "out.pdf" is one, while "LPT1:" and "FILE:"
// give an empty string.
QString PrinterSetup::PortFile() const
{
    return IsPdfPath(port) ? port : QString();
}

bool PrinterSetup::PrintsToFile() const
{
    return IsPdf() || !PortFile().isEmpty() || port.compare(QLatin1String("FILE:"), Qt::CaseInsensitive) == 0;
}

QString PdfPrinterName()
{
    return QStringLiteral("PDF");
}

QStringList PrinterNames()
{
    QStringList names;
    if (platform::EnsureApplication())
        names = QPrinterInfo::availablePrinterNames();
    // The PDF printer's name is first removed and then added, so it appears once and last. A
    // system printer with exactly this name is hidden behind it.
    names.removeAll(PdfPrinterName());
    names << PdfPrinterName();
    return names;
}

bool HasSystemPrinters()
{
    // The PDF printer is in the list in every case, so a system printer exists from two names on.
    return PrinterNames().size() > 1;
}

QString DefaultPrinterName()
{
    // The system's default comes first, then the first printer it lists, and PDF last, so a name
    // is found even with no printers or no application.
    if (platform::EnsureApplication()) {
        const QString name = QPrinterInfo::defaultPrinterName();
        if (!name.isEmpty())
            return name;
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty())
            return names.first();
    }
    return PdfPrinterName();
}

QString FindPrinter(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QStringList names = PrinterNames();
    // The exact spelling goes first, because two printers may differ by case alone. The returned
    // name is the known spelling, which other code compares directly.
    if (names.contains(name))
        return name;
    for (const QString& known : names)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    // A name of this length may have been cut to fit a device mode, so it is also matched as the
    // start of a longer name. Where several begin alike, the first in the list wins.
    if (name.size() == CCHDEVICENAME - 1)
        for (const QString& known : names)
            if (known.startsWith(name, Qt::CaseInsensitive))
                return known;
    return {};
}

std::optional<PrinterSetup> DefaultSetup(const QString& name)
{
    const QString device = FindPrinter(name);
    if (device.isEmpty())
        return std::nullopt;
    PrinterSetup setup;
    setup.device = device;
    // The PDF printer has no system defaults to ask for, so the setup keeps its initial values.
    if (setup.IsPdf())
        return setup;
    const QPrinterInfo info = SystemPrinter(device);
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid()) {
        setup.paper = paper;
        setup.paperId = StandardIdOf(paper);
        // A default paper outside the standard table is looked up in the printer's own list to get
        // its user id. PapersOf reads nothing but the device from the setup, so it may be called
        // while the setup is half filled.
        if (setup.paperId == 0)
            for (const PaperOffer& offer : PapersOf(setup))
                if (offer.size.isEquivalentTo(paper))
                    setup.paperId = offer.id;
    }
    switch (info.defaultDuplexMode()) {
    case QPrinter::DuplexLongSide:
        setup.duplex = DMDUP_VERTICAL;
        break;
    case QPrinter::DuplexShortSide:
        setup.duplex = DMDUP_HORIZONTAL;
        break;
    // Other modes, such as automatic, keep the setup's initial duplex value.
    default:
        break;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // The resolution is what the print system reports in high resolution mode; a value that is not
    // positive leaves the initial one.
    if (printer.resolution() > 0)
        setup.dpi = printer.resolution();
    return setup;
}

std::vector<PaperOffer> PapersOf(const PrinterSetup& setup)
{
    std::vector<PaperOffer> offers;
    if (setup.IsPdf()) {
        // Kinds that repeat another size are left out of the list, although SetPaper still accepts
        // their ids.
        for (const PaperKind& kind : StandardPapers())
            if (kind.offered)
                offers.push_back({kind.id, QString::fromWCharArray(kind.name), PageSizeOf(kind),
                                  QSize(kind.width, kind.length)});
        return offers;
    }
    const QList<QPageSize> sizes = SystemPrinter(setup.device).supportedPageSizes();
    // User ids are handed out in list order and stored nowhere. They name the same paper again as
    // long as the printer reports its sizes in the same order.
    short user = DMPAPER_USER;
    for (const QPageSize& size : sizes) {
        short id = StandardIdOf(size);
        // Ids must be unique within the list. If two sizes both match A4, the first gets
        // DMPAPER_A4 and the second the next user id, starting with DMPAPER_USER.
        if (id == 0 ||
            std::any_of(offers.begin(), offers.end(), [&](const PaperOffer& o) { return o.id == id; }))
            id = user++;
        offers.push_back({id, size.name(), size, TenthsOf(size)});
    }
    return offers;
}

// Id and page size are set together. When the paper is not found, false is returned and the setup
// stays unchanged, which callers use to try a paper without risk.
bool SetPaper(PrinterSetup& setup, short id)
{
    if (setup.IsPdf()) {
        if (const PaperKind* kind = StandardPaper(id)) {
            setup.paperId = id;
            setup.paper = PageSizeOf(*kind);
            return true;
        }
        return false;
    }
    // The list is built anew for each call, and the size is taken from the printer's own entry, so
    // it is the one the printer reported.
    for (const PaperOffer& offer : PapersOf(setup))
        if (offer.id == id) {
            setup.paperId = id;
            setup.paper = offer.size;
            return true;
        }
    return false;
}

void ApplyDevMode(PrinterSetup& setup, const DEVMODE& dm)
{
    // The field mask is itself a member and may lie beyond a short dmSize; it then counts as empty
    // and nothing is applied.
    const DWORD fields = Within(dm, dm.dmFields) ? dm.dmFields : 0;
    // A member is taken when its flag is set and it lies within dmSize. Most of the tests below
    // also check the value, so a bad one leaves the former setting in place.
    auto has = [&](DWORD field, const auto& member) { return (fields & field) && Within(dm, member); };
    if (has(DM_ORIENTATION, dm.dmOrientation) &&
        (dm.dmOrientation == DMORIENT_PORTRAIT || dm.dmOrientation == DMORIENT_LANDSCAPE))
        setup.orientation =
            dm.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    const bool named =
        has(DM_PAPERSIZE, dm.dmPaperSize) && dm.dmPaperSize > 0 && SetPaper(setup, dm.dmPaperSize);
    // A size of its own counts where no paper kind is named.
    if (!named && has(DM_PAPERLENGTH, dm.dmPaperLength) && has(DM_PAPERWIDTH, dm.dmPaperWidth) &&
        dm.dmPaperLength > 0 && dm.dmPaperWidth > 0) {
        // The mode holds tenths of a millimetre: 2100 by 2970 becomes 210 by 297 mm, which
        // StandardIdOf recognises as A4. The exact match keeps Qt from replacing an odd size with
        // a similar standard one.
        const QPageSize size(QSizeF(dm.dmPaperWidth / 10.0, dm.dmPaperLength / 10.0), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch);
        const short id = StandardIdOf(size);
        // A size with no standard id, or one the printer does not offer, is used as given, with id
        // 0 to mark that no paper kind names it.
        if (id == 0 || !SetPaper(setup, id)) {
            setup.paper = size;
            setup.paperId = 0;
        }
    }
    if (has(DM_SCALE, dm.dmScale) && dm.dmScale > 0)
        setup.scale = dm.dmScale;
    if (has(DM_COPIES, dm.dmCopies) && dm.dmCopies > 0)
        setup.copies = dm.dmCopies;
    if (has(DM_DEFAULTSOURCE, dm.dmDefaultSource))
        setup.defaultSource = dm.dmDefaultSource;
    // One resolution serves both directions and is read from dmPrintQuality; dmYResolution is not
    // looked at.
    if (has(DM_PRINTQUALITY, dm.dmPrintQuality) && QualityDpi(dm.dmPrintQuality) > 0)
        setup.dpi = QualityDpi(dm.dmPrintQuality);
    if (has(DM_COLOR, dm.dmColor) && (dm.dmColor == DMCOLOR_MONOCHROME || dm.dmColor == DMCOLOR_COLOR))
        setup.color = dm.dmColor;
    if (has(DM_DUPLEX, dm.dmDuplex) && dm.dmDuplex >= DMDUP_SIMPLEX && dm.dmDuplex <= DMDUP_HORIZONTAL)
        setup.duplex = dm.dmDuplex;
    if (has(DM_COLLATE, dm.dmCollate))
        setup.collate = dm.dmCollate == DMCOLLATE_TRUE;
}

// The reverse of ApplyDevMode. The structure is cleared first, so members not set here are zero
// and the ends of the names are clean.
void FillDevMode(const PrinterSetup& setup, DEVMODE& dm)
{
    std::memset(&dm, 0, sizeof dm);
    CopyName(dm.dmDeviceName, CCHDEVICENAME, setup.device);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = kDriverVersion;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmDriverExtra = 0;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                  DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_COLLATE |
                  DM_FORMNAME;
    dm.dmOrientation = setup.orientation == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The id is 0 for a size of its own, yet its flag is set. On reading back, the 0 is passed
    // over and the length and width below decide.
    dm.dmPaperSize = setup.paperId;
    const QSize tenths = setup.PaperTenths();
    dm.dmPaperWidth = static_cast<short>(tenths.width());
    dm.dmPaperLength = static_cast<short>(tenths.height());
    dm.dmScale = setup.scale;
    dm.dmCopies = setup.copies;
    dm.dmDefaultSource = setup.defaultSource;
    // The resolution is written as a plain positive number, which QualityDpi reads back unchanged
    // within its range.
    dm.dmPrintQuality = static_cast<short>(setup.dpi);
    dm.dmYResolution = static_cast<short>(setup.dpi);
    dm.dmColor = setup.color;
    dm.dmDuplex = setup.duplex;
    dm.dmCollate = setup.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    const PaperKind* kind = StandardPaper(setup.paperId);
    // The form name comes from the table for standard papers, and otherwise from the page size,
    // cut to fit.
    CopyName(dm.dmFormName, CCHFORMNAME, kind ? QString::fromWCharArray(kind->name) : setup.paper.name());
}

// Returns the handle to use from now on, which may differ from the one passed in; null when the
// block cannot be made or locked.
HGLOBAL StoreDevMode(const PrinterSetup& setup, HGLOBAL block)
{
    block = BlockOf(block, sizeof(DEVMODE));
    auto* dm = block ? static_cast<DEVMODE*>(GlobalLock(block)) : nullptr;
    if (!dm)
        return nullptr;
    FillDevMode(setup, *dm);
    GlobalUnlock(block);
    return block;
}

HGLOBAL StoreDevNames(const PrinterSetup& setup, HGLOBAL block)
{
    static_assert(sizeof(DEVNAMES) % sizeof(wchar_t) == 0, "the strings follow at a whole character");
    const std::wstring driver = L"spooler";
    const std::wstring device = setup.device.toStdWString();
    std::wstring port = setup.port.toStdWString();
    // The PDF printer without a port is written as "FILE:". Read back, that means the same:
    // StartDoc asks for a file.
    if (port.empty() && setup.IsPdf())
        port = L"FILE:";
    // Offsets count characters from the start of the block. For PDF on "FILE:" the strings start
    // at head, head + 8 and head + 12, and the block is head + 18 characters long.
    const size_t head = sizeof(DEVNAMES) / sizeof(wchar_t);
    const size_t chars = head + driver.size() + 1 + device.size() + 1 + port.size() + 1;
    // The offsets are WORDs, so a longer block could not be described. The test comes before the
    // block is touched.
    if (chars > 0xFFFF)
        return nullptr;
    block = BlockOf(block, chars * sizeof(wchar_t));
    auto* names = block ? static_cast<DEVNAMES*>(GlobalLock(block)) : nullptr;
    if (!names)
        return nullptr;
    auto* text = reinterpret_cast<wchar_t*>(names);
    size_t at = head;
    // Copies a string with its terminator, moves on behind it and returns where it began. The
    // calls below therefore also fix the order of the strings.
    auto put = [&](const std::wstring& s) {
        const WORD offset = static_cast<WORD>(at);
        std::copy(s.begin(), s.end(), text + at);
        text[at + s.size()] = 0;
        at += s.size() + 1;
        return offset;
    };
    names->wDriverOffset = put(driver);
    names->wDeviceOffset = put(device);
    names->wOutputOffset = put(port);
    names->wDefault = setup.device == DefaultPrinterName() ? DN_DEFAULTPRN : 0;
    GlobalUnlock(block);
    return block;
}

std::optional<PrinterSetup> SetupOfBlocks(HGLOBAL devModeBlock, HGLOBAL devNamesBlock)
{
    QString device, port;
    bool named = false;
    if (devNamesBlock) {
        // The block's real size bounds the reading, since the offsets come from the caller. One
        // beyond the end gives an empty string, and a missing terminator stops at the end.
        const SIZE_T chars = GlobalSize(devNamesBlock) / sizeof(wchar_t);
        const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNamesBlock));
        if (!names)
            return std::nullopt;
        const auto* text = reinterpret_cast<const wchar_t*>(names);
        auto at = [&](WORD offset) {
            return offset < chars ? NameOf(text + offset, chars - offset) : QString();
        };
        device = at(names->wDeviceOffset);
        port = at(names->wOutputOffset);
        // A names block decides the printer even when its device is empty. The lookup then fails
        // instead of turning to the device mode or the default printer.
        named = true;
        GlobalUnlock(devNamesBlock);
    }
    DEVMODE devMode{};
    bool haveMode = false;
    if (devModeBlock) {
        const void* data = GlobalLock(devModeBlock);
        if (!data)
            return std::nullopt;
        // A block shorter than the structure is copied as far as it goes, and the rest stays zero.
        std::memcpy(&devMode, data, std::min<SIZE_T>(GlobalSize(devModeBlock), sizeof devMode));
        // The claimed size is cut down to the block's real one, so ApplyDevMode ignores members
        // that were not in the block.
        devMode.dmSize = static_cast<WORD>(std::min<SIZE_T>(devMode.dmSize, GlobalSize(devModeBlock)));
        GlobalUnlock(devModeBlock);
        haveMode = true;
        if (!named)
            device = NameOf(devMode.dmDeviceName, CCHDEVICENAME);
    }
    // With neither block, or with a mode that has no device name, the default printer is used.
    if (device.isEmpty() && !named)
        device = DefaultPrinterName();
    std::optional<PrinterSetup> setup = DefaultSetup(device);
    if (!setup)
        return std::nullopt;
    setup->port = port;
    if (haveMode)
        ApplyDevMode(*setup, devMode);
    return setup;
}

QPageLayout LayoutOf(const PrinterSetup& setup)
{
    // A PDF page has no unprintable edge, so its margins are zero and the whole sheet can be
    // painted.
    if (setup.IsPdf())
        return QPageLayout(setup.paper, setup.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPrinter printer(SystemPrinter(setup.device), QPrinter::HighResolution);
    printer.setPageSize(setup.paper);
    printer.setPageOrientation(setup.orientation);
    QPageLayout layout = printer.pageLayout();
    // The smallest margins the printer permits give the largest printable area; the default
    // margins would shrink it.
    layout.setMargins(layout.minimumMargins());
    return layout;
}

// Uses the same layout and resolution as StartDoc, so what is measured before printing agrees with
// the printed page. The printable rectangle is the sheet less the margins, in device pixels.
gdi::PageGeometry GeometryOf(const PrinterSetup& setup)
{
    const QPageLayout layout = LayoutOf(setup);
    gdi::PageGeometry page;
    page.dpi = setup.dpi;
    page.paper = layout.fullRectPixels(setup.dpi).size();
    page.printable = layout.paintRectPixels(setup.dpi);
    return page;
}

} // namespace platform::printing
