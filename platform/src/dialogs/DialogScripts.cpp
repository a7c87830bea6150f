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
    std::deque<
        std::function<platform::testing::PrintDialogAnswer(const platform::testing::PrintDialogRequest&)>>
        printDialogs;
    std::deque<std::wstring> printFiles;
};

Scripts& Pending()
{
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

void AnswerNextPrintDialog(std::function<PrintDialogAnswer(const PrintDialogRequest&)> script)
{
    Pending().printDialogs.push_back(std::move(script));
}

void AnswerNextPrintFile(std::wstring path)
{
    Pending().printFiles.push_back(std::move(path));
}

bool ScriptsPending()
{
    const Scripts& s = Pending();
    return !s.dialogs.empty() || !s.messageBoxes.empty() || !s.menus.empty() || !s.printDialogs.empty() ||
           !s.printFiles.empty();
}

} // namespace platform::testing

namespace platform::dialogs {

std::function<void(HWND)> TakeDialogScript()
{
    auto& q = Pending().dialogs;
    if (q.empty())
        return {};
    auto s = std::move(q.front());
    q.pop_front();
    return s;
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
    if (q.empty())
        return std::nullopt;
    std::wstring path = std::move(q.front());
    q.pop_front();
    return path;
}

std::optional<int> TakeMessageBoxAnswer()
{
    auto& q = Pending().messageBoxes;
    if (q.empty())
        return std::nullopt;
    int r = q.front();
    q.pop_front();
    return r;
}

} // namespace platform::dialogs

namespace platform::menus {

std::function<void(HWND)> TakeMenuScript()
{
    auto& q = Pending().menus;
    if (q.empty())
        return {};
    auto s = std::move(q.front());
    q.pop_front();
    return s;
}

} // namespace platform::menus
