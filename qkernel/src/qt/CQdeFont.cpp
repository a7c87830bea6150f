/*
 * Provides fonts at a given size on top of HarfBuzz: shaped text, metrics and the data needed to
 * set formulas. A font is a shared record of a face and a size, and distances read from the face
 * in its own units are multiplied by the record's scale on the way out. Shaping keeps the glyphs
 * of short texts with the face, before scaling, so that one entry serves every size. The math
 * methods read the OpenType MATH table and give zero, false or an empty list without one. A font
 * whose face was not found has no record and answers in the same way.
 */
#include <qkernel/CQdeFont.h>

#include "QdeFontImpl.h"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

// Shape passes the text to HarfBuzz by casting its pointer to 32-bit units, which also makes
// cluster numbers plain indices into the text.
static_assert(sizeof(wchar_t) == 4, "text is UTF-32 in memory");

namespace {

hb_direction_t Direction(QdeStretch d)
{
    return d == QdeStretch::Vertical ? HB_DIRECTION_BTT : HB_DIRECTION_LTR;
}

// These constants are percentages, not distances. A 70 has to stay 70 at every font size, so
// GetMathConstant does not scale them.
bool IsPercent(QdeMathConstant c)
{
    return c == QdeMathConstant::ScriptPercentScaleDown ||
           c == QdeMathConstant::ScriptScriptPercentScaleDown ||
           c == QdeMathConstant::RadicalDegreeBottomRaisePercent;
}

// Splits a comma-separated list such as "ssty=1, -liga" into HarfBuzz features. Spaces and
// characters outside ASCII are dropped from each item, and an item that HarfBuzz cannot parse is
// left out without an error.
std::vector<hb_feature_t> ParseFeatures(std::wstring_view text)
{
    std::vector<hb_feature_t> features;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring_view::npos)
            comma = text.size();
        std::string item;
        for (wchar_t ch : text.substr(start, comma - start))
            if (ch > L' ' && ch < 0x7F)
                item.push_back(static_cast<char>(ch));
        hb_feature_t f;
        if (!item.empty() && hb_feature_from_string(item.c_str(), static_cast<int>(item.size()), &f))
            features.push_back(f);
        start = comma + 1;
    }
    return features;
}

// A box with neither width nor height counts as empty and gives way to the other one. Without this
// the initial box at the origin would be drawn into every union. A box that lacks only one of the
// two still counts.
RectQde Unite(const RectQde& a, const RectQde& b)
{
    if (a.Width() <= 0 && a.Height() <= 0)
        return b;
    if (b.Width() <= 0 && b.Height() <= 0)
        return a;
    return RectQde(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom));
}

} // namespace

CQdeFont::CQdeFont() = default;

// Without a face the font stays invalid. A size that is not finite or not above zero becomes 12.
// The weight is kept as requested, while GetFamily reports the name of the face found.
CQdeFont::CQdeFont(const QdeFontSpec& spec)
{
    auto face = qde::QdeFontFace::Get(spec.family, spec.weight, spec.italic);
    if (!face)
        return;
    auto impl = std::make_shared<Impl>();
    impl->face = std::move(face);
    impl->size = (std::isfinite(spec.size) && spec.size > 0) ? spec.size : 12.0;
    impl->weight = spec.weight;
    impl->italic = spec.italic;
    m_impl = std::move(impl);
}

CQdeFont::~CQdeFont() = default;
// Copies share one record. That works because a record is not changed once a font holds it;
// WithSize makes a new one.
CQdeFont::CQdeFont(const CQdeFont&) = default;
CQdeFont& CQdeFont::operator=(const CQdeFont&) = default;

bool CQdeFont::IsValid() const
{
    return m_impl != nullptr;
}

std::wstring CQdeFont::GetFamily() const
{
    return m_impl ? m_impl->face->Family() : std::wstring();
}

double CQdeFont::GetSize() const
{
    return m_impl ? m_impl->size : 0.0;
}

int CQdeFont::GetWeight() const
{
    return m_impl ? m_impl->weight : 0;
}

