#pragma once
// The order in which the platform compares text: UTF-16 code unit by code unit.

#include <string_view>

namespace platform::text {

// Negative, zero or positive; with ignoreCase both sides are compared in lower case.
int CompareTexts(std::wstring_view a, std::wstring_view b, bool ignoreCase) noexcept;

} // namespace platform::text
