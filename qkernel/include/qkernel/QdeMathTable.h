#pragma once
// What a font's OpenType MATH table offers a formula layout: the global constants, and per glyph the
// larger variants and the assembly of parts for stretchy glyphs.

#include <string_view>
#include <vector>

// The constants in the table's own order. The three *Percent* ones are per cent; all others are lengths.
enum class QdeMathConstant
{
    ScriptPercentScaleDown,
    ScriptScriptPercentScaleDown,
    DelimitedSubFormulaMinHeight,
    DisplayOperatorMinHeight,
    MathLeading,
    AxisHeight,
    AccentBaseHeight,
    FlattenedAccentBaseHeight,
    SubscriptShiftDown,
    SubscriptTopMax,
    SubscriptBaselineDropMin,
    SuperscriptShiftUp,
    SuperscriptShiftUpCramped,
    SuperscriptBottomMin,
    SuperscriptBaselineDropMax,
    SubSuperscriptGapMin,
    SuperscriptBottomMaxWithSubscript,
    SpaceAfterScript,
    UpperLimitGapMin,
    UpperLimitBaselineRiseMin,
    LowerLimitGapMin,
    LowerLimitBaselineDropMin,
    StackTopShiftUp,
    StackTopDisplayStyleShiftUp,
    StackBottomShiftDown,
    StackBottomDisplayStyleShiftDown,
    StackGapMin,
    StackDisplayStyleGapMin,
    StretchStackTopShiftUp,
    StretchStackBottomShiftDown,
    StretchStackGapAboveMin,
    StretchStackGapBelowMin,
    FractionNumeratorShiftUp,
    FractionNumeratorDisplayStyleShiftUp,
    FractionDenominatorShiftDown,
    FractionDenominatorDisplayStyleShiftDown,
    FractionNumeratorGapMin,
    FractionNumDisplayStyleGapMin,
    FractionRuleThickness,
    FractionDenominatorGapMin,
    FractionDenomDisplayStyleGapMin,
    SkewedFractionHorizontalGap,
    SkewedFractionVerticalGap,
    OverbarVerticalGap,
    OverbarRuleThickness,
    OverbarExtraAscender,
    UnderbarVerticalGap,
    UnderbarRuleThickness,
    UnderbarExtraDescender,
    RadicalVerticalGap,
    RadicalDisplayStyleVerticalGap,
    RadicalRuleThickness,
    RadicalExtraAscender,
    RadicalKernBeforeDegree,
    RadicalKernAfterDegree,
    RadicalDegreeBottomRaisePercent,
    Count
};

// The constant's name as the table names it ("AxisHeight"); empty for Count.
std::wstring_view QdeMathConstantName(QdeMathConstant constant);
// The constant of that name; false when there is none.
bool QdeMathConstantFromName(std::wstring_view name, QdeMathConstant& constant);

// Which way a glyph stretches.
enum class QdeStretch
{
    Vertical,
    Horizontal
};

// A ready-made larger form of a glyph; advance is its full size in the stretch direction.
struct QdeGlyphVariant
{
    unsigned glyph = 0;
    double advance = 0.0;
};

// One part of an assembly, listed bottom to top (vertical) or left to right (horizontal).
struct QdeGlyphPart
{
    unsigned glyph = 0;
    double startConnector = 0.0;
    double endConnector = 0.0;
    double fullAdvance = 0.0;
    bool extender = false; // may be repeated (or left out) to reach the size
};

struct QdeGlyphAssembly
{
    std::vector<QdeGlyphPart> parts;
    double italicCorrection = 0.0;
};
