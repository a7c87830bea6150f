#pragma once
// The shown frame the bar and palette tests dock into, here and in the layers above: placed at (100, 100)
// with a given client size, the application's main window, with a pane, docking on every side, active
// and laid out.

#include <afx/CFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <memory>

namespace testframe {

// The window rectangle of an overlapped frame with a client edge whose client area is `client`.
inline CRect FrameRectFor(CSize client)
{
    CRect rect(0, 0, client.cx, client.cy);
    ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
    rect.OffsetRect(100 - rect.left, 100 - rect.top);
    return rect;
}

// Call under ASSERT_NO_FATAL_FAILURE. The pane is a window of `paneClass` (the plain class when null);
// `focusPane` gives it the keyboard focus, as a formula being typed would have it.
inline void ShowFrame(CWinApp& app, CFrameWnd& frame, HWND& hFrame, std::unique_ptr<CWnd>& pane,
                      LPCTSTR title, CSize client, LPCTSTR paneClass = nullptr, bool focusPane = false)
{
    ASSERT_TRUE(frame.Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, FrameRectFor(client)));
    hFrame = frame.m_hWnd;
    app.m_pMainWnd = &frame;
    pane = std::make_unique<CWnd>();
    ASSERT_TRUE(pane->CreateEx(0, paneClass, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &frame,
                               AFX_IDW_PANE_FIRST));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    ::SetActiveWindow(hFrame);
    if (focusPane)
        pane->SetFocus();
    frame.RecalcLayout();
    platform::testing::PumpUntilIdle();
}

// Not as the main window: its end would ask the program to quit.
template <class Frame> void CloseFrame(CWinApp& app, Frame*& frame, HWND& hFrame)
{
    app.m_pMainWnd = nullptr;
    if (hFrame && ::IsWindow(hFrame))
        ::DestroyWindow(hFrame);
    hFrame = nullptr;
    frame = nullptr;
    platform::testing::PumpUntilIdle();
}

} // namespace testframe
