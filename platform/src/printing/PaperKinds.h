#pragma once
// The standard paper kinds: their platform ids, names and sizes, and the page sizes of the print system
// that stand for them.

#include <platform/printing.h>

#include <QPageSize>
#include <QSize>

#include <vector>

namespace platform::printing {

struct PaperKind
{
    short id;
    const wchar_t* name;
    int width;    // tenths of a millimetre, held upright
    int length;   // tenths of a millimetre
    bool offered; // in the PDF printer's list (repeats of another size are not)
};

// In id order.
const std::vector<PaperKind>& StandardPapers();
const PaperKind* StandardPaper(short id);
// The print system's page size of a paper kind.
QPageSize PageSizeOf(const PaperKind& kind);
// The standard id of a page size (matched by size to a tenth of a millimetre), else 0.
short StandardIdOf(const QPageSize& size);
// A page size's width and length in tenths of a millimetre.
QSize TenthsOf(const QPageSize& size);

} // namespace platform::printing
