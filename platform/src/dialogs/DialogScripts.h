/*
 * Declares the taking side of the test answers: each call removes the oldest answer of its kind,
 * so the caller has to keep what it gets.
 */
#pragma once
// The scripts tests leave for the next modal loops (see platform/dialogtesting.h).

#include <platform/dialogtesting.h>
#include <platform/wintypes.h>

#include <functional>
#include <optional>
#include <string>

namespace platform::dialogs {
// An empty function means no script is waiting; test it before calling.
std::function<void(HWND)> TakeDialogScript();
// Empty when nothing is queued.
std::optional<int> TakeMessageBoxAnswer();
using FileDialogScript =
    std::function<platform::testing::FileDialogAnswer(const platform::testing::FileDialogRequest&)>;
FileDialogScript TakeFileDialogScript();
using ColorDialogScript =
    std::function<platform::testing::ColorDialogAnswer(const platform::testing::ColorDialogRequest&)>;
ColorDialogScript TakeColorDialogScript();
std::function<testing::PrintDialogAnswer(const testing::PrintDialogRequest&)> TakePrintDialogScript();
std::optional<std::wstring> TakePrintFileAnswer();
} // namespace platform::dialogs
