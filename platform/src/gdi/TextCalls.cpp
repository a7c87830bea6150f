// Text output, measurement, metrics and the font list.

#include "DeviceContext.h"
#include "FontResolver.h"
#include "GdiFont.h"
#include <platform/application.h>
#include "TextOutput.h"

#include <platform/gditext.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>
#include <cstring>
#include <utility>

using namespace platform::gdi;

namespace {

// Tab stops in logical units from the tab origin: none given means every 8 average characters, one
// means every that many units, more are positions.
double NextTab(double position, int count, const INT* stops, int average)
{
    // With an average width of 6 the step is 48: position 50 moves to 96, and so does position 48,
    // since a tab on a stop goes on to the next one. The lower bound of 1 keeps the division
    // valid.
    if (count <= 0 || !stops) {
        const double step = 8.0 * std::max(1, average);
        return (std::floor(position / step) + 1) * step;
    }
    if (count == 1) {
        const double step = std::max(1, std::abs(stops[0]));
        return (std::floor(position / step) + 1) * step;
    }
    // Takes the first stop beyond the position, so the stops must be in ascending order. Negative
    // stops count by their magnitude.
    for (int i = 0; i < count; ++i)
        if (std::abs(stops[i]) > position)
            return std::abs(stops[i]);
    return position; // past the last stop a tab takes no room
}

// Measures or draws tabbed text; returns the extent in logical units.
double Tabbed(DeviceContext& dc, const DcFont& font, int x, int y, const QString& text, int count,
              const INT* stops, int origin, bool draw)
{
    const TEXTMETRIC tm = MetricsOf(font);
    // Positions run from the tab origin and not from x, so pieces of a line drawn by separate
    // calls with one origin share their tab stops. With x = 10, origin 0 and a step of 48, a
    // leading tab ends at 48 and adds 38 to the extent.
    double position = x - origin;
    int segmentStart = 0;
    // Runs one step past the last character so that the text after the final tab is handled like
    // any other segment.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\t'))
            continue;
        const QString segment = text.mid(segmentStart, i - segmentStart);
        // TA_RIGHT's bit lies within TA_CENTER, so clearing TA_CENTER removes both and each
        // segment starts at its left edge, where the running position expects it. The vertical
        // alignment stays in force.
        if (draw && !segment.isEmpty())
            OutputText(dc, font, QPoint(static_cast<int>(std::lround(position + origin)), y),
                       dc.State().textAlign & ~TA_UPDATECP & ~TA_CENTER, segment, nullptr, 0, nullptr);
        position += LogicalWidth(dc, font, segment);
        if (i < text.size())
            position = NextTab(position, count, stops, tm.tmAveCharWidth);
        segmentStart = i + 1;
    }
    return position - (x - origin);
}

} // namespace

// Returns the previous alignment so that the caller can restore it later. The flags are stored
// unchecked and interpreted when text is drawn.
UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = DcOf(hdc);
    return dc ? std::exchange(dc->State().textAlign, align) : GDI_ERROR;
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    return dc ? dc->State().textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra)
{
    DeviceContext* dc = DcOf(hdc);
    // The smallest int marks failure because 0 and small negative values are valid extras.
    return dc ? std::exchange(dc->State().charExtra, extra) : static_cast<int>(0x80000000);
}

int GetTextCharacterExtra(HDC hdc)
{
    DeviceContext* dc = DcOf(hdc);
    return dc ? dc->State().charExtra : static_cast<int>(0x80000000);
}

// A negative count becomes 0 here, so nothing is drawn; it does not mean "up to the terminator" as
// it does in ToQString.
BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    return ExtTextOut(hdc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const INT* dx)
{
    DeviceContext* dc = DcOf(hdc);
    // Null text is accepted with a count of 0, which lets a caller use ETO_OPAQUE merely to fill a
    // rectangle.
    if (!dc || !dc->CanDraw() || (count > 0 && !text))
        return FALSE;
    DrawScope scope(dc);
    const DcFont font = FontOf(*dc);
    // With TA_UPDATECP the x and y arguments are ignored: text starts at the DC's current
    // position, which then moves right by the rounded advance, so the next call continues where
    // this one ended.
    const bool updateCp = dc->State().textAlign & TA_UPDATECP;
    const QPoint reference = updateCp ? dc->State().position : QPoint(x, y);
    const double width = OutputText(*dc, font, reference, dc->State().textAlign,
                                    ToQString(text, static_cast<int>(count)), dx, options, rect);
    if (updateCp)
        dc->State().position.rx() += static_cast<int>(std::lround(width));
    return TRUE;
}

