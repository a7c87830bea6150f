/*
 * Runs a print job as a small state machine: Idle, Document after StartDoc, Page between StartPage
 * and EndPage, then back to Idle. StartDoc picks the target and creates either a PDF writer on a
 * save file or a system printer, and from then on Device() hides which one it is. One painter
 * serves the whole document and is lent to the DC's drawing just while a page is open. EndDoc,
 * AbortDoc and the destructor end in Finish, which closes the painter and releases the target.
 */
#include "PrinterDC.h"

#include "../dialogs/DialogScripts.h"

#include <platform/application.h>
#include <platform/system.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::printing {

namespace {

// The counter is shared by the DCs of the process and increments before returning, so the first
// job is 1 and does not look like an error.
int NextJob()
{
    static int job = 0;
    return ++job;
}

// The PDF file for a document, as the person names it; empty when cancelled.
QString AskForFile(const QString& documentName)
{
    // A scripted answer is used as it stands, without cleaning or a suffix; an empty one counts as
    // cancelled.
    if (std::optional<std::wstring> scripted = dialogs::TakePrintFileAnswer())
        return QString::fromStdWString(*scripted);
    if (!platform::EnsureApplication())
        return {};
    QString stem = documentName;
    // Document titles often hold characters that file names may not: "Plan A/B: draft" is
    // suggested as "Plan A_B_ draft".
    stem.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (stem.trimmed().isEmpty())
        stem = QStringLiteral("Document");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(nullptr, QObject::tr("Print to File"),
                                                QDir(folder).filePath(stem + QStringLiteral(".pdf")),
                                                QObject::tr("PDF files (*.pdf)"));
    // The suffix is added just where there is none, so "plan" becomes "plan.pdf" while "plan.v2"
    // is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

} // namespace

PrinterDC* PrinterDcOf(HDC hdc)
{
    return gdi::Lookup<PrinterDC>(hdc);
}

PrinterDC::PrinterDC(const PrinterSetup& setup, bool informationOnly)
    : DeviceContext(Target::Paged), m_setup(setup), m_informationOnly(informationOnly)
{
    // The page geometry is set here, before a document exists, so layout can be measured on an
    // idle DC and on an information context.
    SetPage(GeometryOf(m_setup));
}

PrinterDC::~PrinterDC()
{
    abortProc = nullptr; // nobody is asked while the DC goes
    // A document still open is ended, not aborted, so pages already made are kept. A null handle
    // also keeps EndPage from calling an abort procedure.
    if (m_phase != Phase::Idle)
        EndDoc(nullptr);
    AttachPagePainter(nullptr);
}

bool PrinterDC::ChooseOutput(const DOCINFO* docInfo, QString& file) const
{
    const QString output = docInfo ? QStringOf(docInfo->lpszOutput) : QString();
    const QString documentName = docInfo ? QStringOf(docInfo->lpszDocName) : QString();
    // An output name given by the caller comes before the port, and becomes a PDF whatever its
    // suffix is. "FILE:" is no name but a wish to be asked, even when the port names a file.
    if (!output.isEmpty() && output.compare(QLatin1String("FILE:"), Qt::CaseInsensitive) != 0) {
        file = output;
        return true;
    }
    if (output.isEmpty() && !m_setup.PortFile().isEmpty()) {
        file = m_setup.PortFile();
        return true;
    }
    if (output.isEmpty() && !m_setup.PrintsToFile()) {
        // An empty file together with true stands for the system printer, so StartDoc can tell it
        // from a cancel.
        file.clear();
        return true;
    }
    file = AskForFile(documentName);
    return !file.isEmpty();
}

int PrinterDC::StartDoc(const DOCINFO* docInfo)
{
    // A second StartDoc on an open document is refused, leaving the running job untouched.
    if (m_informationOnly || m_phase != Phase::Idle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return SP_ERROR;
    }
    QString file;
    if (!ChooseOutput(docInfo, file)) {
        SetLastError(ERROR_CANCELLED);
        return SP_ERROR;
    }
    const QString title = docInfo ? QStringOf(docInfo->lpszDocName) : QString();
    const QPageLayout layout = LayoutOf(m_setup);
    if (!file.isEmpty()) {
        // Written beside the file and put in its place by EndDoc, so that an abort leaves nothing.
        m_file = std::make_unique<QSaveFile>(file);
        if (!m_file->open(QIODevice::WriteOnly)) {
            // The folder is checked after the failure just to choose the error: a missing folder
            // gives path not found, anything else access denied.
            const bool folder = QFileInfo(file).absoluteDir().exists();
            m_file.reset();
            SetLastError(folder ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
            return SP_ERROR;
        }
        // The writer keeps a plain pointer to the save file, so the file has to outlive it; Finish
        // releases them in that order.
        m_writer = std::make_unique<QPdfWriter>(m_file.get());
        // Resolution and layout come from the same setup as the geometry given to the DC, so
        // drawing coordinates match the page.
        m_writer->setResolution(m_setup.dpi);
        m_writer->setPageLayout(layout);
        m_writer->setTitle(title);
        m_writer->setCreator(QCoreApplication::applicationName());
    } else {
        m_printer =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_setup.device), QPrinter::HighResolution);
        m_printer->setResolution(m_setup.dpi);
        m_printer->setPageLayout(layout);
        m_printer->setDocName(title);
        m_printer->setCopyCount(m_setup.copies);
        m_printer->setCollateCopies(m_setup.collate);
        m_printer->setColorMode(m_setup.color == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
        m_printer->setDuplex(m_setup.duplex == DMDUP_VERTICAL     ? QPrinter::DuplexLongSide
                             : m_setup.duplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                                  : QPrinter::DuplexNone);
    }
    // The phase changes after the target has been set up, so the early returns above leave the DC
    // idle and ready for another StartDoc.
    m_phase = Phase::Document;
    m_pages = 0;
    return NextJob();
}

QPagedPaintDevice* PrinterDC::Device()
{
    if (m_writer)
        return m_writer.get();
    return m_printer.get();
}

int PrinterDC::StartPage()
{
    if (m_phase != Phase::Document)
        return SP_ERROR;
    // The painter begins with the first page; later pages are new pages of the same painter.
    if (m_pages == 0) {
        if (!m_painter.begin(Device())) {
            // A painter that cannot begin leaves nothing to draw on, so the whole document is
            // dropped. A failed new page, below, keeps the document open with the pages it has.
            AbortDoc();
            return SP_ERROR;
        }
    } else if (!Device()->newPage()) {
        return SP_ERROR;
    }
    ++m_pages;
    m_phase = Phase::Page;
    AttachPagePainter(&m_painter);
    return 1;
}

int PrinterDC::EndPage(HDC self)
{
    if (m_phase != Phase::Page)
        return SP_ERROR;
    // Drawing is detached and the phase set back before the abort procedure runs, so it meets a
    // finished page and AbortDoc works from there.
    AttachPagePainter(nullptr);
    m_phase = Phase::Document;
    if (abortProc && self && !abortProc(self, 0)) {
        AbortDoc();
        return SP_APPABORT;
    }
    return 1;
}

bool PrinterDC::Finish(bool keep)
{
    AttachPagePainter(nullptr);
    // The abort has to come before the painter ends, because ending it would complete the job and
    // send it on.
    if (!keep && m_printer && m_painter.isActive())
        m_printer->abort();
    // Ending the painter writes the closing part of the PDF, so it must happen before the file is
    // committed.
    if (m_painter.isActive())
        m_painter.end();
    bool written = true;
    if (m_file) {
        if (keep)
            written = m_file->commit();
        else
            m_file->cancelWriting();
    }
    m_writer.reset();
    m_file.reset();
    m_printer.reset();
    m_phase = Phase::Idle;
    m_pages = 0;
    return written;
}

int PrinterDC::EndDoc(HDC self)
{
    // A page left open is ended first. If the abort procedure stops the job there, the document is
    // already gone and that result is passed on.
    if (m_phase == Phase::Page) {
        const int ended = EndPage(self);
        if (ended <= 0)
            return ended;
    }
    if (m_phase != Phase::Document)
        return SP_ERROR;
    // A document without pages leaves nothing behind.
    if (!Finish(m_pages > 0)) {
        SetLastError(ERROR_DISK_FULL);
        return SP_OUTOFDISK;
    }
    return 1;
}

// Works with or without an open page. A file that already had the chosen name stays as it was,
// since the new one was not yet put in its place.
int PrinterDC::AbortDoc()
{
    if (m_phase == Phase::Idle)
        return SP_ERROR;
    Finish(false);
    return 1;
}

} // namespace platform::printing
