// The print dialog on the window system's one, and the default printer's settings without a dialog.
#include "../commdlg/DesktopDialog.h"

#include "PaperKinds.h"
#include "PrinterSetup.h"

#include "../dialogs/DialogScripts.h"

#include <platform/application.h>
#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/printdlg.h>
#include <platform/window.h>

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

using namespace platform::printing;
using platform::testing::PrintDialogAnswer;
using platform::testing::PrintDialogRequest;

namespace {

BOOL Fail(DWORD error)
{
    platform::commdlg::SetError(error);
    return FALSE;
}

// With system printers present, either of the two flags is enough to withdraw the file choice.
bool FileOffered(const PRINTDLG& pd)
{
    // Where no printer is installed the PDF file is the only way to print.
    if (!HasSystemPrinters())
        return true;
    return !(pd.Flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE));
}

// The request is a snapshot taken before anything is changed. Apply later falls back on its pages
// and copies where the answer leaves them at zero.
PrintDialogRequest RequestOf(const PRINTDLG& pd, const PrinterSetup& setup)
{
    PrintDialogRequest request;
    request.flags = pd.Flags;
    for (const QString& name : PrinterNames())
        request.printers.push_back(name.toStdWString());
    request.printer = setup.device.toStdWString();
    request.orientation =
        setup.orientation == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    request.paperSize = setup.paperId;
    request.fromPage = pd.nFromPage;
    request.toPage = pd.nToPage;
    request.minPage = pd.nMinPage;
    request.maxPage = pd.nMaxPage;
    // The count comes from the device mode or from nCopies, depending on who is to make the
    // copies, and is raised to at least 1, so nCopies of 0 is shown as 1.
    request.copies =
        static_cast<WORD>(std::max<int>(1, (pd.Flags & PD_USEDEVMODECOPIES) ? setup.copies : pd.nCopies));
    request.printToFileOffered = FileOffered(pd);
    return request;
}

// The paper id of a page size among those a printer offers, else 0.
short PaperIdAmong(const QString& device, const QPageSize& size)
{
    // This setup is scratch: SetPaper is tried on it to learn whether the printer has the standard
    // paper, and the caller's setup stays as it is.
    std::optional<PrinterSetup> setup = DefaultSetup(device);
    if (!setup)
        return 0;
    if (const short id = StandardIdOf(size); id && SetPaper(*setup, id))
        return id;
    // Sizes without a usable standard id are found by comparing with the printer's own list, which
    // also yields the ids numbered from DMPAPER_USER.
    for (const PaperOffer& offer : PapersOf(*setup))
        if (offer.size.isEquivalentTo(size))
            return offer.id;
    return 0;
}

// What the person chose in the window system's print dialog.
PrintDialogAnswer ShowDialog(const PRINTDLG& pd, const PrinterSetup& setup, const PrintDialogRequest& request)
{
    // The answer stays refused until the dialog is accepted, so the early returns below count as a
    // cancel.
    PrintDialogAnswer answer;
    answer.ok = false;
    if (!platform::EnsureApplication())
        return answer;
    QPrinter printer(QPrinter::HighResolution);
    if (!setup.IsPdf())
        printer.setPrinterName(setup.device);
    // A PDF file is preset when the setup already leads to a file or when no system printer
    // exists. The file named by the port is kept; otherwise Document.pdf in the documents folder
    // is suggested.
    if (setup.PrintsToFile() || !HasSystemPrinters()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        printer.setOutputFileName(setup.PortFile().isEmpty()
                                      ? QDir(folder).filePath(QStringLiteral("Document.pdf"))
                                      : setup.PortFile());
    }
    printer.setPageSize(setup.paper);
    printer.setPageOrientation(setup.orientation);
    printer.setCopyCount(request.copies);
    printer.setCollateCopies(setup.collate);

    QPrintDialog dialog(&printer);
    const bool setupOnly = pd.Flags & PD_PRINTSETUP;
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (request.printToFileOffered)
        options |= QAbstractPrintDialog::PrintToFile;
    // Selection and page range make no sense in a setup-only dialog, and otherwise appear unless
    // the caller's flags rule them out.
    if (!setupOnly && !(pd.Flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!setupOnly && !(pd.Flags & PD_NOPAGENUMS))
        options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(options);
    // Limits are set just for a real span. A minimum of 0, or a maximum below the minimum, leaves
    // the dialog without limits.
    if (pd.nMinPage > 0 && pd.nMaxPage >= pd.nMinPage)
        dialog.setMinMax(pd.nMinPage, pd.nMaxPage);
    if (!setupOnly && (pd.Flags & PD_PAGENUMS)) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(pd.nFromPage, pd.nToPage);
    } else if (!setupOnly && (pd.Flags & PD_SELECTION)) {
        printer.setPrintRange(QPrinter::Selection);
    }
    if (setupOnly)
        dialog.setWindowTitle(QObject::tr("Print Setup"));

    // Modal to the owner as the layer's own dialogs are.
    const bool disableOwner = pd.hwndOwner && IsWindowEnabled(pd.hwndOwner);
    // An owner that was disabled beforehand is left out here and below, so that the dialog does
    // not enable a window somebody else had disabled.
    if (disableOwner)
        EnableWindow(pd.hwndOwner, FALSE);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (disableOwner)
        EnableWindow(pd.hwndOwner, TRUE);
    if (!accepted)
        return answer;

    answer.ok = true;
    // The output format is read back from the printer because the person may have switched between
    // a file and a real printer in the dialog.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        answer.printer = printer.printerName().isEmpty() ? PdfPrinterName().toStdWString()
                                                         : printer.printerName().toStdWString();
        answer.outputFile = printer.outputFileName().toStdWString();
    } else {
        answer.printer = printer.printerName().toStdWString();
        // An empty string is not the same as no value: it tells Apply to clear the port, while an
        // unset output file would leave the port alone.
        answer.outputFile = std::wstring();
    }
    const QPageLayout layout = printer.pageLayout();
    answer.orientation =
        layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // A size the printer does not list gives 0, which Apply takes as no change of paper.
    answer.paperSize = PaperIdAmong(QString::fromStdWString(answer.printer), layout.pageSize());
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        answer.range = PD_PAGENUMS;
        answer.fromPage = static_cast<WORD>(printer.fromPage());
        answer.toPage = static_cast<WORD>(printer.toPage());
        break;
    case QPrinter::Selection:
        answer.range = PD_SELECTION;
        break;
    default:
        answer.range = PD_ALLPAGES;
        break;
    }
    answer.copies = static_cast<WORD>(std::max(1, printer.copyCount()));
    return answer;
}