// Returns the extent with the width in the low word and the font height in the high word; 0 means
// failure. A negative count reads up to the terminator.
LONG TabbedTextOut(HDC hdc, int x, int y, LPCWSTR text, int count, int tabPositions, const INT* tabStops,
                   int tabOrigin)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->CanDraw() || !text)
        return 0;
    DrawScope scope(dc);
    const DcFont font = FontOf(*dc);
    const double width =
        Tabbed(*dc, font, x, y, ToQString(text, count), tabPositions, tabStops, tabOrigin, true);
    return MAKELONG(static_cast<int>(std::lround(width)), MetricsOf(font).tmHeight);
}

DWORD GetTabbedTextExtent(HDC hdc, LPCWSTR text, int count, int tabPositions, const INT* tabStops)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !text)
        return 0;
    const DcFont font = FontOf(*dc);
    // Runs the same walk as TabbedTextOut with drawing off and the tab origin at 0. A DC that
    // cannot be drawn on is still good for measuring.
    const double width = Tabbed(*dc, font, 0, 0, ToQString(text, count), tabPositions, tabStops, 0, false);
    return static_cast<DWORD>(MAKELONG(static_cast<int>(std::lround(width)), MetricsOf(font).tmHeight));
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    const DcFont font = FontOf(*dc);
    size->cx = static_cast<LONG>(std::lround(LogicalWidth(*dc, font, ToQString(text, count))));
    // The height is that of the font and not of the glyphs, so empty text still reports a full
    // line.
    size->cy = MetricsOf(font).tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32(hdc, text, count, size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    const DcFont font = FontOf(*dc);
    const QString s = ToQString(text, count);
    int fitting = 0;
    // Each prefix is measured as a whole instead of adding up single advances, so kerning and
    // shaping count and rounding errors do not pile up. With extents 7, 14 and 20 and a limit of
    // 15, two characters fit; `dx` is filled for all three.
    for (int i = 1; i <= s.size(); ++i) {
        const int extent = static_cast<int>(std::lround(LogicalWidth(*dc, font, s.left(i))));
        if (dx)
            dx[i - 1] = extent;
        if (extent <= maxExtent)
            fitting = i;
    }
    if (fit)
        *fit = fitting;
    size->cx = static_cast<LONG>(std::lround(LogicalWidth(*dc, font, s)));
    size->cy = MetricsOf(font).tmHeight;
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !metrics)
        return FALSE;
    *metrics = MetricsOf(FontOf(*dc));
    return TRUE;
}

// Reports the face name stored in the selected font's LOGFONT. A null buffer asks for the size
// needed, terminator included: "Tahoma" gives 7. With a buffer, the result is the number of
// characters copied without the terminator: a count of 4 stores "Tah" and returns 3.
int GetTextFace(HDC hdc, int count, LPWSTR faceName)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->State().font)
        return 0;
    const LOGFONT& lf = dc->State().font->logFont;
    int length = 0;
    // The bound stops the scan in a name that fills the array without a terminator.
    while (length < LF_FACESIZE && lf.lfFaceName[length])
        ++length;
    if (!faceName)
        return length + 1;
    if (count <= 0)
        return 0;
    const int copied = std::min(length, count - 1);
    for (int i = 0; i < copied; ++i)
        faceName[i] = lf.lfFaceName[i];
    faceName[copied] = 0;
    return copied;
}