bool CQdeFont::IsItalic() const
{
    return m_impl && m_impl->italic;
}

// An unusable size gives an invalid font here, not the fallback to 12 that the constructor has.
CQdeFont CQdeFont::WithSize(double size) const
{
    CQdeFont font;
    if (m_impl && std::isfinite(size) && size > 0) {
        auto impl = std::make_shared<Impl>(*m_impl);
        impl->size = size;
        font.m_impl = std::move(impl);
    }
    return font;
}

double CQdeFont::GetAscent() const
{
    if (!m_impl)
        return 0;
    hb_font_extents_t e{};
    hb_font_get_h_extents(m_impl->face->Font(), &e);
    return e.ascender * m_impl->Scale();
}

double CQdeFont::GetDescent() const
{
    if (!m_impl)
        return 0;
    hb_font_extents_t e{};
    hb_font_get_h_extents(m_impl->face->Font(), &e);
    // HarfBuzz gives the descender as a negative number below the baseline. The sign is turned so
    // that the descent is positive.
    return -e.descender * m_impl->Scale();
}

double CQdeFont::GetLineGap() const
{
    if (!m_impl)
        return 0;
    hb_font_extents_t e{};
    hb_font_get_h_extents(m_impl->face->Font(), &e);
    return e.line_gap * m_impl->Scale();
}

double CQdeFont::GetXHeight() const
{
    if (!m_impl)
        return 0;
    hb_position_t h = 0;
    // A font that states no x-height, or one that is not positive, is measured by the ink of its
    // letter x. The top of that box is negative because y grows downwards, hence the minus.
    if (!hb_ot_metrics_get_position(m_impl->face->Font(), HB_OT_METRICS_TAG_X_HEIGHT, &h) || h <= 0) {
        const RectQde ink = GetGlyphInkBox(GetGlyph(U'x'));
        return -ink.top;
    }
    return h * m_impl->Scale();
}