// Takes the answer into the setup and the dialog's record; false (with the error set) when it names
// an unknown printer.
bool Apply(PRINTDLG& pd, PrinterSetup& setup, const PrintDialogAnswer& answer,
           const PrintDialogRequest& request)
{
    const QString printer = QString::fromStdWString(answer.printer);
    // FindPrinter turns the answer into the known spelling, so a difference in case does not count
    // as another printer. An unknown name gives an empty string, which differs from the device and
    // ends in the error below.
    if (!printer.isEmpty() && FindPrinter(printer) != setup.device) {
        std::optional<PrinterSetup> chosen = DefaultSetup(printer);
        if (!chosen) {
            platform::commdlg::SetError(PDERR_PRINTERNOTFOUND);
            return false;
        }
        // Another printer keeps the orientation and, where it has it, the paper.
        chosen->orientation = setup.orientation;
        chosen->collate = setup.collate;
        // The result is not needed: when the new printer lacks this paper, SetPaper changes
        // nothing and the printer's default paper stays.
        if (setup.paperId > 0)
            SetPaper(*chosen, setup.paperId);
        // Everything not copied above, such as port, resolution and duplex, now comes from the new
        // printer's defaults. The answer's own choices must therefore be applied after this.
        setup = *chosen;
    }
    if (answer.orientation == DMORIENT_PORTRAIT || answer.orientation == DMORIENT_LANDSCAPE)
        setup.orientation =
            answer.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (answer.paperSize > 0)
        SetPaper(setup, answer.paperSize);
    // Where no file was offered, a file name in the answer is dropped and the port emptied.
    if (answer.outputFile)
        setup.port = request.printToFileOffered ? QString::fromStdWString(*answer.outputFile) : QString();
    // A "FILE:" port would make StartDoc ask for a file, so it is removed from a real printer when
    // printing to a file is not offered.
    if (setup.PortFile().isEmpty() && !setup.IsPdf() &&
        setup.port.compare(QLatin1String("FILE:"), Qt::CaseInsensitive) == 0 && !request.printToFileOffered)
        setup.port.clear();
    // The flag follows the port alone: it is set when the port names a PDF file, and cleared for
    // "FILE:" or an empty port, even on the PDF printer.
    if (!setup.PortFile().isEmpty())
        pd.Flags |= PD_PRINTTOFILE;
    else
        pd.Flags &= ~PD_PRINTTOFILE;

    // A setup-only dialog has no page choice, so the caller's range flags and page numbers stay
    // untouched.
    if (!(pd.Flags & PD_PRINTSETUP)) {
        // With no range in the answer the caller's flags decide. If both PD_PAGENUMS and
        // PD_SELECTION are set, the value equals neither of them and becomes PD_ALLPAGES below, as
        // does a choice the flags forbid.
        DWORD range = answer.range ? *answer.range : (pd.Flags & (PD_PAGENUMS | PD_SELECTION));
        if ((range == PD_PAGENUMS && (pd.Flags & PD_NOPAGENUMS)) ||
            (range == PD_SELECTION && (pd.Flags & PD_NOSELECTION)) ||
            (range != PD_PAGENUMS && range != PD_SELECTION))
            range = PD_ALLPAGES;
        pd.Flags = (pd.Flags & ~(PD_PAGENUMS | PD_SELECTION | PD_CURRENTPAGE)) | range;
        if (range == PD_PAGENUMS) {
            // Zero means the answer names no page, and the page from the request is used.
            int from = answer.fromPage ? answer.fromPage : request.fromPage;
            int to = answer.toPage ? answer.toPage : request.toPage;
            // The dialog takes only pages between the first and the last.
            if (pd.nMinPage > 0 && pd.nMaxPage >= pd.nMinPage) {
                from = std::clamp<int>(from, pd.nMinPage, pd.nMaxPage);
                to = std::clamp<int>(to, pd.nMinPage, pd.nMaxPage);
            }
            // The ends are put in order after the limits are applied. With pages 1 to 10, an
            // answer from 12 to 3 becomes 10 to 3 and then 3 to 10.
            if (from > to)
                std::swap(from, to);
            pd.nFromPage = static_cast<WORD>(from);
            pd.nToPage = static_cast<WORD>(to);
        }
    }
    const WORD copies = answer.copies ? answer.copies : request.copies;
    // The count goes to exactly one place and the other is set to 1. Filling both would have the
    // print system and the caller multiply them: 3 copies would come out as 9.
    if (pd.Flags & PD_USEDEVMODECOPIES) {
        setup.copies = static_cast<short>(copies);
        pd.nCopies = 1;
    } else {
        setup.copies = 1;
        pd.nCopies = copies;
    }
    return true;
}

