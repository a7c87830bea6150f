#pragma once
// Reading what a dialog shows, for scripts that answer modal loops.

#include <platform/wintypes.h>

#include <string>

std::wstring WindowText(HWND hwnd);
// The text of the dialog's control with the identifier.
std::wstring ControlText(HWND dialog, int id);
