/*
 * Finds an installed font for a family, weight and slant, takes its tables from Qt and builds a
 * HarfBuzz font on them that measures in font units. Get tries the wanted family, then substitutes
 * of the same kind, and shares the faces it makes through a global cache. A face also keeps
 * outlines, shapes, extents and glyph masks of its own; const methods fill these, so each access
 * here holds a mutex.
 */
#include "QdeFontFace.h"

#include "QdeGuiApplication.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <hb-ot.h>

#include <map>
#include <tuple>
#include <vector>

namespace qde {

namespace {

// The tables HarfBuzz reads for shaping, metrics, outlines and math.
constexpr const char* kTables[] = {"head", "hhea", "hmtx", "maxp", "cmap", "OS/2", "post", "name", "glyf",
                                   "loca", "CFF ", "CFF2", "GSUB", "GPOS", "GDEF", "BASE", "MATH", "kern",
                                   "vhea", "vmtx", "VORG", "fvar", "avar", "gvar", "HVAR", "VVAR", "MVAR",
                                   "STAT", "morx", "mort", "kerx", "ankr", "trak", "feat", "JSTF", "meta"};

// Held during the whole of Get, loading included, so two threads asking for the same face cannot
// both build it.
std::mutex g_cacheMutex;
// Keyed by the family asked for and not by the one found, so two missing names that fall back to
// the same font get separate faces.
std::map<std::tuple<std::wstring, int, bool>, std::shared_ptr<QdeFontFace>> g_cache;

bool Contains(const QString& s, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (s.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// The family asked for, then installed ones of the same kind.
QStringList Candidates(const QString& family)
{
    // The order of the tests decides names that match several kinds. "Cambria Math" is taken as
    // math before "cambria" is seen, "DejaVu Sans Mono" as mono before "sans", and "MS Sans Serif"
    // as sans. Sans and serif are added at the end for every name, as a last resort.
    QStringList list;
    if (!family.isEmpty())
        list << family;
    const QStringList math = {"TeX Gyre Termes Math", "DejaVu Math TeX Gyre", "TeX Gyre Pagella Math",
                              "TeX Gyre Bonum Math",  "TeX Gyre Schola Math", "TeX Gyre DejaVu Math"};
    const QStringList serif = {"Liberation Serif", "DejaVu Serif", "TeX Gyre Termes"};
    const QStringList sans = {"Liberation Sans", "DejaVu Sans"};
    const QStringList mono = {"Liberation Mono", "DejaVu Sans Mono"};
    if (Contains(family, {"math"}))
        list << math << serif;
    else if (Contains(family, {"mono", "courier", "consol", "typewriter", "fixed"}))
        list << mono;
    else if (Contains(family, {"sans", "arial", "helvetica", "verdana", "tahoma", "segoe", "calibri"}))
        list << sans;
    else if (Contains(family,
                      {"serif", "times", "roman", "georgia", "cambria", "garamond", "book", "symbol"}))
        list << serif << math;
    list << sans << serif;
    return list;
}

// Returns the spelling the system uses, or an empty string when the family is not installed.
QString InstalledFamily(const QString& wanted, const QStringList& installed)
{
    for (const QString& f : installed)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

// Font outlines have y pointing up and Qt has it pointing down, so this and the other callbacks
// negate y: a top at 700 becomes -700.
void MoveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    static_cast<QPainterPath*>(data)->moveTo(x, -y);
}

void LineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    static_cast<QPainterPath*>(data)->lineTo(x, -y);
}

void QuadTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*)
{
    static_cast<QPainterPath*>(data)->quadTo(cx, -cy, x, -y);
}

void CubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y,
             float x, float y, void*)
{
    static_cast<QPainterPath*>(data)->cubicTo(c1x, -c1y, c2x, -c2y, x, -y);
}

void ClosePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*)
{
    static_cast<QPainterPath*>(data)->closeSubpath();
}

// Built on first use and then shared by all faces. The static initialisation is thread-safe, and
// the object is immutable afterwards.
hb_draw_funcs_t* DrawFuncs()
{
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, MoveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, LineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, QuadTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, CubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, ClosePath, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

} // namespace

// The tables are members and go only after this body has run, so the bytes HarfBuzz points at are
// still there while its objects are released.
QdeFontFace::~QdeFontFace()
{
    if (m_font)
        hb_font_destroy(m_font);
    if (m_face)
        hb_face_destroy(m_face);
}

