/*
 * Stores the answers that tests prepare for dialogs, message boxes, menus and the file, colour and
 * print dialogs. The testing calls append to a queue and the Take calls remove from its front, so
 * answers are used in the order they were given. Every kind has its own queue, so no order is kept
 * between kinds. All of them live in one object shared by the whole process and used without a
 * lock, so the calls belong on one thread.
 */
#include "DialogScripts.h"

#include "../menus/MenuScript.h"

#include <platform/dialogtesting.h>

#include <deque>

namespace {

struct Scripts
{
    std::deque<std::function<void(HWND)>> dialogs;
    std::deque<int> messageBoxes;
    std::deque<std::function<void(HWND)>> menus;
    std::deque<platform::dialogs::FileDialogScript> files;
    std::deque<platform::dialogs::ColorDialogScript> colors;
    std::deque<
        std::function<platform::testing::PrintDialogAnswer(const platform::testing::PrintDialogRequest&)>>
        printDialogs;
    std::deque<std::wstring> printFiles;
};

// An empty queue gives a default T. That suits functions, which can be tested for being empty; a
// queue of numbers needs an optional instead, since 0 could be a real answer.
template <class T> T TakeFront(std::deque<T>& q)
{
    if (q.empty())
        return {};
    // The script leaves the queue before it runs, so it can queue further answers itself.
    T s = std::move(q.front());
    q.pop_front();
    return s;
}

Scripts& Pending()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static Scripts s;
    return s;
}

} // namespace

namespace platform::testing {

void AnswerNextDialog(std::function<void(HWND)> script)
{
    Pending().dialogs.push_back(std::move(script));
}

void AnswerNextMessageBox(int result)
{
    Pending().messageBoxes.push_back(result);
}

void AnswerNextMenu(std::function<void(HWND)> script)
{
    Pending().menus.push_back(std::move(script));
}

void AnswerNextFileDialog(std::function<FileDialogAnswer(const FileDialogRequest&)> script)
{
    Pending().files.push_back(std::move(script));
}

void AnswerNextColorDialog(std::function<ColorDialogAnswer(const ColorDialogRequest&)> script)
{
    Pending().colors.push_back(std::move(script));
}

void AnswerNextPrintDialog(std::function<PrintDialogAnswer(const PrintDialogRequest&)> script)
{
    Pending().printDialogs.push_back(std::move(script));
}

void AnswerNextPrintFile(std::wstring path)
{
    Pending().printFiles.push_back(std::move(path));
}

// Stays true while an answer of any kind is unused, which lets a test notice a dialog that never
// appeared.
bool ScriptsPending()
{
    const Scripts& s = Pending();
    return !s.dialogs.empty() || !s.messageBoxes.empty() || !s.menus.empty() || !s.files.empty() ||
           !s.colors.empty() || !s.printDialogs.empty() || !s.printFiles.empty();
}

} // namespace platform::testing

namespace platform::dialogs {

std::function<void(HWND)> TakeDialogScript()
{
    return TakeFront(Pending().dialogs);
}

FileDialogScript TakeFileDialogScript()
{
    return TakeFront(Pending().files);
}

ColorDialogScript TakeColorDialogScript()
{
    return TakeFront(Pending().colors);
}

std::function<testing::PrintDialogAnswer(const testing::PrintDialogRequest&)> TakePrintDialogScript()
{
    auto& q = Pending().printDialogs;
    if (q.empty())
        return {};
    auto s = std::move(q.front());
    q.pop_front();
    return s;
}

std::optional<std::wstring> TakePrintFileAnswer()
{
    auto& q = Pending().printFiles;
    // No value means nothing was queued, which keeps a queued empty path distinct.
    if (q.empty())
        return std::nullopt;
    std::wstring path = std::move(q.front());
    q.pop_front();
    return path;
}

std::optional<int> TakeMessageBoxAnswer()
{
    // A queued 0 is still an answer: the message box closes on it, whereas with no value it goes
    // on to look for a dialog script.
    auto& q = Pending().messageBoxes;
    if (q.empty())
        return std::nullopt;
    int r = q.front();
    q.pop_front();
    return r;
}

} // namespace platform::dialogs

namespace platform::menus {

// Belongs to the menus' namespace but draws on the same shared store, so ScriptsPending covers
// menus too.
std::function<void(HWND)> TakeMenuScript()
{
    return TakeFront(Pending().menus);
}

} // namespace platform::menus
