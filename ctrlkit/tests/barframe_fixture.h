#pragma once
// A fixture for the bar tests: the library started, an application with a profile in a temporary
// folder, a shown frame whose client area is 600 x 400 with a pane and docking on every side, and the
// gripper metrics pinned to known values so that rectangles can be written down.

#include "support/CtrlkitStarted.h"
#include "support/ScopedSettingsFolders.h"
#include "support/TestFrame.h"
#include "support/WaitFor.h"

#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CControlBar.h>
#include <afx/CDockBar.h>
#include <afx/CFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>
#include <afx/afxwin.h>

#include <platform/system.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Pumps until the condition holds or five seconds have gone.
class BarFrameApp : public CWinApp
{
public:
    BarFrameApp() : CWinApp(L"CtrlkitBars") {}
};

class BarFrameTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        EnsureCtrlkitStarted();
        PinMetrics(18, 12, 12);
        m_app = std::make_unique<BarFrameApp>();
        m_app->SetRegistryKey(L"Quiltra Tests");
        m_frame = new CFrameWnd;
        ASSERT_NO_FATAL_FAILURE(
            testframe::ShowFrame(*m_app, *m_frame, m_hFrame, m_pane, L"Bars", CSize(kWidth, kHeight)));
        CRect client;
        m_frame->GetClientRect(&client);
        ASSERT_EQ(client.Size(), CSize(kWidth, kHeight));
    }
    void TearDown() override
    {
        testframe::CloseFrame(*m_app, m_frame, m_hFrame);
        m_bars.clear();
        m_pane.reset();
        m_app.reset();
        // Back to what the system says, for the next test.
        ctrlkitData.UpdateMetrics();
        ctrlkitData.UpdateCustomUI();
    }

    // Caption height, small caption button width and height; the dialog frame 3, borders 1, a gripper
    // line 3 pixels wide.
    static void PinMetrics(int cySmCaption, int cxSmSize, int cySmSize)
    {
        ctrlkitData.cySmCaption = cySmCaption;
        ctrlkitData.cxSmSize = cxSmSize;
        ctrlkitData.cySmSize = cySmSize;
        ctrlkitData.cxDlgFrame = ctrlkitData.cyDlgFrame = 3;
        ctrlkitData.cxBorder = ctrlkitData.cyBorder = 1;
        ctrlkitData.cxBorder2 = ctrlkitData.cyBorder2 = 2;
        ctrlkitData.cxGripperLine = 3;
    }

    // A bar kept until the frame has gone.
    template <class Bar> Bar* Keep(std::unique_ptr<Bar> bar)
    {
        Bar* p = bar.get();
        m_bars.push_back(std::move(bar));
        return p;
    }

    // A bar of the test's class, created at the top, docked along `dockID` (floating nowhere when 0) and
    // laid out.
    template <class Bar> Bar* MakeBar(UINT dockID, UINT nID = 0xE880)
    {
        Bar* pBar = Keep(std::make_unique<Bar>());
        EXPECT_TRUE(pBar->Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        if (dockID)
            m_frame->DockControlBar(pBar, dockID);
        m_frame->RecalcLayout();
        platform::testing::PumpUntilIdle();
        return pBar;
    }

    // A window's rectangle in the client coordinates of another.
    static CRect RectIn(HWND hWnd, HWND hOther)
    {
        CRect rect;
        ::GetWindowRect(hWnd, &rect);
        ::MapWindowPoints(nullptr, hOther, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }
    CRect PaneRect() const { return RectIn(m_pane->m_hWnd, m_hFrame); }

    ScopedSettingsFolders m_folders;
    std::unique_ptr<BarFrameApp> m_app;
    std::unique_ptr<CWnd> m_pane;
    std::vector<std::unique_ptr<CControlBar>> m_bars;
    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
};
