// The text clipboard the edit control uses: one text for the process.
#include <platform/ctledit.h>

namespace platform::controls {

namespace {
std::wstring& clipboard()
{
    static std::wstring text;
    return text;
}
} // namespace

void SetClipboardText(const wchar_t* text)
{
    clipboard() = text ? text : L"";
}

std::wstring GetClipboardText()
{
    return clipboard();
}

} // namespace platform::controls
