#pragma once
// The library's process-wide storage: the text styles and the current style and size, the palette
// toolbar set, and the option words. There is one, given by getProjectGlobalsStorage.

#include <qkernel/QKToolBarSet.h>

#include <platform/wintypes.h>

#include <string>
#include <vector>

// Bits of the options word.
#define EQ_OPTION_SHOW_NESTING 0x1       // frames show how the formula nests
#define EQ_OPTION_HIGHLIGHT_READONLY 0x2 // read-only parts are highlighted
#define EQ_OPTION_DEFAULT 0x0

// Size levels of a style set.
#define EQ_SIZE_LARGE_SYMBOL (-1)
#define EQ_SIZE_REGULAR 0
#define EQ_SIZE_SUBSCRIPT 1
#define EQ_SIZE_SUBSUBSCRIPT 2

// A text style: how the characters of a kind are shown.
struct EqTextStyle
{
    std::wstring name;     // as the style menu shows it
    std::wstring variant;  // mathvariant it gives ("normal", "italic", "bold", ...)
    std::wstring tokenTag; // the token element it makes (mi, mn, mo, mtext)
};

// Indexes of the built-in styles.
#define EQ_STYLE_TEXT 0
#define EQ_STYLE_FUNCTION 1
#define EQ_STYLE_VARIABLE 2
#define EQ_STYLE_GREEK 3
#define EQ_STYLE_GREEK_CAPITAL 4
#define EQ_STYLE_SYMBOL 5
#define EQ_STYLE_MATRIX_VECTOR 6
#define EQ_STYLE_NUMBER 7
#define EQ_STYLE_COUNT 13

class EQUARION__GlobalsStorage
{
public:
    EQUARION__GlobalsStorage();
    ~EQUARION__GlobalsStorage();
    EQUARION__GlobalsStorage(const EQUARION__GlobalsStorage&) = delete;
    EQUARION__GlobalsStorage& operator=(const EQUARION__GlobalsStorage&) = delete;

    // Styles. loadStyles builds the built-in set (any source value; 0 on success); clearStyles empties
    // it. The user style is -1 for automatic (each character by its kind) or a style index.
    int loadStyles(int source);
    void clearStyles();
    long getStyleCount() const { return static_cast<long>(m_styles.size()); }
    // Null outside the set.
    const EqTextStyle* getStyle(long index) const;
    // Replaces a style of the set (nothing outside it).
    void setStyle(long index, const EqTextStyle& style);
    long getCurrentUserStyle() const { return m_userStyle; }
    void setCurrentUserStyle(long style);

    // Sizes in points: the level sizes of the current set, the current level and an offset.
    double getSizeOfLevel(int level) const;
    void setSizeOfLevel(int level, double points);
    int getCurrentSizeLevel() const { return m_sizeLevel; }
    void setCurrentSizeLevel(int level);
    double getCurrentSizeOffset() const { return m_sizeOffset; }
    void setCurrentSizeOffset(double points) { m_sizeOffset = points; }
    double getCurrentSize() const { return getSizeOfLevel(m_sizeLevel) + m_sizeOffset; }
    // The size formulas are laid out at, and the math font.
    double getRegularSize() const { return getSizeOfLevel(EQ_SIZE_REGULAR); }
    const std::wstring& getMathFontFamily() const { return m_mathFont; }
    // Space between the lines of a formula, in ems of the regular size (0 to 5).
    double getLineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double em);
    void setMathFontFamily(const std::wstring& family) { m_mathFont = family; }

    // The palette toolbar set, read from the palette description beside the program
    // (Eqlib_GetAppDir() + "-quiltra\palettes\palettes.qtbs", pictures in Eqlib_GetImagesPath()).
    // 0 on success; -1 leaves an empty set.
    int loadToolBarSet();
    QKToolBarSet* getCurrentToolBarSet() { return &m_toolbars; }

    // Option words.
    DWORD getOptionsValue() const { return m_options; }
    void setOptionsValue(DWORD value) { m_options = value; }
    BOOL isOption_ShowNesting() const { return (m_options & EQ_OPTION_SHOW_NESTING) != 0; }
    BOOL isOption_HighlightReadOnly() const { return (m_options & EQ_OPTION_HIGHLIGHT_READONLY) != 0; }
    DWORD getCurrentEquarionContentMathML_TranslateTimes() const { return m_times; }
    void setCurrentEquarionContentMathML_TranslateTimes(DWORD value) { m_times = value; }
    // The MathML translation mode (0 to 2).
    DWORD getCurrentEquarionState_TranslatePref() const { return m_translate; }
    void setCurrentEquarionState_TranslatePref(DWORD value) { m_translate = value; }
    DWORD getOption_Check4Updates() const { return m_check4Updates; }
    void setOption_Check4Updates(DWORD value) { m_check4Updates = value; }
    BOOL isOption_Check4Updates() const { return m_check4Updates != 0; }
    // Text is measured by its advance, without the side bearings of its ink.
    void setOption_CalcTextWithoutBearing(BOOL on = TRUE) { m_withoutBearing = on; }
    BOOL isOption_CalcTextWithoutBearing() const { return m_withoutBearing; }

private:
    std::vector<EqTextStyle> m_styles;
    long m_userStyle = -1;
    double m_sizes[4] = {18.0, 12.0, 7.0, 5.0}; // large symbol, regular, subscript, sub-subscript
    int m_sizeLevel = EQ_SIZE_REGULAR;
    double m_sizeOffset = 0.0;
    std::wstring m_mathFont = L"TeX Gyre Termes Math";
    double m_lineSpacing = 0.3;
    QKToolBarSet m_toolbars;
    DWORD m_options = EQ_OPTION_DEFAULT;
    DWORD m_times = 0;
    DWORD m_translate = 0;
    DWORD m_check4Updates = 1;
    BOOL m_withoutBearing = FALSE;
};

// The one storage of the process (never null).
EQUARION__GlobalsStorage* getProjectGlobalsStorage();