hb_blob_t* QdeFontFace::ReferenceTable(hb_face_t*, hb_tag_t tag, void* user)
{
    // HarfBuzz passes a zero tag to ask for the whole font file, which is not kept here, only
    // single tables.
    if (!tag)
        return nullptr;
    const auto* self = static_cast<const QdeFontFace*>(user);
    const auto it = self->m_tables.find(tag);
    if (it == self->m_tables.end())
        return nullptr;
    // The face owns the bytes and outlives its HarfBuzz objects.
    return hb_blob_create(it->second.constData(), static_cast<unsigned>(it->second.size()),
                          HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

std::shared_ptr<QdeFontFace> QdeFontFace::Get(const std::wstring& family, int weight, bool italic)
{
    if (!EnsureGuiApplication())
        return nullptr;
    // Clamped before the key is made, so weights 50 and 100 share one entry.
    weight = std::clamp(weight, 100, 900);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    const auto key = std::make_tuple(family, weight, italic);
    if (auto it = g_cache.find(key); it != g_cache.end())
        return it->second;

    const QStringList installed = QFontDatabase::families();
    for (const QString& candidate : Candidates(QString::fromStdWString(family))) {
        const QString name = InstalledFamily(candidate, installed);
        if (name.isEmpty())
            continue;
        QFont qfont(name);
        qfont.setWeight(static_cast<QFont::Weight>(weight));
        qfont.setItalic(italic);
        qfont.setPixelSize(64);
        qfont.setHintingPreference(QFont::PreferNoHinting);
        qfont.setStyleStrategy(QFont::NoFontMerging);
        QRawFont raw = QRawFont::fromFont(qfont);
        // Qt may quietly hand back another font than the one named. Its glyphs would not belong to
        // this family, so the next candidate is tried.
        if (!raw.isValid() || raw.familyName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        std::shared_ptr<QdeFontFace> face(new QdeFontFace);
        for (const char* tag : kTables) {
            QByteArray data = raw.fontTable(tag);
            if (!data.isEmpty())
                face->m_tables.emplace(HB_TAG(tag[0], tag[1], tag[2], tag[3]), std::move(data));
        }
        // HarfBuzz keeps the bare pointer and calls ReferenceTable when it needs a table, so the
        // tables must be filled in before this and the face must not move in memory.
        face->m_face = hb_face_create_for_tables(ReferenceTable, face.get(), nullptr);
        face->m_upem = hb_face_get_upem(face->m_face);
        if (face->m_upem == 0)
            face->m_upem = 1000;
        face->m_font = hb_font_create(face->m_face);
        hb_ot_font_set_funcs(face->m_font);
        // With the scale equal to the units per em, HarfBuzz reports plain font units: half an em
        // in a font of 1000 units comes out as 500.
        hb_font_set_scale(face->m_font, static_cast<int>(face->m_upem), static_cast<int>(face->m_upem));
        face->m_family = name.toStdWString();
        face->m_weight = weight;
        face->m_italic = italic;
        face->m_hasMath = hb_ot_math_has_data(face->m_face);
        // Only a face that was found is stored; after a failure the next call searches again.
        g_cache.emplace(key, face);
        return face;
    }
    return nullptr;
}

// Faces still in use live on through their shared pointers, but a later Get builds a new object
// for the same key.
void QdeFontFace::ClearCache()
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

QPainterPath QdeFontFace::Outline(unsigned glyph) const
{
    std::lock_guard<std::mutex> lock(m_outlineMutex);
    if (auto it = m_outlines.find(glyph); it != m_outlines.end())
        return it->second;
    QPainterPath path;
    // Contours of one glyph may overlap, and Qt's default odd-even rule would leave holes where
    // they do.
    path.setFillRule(Qt::WindingFill);
    hb_font_get_glyph_shape(m_font, glyph, DrawFuncs(), &path);
    m_outlines.emplace(glyph, path);
    return path;
}

namespace {

// Caches that grow past these are emptied; a document's formulas use far fewer texts and glyphs.
constexpr size_t kMaxShapes = 20000;
constexpr size_t kMaxExtents = 20000;

} // namespace

// A key that is already present keeps its first entry, since emplace does not overwrite.
void QdeFontFace::RememberShape(const std::wstring& key, const std::vector<ShapedGlyph>& glyphs) const
{
    std::lock_guard<std::mutex> lock(m_shapeMutex);
    if (m_shapes.size() >= kMaxShapes)
        m_shapes.clear();
    m_shapes.emplace(key, glyphs);
}

bool QdeFontFace::Extents(unsigned glyph, hb_glyph_extents_t& extents) const
{
    std::lock_guard<std::mutex> lock(m_shapeMutex);
    if (const auto it = m_extents.find(glyph); it != m_extents.end()) {
        extents = it->second.second;
        return it->second.first;
    }
    if (m_extents.size() >= kMaxExtents)
        m_extents.clear();
    extents = hb_glyph_extents_t{};
    const bool ok = hb_font_get_glyph_extents(m_font, glyph, &extents);
    // Failures are stored too, with their false result, so a glyph without extents is not asked
    // for again.
    m_extents.emplace(glyph, std::make_pair(ok, extents));
    return ok;
}

QdeGlyphMasks::Mask QdeFontFace::GlyphMask(unsigned glyph, double sx, double sy, int qx, int qy,
                                           COLORREF color) const
{
    std::lock_guard<std::mutex> lock(m_maskMutex);
    // If the outline callback runs, it takes the outline mutex while the mask mutex is held. Code
    // that holds the outline mutex must therefore not call GlyphMask, or the two could deadlock.
    return m_masks.Get(glyph, sx, sy, qx, qy, color, [&] { return Outline(glyph); });
}

} // namespace qde
