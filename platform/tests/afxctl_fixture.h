#pragma once
// A fixture for the tests of the control objects: a shown top-level window object as their parent that
// notes the commands its controls send it, and the control objects made in it.

#include "support/WindowFixture.h"

#include <afx/CWnd.h>

#include <platform/controls.h>
#include <platform/windowtesting.h>

#include <string>
#include <utility>
#include <vector>

// Notes each WM_COMMAND (id, code) before routing it.
class CNotingParent : public CWnd
{
public:
    std::vector<std::pair<int, int>> commands;

    std::vector<int> Codes(int id) const
    {
        std::vector<int> codes;
        for (const auto& [i, code] : commands)
            if (i == id)
                codes.push_back(code);
        return codes;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class AfxControlTest : public WindowTest
{
protected:
    // The items of a list or combo box, read with its count, length and text messages.
    static std::vector<std::wstring> ListItems(HWND h, UINT countMessage, UINT lengthMessage,
                                               UINT textMessage)
    {
        std::vector<std::wstring> items;
        int n = static_cast<int>(SendMessage(h, countMessage, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::wstring s(static_cast<size_t>(SendMessage(h, lengthMessage, i, 0)) + 1, L'\0');
            SendMessage(h, textMessage, i, reinterpret_cast<LPARAM>(s.data()));
            s.resize(s.size() - 1);
            items.push_back(s);
        }
        return items;
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, CRect(50, 50, 450, 350),
                                    nullptr, 0));
        SetActiveWindow(parent.m_hWnd);
        platform::testing::PumpUntilIdle();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        WindowTest::TearDown();
    }

    static std::wstring Text(HWND h)
    {
        int n = GetWindowTextLength(h);
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        GetWindowText(h, s.data(), n + 1);
        s.resize(static_cast<size_t>(n));
        return s;
    }

    CNotingParent parent;
};
