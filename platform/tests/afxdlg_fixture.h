#pragma once
// What the framework dialog tests share: an application whose main window is a recording top-level
// window, and a record of the framework's message boxes (AfxMessageBox), which still go to the layer's
// box and are answered there by script.

#include "data/afxdlg/afxdlg_ids.h"
#include "support/WindowFixture.h"

#include <afx/CWinApp.h>
#include <afx/CWnd.h>

#include <platform/dialogtesting.h>

#include <string>
#include <vector>

struct FrameworkPrompt
{
    std::wstring text;
    UINT type;
    UINT help;
    HWND owner; // the window the box belongs to
};

class RecordingApp : public CWinApp
{
public:
    RecordingApp() : CWinApp(L"Quiltra tests") {}
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        prompts.push_back({lpszPrompt, nType, nIDPrompt, CWnd::GetSafeOwner_(nullptr, nullptr)});
        // A box no script answers would wait for a person: the test sees the prompt and fails instead.
        if (!platform::testing::ScriptsPending()) {
            ADD_FAILURE() << "an unanswered framework message box";
            return IDOK;
        }
        return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
    }
    std::vector<FrameworkPrompt> prompts;
};

class FrameworkDialogTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = MakeTopLevel("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, {40, 40, 640, 480});
        SetActiveWindow(owner);
        platform::testing::PumpUntilIdle();
        mainWnd.Attach(owner);
        app.m_pMainWnd = &mainWnd;
    }
    void TearDown() override
    {
        EXPECT_FALSE(platform::testing::ScriptsPending()) << "a script waited for a loop that never came";
        app.m_pMainWnd = nullptr;
        mainWnd.Detach();
        WindowTest::TearDown();
    }
    // Dispatches what is queued through the framework's loop (PreTranslateMessage first).
    static void PumpFramework()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            AfxPumpMessage();
    }
    static std::wstring TextOf(HWND hWnd)
    {
        wchar_t text[256] = {};
        GetWindowText(hWnd, text, 256);
        return text;
    }

    RecordingApp app;
    CWnd mainWnd;
    HWND owner = nullptr;
};