// The range includes both ends, so `widths` needs last - first + 1 entries: 65 to 67 fills three.
// The DC's character extra is not counted, unlike in LogicalWidth.
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !widths || last < first)
        return FALSE;
    const DcFont font = FontOf(*dc);
    const QFontMetricsF metrics(font.font);
    for (UINT c = first; c <= last; ++c) {
        const char32_t code = c;
        widths[c - first] = static_cast<int>(
            std::lround(metrics.horizontalAdvance(QString::fromUcs4(&code, 1)) / font.scaleX));
    }
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths)
{
    return GetCharWidth32(hdc, first, last, widths);
}

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* widths)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !widths || last < first)
        return FALSE;
    const DcFont font = FontOf(*dc);
    const QFontMetricsF metrics(font.font);
    for (UINT c = first; c <= last; ++c) {
        const char32_t code = c;
        const QString s = QString::fromUcs4(&code, 1);
        const double advance = metrics.horizontalAdvance(s);
        // The bearing functions take a single QChar. A character above U+FFFF is a surrogate pair,
        // so its bearings are taken as 0 and its whole advance goes into abcB.
        const double left = s.size() == 1 ? metrics.leftBearing(s[0]) : 0;
        const double right = s.size() == 1 ? metrics.rightBearing(s[0]) : 0;
        ABC& abc = widths[c - first];
        abc.abcA = static_cast<int>(std::lround(left / font.scaleX));
        abc.abcC = static_cast<int>(std::lround(right / font.scaleX));
        // Derived from the rounded values so that A + B + C equals the rounded advance: an advance
        // of 7.4 with bearings 0.6 and -0.7 gives 1 + 7 - 1 = 7. It is held at 0 or above because
        // abcB is unsigned.
        abc.abcB = static_cast<UINT>(std::max(0L, std::lround(advance / font.scaleX) - abc.abcA - abc.abcC));
    }
    return TRUE;
}

// Calls `proc` once for each matching family; an empty face name matches all of them, and a given
// one is compared without regard to case. Returns the last callback's result, 0 if it stopped the
// listing, or 1 if nothing matched.
int EnumFontFamiliesEx(HDC hdc, LPLOGFONT font, FONTENUMPROC proc, LPARAM lParam, DWORD)
{
    if (!DcOf(hdc) || !font || !proc || !platform::EnsureApplication())
        return 0;
    QString wanted;
    for (int i = 0; i < LF_FACESIZE && font->lfFaceName[i]; ++i)
        wanted += QChar(static_cast<char16_t>(font->lfFaceName[i]));
    int result = 1;
    for (const QString& family : QFontDatabase::families()) {
        if (!wanted.isEmpty() && family.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        ENUMLOGFONTEX info{};
        LOGFONT& lf = info.elfLogFont;
        lf.lfHeight = -16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = font->lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font->lfCharSet;
        const bool fixed = QFontDatabase::isFixedPitch(family);
        lf.lfPitchAndFamily =
            static_cast<BYTE>((fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS));
        // Both copies stop one short of the array, so the zeroed last element ends the name.
        for (int i = 0; i < family.size() && i < LF_FACESIZE - 1; ++i)
            lf.lfFaceName[i] = family[i].unicode();
        for (int i = 0; i < family.size() && i < LF_FULLFACESIZE - 1; ++i)
            info.elfFullName[i] = family[i].unicode();
        NEWTEXTMETRICEX metrics{};
        // The metrics describe the nominal 16-pixel font at scale 1.0, whatever font or transform
        // the DC holds.
        DcFont probe;
        probe.logFont = lf;
        probe.font = ResolveFont(lf, 1.0);
        // Fills just the TEXTMETRIC part; the fields that follow it stay zero.
        static_cast<TEXTMETRIC&>(metrics.ntmTm) = MetricsOf(probe);
        // `lf` sits inside `info`, so a callback may cast the pointer to ENUMLOGFONTEX to reach
        // the full name. Both records live only for this call, so the callback must copy what it
        // keeps.
        result = proc(&lf, &metrics.ntmTm, TRUETYPE_FONTTYPE, lParam);
        if (result == 0)
            break;
    }
    return result;
}
