/*
 * Finds the Qt font for the font selected in a DC and reports its measures in logical units.
 * FontOf derives the device pixels per logical unit from the page and world transforms,
 * ResolveFont looks up or builds the font at that scale, and MetricsOf divides the font's pixel
 * measures by the same scales. MakeFont does the building: FamilyFor picks the family, then
 * lfHeight decides the pixel size, with CellRatio giving the first estimate for cell heights. The
 * two caches are shared by all callers, and each has its own mutex.
 */
#include "FontResolver.h"

#include "DeviceContext.h"
#include "GdiFont.h"
#include <platform/application.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform::gdi {

namespace {

QString FaceOf(const LOGFONT& lf)
{
    // A face name may fill the whole array with no terminator, so the length is bounded by
    // LF_FACESIZE.
    int n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n])
        ++n;
    QString face;
    for (int i = 0; i < n; ++i)
        face += QChar(static_cast<char16_t>(lf.lfFaceName[i]));
    return face;
}

// Ratio of cell height (ascent + descent) to em height of a family, by measuring once.
double CellRatio(const QFont& font)
{
    static QHash<QString, double> cache;
    static std::mutex mutex;
    // The size is left out of the key because the ratio is taken to hold for every size of a
    // family, weight and slant.
    const QString key = font.family() + QLatin1Char('/') + QString::number(font.weight()) +
                        (font.italic() ? QLatin1String("i") : QLatin1String(""));
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont probe(font);
    // Measuring at a large size keeps the effect of rounding small: an ascent of 181 and a descent
    // of 43 give 224 / 200 = 1.12.
    probe.setPixelSize(200);
    const QFontMetricsF metrics(probe);
    const double ratio = metrics.height() > 0 ? (metrics.ascent() + metrics.descent()) / 200.0 : 1.15;
    cache.insert(key, ratio);
    return ratio;
}

} // namespace

// Known names are mapped first, even if a family of that name is installed. Other names stand for
// themselves when installed, and the pitch and family bits decide for the rest. The comparison
// ignores case and outer spaces.
QString FamilyFor(const QString& face, BYTE pitchAndFamily)
{
    const QString f = face.trimmed().toLower();
    if (f == QLatin1String("times new roman") || f == QLatin1String("times") ||
        f == QLatin1String("ms serif") || f == QLatin1String("roman") || f == QLatin1String("georgia"))
        return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new") || f == QLatin1String("courier") ||
        f == QLatin1String("fixedsys") || f == QLatin1String("terminal") ||
        f == QLatin1String("lucida console") || f == QLatin1String("consolas"))
        return QStringLiteral("Liberation Mono");
    if (f == QLatin1String("verdana") || f == QLatin1String("symbol"))
        return QStringLiteral("DejaVu Sans");
    if (f == QLatin1String("ms sans serif") || f == QLatin1String("ms shell dlg") ||
        f == QLatin1String("ms shell dlg 2") || f == QLatin1String("tahoma") || f == QLatin1String("arial") ||
        f == QLatin1String("helvetica") || f == QLatin1String("segoe ui") || f == QLatin1String("system") ||
        f.isEmpty()) {
        // The bits count here only when no name was given; "arial" stays sans serif whatever they
        // say.
        if (f.isEmpty() && (pitchAndFamily & 0xF0) == FF_ROMAN)
            return QStringLiteral("Liberation Serif");
        if (f.isEmpty() && ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 3) == FIXED_PITCH))
            return QStringLiteral("Liberation Mono");
        return QStringLiteral("Liberation Sans");
    }
    if (platform::EnsureApplication() && QFontDatabase::hasFamily(face))
        return face;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN)
        return QStringLiteral("Liberation Serif");
    if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 3) == FIXED_PITCH)
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

namespace {

QFont MakeFont(const LOGFONT& lf, double pixelsPerUnit);

} // namespace

