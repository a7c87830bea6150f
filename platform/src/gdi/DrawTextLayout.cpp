// Formatted text in a rectangle: lines, word breaks, tabs, prefixes, ellipses and alignment.

#include "DeviceContext.h"
#include "FontResolver.h"
#include "Raster.h"
#include "TextOutput.h"

#include <platform/gdidc.h>
#include <platform/gditext.h>

#include <cmath>
#include <vector>

using namespace platform::gdi;

namespace {

// Turns a string and a set of format flags into placed lines, which are then either measured or
// painted. Both entry points end in FormatText, which splits the text into raw lines, has
// WrapParagraph break them if asked, strips the prefixes into Line records and shortens lines that
// are too wide. Layout is built once per call and holds the font, metrics and tab width, so
// wrapping, shortening, alignment and painting all rest on the same widths. Wrapped lines still
// carry their prefixes, because StripPrefix runs again on each finished line to find its mark.
struct Line
{
    QString text;       // prefixes removed
    int underline = -1; // index of the character the prefix marks
};

// Removes '&' prefixes ("&&" stands for one '&') and notes the last marked character.
Line StripPrefix(const QString& text, bool prefixes)
{
    Line line;
    if (!prefixes) {
        line.text = text;
        return line;
    }
    for (int i = 0; i < text.size(); ++i) {
        // The mark is an index into the stripped text, so it comes from the length of line.text
        // and not from i: "A&B&&C" gives "AB&C" with underline 1. A lone '&' at the very end is
        // dropped and marks nothing.
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                line.text += QLatin1Char('&');
                ++i;
            } else if (i + 1 < text.size()) {
                line.underline = static_cast<int>(line.text.size());
            }
            continue;
        }
        line.text += text[i];
    }
    return line;
}

// Keeps a reference to the device context and must not outlive it. Font, metrics and tab width are
// taken once in the constructor and do not follow later changes to the DC.
class Layout
{
public:
    Layout(DeviceContext& dc, UINT format, int tabChars) : m_dc(dc), m_format(format), m_font(FontOf(dc))
    {
        m_metrics = MetricsOf(m_font);
        // Tab stops are in logical units: 8 characters of average width 7 give a stop every 56
        // units. Both factors are held to at least 1 because the tab arithmetic divides by m_tab.
        m_tab = std::max(1, tabChars) * std::max<LONG>(1, m_metrics.tmAveCharWidth);
    }

    const TEXTMETRIC& Metrics() const { return m_metrics; }
    const DcFont& Font() const { return m_font; }

    // Width of a line with tabs expanded when asked, in whole units as the text extent gives it, so
    // that a line measured into a rectangle also fits that rectangle when drawn.
    double Width(const QString& text) const { return std::round(ExactWidth(text)); }

    double ExactWidth(const QString& text) const
    {
        if (!(m_format & DT_EXPANDTABS) || !text.contains(QLatin1Char('\t')))
            return LogicalWidth(m_dc, m_font, text);
        double x = 0;
        for (const QString& part : Segments(text)) {
            // A tab moves to the next stop strictly beyond x: with stops every 56 units, x = 30
            // goes to 56 and x = 56 goes to 112.
            if (part == QLatin1String("\t"))
                x = (std::floor(x / m_tab) + 1) * m_tab;
            else
                x += LogicalWidth(m_dc, m_font, part);
        }
        return x;
    }

    // Draws a line with its top-left corner at (x, y).
    void Draw(const Line& line, int x, int y, bool drawText, bool drawUnderline) const
    {
        if (drawText) {
            double position = 0;
            const QStringList parts =
                (m_format & DT_EXPANDTABS) ? Segments(line.text) : QStringList{line.text};
            for (const QString& part : parts) {
                if (part == QLatin1String("\t")) {
                    position = (std::floor(position / m_tab) + 1) * m_tab;
                    continue;
                }
                // The running position stays exact and only the drawn coordinate is rounded, so
                // rounding errors do not add up over several tabbed parts.
                OutputText(m_dc, m_font, QPoint(x + static_cast<int>(std::lround(position)), y),
                           TA_TOP | TA_LEFT, part, nullptr, 0, nullptr);
                position += LogicalWidth(m_dc, m_font, part);
            }
        }
        if (drawUnderline && line.underline >= 0 && line.underline < line.text.size()) {
            // The mark runs from the width of the text before the character to the width including
            // it, so tabs to its left are counted as they were drawn.
            const double left = Width(line.text.left(line.underline));
            const double right = Width(line.text.left(line.underline + 1));
            const int baseline = y + m_metrics.tmAscent + 1;
            QRect device;
            const RECT logical{x + static_cast<LONG>(std::lround(left)), baseline,
                               x + static_cast<LONG>(std::lround(right)), baseline + 1};
            if (m_dc.ToDeviceRect(logical, device)) {
                // When a logical unit is smaller than a device pixel, the one-unit line can come
                // out with no height and would vanish.
                if (device.height() < 1)
                    device.setHeight(1);
                FillRop3(m_dc, QRegion(device) & m_dc.EffectiveClip(),
                         PatternSource(ToQRgb(m_dc.State().textColor)), 0xF0);
            }
        }
    }

