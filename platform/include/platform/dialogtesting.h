#pragma once
// What tests of menus, dialogs, the clipboard and drops need. Scripts for tests that open modal loops:
// dialogs, message boxes, menus and the print dialog answer without a person.
// A script runs inside the loop, once its window is shown; it may inject input (windowtesting.h) or
// end the dialog itself. A scripted loop that runs out of input ends by itself rather than wait:
// a dialog with -1, a message box with 0, a menu with nothing chosen.

#include <platform/wintypes.h>

#include <functional>
#include <optional>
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
// What the print dialog (PrintDlg) starts from: the printers to choose among, the current choice and
// the PRINTDLG flags and page numbers.
struct PrintDialogRequest
{
    DWORD flags = 0;
    std::vector<std::wstring> printers;
    std::wstring printer;
    short orientation = 0; // DMORIENT_*
    short paperSize = 0;   // DMPAPER_*
    WORD fromPage = 0, toPage = 0, minPage = 0, maxPage = 0;
    WORD copies = 1;
    bool printToFileOffered = true;
};
// What the person chose; fields left empty (or 0) keep what the dialog started with.
struct PrintDialogAnswer
{
    bool ok = true;
    std::wstring printer;
    short orientation = 0;
    short paperSize = 0;
    std::optional<DWORD> range; // PD_ALLPAGES, PD_PAGENUMS or PD_SELECTION
    WORD fromPage = 0, toPage = 0;
    WORD copies = 0;
    // A PDF file to print into, or an empty path to print to the printer itself.
    std::optional<std::wstring> outputFile;
};
// The next PrintDlg that would show a dialog takes the script's answer instead.
void AnswerNextPrintDialog(std::function<PrintDialogAnswer(const PrintDialogRequest&)> script);
// The next time a document must ask where its PDF file goes, it gets `path` (empty: cancelled).
void AnswerNextPrintFile(std::wstring path);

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
