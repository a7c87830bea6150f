#pragma once
// What tests of menus, dialogs, the clipboard and drops need. Scripts for tests that open modal loops:
// dialogs, message boxes, menus, the desktop's file and colour dialogs and the print dialog answer
// without a person.
// A script runs inside the loop, once its window is shown; it may inject input (windowtesting.h) or
// end the dialog itself. A scripted loop that runs out of input ends by itself rather than wait:
// a dialog with -1, a message box with 0, a menu with nothing chosen.

#include <platform/wintypes.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// The next modal dialog or message box calls `script` with its window.
void AnswerNextDialog(std::function<void(HWND)> script);
// The next message box ends with `result` (which must be one of its buttons; otherwise it ends with 0).
void AnswerNextMessageBox(int result);
// The text a message box shows (it draws its text itself, so no control holds it); empty for any
// other window.
std::wstring MessageBoxText(HWND box);
// The next menu loop (a pop-up tracked or the menu bar) calls `script` with its first pop-up window
// (null for the menu bar).
void AnswerNextMenu(std::function<void(HWND)> script);

// What the desktop's file dialog was asked to show (commdlg.h), for a script that answers in its place.
struct FileDialogRequest
{
    bool save = false;
    HWND owner = nullptr;
    std::wstring title;
    // Name and patterns of each filter, the patterns as given ("*.txt;*.text").
    std::vector<std::pair<std::wstring, std::wstring>> filters;
    int filterIndex = 1; // 1-based: the filter shown first
    std::wstring initialFolder;
    std::wstring initialName;
    std::wstring defaultExtension; // without the '.'; empty for none
    DWORD flags = 0;
};
struct FileDialogAnswer
{
    bool ok = false;
    std::wstring path;   // what the user chose or typed; a name alone is taken in the initial folder
    int filterIndex = 0; // 1-based; 0 leaves the filter the dialog started with
};
// The next file dialog calls `script` instead of showing itself and takes its answer through the same
// rules as the user's (default extension, must-exist checks, the question before replacing a file). When
// those rules refuse the answer the dialog stays, so the script is called again.
void AnswerNextFileDialog(std::function<FileDialogAnswer(const FileDialogRequest&)> script);

struct ColorDialogRequest
{
    HWND owner = nullptr;
    // As given; the dialog starts on it only with CC_RGBINIT.
    COLORREF initial = 0;
    std::vector<COLORREF> customColors; // the 16 it was given
    DWORD flags = 0;
};
struct ColorDialogAnswer
{
    bool ok = false;
    COLORREF color = 0;
    std::vector<COLORREF> customColors; // empty: left as they were
};
void AnswerNextColorDialog(std::function<ColorDialogAnswer(const ColorDialogRequest&)> script);

// The desktop's own file or colour dialog while it is shown (when no script answered in its place), as
// the user sees it, and answering it as the user would: OK with `path` typed as the file name or with
// `color` chosen, or Cancel. For timers and other work that runs while such a dialog waits.
struct ShownDesktopDialog
{
    bool shown = false;
    bool file = false; // else a colour dialog
    std::wstring title;
    std::vector<std::wstring> filters; // as the dialog lists them
    std::wstring selectedFilter;
    std::wstring folder;
    std::wstring defaultExtension;
    bool asksBeforeReplacing = false;
    bool fileMustExist = false;
    COLORREF color = 0;
    std::vector<COLORREF> customColors;
};
ShownDesktopDialog DescribeShownDesktopDialog();
// False when no such dialog is shown.
bool AnswerShownDesktopDialog(bool ok, const std::wstring& path = std::wstring(), COLORREF color = 0);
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