    // Shortens a line to fit `width` with "..." at its end, or in the middle of a path.
    QString Ellipsis(const QString& text, double width, bool path) const
    {
        static const QString dots = QStringLiteral("...");
        if (Width(text) <= width)
            return text;
        if (path) {
            // The text from the last separator on is kept whole and characters are taken off the
            // end of what precedes it, so "C:\dir\file.txt" can become "C:\d...\file.txt". If not
            // even the dots and that tail fit, control falls through to shortening at the end. A
            // separator at index 0 has nothing before it to cut.
            const int slash = static_cast<int>(
                std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/'))));
            if (slash > 0) {
                const QString tail = text.mid(slash);
                QString head = text.left(slash);
                while (!head.isEmpty() && Width(head + dots + tail) > width)
                    head.chop(1);
                if (!head.isEmpty() || Width(dots + tail) <= width)
                    return head + dots + tail;
            }
        }
        QString head = text;
        while (!head.isEmpty() && Width(head + dots) > width)
            head.chop(1);
        // When no character fits beside them, the dots are returned alone, even if they are wider
        // than `width`.
        return head + dots;
    }

private:
    // Splits at tabs and keeps each tab as an element of its own, so "a\t\tb" gives "a", tab, tab,
    // "b". Callers can therefore tell a tab by comparing the whole element, and no element is
    // empty.
    static QStringList Segments(const QString& text)
    {
        QStringList parts;
        QString current;
        for (QChar c : text) {
            if (c == QLatin1Char('\t')) {
                if (!current.isEmpty())
                    parts << current;
                parts << QStringLiteral("\t");
                current.clear();
            } else {
                current += c;
            }
        }
        if (!current.isEmpty())
            parts << current;
        return parts;
    }

    DeviceContext& m_dc;
    UINT m_format;
    DcFont m_font;
    TEXTMETRIC m_metrics{};
    double m_tab = 8;
};

// Breaks a paragraph into lines no wider than `width`, at white space; a word longer than the line
// stands alone, or with `breakWords` (as in an edit control) is broken between characters.
std::vector<QString> WrapParagraph(const Layout& layout, const QString& paragraph, double width,
                                   bool breakWords)
{
    // Each pass takes one line off the front of rest. By the time of the cut breakAt is at least
    // 1, so the loop ends even when the width is zero or negative.
    std::vector<QString> lines;
    QString rest = paragraph;
    while (!rest.isEmpty()) {
        if (layout.Width(StripPrefix(rest, true).text) <= width || layout.Width(rest) <= width) {
            lines.push_back(rest);
            break;
        }
        int breakAt = -1;
        // A break may come before a space or tab, or at the end, and the last such place that
        // still fits is kept. With room for 8 characters of equal width, "one two three" fits at 3
        // and 7, fails at 13 and is cut at 7.
        for (int i = 1; i <= rest.size(); ++i) {
            if (i < rest.size() && rest[i] != QLatin1Char(' ') && rest[i] != QLatin1Char('\t'))
                continue;
            if (layout.Width(StripPrefix(rest.left(i), true).text) > width)
                break;
            breakAt = i;
        }
        if (breakAt <= 0 && breakWords) { // as much of the word as fits, at least one character
            breakAt = 1;
            for (int i = 2; i < rest.size(); ++i) {
                if (layout.Width(StripPrefix(rest.left(i), true).text) > width)
                    break;
                if (rest[i - 1] != QLatin1Char('&')) // a prefix stays with the character it marks
                    breakAt = i;
            }
        }
        if (breakAt <= 0) { // the first word alone is too wide
            breakAt = static_cast<int>(rest.indexOf(QLatin1Char(' ')));
            if (breakAt <= 0)
                breakAt = static_cast<int>(rest.size());
        }
        lines.push_back(rest.left(breakAt));
        // Spaces at the break belong to neither line, while a tab there is kept and opens the next
        // line.
        int next = breakAt;
        while (next < rest.size() && rest[next] == QLatin1Char(' '))
            ++next;
        rest = rest.mid(next);
    }
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    if (lines.empty())
        lines.push_back(QString());
    return lines;
}

// Returns a height in logical units, or 0 when the DC, rectangle or text is missing. The text
// buffer is written only with DT_MODIFYSTRING and the rectangle only with DT_CALCRECT.
int FormatText(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect || !text)
        return 0;
    int tabChars = 8;
    // With DT_TABSTOP, bits 8 to 15 carry the tab length, and flags such as DT_NOCLIP use the same
    // bits. They are cleared before Layout and the later tests see them: a tab length of 4 is
    // stored as 0x400, which would otherwise read as DT_CALCRECT.
    if (format & DT_TABSTOP) {
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~(DT_CALCRECT | DT_EXTERNALLEADING | DT_INTERNAL | DT_NOCLIP | DT_NOPREFIX | 0xFF00u);
        format |= DT_TABSTOP;
    }
    // A tab length in params wins over one packed into the flags.
    if (params && params->iTabLength > 0)
        tabChars = params->iTabLength;
    DrawScope scope(dc);
    const Layout layout(*dc, format, tabChars);
    const TEXTMETRIC& tm = layout.Metrics();
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const bool prefixes = !(format & DT_NOPREFIX);
    const int leftMargin = params ? params->iLeftMargin : 0;
    const int rightMargin = params ? params->iRightMargin : 0;
    const int left = rect->left + leftMargin;
    const int right = rect->right - rightMargin;
    const double width = right - left;
    const QString all = ToQString(text, count);

