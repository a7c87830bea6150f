#pragma once
// A font at a size, for measuring and drawing text: shaping into glyph runs, the font's metrics and, for
// math fonts, the OpenType MATH data. Sizes and all lengths are in the engine's units (the size is the
// em); vertical metrics of the MATH table keep the table's sense (positive is up), ascent and descent
// are both positive distances from the base line.
//
// The family is resolved among the installed fonts, falling back to a font of the same kind (math,
// serif, sans, mono) when it is not installed. A font is cheap to copy; copies share the loaded face.
// Fonts come from the installed ones through the GUI application; a process that has none yet gets one
// made on first use, so a program makes its own application before it measures or draws text.

#include <memory>
#include <qkernel/QdeGlyphRun.h>
#include <qkernel/QdeMathTable.h>
#include <string>
#include <string_view>

struct QdeFontSpec
{
    std::wstring family;
    double size = 12.0; // em size in the engine's units
    int weight = 400;   // 100 to 900; 400 regular, 700 bold
    bool italic = false;
};

class CQdeFont
{
public:
    CQdeFont();
    explicit CQdeFont(const QdeFontSpec& spec);
    ~CQdeFont();
    CQdeFont(const CQdeFont&);
    CQdeFont& operator=(const CQdeFont&);

    // False when no font at all could be loaded; every query then gives 0.
    bool IsValid() const;
    // The family actually used, after fallback.
    std::wstring GetFamily() const;
    double GetSize() const;
    int GetWeight() const;
    bool IsItalic() const;
    // The same face at another size.
    CQdeFont WithSize(double size) const;

    double GetAscent() const;
    double GetDescent() const;
    double GetLineGap() const;
    double GetXHeight() const;

    // Shapes the text into glyphs. features lists OpenType features in the usual text form,
    // separated by commas ("ssty=1,-liga"); unknown ones are ignored. With a math font, asking for
    // the script forms (ssty) shapes the text as mathematics, where the font keeps them.
    QdeGlyphRun Shape(std::wstring_view text, std::wstring_view features = {}) const;
    // The glyph the font maps a character to without shaping; 0 when it has none.
    unsigned GetGlyph(char32_t ch) const;
    double GetGlyphAdvance(unsigned glyph) const;
    // Ink box of a glyph drawn with its origin at (0, 0), y downwards.
    RectQde GetGlyphInkBox(unsigned glyph) const;
    // A run of one glyph, for drawing a variant or an assembly part.
    QdeGlyphRun MakeGlyphRun(unsigned glyph) const;

    // The MATH table.
    bool HasMathTable() const;
    double GetMathConstant(QdeMathConstant constant) const;
    bool GetMathConstant(std::wstring_view name, double& value) const;
    double GetItalicCorrection(unsigned glyph) const;
    // Horizontal position of the top accent attachment; the middle of the advance when the table
    // gives none.
    double GetTopAccentAttachment(unsigned glyph) const;
    bool IsExtendedShape(unsigned glyph) const;
    // Kerning of a script against a base glyph at the given height (positive is up); corner 0 top
    // right, 1 top left, 2 bottom right, 3 bottom left.
    double GetMathKerning(unsigned glyph, int corner, double height) const;
    double GetMinConnectorOverlap(QdeStretch direction) const;
    // The glyph itself is not listed unless the font lists it; an empty list when there are none.
    std::vector<QdeGlyphVariant> GetGlyphVariants(unsigned glyph, QdeStretch direction) const;
    // False when the glyph has no assembly.
    bool GetGlyphAssembly(unsigned glyph, QdeStretch direction, QdeGlyphAssembly& assembly) const;

    struct Impl;
    const Impl* GetImpl() const { return m_impl.get(); }

private:
    std::shared_ptr<const Impl> m_impl;
};
