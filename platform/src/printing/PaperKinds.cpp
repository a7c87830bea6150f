/*
 * Translates between paper kind ids, their sizes in tenths of a millimetre and Qt's page sizes.
 * One table lists the kinds with their sizes; another pairs some of their ids with sizes that Qt
 * knows by name. Going to Qt, a paired kind takes the named size and the rest are built from their
 * measurements. Coming back, the pairs are tried first and then the measured size is compared with
 * the list. Both tables stay constant, so the lookups can run in any order.
 */
#include "PaperKinds.h"

#include <cmath>
#include <cstdlib>

namespace platform::printing {

namespace {

// One pair, read in both directions: PageSizeOf searches by `id`, StandardIdOf by `qt`. The first
// match wins, so neither value should appear twice in the table.
struct QtId
{
    short id;
    QPageSize::PageSizeId qt;
};

// Kinds that the print system knows by the same size; the others are made by size (C3 too: the print
// system keeps it almost a millimetre short).
constexpr QtId kQtIds[] = {
    {DMPAPER_LETTER, QPageSize::Letter},
    {DMPAPER_TABLOID, QPageSize::Tabloid},
    {DMPAPER_LEDGER, QPageSize::Ledger},
    {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_STATEMENT, QPageSize::Statement},
    {DMPAPER_EXECUTIVE, QPageSize::ExecutiveStandard},
    {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
    {DMPAPER_B4, QPageSize::JisB4},
    {DMPAPER_B5, QPageSize::JisB5},
    {DMPAPER_10X14, QPageSize::Imperial10x14},
    {DMPAPER_ENV_9, QPageSize::Envelope9},
    {DMPAPER_ENV_10, QPageSize::Envelope10},
    {DMPAPER_ENV_11, QPageSize::Envelope11},
    {DMPAPER_ENV_12, QPageSize::Envelope12},
    {DMPAPER_ENV_14, QPageSize::Envelope14},
    {DMPAPER_ENV_DL, QPageSize::EnvelopeDL},
    {DMPAPER_ENV_C5, QPageSize::EnvelopeC5},
    {DMPAPER_ENV_C4, QPageSize::EnvelopeC4},
    {DMPAPER_ENV_C6, QPageSize::EnvelopeC6},
    {DMPAPER_ENV_B4, QPageSize::EnvelopeB4},
    {DMPAPER_ENV_B5, QPageSize::EnvelopeB5},
    {DMPAPER_ENV_B6, QPageSize::EnvelopeB6},
    {DMPAPER_ENV_MONARCH, QPageSize::EnvelopeMonarch},
    {DMPAPER_ISO_B4, QPageSize::B4},
    {DMPAPER_A2, QPageSize::A2},
    {DMPAPER_A6, QPageSize::A6},
};

} // namespace

// The list is built on the first call and kept, so references and pointers into it stay good while
// the program runs. Sizes are width, then length, in tenths of a millimetre. The entries marked
// false share their size with one marked true, as 11x17 does with Tabloid. The order matters to
// StandardIdOf, which takes the first size that fits.
const std::vector<PaperKind>& StandardPapers()
{
    static const std::vector<PaperKind> papers = {
        {DMPAPER_LETTER, L"Letter", 2159, 2794, true},
        {DMPAPER_LETTERSMALL, L"Letter Small", 2159, 2794, false},
        {DMPAPER_TABLOID, L"Tabloid", 2794, 4318, true},
        {DMPAPER_LEDGER, L"Ledger", 4318, 2794, true},
        {DMPAPER_LEGAL, L"Legal", 2159, 3556, true},
        {DMPAPER_STATEMENT, L"Statement", 1397, 2159, true},
        {DMPAPER_EXECUTIVE, L"Executive", 1842, 2667, true},
        {DMPAPER_A3, L"A3", 2970, 4200, true},
        {DMPAPER_A4, L"A4", 2100, 2970, true},
        {DMPAPER_A4SMALL, L"A4 Small", 2100, 2970, false},
        {DMPAPER_A5, L"A5", 1480, 2100, true},
        {DMPAPER_B4, L"B4 (JIS)", 2570, 3640, true},
        {DMPAPER_B5, L"B5 (JIS)", 1820, 2570, true},
        {DMPAPER_FOLIO, L"Folio", 2159, 3302, true},
        {DMPAPER_QUARTO, L"Quarto", 2150, 2750, true},
        {DMPAPER_10X14, L"10x14", 2540, 3556, true},
        {DMPAPER_11X17, L"11x17", 2794, 4318, false},
        {DMPAPER_NOTE, L"Note", 2159, 2794, false},
        {DMPAPER_ENV_9, L"Envelope #9", 984, 2254, true},
        {DMPAPER_ENV_10, L"Envelope #10", 1048, 2413, true},
        {DMPAPER_ENV_11, L"Envelope #11", 1143, 2635, true},
        {DMPAPER_ENV_12, L"Envelope #12", 1206, 2794, true},
        {DMPAPER_ENV_14, L"Envelope #14", 1270, 2921, true},
        {DMPAPER_ENV_DL, L"Envelope DL", 1100, 2200, true},
        {DMPAPER_ENV_C5, L"Envelope C5", 1620, 2290, true},
        {DMPAPER_ENV_C3, L"Envelope C3", 3240, 4580, true},
        {DMPAPER_ENV_C4, L"Envelope C4", 2290, 3240, true},
        {DMPAPER_ENV_C6, L"Envelope C6", 1140, 1620, true},
        {DMPAPER_ENV_B4, L"Envelope B4", 2500, 3530, true},
        {DMPAPER_ENV_B5, L"Envelope B5", 1760, 2500, true},
        {DMPAPER_ENV_B6, L"Envelope B6", 1760, 1250, true},
        {DMPAPER_ENV_MONARCH, L"Envelope Monarch", 984, 1905, true},
        {DMPAPER_ISO_B4, L"B4 (ISO)", 2500, 3530, true},
        {DMPAPER_A2, L"A2", 4200, 5940, true},
        {DMPAPER_A6, L"A6", 1050, 1480, true},
    };
    return papers;
}

// The pointer leads into the shared list and must not be freed; null means the id is not listed.
const PaperKind* StandardPaper(short id)
{
    for (const PaperKind& kind : StandardPapers())
        if (kind.id == id)
            return &kind;
    return nullptr;
}

// An inch is 254 tenths of a millimetre and 72 points. Folio, 2159 by 3302, has no pair and
// becomes 612 by 936 points under its own name.
QPageSize PageSizeOf(const PaperKind& kind)
{
    for (const QtId& known : kQtIds)
        if (known.id == kind.id)
            return QPageSize(known.qt);
    // By points, which the page is kept in: a size in millimetres would be matched to a known one.
    const QSize points(static_cast<int>(std::lround(kind.width / 254.0 * 72)),
                       static_cast<int>(std::lround(kind.length / 254.0 * 72)));
    return QPageSize(points, QString::fromWCharArray(kind.name), QPageSize::ExactMatch);
}

// A size defined in millimetres is read as defined, which avoids a conversion through other units;
// others are converted first. Letter, 8.5 by 11 inches, gives 2159 by 2794.
QSize TenthsOf(const QPageSize& size)
{
    const QSizeF mm = size.definitionUnits() == QPageSize::Millimeter ? size.definitionSize()
                                                                      : size.size(QPageSize::Millimeter);
    return QSize(static_cast<int>(std::lround(mm.width() * 10)),
                 static_cast<int>(std::lround(mm.height() * 10)));
}

// Returns 0 for an invalid size or one that matches no kind.
short StandardIdOf(const QPageSize& size)
{
    if (!size.isValid())
        return 0;
    for (const QtId& known : kQtIds)
        if (known.qt == size.id())
            return known.id;
    // Sizes the print system has no name for: by their size, to a tenth of a millimetre.
    const QSize tenths = TenthsOf(size);
    // One tenth of slack on each side absorbs rounding to whole points and back. Kinds that are
    // not offered are passed over in favour of their twins. Among equal sizes the earlier entry
    // wins: 2500 by 3530 gives DMPAPER_ENV_B4, which stands before DMPAPER_ISO_B4. Width and
    // length are not swapped, so a landscape size does not match its portrait kind.
    for (const PaperKind& kind : StandardPapers())
        if (kind.offered && std::abs(kind.width - tenths.width()) <= 1 &&
            std::abs(kind.length - tenths.height()) <= 1)
            return kind.id;
    return 0;
}

} // namespace platform::printing
