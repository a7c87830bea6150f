#pragma once
// The scripts tests leave for the next modal loops (see platform/dialogtesting.h).

#include <platform/wintypes.h>

#include <functional>
#include <optional>

namespace platform::dialogs {
std::function<void(HWND)> TakeDialogScript();
std::optional<int> TakeMessageBoxAnswer();
} // namespace platform::dialogs