    // Lines: paragraphs at line breaks (none for single lines), then word breaks.
    std::vector<QString> raw;
    if (format & DT_SINGLELINE) {
        QString single = all;
        single.remove(QLatin1Char('\r'));
        single.remove(QLatin1Char('\n'));
        raw.push_back(single);
    } else {
        QString normalized = all;
        // The pair is replaced first so that it counts as one break; handling '\r' first would
        // turn each "\r\n" into two.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
        for (const QString& paragraph : paragraphs) {
            if (format & DT_WORDBREAK) {
                for (const QString& line :
                     WrapParagraph(layout, paragraph, width, (format & DT_EDITCONTROL) != 0))
                    raw.push_back(line);
            } else {
                raw.push_back(paragraph);
            }
        }
        if (!raw.empty() && raw.back().isEmpty() && raw.size() > 1)
            raw.pop_back(); // a final line break starts no line
    }

    const bool ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    std::vector<Line> lines;
    double widest = 0;
    QString modified;
    for (const QString& r : raw) {
        Line line = StripPrefix(r, prefixes);
        // The width is tested after stripping, since prefixes take no room when drawn.
        if (ellipsis && layout.Width(line.text) > width) {
            const QString shortened = layout.Ellipsis(line.text, width, format & DT_PATH_ELLIPSIS);
            if (line.underline >= shortened.size() - 3)
                line.underline = -1;
            line.text = shortened;
            if (format & DT_MODIFYSTRING)
                modified = shortened;
        }
        // Taken after shortening, so that DT_CALCRECT reports the lines as they would be drawn.
        widest = std::max(widest, layout.Width(line.text));
        lines.push_back(line);
    }
    const int total = lineHeight * static_cast<int>(lines.size());

    if (params)
        params->uiLengthDrawn = static_cast<UINT>(all.size());
    if ((format & DT_MODIFYSTRING) && !modified.isEmpty() && count != 0) {
        for (int i = 0; i < modified.size(); ++i)
            text[i] = modified[i].unicode();
        text[modified.size()] = 0;
    }
    if (format & DT_CALCRECT) {
        int measured = static_cast<int>(std::lround(widest));
        const bool editWrap = (format & (DT_WORDBREAK | DT_EDITCONTROL)) == (DT_WORDBREAK | DT_EDITCONTROL) &&
                              !(format & DT_SINGLELINE);
        // In these modes the lines were fitted to the given width, so the result does not widen
        // the rectangle even if a lone "..." or a single character is wider. A negative width
        // gives 0.
        if ((ellipsis || editWrap) && measured > width)
            measured = std::max(0, static_cast<int>(width));
        rect->right = left + measured + rightMargin;
        // No text on several lines takes no room (a single line is one line high, empty or not).
        rect->bottom = rect->top + (all.isEmpty() && !(format & DT_SINGLELINE) ? 0 : total);
        return total;
    }

    // Only a single line is placed vertically. In a rectangle 40 high, a line of 16 with
    // DT_VCENTER starts 12 below the top, and the return value is 28, the distance from the
    // rectangle's top to the line's bottom.
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    // Saved before clipping, so that RestoreDC takes away the clip rectangle added for this call.
    const int savedLevel = SaveDC(hdc);
    if (!(format & DT_NOCLIP))
        IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    const bool drawText = !(format & DT_PREFIXONLY);
    const bool drawUnderline = !(format & DT_HIDEPREFIX);
    int lineTop = y;
    for (const Line& line : lines) {
        const double w = layout.Width(line.text);
        int x = left;
        // floor rounds to the left even when the line is wider than the space: width 10 and w 25
        // give -7.5, so the line starts 8 units left of the margin.
        if (format & DT_CENTER)
            x = left + static_cast<int>(std::floor((width - w) / 2));
        else if (format & DT_RIGHT)
            x = right - static_cast<int>(std::lround(w));
        layout.Draw(line, x, lineTop, drawText, drawUnderline);
        lineTop += lineHeight;
    }
    RestoreDC(hdc, savedLevel);
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - rect->top + total;
    return total;
}

} // namespace

int DrawText(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    return FormatText(hdc, const_cast<LPWSTR>(text), count, rect, format, nullptr);
}

int DrawTextEx(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    // Checked before anything is measured, drawn or written, so a structure of another size has no
    // effect beyond the 0 returned.
    if (params && params->cbSize != sizeof(DRAWTEXTPARAMS))
        return 0;
    return FormatText(hdc, text, count, rect, format, params);
}
