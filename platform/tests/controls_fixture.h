#pragma once
// A fixture for control tests: a shown top-level window of the recording class as the parent, controls
// made in it, and the WM_COMMAND / WM_xSCROLL notifications the parent received, in order.

#include "support/MessageSequence.h"
#include "support/WindowFixture.h"

#include <platform/controls.h>
#include <platform/windowtesting.h>
#include <platform/wingdi.h>

#include <string>
#include <utility>
#include <vector>

class ControlTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 450, 350});
        SetActiveWindow(m_parent);
        platform::testing::PumpUntilIdle();
    }

    HWND Make(LPCWSTR className, LPCWSTR text, DWORD style, RECT r, int id = 100, DWORD exStyle = 0)
    {
        HWND h = CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, m_parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        m_windows.push_back(h);
        return h;
    }

    // Starts recording the parent's notifications afresh.
    void Listen()
    {
        seq().Start();
        seq().Clear();
    }

    // The notification codes of WM_COMMAND from control `id` to the parent, in order.
    std::vector<int> Codes(int id = 100) const
    {
        std::vector<int> out;
        for (const auto& r : msgseq::MessageSequence::Get().Messages())
            if (r.hwnd == m_parent && r.message == WM_COMMAND && LOWORD(r.wParam) == id)
                out.push_back(HIWORD(r.wParam));
        return out;
    }

    // The scroll codes (and positions) of WM_HSCROLL / WM_VSCROLL to the parent.
    std::vector<std::pair<int, int>> Scrolls() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : msgseq::MessageSequence::Get().Messages())
            if (r.hwnd == m_parent && (r.message == WM_HSCROLL || r.message == WM_VSCROLL))
                out.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
        return out;
    }

    static void Paint() { platform::testing::PumpUntilIdle(); }

    static std::wstring Text(HWND h)
    {
        int n = GetWindowTextLength(h);
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        GetWindowText(h, s.data(), n + 1);
        s.resize(static_cast<size_t>(n));
        return s;
    }

    HWND m_parent = nullptr;
};
