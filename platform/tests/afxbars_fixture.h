#pragma once
// A fixture for the control-bar tests: an application with a profile in a temporary folder, a shown
// frame whose client area is 600 x 400 with a pane, docking on every side, and small bars of given sizes
// that paint one colour.

#include "support/ScopedSettingsFolders.h"
#include "support/TestFrame.h"

#include <afx/CControlBar.h>
#include <afx/CDockBar.h>
#include <afx/CDockContext.h>
#include <afx/CFrameWnd.h>
#include <afx/CMiniDockFrameWnd.h>
#include <afx/afxwin.h>

#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A bar of a fixed size along each orientation that counts its idle updates.
class ColourBar : public CControlBar
{
public:
    ColourBar(CSize horz, CSize vert, COLORREF colour = RGB(200, 40, 40))
        : m_horz(horz), m_vert(vert), m_colour(colour)
    {
    }
    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID, LPCTSTR lpszText = L"")
    {
        m_dwStyle = dwStyle & CBRS_ALL;
        return CWnd::CreateEx(0, nullptr, lpszText, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0),
                              pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? m_horz : m_vert; }
    void DoPaint(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, m_colour);
    }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override
    {
        ++m_updates;
        m_pLastTarget = pTarget;
        m_bLastDisable = bDisableIfNoHndler;
    }

    CSize m_horz, m_vert;
    COLORREF m_colour;
    int m_updates = 0;
    CFrameWnd* m_pLastTarget = nullptr;
    BOOL m_bLastDisable = FALSE;
};

// A bar that keeps its area and changes its shape: floating, it is as wide as asked and as high as its
// area needs.
class ShapeBar : public ColourBar
{
public:
    ShapeBar(int area, int width) : ColourBar(CSize(0, 0), CSize(0, 0)), m_area(area) { m_nMRUWidth = width; }
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override
    {
        m_modes.push_back(nMode);
        if (nMode & LM_HORZDOCK)
            return CSize(m_area / 30, 30);
        if (nMode & LM_VERTDOCK)
            return CSize(30, m_area / 30);
        int width = nLength;
        if (nMode & LM_MRUWIDTH)
            width = m_nMRUWidth;
        else if (nMode & LM_LENGTHY)
            width = m_area / std::max(nLength, 1);
        width = std::max(20, std::min(width, m_area / 20));
        if (nMode & LM_COMMIT)
            m_nMRUWidth = width;
        return CSize(width, (m_area + width - 1) / width);
    }
    bool SawMode(DWORD bits) const
    {
        return std::any_of(m_modes.begin(), m_modes.end(), [bits](DWORD m) { return (m & bits) == bits; });
    }

    int m_area;
    std::vector<DWORD> m_modes;
};

class BarsApp : public CWinApp
{
public:
    BarsApp() : CWinApp(L"BarsTest") {}
};

// Input given while a modal loop runs: each step fires from a thread timer, in order.
struct InputScript
{
    static std::vector<std::function<void()>>& Steps()
    {
        static std::vector<std::function<void()>> steps;
        return steps;
    }
    static void Run(std::vector<std::function<void()>> steps)
    {
        Steps() = std::move(steps);
        SetTimer(nullptr, 0, 15, [](HWND, UINT, UINT_PTR id, DWORD) {
            auto& s = Steps();
            if (s.empty()) {
                KillTimer(nullptr, id);
                return;
            }
            auto step = s.front();
            s.erase(s.begin());
            step();
        });
    }
};

class BarsTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        m_app = std::make_unique<BarsApp>();
        m_app->SetRegistryKey(L"Quiltra Tests");
        MakeFrame();
    }
    void TearDown() override
    {
        CloseFrame();
        m_app.reset();
    }

    virtual CFrameWnd* NewFrame() { return new CFrameWnd; }

    void MakeFrame()
    {
        m_frame = NewFrame();
        ASSERT_NO_FATAL_FAILURE(
            testframe::ShowFrame(*m_app, *m_frame, m_hFrame, m_pane, L"Bars", CSize(kWidth, kHeight)));
        CRect client;
        m_frame->GetClientRect(&client);
        ASSERT_EQ(client.Size(), CSize(kWidth, kHeight));
    }
    void CloseFrame()
    {
        testframe::CloseFrame(*m_app, m_frame, m_hFrame);
        m_pane.reset();
    }

    // A bar of the fixture's making, owned by the test.
    ColourBar* AddBar(CSize horz, CSize vert, UINT nID, DWORD dwStyle = CBRS_TOP, LPCTSTR text = L"")
    {
        m_bars.push_back(std::make_unique<ColourBar>(horz, vert));
        ColourBar* pBar = m_bars.back().get();
        EXPECT_TRUE(pBar->Create(m_frame, WS_VISIBLE | dwStyle, nID, text));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        return pBar;
    }

    // A window's rectangle in the frame's client coordinates.
    CRect InFrame(const CWnd* pWnd) const
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, m_hFrame, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }
    CRect PaneRect() const { return InFrame(m_pane.get()); }
    CRect ScreenRectInFrame(int left, int top, int right, int bottom) const
    {
        CRect rect(left, top, right, bottom);
        ::MapWindowPoints(m_hFrame, nullptr, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }
    static UINT DockSide(const CControlBar* pBar)
    {
        return pBar->m_pDockBar ? static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID()) : 0;
    }

    ScopedSettingsFolders m_folders;
    std::unique_ptr<BarsApp> m_app;
    std::vector<std::unique_ptr<ColourBar>> m_bars;
    std::unique_ptr<CWnd> m_pane;
    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
};
