#pragma once
// What tests of menus, dialogs, the clipboard and drops need. Scripts for tests that open modal loops:
// dialogs, message boxes and menus answer without a person.
// A script runs inside the loop, once its window is shown; it may inject input (windowtesting.h) or
// end the dialog itself. A scripted loop that runs out of input ends by itself rather than wait:
// a dialog with -1, a message box with 0, a menu with nothing chosen.

#include <platform/wintypes.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// The next modal dialog or message box calls `script` with its window.
void AnswerNextDialog(std::function<void(HWND)> script);
// The next message box ends with `result` (which must be one of its buttons; otherwise it ends with 0).
void AnswerNextMessageBox(int result);
// The next menu loop (a pop-up tracked or the menu bar) calls `script` with its first pop-up window
// (null for the menu bar).
void AnswerNextMenu(std::function<void(HWND)> script);
// Whether scripts are still waiting for a loop that never came.
bool ScriptsPending();

// Files dropped at client coordinates of the top-level window `hwnd`, through the window system's drop
// path (so only windows that accept files get WM_DROPFILES).
void DropFiles(HWND hwnd, const std::vector<std::wstring>& paths, int x, int y);

// The window system's clipboard as another program sees it: what this program published, and data put
// there as if by another program (plain text and data by MIME type).
std::wstring SystemClipboardText();
std::vector<BYTE> SystemClipboardData(const std::string& mimeType);
void SetSystemClipboard(const std::wstring& text, const std::string& mimeType = std::string(),
                        const std::vector<BYTE>& data = {});

} // namespace platform::testing