// Resolving a cell height measures several sizes, so resolved fonts are kept.
QFont ResolveFont(const LOGFONT& lf, double pixelsPerUnit)
{
    static auto& cache = *new QHash<QByteArray, QFont>; // outlives Qt's own statics at exit
    static std::mutex mutex;
    // The key is the raw bytes of the structure and the scale, so characters after the terminator
    // of the face name count too. Equal fonts that differ there merely get separate entries.
    QByteArray key(reinterpret_cast<const char*>(&lf), sizeof lf);
    key.append(reinterpret_cast<const char*>(&pixelsPerUnit), sizeof pixelsPerUnit);
    {
        std::lock_guard lock(mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    // Built outside the lock, so slow measuring does not hold up lookups by other threads. Two
    // threads may build the same font at once; the later insert then replaces an equal one.
    QFont font = MakeFont(lf, pixelsPerUnit);
    std::lock_guard lock(mutex);
    // The cache is emptied as a whole once it holds more than 512 fonts. Callers are not affected,
    // because they receive copies.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, font);
    return font;
}

namespace {

QFont MakeFont(const LOGFONT& lf, double pixelsPerUnit)
{
    platform::EnsureApplication();
    QFont font(FamilyFor(FaceOf(lf), lf.lfPitchAndFamily));
    font.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferNoHinting);
    // An unspecified weight becomes normal, and others are held to the range 1 to 1000 that Qt
    // accepts.
    const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // Without kerning, the advance of a character does not depend on its neighbour, which suits
    // text that is measured and drawn in pieces.
    font.setKerning(false);
    const double height = std::abs(double(lf.lfHeight)) * pixelsPerUnit;
    int pixels;
    if (lf.lfHeight == 0) {
        // Height 0 asks for a default, here a cell of 16 units: at one pixel per unit and a ratio
        // of 1.12 that is 14 pixels. CellRatio needs the weight and slant already set, since both
        // are part of its key.
        pixels = std::max(1, static_cast<int>(std::lround(16 * pixelsPerUnit / CellRatio(font))));
    } else if (lf.lfHeight < 0) {
        pixels = std::max(1, static_cast<int>(std::lround(height))); // character (em) height
    } else {
        // Cell height: the size whose ascent plus descent comes closest to the request.
        const int target = std::max(1, static_cast<int>(std::lround(height)));
        // The ratio gives only an estimate, because ascent and descent are rounded to whole pixels
        // at each size. For a target of 16 and a ratio of 1.15 it is 14, and the sizes 12 to 16
        // are then measured. On equal error the smaller size wins.
        pixels = std::max(1, static_cast<int>(std::lround(target / CellRatio(font))));
        int best = pixels, bestError = INT32_MAX;
        for (int candidate = std::max(1, pixels - 2); candidate <= pixels + 2; ++candidate) {
            QFont probe(font);
            probe.setPixelSize(candidate);
            const QFontMetrics m(probe);
            const int error = std::abs(m.ascent() + m.descent() - target);
            if (error < bestError || (error == bestError && candidate < best)) {
                bestError = error;
                best = candidate;
            }
        }
        pixels = best;
    }
    font.setPixelSize(pixels);
    if (lf.lfWidth > 0) {
        // The natural average width depends on the pixel size, so this must follow setPixelSize.
        // An average of 6 pixels with 9 requested gives a stretch of 150 percent; lfWidth 0 keeps
        // the natural width.
        const QFontMetricsF m(font);
        const double average = m.averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(
                static_cast<int>(std::lround(100.0 * lf.lfWidth * pixelsPerUnit / average)), 1, 4000));
    }
    return font;
}

} // namespace

DcFont FontOf(const DeviceContext& dc)
{
    DcFont result;
    const QTransform t = dc.PageTransform();
    result.scaleX = std::abs(t.m11());
    result.scaleY = std::abs(t.m22());
    const QTransform& world = dc.State().world;
    if (!world.isIdentity()) {
        // The square root of the determinant turns the world transform into one uniform factor:
        // scaling by 2 and 8 gives 4 on both axes, and a pure rotation gives 1.
        const double w = std::sqrt(std::abs(world.determinant()));
        result.scaleX *= w;
        result.scaleY *= w;
    }
    // MetricsOf divides by both scales, so a collapsed axis falls back to 1.
    if (result.scaleX <= 0)
        result.scaleX = 1;
    if (result.scaleY <= 0)
        result.scaleY = 1;
    result.logFont = dc.State().font ? dc.State().font->logFont : LOGFONT{};
    // The stock fonts are the device's own: on a printer they keep the size they have on the screen.
    if (dc.State().font && dc.State().font->IsStock() && dc.LogPixels() != 96) {
        // At 600 dots per inch the factor is 6.25, so a height of -13 becomes -81. Only the copy
        // in result changes, not the selected font object.
        const double grow = dc.LogPixels() / 96.0;
        result.logFont.lfHeight = static_cast<LONG>(std::lround(result.logFont.lfHeight * grow));
        result.logFont.lfWidth = static_cast<LONG>(std::lround(result.logFont.lfWidth * grow));
    }
    result.font = ResolveFont(result.logFont, result.scaleY);
    return result;
}

TEXTMETRIC MetricsOf(const DcFont& font)
{
    const QFontMetrics m(font.font);
    const double s = font.scaleY;
    auto logical = [&](double v) { return static_cast<LONG>(std::lround(v / s)); };
    TEXTMETRIC tm{};
    tm.tmAscent = logical(m.ascent());
    tm.tmDescent = logical(m.descent());
    // Summed from the rounded parts so that ascent plus descent equals the height exactly. At
    // scale 2, 15 and 5 pixels become 8 and 3, giving 11, where rounding the total would give 10.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - logical(font.font.pixelSize()));
    tm.tmExternalLeading = std::max<LONG>(0, logical(m.leading()));
    tm.tmAveCharWidth = static_cast<LONG>(std::lround(m.averageCharWidth() / font.scaleX));
    tm.tmMaxCharWidth = static_cast<LONG>(std::lround(m.maxWidth() / font.scaleX));
    tm.tmWeight = font.logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : font.logFont.lfWeight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.logFont.lfItalic ? 0xFF : 0;
    tm.tmUnderlined = font.logFont.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = font.logFont.lfStrikeOut ? 0xFF : 0;
    const bool fixed = QFontInfo(font.font).fixedPitch();
    BYTE family = static_cast<BYTE>(font.logFont.lfPitchAndFamily & 0xF0);
    if (family == FF_DONTCARE)
        family = fixed ? FF_MODERN : FF_SWISS;
    // TMPF_FIXED_PITCH has the opposite sense to its name: the bit is set for fonts of variable
    // pitch.
    tm.tmPitchAndFamily =
        static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | family);
    tm.tmCharSet = font.logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : font.logFont.lfCharSet;
    return tm;
}

} // namespace platform::gdi
