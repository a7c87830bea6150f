/*
 * Gathers the wide-character texts that the attribute readers, the element readers and the link
 * checks hand to Report along with a level and a line. Each constant is inline, so all sources
 * that include the header share one definition. Some texts hold a %s, which is filled from a
 * further string argument, as when the link checks pass the identifier they could not find. Such a
 * call must keep its argument in step with the text.
 */
#pragma once
// The texts of the template reader's messages, as users and tools see them.

namespace zevere_xml {

inline constexpr const wchar_t* kCantOpenFile = L"can't open file";
inline constexpr const wchar_t* kNumberExpected = L"Numerical value is expected";
inline constexpr const wchar_t* kUnknownPageSize = L"Unknown page size %s";
inline constexpr const wchar_t* kUnknownOrientation = L"Unknown page orientation %s";
inline constexpr const wchar_t* kUnknownColor = L"color value \"%s\" is unknown and ignored";
inline constexpr const wchar_t* kColorRange = L"color value must be in range from 0 to 255";
inline constexpr const wchar_t* kBadPoint = L"Spline point must have both x and y coordinates, and a type";
// Counts only the points that were taken: three point elements of which two are refused leave one,
// and this message follows.
inline constexpr const wchar_t* kTooFewPoints = L"Spline must have at least 2 points";

inline constexpr const wchar_t* kIdentifierTaken = L"Object identifier alredy exists";
inline constexpr const wchar_t* kOptionParent = L"OPTION object can only have a parent of type \"view\"";
inline constexpr const wchar_t* kPageParent =
    L"PAGE object can only have a parent of type \"option\" or \"view\"";
inline constexpr const wchar_t* kObjectParent = L"OBJECT can only have a parent of type \"page\"";
inline constexpr const wchar_t* kSlotWithoutSource = L"SLOT object must be linked with MathML data element";

inline constexpr const wchar_t* kTemplateNeedsViews = L"TEMPLATE object must contains VIEW objects";
// Also given when there is no edit view at all.
inline constexpr const wchar_t* kOneEditView =
    L"TEMPLATE object must contain one VIEW objects of \"edit\" type";
inline constexpr const wchar_t* kUnknownSource =
    L"SLOT object is linked with MathML data element that has unknown identifier %s";
inline constexpr const wchar_t* kSourceNotPage =
    L"SLOT object is linked with MathML data element that has undefined implementation on editing page";
inline constexpr const wchar_t* kSourceNotEdit =
    L"SLOT object must be linked with MathML data element on the VIEW with type=\"edit\"";
// Given when one to three of the four coordinates are inscribed.
inline constexpr const wchar_t* kPartlyInscribed = L"All coordinates of the OBJECT must be INSCRIBED";
inline constexpr const wchar_t* kInscribedUnbound =
    L"SLOT object with inscribed coordinates must be bound to another graphical object";
inline constexpr const wchar_t* kBoundOffPage =
    L"SLOT object must be bound with a graphics object on the same PAGE";
inline constexpr const wchar_t* kUnknownBound =
    L"SLOT object is linked with a graphics object that has unknown identifier %s";
// Covers both a target of the wrong kind and one whose own coordinates are inscribed.
inline constexpr const wchar_t* kBadBoundTarget =
    L"SLOT object must be linked with a graphics object of types \"slot\", \"rectangle\", \"line\", "
    L"\"equilateral triangle\" with explicitly defined coordinates";

} // namespace zevere_xml