// Writes the choice into the dialog's blocks and makes the DC it asks for.
BOOL Deliver(PRINTDLG& pd, const PrinterSetup& setup)
{
    // Storing may reallocate a block and yield a different handle. Each new handle is put into the
    // record at once, before the failure check, so the caller is not left with an outdated one
    // when the other block fails.
    HGLOBAL devMode = StoreDevMode(setup, pd.hDevMode);
    HGLOBAL devNames = devMode ? StoreDevNames(setup, pd.hDevNames) : nullptr;
    if (devMode)
        pd.hDevMode = devMode;
    if (devNames)
        pd.hDevNames = devNames;
    if (!devMode || !devNames)
        return Fail(CDERR_MEMALLOCFAILURE);
    // PD_RETURNDC wins when both flags are set. The DC is made from a device mode filled afresh
    // from the setup, so it has the same settings as the stored block.
    if (pd.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        DEVMODE mode;
        FillDevMode(setup, mode);
        const std::wstring device = setup.device.toStdWString();
        const std::wstring port = setup.port.toStdWString();
        pd.hDC = (pd.Flags & PD_RETURNDC) ? CreateDC(nullptr, device.c_str(), port.c_str(), &mode)
                                          : CreateIC(nullptr, device.c_str(), port.c_str(), &mode);
        if (!pd.hDC)
            return Fail(PDERR_CREATEICFAILURE);
    }
    return TRUE;
}

} // namespace

// The blocks are turned into a setup, the dialog or a script answers, Apply merges that answer,
// and Deliver writes the blocks back. Settings travel in the setup in between, so the caller's
// blocks are not written before Deliver.
BOOL PrintDlg(LPPRINTDLG pd)
{
    if (!pd)
        return Fail(CDERR_INITIALIZATION);
    if (pd->lStructSize != sizeof(PRINTDLG))
        return Fail(CDERR_STRUCTSIZE);
    // The error is cleared first because a cancel also returns FALSE; a caller tells the two apart
    // by an error of 0.
    platform::commdlg::SetError(0);
    if (pd->Flags & PD_RETURNDEFAULT) {
        // Asking for the defaults requires both handles to be null, since new blocks are returned
        // in them. No dialog is shown on this path.
        if (pd->hDevMode || pd->hDevNames)
            return Fail(PDERR_RETDEFFAILURE);
        std::optional<PrinterSetup> setup = DefaultSetup(DefaultPrinterName());
        if (!setup)
            return Fail(PDERR_NODEFAULTPRN);
        return Deliver(*pd, *setup);
    }
    std::optional<PrinterSetup> setup = SetupOfBlocks(pd->hDevMode, pd->hDevNames);
    if (!setup)
        return Fail(PDERR_PRINTERNOTFOUND);
    const PrintDialogRequest request = RequestOf(*pd, *setup);
    // A script, when there is one, answers in place of the window, and its answer passes through
    // the same Apply and Deliver as a person's.
    auto script = platform::dialogs::TakePrintDialogScript();
    const PrintDialogAnswer answer = script ? script(request) : ShowDialog(*pd, *setup, request);
    if (!answer.ok)
        return FALSE;
    // Apply fails before it touches the record and has set the error itself, so nothing is left to
    // undo.
    if (!Apply(*pd, *setup, answer, request))
        return FALSE;
    return Deliver(*pd, *setup);
}


