#pragma once
// The message box: a modal window of the layer that draws its text, icon and buttons itself and runs
// its own loop.

#include <platform/dialogs.h>

#include <string>
#include <vector>

namespace platform::dialogs {

class MessageBoxWindow
{
public:
    MessageBoxWindow(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);
    ~MessageBoxWindow();
    MessageBoxWindow(const MessageBoxWindow&) = delete;
    MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

    // Shows the box and returns the button chosen; 0 when it could not be shown.
    int Run();

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The box shown in hwnd, or null.
    static const MessageBoxWindow* FromWindow(HWND hwnd);
    const std::wstring& Text() const { return m_text; }

private:
    struct Button
    {
        int id;
        std::wstring label;
        RECT rect;
    };

    void Layout();
    void Paint(HDC dc);
    void OnKey(UINT vk);
    void OnChar(wchar_t ch);
    void Finish(int id);
    int CancelId() const;
    bool HasButton(int id) const;
    void Handle(MSG& msg);

    HWND m_owner;
    HWND m_hwnd = nullptr;
    std::wstring m_text;
    std::wstring m_caption;
    UINT m_type;
    std::vector<Button> m_buttons;
    int m_focus = 0;
    HICON m_icon = nullptr;
    HFONT m_font = nullptr;
    RECT m_textRect{};
    SIZE m_client{};
    int m_result = 0;
    bool m_done = false;
};

} // namespace platform::dialogs
