/*
 * Translates between math constants and their names in both directions. One table serves both: a
 * constant's numeric value is its position, so finding a name is an index and finding a constant
 * is a search. The names are views of string literals and stay valid for the whole run.
 */
#include <qkernel/QdeMathTable.h>

#include <array>

namespace {

// The order has to follow the values of QdeMathConstant. The array's size comes from Count, so a
// surplus name fails to compile, but a forgotten one leaves an empty view at the end without an
// error, and a swapped pair goes unnoticed.
constexpr std::array<std::wstring_view, static_cast<size_t>(QdeMathConstant::Count)> kNames = {
    L"ScriptPercentScaleDown",
    L"ScriptScriptPercentScaleDown",
    L"DelimitedSubFormulaMinHeight",
    L"DisplayOperatorMinHeight",
    L"MathLeading",
    L"AxisHeight",
    L"AccentBaseHeight",
    L"FlattenedAccentBaseHeight",
    L"SubscriptShiftDown",
    L"SubscriptTopMax",
    L"SubscriptBaselineDropMin",
    L"SuperscriptShiftUp",
    L"SuperscriptShiftUpCramped",
    L"SuperscriptBottomMin",
    L"SuperscriptBaselineDropMax",
    L"SubSuperscriptGapMin",
    L"SuperscriptBottomMaxWithSubscript",
    L"SpaceAfterScript",
    L"UpperLimitGapMin",
    L"UpperLimitBaselineRiseMin",
    L"LowerLimitGapMin",
    L"LowerLimitBaselineDropMin",
    L"StackTopShiftUp",
    L"StackTopDisplayStyleShiftUp",
    L"StackBottomShiftDown",
    L"StackBottomDisplayStyleShiftDown",
    L"StackGapMin",
    L"StackDisplayStyleGapMin",
    L"StretchStackTopShiftUp",
    L"StretchStackBottomShiftDown",
    L"StretchStackGapAboveMin",
    L"StretchStackGapBelowMin",
    L"FractionNumeratorShiftUp",
    L"FractionNumeratorDisplayStyleShiftUp",
    L"FractionDenominatorShiftDown",
    L"FractionDenominatorDisplayStyleShiftDown",
    L"FractionNumeratorGapMin",
    L"FractionNumDisplayStyleGapMin",
    L"FractionRuleThickness",
    L"FractionDenominatorGapMin",
    L"FractionDenomDisplayStyleGapMin",
    L"SkewedFractionHorizontalGap",
    L"SkewedFractionVerticalGap",
    L"OverbarVerticalGap",
    L"OverbarRuleThickness",
    L"OverbarExtraAscender",
    L"UnderbarVerticalGap",
    L"UnderbarRuleThickness",
    L"UnderbarExtraDescender",
    L"RadicalVerticalGap",
    L"RadicalDisplayStyleVerticalGap",
    L"RadicalRuleThickness",
    L"RadicalExtraAscender",
    L"RadicalKernBeforeDegree",
    L"RadicalKernAfterDegree",
    L"RadicalDegreeBottomRaisePercent",
};

} // namespace

std::wstring_view QdeMathConstantName(QdeMathConstant constant)
{
    const auto i = static_cast<size_t>(constant);
    // Count itself and values beyond it give an empty view instead of a read past the table.
    return i < kNames.size() ? kNames[i] : std::wstring_view();
}

bool QdeMathConstantFromName(std::wstring_view name, QdeMathConstant& constant)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, including upper and lower case. If no name matches, constant keeps
        // the value the caller gave it.
        if (kNames[i] == name) {
            constant = static_cast<QdeMathConstant>(i);
            return true;
        }
    }
    return false;
}
