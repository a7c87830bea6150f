#pragma once
// A printer's device context and its print job: pages painted as vectors on the print system's printer,
// or on a PDF file that takes its place only when the document ends.

#include "PrinterSetup.h"

#include "../gdi/DeviceContext.h"

#include <platform/printing.h>

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <memory>

namespace platform::printing {

class PrinterDC : public gdi::DeviceContext
{
public:
    // An information context takes no documents.
    PrinterDC(const PrinterSetup& setup, bool informationOnly);
    ~PrinterDC() override;

    const PrinterSetup& Setup() const { return m_setup; }

    int StartDoc(const DOCINFO* docInfo);
    int StartPage();
    int EndPage(HDC self);
    int EndDoc(HDC self);
    int AbortDoc();

    ABORTPROC abortProc = nullptr;

private:
    enum class Phase
    {
        Idle,
        Document,
        Page,
    };

    // Where the document goes: a PDF file (asked for when nothing names one), or empty for the printer.
    // False when the person cancelled.
    bool ChooseOutput(const DOCINFO* docInfo, QString& file) const;
    QPagedPaintDevice* Device();
    // Ends the painter and keeps or throws away what it made; false when a file could not be put in
    // place.
    bool Finish(bool keep);

    PrinterSetup m_setup;
    bool m_informationOnly;
    Phase m_phase = Phase::Idle;
    int m_pages = 0;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter; // last, so that it goes first
};

PrinterDC* PrinterDcOf(HDC hdc);

} // namespace platform::printing