// Turns text into glyphs placed along one line. A short text is first looked for in the face's
// store; otherwise it is shaped, in pieces if it is long and runs left to right. Stored and fresh
// glyphs both go through add, which scales them, so they give the same run.
QdeGlyphRun CQdeFont::Shape(std::wstring_view text, std::wstring_view features) const
{
    QdeGlyphRun run;
    if (!m_impl || text.empty())
        return run;
    const qde::QdeFontFace& face = *m_impl->face;
    const double k = m_impl->Scale();
    double pen = 0;
    auto add = [&](const qde::QdeFontFace::ShapedGlyph& s) {
        QdeGlyph g;
        g.id = s.id;
        g.cluster = s.cluster;
        // The offset moves only this glyph. The pen goes on by the advance alone, so a shifted
        // accent does not displace what follows.
        g.x = pen + s.dx * k;
        g.y = -s.dy * k;
        g.advance = s.advance * k;
        if (s.inked) {
            // Font extents grow upwards from the top bearing; the engine's y grows downwards.
            const hb_glyph_extents_t& e = s.extents;
            run.ink = Unite(run.ink, RectQde(e.x_bearing * k + g.x, -e.y_bearing * k + g.y,
                                             (e.x_bearing + e.width) * k + g.x,
                                             -(e.y_bearing + e.height) * k + g.y));
        } else {
            // A glyph without ink, such as a space, adds an empty box at its place, which Unite
            // drops as soon as there is real ink.
            run.ink = Unite(run.ink, RectQde(g.x, g.y, g.x, g.y));
        }
        // Glyph 0 is the font's sign for a character it does not have.
        if (g.id == 0)
            run.missing = true;
        pen += g.advance;
        run.glyphs.push_back(g);
        run.advance = pen;
    };
    auto build = [&](const std::vector<qde::QdeFontFace::ShapedGlyph>& shaped) {
        run.glyphs.reserve(shaped.size());
        for (const qde::QdeFontFace::ShapedGlyph& s : shaped)
            add(s);
    };
    // Short texts are shaped again and again (the same numbers and names): their glyphs are kept
    // per face. Long ones are not kept, so a huge text costs its glyphs once.
    constexpr size_t kKeptLength = 1024;
    const bool keep = text.size() <= kKeptLength;
    // Kept per thread so that its memory is used again from call to call.
    thread_local std::wstring key;
    if (keep) {
        // The line break separates the features from the text, so that the same letters divided
        // differently do not share an entry. The size is left out of the key because the stored
        // glyphs are unscaled.
        key.assign(features).push_back(L'\n');
        key.append(text);
        if (face.FindShape(key, build))
            return run;
    }
    const std::vector<hb_feature_t> feats = ParseFeatures(features);
    // Math fonts keep their script-size forms under the math script only.
    bool mathScript = false;
    if (face.HasMath())
        for (const hb_feature_t& f : feats)
            if (f.tag == HB_TAG('s', 's', 't', 'y') && f.value > 0)
                mathScript = true;
    const auto* codes = reinterpret_cast<const uint32_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // A long left-to-right text is shaped a piece at a time and cut only where the shaper says a cut
    // changes nothing, so the glyphs are those of the whole text while the shaper's own buffers stay
    // small. A piece without such a place grows until it has one.
    constexpr int kPiece = 4096;
    constexpr int kContext = 16; // characters around a piece that the shaper may look at
    // Clearing the buffer also drops its script and direction, so this has to run again after each
    // refill. The math script is set after the guess to replace the script found there.
    auto prepare = [&](hb_buffer_t* b) {
        hb_buffer_guess_segment_properties(b);
        if (mathScript)
            hb_buffer_set_script(b, HB_SCRIPT_MATH);
    };
    hb_buffer_t* buf = hb_buffer_create();
    // This first fill only serves to find the direction from the start of the text; the loop
    // clears it before shaping.
    hb_buffer_add_utf32(buf, codes, length, 0, std::min(length, kPiece));
    prepare(buf);
    // Right-to-left glyphs come out with falling cluster numbers, which the search for a cut below
    // does not handle, so such a text is shaped whole.
    const bool inPieces = hb_buffer_get_direction(buf) == HB_DIRECTION_LTR;
    // Only a text that is kept goes through the face's form of the glyphs; a long one becomes the
    // run's glyphs straight away, so its glyphs are held once.
    std::vector<qde::QdeFontFace::ShapedGlyph> shaped;
    if (keep)
        shaped.reserve(text.size());
    else
        run.glyphs.reserve(text.size());
    int piece = kPiece;
    for (int from = 0; from < length;) {
        const bool last = !inPieces || length - from <= piece;
        const int count = last ? length - from : piece;
        // For a text of 10000 characters the first piece covers 0 to 4096 with 16 more as context.
        // If it is cut at 4090, the next base is 4074 and the window 4128 characters long, with
        // the piece starting at 16 inside it. Cluster 20 there is character 4094 of the text.
        const int base = last ? 0 : std::max(0, from - kContext); // clusters count from here
        const int window = last ? length : std::min(length, from + count + kContext) - base;
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf32(buf, codes + base, window, static_cast<unsigned>(from - base), count);
        prepare(buf);
        hb_shape(face.Font(), buf, feats.data(), static_cast<unsigned>(feats.size()));
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        unsigned take = n;
        int next = length;
        if (!last) {
            // The last glyph that starts a cluster where the text may be cut begins the next piece.
            take = 0;
            // The search runs backwards to keep as much of the piece as possible. It stops before
            // glyph 0, so a cut always leaves at least one glyph to take. Glyphs from the cut on
            // are thrown away and shaped again with the next piece.
            for (unsigned i = n; i-- > 1;) {
                if (info[i].cluster != info[i - 1].cluster &&
                    !(hb_glyph_info_get_glyph_flags(&info[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK)) {
                    take = i;
                    next = base + static_cast<int>(info[i].cluster);
                    break;
                }
            }
            // No cut was found, so the same start is tried with twice the length. This ends at the
            // latest when the piece reaches the end of the text, which needs no cut.
            if (take == 0 || next <= from) {
                piece *= 2;
                continue;
            }
        }
        for (unsigned i = 0; i < take; ++i) {
            qde::QdeFontFace::ShapedGlyph g{info[i].codepoint,
                                            static_cast<unsigned>(base) + info[i].cluster,
                                            pos[i].x_offset,
                                            pos[i].y_offset,
                                            pos[i].x_advance,
                                            false,
                                            {}};
            g.inked = face.Extents(g.id, g.extents);
            if (keep)
                shaped.push_back(g);
            else
                add(g);
        }
        from = next;
        // A piece that had to grow does not make the following ones larger.
        piece = kPiece;
    }
    hb_buffer_destroy(buf);
    if (keep) {
        // The unscaled glyphs are stored, and only then scaled into this run.
        face.RememberShape(key, shaped);
        build(shaped);
    } else if (run.glyphs.capacity() > 2 * run.glyphs.size() + 64) {
        // The room was reserved for one glyph per character, and ligatures may need far fewer.
        // With room for 5000 and 2000 glyphs the limit is 4064, so the rest is given back; with
        // 3000 glyphs it is kept.
        run.glyphs.shrink_to_fit();
    }
    return run;
}

// Looks up the plain glyph of a character without shaping. 0 means there is none.
unsigned CQdeFont::GetGlyph(char32_t ch) const
{
    hb_codepoint_t glyph = 0;
    if (m_impl && hb_font_get_nominal_glyph(m_impl->face->Font(), ch, &glyph))
        return glyph;
    return 0;
}

double CQdeFont::GetGlyphAdvance(unsigned glyph) const
{
    return m_impl ? hb_font_get_glyph_h_advance(m_impl->face->Font(), glyph) * m_impl->Scale() : 0.0;
}

RectQde CQdeFont::GetGlyphInkBox(unsigned glyph) const
{
    hb_glyph_extents_t e{};
    if (!m_impl || !m_impl->face->Extents(glyph, e))
        return RectQde();
    const double k = m_impl->Scale();
    // Font extents grow upwards from the top bearing; the engine's y grows downwards.
    return RectQde(e.x_bearing * k, -e.y_bearing * k, (e.x_bearing + e.width) * k,
                   -(e.y_bearing + e.height) * k);
}

// Makes a run of one glyph at the origin without shaping, for glyphs chosen by number, such as
// those from GetGlyphVariants.
QdeGlyphRun CQdeFont::MakeGlyphRun(unsigned glyph) const
{
    QdeGlyphRun run;
    if (!m_impl)
        return run;
    QdeGlyph g;
    g.id = glyph;
    g.advance = GetGlyphAdvance(glyph);
    run.glyphs.push_back(g);
    run.advance = g.advance;
    run.ink = GetGlyphInkBox(glyph);
    return run;
}

bool CQdeFont::HasMathTable() const
{
    return m_impl && m_impl->face->HasMath();
}

double CQdeFont::GetMathConstant(QdeMathConstant constant) const
{
    if (!HasMathTable() || constant >= QdeMathConstant::Count)
        return 0.0;
    // The cast works only while QdeMathConstant lists its values in the order of HarfBuzz's
    // enumeration.
    const hb_position_t v =
        hb_ot_math_get_constant(m_impl->face->Font(), static_cast<hb_ot_math_constant_t>(constant));
    return IsPercent(constant) ? static_cast<double>(v) : v * m_impl->Scale();
}

// When the font has no math table or the name is unknown, value is left untouched.
bool CQdeFont::GetMathConstant(std::wstring_view name, double& value) const
{
    QdeMathConstant c;
    if (!HasMathTable() || !QdeMathConstantFromName(name, c))
        return false;
    value = GetMathConstant(c);
    return true;
}

double CQdeFont::GetItalicCorrection(unsigned glyph) const
{
    if (!HasMathTable())
        return 0.0;
    return hb_ot_math_get_glyph_italics_correction(m_impl->face->Font(), glyph) * m_impl->Scale();
}

double CQdeFont::GetTopAccentAttachment(unsigned glyph) const
{
    if (!m_impl)
        return 0.0;
    // Without a math table an accent is centred over the glyph's advance.
    if (!HasMathTable())
        return GetGlyphAdvance(glyph) / 2;
    return hb_ot_math_get_glyph_top_accent_attachment(m_impl->face->Font(), glyph) * m_impl->Scale();
}

bool CQdeFont::IsExtendedShape(unsigned glyph) const
{
    return HasMathTable() && hb_ot_math_is_glyph_extended_shape(m_impl->face->Face(), glyph);
}

// The height comes in at the font's size, is turned back into face units for the lookup, and the
// result is scaled again. At a scale of 0.01 a height of 5 is looked up as 500. The corners 0 to 3
// follow HarfBuzz's order: top right, top left, bottom right, bottom left.
double CQdeFont::GetMathKerning(unsigned glyph, int corner, double height) const
{
    if (!HasMathTable() || corner < 0 || corner > 3 || !std::isfinite(height))
        return 0.0;
    const double k = m_impl->Scale();
    return hb_ot_math_get_glyph_kerning(m_impl->face->Font(), glyph, static_cast<hb_ot_math_kern_t>(corner),
                                        static_cast<hb_position_t>(std::lround(height / k))) *
           k;
}

double CQdeFont::GetMinConnectorOverlap(QdeStretch direction) const
{
    if (!HasMathTable())
        return 0.0;
    return hb_ot_math_get_min_connector_overlap(m_impl->face->Font(), Direction(direction)) * m_impl->Scale();
}

std::vector<QdeGlyphVariant> CQdeFont::GetGlyphVariants(unsigned glyph, QdeStretch direction) const
{
    std::vector<QdeGlyphVariant> out;
    if (!HasMathTable())
        return out;
    hb_font_t* font = m_impl->face->Font();
    unsigned count = 0;
    // Asked with no room, HarfBuzz returns just the number of variants. The second call fills the
    // list and sets count to what it wrote.
    const unsigned total =
        hb_ot_math_get_glyph_variants(font, glyph, Direction(direction), 0, &count, nullptr);
    std::vector<hb_ot_math_glyph_variant_t> variants(total);
    count = total;
    hb_ot_math_get_glyph_variants(font, glyph, Direction(direction), 0, &count, variants.data());
    const double k = m_impl->Scale();
    for (unsigned i = 0; i < count; ++i)
        out.push_back(QdeGlyphVariant{variants[i].glyph, variants[i].advance * k});
    return out;
}

// The assembly is emptied first, so after false it holds no parts from an earlier call.
bool CQdeFont::GetGlyphAssembly(unsigned glyph, QdeStretch direction, QdeGlyphAssembly& assembly) const
{
    assembly = QdeGlyphAssembly{};
    if (!HasMathTable())
        return false;
    hb_font_t* font = m_impl->face->Font();
    unsigned count = 0;
    const unsigned total =
        hb_ot_math_get_glyph_assembly(font, glyph, Direction(direction), 0, &count, nullptr, nullptr);
    if (total == 0)
        return false;
    std::vector<hb_ot_math_glyph_part_t> parts(total);
    count = total;
    hb_position_t italic = 0;
    hb_ot_math_get_glyph_assembly(font, glyph, Direction(direction), 0, &count, parts.data(), &italic);
    const double k = m_impl->Scale();
    for (unsigned i = 0; i < count; ++i) {
        // Connector lengths say how far a part may overlap its neighbours, and an extender is a
        // part that may be repeated to reach the wanted size.
        assembly.parts.push_back(QdeGlyphPart{parts[i].glyph, parts[i].start_connector_length * k,
                                              parts[i].end_connector_length * k, parts[i].full_advance * k,
                                              (parts[i].flags & HB_OT_MATH_GLYPH_PART_FLAG_EXTENDER) != 0});
    }
    assembly.italicCorrection = italic * k;
    return true;
}
